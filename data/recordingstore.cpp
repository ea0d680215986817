// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/recordingstore.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {
// Raised each time the layout of the tables changes.
constexpr int kFormat = 1;

// Floor division for a positive divisor, rounding toward minus infinity where C++ division
// truncates toward zero: floorDiv(-1, 10) gives -((1 + 9) / 10) = -1, and floorDiv(-10, 10) also
// gives -1, so bucket numbers stay contiguous across zero.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Summaries hold readings in 16 bits. A negative reading becomes 0 and one above 65535 becomes
// 65535, whatever width the frame itself was stored in.
quint16 clampReading(int v)
{
    return quint16(std::clamp(v, 0, 0xFFFF));
}

// Twelve bits a reading when every reading fits (the converter's), two
// bytes otherwise, four when even that does not hold them; the length says
// which.
QByteArray packReadings(const ChannelReadings &r)
{
    // Twelve-bit packing takes channels in pairs, three bytes for two readings. For example, 0xABC
    // and 0x123 become 0xBC, 0x3A, 0x12: the first reading's low byte, then its top nibble with
    // the second's low nibble, then the second's top byte.
    const bool twelve = std::all_of(r.begin(), r.end(), [](int v) { return v >= 0 && v <= 0xFFF; });
    if (twelve) {
        QByteArray out(kChannelCount * 3 / 2, Qt::Uninitialized);
        auto *p = reinterpret_cast<uchar *>(out.data());
        for (int i = 0; i < kChannelCount; i += 2, p += 3) {
            p[0] = uchar(r[i] & 0xFF);
            p[1] = uchar(((r[i] >> 8) & 0x0F) | ((r[i + 1] & 0x0F) << 4));
            p[2] = uchar(r[i + 1] >> 4);
        }
        return out;
    }
    // Any negative reading, or any above 0xFFFF, sends every channel to the signed 32-bit form.
    // Widths never mix within one frame.
    const bool sixteen = std::all_of(r.begin(), r.end(), [](int v) { return v >= 0 && v <= 0xFFFF; });
    const int width = sixteen ? 2 : 4;
    QByteArray out(kChannelCount * width, Qt::Uninitialized);
    for (int i = 0; i < kChannelCount; ++i) {
        if (sixteen)
            qToLittleEndian(quint16(r[i]), out.data() + 2 * i);
        else
            qToLittleEndian(qint32(r[i]), out.data() + 4 * i);
    }
    return out;
}

// The blob's length alone picks the layout, mirroring packReadings. A length matching none of the
// three leaves `r` untouched and returns false, which forEachFrame turns into all-zero readings.
bool unpackReadings(const QByteArray &in, ChannelReadings &r)
{
    const auto *p = reinterpret_cast<const uchar *>(in.constData());
    if (in.size() == kChannelCount * 3 / 2) {
        for (int i = 0; i < kChannelCount; i += 2, p += 3) {
            // Reverses the nibble split. 0xBC with the middle byte's low nibble 0xA gives 0xABC;
            // that byte's high nibble 3 with 0x12 shifted up four gives 0x123.
            r[i] = p[0] | ((p[1] & 0x0F) << 8);
            r[i + 1] = (p[1] >> 4) | (p[2] << 4);
        }
        return true;
    }
    if (in.size() == kChannelCount * 2) {
        for (int i = 0; i < kChannelCount; ++i)
            r[i] = qFromLittleEndian<quint16>(p + 2 * i);
        return true;
    }
    if (in.size() == kChannelCount * 4) {
        for (int i = 0; i < kChannelCount; ++i)
            r[i] = qFromLittleEndian<qint32>(p + 4 * i);
        return true;
    }
    return false;
}

// Per channel: lowest, highest, first and last and the mean. Twelve bits
// each for the four and the mean to a sixteenth in two bytes, when they fit
// (the converter's readings); two bytes each and the mean a float otherwise.
// The length says which.
constexpr int kNarrowStatBytes = 8;
// Four 16-bit values and a 32-bit float per channel, against eight bytes in the narrow form, so
// the two blob lengths never coincide.
constexpr int kWideStatBytes = 4 * 2 + 4;

QByteArray packStats(const BucketSummary &s)
{
    // Only `high` is tested because add and merge keep low, first and last within [low, high]. A
    // high that fits in twelve bits therefore means all four do.
    const bool narrow = std::all_of(s.high.begin(), s.high.end(), [](quint16 v) { return v <= 0xFFF; });
    QByteArray out(kChannelCount * (narrow ? kNarrowStatBytes : kWideStatBytes), Qt::Uninitialized);
    char *p = out.data();
    for (int i = 0; i < kChannelCount; ++i) {
        if (narrow) {
            auto *u = reinterpret_cast<uchar *>(p);
            u[0] = uchar(s.low[i]);
            u[1] = uchar((s.low[i] >> 8) | (s.high[i] << 4));
            u[2] = uchar(s.high[i] >> 4);
            u[3] = uchar(s.first[i]);
            u[4] = uchar((s.first[i] >> 8) | (s.last[i] << 4));
            u[5] = uchar(s.last[i] >> 4);
            // The mean is kept in sixteenths and clamped to the twelve-bit range, so 4095 × 16 =
            // 65520 still fits. A mean of 100.53 is stored as 1608 and read back as 100.5.
            qToLittleEndian(quint16(std::lround(std::clamp(s.mean[i], 0.0, 4095.0) * 16)), p + 6);
            p += kNarrowStatBytes;
        } else {
            qToLittleEndian(s.low[i], p);
            qToLittleEndian(s.high[i], p + 2);
            qToLittleEndian(s.first[i], p + 4);
            qToLittleEndian(s.last[i], p + 6);
            qToLittleEndian(float(s.mean[i]), p + 8);
            p += kWideStatBytes;
        }
    }
    return out;
}

bool unpackStats(const QByteArray &in, BucketSummary &s)
{
    // A blob of neither length makes the function return false before `s` is touched, and
    // buckets() then leaves that row out.
    const bool narrow = in.size() == kChannelCount * kNarrowStatBytes;
    if (!narrow && in.size() != kChannelCount * kWideStatBytes)
        return false;
    const char *p = in.constData();
    for (int i = 0; i < kChannelCount; ++i) {
        if (narrow) {
            const auto *u = reinterpret_cast<const uchar *>(p);
            s.low[i] = quint16(u[0] | ((u[1] & 0x0F) << 8));
            s.high[i] = quint16((u[1] >> 4) | (u[2] << 4));
            s.first[i] = quint16(u[3] | ((u[4] & 0x0F) << 8));
            s.last[i] = quint16((u[4] >> 4) | (u[5] << 4));
            s.mean[i] = qFromLittleEndian<quint16>(p + 6) / 16.0;
            p += kNarrowStatBytes;
        } else {
            s.low[i] = qFromLittleEndian<quint16>(p);
            s.high[i] = qFromLittleEndian<quint16>(p + 2);
            s.first[i] = qFromLittleEndian<quint16>(p + 4);
            s.last[i] = qFromLittleEndian<quint16>(p + 6);
            s.mean[i] = qFromLittleEndian<float>(p + 8);
            p += kWideStatBytes;
        }
    }
    return true;
}

// Prepares, binds `values` in order and runs a read, walked forward only.
bool runRead(QSqlQuery &q, const QString &sql, std::initializer_list<QVariant> values)
{
    // Forward-only lets the driver hand over rows one at a time instead of keeping every row for
    // scrolling back, which matters for frame walks over long spans.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    int i = 0;
    for (const QVariant &v : values)
        q.bindValue(i++, v);
    return q.exec();
}

QString newConnectionName()
{
    // QSqlDatabase keys connections by name, so each store gets its own. The atomic counter keeps
    // names distinct even when stores open on different threads.
    static QAtomicInteger<quint64> next;
    return QStringLiteral("virdelo-store-%1").arg(next.fetchAndAddRelaxed(1));
}
} // namespace

// Six fields of one byte each, year first, so packed values sort in time order: {1, 2, 3, 4, 5, 6}
// gives 0x010203040506. Any field outside 0..255 yields -1, the "none" value that append stores as
// NULL.
qint64 packLoggerTime(const SampleTime &t)
{
    const int fields[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    qint64 packed = 0;
    for (int f : fields) {
        if (f < 0 || f > 0xFF)
            return -1;
        packed = (packed << 8) | f;
    }
    return packed;
}

SampleTime unpackLoggerTime(qint64 packed)
{
    SampleTime t;
    // A negative value, the "none" marker, gives back a default SampleTime.
    if (packed < 0)
        return t;
    t.second = int(packed & 0xFF);
    t.minute = int((packed >> 8) & 0xFF);
    t.hour = int((packed >> 16) & 0xFF);
    t.day = int((packed >> 24) & 0xFF);
    t.month = int((packed >> 32) & 0xFF);
    t.year = int((packed >> 40) & 0xFF);
    return t;
}

StoredFrame StoredFrame::fromRow(const LiveRow &row)
{
    StoredFrame f;
    f.pcMs = row.pcTime.toMSecsSinceEpoch();
    f.loggerTime = packLoggerTime(row.loggerTime);
    f.readings = row.readings;
    // Battery volts are kept in half-volt steps: 3.5 V gives code 7, which toRow reads back as
    // 3.5.
    f.batteryCode = int(std::lround(row.battery * 2));
    // A memory of 0.5 gives lround(16 + 31) = 47, and toRow maps (47 − 31) / 32 back to 0.5.
    f.memoryCounter = int(std::lround(row.memory * 32 + 31));
    f.alarms = row.alarms;
    return f;
}

LiveRow StoredFrame::toRow(LocalClock *clock) const
{
    LiveRow row;
    row.pcTime = clock ? clock->at(pcMs) : QDateTime::fromMSecsSinceEpoch(pcMs);
    row.loggerTime = unpackLoggerTime(loggerTime);
    row.readings = readings;
    row.battery = batteryCode / 2.0;
    row.memory = (memoryCounter - 31.0) / 32.0;
    row.alarms = alarms;
    return row;
}

// Keeps a running mean without a sum. After readings 10 and 20 the mean goes from 10 to 10 + (20 −
// 10) / 2 = 15. Count is bumped only after every channel is updated, so count + 1 is the new total
// inside the loop.
void BucketSummary::add(qint64 ms, const ChannelReadings &readings)
{
    for (int i = 0; i < kChannelCount; ++i) {
        const quint16 v = clampReading(readings[i]);
        // The first frame seeds every statistic and firstMs. Later frames only widen low and high,
        // and last is overwritten by every frame.
        if (count == 0) {
            low[i] = high[i] = first[i] = v;
            mean[i] = v;
        } else {
            low[i] = std::min(low[i], v);
            high[i] = std::max(high[i], v);
            mean[i] += (v - mean[i]) / double(count + 1);
        }
        last[i] = v;
    }
    if (count == 0)
        firstMs = ms;
    lastMs = ms;
    ++count;
}

void BucketSummary::merge(const BucketSummary &o)
{
    if (o.count == 0)
        return;
    if (count == 0) {
        // An empty summary takes all of `o` except its bucket number. The bucket a caller has
        // already set on an empty slot, as buckets() does, therefore survives the copy.
        const qint64 keep = bucket;
        *this = o;
        bucket = keep;
        return;
    }
    // first and firstMs stay this summary's own, since `o` is later in time. Means are weighted by
    // counts: 2 frames averaging 10 and 3 averaging 20 give (20 + 60) / 5 = 16.
    const double total = double(count + o.count);
    for (int i = 0; i < kChannelCount; ++i) {
        low[i] = std::min(low[i], o.low[i]);
        high[i] = std::max(high[i], o.high[i]);
        last[i] = o.last[i];
        mean[i] = (mean[i] * double(count) + o.mean[i] * double(o.count)) / total;
    }
    lastMs = o.lastMs;
    count += o.count;
}

// Owns the connection handle and the two prepared inserts that every append reuses. The struct
// exists only while the store is open, so m_q doubles as the open flag.
struct RecordingStore::Queries {
    QSqlDatabase db;
    QSqlQuery insertFrame;
    QSqlQuery insertBucket;
};

RecordingStore::RecordingStore(QObject *parent)
    : QObject(parent)
    , m_commitTimer(this)
{
    m_commitTimer.setObjectName(QStringLiteral("commitTimer"));
    // Single-shot and started by begin(), so each transaction is committed at most kCommitMs after
    // it opened, however many frames join it. With no caller to return to, a failed timed commit
    // is reported through commitFailed.
    m_commitTimer.setSingleShot(true);
    m_commitTimer.setInterval(kCommitMs);
    connect(&m_commitTimer, &QTimer::timeout, this, [this] {
        if (const Problem failed = commit())
            emit commitFailed(failed);
    });
}

RecordingStore::~RecordingStore()
{
    // close() commits any open transaction, so frames appended just before destruction reach the
    // file.
    close();
}

bool RecordingStore::isOpen() const
{
    return m_q != nullptr;
}

Problem RecordingStore::fail(const QString &what, const QSqlError &error) const
{
    // SQLite's own words are English; the one users meet most is said plainly.
    constexpr int kSqliteFull = 13;
    // Extended SQLite result codes keep the primary code in their low byte, so masking with 0xFF
    // catches every variant of SQLITE_FULL, including the one that a reached max_page_count
    // produces.
    const int code = error.nativeErrorCode().toInt();
    if ((code & 0xFF) == kSqliteFull)
        return Problem::onFile(what, m_path, QStringLiteral("el disco está lleno o la grabación llegó a su tamaño máximo"));
    // The database's own text is preferred; the driver's text covers errors that carry none.
    return Problem::onFile(what, m_path, error.databaseText().isEmpty() ? error.text() : error.databaseText());
}

Problem RecordingStore::open(const QString &path, bool writing)
{
    // Reopening first drops any previous connection, committing its pending frames.
    close();
    m_path = path;
    m_writing = writing;
    // A reader must not create the file, which SQLite would do when opening a missing path.
    if (!writing && !QFileInfo::exists(path))
        return Problem::onFile(QStringLiteral("No se pudo abrir"), path, QStringLiteral("no existe"));
    m_connection = newConnectionName();
    m_q = std::make_unique<Queries>();
    m_q->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_q->db.setDatabaseName(path);
    // A reader waits out the writer's checkpoint rather than failing.
    m_q->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_q->db.open()) {
        const Problem failed = fail(QStringLiteral("No se pudo abrir"), m_q->db.lastError());
        close();
        return failed;
    }
    QSqlQuery q(m_q->db);
    // Every opener sets WAL, which lets readers in other processes read while the writer appends.
    // synchronous=NORMAL syncs the log at checkpoints rather than at every commit.
    QStringList setup{QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL")};
    // Only a writer creates tables. INSERT OR IGNORE records the format number when the file is
    // new and leaves an existing file's number as it is.
    if (writing)
        setup << QStringLiteral("CREATE TABLE IF NOT EXISTS info(key TEXT PRIMARY KEY, value) WITHOUT ROWID")
              << QStringLiteral("INSERT OR IGNORE INTO info VALUES('formato', %1)").arg(kFormat)
              << QStringLiteral("CREATE TABLE IF NOT EXISTS frames(pc INTEGER PRIMARY KEY, logger INTEGER, "
                                "readings BLOB, battery INTEGER, memory INTEGER, alarms BLOB)")
              << QStringLiteral("CREATE TABLE IF NOT EXISTS summary(level INTEGER, bucket INTEGER, count INTEGER, "
                                "first INTEGER, last INTEGER, stats BLOB, PRIMARY KEY(level, bucket)) "
                                "WITHOUT ROWID")
              << QStringLiteral("CREATE TABLE IF NOT EXISTS gaps(after INTEGER PRIMARY KEY, before INTEGER, lost INTEGER)");
    for (const QString &statement : setup) {
        if (!q.exec(statement)) {
            const Problem failed = fail(QStringLiteral("No se pudo abrir"), q.lastError());
            close();
            return failed;
        }
    }
    // A file whose recorded format is newer than kFormat is refused. If the query fails or finds
    // no row, the file is opened anyway.
    if (q.exec(QStringLiteral("SELECT value FROM info WHERE key='formato'")) && q.next() && q.value(0).toInt() > kFormat) {
        close();
        return Problem::onFile(QStringLiteral("No se pudo abrir"), path,
                               QStringLiteral("lo escribió una versión más nueva del programa"));
    }
    if (writing) {
        m_q->insertFrame = QSqlQuery(m_q->db);
        m_q->insertBucket = QSqlQuery(m_q->db);
        // The inserts are prepared once here, so append and writeBucket only bind and run them.
        if (!m_q->insertFrame.prepare(QStringLiteral("INSERT INTO frames VALUES(?, ?, ?, ?, ?, ?)"))
            || !m_q->insertBucket.prepare(QStringLiteral("INSERT OR REPLACE INTO summary VALUES(?, ?, ?, ?, ?, ?)"))) {
            // The reported error comes from whichever prepare failed: insertFrame's if it has one,
            // otherwise insertBucket's.
            const Problem failed = fail(QStringLiteral("No se pudo abrir"), m_q->insertFrame.lastError().isValid()
                                                                                ? m_q->insertFrame.lastError()
                                                                                : m_q->insertBucket.lastError());
            close();
            return failed;
        }
    }
    // The extent must be loaded before recoverOpenBuckets, which starts from m_lastMs and m_count.
    Problem failed = loadExtent();
    if (!failed && writing)
        failed = recoverOpenBuckets();
    if (failed)
        close();
    return failed;
}

void RecordingStore::close()
{
    if (!m_q)
        return;
    m_commitTimer.stop();
    // Pending frames are committed rather than dropped, and a failure here goes unreported.
    if (m_inTransaction)
        commit();
    m_inTransaction = false;
    m_pending = 0;
    m_q.reset(); // the queries and the handle before the connection goes
    // Comes after the reset, once no QSqlDatabase or QSqlQuery on that connection is left alive,
    // as Qt requires of removeDatabase.
    QSqlDatabase::removeDatabase(m_connection);
    m_count = m_firstMs = m_lastMs = 0;
    m_open = {};
}

Problem RecordingStore::loadExtent()
{
    // One query gives the oldest and newest frame times and the oldest first-frame time among the
    // day buckets.
    QSqlQuery q(m_q->db);
    // Frames older than the retention are only in the summaries.
    if (!q.exec(QStringLiteral("SELECT min(pc), max(pc), (SELECT min(first) FROM summary WHERE level = %1) FROM frames")
                    .arg(kLevels - 1))
        || !q.next())
        return fail(QStringLiteral("No se pudo leer"), q.lastError());
    m_count = 0;
    // max(pc) is NULL only when the frames table is empty. The extent then reads as empty,
    // whatever the summaries hold.
    if (q.value(1).isNull()) {
        m_firstMs = m_lastMs = 0;
        return {};
    }
    // The start is the earlier of the oldest frame and the oldest day bucket's first frame, so
    // frames dropped for retention still count toward the span.
    m_firstMs = q.value(2).isNull() ? q.value(0).toLongLong() : std::min(q.value(0).toLongLong(), q.value(2).toLongLong());
    m_lastMs = q.value(1).toLongLong();
    // Counted from the coarsest summaries: no walk over every frame.
    const Outcome<std::vector<BucketSummary>> days = buckets(kLevels - 1, m_firstMs, m_lastMs + 1);
    if (!days)
        return days.problem();
    for (const BucketSummary &day : *days)
        m_count += day.count;
    return {};
}

Problem RecordingStore::refresh()
{
    // A closed store has nothing to reload and reports no problem.
    if (!m_q)
        return {};
    return loadExtent();
}

Problem RecordingStore::recoverOpenBuckets()
{
    m_open = {};
    if (m_count == 0)
        return {};
    // The bucket holding m_lastMs at each level is never in the table yet, because append writes a
    // bucket only once a later one starts. It is rebuilt through buckets(): with m_lastMs at
    // 65,000, level 0 asks for [60,000, 65,001), which is bucket 6.
    for (int level = 0; level < kLevels; ++level) {
        const qint64 width = kBucketMs[size_t(level)];
        const qint64 start = floorDiv(m_lastMs, width) * width;
        const Outcome<std::vector<BucketSummary>> open = buckets(level, start, m_lastMs + 1);
        if (!open)
            return open.problem();
        // An empty result leaves that level with no open bucket (count 0), and append then starts
        // one.
        if (!open->empty())
            m_open[size_t(level)] = open->back();
    }
    return {};
}

Problem RecordingStore::begin()
{
    QSqlQuery q(m_q->db);
    if (!q.exec(QStringLiteral("BEGIN")))
        return fail(QStringLiteral("No se pudo guardar en"), q.lastError());
    m_inTransaction = true;
    // The commit timer starts with the transaction, not with each frame.
    m_commitTimer.start();
    return {};
}

Problem RecordingStore::commit()
{
    // With nothing pending, or after close, commit succeeds without doing anything.
    if (!m_q || !m_inTransaction)
        return {};
    m_commitTimer.stop();
    QSqlQuery q(m_q->db);
    if (!q.exec(QStringLiteral("COMMIT")))
        return fail(QStringLiteral("No se pudo guardar en"), q.lastError());
    // On failure these stay set, so the transaction remains open and the caller can roll it back.
    m_inTransaction = false;
    m_pending = 0;
    return {};
}

Problem RecordingStore::rollBack()
{
    if (!m_q)
        return {};
    m_commitTimer.stop();
    if (m_inTransaction) {
        // SQLite may have rolled back already when the disk filled.
        QSqlQuery q(m_q->db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    m_inTransaction = false;
    m_pending = 0;
    // The in-memory extent and open buckets included the dropped frames, so both are rebuilt from
    // what is on disk.
    if (const Problem failed = loadExtent())
        return failed;
    return recoverOpenBuckets();
}

Problem RecordingStore::writing()
{
    if (!m_q || !m_writing)
        return Problem::onFile(QStringLiteral("No se pudo guardar en"), m_path, QStringLiteral("no está abierto para escribir"));
    // A transaction already open is joined. Otherwise one is begun, which also starts the commit
    // timer.
    return m_inTransaction ? Problem() : begin();
}

Problem RecordingStore::write(const QString &sql, std::initializer_list<QVariant> values)
{
    if (const Problem failed = writing())
        return failed;
    QSqlQuery q(m_q->db);
    // Each statement is prepared anew, and values bind by position in the order given.
    if (!q.prepare(sql))
        return fail(QStringLiteral("No se pudo guardar en"), q.lastError());
    int i = 0;
    for (const QVariant &v : values)
        q.bindValue(i++, v);
    if (!q.exec())
        return fail(QStringLiteral("No se pudo guardar en"), q.lastError());
    return {};
}

Problem RecordingStore::addGap(qint64 afterMs, qint64 beforeMs, qint64 lost)
{
    // OR REPLACE: a second gap with the same start replaces the first.
    return write(QStringLiteral("INSERT OR REPLACE INTO gaps VALUES(?, ?, ?)"), {afterMs, beforeMs, lost});
}

Outcome<std::vector<RecordingStore::Gap>> RecordingStore::gaps(qint64 fromMs, qint64 toMs) const
{
    std::vector<Gap> out;
    if (!m_q)
        return out;
    QSqlQuery q(m_q->db);
    // Overlap test: a gap from 5 to 15 touches [10, 20) since 15 ≥ 10 and 5 < 20. A gap ending
    // exactly at fromMs still counts.
    if (!runRead(q, QStringLiteral("SELECT after, before, lost FROM gaps WHERE before >= ? AND after < ? ORDER BY after"),
                 {fromMs, toMs}))
        return fail(QStringLiteral("No se pudo leer"), q.lastError());
    while (q.next())
        out.push_back(Gap{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()});
    return out;
}

Problem RecordingStore::dropFramesBefore(qint64 ms)
{
    // Only frames go. Summaries and gaps stay, and loadExtent still finds the span's start through
    // the day buckets.
    return write(QStringLiteral("DELETE FROM frames WHERE pc < ?"), {ms});
}

Problem RecordingStore::setInfo(const QString &key, const QVariant &value)
{
    return write(QStringLiteral("INSERT OR REPLACE INTO info VALUES(?, ?)"), {key, value});
}

QVariant RecordingStore::info(const QString &key) const
{
    if (!m_q)
        return {};
    QSqlQuery q(m_q->db);
    // A missing key, a closed store and a failed read all give an invalid QVariant.
    if (!runRead(q, QStringLiteral("SELECT value FROM info WHERE key = ?"), {key}) || !q.next())
        return {};
    return q.value(0);
}

Problem RecordingStore::setSizeLimit(qint64 bytes)
{
    if (!m_q)
        return {};
    QSqlQuery q(m_q->db);
    if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
        return fail(QStringLiteral("No se pudo abrir"), q.lastError());
    // The page size is floored at 512, so a zero answer cannot divide by zero below.
    const qint64 page = std::max<qint64>(512, q.value(0).toLongLong());
    // SQLite's own bound when none is set.
    const qint64 pages = bytes > 0 ? std::max<qint64>(1, bytes / page) : 4294967294LL;
    if (!q.exec(QStringLiteral("PRAGMA max_page_count=%1").arg(pages)))
        return fail(QStringLiteral("No se pudo abrir"), q.lastError());
    return {};
}

Problem RecordingStore::writeBucket(int level, const BucketSummary &s)
{
    // The prepared statement uses INSERT OR REPLACE, so writing a bucket a second time overwrites
    // its row instead of failing on the key.
    QSqlQuery &q = m_q->insertBucket;
    q.bindValue(0, level);
    q.bindValue(1, s.bucket);
    q.bindValue(2, s.count);
    q.bindValue(3, s.firstMs);
    q.bindValue(4, s.lastMs);
    q.bindValue(5, packStats(s));
    if (!q.exec())
        return fail(QStringLiteral("No se pudo guardar en"), q.lastError());
    return {};
}

Problem RecordingStore::append(const StoredFrame &frame)
{
    if (const Problem failed = writing())
        return failed;
    // pc is the primary key, so times must strictly rise: with m_lastMs at 1,000, a frame at 900
    // or 1,000 is stored at 1,001. The first frame of an empty store keeps its own time.
    const qint64 ms = m_count > 0 ? std::max(frame.pcMs, m_lastMs + 1) : frame.pcMs;
    for (int level = 0; level < kLevels; ++level) {
        BucketSummary &open = m_open[size_t(level)];
        // The same adjusted time goes into every level: 125,000 ms is bucket 12 at level 0 and
        // bucket 2 at level 1.
        const qint64 bucket = floorDiv(ms, kBucketMs[size_t(level)]);
        // A frame past the open bucket closes it. The old bucket is written and the slot emptied
        // before the frame starts the next one, so only finished buckets reach the table.
        if (open.count > 0 && open.bucket != bucket) {
            if (const Problem failed = writeBucket(level, open))
                return failed;
            open = BucketSummary();
        }
        if (open.count == 0)
            open.bucket = bucket;
        open.add(ms, frame.readings);
    }
    QSqlQuery &q = m_q->insertFrame;
    q.bindValue(0, ms);
    // A missing logger time or empty alarm text is stored as NULL, and forEachFrame turns them
    // back into -1 and an empty array.
    q.bindValue(1, frame.loggerTime >= 0 ? QVariant(frame.loggerTime) : QVariant());
    q.bindValue(2, packReadings(frame.readings));
    q.bindValue(3, frame.batteryCode);
    q.bindValue(4, frame.memoryCounter);
    q.bindValue(5, frame.alarms.isEmpty() ? QVariant() : QVariant(frame.alarms));
    if (!q.exec())
        return fail(QStringLiteral("No se pudo guardar en"), q.lastError());
    if (m_count == 0)
        m_firstMs = ms;
    m_lastMs = ms;
    ++m_count;
    // The post-increment records the time only when nothing was pending, so pendingFromMs marks
    // the start of the uncommitted run.
    if (m_pending++ == 0)
        m_pendingFromMs = ms;
    return {};
}

Problem RecordingStore::forEachFrame(qint64 fromMs, qint64 toMs, const std::function<bool(const StoredFrame &)> &each) const
{
    if (!m_q)
        return {};
    QSqlQuery q(m_q->db);
    if (!runRead(q,
                 QStringLiteral("SELECT pc, logger, readings, battery, memory, alarms FROM frames "
                                "WHERE pc >= ? AND pc < ? ORDER BY pc"),
                 {fromMs, toMs}))
        return fail(QStringLiteral("No se pudo leer"), q.lastError());
    // One StoredFrame is reused for every row, so a callback that keeps frames must copy them, as
    // frames() does.
    StoredFrame f;
    while (q.next()) {
        f.pcMs = q.value(0).toLongLong();
        const QVariant logger = q.value(1);
        f.loggerTime = logger.isNull() ? -1 : logger.toLongLong();
        // A blob of unknown length reads as all-zero readings rather than stopping the walk.
        if (!unpackReadings(q.value(2).toByteArray(), f.readings))
            f.readings.fill(0);
        f.batteryCode = q.value(3).toInt();
        f.memoryCounter = q.value(4).toInt();
        f.alarms = q.value(5).toByteArray();
        if (!each(f))
            break;
    }
    // Checked after the loop so that a step failing mid-walk is reported rather than taken for the
    // end of the rows.
    if (q.lastError().isValid())
        return fail(QStringLiteral("No se pudo leer"), q.lastError());
    return {};
}

Outcome<BucketSummary> RecordingStore::summary(qint64 fromMs, qint64 toMs) const
{
    // `total` starts empty, so the first merge or add fills it, and its bucket stays 0.
    BucketSummary total;
    if (const Problem failed = summarize(total, kLevels - 1, fromMs, toMs))
        return failed;
    return total;
}

// In time order: the finer level before the whole buckets, those, the finer
// level after them.
Problem RecordingStore::summarize(BucketSummary &into, int level, qint64 fromMs, qint64 toMs) const
{
    if (fromMs >= toMs)
        return {};
    // Below the finest level, the frames themselves are added one by one.
    if (level < 0) {
        return forEachFrame(fromMs, toMs, [&into](const StoredFrame &f) {
            into.add(f.pcMs, f.readings);
            return true;
        });
    }
    const qint64 width = kBucketMs[size_t(level)];
    // wholeFrom rounds fromMs up and wholeTo rounds toMs down to the level's width. At the day
    // level, [10 h, 3 d + 2 h) gives whole days [1 d, 3 d), leaving [10 h, 1 d) and [3 d, 3 d + 2
    // h) to the hour level.
    const qint64 wholeFrom = -floorDiv(-fromMs, width) * width;
    const qint64 wholeTo = floorDiv(toMs, width) * width;
    // No whole bucket fits, so the entire range goes one level finer.
    if (wholeFrom >= wholeTo)
        return summarize(into, level - 1, fromMs, toMs);
    // Order matters because merge treats its argument as later in time for last and lastMs.
    if (const Problem failed = summarize(into, level - 1, fromMs, wholeFrom))
        return failed;
    const Outcome<std::vector<BucketSummary>> whole = buckets(level, wholeFrom, wholeTo);
    if (!whole)
        return whole.problem();
    for (const BucketSummary &b : *whole)
        into.merge(b);
    return summarize(into, level - 1, wholeTo, toMs);
}

Outcome<qint64> RecordingStore::countFrames(qint64 fromMs, qint64 toMs) const
{
    if (!m_q)
        return qint64(0);
    QSqlQuery q(m_q->db);
    if (!runRead(q, QStringLiteral("SELECT count(*) FROM frames WHERE pc >= ? AND pc < ?"), {fromMs, toMs}) || !q.next())
        return fail(QStringLiteral("No se pudo leer"), q.lastError());
    return q.value(0).toLongLong();
}

Outcome<std::vector<StoredFrame>> RecordingStore::frames(qint64 fromMs, qint64 toMs) const
{
    std::vector<StoredFrame> out;
    if (const Problem failed = forEachFrame(fromMs, toMs, [&out](const StoredFrame &f) {
            out.push_back(f);
            return true;
        }))
        return failed;
    return out;
}

Outcome<std::vector<BucketSummary>> RecordingStore::buckets(int level, qint64 fromMs, qint64 toMs) const
{
    std::vector<BucketSummary> out;
    // A closed store, an unknown level or an empty range gives an empty list, not a problem.
    if (!m_q || level < 0 || level >= kLevels || toMs <= fromMs)
        return out;
    const qint64 width = kBucketMs[size_t(level)];
    const qint64 firstBucket = floorDiv(fromMs, width);
    // toMs is exclusive, hence toMs − 1. At level 1 (60,000 ms), [30,000, 120,000) covers buckets
    // 0 and 1, and bucket 0 comes back whole though it starts before fromMs.
    const qint64 lastBucket = floorDiv(toMs - 1, width);
    QSqlQuery q(m_q->db);
    if (!runRead(q,
                 QStringLiteral("SELECT bucket, count, first, last, stats FROM summary "
                                "WHERE level = ? AND bucket >= ? AND bucket <= ? ORDER BY bucket"),
                 {level, firstBucket, lastBucket}))
        return fail(QStringLiteral("No se pudo leer"), q.lastError());
    while (q.next()) {
        BucketSummary s;
        s.bucket = q.value(0).toLongLong();
        s.count = q.value(1).toLongLong();
        s.firstMs = q.value(2).toLongLong();
        s.lastMs = q.value(3).toLongLong();
        // A row whose stats blob has an unknown length is left out.
        if (unpackStats(q.value(4).toByteArray(), s))
            out.push_back(s);
    }
    // What comes after the level's last closed bucket is not written yet:
    // worked out from the finer level, or the frames themselves.
    if (!q.exec(QStringLiteral("SELECT max(bucket) FROM summary WHERE level = %1").arg(level)) || !q.next())
        return fail(QStringLiteral("No se pudo leer"), q.lastError());
    // max(bucket) is taken over the whole level, not just the range. Everything after it is built
    // here, starting no earlier than firstBucket; with no rows at all, the whole range is built.
    const qint64 tailBucket = q.value(0).isNull() ? firstBucket : std::max(firstBucket, q.value(0).toLongLong() + 1);
    if (tailBucket > lastBucket)
        return out;
    const qint64 tailMs = tailBucket * width;
    // Gathers ordered inputs into consecutive buckets, opening a new one whenever an input's
    // bucket number changes. This works only because forEachFrame and buckets() hand inputs over
    // in time order.
    auto into = [&out, width](qint64 ms, auto &&addTo) {
        const qint64 bucket = floorDiv(ms, width);
        if (out.empty() || out.back().bucket != bucket) {
            out.emplace_back();
            out.back().bucket = bucket;
        }
        addTo(out.back());
    };
    if (level == 0) {
        const Problem failed = forEachFrame(tailMs, toMs, [&into](const StoredFrame &f) {
            into(f.pcMs, [&f](BucketSummary &s) { s.add(f.pcMs, f.readings); });
            return true;
        });
        if (failed)
            return failed;
    } else {
        // Coarser levels are built from the finer level's buckets by this same function, so an
        // unwritten tail recurses down to the frames. Each width divides the next (10 s, 1 min, 10
        // min, 1 h, 1 day), so a finer bucket lies inside one coarser bucket and its start time
        // places it there.
        const Outcome<std::vector<BucketSummary>> finer = buckets(level - 1, tailMs, toMs);
        if (!finer)
            return finer.problem();
        const qint64 finerWidth = kBucketMs[size_t(level - 1)];
        for (const BucketSummary &f : *finer)
            into(f.bucket * finerWidth, [&f](BucketSummary &s) { s.merge(f); });
    }
    return out;
}

int RecordingStore::levelFor(double msPerColumn)
{
    int level = -1;
    // Widths rise with level, so the last one that fits is the coarsest: 120,000 ms per column
    // gives level 1, and 5,000 gives -1.
    for (int i = 0; i < kLevels; ++i) {
        if (double(kBucketMs[size_t(i)]) <= msPerColumn)
            level = i;
    }
    return level;
}

qint64 RecordingStore::bytesOnDisk() const
{
    // The WAL file holds committed frames not yet checkpointed into the main file. A missing file
    // counts as 0 bytes.
    return QFileInfo(m_path).size() + QFileInfo(m_path + QStringLiteral("-wal")).size();
}

// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One logger's live readings on disk, in an SQLite database in WAL mode:
// every frame as it came, and beside them each channel's lowest, highest,
// first, last and mean reading over buckets of 10 s, 1 min, 10 min, 1 h and
// 1 day, kept up to date as frames come. A span of any length is drawn from
// the coarsest level that still gives each pixel column a bucket of its own.
//
// Frames are committed at most a second after they are added, so a killed
// program or a power cut loses at most the last second. Only closed buckets
// are written; the open one of each level is worked out again from what is
// stored (the finer level and the frames), by the writer when it opens the
// store again and by any reader, so that a store another process is writing
// reads whole.

#include "core/channels.h"
#include "core/errors.h"
#include "data/livelog.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// A frame as the store keeps it.
struct StoredFrame {
    qint64 pcMs = 0;        // the PC's time, since the epoch
    qint64 loggerTime = -1; // SampleTime's fields packed (packLoggerTime), -1: none
    ChannelReadings readings{};
    int batteryCode = 0;   // twice the battery's volts, as the frame gives it
    int memoryCounter = 0; // 32 times the positions used, as the frame gives it
    QByteArray alarms;     // alarmStatesText's text, empty when none

    static StoredFrame fromRow(const LiveRow &row);
    // With `clock`, frames taken in order ask less of the system's time zone.
    LiveRow toRow(LocalClock *clock = nullptr) const;
};

qint64 packLoggerTime(const SampleTime &time);
SampleTime unpackLoggerTime(qint64 packed);

// Each channel over one bucket.
struct BucketSummary {
    qint64 bucket = 0;  // the bucket's start divided by its width
    qint64 count = 0;   // frames in it
    qint64 firstMs = 0; // its first and last frames' PC times
    qint64 lastMs = 0;
    std::array<quint16, kChannelCount> low{}, high{}, first{}, last{};
    std::array<double, kChannelCount> mean{};

    // `other` comes after this one in time.
    void merge(const BucketSummary &other);
    void add(qint64 ms, const ChannelReadings &readings);
};

class QSqlError;
class QVariant;

class RecordingStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kLevels = 5;
    static constexpr std::array<qint64, kLevels> kBucketMs{10'000, 60'000, 600'000, 3'600'000, 86'400'000};
    // The longest a frame waits for its commit.
    static constexpr int kCommitMs = 1000;

    explicit RecordingStore(QObject *parent = nullptr);
    ~RecordingStore() override;

    // Opens the store at `path`, made when missing and `writing`. A reader
    // sees what the writer has committed, as of its latest look (refresh).
    Problem open(const QString &path, bool writing);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }

    // Adds a frame; its PC time is taken as 1 ms after the last one's when
    // it is not later (the PC's clock set back). Committed within kCommitMs.
    Problem append(const StoredFrame &frame);
    // Commits what was added; none when nothing waits.
    Problem commit();
    // Frames added and not yet committed.
    qint64 pendingFrames() const { return m_pending; }
    // The first of them's time.
    qint64 pendingFromMs() const { return m_pendingFromMs; }
    // What was added since the last commit is dropped (a write failed),
    // and the store goes on from what is on disk.
    Problem rollBack();
    // Frames came between `afterMs` and `beforeMs` and were not kept
    // (`lost` of them): a gap, not a pause of the line.
    Problem addGap(qint64 afterMs, qint64 beforeMs, qint64 lost);
    struct Gap {
        qint64 afterMs;
        qint64 beforeMs;
        qint64 lost;
    };
    // The gaps that touch [fromMs, toMs), in order.
    Outcome<std::vector<Gap>> gaps(qint64 fromMs, qint64 toMs) const;
    // The frames before `ms` deleted (retention); their summaries stay, so
    // that their span is still drawn, from the summaries.
    Problem dropFramesBefore(qint64 ms);
    // A note kept with the store (where its frames were read from); an
    // invalid value when none.
    Problem setInfo(const QString &key, const QVariant &value);
    QVariant info(const QString &key) const;
    // The file stops growing at about `bytes` (0: no bound); a write past it
    // fails as a full disk does.
    Problem setSizeLimit(qint64 bytes);

    // What is stored (a reader: as of open or the last refresh).
    qint64 frameCount() const { return m_count; }
    qint64 firstMs() const { return m_firstMs; }
    qint64 lastMs() const { return m_lastMs; }
    // Looks again at what the writer has committed since.
    Problem refresh();

    // How many frames have PC times in [fromMs, toMs).
    Outcome<qint64> countFrames(qint64 fromMs, qint64 toMs) const;
    // Frames with PC times in [fromMs, toMs), in order.
    Outcome<std::vector<StoredFrame>> frames(qint64 fromMs, qint64 toMs) const;
    // Calls `each` for every frame in [fromMs, toMs) in order without
    // holding them all; stops when it returns false.
    Problem forEachFrame(qint64 fromMs, qint64 toMs, const std::function<bool(const StoredFrame &)> &each) const;
    // The buckets of `level` that hold frames in [fromMs, toMs), whole
    // (a bucket that starts before fromMs is given whole), in order.
    Outcome<std::vector<BucketSummary>> buckets(int level, qint64 fromMs, qint64 toMs) const;
    // Each channel over the frames in [fromMs, toMs), from the coarsest
    // buckets that lie wholly inside, the finer ones and the frames only at
    // its ends. `bucket` is 0.
    Outcome<BucketSummary> summary(qint64 fromMs, qint64 toMs) const;
    // The coarsest level whose buckets are no wider than `msPerColumn`; -1
    // when even the finest is wider (the frames themselves are drawn).
    static int levelFor(double msPerColumn);

    // The file's size in bytes, its WAL included.
    qint64 bytesOnDisk() const;

signals:
    // A commit that its timer made failed.
    void commitFailed(const Problem &problem);

private:
    struct Queries;
    Problem fail(const QString &what, const QSqlError &error) const;
    Problem begin();
    // Open for writing, in a transaction (begun when none is).
    Problem writing();
    // One statement of the open transaction (begun when none is).
    Problem write(const QString &sql, std::initializer_list<QVariant> values);
    Problem writeBucket(int level, const BucketSummary &summary);
    Problem loadExtent();
    Problem recoverOpenBuckets();
    Problem summarize(BucketSummary &into, int level, qint64 fromMs, qint64 toMs) const;

    QString m_path;
    QString m_connection;
    bool m_writing = false;
    bool m_inTransaction = false;
    qint64 m_count = 0;
    qint64 m_pending = 0;
    qint64 m_pendingFromMs = 0;
    qint64 m_firstMs = 0;
    qint64 m_lastMs = 0;
    std::array<BucketSummary, kLevels> m_open{}; // count 0: none open
    QTimer m_commitTimer;
    std::unique_ptr<Queries> m_q;
};

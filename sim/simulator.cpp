// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulator.h"

#include <QFile>

// The fault generator is seeded from the options, so the same seed gives the same faults on every
// run.
Simulator::Simulator(const SimOptions &options, LoggerModel model)
    : m_options(options)
    , m_model(std::move(model))
    , m_random(options.seed)
{
}

void Simulator::schedule(qint64 atMs, const QByteArray &bytes, bool afterIdle)
{
    // Items stay in the order scheduled and takeDue serves them in that order, so none overtakes
    // an earlier one even when due sooner.
    m_items.append({atMs, afterIdle, bytes});
}

void Simulator::receive(char c, qint64 nowMs)
{
    // While a clock message is open every byte goes to it, command letters included.
    if (m_inClockMessage) {
        handleClockDigit(c);
        return;
    }
    switch (c) {
    case '8':
    case 'E':
        // "E" asks for every memory position; either letter also discards queued output, a pending
        // live frame included.
        m_forced = c == 'E';
        m_state = State::AwaitingStart;
        m_items.clear();
        break;
    case 'X':
        // An "X" not preceded by "8" or "E" is ignored.
        if (m_state == State::AwaitingStart) {
            m_state = State::Dumping;
            QByteArray dump = m_model.dump(m_forced);
            if (m_options.extraRecords > 0) {
                // More than the memory holds: the closing row again and again.
                const QByteArray row = dump.mid(dump.lastIndexOf('\n', dump.size() - 2) + 1);
                dump += row.repeated(m_options.extraRecords);
            }
            const qsizetype stray = strayAt(dump);
            if (stray < 0) {
                schedule(nowMs + 300, dump);
            } else {
                // Alone on the wire, as a damaged byte on a slow line comes:
                // long enough after the bytes before it that a busy reader
                // still takes it alone, and the rest soon after, within the
                // pause that would start a live frame.
                schedule(nowMs + 300, dump.left(stray));
                schedule(300, QByteArrayLiteral("A"), true);
                schedule(120, dump.mid(stray + 1), true);
            }
            if (m_options.endless)
                m_endlessRecords = dump.mid(dump.indexOf('\n') + 1);
            else if (!m_options.noEndMarker)
                schedule(200, QByteArrayLiteral("A"), true);
            if (!m_options.dumpFile.isEmpty()) {
                QFile file(m_options.dumpFile);
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    file.write(m_options.endless || m_options.noEndMarker ? dump : dump + 'A');
            }
        }
        break;
    case 'x':
        // Busy sending its dump, the logger does not listen.
        if (m_state == State::Dumping && !m_items.isEmpty())
            break;
        m_state = State::Live;
        // Due at once, so the next tick queues the first frame.
        m_nextFrameMs = nowMs;
        break;
    case '5':
    case '6':
    case '7':
        m_model.setRateCode(c - '1'); // 5, 6, 7 -> codes 4, 5, 6
        break;
    case '3':
        m_inClockMessage = true;
        m_clockDigits.clear();
        break;
    default:
        break;
    }
}

qsizetype Simulator::strayAt(const QByteArray &dump) const
{
    if (m_options.strayEndMarker <= 0)
        return -1;
    qsizetype at = 0;
    for (int line = 0; line < m_options.strayEndMarker; ++line) {
        at = dump.indexOf('\n', at) + 1;
        if (at <= 0)
            return -1;
    }
    return at + 10 < dump.size() ? at + 10 : -1;
}

void Simulator::handleClockDigit(char c)
{
    // A non-digit closes the message and is dropped, not taken as a command.
    if (c < '0' || c > '9') {
        m_inClockMessage = false;
        return;
    }
    m_clockDigits += c;
    if (m_clockDigits.size() < 12)
        return;
    m_inClockMessage = false;
    // The twelve digits are pairs for hour, minute, second, day, month and year after 2000:
    // "235507311204" sets 23:55:07 on 31/12/2004; an invalid date or time changes nothing.
    auto field = [this](int i) { return (m_clockDigits[i] - '0') * 10 + (m_clockDigits[i + 1] - '0'); };
    const QDate date(2000 + field(10), field(8), field(6));
    const QTime time(field(0), field(2), field(4));
    if (date.isValid() && time.isValid())
        m_model.setClock(QDateTime(date, time));
}

void Simulator::queueFrame(qint64 nowMs)
{
    QByteArray frame = m_model.liveFrame();
    ++m_frameCount;
    if (m_options.badEvery > 0 && m_frameCount % m_options.badEvery == 0)
        frame[int(m_random() % 103)] = 'Z';
    if (m_frameCount == m_options.dropByteOfFrame)
        frame.remove(int(m_random() % 103), 1);
    if (m_options.nulBytes) {
        for (int i = 0; i < 3; ++i)
            frame.insert(int(m_random() % frame.size()), '\0');
    }
    if (!m_options.chunks) {
        schedule(nowMs, frame);
        return;
    }
    qint64 at = nowMs;
    for (qsizetype pos = 0; pos < frame.size();) {
        // Pieces of 1 to 40 bytes, each 5 to 29 ms after the one before.
        const qsizetype len = qMin<qsizetype>(1 + m_random() % 40, frame.size() - pos);
        schedule(at, frame.mid(pos, len));
        pos += len;
        at += 5 + m_random() % 25;
    }
}

void Simulator::tick(qint64 nowMs, bool connected)
{
    // Refilled whenever fewer than two items remain, so an endless dump never empties the queue
    // and never moves to awaiting acknowledgement.
    if (m_state == State::Dumping && m_options.endless && m_items.size() < 2)
        schedule(nowMs, m_endlessRecords);
    if (m_state == State::Dumping && m_items.isEmpty())
        m_state = State::AwaitingAcknowledge;
    // Leaving live mode or losing the line resets the schedule; with a 1000 ms interval the first
    // frame on return comes 500 ms later.
    if (m_state != State::Live || !connected) {
        m_nextFrameMs = -1;
        return;
    }
    if (m_nextFrameMs < 0)
        m_nextFrameMs = nowMs + m_options.frameIntervalMs / 2;
    if (nowMs >= m_nextFrameMs) {
        queueFrame(nowMs);
        // Counted from now, not from the due time, so a late tick shifts every later frame.
        m_nextFrameMs = nowMs + m_options.frameIntervalMs;
    }
}

QByteArray Simulator::takeDue(qint64 nowMs, qint64 wireIdleSinceMs, bool wireIdle)
{
    QByteArray out;
    while (!m_items.isEmpty()) {
        const Item &item = m_items.first();
        if (item.afterIdle) {
            // Only once everything before it has left the wire.
            if (!out.isEmpty() || !wireIdle || nowMs < wireIdleSinceMs + item.atMs)
                break;
        } else if (item.atMs > nowMs) {
            break;
        }
        out += item.bytes;
        m_items.removeFirst();
    }
    return out;
}

void Simulator::dropOutput()
{
    // The state stays as it is; a download with nothing left queued moves to awaiting
    // acknowledgement at the next tick.
    m_items.clear();
}

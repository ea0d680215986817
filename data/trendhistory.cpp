// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/trendhistory.h"

#include <algorithm>
#include <cmath>

namespace {
// A block is 64 frames and a chunk 4096 frames, that is 64 blocks.
constexpr int kBlockRows = 64;
constexpr int kChunkRows = 64 * kBlockRows;
// The summarised past is halved past this many blocks: about 9 MB.
constexpr size_t kPastLimit = 1 << 16;
} // namespace

// 4096 frames as they came, with the extent of each 64 of them and of all.
struct TrendHistory::Chunk {
    // rows is the number of slots filled, in order. blockLow and blockHigh hold one range per
    // block of 64. low and high hold the whole chunk's range and start empty, so the first
    // widenRange takes the first frame's readings.
    int rows = 0;
    std::array<qint64, kChunkRows> times;
    std::array<TrendReadings, kChunkRows> readings;
    std::array<TrendReadings, kChunkRows / kBlockRows> blockLow, blockHigh;
    TrendReadings low = kNoLow, high{};
};

TrendHistory::TrendHistory() = default;
TrendHistory::~TrendHistory() = default;

void TrendHistory::clear()
{
    m_chunks.clear();
    m_past.clear();
    // Row numbers restart at 0 with the history.
    m_firstRow = m_added = m_firstMs = m_lastMs = 0;
}

void TrendHistory::add(qint64 ms, const ChannelReadings &readings)
{
    if (m_added == 0)
        m_firstMs = m_lastMs = ms;
    // Times never decrease, which the binary searches over chunks, frames and summaries rely on.
    ms = std::max(ms, m_lastMs);
    if (m_chunks.empty() || m_chunks.back()->rows == kChunkRows)
        m_chunks.push_back(std::make_unique<Chunk>());
    Chunk &c = *m_chunks.back();
    const TrendReadings r = trendReadingsOf(readings);
    const int block = c.rows / kBlockRows;
    // A block's first frame sets its range rather than widening it, so the range holds exactly
    // that block's frames.
    if (c.rows % kBlockRows == 0)
        c.blockLow[size_t(block)] = c.blockHigh[size_t(block)] = r;
    else
        widenRange(c.blockLow[size_t(block)], c.blockHigh[size_t(block)], r, r);
    widenRange(c.low, c.high, r, r);
    c.times[size_t(c.rows)] = ms;
    c.readings[size_t(c.rows)] = r;
    ++c.rows;
    ++m_added;
    m_lastMs = ms;
    // Only the oldest chunk can be summarised, and never the last one still filling. It goes once
    // its last frame is more than a day older than the newest frame.
    while (m_chunks.size() > 1 && m_chunks.front()->times.back() < m_lastMs - kWholeSpanMs)
        summarizeOldest();
}

void TrendHistory::summarizeOldest()
{
    // Only the back chunk is ever partly filled, so the front one is full and all 64 of its blocks
    // are real.
    const Chunk &c = *m_chunks.front();
    for (int b = 0; b < kChunkRows / kBlockRows; ++b) {
        const int first = b * kBlockRows, last = first + kBlockRows - 1;
        m_past.push_back({c.times[size_t(first)], c.times[size_t(last)], c.blockLow[size_t(b)], c.blockHigh[size_t(b)],
                          c.readings[size_t(first)], c.readings[size_t(last)]});
    }
    m_chunks.pop_front();
    // Global row numbers of the frames still kept keep their meaning, because chunkOf subtracts
    // m_firstRow.
    m_firstRow += kChunkRows;
    if (m_past.size() <= kPastLimit)
        return;
    // Neighbours merged in pairs: half the blocks, each twice as long.
    size_t kept = 0;
    // kept trails i, so a merged pair never overwrites one not yet read. Example: 65537 summaries
    // become 32768 pairs plus the odd last one, 32769 in all.
    for (size_t i = 0; i + 1 < m_past.size(); i += 2) {
        Summary s = m_past[i];
        const Summary &next = m_past[i + 1];
        widenRange(s.low, s.high, next.low, next.high);
        s.lastMs = next.lastMs;
        s.last = next.last;
        m_past[kept++] = s;
    }
    if (m_past.size() % 2)
        m_past[kept++] = m_past.back();
    m_past.resize(kept);
}

const TrendHistory::Chunk &TrendHistory::chunkOf(qint64 row) const
{
    // Example: with m_firstRow 8192, row 12300 is in chunk (12300 − 8192) / 4096 = 1, at slot 12.
    return *m_chunks[size_t((row - m_firstRow) / kChunkRows)];
}

qint64 TrendHistory::timeOf(qint64 row) const
{
    return chunkOf(row).times[size_t((row - m_firstRow) % kChunkRows)];
}

const TrendReadings &TrendHistory::readingsOf(qint64 row) const
{
    return chunkOf(row).readings[size_t((row - m_firstRow) % kChunkRows)];
}

qint64 TrendHistory::wholeEnd() const
{
    // One past the last frame kept whole; it equals m_firstRow when no chunk is held.
    return m_chunks.empty() ? m_firstRow : m_firstRow + qint64(m_chunks.size() - 1) * kChunkRows + m_chunks.back()->rows;
}

qint64 TrendHistory::rowAtOrAfter(qint64 ms) const
{
    // The chunk, then the frame in it.
    const auto chunk = std::partition_point(m_chunks.cbegin(), m_chunks.cend(),
                                            [ms](const std::unique_ptr<Chunk> &c) { return c->times[size_t(c->rows - 1)] < ms; });
    if (chunk == m_chunks.cend())
        return wholeEnd();
    const Chunk &c = **chunk;
    const auto at = std::lower_bound(c.times.cbegin(), c.times.cbegin() + c.rows, ms);
    return m_firstRow + qint64(chunk - m_chunks.cbegin()) * kChunkRows + (at - c.times.cbegin());
}

void TrendHistory::gather(qint64 from, qint64 to, TrendReadings &low, TrendReadings &high) const
{
    // Frame by frame up to a block's start, then by blocks, then by chunks.
    while (from < to) {
        const Chunk &c = chunkOf(from);
        const int offset = int((from - m_firstRow) % kChunkRows);
        // Precomputed ranges are used only when all of their frames are wanted. Example: from
        // offset 10 to 200, frames 10 to 63 go one by one, 64 to 191 as two blocks, and 192 to 199
        // one by one again.
        if (offset == 0 && c.rows == kChunkRows && to - from >= kChunkRows) {
            widenRange(low, high, c.low, c.high);
            from += kChunkRows;
        } else if (offset % kBlockRows == 0 && offset + kBlockRows <= c.rows && to - from >= kBlockRows) {
            widenRange(low, high, c.blockLow[size_t(offset / kBlockRows)], c.blockHigh[size_t(offset / kBlockRows)]);
            from += kBlockRows;
        } else {
            widenRange(low, high, c.readings[size_t(offset)], c.readings[size_t(offset)]);
            ++from;
        }
    }
}

bool TrendHistory::extent(qint64 fromMs, qint64 toMs, TrendReadings &low, TrendReadings &high) const
{
    // The empty range, so the first widenRange takes whatever it meets.
    low = kNoLow;
    high = {};
    bool any = false;
    // Summaries overlapping [fromMs, toMs): from the first one ending at or after fromMs, while
    // each starts before toMs.
    auto past = std::partition_point(m_past.cbegin(), m_past.cend(), [fromMs](const Summary &s) { return s.lastMs < fromMs; });
    for (; past != m_past.cend() && past->firstMs < toMs; ++past) {
        widenRange(low, high, past->low, past->high);
        any = true;
    }
    const qint64 from = rowAtOrAfter(fromMs), to = rowAtOrAfter(toMs);
    if (from < to) {
        gather(from, to, low, high);
        any = true;
    }
    return any;
}

void TrendHistory::columns(double fromMs, double msPerColumn, int count, std::vector<ColumnSummary> &out) const
{
    // Every column starts empty, so a column no frame reaches stays Link::Empty.
    out.assign(size_t(std::max(0, count)), ColumnSummary());
    if (count <= 0 || !(msPerColumn > 0) || isEmpty())
        return;
    // Bounded before it becomes a time: a view may be scrolled anywhere.
    auto startOf = [&](double column) { return qint64(std::clamp(std::ceil(fromMs + column * msPerColumn), -4e18, 4e18)); };

    // The summarised past: each block in the column its first frame falls in.
    const qint64 startMs = startOf(0), endMs = startOf(count);
    // A summary goes whole into the column of its first frame, even when it lasts over several
    // columns.
    for (auto s = std::partition_point(m_past.cbegin(), m_past.cend(), [&](const Summary &p) { return p.firstMs < startMs; });
         s != m_past.cend() && s->firstMs < endMs; ++s)
        out[size_t(columnOf(s->firstMs, fromMs, msPerColumn, count))].take(s->firstMs, s->lastMs, s->low, s->high,
                                                                             s->first, s->last);

    // The frames kept whole, column by column, skipping empty ones.
    const qint64 end = rowAtOrAfter(endMs);
    // Each pass takes every frame of one column, found by the binary search, so columns with no
    // frames are never visited.
    for (qint64 row = rowAtOrAfter(startMs); row < end;) {
        const int column = columnOf(timeOf(row), fromMs, msPerColumn, count);
        const qint64 next = std::min(end, rowAtOrAfter(startOf(column + 1.0)));
        TrendReadings low = kNoLow, high{};
        // row + 1 makes every pass take at least one frame, so the loop always advances.
        gather(row, std::max(next, row + 1), low, high);
        const qint64 last = std::max(next, row + 1) - 1;
        out[size_t(column)].take(timeOf(row), timeOf(last), low, high, readingsOf(row), readingsOf(last));
        row = last + 1;
    }
    linkColumns(out, kGapMs);
}

// The frame at or after ms is compared with the one before it, and a tie goes to the earlier one.
// Example: frames at 1000 and 1400 with ms 1200 give 1000. Summaries are never consulted.
bool TrendHistory::nearest(qint64 ms, qint64 withinMs, qint64 &atMs, TrendReadings &readings) const
{
    const qint64 end = wholeEnd();
    if (end == m_firstRow)
        return false;
    const qint64 after = rowAtOrAfter(ms);
    qint64 best = -1;
    if (after < end)
        best = after;
    if (after > m_firstRow && (best < 0 || ms - timeOf(after - 1) <= timeOf(best) - ms))
        best = after - 1;
    // withinMs is inclusive.
    if (best < 0 || std::abs(timeOf(best) - ms) > withinMs)
        return false;
    atMs = timeOf(best);
    readings = readingsOf(best);
    return true;
}

size_t TrendHistory::bytesHeld() const
{
    // A chunk counts at its full fixed size however many rows it holds, and the past counts by
    // capacity rather than size.
    return m_chunks.size() * sizeof(Chunk) + m_past.capacity() * sizeof(Summary);
}

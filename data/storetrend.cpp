// SPDX-FileCopyrightText: 2026 The VIRDELO authors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/storetrend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// An extent needs no more buckets than this.
constexpr double kExtentBuckets = 2000;
} // namespace

Problem StoreTrend::open(const QString &path)
{
    // The cached columns belonged to the previous store.
    m_asked = Asked();
    return m_store.open(path, false);
}

bool StoreTrend::refresh()
{
    const qint64 before = m_store.frameCount();
    // A failed refresh is kept for the window; the result reflects only whether the frame count
    // changed.
    if (const Problem p = m_store.refresh())
        failed(p);
    return m_store.frameCount() != before;
}

void StoreTrend::failed(const Problem &problem) const
{
    // The first failure is kept until it is taken; later ones are dropped.
    if (!m_failure)
        m_failure = problem;
}

Problem StoreTrend::takeFailure() const
{
    return std::exchange(m_failure, Problem());
}

bool StoreTrend::extent(qint64 fromMs, qint64 toMs, TrendReadings &low, TrendReadings &high) const
{
    // Starting from kNoLow and empty highs lets the first widenRange set both.
    low = kNoLow;
    high = {};
    bool any = false;
    // Aims at about 2,000 buckets over the extent: an hour's span asks for a level with 1,800 ms
    // buckets. A negative level means the frames themselves are read.
    const int level = RecordingStore::levelFor(double(toMs - fromMs) / kExtentBuckets);
    if (level < 0) {
        if (const Problem p = m_store.forEachFrame(fromMs, toMs, [&](const StoredFrame &f) {
                const TrendReadings r = trendReadingsOf(f.readings);
                widenRange(low, high, r, r);
                any = true;
                return true;
            }))
            failed(p);
        return any;
    }
    const Outcome<std::vector<BucketSummary>> buckets = m_store.buckets(level, fromMs, toMs);
    if (!buckets) {
        failed(buckets.problem());
        return false;
    }
    for (const BucketSummary &b : *buckets) {
        widenRange(low, high, b.low, b.high);
        any = true;
    }
    return any;
}

void StoreTrend::columns(double fromMs, double msPerColumn, int count, std::vector<ColumnSummary> &out) const
{
    // The store's last time and frame count are part of the key, so a store that grew is read
    // again.
    const Asked asked{fromMs, msPerColumn, count, m_store.lastMs(), m_store.frameCount()};
    if (asked == m_asked) {
        out = m_answer;
        return;
    }
    // One empty summary per column; a negative count gives none.
    out.assign(size_t(std::max(0, count)), ColumnSummary());
    // The negated test also turns away a NaN width.
    if (count <= 0 || !(msPerColumn > 0) || isEmpty())
        return;
    // Rounded up to whole milliseconds and clamped so the cast to qint64 cannot overflow; endMs,
    // the start of column `count`, is exclusive.
    auto startOf = [&](double column) { return qint64(std::clamp(std::ceil(fromMs + column * msPerColumn), -4e18, 4e18)); };
    const qint64 startMs = startOf(0), endMs = startOf(count);
    const int level = RecordingStore::levelFor(msPerColumn);
    Problem problem;
    if (level < 0) {
        problem = m_store.forEachFrame(startMs, endMs, [&](const StoredFrame &f) {
            const TrendReadings r = trendReadingsOf(f.readings);
            out[size_t(columnOf(f.pcMs, fromMs, msPerColumn, count))].take(f.pcMs, f.pcMs, r, r, r, r);
            return true;
        });
    } else {
        // A bucket that starts before the view still counts in its first column.
        const Outcome<std::vector<BucketSummary>> buckets = m_store.buckets(level, startMs, endMs);
        if (buckets) {
            // A bucket that starts before the view is placed at startMs, so its column is the
            // first.
            for (const BucketSummary &b : *buckets)
                out[size_t(columnOf(std::max(b.firstMs, startMs), fromMs, msPerColumn, count))].take(
                    b.firstMs, b.lastMs, b.low, b.high, b.first, b.last);
        } else {
            problem = buckets.problem();
        }
    }
    // On failure the cache is left as it was, so the next repaint reads again.
    if (problem) {
        failed(problem);
        return;
    }
    linkColumns(out, kGapMs);
    m_asked = asked;
    m_answer = out;
}

bool StoreTrend::nearest(qint64 ms, qint64 withinMs, qint64 &atMs, TrendReadings &readings) const
{
    bool found = false;
    // The end is exclusive, hence +1 for a window of ms±withinMs. Frames come in time order, so
    // reading stops at the first frame at or after `ms`. With frames at 994 and 1,006 around
    // 1,000, both are 6 ms away; 1,006 is not strictly nearer, so 994 is kept.
    if (const Problem p = m_store.forEachFrame(ms - withinMs, ms + withinMs + 1, [&](const StoredFrame &f) {
            if (!found || std::abs(f.pcMs - ms) < std::abs(atMs - ms)) {
                atMs = f.pcMs;
                readings = trendReadingsOf(f.readings);
                found = true;
            }
            return f.pcMs < ms;
        }))
        failed(p);
    return found;
}

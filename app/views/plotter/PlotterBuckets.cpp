/*
 * Reduces a channel's samples to buckets of one time with a lowest and a highest value. One path
 * steps through the samples from a start index, one copies them one to one, and one cuts a window
 * along fixed sample numbers, so that its whole inner buckets can be reused by the next call. The
 * result is read in order: start point, m_buckets, the live part of m_kept, m_tail. The methods
 * here take no lock, though they read the channel's rings several times per call, so the rings
 * must not change meanwhile.
 */
#include "app/views/plotter/PlotterBuckets.h"

#include "app/core/PlotData.h"

#include <algorithm>

namespace {

// A scan starts with lo at this value and hi at its negative, so that finite samples bring both
// in.
constexpr float kScanMax = 3.4028234663852886e38f;

// Folds values[from..to] into lo and hi, over the ring's contiguous stretches so the loop runs
// on plain memory.
void ScanMinMax(const CirArrayF& values, quint64 from, quint64 to, float& lo, float& hi)
{
    quint64 index = from;
    while (index <= to) {
        uint64_t length = 0;
        // A stretch ends where the ring's memory does, so a range across that point takes more
        // than one round.
        const float* data = values.Segment(index, length);
        if (!data)
            return;
        // The stretch may run on past the last wanted sample.
        length = std::min<uint64_t>(length, to - index + 1);
        // Eight independent lanes, folded at the end: the compiler turns them into vector
        // minimum and maximum instructions.
        float l8[8], h8[8];
        for (int k = 0; k < 8; ++k) {
            l8[k] = lo;
            h8[k] = hi;
        }
        quint64 i = 0;
        // With a length of 19, two rounds of eight are done here and the last three samples go
        // through the single loop below.
        for (; i + 8 <= length; i += 8) {
            for (int k = 0; k < 8; ++k) {
                // Comparisons with NaN are false, so a NaN sample leaves the limits as they are.
                const float v = data[i + k];
                h8[k] = v > h8[k] ? v : h8[k];
                l8[k] = v < l8[k] ? v : l8[k];
            }
        }
        float l = lo, h = hi;
        for (int k = 0; k < 8; ++k) {
            h = h8[k] > h ? h8[k] : h;
            l = l8[k] < l ? l8[k] : l;
        }
        for (; i < length; ++i) {
            const float v = data[i];
            h = v > h ? v : h;
            l = v < l ? v : l;
        }
        lo = l;
        hi = h;
        index += length;
    }
}

} // namespace

void PlotterBuckets::Forget()
{
    // Width 0 matches no usable bucket width, so the next ReduceWindowLocked starts its kept
    // buckets afresh.
    m_kept.clear();
    m_keptBegin = 0;
    m_keptWidth = 0;
}

const PlotterBuckets::Bucket& PlotterBuckets::Last() const
{
    // Looks from the newest part to the oldest; the start point answers when there is no bucket at
    // all.
    if (!m_tail.empty())
        return m_tail.back();
    if (KeptCount() > 0)
        return m_kept.back();
    return m_buckets.empty() ? m_start : m_buckets.back();
}

PlotterBuckets::Bucket PlotterBuckets::Scan(const PlotData& channel, quint64 from, quint64 to)
{
    // The bucket carries the time of its last sample.
    Bucket bucket { double(channel.m_times->GetAt(to)), kScanMax, -kScanMax };
    ScanMinMax(*channel.m_values, from, to, bucket.lo, bucket.hi);
    return bucket;
}

// Width must be at least 1, or the loop would not advance. Returns false when there is nothing to
// draw; startOnly tells that m_start is the whole result.
bool PlotterBuckets::WalkLocked(
    const PlotData& channel, quint64 s, quint64 e, quint64 width, bool& startOnly)
{
    const CirArrayF* values = channel.m_values;
    const CirArrayI* times = channel.m_times;
    if (!values || !times || values->IsEmpty())
        return false;
    const quint64 n = times->GetCount();
    // A start index beyond the stored samples draws only the newest one as its start point.
    const quint64 start = std::min(s, n - 1);
    const float v = values->GetAt(start);
    m_start = { double(times->GetAt(start)), v, v };
    m_buckets.clear();
    m_tail.clear();
    Forget();
    startOnly = s >= n || s > e;
    if (startOnly)
        return true;
    // Equal indexes make the first bucket the start sample alone. With s = 0, e = 10 and width 4
    // the buckets are 0, 1 to 4 and 5 to 8; the next end, 12, lies past e, so the walk stops
    // there.
    quint64 prev = s;
    quint64 cur = s;
    for (;;) {
        if (cur > prev) {
            m_buckets.push_back(Scan(channel, prev + 1, cur));
        } else {
            const float only = values->GetAt(cur);
            m_buckets.push_back({ double(times->GetAt(cur)), only, only });
        }
        const quint64 next = cur + width;
        if (next >= n || next > e)
            break;
        prev = cur;
        cur = next;
    }
    return true;
}

void PlotterBuckets::CopyLocked(const PlotData& channel, quint64 s, quint64 e)
{
    // Reads without the checks of WalkLocked: both rings must exist and s must be the index of a
    // stored sample.
    const float v = channel.m_values->GetAt(s);
    m_start = { double(channel.m_times->GetAt(s)), v, v };
    m_buckets.clear();
    m_tail.clear();
    Forget();
    // The first sample is the start; the walk of width 1 then repeats it as a bucket.
    quint64 index = s;
    while (index <= e) {
        uint64_t timeCount = 0, valueCount = 0;
        const uint64_t* times = channel.m_times->Segment(index, timeCount);
        const float* values = channel.m_values->Segment(index, valueCount);
        if (!times || !values)
            return;
        // Takes the shortest of both stretches and the rest of the window, so time and value stay
        // paired even if the two rings break at different places.
        const uint64_t length = std::min({ timeCount, valueCount, uint64_t(e - index + 1) });
        for (uint64_t i = 0; i < length; ++i)
            m_buckets.push_back({ double(times[i]), values[i], values[i] });
        index += length;
    }
}

void PlotterBuckets::ReduceWindowLocked(
    const PlotData& channel, quint64 s, quint64 e, quint64 width)
{
    const quint64 n = channel.m_times->GetCount();
    // Ring indexes shift as old samples drop out, while sample numbers do not. After 1000 appends
    // with 300 stored, index 0 is sample 700.
    const uint64_t oldest = channel.m_ringAppends - n; // number of ring index 0
    const float v = channel.m_values->GetAt(s);
    m_start = { double(channel.m_times->GetAt(s)), v, v };
    m_buckets.clear();
    m_tail.clear();
    // Kept buckets are valid for one ring generation and one width; a change of either drops them.
    if (channel.m_ringGeneration != m_keptGeneration || width != m_keptWidth) {
        Forget();
        m_keptGeneration = channel.m_ringGeneration;
        m_keptWidth = width;
    }
    // With oldest 700, s = 10, e = 130 and width 50, first is 14 and last is 16. The samples after
    // the start go to index 49, the kept bucket 15 covers 50 to 99, and the tail covers 100 to
    // 130.
    const uint64_t first = (oldest + s) / width;
    const uint64_t last = (oldest + e) / width;
    auto index = [oldest](uint64_t number) { return quint64(number - oldest); };
    // The bucket the start sample falls in, after the start sample.
    const quint64 firstEnd = std::min<quint64>(index((first + 1) * width - 1), e);
    // Nothing is left to scan when the start sample is the last of its bucket.
    if (firstEnd > s)
        m_buckets.push_back(Scan(channel, s + 1, firstEnd));
    // At least one whole bucket must lie between the two edge buckets. Otherwise the kept part is
    // marked empty by moving its begin to the end.
    if (last >= first + 2)
        KeepInterior(channel, first + 1, last - 1, oldest);
    else
        m_keptBegin = m_kept.size();
    // The tail may still be filling, so it is scanned anew on each call and not kept. When both
    // ends share a bucket, the first one already reaches e.
    if (last > first)
        m_tail.push_back(Scan(channel, index(last * width), e));
}

void PlotterBuckets::KeepInterior(
    const PlotData& channel, uint64_t first, uint64_t last, uint64_t oldest)
{
    const uint64_t width = m_keptWidth;
    // Kept buckets outside first..last go; a gap before the kept ones (a pan back) starts over.
    if (KeptCount() > 0) {
        const uint64_t keptLast = m_keptFirst + KeptCount() - 1;
        if (first < m_keptFirst || first > keptLast) {
            m_kept.clear();
            m_keptBegin = 0;
        } else {
            // With 15 to 20 kept and 17 to 22 wanted, the begin moves on by two and the loop at
            // the end scans just 21 and 22.
            m_keptBegin += size_t(first - m_keptFirst);
            m_keptFirst = first;
            if (keptLast > last)
                m_kept.resize(m_keptBegin + size_t(last - first + 1));
        }
    }
    // Also reached after the clearing above; without live buckets the numbering restarts at first.
    if (KeptCount() == 0) {
        m_kept.clear();
        m_keptBegin = 0;
        m_keptFirst = first;
    } else if (m_keptBegin > m_kept.size() / 2) {
        // Those that left go now and then, so the storage stays about a window long.
        m_kept.erase(m_kept.begin(), m_kept.begin() + long(m_keptBegin));
        m_keptBegin = 0;
    }
    // Both edge buckets are excluded by the caller, so these are whole buckets and the ring index
    // cannot fall below 0 or pass e.
    for (uint64_t b = m_keptFirst + KeptCount(); b <= last; ++b) {
        const quint64 from = quint64(b * width - oldest);
        m_kept.push_back(Scan(channel, from, from + width - 1));
    }
}

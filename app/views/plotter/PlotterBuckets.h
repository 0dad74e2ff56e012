#pragma once

#include <QtGlobal>
#include <cstdint>
#include <vector>

class PlotData;

// The minimum/maximum reduction of one channel's rings for its curve: a start sample, then one
// bucket per `width` samples (the extremes of its values, drawn at the time of its last sample).
//
// ReduceWindowLocked aligns buckets to the samples' numbers in the run, so a bucket holds the
// same samples from one refresh to the next; the buckets wholly inside the shown samples are
// kept and only new ones are scanned (while running: the newest, plus the two cut by the
// window's ends). WalkLocked is the plain walk from the first shown sample, without reuse.
// Both run under the channel's busy flag. GUI thread only.
class PlotterBuckets
{
public:
    struct Bucket
    {
        double time; // ns of its last sample
        float lo;
        float hi;
    };

    // Buckets of ring indices s..e (s <= e < count) reusing the last call's complete buckets.
    void ReduceWindowLocked(const PlotData& channel, quint64 s, quint64 e, quint64 width);
    // The plain walk: buckets end at s + width, s + 2 width, ... up to e; false when the ring
    // is empty. `startOnly` when s lies beyond the stored samples.
    bool WalkLocked(const PlotData& channel, quint64 s, quint64 e, quint64 width, bool& startOnly);
    // Every sample of ring indices s..e (s <= e < count) as its own bucket: the walk of width 1,
    // read over the rings' contiguous stretches.
    void CopyLocked(const PlotData& channel, quint64 s, quint64 e);

    const Bucket& Start() const { return m_start; }
    // Calls f(bucket) for every bucket after the start sample, in time order.
    template <typename F> void ForEach(F f) const
    {
        for (const Bucket& b : m_buckets)
            f(b);
        for (size_t i = m_keptBegin; i < m_kept.size(); ++i)
            f(m_kept[i]);
        for (const Bucket& b : m_tail)
            f(b);
    }
    bool Empty() const { return m_buckets.empty() && KeptCount() == 0 && m_tail.empty(); }
    const Bucket& Last() const;
    // Forgets the kept buckets (the next reduction scans everything it shows).
    void Forget();

private:
    // The bucket over ring indices from..to, inclusive.
    static Bucket Scan(const PlotData& channel, quint64 from, quint64 to);
    void KeepInterior(const PlotData& channel, uint64_t first, uint64_t last, uint64_t oldest);

    size_t KeptCount() const { return m_kept.size() - m_keptBegin; }

    Bucket m_start {};
    // In time order: m_buckets (the walk, or the bucket cut by the window's start), the kept
    // ones, m_tail (the bucket cut by the window's end). Storage reused between refreshes.
    std::vector<Bucket> m_buckets;
    std::vector<Bucket> m_tail;
    // Complete buckets by number (bucket b holds the samples numbered b w .. b w + w - 1), from
    // m_kept[m_keptBegin] on; the ones before it have left the window.
    std::vector<Bucket> m_kept;
    size_t m_keptBegin = 0;
    uint64_t m_keptFirst = 0;
    uint64_t m_keptWidth = 0;
    uint64_t m_keptGeneration = 0;
};

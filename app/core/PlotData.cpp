/*
 * Takes model samples one at a time, thins them by the decimation, decodes them to float and
 * passes them through a held-back store into the rings that the plots read. Without zero-crossing
 * sync an accepted sample goes straight through; with it, samples wait until the channel with
 * index 0 sees an upward crossing and tells its peers. Initialize has to run before samples
 * arrive, because it maps the type code and, through ResetData, creates the rings and the store.
 */
#include "app/core/PlotData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

PlotData::PlotData(const SIM_PANEL_PARAM& para, uint32_t decimation)
    : m_decimation(decimation)
    , m_decimationCounter(decimation)
{
    CopySimPara(m_para, para);
    // The step becomes the distance between kept samples: 1000 ns with a decimation of 10 gives
    // 10000 ns.
    m_para.plot_step *= decimation;
}

PlotData::~PlotData()
{
    delete m_values;
    delete m_times;
}

void PlotData::Initialize(uint32_t modelId, const QString& text1, const QString& text2,
    const QString& text3, const QString& text4, int32_t dataType, int32_t elementIndex,
    int32_t channelIndex)
{
    m_modelId = modelId;
    m_text1 = text1;
    m_text2 = text2;
    m_text3 = text3;
    m_text4 = text4;
    m_dataType = MapDataType(dataType, m_para);
    m_elementIndex = elementIndex;
    m_channelIndex = channelIndex;
    ResetData();
}

uint32_t PlotData::MapDataType(int32_t dataType, const SIM_PANEL_PARAM& para)
{
    if (dataType == 2)
        return para.types_64bit ? 4 : 3;
    if (dataType == 5)
        return para.types_64bit ? 8 : 7;
    return uint32_t(dataType);
}

void PlotData::ResetData()
{
    delete m_values;
    delete m_times;
    m_values = nullptr;
    m_times = nullptr;

    m_cursorValue = 0.0f;
    m_cursorTime = 0.0f;
    m_prevValue = 0.0f;
    m_zcdSync.store(0, std::memory_order_relaxed);
    m_zcdCrossed.store(0, std::memory_order_relaxed);
    m_pendingFirst = 0;
    m_pendingCount = 0;
    m_ringAppends = 0;
    ++m_ringGeneration;
    // Starting at the full count makes the first sample after a reset an accepted one instead of
    // skipping up to a whole decimation period.
    m_decimationCounter = m_decimation;
    // The limits start at the opposite ends of the float range, so the first finite sample
    // replaces both.
    m_max.store(m_trackMinMax ? kResetMax : 0.0f, std::memory_order_relaxed);
    m_min.store(m_trackMinMax ? kResetMin : 0.0f, std::memory_order_relaxed);

    m_values = new CirArrayF;
    m_times = new CirArrayI;
    m_values->SetSize(m_para.plot_points);
    m_times->SetSize(m_para.plot_points);

    // The held-back store has the rings' capacity; when memory runs short it stays empty.
    const uint64_t pendingCapacity = m_times->GetAllocatedSize();
    try {
        m_pendingTimes.assign(size_t(pendingCapacity), 0);
        m_pendingValues.assign(size_t(pendingCapacity), 0.0f);
    } catch (const std::bad_alloc&) {
        // Both vectors are emptied even if only the second allocation failed, because HoldBack
        // looks at the size of the times alone and then indexes both.
        m_pendingTimes.clear();
        m_pendingValues.clear();
        m_pendingTimes.shrink_to_fit();
        m_pendingValues.shrink_to_fit();
    }

    const uint64_t slots = m_times->GetAllocatedSize();
    // Fills the time slots with evenly spaced times before any sample arrives: with a step of
    // 1000, slot 3 holds 3000.
    for (uint64_t i = 0; i < slots; ++i)
        m_times->SetAt(i, i * m_para.plot_step);
}

void PlotData::SetWindowRef(void* group, void* window)
{
    m_groupRef = group;
    m_windowRef = window;
}

void PlotData::TakeBusy()
{
    // The acquire here pairs with the release in ReleaseBusy, so the new holder sees the previous
    // holder's writes. The flag does not nest: a thread that takes it twice spins forever.
    while (m_busy.exchange(1, std::memory_order_acquire) != 0) { }
}

void PlotData::ReleaseBusy()
{
    m_busy.store(0, std::memory_order_release);
}

float PlotData::DecodeValue(const void* value, uint32_t dataType, const SIM_PANEL_PARAM& para)
{
    switch (dataType) {
    case 3:
        if (para.fixed_point) {
            int32_t word;
            std::memcpy(&word, value, sizeof(word));
            // The word is scaled by a power of two: 384 with 8 fraction bits is 384 / 256 = 1.5.
            return float(word) / std::ldexp(1.0f, para.fraction_bits);
        } else {
            float f;
            std::memcpy(&f, value, sizeof(f));
            return f;
        }
    case 4:
        if (para.fixed_point) {
            int64_t word;
            std::memcpy(&word, value, sizeof(word));
            // The division is done in double and narrowed once at the end, since a float keeps
            // only 24 significant bits of a 64-bit word.
            return float(double(word) / std::ldexp(1.0, para.fraction_bits));
        } else {
            double d;
            std::memcpy(&d, value, sizeof(d));
            return float(d);
        }
    case 6: {
        int16_t v;
        std::memcpy(&v, value, sizeof(v));
        return float(v);
    }
    case 7: {
        int32_t v;
        std::memcpy(&v, value, sizeof(v));
        return float(v);
    }
    case 8: {
        int64_t v;
        std::memcpy(&v, value, sizeof(v));
        return float(v);
    }
    default:
        // Any other type code is read as one unsigned byte.
        return float(*static_cast<const uint8_t*>(value));
    }
}

void PlotData::AppendSample(uint64_t timeNs, uint32_t, const void* values)
{
    AddData(timeNs, values);
}

void PlotData::AddData(uint64_t timeNs, const void* value)
{
    // Saturating, so that even the largest decimation takes the first call after a reset.
    if (m_decimationCounter != UINT32_MAX)
        ++m_decimationCounter;
    if (m_decimationCounter < m_decimation)
        return;
    // With a decimation of 3, calls 1, 4, 7 and so on get past this point.
    m_decimationCounter = 0;

    TakeBusy();
    m_dataReceived.store(1, std::memory_order_relaxed);
    const float v = DecodeValue(value, m_dataType, m_para);
    // The sample is stored before the crossing test, so the one that crosses is released with
    // those before it: -2 and -1 wait, and 3 moves all three.
    HoldBack(timeNs, v);

    if (m_zcdSync.load(std::memory_order_relaxed)) {
        if (m_channelIndex == 0) {
            // The previous value is 0 after a reset, so a signal that starts positive must go
            // below zero before a crossing counts.
            if (v > 0.0f && m_prevValue < 0.0f) {
                m_zcdCrossed.store(1, std::memory_order_relaxed);
                // A peer keeps this mark until its own next accepted sample, which then empties
                // its store. The mark is atomic because the peer's busy flag is not held here.
                for (PlotData* peer : qAsConst(m_peers))
                    peer->m_zcdCrossed.store(1, std::memory_order_relaxed);
            }
            // A sample of exactly 0 keeps the sign before it, so a signal that steps through
            // 0 (-1, 0, 1) still counts as one upward crossing.
            if (v != 0.0f)
                m_prevValue = v;
        }
        if (!m_zcdCrossed.load(std::memory_order_relaxed)) {
            ReleaseBusy();
            return;
        }
    }

    m_zcdCrossed.store(0, std::memory_order_relaxed);
    MovePendingToRings();
    ReleaseBusy();
}

void PlotData::HoldBack(uint64_t timeNs, float value)
{
    const uint64_t capacity = m_pendingTimes.size();
    if (capacity == 0)
        return;
    // Positions stay below the capacity, so a comparison wraps them (no 64-bit division).
    if (m_pendingCount == capacity) {
        // A full store gives up its oldest sample. With capacity 4, first 3 and count 4, first
        // wraps to 0, count becomes 3 and the new sample goes into slot 3, the one just freed.
        m_pendingFirst = m_pendingFirst + 1 == capacity ? 0 : m_pendingFirst + 1;
        --m_pendingCount;
    }
    uint64_t slot = m_pendingFirst + m_pendingCount;
    if (slot >= capacity)
        slot -= capacity;
    m_pendingTimes[slot] = timeNs;
    m_pendingValues[slot] = value;
    ++m_pendingCount;
}

void PlotData::MovePendingToRings()
{
    // The held samples in order: from the first to the end of the store, then from its start.
    const uint64_t capacity = m_pendingTimes.size();
    // With capacity 4, first 3 and count 3, one sample lies before the end: slot 3 is moved, then
    // slots 0 and 1.
    const uint64_t toEnd = std::min(m_pendingCount, capacity - m_pendingFirst);
    MovePendingRange(m_pendingFirst, m_pendingFirst + toEnd);
    MovePendingRange(0, m_pendingCount - toEnd);
    m_pendingFirst = 0;
    m_pendingCount = 0;
}

void PlotData::MovePendingRange(uint64_t from, uint64_t to)
{
    for (uint64_t slot = from; slot < to; ++slot) {
        m_times->Append(m_pendingTimes[slot]);
        m_values->Append(m_pendingValues[slot]);
        if (m_trackMinMax)
            TrackMinMax(m_pendingValues[slot]);
    }
    m_ringAppends += to - from;
}

void PlotData::TrackMinMax(float value)
{
    // A separate load and store is enough because the caller holds the busy flag. A NaN fails both
    // comparisons and leaves the limits alone.
    if (value < m_min.load(std::memory_order_relaxed))
        m_min.store(value, std::memory_order_relaxed);
    if (value > m_max.load(std::memory_order_relaxed))
        m_max.store(value, std::memory_order_relaxed);
}

void PlotData::ResetMaxMinValues()
{
    // Takes the busy flag itself, so it must not be called by a thread that already holds it.
    TakeBusy();
    if (m_trackMinMax) {
        float maxValue = kResetMax;
        float minValue = kResetMin;
        // Appending only widens the limits, so values that have left the ring still count until
        // this rescan. With no samples the maximum stays below the minimum.
        const uint64_t count = m_values ? m_values->GetCount() : 0;
        for (uint64_t i = 0; i < count; ++i) {
            const float v = m_values->GetAt(i);
            if (v < minValue)
                minValue = v;
            if (v > maxValue)
                maxValue = v;
        }
        m_max.store(maxValue, std::memory_order_relaxed);
        m_min.store(minValue, std::memory_order_relaxed);
    } else {
        m_max.store(0.0f, std::memory_order_relaxed);
        m_min.store(0.0f, std::memory_order_relaxed);
    }
    ReleaseBusy();
}

uint64_t PlotData::GetAllocatedSize() const
{
    // Zero until ResetData has created the rings.
    return m_times ? m_times->GetAllocatedSize() : 0;
}

uint64_t PlotData::GetActualSize() const
{
    return m_times ? m_times->GetCount() : 0;
}

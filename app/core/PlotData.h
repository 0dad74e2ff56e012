#pragma once

#include "app/core/CirArray.h"
#include "app/core/PlotTarget.h"
#include "app/core/SimPanelParam.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

// One channel of a time plot: the last plot-points samples of one element of a model plot
// block, as a ring of times (ns) and a ring of values.
//
// Threads: AddData runs on the model thread; the plot views read on the GUI thread. Both take
// the busy flag (TakeBusy/ReleaseBusy) around every access to the rings and the held-back
// samples. Initialize, ResetData and the destructor run on the GUI thread while the model is
// not appending. The flags and limits that the GUI reads without the busy flag are atomics.
// The main window's channel list owns the channel; peers are not owned. As a plot target (kind
// 2) the model feeds it through AddData.
class PlotData : public PlotTarget
{
public:
    PlotData(const SIM_PANEL_PARAM& para, uint32_t decimation);
    ~PlotData();

    PlotData(const PlotData&) = delete;
    PlotData& operator=(const PlotData&) = delete;

    void Initialize(uint32_t modelId, const QString& text1, const QString& text2,
        const QString& text3, const QString& text4, int32_t dataType, int32_t elementIndex,
        int32_t channelIndex);
    void ResetData();
    void SetWindowRef(void* group, void* window);
    // Model thread: one plot callback. Never allocates once the channel is initialised.
    void AddData(uint64_t timeNs, const void* value);
    // PlotTarget: AddData; the channel is one element of its block, so the id is not read.
    void AppendSample(uint64_t timeNs, uint32_t dataSetId, const void* values) override;
    int Kind() const override { return kTimePlotKind; }
    void ResetMaxMinValues();
    uint64_t GetAllocatedSize() const;
    uint64_t GetActualSize() const;

    // The busy flag, taken by atomic exchange and spun on without sleeping.
    void TakeBusy();
    void ReleaseBusy();

    // Held-back samples waiting for a zero crossing (read under the busy flag).
    uint64_t PendingCount() const { return m_pendingCount; }

    // Decodes one model value by data type code into the float a plot shows.
    static float DecodeValue(const void* value, uint32_t dataType, const SIM_PANEL_PARAM& para);
    // Maps the generic type codes 2 (real) and 5 (integer) by the 64-bit-types flag.
    static uint32_t MapDataType(int32_t dataType, const SIM_PANEL_PARAM& para);

    static constexpr float kResetMax = -3.4028235e38f;
    static constexpr float kResetMin = 3.4028235e38f;

    // Channel record: the panel and the plot views read these fields directly.
    SIM_PANEL_PARAM m_para; // own copy; plot_step is the sample step in ns
    uint8_t m_trackMinMax = 1;
    std::atomic<uint8_t> m_dataReceived { 0 };
    QString m_text1; // not read
    QString m_text2; // not read
    QString m_text3; // channel name
    QString m_text4; // units: in brackets after the name, in the legend and the CSV header
    uint32_t m_dataType = 0;
    int32_t m_elementIndex = -1;
    int32_t m_channelIndex = 0; // 0: the window's zero-crossing source
    uint32_t m_modelId = 0;
    std::atomic<int32_t> m_busy { 0 };
    std::atomic<float> m_max { 0.0f };
    std::atomic<float> m_min { 0.0f };
    CirArrayF* m_values = nullptr;
    CirArrayI* m_times = nullptr;
    std::atomic<uint8_t> m_zcdSync { 0 }; // written by the window's sync action
    std::atomic<uint8_t> m_zcdCrossed { 0 }; // set by the source channel on itself and its peers
    std::atomic<uint8_t> m_visible { 1 }; // the plot views draw the curve; the legend toggles it
    QList<PlotData*> m_peers;
    void* m_groupRef = nullptr;
    void* m_windowRef = nullptr;
    int32_t m_red = 0;
    int32_t m_green = 0;
    int32_t m_blue = 0;
    float m_cursorValue = 0.0f;
    float m_cursorTime = 0.0f; // seconds
    float m_prevValue = 0.0f;
    uint32_t m_decimation = 1;
    uint32_t m_decimationCounter = 1;
    // Samples moved into the rings since the last ResetData, and how many resets there were
    // (both under the busy flag): a sample's number in the run is m_ringAppends - count + index,
    // so a view can keep results per stretch of samples across refreshes.
    uint64_t m_ringAppends = 0;
    uint64_t m_ringGeneration = 0;

private:
    void TrackMinMax(float value);
    void HoldBack(uint64_t timeNs, float value);
    void MovePendingToRings();
    void MovePendingRange(uint64_t from, uint64_t to);

    // Held-back samples: a ring of plot-points entries taken in ResetData, so the model thread
    // never allocates. When it overflows the oldest held samples drop; only the newest
    // plot-points samples could ever have reached the rings.
    std::vector<uint64_t> m_pendingTimes;
    std::vector<float> m_pendingValues;
    uint64_t m_pendingFirst = 0;
    uint64_t m_pendingCount = 0;
};

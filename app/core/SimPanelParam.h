#pragma once

#include <cstdint>

// Run parameters of one simulation project. Filled once at start-up from the launch items;
// every user keeps its own copy made with CopySimPara and never changes it (a time-plot channel
// scales the plot step of its copy by its decimation).
struct SIM_PANEL_PARAM
{
    uint64_t time_step = 100; // ns of model time per model step
    uint64_t plot_step = 1000; // ns of model time between two plot samples
    uint64_t end_time = 0; // ns of model time; 0 runs until stopped
    uint64_t plot_points = 10000; // samples kept by each time-plot channel
    uint64_t spare_value = 0; // carried from the launch items, not read
    double real_time_factor = 1.0; // model time per wall-clock time; |f| < 1e-8 turns pacing off
    int32_t types_64bit = 0; // 1: generic types 2 and 5 mean float64 and int64
    int32_t spare_flag = 0; // carried from the launch items, not read
    int32_t io_sync_mode
        = 0; // 0 no board master, 1 free running, 2 step end waits, 3 plot step waits
    uint8_t fixed_point = 0; // 1: float32/float64 variables hold signed fixed-point numbers
    int32_t fraction_bits = 0; // fractional bits of fixed-point values
    uint32_t time_divisor = 1000; // ns per time unit of the model runtime
};

// Default number of plot points when a run has no end time.
inline constexpr uint64_t kDefaultPlotPoints = 10000;

// Copies every field of src into dst.
void CopySimPara(SIM_PANEL_PARAM& dst, const SIM_PANEL_PARAM& src);

// Establishes the start-up invariants on a record filled from the launch items: a time step of 0
// selects the whole default record; then plot points are bounded by end time / plot step + 1
// (0 or a larger value takes the bound; a plot step of 0 gives the bound 1), or, without an end
// time, 0 plot points become the default.
void ApplySimParaDefaults(SIM_PANEL_PARAM& para);

// Field-by-field equality, spare fields included.
bool operator==(const SIM_PANEL_PARAM& a, const SIM_PANEL_PARAM& b);
inline bool operator!=(const SIM_PANEL_PARAM& a, const SIM_PANEL_PARAM& b)
{
    return !(a == b);
}

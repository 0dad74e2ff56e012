/*
 * Copies, normalises and compares the run parameter record; normalising works in place, and a
 * second pass over its own result changes nothing.
 */
#include "app/core/SimPanelParam.h"

void CopySimPara(SIM_PANEL_PARAM& dst, const SIM_PANEL_PARAM& src)
{
    dst = src;
}

void ApplySimParaDefaults(SIM_PANEL_PARAM& para)
{
    if (para.time_step == 0)
        para = SIM_PANEL_PARAM();

    if (para.end_time != 0) {
        // End time 1000000 with plot step 1000 gives the bound 1001, so 5000 points become 1001
        // and 200 stay. The largest quotient is kept as it is, since adding 1 would wrap to 0.
        const uint64_t quotient = para.plot_step == 0 ? 0 : para.end_time / para.plot_step;
        const uint64_t bound = quotient == UINT64_MAX ? quotient : quotient + 1;
        if (para.plot_points == 0 || para.plot_points > bound)
            para.plot_points = bound;
    } else if (para.plot_points == 0) {
        para.plot_points = kDefaultPlotPoints;
    }
}

bool operator==(const SIM_PANEL_PARAM& a, const SIM_PANEL_PARAM& b)
{
    return a.time_step == b.time_step && a.plot_step == b.plot_step && a.end_time == b.end_time
        && a.plot_points == b.plot_points && a.spare_value == b.spare_value
        && a.real_time_factor == b.real_time_factor && a.types_64bit == b.types_64bit
        && a.spare_flag == b.spare_flag && a.io_sync_mode == b.io_sync_mode
        && a.fixed_point == b.fixed_point && a.fraction_bits == b.fraction_bits
        && a.time_divisor == b.time_divisor;
}

#pragma once

#include "model/blocks/SimZcd.h"

#include <cstdint>

// The steps SimRmsTime and SimAvgTime share: a rising and a falling detector at level 0 close
// each half cycle; between crossings the meter sums what `Sample` makes of each sample and at a
// crossing `Result` turns the sum and count into the half cycle's result.
namespace HalfCycleMeter {

template <typename Meter> void Initialize(Meter& meter, uint64_t time)
{
    meter.m_count = 1;
    meter.m_sum = 0.0f;
    meter.m_result = 0.0f;
    meter.m_rising.Initialize(time);
    meter.m_falling.Initialize(time);
}

// time is null for the untimed form.
template <typename Meter, typename Sample, typename Result>
int Run(Meter& meter, float sample, const uint64_t* time, uint64_t* crossingTime, Sample sampleOf,
    Result resultOf)
{
    int rising = 0;
    int falling = 0;
    if (time != nullptr) {
        meter.m_rising.Detect(sample, 0.0f, *time, &rising, crossingTime, 1, 0);
        meter.m_falling.Detect(sample, 0.0f, *time, &falling, crossingTime, 0, 1);
    } else {
        meter.m_rising.Detect(sample, 0.0f, &rising, 1, 0);
        meter.m_falling.Detect(sample, 0.0f, &falling, 0, 1);
    }
    if (rising != 0 || falling != 0) {
        meter.m_result = resultOf(meter.m_sum, static_cast<float>(meter.m_count));
        meter.m_count = 1;
        meter.m_sum = 0.0f;
    } else {
        meter.m_sum += sampleOf(sample);
        ++meter.m_count;
    }
    if (falling != 0)
        return -1;
    return rising != 0 ? 1 : 0;
}

} // namespace HalfCycleMeter

/*
 * Takes the root mean square of each half cycle by giving the shared meter two functions: one
 * squares a sample, the other takes the root of the sum divided by the count.
 */
#include "model/blocks/SimRmsTime.h"

#include "model/blocks/HalfCycleMeter.h"

#include <cmath>

namespace {

float SampleTerm(float sample)
{
    return sample * sample;
}
float HalfCycleResult(float sum, float count)
{
    return std::sqrt(sum / count);
}

} // namespace

void SimRmsTime::Initialize(uint64_t time)
{
    HalfCycleMeter::Initialize(*this, time);
}

int SimRmsTime::Run(float sample)
{
    return HalfCycleMeter::Run(*this, sample, nullptr, nullptr, SampleTerm, HalfCycleResult);
}

int SimRmsTime::Run(float sample, uint64_t time, uint64_t* crossingTime)
{
    return HalfCycleMeter::Run(*this, sample, &time, crossingTime, SampleTerm, HalfCycleResult);
}

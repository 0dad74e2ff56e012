/*
 * Averages each half cycle by giving the shared meter two functions: one passes a sample on
 * unchanged, the other divides the sum by the count, which starts at 1 and so is not zero.
 */
#include "model/blocks/SimAvgTime.h"

#include "model/blocks/HalfCycleMeter.h"

namespace {

float SampleTerm(float sample)
{
    return sample;
}
float HalfCycleResult(float sum, float count)
{
    return sum / count;
}

} // namespace

void SimAvgTime::Initialize(uint64_t time)
{
    HalfCycleMeter::Initialize(*this, time);
}

int SimAvgTime::Run(float sample)
{
    return HalfCycleMeter::Run(*this, sample, nullptr, nullptr, SampleTerm, HalfCycleResult);
}

int SimAvgTime::Run(float sample, uint64_t time, uint64_t* crossingTime)
{
    return HalfCycleMeter::Run(*this, sample, &time, crossingTime, SampleTerm, HalfCycleResult);
}

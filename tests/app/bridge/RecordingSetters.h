#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One call of a model-runtime setter: its name and the function it was given.
struct RecordedSetter
{
    std::string setter;
    void* callback;
};

std::vector<RecordedSetter>& RecordedSetters();

// One call of Sim_SetPlotWindowPointer, recorded by the stand-in linked into this test.
struct RecordedPlotTarget
{
    uint32_t id;
    int instance;
    void* target;
    int kind;
};

std::vector<RecordedPlotTarget>& RecordedPlotTargets();

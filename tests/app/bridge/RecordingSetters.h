#pragma once

#include <string>
#include <vector>

// One call of a model-runtime setter: its name and the function it was given.
struct RecordedSetter
{
    std::string setter;
    void* callback;
};

std::vector<RecordedSetter>& RecordedSetters();

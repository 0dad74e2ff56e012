#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Source of the numbers 0, 1, 2, ...; setting m_restartRequest to any value but 0 makes the next
// call start again at 0. One object, one thread.
class BRIVAK_EXPORT SimUniqueNum
{
public:
    SimUniqueNum();
    ~SimUniqueNum();
    uint64_t GenUniqueNumber();

    uint64_t m_restartRequest;
    uint64_t m_counter; // the next number
};

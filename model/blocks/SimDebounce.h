#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// Debounces a binary input: a change is accepted once the input has disagreed with the state
// for more than the period (in the caller's time unit), less one unit per disagreeing call.
// Fields are public and in this order for generated model code. One object, one thread.
class BRIVAK_EXPORT SimDebounce
{
public:
    void Initialize(uint64_t period, uint8_t initialState);
    void Reset();
    uint8_t Run(uint8_t input, uint64_t now);

    uint64_t m_mark; // time of the last agreeing call, +1 per disagreeing call
    uint64_t m_period;
    uint8_t m_state;
    uint8_t m_initialState;
};

/*
 * Returns the accepted state until the input has disagreed with it for long enough; a call that
 * agrees sets the mark to its own time, which starts the wait afresh.
 */
#include "model/blocks/SimDebounce.h"

void SimDebounce::Initialize(uint64_t period, uint8_t initialState)
{
    m_mark = 0;
    m_period = period;
    m_state = initialState;
    m_initialState = initialState;
}

void SimDebounce::Reset()
{
    m_mark = 0;
    m_state = m_initialState;
}

uint8_t SimDebounce::Run(uint8_t input, uint64_t now)
{
    if (input == m_state) {
        m_mark = now;
        return input;
    }
    ++m_mark;
    if (now - m_mark > m_period) { // unsigned: wraps when the mark lies ahead
        m_state = input;
        m_mark = 0;
        return input;
    }
    return m_state;
}

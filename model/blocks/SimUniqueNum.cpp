/*
 * Hands out the counter and then advances it, after clearing and obeying a pending restart
 * request.
 */
#include "model/blocks/SimUniqueNum.h"

SimUniqueNum::SimUniqueNum()
    : m_restartRequest(0)
    , m_counter(0)
{
}

SimUniqueNum::~SimUniqueNum() = default;

uint64_t SimUniqueNum::GenUniqueNumber()
{
    if (m_restartRequest != 0) {
        m_restartRequest = 0;
        m_counter = 0;
    }
    return m_counter++;
}

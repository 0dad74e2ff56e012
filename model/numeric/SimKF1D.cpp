#include "model/numeric/SimKF1D.h"

#include <cmath>

void SimKF1D::Initialize(float measurementError, float processFactor)
{
    m_measurementError = measurementError;
    m_estimateError = measurementError;
    m_processFactor = processFactor;
}

float SimKF1D::Update(float z)
{
    const float gain = m_estimateError / (m_estimateError + m_measurementError);
    const float previous = m_lastEstimate;
    const float estimate = previous + gain * (z - previous);
    m_currentEstimate = estimate;
    m_lastEstimate = estimate;
    m_estimateError
        = m_estimateError * (1.0f - gain) + m_processFactor * std::fabs(previous - estimate);
    return estimate;
}

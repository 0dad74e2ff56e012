#pragma once

// Scalar Kalman filter that smooths one measured signal and adjusts its estimate error from the
// size of each correction. A plain record (no constructor): Initialize sets the errors and the
// process factor but not the estimates, so in zero-filled model memory the estimate starts at 0.
//
// Threads: none; a record serves one caller at a time.
class SimKF1D
{
public:
    // Both errors := measurementError; the estimates keep their values.
    void Initialize(float measurementError, float processFactor);
    // One filter step with the measurement z; returns the new estimate.
    float Update(float z);

    float m_measurementError;
    float m_estimateError;
    float m_processFactor;
    float m_currentEstimate;
    float m_lastEstimate;
};

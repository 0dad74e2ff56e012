#pragma once

#include <vector>

// Linear Kalman filter with n states, m measurements and k control inputs; the covariance
// update uses the Joseph form. The vectors and matrices (row-major float arrays) are borrowed
// from the caller from Initialize until destruction and read and written in place; the caller
// sets F, B, H, Q, R (and a starting x, P) between calls and reads the results from them. The
// four work buffers are owned and allocated once by Initialize, so Predict and Update allocate
// nothing.
//
// Threads: none; a filter serves one caller at a time.
class SimKF
{
public:
    SimKF() = default;
    virtual ~SimKF() = default;

    // Stores the counts and arrays, writes their defaults (x, y, B, H, K zero; F, P, Q, R
    // identities) and allocates the work buffers. Counts out of range (n or m below 1, k below
    // 0) or a missing array leave the filter unusable and the arrays untouched.
    void Initialize(int n, int m, int k, float* x, float* y, float* F, float* B, float* H, float* P,
        float* Q, float* R, float* K);
    // K := 0, P := identity, x := 0; the model matrices and y keep their contents.
    void ResetInternalStates();
    // Time update; u holds k control inputs or is null.
    void Predict(const float* u);
    // Measurement update with m measurements. Returns 0, or 1 without touching x, P, K or y
    // when the innovation covariance cannot be inverted (or the filter is not initialised).
    int Update(const float* z);

    bool IsInitialized() const { return !m_W0.empty(); }

    int m_n = 0;
    int m_m = 0;
    int m_k = 0;
    float* m_x = nullptr; // state estimate (n)
    float* m_y = nullptr; // residual of the last Update (m)
    float* m_F = nullptr; // state transition (n x n)
    float* m_B = nullptr; // control input (n x k)
    float* m_H = nullptr; // measurement matrix (m x n)
    float* m_P = nullptr; // error covariance (n x n)
    float* m_Q = nullptr; // process noise covariance (n x n)
    float* m_R = nullptr; // measurement noise covariance (m x m)
    float* m_K = nullptr; // gain of the last Update (n x m)

private:
    void WriteDefaults();
    void CorrectCovariance();

    // max(n, m)^2 floats each: room for every n x m, m x n, m x m and n x n intermediate.
    std::vector<float> m_W0;
    std::vector<float> m_W1;
    std::vector<float> m_W2;
    std::vector<float> m_W3;
};

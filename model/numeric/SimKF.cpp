#include "model/numeric/SimKF.h"

#include "model/numeric/MatrixTemplates.h"
#include "model/numeric/NtwSolver.h"

#include <algorithm>
#include <cstddef>

void SimKF::Initialize(int n, int m, int k, float* x, float* y, float* F, float* B, float* H,
    float* P, float* Q, float* R, float* K)
{
    m_W0.clear();
    m_W1.clear();
    m_W2.clear();
    m_W3.clear();
    const bool arraysGiven = x && y && F && H && P && Q && R && K && (k == 0 || B);
    if (n < 1 || m < 1 || k < 0 || !arraysGiven) {
        m_n = m_m = m_k = 0;
        return;
    }
    m_n = n;
    m_m = m;
    m_k = k;
    m_x = x;
    m_y = y;
    m_F = F;
    m_B = B;
    m_H = H;
    m_P = P;
    m_Q = Q;
    m_R = R;
    m_K = K;
    WriteDefaults();
    const std::size_t side = static_cast<std::size_t>(std::max(n, m));
    m_W0.assign(side * side, 0.0f);
    m_W1.assign(side * side, 0.0f);
    m_W2.assign(side * side, 0.0f);
    m_W3.assign(side * side, 0.0f);
}

void SimKF::WriteDefaults()
{
    MatrixSetZero(m_x, m_n);
    MatrixSetZero(m_y, m_m);
    MatrixSetIdentity(m_F, m_n, m_n);
    if (m_k > 0)
        MatrixSetZero(m_B, m_n * m_k);
    MatrixSetZero(m_H, m_m * m_n);
    MatrixSetIdentity(m_P, m_n, m_n);
    MatrixSetIdentity(m_Q, m_n, m_n);
    MatrixSetIdentity(m_R, m_m, m_m);
    MatrixSetZero(m_K, m_n * m_m);
}

void SimKF::ResetInternalStates()
{
    if (!IsInitialized())
        return;
    MatrixSetZero(m_K, m_n * m_m);
    MatrixSetIdentity(m_P, m_n, m_n);
    MatrixSetZero(m_x, m_n);
}

void SimKF::Predict(const float* u)
{
    if (!IsInitialized())
        return;
    const int n = m_n;
    float* W0 = m_W0.data();
    float* W1 = m_W1.data();
    MatrixVectorMul_CPU(m_F, n, n, m_x, W0);
    if (u != nullptr && m_k > 0) {
        MatrixVectorMul_CPU(m_B, n, m_k, u, W1);
        MatrixAdd_CPU(W0, W1, m_x, n);
    } else {
        MatrixCopy(W0, m_x, n);
    }
    // P := F P F^T + Q
    MatrixMul_CPU(m_F, n, n, m_P, n, n, W0);
    MatrixTranspose_CPU(m_F, W1, n, n);
    MatrixMul_CPU(W0, n, n, W1, n, n, m_P);
    MatrixAdd_CPU(m_P, m_Q, m_P, n * n);
}

int SimKF::Update(const float* z)
{
    if (!IsInitialized() || z == nullptr)
        return 1;
    const int n = m_n;
    const int m = m_m;
    float* W0 = m_W0.data();
    float* W1 = m_W1.data();
    float* W2 = m_W2.data();
    float* W3 = m_W3.data();
    // S = H P H^T + R in W0, P H^T in W1.
    MatrixTranspose_CPU(m_H, W0, m, n);
    MatrixMul_CPU(m_P, n, n, W0, n, m, W1);
    MatrixMul_CPU(m_H, m, n, W1, n, m, W0);
    MatrixAdd_CPU(W0, m_R, W0, m * m);
    // Only work buffers are written up to here: a singular S leaves the filter as it was
    // instead of correcting it with a half-computed inverse.
    if (NtwMatrixInverse(W0, W2, W3, m) != 0)
        return 1;
    MatrixMul_CPU(W1, n, m, W3, m, m, m_K);
    // y := z - H x, then x := x + K y.
    MatrixVectorMul_CPU(m_H, m, n, m_x, m_y);
    MatrixSub_CPU(z, m_y, m_y, m);
    MatrixVectorMul_CPU(m_K, n, m, m_y, W0);
    MatrixAdd_CPU(m_x, W0, m_x, n);
    CorrectCovariance();
    return 0;
}

// Joseph form: P := (I - K H) P (I - K H)^T + K R K^T, which keeps P symmetric and positive.
void SimKF::CorrectCovariance()
{
    const int n = m_n;
    const int m = m_m;
    float* W0 = m_W0.data();
    float* W1 = m_W1.data();
    float* W2 = m_W2.data();
    MatrixSetIdentity(W0, n, n);
    MatrixMul_CPU(m_K, n, m, m_H, m, n, W1);
    MatrixSub_CPU(W0, W1, W0, n * n);
    MatrixMul_CPU(W0, n, n, m_P, n, n, W1);
    MatrixTranspose_CPU(W0, W2, n, n);
    MatrixMul_CPU(W1, n, n, W2, n, n, m_P);
    MatrixMul_CPU(m_K, n, m, m_R, m, m, W0);
    MatrixTranspose_CPU(m_K, W1, n, m);
    MatrixMul_CPU(W0, n, m, W1, m, n, W2);
    MatrixAdd_CPU(m_P, W2, m_P, n * n);
}

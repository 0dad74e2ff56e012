/*
 * Checks a scalar and a matrix Kalman filter against hand-worked numbers and against a
 * double-precision reference. In the matrix tests FilterArrays owns the storage, Attach hands its
 * pointers to the filter, the test overwrites entries in place, and Predict and Update change
 * those same arrays, which the test then reads back. Model entries have to be set after Attach,
 * because Initialize resets them to defaults. The two long runs feed identical measurements to
 * ReferenceFilter and compare state and covariance after each step.
 */
#include "LapackReference.h"
#include "model/numeric/SimKF.h"
#include "model/numeric/SimKF1D.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

using Vec = std::vector<float>;

// The caller-owned arrays of one filter, sized for n states, m measurements, k controls.
struct FilterArrays
{
    // Matrices are row-major and start at zero; with k = 0 the array B is empty and Attach passes
    // a null pointer for it.
    FilterArrays(int n, int m, int k)
        : x(n)
        , y(m)
        , F(n * n)
        , B(n * k)
        , H(m * n)
        , P(n * n)
        , Q(n * n)
        , R(m * m)
        , K(n * m)
    {
    }
    // The filter works directly on these vectors, so they must outlive its use and must not
    // reallocate. Assigning a braced list of the same length, as the tests do, reuses the buffer;
    // a longer list could move it and leave the filter with a dangling pointer.
    void Attach(SimKF& filter, int n, int m, int k)
    {
        filter.Initialize(n, m, k, x.data(), y.data(), F.data(), k > 0 ? B.data() : nullptr,
            H.data(), P.data(), Q.data(), R.data(), K.data());
    }
    Vec x, y, F, B, H, P, Q, R, K;
};

Vec Identity(int n)
{
    Vec a(n * n, 0.0f);
    for (int i = 0; i < n; ++i)
        a[i * n + i] = 1.0f;
    return a;
}

// Textbook Kalman filter in double precision with the short covariance form P := (I - K H) P,
// written out with plain loops: the reference for the float filter.
struct ReferenceFilter
{
    int n, m;
    // Element (i, j) of a matrix with c columns sits at i * c + j. The member order matters,
    // because the tests fill the struct by aggregate initialisation.
    std::vector<double> x, F, H, P, Q, R;

    std::vector<double> Mul(const std::vector<double>& a, int rows, int inner,
        const std::vector<double>& b, int cols) const
    {
        std::vector<double> out(rows * cols, 0.0);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                for (int k = 0; k < inner; ++k)
                    out[i * cols + j] += a[i * inner + k] * b[k * cols + j];
        return out;
    }
    static std::vector<double> T(const std::vector<double>& a, int rows, int cols)
    {
        std::vector<double> out(rows * cols);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                out[j * rows + i] = a[i * cols + j];
        return out;
    }
    // Computes x := F x and P := F P F^T + Q. There is no control term, so the reference fits only
    // filters used without controls.
    void Predict()
    {
        x = Mul(F, n, n, x, 1);
        P = Mul(Mul(F, n, n, P, n), n, n, T(F, n, n), n);
        for (int i = 0; i < n * n; ++i)
            P[i] += Q[i];
    }
    void Update(const std::vector<double>& z)
    {
        const std::vector<double> PHt = Mul(P, n, n, T(H, m, n), m);
        std::vector<double> S = Mul(H, m, n, PHt, m);
        for (int i = 0; i < m * m; ++i)
            S[i] += R[i];
        // K^T solves S K^T = (P H^T)^T; S is symmetric.
        std::vector<double> Kt;
        // On failure ASSERT_TRUE leaves only this function: x and P keep their predicted values
        // and the calling test runs on.
        ASSERT_TRUE(LapackSolve(S, T(PHt, n, m), m, n, &Kt));
        const std::vector<double> K = T(Kt, m, n);
        // Taken before the loop changes x, so that each component is corrected by the same
        // innovation z - H x.
        const std::vector<double> Hx = Mul(H, m, n, x, 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j)
                x[i] += K[i * m + j] * (z[j] - Hx[j]);
        // The whole product is finished before P changes; subtracting while multiplying would mix
        // old and new entries.
        const std::vector<double> KHP = Mul(Mul(K, n, m, H, n), n, n, P, n);
        for (int i = 0; i < n * n; ++i)
            P[i] -= KHP[i];
    }
};

// The symmetry tolerance is relative, with a floor of 1e-9 for entries near zero.
void ExpectSymmetricPositive(const Vec& P, int n)
{
    for (int i = 0; i < n; ++i) {
        EXPECT_GT(P[i * n + i], 0.0f);
        for (int j = 0; j < i; ++j)
            EXPECT_NEAR(P[i * n + j], P[j * n + i], 1e-6f * (std::fabs(P[i * n + j]) + 1e-3f));
    }
    // For 2 x 2 a positive diagonal and a positive determinant together prove positive
    // definiteness. For other sizes only the diagonal and the symmetry are checked.
    if (n == 2)
        EXPECT_GT(P[0] * P[3] - P[1] * P[2], 0.0f);
}

} // namespace

// -------- scalar filter --------

TEST(SimKF1D, withoutProcessFactor_averagesAndShrinksError)
{
    SimKF1D filter = {};
    filter.Initialize(1.0f, 0.0f);
    // Both errors are 1, so the gain is 1 / (1 + 1) = 0.5: the estimate moves from 0 to 5 and its
    // error shrinks to 0.5. The next gains are 1/3 and 1/4, which makes the estimates the running
    // means of 0, 10, 10, 10.
    EXPECT_FLOAT_EQ(filter.Update(10.0f), 5.0f);
    EXPECT_FLOAT_EQ(filter.m_estimateError, 0.5f);
    EXPECT_FLOAT_EQ(filter.Update(10.0f), 6.666667f);
    EXPECT_FLOAT_EQ(filter.m_estimateError, 0.33333331f);
    EXPECT_FLOAT_EQ(filter.Update(10.0f), 7.5f);
    EXPECT_FLOAT_EQ(filter.m_estimateError, 0.24999999f);
    EXPECT_EQ(filter.m_currentEstimate, filter.m_lastEstimate);
}

TEST(SimKF1D, processFactor_growsErrorWithTheCorrection)
{
    SimKF1D filter = {};
    filter.Initialize(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(filter.Update(10.0f), 5.0f);
    // The error also grows by the factor times the size of the correction: 0.5 * 1 + 0.5 * 5 = 3.
    // The next gain is 3 / 4, so the estimate becomes 5 + 0.75 * 5 = 8.75 and the error 0.25 * 3 +
    // 0.5 * 3.75 = 2.625.
    EXPECT_FLOAT_EQ(filter.m_estimateError, 3.0f);
    EXPECT_FLOAT_EQ(filter.Update(10.0f), 8.75f);
    EXPECT_FLOAT_EQ(filter.m_estimateError, 2.625f);

    filter.Initialize(2.0f, 0.0f); // keeps the estimate
    EXPECT_EQ(filter.m_lastEstimate, 8.75f);
    // The estimate error restarts at the first argument.
    EXPECT_EQ(filter.m_estimateError, 2.0f);
}

// -------- linear filter --------

TEST(SimKF, initialize_writesDefaults)
{
    FilterArrays a(2, 1, 1);
    // x, B and H are dirtied first, so the zeros expected below must come from Initialize and not
    // from the fresh vectors.
    std::fill(a.x.begin(), a.x.end(), 9.0f);
    std::fill(a.B.begin(), a.B.end(), 9.0f);
    std::fill(a.H.begin(), a.H.end(), 9.0f);
    SimKF filter;
    a.Attach(filter, 2, 1, 1);
    EXPECT_TRUE(filter.IsInitialized());
    EXPECT_EQ(a.x, Vec(2, 0.0f));
    EXPECT_EQ(a.y, Vec(1, 0.0f));
    EXPECT_EQ(a.F, Identity(2));
    EXPECT_EQ(a.P, Identity(2));
    EXPECT_EQ(a.Q, Identity(2));
    EXPECT_EQ(a.R, Identity(1));
    EXPECT_EQ(a.B, Vec(2, 0.0f));
    EXPECT_EQ(a.H, Vec(2, 0.0f));
    EXPECT_EQ(a.K, Vec(2, 0.0f));
}

TEST(SimKF, withoutControls_leavesBUntouched)
{
    FilterArrays a(2, 1, 0);
    // B is a valid pointer here although k is 0: the count decides, not the pointer, so the sevens
    // must survive.
    Vec B = { 7.0f, 7.0f };
    SimKF filter;
    filter.Initialize(2, 1, 0, a.x.data(), a.y.data(), a.F.data(), B.data(), a.H.data(), a.P.data(),
        a.Q.data(), a.R.data(), a.K.data());
    EXPECT_EQ(B, (Vec { 7.0f, 7.0f }));
}

TEST(SimKF, oneState_predictAndUpdateByHand)
{
    FilterArrays a(1, 1, 0);
    SimKF filter;
    a.Attach(filter, 1, 1, 0);
    a.H[0] = 1.0f;
    // F, P, Q and R are the default 1, so Predict gives P = 1 + 1 = 2. Update then has S = 2 + 1 =
    // 3, K = 2/3, x = 0 + 2/3 * 3 = 2 and P = (1 - 2/3) * 2 = 2/3.
    filter.Predict(nullptr);
    EXPECT_EQ(a.x[0], 0.0f);
    EXPECT_EQ(a.P[0], 2.0f);
    const float z = 3.0f;
    EXPECT_EQ(filter.Update(&z), 0);
    EXPECT_FLOAT_EQ(a.K[0], 0.6666667f);
    EXPECT_FLOAT_EQ(a.y[0], 3.0f);
    EXPECT_FLOAT_EQ(a.x[0], 2.0f);
    EXPECT_FLOAT_EQ(a.P[0], 0.6666667f);
}

TEST(SimKF, predict_addsProcessNoiseAndNullControlEqualsZeroControl)
{
    FilterArrays a(2, 1, 1);
    SimKF filter;
    a.Attach(filter, 2, 1, 1);
    a.x = { 1.0f, 2.0f };
    a.B = { 3.0f, 4.0f };
    filter.Predict(nullptr);
    EXPECT_EQ(a.P, (Vec { 2, 0, 0, 2 }));
    const Vec withoutControl = a.x;

    a.x = { 1.0f, 2.0f };
    const float zero = 0.0f;
    filter.Predict(&zero);
    EXPECT_EQ(a.x, withoutControl);
    const float push = 2.0f;
    filter.Predict(&push);
    // F is the identity and the zero control left x at {1, 2}, so the push adds 2 * {3, 4}.
    EXPECT_EQ(a.x, (Vec { 7.0f, 10.0f }));
}

TEST(SimKF, threeStatesTwoMeasurements_gainIsPHtSInverse)
{
    FilterArrays a(3, 2, 0);
    SimKF filter;
    a.Attach(filter, 3, 2, 0);
    // H is not square, and P and R have off-diagonal entries, so a swapped index or a forgotten
    // transpose shows up in the result.
    a.H = { 1.0f, 0.5f, 0.0f, 0.0f, 2.0f, -1.0f };
    a.P = { 2.0f, 0.3f, 0.1f, 0.3f, 1.5f, -0.2f, 0.1f, -0.2f, 1.0f };
    a.R = { 0.5f, 0.1f, 0.1f, 0.8f };
    // F and Q stay empty because only Update runs on this reference; Predict would index into
    // them.
    ReferenceFilter ref { 3, 2, {}, {}, {}, {}, {}, {} };
    ref.x.assign(3, 0.0);
    ref.H.assign(a.H.begin(), a.H.end());
    ref.P.assign(a.P.begin(), a.P.end());
    ref.R.assign(a.R.begin(), a.R.end());
    const Vec z = { 1.0f, -2.0f };
    ASSERT_EQ(filter.Update(z.data()), 0);
    ref.Update({ 1.0, -2.0 });
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a.x[i], ref.x[i], 1e-5);
    // The gain is not kept by the reference: x = K z here, since x started at 0.
    ASSERT_EQ(a.K.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a.K[i * 2] * z[0] + a.K[i * 2 + 1] * z[1], ref.x[i], 1e-5);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a.P[i], ref.P[i], 1e-5);
}

TEST(SimKF, resetInternalStates_restartsEstimateAndKeepsModel)
{
    FilterArrays a(2, 1, 1);
    SimKF filter;
    a.Attach(filter, 2, 1, 1);
    a.F = { 1.0f, 0.1f, 0.0f, 1.0f };
    a.B = { 0.5f, 1.0f };
    a.H = { 1.0f, 0.0f };
    a.Q = { 0.1f, 0.0f, 0.0f, 0.1f };
    a.R = { 0.2f };
    const float u = 1.0f, z = 4.0f;
    filter.Predict(&u);
    ASSERT_EQ(filter.Update(&z), 0);
    // The model was set to values other than the defaults, so a reset that rewrote it like
    // Initialize would be noticed. y belongs to the part that is kept: it still holds what the
    // last Update wrote.
    const Vec F = a.F, B = a.B, H = a.H, Q = a.Q, R = a.R, y = a.y;
    filter.ResetInternalStates();
    EXPECT_EQ(a.x, Vec(2, 0.0f));
    EXPECT_EQ(a.P, Identity(2));
    EXPECT_EQ(a.K, Vec(2, 0.0f));
    EXPECT_EQ(a.F, F);
    EXPECT_EQ(a.B, B);
    EXPECT_EQ(a.H, H);
    EXPECT_EQ(a.Q, Q);
    EXPECT_EQ(a.R, R);
    EXPECT_EQ(a.y, y);
}

// The random-constant example of the classic Kalman filter introduction: a constant voltage
// measured with noise of standard deviation 0.1.
TEST(SimKF, randomConstant_followsDoublePrecisionReference)
{
    FilterArrays a(1, 1, 0);
    SimKF filter;
    a.Attach(filter, 1, 1, 0);
    a.H[0] = 1.0f;
    a.Q[0] = 1e-5f;
    // The filter takes variances, so a deviation of 0.1 becomes 0.1 * 0.1 = 0.01.
    a.R[0] = 0.01f;
    ReferenceFilter ref { 1, 1, { 0.0 }, { 1.0 }, { 1.0 }, { 1.0 }, { 1e-5 }, { 0.01 } };

    // The fixed seed makes a run repeatable, but the C++ standard leaves the algorithm of
    // normal_distribution open, so another library may draw different noise.
    std::mt19937 random(42);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    const float truth = -0.37727f;
    for (int step = 0; step < 50; ++step) {
        const float z = truth + noise(random);
        filter.Predict(nullptr);
        ASSERT_EQ(filter.Update(&z), 0);
        ref.Predict();
        ref.Update({ z });
        EXPECT_NEAR(a.x[0], ref.x[0], 1e-5) << "step " << step;
        // The tolerance is relative because P falls from about 0.01 after the first update to well
        // below 0.001.
        EXPECT_NEAR(a.P[0], ref.P[0], 1e-4 * ref.P[0]) << "step " << step;
    }
    EXPECT_NEAR(a.x[0], truth, 0.05f);
}

TEST(SimKF, constantVelocityTracker_followsReferenceWithSymmetricPositiveCovariance)
{
    const float dt = 0.1f;
    FilterArrays a(2, 1, 0);
    SimKF filter;
    a.Attach(filter, 2, 1, 0);
    a.F = { 1.0f, dt, 0.0f, 1.0f };
    a.H = { 1.0f, 0.0f };
    // This is G G^T with G = (dt^2 / 2, dt), the effect of a random acceleration of unit variance
    // held over one step. Its determinant is zero, so Q alone is not positive definite and the
    // propagated P has to supply that.
    a.Q = { dt * dt * dt * dt / 4, dt * dt * dt / 2, dt * dt * dt / 2, dt * dt };
    a.R = { 0.25f };
    ReferenceFilter ref { 2, 1, { 0.0, 0.0 }, {}, {}, {}, {}, {} };
    // Copied from the float arrays instead of written as decimals, so both filters use the same
    // model down to the rounding of 0.1f.
    ref.F.assign(a.F.begin(), a.F.end());
    ref.H.assign(a.H.begin(), a.H.end());
    ref.P.assign(a.P.begin(), a.P.end());
    ref.Q.assign(a.Q.begin(), a.Q.end());
    ref.R.assign(a.R.begin(), a.R.end());

    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.5f);
    for (int step = 1; step <= 200; ++step) {
        // The true position starts at 2 and moves with velocity 3, the value expected of x[1] at
        // the end.
        const float z = 2.0f + 3.0f * dt * step + noise(random);
        filter.Predict(nullptr);
        ASSERT_EQ(filter.Update(&z), 0);
        ref.Predict();
        ref.Update({ z });
        // The fatal checks stop at the first step that diverges, since later steps would only
        // repeat the error.
        ASSERT_NEAR(a.x[0], ref.x[0], 1e-3 * (1.0 + std::fabs(ref.x[0]))) << "step " << step;
        ASSERT_NEAR(a.x[1], ref.x[1], 1e-3 * (1.0 + std::fabs(ref.x[1]))) << "step " << step;
        for (int i = 0; i < 4; ++i)
            ASSERT_NEAR(a.P[i], ref.P[i], 1e-3 * std::fabs(ref.P[i]) + 1e-6) << "step " << step;
        ExpectSymmetricPositive(a.P, 2);
    }
    EXPECT_NEAR(a.x[1], 3.0f, 0.5f);
}

// The parameter is the first entry of H. With R = 0, a zero gives S = 0 and a NaN gives S = NaN,
// which a plain comparison of S with zero would let through.
class SimKFUninvertibleInnovation : public ::testing::TestWithParam<float>
{
};

TEST_P(SimKFUninvertibleInnovation, updateFailsAndKeepsState)
{
    FilterArrays a(2, 1, 0);
    SimKF filter;
    a.Attach(filter, 2, 1, 0);
    a.x = { 1.0f, 2.0f };
    a.P = { 2.0f, 0.5f, 0.5f, 1.0f };
    a.K = { 0.25f, 0.75f };
    a.y = { 4.0f };
    a.H = { GetParam(), 0.0f }; // S = H P H^T + R
    a.R = { 0.0f };
    // A deep copy: the filter stays attached to a, so the old values survive here. For the zero
    // case the innovation is 3 - 0 = 3, so a y written before the failure was detected would
    // differ from 4.
    const FilterArrays before = a;
    const float z = 3.0f;
    EXPECT_EQ(filter.Update(&z), 1);
    EXPECT_EQ(a.x, before.x);
    EXPECT_EQ(a.P, before.P);
    EXPECT_EQ(a.K, before.K);
    EXPECT_EQ(a.y, before.y);
}

INSTANTIATE_TEST_SUITE_P(MeasurementGains, SimKFUninvertibleInnovation,
    ::testing::Values(0.0f, std::numeric_limits<float>::quiet_NaN()));

TEST(SimKF, unusableFilter_doesNothing)
{
    SimKF notInitialized;
    const float z = 1.0f;
    EXPECT_FALSE(notInitialized.IsInitialized());
    notInitialized.Predict(nullptr);
    notInitialized.ResetInternalStates();
    EXPECT_EQ(notInitialized.Update(&z), 1);

    FilterArrays a(1, 1, 0);
    // A successful Initialize sets x to 0, so the surviving 5 shows that the refusal leaves x
    // alone.
    a.x = { 5.0f };
    SimKF refused;
    a.Attach(refused, 1, 0, 0); // no measurements
    EXPECT_FALSE(refused.IsInitialized());
    EXPECT_EQ(a.x[0], 5.0f);
    EXPECT_EQ(refused.Update(&z), 1);
}

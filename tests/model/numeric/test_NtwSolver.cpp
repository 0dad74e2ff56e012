/*
 * Tests the dense solvers for A x = b: inverse, Gauss elimination, LU and Jacobi, each returning 0
 * for success and 1 for failure. Small systems worked out by hand pin down pivoting, storage
 * layout and in-place use. Generated diagonally dominant systems are then compared with LAPACK's
 * double-precision answer. The last groups feed in singular, non-finite or non-converging problems
 * and expect a reported failure, with one badly scaled but regular matrix as the counterexample.
 * Matrices are row-major throughout.
 */
#include "DominantSystem.h"
#include "LapackReference.h"
#include "model/numeric/NtwSolver.h"
#include "model/numeric/NtwSolverTemplates.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using Matrix = std::vector<float>;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Walks the length of ref, so x must hold at least as many values. The subtraction is done in
// double, so that it adds no float rounding to the gap.
template <typename T> double LargestGap(const std::vector<T>& x, const std::vector<double>& ref)
{
    double gap = 0.0;
    for (size_t i = 0; i < ref.size(); ++i)
        gap = std::max(gap, std::fabs(static_cast<double>(x[i]) - ref[i]));
    return gap;
}

double LargestMagnitude(const std::vector<double>& values)
{
    double largest = 0.0;
    for (double v : values)
        largest = std::max(largest, std::fabs(v));
    return largest;
}

} // namespace

// -------- worked examples --------

TEST(NtwSolverExamples, inverseOfDiagonal_isReciprocalDiagonal)
{
    // Powers of two have exact reciprocals in float, so the result can be compared with ==. The
    // last check makes sure that the elimination works on W and leaves A as it was.
    const Matrix A = { 2, 0, 0, 4 };
    Matrix W(4), R(4);
    EXPECT_EQ(NtwMatrixInverse(A.data(), W.data(), R.data(), 2), 0);
    EXPECT_EQ(R, (Matrix { 0.5f, 0, 0, 0.25f }));
    EXPECT_EQ(A, (Matrix { 2, 0, 0, 4 }));
}

TEST(NtwSolverExamples, inverseWithoutRowExchange_failsOnZeroPivotWhereGaussSolves)
{
    // The first pivot is 0 although the matrix is regular. The inverse stays on the diagonal and
    // fails, while Gauss elimination exchanges the rows and finds x = (2, 1).
    const Matrix A = { 0, 1, 1, 0 };
    Matrix W(4), R(4);
    EXPECT_EQ(NtwMatrixInverse(A.data(), W.data(), R.data(), 2), 1);

    const std::vector<float> b = { 1, 2 };
    std::vector<float> x(2);
    EXPECT_EQ(NtwSolveGaussElimination(A.data(), W.data(), x.data(), b.data(), 2), 0);
    EXPECT_EQ(x, (std::vector<float> { 2, 1 }));
    EXPECT_EQ(b, (std::vector<float> { 1, 2 }));
}

TEST(NtwSolverExamples, luDecomposeAndSolve_reproduceHandResult)
{
    const Matrix A = { 4, 3, 6, 3 };
    Matrix LU(4);
    ASSERT_EQ(NtwMatrixLUDecompose(A.data(), LU.data(), 2), 0);
    // Both factors share one matrix. The multiplier 6 / 4 = 1.5 sits below the diagonal, the unit
    // diagonal of L is not stored, and the second pivot is 3 - 1.5 * 3 = -1.5.
    EXPECT_EQ(LU, (Matrix { 4, 3, 1.5f, -1.5f }));

    std::vector<float> x = { 10, 12 }; // solved in place: x is also b
    // Forward substitution gives 10 and 12 - 1.5 * 10 = -3. Back substitution gives x[1] = -3 /
    // -1.5 = 2 and x[0] = (10 - 3 * 2) / 4 = 1. Passing the same array twice works only while each
    // entry of b is read before it is overwritten.
    EXPECT_EQ(NtwMatrixLUSolve(LU.data(), x.data(), x.data(), 2), 0);
    EXPECT_FLOAT_EQ(x[0], 1.0f);
    EXPECT_FLOAT_EQ(x[1], 2.0f);
}

TEST(NtwSolverExamples, gaussWithEqualPivotMagnitudes_keepsUpperRow)
{
    // Both candidates in column 0 have magnitude 1, so a row must be strictly larger to be brought
    // up. The right-hand side v is replaced by the solution.
    Matrix M = { 1, 1, -1, 1 };
    std::vector<float> v = { 3, 1 };
    EXPECT_EQ(Solver_GaussElimination_CPU(M.data(), v.data(), 2), 0);
    EXPECT_EQ(M[0], 1.0f); // an exchange would have brought -1 up
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[1], 2.0f);
}

TEST(NtwSolverExamples, jacobiSweep_usesNewValuesAtOnce)
{
    const Matrix A = { 4, 1, 1, 3 };
    const std::vector<float> b = { 1, 2 };
    std::vector<float> x = { 0, 0 };
    // One sweep gives x[0] = 1 / 4 and then x[1] = (2 - 0.25) / 3 = 0.583333. With the old x[0] =
    // 0 the second value would be 0.666667. The change is far above 1e-6 and no sweep is left,
    // hence the return value 1.
    EXPECT_EQ(NtwSolveJacobi(A.data(), x.data(), b.data(), 2, 1e-6f, 1), 1);
    EXPECT_FLOAT_EQ(x[0], 0.25f);
    EXPECT_NEAR(x[1], 0.583333f, 1e-6f);

    // Continues from the x of the first call, since x is both the starting guess and the result.
    EXPECT_EQ(NtwSolveJacobi(A.data(), x.data(), b.data(), 2, 1e-6f, 100), 0);
    EXPECT_NEAR(x[0], 1.0f / 11.0f, 1e-6f);
    EXPECT_NEAR(x[1], 7.0f / 11.0f, 1e-6f);
}

TEST(NtwSolverExamples, jacobiWithoutSweeps_failsAndEmptySystemSucceeds)
{
    const Matrix A = { 4, 1, 1, 3 };
    const std::vector<float> b = { 1, 2 };
    std::vector<float> x = { 5, 6 };
    // With no sweep allowed nothing can be shown to have converged, so the call fails and the
    // starting guess stays. A size of 0 counts as solved.
    EXPECT_EQ(NtwSolveJacobi(A.data(), x.data(), b.data(), 2, 1e-6f, 0), 1);
    EXPECT_EQ(x, (std::vector<float> { 5, 6 }));
    EXPECT_EQ(NtwSolveJacobi(A.data(), x.data(), b.data(), 0, 1e-6f, 1), 0);
}

TEST(NtwSolverExamples, emptySystem_computesNothingAndSucceeds)
{
    // One float stands in for all the arrays, so a single write by any of the calls would show up
    // in the final check. The size -1 covers negative sizes too.
    float dummy = 7.0f;
    EXPECT_EQ(NtwMatrixInverse(&dummy, &dummy, &dummy, 0), 0);
    EXPECT_EQ(NtwMatrixLUDecompose(&dummy, &dummy, 0), 0);
    EXPECT_EQ(NtwMatrixLUSolve(&dummy, &dummy, &dummy, 0), 0);
    EXPECT_EQ(NtwSolveGaussElimination(&dummy, &dummy, &dummy, &dummy, -1), 0);
    EXPECT_EQ(dummy, 7.0f);
}

TEST(NtwSolverExamples, pivotAtFloatNearestTo1e8_failsOnlyTheDoublePrecisionTest)
{
    // Widened to double, 1e-8f is about 9.99999994e-9. A limit of 1e-8 held in double therefore
    // rejects it, while the same limit held in float finds it equal and lets it pass.
    const float pivot = 1e-8f; // slightly below 1e-8 in double precision
    float W = 0, R = 0, LU = 0, x = 0;
    const float one = 1.0f;
    EXPECT_EQ(NtwMatrixInverse(&pivot, &W, &R, 1), 0);
    EXPECT_EQ(NtwMatrixLUDecompose(&pivot, &LU, 1), 0);
    EXPECT_EQ(NtwMatrixLUSolve(&LU, &x, &one, 1), 0);
    EXPECT_EQ(NtwSolveGaussElimination(&pivot, &W, &x, &one, 1), 1);
}

// -------- agreement with LAPACK on diagonally dominant systems --------

class NtwSolverAgainstLapack : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test compares against
        // an empty reference.
        ASSERT_TRUE(LapackSolve(m_system.A, m_system.b, m_system.n, 1, &m_reference));
        // Float results carry a few units of rounding per row of the elimination.
        m_tolerance = 2e-6 * m_system.n * (1.0 + LargestMagnitude(m_reference));
    }
    // Built anew for each test. Its diagonal outweighs the rest of the row by at least 1, so
    // elimination without row exchange meets no zero pivot and the Jacobi sweeps converge.
    DominantSystem m_system { GetParam() };
    std::vector<double> m_reference;
    double m_tolerance = 0.0;
};

TEST_P(NtwSolverAgainstLapack, gaussElimination_matchesLapack)
{
    const int n = m_system.n;
    Matrix W(m_system.A.size());
    std::vector<float> x(n);
    ASSERT_EQ(
        NtwSolveGaussElimination(m_system.A.data(), W.data(), x.data(), m_system.b.data(), n), 0);
    EXPECT_LT(LargestGap(x, m_reference), m_tolerance);
}

TEST_P(NtwSolverAgainstLapack, luDecomposeAndSolve_matchLapack)
{
    const int n = m_system.n;
    Matrix LU(m_system.A.size());
    std::vector<float> x(n);
    ASSERT_EQ(NtwMatrixLUDecompose(m_system.A.data(), LU.data(), n), 0);
    ASSERT_EQ(NtwMatrixLUSolve(LU.data(), x.data(), m_system.b.data(), n), 0);
    EXPECT_LT(LargestGap(x, m_reference), m_tolerance);
}

TEST_P(NtwSolverAgainstLapack, inverse_matchesLapackSolveOfIdentity)
{
    const int n = m_system.n;
    Matrix identity(m_system.A.size(), 0.0f);
    for (int i = 0; i < n; ++i)
        identity[i * n + i] = 1.0f;
    std::vector<double> inverse;
    ASSERT_TRUE(LapackSolve(m_system.A, identity, n, n, &inverse));

    Matrix W(m_system.A.size()), R(m_system.A.size());
    ASSERT_EQ(NtwMatrixInverse(m_system.A.data(), W.data(), R.data(), n), 0);
    // No scaling by magnitude is needed here: a row dominance of at least 1 keeps each entry of
    // the inverse within -1 and 1.
    EXPECT_LT(LargestGap(R, inverse), 2e-6 * n);

    // R b is the solution as well.
    std::vector<float> x(n);
    EXPECT_EQ(NtwMatrixVecMul(R.data(), x.data(), m_system.b.data(), n), 0);
    EXPECT_LT(LargestGap(x, m_reference), m_tolerance);
}

TEST_P(NtwSolverAgainstLapack, jacobi_convergesToLapackSolution)
{
    const int n = m_system.n;
    std::vector<float> x(n, 0.0f);
    ASSERT_EQ(NtwSolveJacobi(m_system.A.data(), x.data(), m_system.b.data(), n, 1e-6f, 200), 0);
    // The extra 1e-5 allows for the iteration stopping on a tolerance, before the exact solution
    // is reached.
    EXPECT_LT(LargestGap(x, m_reference), m_tolerance + 1e-5);
}

TEST_P(NtwSolverAgainstLapack, doubleTemplates_matchLapackClosely)
{
    const int n = m_system.n;
    // Widening float to double is exact, so the templates solve the very system that LAPACK
    // solved, and the limit can drop to 1e-12.
    std::vector<double> LU(m_system.A.begin(), m_system.A.end());
    std::vector<double> b(m_system.b.begin(), m_system.b.end());
    std::vector<double> x(n);
    ASSERT_EQ(Ntw_Doolittle_LU_Decomposition(LU.data(), n), 0);
    ASSERT_EQ(Ntw_Doolittle_LU_Solve(LU.data(), b.data(), x.data(), n), 0);
    EXPECT_LT(LargestGap(x, m_reference), 1e-12 * (1.0 + LargestMagnitude(m_reference)));

    std::vector<double> M(m_system.A.begin(), m_system.A.end());
    // Runs last because it replaces b with the solution, while the LU solve above still needs the
    // original b.
    ASSERT_EQ(Solver_GaussElimination_CPU(M.data(), b.data(), n), 0);
    EXPECT_LT(LargestGap(b, m_reference), 1e-12 * (1.0 + LargestMagnitude(m_reference)));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NtwSolverAgainstLapack, ::testing::Values(1, 2, 3, 5, 8, 16, 33, 64));

// -------- failures: singular and non-finite systems never come back as solved --------

struct BadMatrixCase
{
    const char* name;
    Matrix A;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name.
void PrintTo(const BadMatrixCase& c, std::ostream* os)
{
    *os << c.name;
}

class NtwSolverBadMatrix : public ::testing::TestWithParam<BadMatrixCase>
{
};

TEST_P(NtwSolverBadMatrix, directSolvers_reportFailure)
{
    const Matrix& A = GetParam().A;
    const std::vector<float> b = { 1, 2, 3 };
    Matrix W(9), R(9), LU(9);
    std::vector<float> x(3);
    EXPECT_EQ(NtwMatrixInverse(A.data(), W.data(), R.data(), 3), 1);
    EXPECT_EQ(NtwSolveGaussElimination(A.data(), W.data(), x.data(), b.data(), 3), 1);
    const int decomposed = NtwMatrixLUDecompose(A.data(), LU.data(), 3);
    // A bad matrix may be caught in either LU stage. The solve is called only if the decomposition
    // did not already return 1, so it does not run on factors reported as failed.
    EXPECT_TRUE(decomposed == 1 || NtwMatrixLUSolve(LU.data(), x.data(), b.data(), 3) == 1);
}

// NaN makes ordinary comparisons false, so a plain "smaller than the limit" test lets it through.
// An infinite pivot is just as deceptive: 1 / inf = 0 leaves the remaining rows finite. The 1e-9
// pivots lie below the absolute limit near 1e-8.
INSTANTIATE_TEST_SUITE_P(Cases, NtwSolverBadMatrix,
    ::testing::Values(BadMatrixCase { "singular", { 1, 2, 3, 2, 4, 6, 1, 1, 1 } },
        BadMatrixCase { "nanOnDiagonal", { kNaN, 1, 0, 1, 4, 1, 0, 1, 4 } },
        BadMatrixCase { "nanOffDiagonal", { 4, 1, 0, 1, 4, kNaN, 0, 1, 4 } },
        BadMatrixCase { "nanInLastColumn", { 4, 0, kNaN, 0, 4, 0, 0, 0, 4 } },
        BadMatrixCase { "infinitePivot", { kInf, 1, 0, 1, 4, 1, 0, 1, 4 } },
        BadMatrixCase { "tinyPivots", { 1e-9f, 0, 0, 0, 1e-9f, 0, 0, 0, 1e-9f } }),
    [](const ::testing::TestParamInfo<BadMatrixCase>& info) { return info.param.name; });

TEST(NtwSolverFailures, nanRightHandSide_isReportedByEverySolve)
{
    const Matrix A = { 4, 1, 0, 1, 4, 1, 0, 1, 4 };
    const std::vector<float> b = { 1, kNaN, 3 };
    Matrix W(9), LU(9);
    std::vector<float> x(3, 0.0f);
    EXPECT_EQ(NtwSolveGaussElimination(A.data(), W.data(), x.data(), b.data(), 3), 1);
    // The matrix itself is regular, so the decomposition has to succeed and the NaN can only be
    // reported by the solve.
    ASSERT_EQ(NtwMatrixLUDecompose(A.data(), LU.data(), 3), 0);
    EXPECT_EQ(NtwMatrixLUSolve(LU.data(), x.data(), b.data(), 3), 1);
    // Jacobi starts from x, so whatever the earlier solves left there is cleared. The failure then
    // comes from b alone.
    std::fill(x.begin(), x.end(), 0.0f);
    EXPECT_EQ(NtwSolveJacobi(A.data(), x.data(), b.data(), 3, 1e-6f, 50), 1);
}

TEST(NtwSolverFailures, jacobiWithZeroDiagonal_failsAndLeavesXUnchanged)
{
    // Only the second diagonal entry is zero. Since x must stay unchanged, the first row may not
    // leave its update (1 - 0.25) / 4 = 0.1875 behind.
    const Matrix A = { 4, 1, 1, 0 };
    const std::vector<float> b = { 1, 2 };
    std::vector<float> x = { 0.5f, 0.25f };
    EXPECT_EQ(NtwSolveJacobi(A.data(), x.data(), b.data(), 2, 1e-6f, 10), 1);
    EXPECT_EQ(x, (std::vector<float> { 0.5f, 0.25f }));
}

TEST(NtwSolverFailures, jacobiThatDoesNotSettle_reportsFailure)
{
    // The system has the solution (0.6, 0.2), but each sweep maps x[1] to 6 * x[1] - 1: 0, -1, -7,
    // -43 and so on. Float overflows after about 50 sweeps, and the overflowed values must not
    // pass as converged.
    const Matrix diverging = { 1, 2, 3, 1 };
    const std::vector<float> b = { 1, 2 };
    std::vector<float> x = { 0, 0 };
    EXPECT_EQ(NtwSolveJacobi(diverging.data(), x.data(), b.data(), 2, 1e-6f, 500), 1);

    // Converging, but a NaN tolerance can never be met.
    const Matrix dominant = { 4, 1, 1, 3 };
    x = { 0, 0 };
    EXPECT_EQ(NtwSolveJacobi(dominant.data(), x.data(), b.data(), 2, kNaN, 50), 1);
}

// -------- exactly singular matrices that rounding keeps off the absolute pivot limit --------

namespace {

struct SingularCase
{
    const char* name;
    int n;
    Matrix A;
};

void PrintTo(const SingularCase& c, std::ostream* os)
{
    *os << c.name;
}

// n - 1 small integer rows from a fixed generator; the row in the middle is the sum of two
// others, so the matrix is exactly singular while each entry stays exact in float.
SingularCase RowSumSingular(const char* name, int n, unsigned seed)
{
    Matrix A(static_cast<size_t>(n * n));
    unsigned state = seed;
    // A linear congruential generator whose unsigned arithmetic wraps modulo 2^32. The low bits of
    // such a generator repeat quickly, so the upper half is used. The results run from -4 to 4;
    // seed 11 gives 1 first.
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<float>(static_cast<int>((state >> 16) % 9u) - 4);
    };
    // For n of at least 3 this row lies strictly between the first and the last, the two rows it
    // adds up.
    const int sumRow = n / 2;
    for (int r = 0; r < n; ++r) {
        if (r == sumRow)
            continue;
        for (int c = 0; c < n; ++c)
            A[static_cast<size_t>(r * n + c)] = next();
    }
    // Must follow the loop above, because the last row is filled after the middle one is skipped.
    // The sums stay within -8 and 8, exact in float.
    for (int c = 0; c < n; ++c)
        A[static_cast<size_t>(sumRow * n + c)]
            = A[static_cast<size_t>(c)] + A[static_cast<size_t>((n - 1) * n + c)];
    return { name, n, A };
}

class NtwSolverSingular : public ::testing::TestWithParam<SingularCase>
{
};

} // namespace

// Elimination with inexact multipliers such as 1/3 can leave a tiny remainder where the last pivot
// should be 0, so an absolute limit alone may miss it.
TEST_P(NtwSolverSingular, everyDirectSolver_reportsFailure)
{
    const SingularCase& c = GetParam();
    const size_t count = c.A.size();
    Matrix W(count), R(count), LU(count);
    std::vector<float> b(static_cast<size_t>(c.n), 1.0f), x(static_cast<size_t>(c.n));
    EXPECT_EQ(NtwMatrixInverse(c.A.data(), W.data(), R.data(), c.n), 1);
    EXPECT_EQ(NtwSolveGaussElimination(c.A.data(), W.data(), x.data(), b.data(), c.n), 1);
    const int decomposed = NtwMatrixLUDecompose(c.A.data(), LU.data(), c.n);
    EXPECT_TRUE(decomposed == 1 || NtwMatrixLUSolve(LU.data(), x.data(), b.data(), c.n) == 1);

    // The templates on their own, without the original matrix beside them.
    W = c.A;
    // The elimination takes the right-hand side in x and overwrites it, so x is reloaded just as W
    // is.
    x = b;
    EXPECT_EQ(Solver_GaussElimination_CPU(W.data(), x.data(), c.n), 1);
    LU = c.A;
    // Here the decomposition itself has to report the failure, with no later solve to fall back
    // on.
    EXPECT_EQ(Ntw_Doolittle_LU_Decomposition(LU.data(), c.n), 1);
}

// In the first case the third row is the sum of the other two: (3, -1, 2) + (-1, 1, -1) = (2, 0,
// 1).
INSTANTIATE_TEST_SUITE_P(Cases, NtwSolverSingular,
    ::testing::Values(
        SingularCase { "secondRowLinksTheOthers", 3, { 3, -1, 2, -1, 1, -1, 2, 0, 1 } },
        RowSumSingular("size3", 3, 11u), RowSumSingular("size4", 4, 12u),
        RowSumSingular("size5", 5, 13u), RowSumSingular("size6", 6, 14u),
        RowSumSingular("size7", 7, 15u), RowSumSingular("size8", 8, 16u)),
    [](const ::testing::TestParamInfo<SingularCase>& info) { return info.param.name; });

// Columns of very different scale (conductances from a megaohm to a milliohm) are no reason to
// fail: the relative test looks at each pivot's own column.
TEST(NtwSolverFailures, widelyScaledColumns_stillSolve)
{
    // The pivot 1e-6 is only 1e-9 of the largest entry, below float precision, so a limit relative
    // to the whole matrix would reject it. Within its own column it is the largest entry. The
    // solution is (2, 3, 4).
    const Matrix A = { 1e3f, 0, 0, 0, 1e-6f, 0, 0, 0, 1 };
    const std::vector<float> b = { 2e3f, 3e-6f, 4 };
    Matrix W(9), R(9), LU(9);
    std::vector<float> x(3);
    EXPECT_EQ(NtwMatrixInverse(A.data(), W.data(), R.data(), 3), 0);
    EXPECT_NEAR(R[4], 1e6f, 1.0f);
    ASSERT_EQ(NtwSolveGaussElimination(A.data(), W.data(), x.data(), b.data(), 3), 0);
    EXPECT_NEAR(x[1], 3.0f, 1e-5f);
    ASSERT_EQ(NtwMatrixLUDecompose(A.data(), LU.data(), 3), 0);
    ASSERT_EQ(NtwMatrixLUSolve(LU.data(), x.data(), b.data(), 3), 0);
    EXPECT_NEAR(x[2], 4.0f, 1e-6f);
}

// ns per solve of the network solvers for n = 4, 16, 64, beside LAPACK's sgesv (LU with partial
// pivoting and solve, single precision) on the same diagonally dominant matrices. Every solve
// starts from a fresh copy of the system, as each of these solvers overwrites its work arrays.
#include "bench/support/RunWithReporter.h"
#include "model/numeric/NtwSolver.h"
#include "tests/model/numeric/DominantSystem.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern "C" void sgesv_(const int* n, const int* nrhs, float* a, const int* lda, int* ipiv, float* b,
    const int* ldb, int* info);

namespace {

void BM_NtwSolveGaussElimination(benchmark::State& state)
{
    const DominantSystem s(static_cast<int>(state.range(0)));
    std::vector<float> W(s.A.size()), x(s.n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            NtwSolveGaussElimination(s.A.data(), W.data(), x.data(), s.b.data(), s.n));
        benchmark::ClobberMemory();
    }
}

void BM_NtwLUDecomposeAndSolve(benchmark::State& state)
{
    const DominantSystem s(static_cast<int>(state.range(0)));
    std::vector<float> LU(s.A.size()), x(s.n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(NtwMatrixLUDecompose(s.A.data(), LU.data(), s.n));
        benchmark::DoNotOptimize(NtwMatrixLUSolve(LU.data(), x.data(), s.b.data(), s.n));
        benchmark::ClobberMemory();
    }
}

void BM_NtwSolveJacobi(benchmark::State& state)
{
    const DominantSystem s(static_cast<int>(state.range(0)));
    std::vector<float> x(s.n);
    for (auto _ : state) {
        std::fill(x.begin(), x.end(), 0.0f);
        benchmark::DoNotOptimize(NtwSolveJacobi(s.A.data(), x.data(), s.b.data(), s.n, 1e-6f, 100));
        benchmark::ClobberMemory();
    }
}

void BM_NtwMatrixInverse(benchmark::State& state)
{
    const DominantSystem s(static_cast<int>(state.range(0)));
    std::vector<float> W(s.A.size()), R(s.A.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(NtwMatrixInverse(s.A.data(), W.data(), R.data(), s.n));
        benchmark::ClobberMemory();
    }
}

void BM_LapackSgesv(benchmark::State& state)
{
    const DominantSystem s(static_cast<int>(state.range(0)));
    const std::vector<float> columnMajor = s.ColumnMajor();
    std::vector<float> a(s.A.size()), x(s.n);
    std::vector<int> pivots(s.n);
    const int one = 1;
    int info = 0;
    for (auto _ : state) {
        a = columnMajor;
        x = s.b;
        sgesv_(&s.n, &one, a.data(), &s.n, pivots.data(), x.data(), &s.n, &info);
        benchmark::DoNotOptimize(info);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_NtwSolveGaussElimination)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_NtwLUDecomposeAndSolve)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_NtwSolveJacobi)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_NtwMatrixInverse)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_LapackSgesv)->Arg(4)->Arg(16)->Arg(64);

namespace {

// Prints the usual table, then each solver's time as a multiple of sgesv's at the same n.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // One figure per solver and n: the single run, or the median of repetitions.
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && !run.error_occurred)
                m_ns[run.run_name.function_name][std::stoi(run.run_name.args)]
                    = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto& lapack = m_ns["BM_LapackSgesv"];
        std::printf("\n%-30s %4s %12s %12s %8s\n", "solver", "n", "ns/solve", "sgesv ns", "ratio");
        for (const auto& [name, byN] : m_ns) {
            for (const auto& [n, ns] : byN) {
                const auto reference = lapack.find(n);
                if (name == "BM_LapackSgesv" || reference == lapack.end())
                    continue;
                std::printf("%-30s %4d %12.1f %12.1f %8.2f\n", name.c_str(), n, ns,
                    reference->second, ns / reference->second);
            }
        }
    }

private:
    std::map<std::string, std::map<int, double>> m_ns; // function, n: ns per solve
};

} // namespace

int main(int argc, char** argv)
{
    return RunWithReporter<RatioReporter>(argc, argv);
}

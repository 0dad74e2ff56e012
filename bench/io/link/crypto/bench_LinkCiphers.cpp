// Throughput of the link ciphers at the link's typical message sizes (64 B, the remote view's
// 562-byte request, 1 KiB, 2 KiB, 64 KiB, 1 MiB, a 5 MB frame), our ChaCha20 on every block
// path the CPU has, beside OpenSSL's EVP ChaCha20-Poly1305 and
// libsodium's on the same buffers, and the ratio of each to those two. "seal" is a standard
// message (IV, data, tag); "link" is how the link uses a cipher (restore flag 1, no tag).
// allocs_per_msg shows that no cipher allocates per message.
#include "AllocationCounter.h"
#include "io/link/crypto/ChaChaBlocks.h"
#include "io/link/crypto/SimAcorn128.h"
#include "io/link/crypto/SimAscon128.h"
#include "io/link/crypto/SimChaCha.h"
#include "io/link/crypto/SimChaChaPoly.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <openssl/evp.h>
#include <sodium.h>
#include <string>
#include <vector>

namespace {

const int64_t kSizes[] = { 64, 562, 1024, 2048, 64 * 1024, 1024 * 1024, 5000000 };

struct Buffers
{
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    uint8_t key[32];
    uint8_t nonce[16];
    uint8_t tag[16];

    explicit Buffers(size_t n)
        : in(n)
        , out(n + 16)
    {
        for (size_t i = 0; i < n; ++i) {
            in[i] = uint8_t(i * 131 + 7);
        }
        for (int i = 0; i < 32; ++i) {
            key[i] = uint8_t(0x40 + i);
        }
        for (int i = 0; i < 16; ++i) {
            nonce[i] = uint8_t(0x90 + i);
        }
    }
};

// Times one message at a time; the allocations are counted over a warm-up of 16 messages, apart
// from what the benchmark library itself allocates.
template <typename Message> void run(benchmark::State& state, Message message)
{
    const uint64_t before = AllocationCounter::Count();
    for (int i = 0; i < 16; ++i) {
        message();
    }
    const double allocations = double(AllocationCounter::Count() - before) / 16;
    for (auto _ : state) {
        message();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["allocs_per_msg"] = benchmark::Counter(allocations);
}

// A standard sealed message with our cipher: SetIV, the data, the tag.
template <typename Cipher> void BM_Seal(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    Cipher cipher;
    cipher.SetKey(b.key, cipher.KeySize());
    run(state, [&] {
        cipher.SetIV(b.nonce, cipher.IVSize());
        cipher.Encrypt(b.out.data(), b.in.data(), b.in.size(), 0);
        cipher.ComputeTag(b.tag, 16);
        benchmark::DoNotOptimize(b.tag);
    });
}

// The link's use: key and IV once, then every message with the restore flag and no tag.
template <typename Cipher> void BM_Link(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    Cipher cipher;
    cipher.SetKey(b.key, cipher.KeySize());
    cipher.SetIV(b.nonce, cipher.IVSize());
    run(state, [&] {
        cipher.Encrypt(b.out.data(), b.in.data(), b.in.size(), 1);
        benchmark::DoNotOptimize(b.out.data());
    });
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void BM_OpenSslSeal(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(ctx.get(), EVP_chacha20_poly1305(), nullptr, b.key, nullptr);
    run(state, [&] {
        int n = 0;
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, nullptr, b.nonce);
        EVP_EncryptUpdate(ctx.get(), b.out.data(), &n, b.in.data(), int(b.in.size()));
        EVP_EncryptFinal_ex(ctx.get(), b.out.data() + n, &n);
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, 16, b.tag);
        benchmark::DoNotOptimize(b.tag);
    });
}

void BM_SodiumSeal(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    run(state, [&] {
        unsigned long long tagLength = 0;
        crypto_aead_chacha20poly1305_ietf_encrypt_detached(b.out.data(), b.tag, &tagLength,
            b.in.data(), b.in.size(), nullptr, 0, nullptr, b.nonce, b.key);
        benchmark::DoNotOptimize(b.tag);
    });
}

// Plain ChaCha20 streams from counter 0 (what link type 3 sends), for the link rows.
void BM_OpenSslStream(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    uint8_t iv[16] = {};
    std::copy(b.nonce, b.nonce + 12, iv + 4);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    run(state, [&] {
        int n = 0;
        EVP_EncryptInit_ex(ctx.get(), EVP_chacha20(), nullptr, b.key, iv);
        EVP_EncryptUpdate(ctx.get(), b.out.data(), &n, b.in.data(), int(b.in.size()));
        benchmark::DoNotOptimize(b.out.data());
    });
}

void BM_SodiumStream(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    run(state, [&] {
        crypto_stream_chacha20_ietf_xor(b.out.data(), b.in.data(), b.in.size(), b.nonce, b.key);
        benchmark::DoNotOptimize(b.out.data());
    });
}

void sizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t size : kSizes) {
        bench->Arg(size);
    }
}

BENCHMARK(BM_OpenSslSeal)->Name("seal/ChaCha20-Poly1305/OpenSSL")->Apply(sizes);
BENCHMARK(BM_SodiumSeal)->Name("seal/ChaCha20-Poly1305/libsodium")->Apply(sizes);
BENCHMARK(BM_Seal<SimAcorn128>)->Name("seal/ACORN-128/ours")->Apply(sizes);
BENCHMARK(BM_Seal<SimAscon128>)->Name("seal/Ascon-128/ours")->Apply(sizes);
BENCHMARK(BM_Link<SimChaChaPoly>)->Name("link/ChaCha20-Poly1305/ours")->Apply(sizes);
BENCHMARK(BM_OpenSslStream)->Name("link/ChaCha20/OpenSSL")->Apply(sizes);
BENCHMARK(BM_SodiumStream)->Name("link/ChaCha20/libsodium")->Apply(sizes);
BENCHMARK(BM_Link<SimAcorn128>)->Name("link/ACORN-128/ours")->Apply(sizes);
BENCHMARK(BM_Link<SimAscon128>)->Name("link/Ascon-128/ours")->Apply(sizes);

// Collects MB/s per benchmark and prints the side-by-side table with the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (run.run_type == Run::RT_Iteration && found != run.counters.end()) {
                const std::string name = run.benchmark_name();
                const size_t slash = name.rfind('/');
                m_mbps[name.substr(0, slash)][std::stoll(name.substr(slash + 1))]
                    = found->second.value / 1e6;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nMB/s (10^6 bytes per second), and each row's ratio to OpenSSL's and "
                    "libsodium's ChaCha20-Poly1305 seal of the same size\n");
        std::printf("%-34s", "size:");
        for (int64_t size : kSizes) {
            std::printf("%23lld", static_cast<long long>(size));
        }
        std::printf("\n");
        for (const auto& [row, bySize] : m_mbps) {
            std::printf("%-34s", row.c_str());
            for (int64_t size : kSizes) {
                const auto at = bySize.find(size);
                if (at == bySize.end()) {
                    std::printf("%23s", "-");
                    continue;
                }
                char cell[64];
                std::snprintf(cell, sizeof(cell), "%.1f (%.2f/%.2f)", at->second,
                    at->second / Reference("OpenSSL", size),
                    at->second / Reference("libsodium", size));
                std::printf("%23s", cell);
            }
            std::printf("\n");
        }
    }

private:
    // The reference seal's MB/s at that size (a ratio shows as "inf" when it did not run).
    double Reference(const std::string& who, int64_t size) const
    {
        const auto row = m_mbps.find("seal/ChaCha20-Poly1305/" + who);
        if (row == m_mbps.end() || row->second.count(size) == 0) {
            return 0.0;
        }
        return row->second.at(size);
    }

    std::map<std::string, std::map<int64_t, double>> m_mbps;
};

} // namespace

int main(int argc, char** argv)
{
    if (sodium_init() < 0) {
        std::fprintf(stderr, "libsodium failed to initialise\n");
        return 1;
    }
    // Our ChaCha20 rows once per block path the CPU has: seal, and the link's stream (restore
    // flag, no tag), which is what the libraries' plain ChaCha20 rows compare with.
    for (ChaChaBlocks::Path path : ChaChaBlocks::kAllPaths) {
        if (!ChaChaBlocks::Supported(path))
            continue;
        const std::string suffix = std::string("ours-") + ChaChaBlocks::Name(path);
        benchmark::RegisterBenchmark(("seal/ChaCha20-Poly1305/" + suffix).c_str(),
            [path](benchmark::State& state) {
                ChaChaBlocks::SetPath(path);
                BM_Seal<SimChaChaPoly>(state);
            })
            ->Apply(sizes);
        benchmark::RegisterBenchmark(("link/ChaCha20/" + suffix).c_str(),
            [path](benchmark::State& state) {
                ChaChaBlocks::SetPath(path);
                BM_Link<SimChaCha>(state);
            })
            ->Apply(sizes);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

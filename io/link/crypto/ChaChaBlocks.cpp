/*
 * Picks one of several interchangeable ChaCha kernels and sends whole-block XOR work to it.
 * XorBlocks asks ActivePath for the stored choice, which is made on first use by trying the
 * environment setting and then the paths from widest to narrowest. A path is stored only if Usable
 * accepts it, with the portable code as the fallback. That portable code is also what the other
 * kernels are compared with.
 */
#include "io/link/crypto/ChaChaBlocks.h"

#include "io/link/crypto/ChaChaBlocksPortable.h"
#include "io/link/crypto/CipherBytes.h"
#include "io/link/crypto/SimChaCha.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace ChaChaBlocks {

void XorPortable(uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds)
{
    uint32_t words[16];
    for (size_t b = 0; b < blocks; ++b, in += 64, out += 64) {
        SimChaCha::HashCore(words, state, uint8_t(rounds));
        // Each input word is loaded before its place is written, so out may equal in.
        for (int i = 0; i < 16; ++i)
            CipherBytes::StoreLE32(out + 4 * i, CipherBytes::LoadLE32(in + 4 * i) ^ words[i]);
        AdvanceCounter(state, 1);
    }
    std::memset(words, 0, sizeof words);
}

namespace {

bool CpuHas(Path path)
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the answer is also right when asked during static initialisation
    switch (path) {
    case Path::Portable:
        return true;
    case Path::Sse2:
        return __builtin_cpu_supports("sse2");
    case Path::Avx2:
        return __builtin_cpu_supports("avx2");
    case Path::Avx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    return path == Path::Portable;
#endif
}

// A kernel is trusted only once it gives the portable bytes over blocks that fill its vectors
// and a remainder, across a carry of the 64-bit counter.
bool PassesCheck(XorFunction kernel)
{
    // 37 is 2 * 16 + 5 and also 4 * 8 + 5, so both the 16-block and the 8-block kernels run full
    // batches and then hand 5 blocks on.
    constexpr size_t kBlocks = 37;
    uint8_t input[kBlocks * 64];
    for (size_t i = 0; i < sizeof input; ++i)
        input[i] = uint8_t(i * 29 + 3);
    uint32_t expectedState[16];
    for (int i = 0; i < 16; ++i)
        expectedState[i] = 0x9E3779B9u * uint32_t(i + 1);
    // Blocks 0 to 15 use low words 0xFFFFFFF0 to 0xFFFFFFFF; block 16 has low word 0 and a high
    // word one greater. After 37 blocks the low word is 21.
    expectedState[12] = 0xFFFFFFF0u; // the low word wraps inside the run
    uint32_t state[16];
    std::memcpy(state, expectedState, sizeof state);
    uint8_t expected[sizeof input];
    uint8_t got[sizeof input];
    XorPortable(expected, input, kBlocks, expectedState, 20);
    kernel(got, input, kBlocks, state, 20);
    // The state must match too, because the caller's next blocks continue from the counter the
    // kernel leaves.
    return std::memcmp(expected, got, sizeof got) == 0
        && std::memcmp(expectedState, state, sizeof state) == 0;
}

bool Usable(Path path)
{
    const XorFunction kernel = Kernel(path);
    // The order matters: the check runs the kernel, so the CPU must first be known to have its
    // instructions. The portable path is the reference and needs no comparison.
    return kernel && CpuHas(path) && (path == Path::Portable || PassesCheck(kernel));
}

bool PathFromName(const char* name, Path& path)
{
    for (Path candidate : kAllPaths) {
        if (std::strcmp(name, Name(candidate)) == 0) {
            path = candidate;
            return true;
        }
    }
    return false;
}

Path ChooseFirstPath()
{
    Path named = Path::Portable;
    const char* setting = std::getenv("QORV_CHACHA_PATH");
    // An unknown name, or a path that is not usable, is ignored without notice and the search
    // below decides.
    if (setting && PathFromName(setting, named) && Usable(named))
        return named;
    for (auto it = std::end(kAllPaths); it != std::begin(kAllPaths);) {
        --it;
        if (Usable(*it))
            return *it;
    }
    return Path::Portable;
}

// -1 means that no path has been chosen yet; other values are a Path cast to int.
std::atomic<int> g_path { -1 };

} // namespace

XorFunction Kernel(Path path)
{
    switch (path) {
    case Path::Portable:
        return &XorPortable;
#if defined(__x86_64__) || defined(__i386__)
    case Path::Sse2:
        return &XorSse2;
    case Path::Avx2:
        return &XorAvx2;
    case Path::Avx512:
        return &XorAvx512;
#else
    default:
        return nullptr;
#endif
    }
    return nullptr;
}

Path ActivePath()
{
    int path = g_path.load(std::memory_order_acquire);
    // Threads that arrive here together may each make the choice, which costs time but gives the
    // same path while the environment is unchanged.
    if (path < 0) {
        path = int(ChooseFirstPath());
        g_path.store(path, std::memory_order_release);
    }
    return Path(path);
}

bool SetPath(Path path)
{
    if (!Usable(path))
        return false;
    g_path.store(int(path), std::memory_order_release);
    return true;
}

bool Supported(Path path)
{
    return Usable(path);
}

bool CpuRuns(Path path)
{
    return Kernel(path) && CpuHas(path);
}

const char* Name(Path path)
{
    switch (path) {
    case Path::Portable:
        return "portable";
    case Path::Sse2:
        return "sse2";
    case Path::Avx2:
        return "avx2";
    case Path::Avx512:
        return "avx512";
    }
    return "?";
}

void XorBlocks(uint8_t* out, const uint8_t* in, size_t blocks, uint32_t state[16], int rounds)
{
    // A call with no blocks does not trigger the choice of a path. The kernel needs no null test,
    // since stored paths have passed Usable or are Portable.
    if (blocks > 0)
        Kernel(ActivePath())(out, in, blocks, state, rounds);
}

} // namespace ChaChaBlocks

// Cyclic exchange of the board master against a loopback board, at cycle periods 0, 1 and
// 10 ms, beside the floor: a raw request/reply loop over the same kind of loopback socket.
// Prints rounds/s and the jitter of round starts (as the board sees the requests arrive), and
// the master's rounds/s as a share of the floor's.

#include "io/board/BoardFrame.h"
#include "io/board/SimGPIO.h"
#include "tests/support/LoopbackListener.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A board with one endpoint of four IOs (DI, AII, DO, AOI) on a loopback TCP port; it notes
// when each cyclic request arrives.
class LoopbackBoard
{
public:
    LoopbackBoard()
    {
        m_listener = LoopbackListener::Open(m_port);
        m_arrivals.reserve(1 << 20);
        m_thread = std::thread([this] { Serve(); });
    }

    ~LoopbackBoard()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }

    uint16_t Port() const { return m_port; }

    std::vector<Clock::time_point> TakeArrivals()
    {
        std::lock_guard<std::mutex> lock(m_guard);
        std::vector<Clock::time_point> taken;
        taken.swap(m_arrivals);
        m_arrivals.reserve(1 << 20);
        return taken;
    }

private:
    void Serve()
    {
        while (!m_stop) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            int on = 1;
            ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            ServeConnection(connection);
            ::close(connection);
        }
    }

    void ServeConnection(int connection)
    {
        std::vector<uint8_t> in;
        uint8_t chunk[4096];
        for (;;) {
            const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
            if (got <= 0)
                return;
            in.insert(in.end(), chunk, chunk + got);
            while (in.size() >= 4) {
                const bool pad = in[0] & BoardFrame::kPadBit;
                const size_t total = 4 + (in[1] | in[2] << 8) + (pad ? 1 : 0);
                if (in.size() < total)
                    break;
                std::vector<uint8_t> payload(
                    in.begin() + 4, in.begin() + long(total) - (pad ? 1 : 0));
                in.erase(in.begin(), in.begin() + long(total));
                const std::vector<uint8_t> reply = Answer(payload);
                ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
    }

    static std::vector<uint8_t> Frame(const std::vector<uint8_t>& payload)
    {
        std::vector<uint8_t> frame(payload.size() + 5);
        std::copy(payload.begin(), payload.end(), frame.begin() + 4);
        frame.resize(
            size_t(BoardFrame::Seal(frame.data(), BoardFrame::kReply, int(payload.size()))));
        return frame;
    }

    static void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }

    static std::vector<uint8_t> IoBlock(int index)
    {
        static const uint8_t kinds[] = { GPIO_IO_DI, GPIO_IO_AII, GPIO_IO_DO, GPIO_IO_AOI };
        static const char* names[] = { "di", "aii", "do", "aoi" };
        std::vector<uint8_t> block(73, 0);
        block[0] = kinds[index];
        block[1] = 1;
        Put32(block, 2, 12 | (1000 << 8));
        const float max = 10.0f;
        uint32_t bits;
        std::memcpy(&bits, &max, 4);
        Put32(block, 26, bits);
        std::memcpy(block.data() + 56, names[index], std::strlen(names[index]));
        return block;
    }

    std::vector<uint8_t> Answer(const std::vector<uint8_t>& p)
    {
        if (p.empty())
            return Frame({});
        switch (p[0]) {
        case BoardFrame::kCmdPing:
            return Frame({ 6 });
        case BoardFrame::kCmdDescribe:
            return Frame({ 1, 5, 0, 5, 0, 7, 0, 2, 5, 0, 5, 0, 4, 0 });
        case BoardFrame::kCmdReadConfig:
            if (p.size() >= 3 && p[2] == 255) {
                std::vector<uint8_t> block(73, 0);
                block[0] = 2;
                std::memcpy(block.data() + 4, "EP1", 3);
                return Frame(block);
            }
            return Frame(p.size() >= 3 && p[2] < 4 ? IoBlock(p[2]) : std::vector<uint8_t> {});
        case BoardFrame::kCmdWriteOrCyclic:
            if (p.size() == 6) { // [5, status, DO (2), AOI (2)]
                {
                    std::lock_guard<std::mutex> lock(m_guard);
                    m_arrivals.push_back(Clock::now());
                }
                m_sequence = uint8_t((m_sequence + 1) & 0x1F);
                return Frame({ m_sequence, 5, 0, 0xFF, 0x07 });
            }
            return Frame({});
        default:
            return Frame({});
        }
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
    std::mutex m_guard;
    std::vector<Clock::time_point> m_arrivals;
    uint8_t m_sequence = 0;
};

struct RoundStats
{
    double roundsPerSecond = 0;
    double jitterUs = 0; // standard deviation of the intervals between round starts
    double worstUs = 0; // largest distance of an interval from their mean
};

RoundStats Measure(const std::vector<Clock::time_point>& arrivals)
{
    RoundStats stats;
    if (arrivals.size() < 3)
        return stats;
    std::vector<double> gaps;
    for (size_t i = 1; i < arrivals.size(); ++i)
        gaps.push_back(
            std::chrono::duration<double, std::micro>(arrivals[i] - arrivals[i - 1]).count());
    double mean = 0;
    for (double g : gaps)
        mean += g;
    mean /= double(gaps.size());
    double variance = 0;
    for (double g : gaps) {
        variance += (g - mean) * (g - mean);
        stats.worstUs = std::max(stats.worstUs, std::fabs(g - mean));
    }
    stats.jitterUs = std::sqrt(variance / double(gaps.size()));
    stats.roundsPerSecond = 1e6 / mean;
    return stats;
}

LoopbackBoard& Board()
{
    static LoopbackBoard board;
    return board;
}

std::atomic<double> g_floorRoundsPerSecond { 0.0 };

void Publish(benchmark::State& state, const RoundStats& stats)
{
    state.counters["rounds_per_s"] = stats.roundsPerSecond;
    state.counters["jitter_us"] = stats.jitterUs;
    state.counters["worst_us"] = stats.worstUs;
    const double floor = g_floorRoundsPerSecond.load();
    if (floor > 0)
        state.counters["share_of_floor"] = stats.roundsPerSecond / floor;
}

// The floor: one client socket, a cyclic frame out, its reply in, as fast as the board answers.
void BM_RawRequestReply(benchmark::State& state)
{
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(Board().Port());
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("no loopback board");
        return;
    }
    uint8_t request[16] = { 0, 0, 0, 0, 5, 0, 0, 0, 0, 0 };
    const int wire = BoardFrame::Seal(request, BoardFrame::kRequest, 6);
    Board().TakeArrivals();
    uint8_t reply[64];
    for (auto _ : state) {
        ::send(client, request, size_t(wire), 0);
        size_t got = 0;
        while (got < 10) {
            const ssize_t n = ::recv(client, reply + got, sizeof reply - got, 0);
            if (n <= 0)
                break;
            got += size_t(n);
        }
    }
    ::close(client);
    const RoundStats stats = Measure(Board().TakeArrivals());
    g_floorRoundsPerSecond = stats.roundsPerSecond;
    Publish(state, stats);
}
BENCHMARK(BM_RawRequestReply)->MinTime(2.0)->UseRealTime();

// The master's node task exchanging with the same board for about two seconds.
void BM_MasterCyclic(benchmark::State& state)
{
    const int periodMs = int(state.range(0));
    const QString port = QStringLiteral("127.0.0.1,127.0.0.1#%1").arg(Board().Port());
    SimGPIO master({ port }, "", "", false, false, 0, false, 0, true, true, periodMs, 1000, 3);
    if (master.PortNodes().size() != 1) {
        state.SkipWithError("board not found");
        return;
    }
    float aoi = 5.0f;
    master.GetIOFromName("EP1", "aoi")->analog.data = &aoi;
    Board().TakeArrivals();
    master.StartDataSendRecv();
    for (auto _ : state)
        std::this_thread::sleep_for(std::chrono::seconds(2));
    master.StopDataSendRecv();
    Publish(state, Measure(Board().TakeArrivals()));
}
BENCHMARK(BM_MasterCyclic)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

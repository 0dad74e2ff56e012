// Cyclic exchange of the board master against a loopback board, beside its floor: a plain
// request/reply loop over the same kind of socket (TCP and UDP) to the same board. The master
// and the floor run in turns, the side that starts alternating, and the medians are compared.
// Further rows: the master's CPU per node against a board that answers after 20 ms (beside a
// blocking request/reply loop to that board), and the rate and jitter of round starts at a
// 1 ms and a 10 ms period (as the board sees the requests arrive). A table of the goals follows.

#include "bench/support/GoalTable.h"
#include "io/board/BoardFrame.h"
#include "io/board/SimGPIO.h"
#include "tests/support/LoopbackListener.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A board with one endpoint of four IOs (DI, AII, DO, AOI) on a loopback TCP or UDP port; it
// notes when each cyclic request arrives and, when told, answers cyclic requests only after a
// delay.
class LoopbackBoard
{
public:
    explicit LoopbackBoard(bool udp)
        : m_udp(udp)
    {
        if (udp)
            OpenUdp();
        else
            m_listener = LoopbackListener::Open(m_port);
        m_arrivals.reserve(1 << 20);
        m_thread = std::thread([this] { m_udp ? ServeDatagrams() : Serve(); });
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
    void SetReplyDelay(std::chrono::milliseconds delay) { m_delayMs = int(delay.count()); }

    std::vector<Clock::time_point> TakeArrivals()
    {
        std::lock_guard<std::mutex> lock(m_guard);
        std::vector<Clock::time_point> taken;
        taken.swap(m_arrivals);
        m_arrivals.reserve(1 << 20);
        return taken;
    }

private:
    void OpenUdp()
    {
        m_listener = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        timeval tick { 0, 100000 }; // a blocked receive looks at the stop flag this often
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
    }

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

    // One frame per datagram; the reply goes to whoever sent it.
    void ServeDatagrams()
    {
        uint8_t frame[4096];
        while (!m_stop) {
            sockaddr_in from {};
            socklen_t fromLength = sizeof from;
            const ssize_t got = ::recvfrom(m_listener, frame, sizeof frame, 0,
                reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (got < 4)
                continue;
            const bool pad = frame[0] & BoardFrame::kPadBit;
            const size_t payloadLength = size_t(frame[1] | frame[2] << 8);
            if (size_t(got) < 4 + payloadLength + (pad ? 1 : 0))
                continue;
            const std::vector<uint8_t> reply
                = Answer(std::vector<uint8_t>(frame + 4, frame + 4 + payloadLength));
            ::sendto(m_listener, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from),
                fromLength);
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
                if (m_delayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs.load()));
                m_sequence = uint8_t((m_sequence + 1) & 0x1F);
                return Frame({ m_sequence, 5, 0, 0xFF, 0x07 });
            }
            return Frame({});
        default:
            return Frame({});
        }
    }

    bool m_udp;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_delayMs { 0 };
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

LoopbackBoard& Board(bool udp)
{
    static LoopbackBoard tcp(false);
    static LoopbackBoard datagrams(true);
    return udp ? datagrams : tcp;
}

double ProcessCpuSeconds()
{
    timespec used {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What one side measured over its span: the board's view of the rounds and the process's CPU.
struct SideRun
{
    RoundStats rounds;
    double cores = 0; // CPU seconds of the process per wall second
};

// The floor: a plain client socket, a cyclic frame out, its reply in (blocking), for `span`.
SideRun PlainRequestReply(bool udp, std::chrono::milliseconds span)
{
    SideRun run;
    const int client = ::socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
    int on = 1;
    if (!udp)
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(Board(udp).Port());
    if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        return run;
    }
    uint8_t request[16] = { 0, 0, 0, 0, 5, 0, 0, 0, 0, 0 };
    const int wire = BoardFrame::Seal(request, BoardFrame::kRequest, 6);
    Board(udp).TakeArrivals();
    uint8_t reply[64];
    const double cpuBefore = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < span) {
        ::send(client, request, size_t(wire), 0);
        size_t got = 0;
        while (got < 10) {
            const ssize_t n = ::recv(client, reply + got, sizeof reply - got, 0);
            if (n <= 0)
                break;
            got += size_t(n);
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    run.cores = (ProcessCpuSeconds() - cpuBefore) / wall;
    ::close(client);
    run.rounds = Measure(Board(udp).TakeArrivals());
    return run;
}

// The master's node task exchanging with the same board at `periodMs` for `span`.
SideRun MasterCyclic(bool udp, int periodMs, std::chrono::milliseconds span)
{
    SideRun run;
    const QString device = udp ? QStringLiteral("127.0.0.1#udp#%1").arg(Board(udp).Port())
                               : QStringLiteral("127.0.0.1#%1").arg(Board(udp).Port());
    SimGPIO master({ QStringLiteral("127.0.0.1,") + device }, "", "", false, false, 0, false, 0,
        true, true, periodMs, 1000, 3);
    if (master.PortNodes().size() != 1)
        return run;
    float aoi = 5.0f;
    master.GetIOFromName("EP1", "aoi")->analog.data = &aoi;
    Board(udp).TakeArrivals();
    master.StartDataSendRecv();
    const double cpuBefore = ProcessCpuSeconds();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(span);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    run.cores = (ProcessCpuSeconds() - cpuBefore) / wall;
    run.rounds = Measure(Board(udp).TakeArrivals());
    master.StopDataSendRecv();
    return run;
}

int Turns(benchmark::State& state)
{
    return state.range(1) > 0 ? int(state.range(1)) : 3;
}

// Arg 0: 1 UDP, 0 TCP; arg 1: turns per side. The master at period 0 beside the plain
// request/reply loop, 2 s per run, in turns.
void BM_MasterBesidePlainLoop(benchmark::State& state)
{
    const bool udp = state.range(0) != 0;
    std::vector<double> master, plain;
    for (auto _ : state) {
        for (int turn = 0; turn < Turns(state); ++turn) {
            for (int k = 0; k < 2; ++k) {
                if ((turn + k) % 2 == 0)
                    master.push_back(MasterCyclic(udp, 0, std::chrono::milliseconds(2000))
                                         .rounds.roundsPerSecond);
                else
                    plain.push_back(PlainRequestReply(udp, std::chrono::milliseconds(2000))
                                        .rounds.roundsPerSecond);
            }
        }
    }
    const double ratio = Median(plain) > 0 ? Median(master) / Median(plain) : 0.0;
    state.SetLabel(udp ? "UDP" : "TCP");
    state.counters["master_rounds_per_s"] = Median(master);
    state.counters["plain_rounds_per_s"] = Median(plain);
    state.counters["ratio"] = ratio;
    GoalTable::Add("%-40s %12.0f %12.0f %8.2f %10s %s",
        udp ? "rounds/s at period 0, UDP" : "rounds/s at period 0, TCP", Median(master),
        Median(plain), ratio, ">= 0.80", ratio >= 0.8 ? "met" : "MISSED");
}
BENCHMARK(BM_MasterBesidePlainLoop)
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->ArgNames({ "udp", "turns" })
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Arg 0: 1 UDP, 0 TCP; arg 1: turns per side. CPU of the process (the master's one node task;
// the board only sleeps and answers) while the board answers each round after 20 ms, beside the
// plain blocking loop against the same board; 3 s per run, in turns.
void BM_MasterCpuAgainstSlowBoard(benchmark::State& state)
{
    const bool udp = state.range(0) != 0;
    std::vector<double> master, plain, masterRate;
    Board(udp).SetReplyDelay(std::chrono::milliseconds(20));
    for (auto _ : state) {
        for (int turn = 0; turn < Turns(state); ++turn) {
            for (int k = 0; k < 2; ++k) {
                if ((turn + k) % 2 == 0) {
                    const SideRun run = MasterCyclic(udp, 0, std::chrono::milliseconds(3000));
                    master.push_back(run.cores);
                    masterRate.push_back(run.rounds.roundsPerSecond);
                } else {
                    plain.push_back(PlainRequestReply(udp, std::chrono::milliseconds(3000)).cores);
                }
            }
        }
    }
    Board(udp).SetReplyDelay(std::chrono::milliseconds(0));
    state.SetLabel(udp ? "UDP" : "TCP");
    state.counters["master_cores"] = Median(master);
    state.counters["plain_cores"] = Median(plain);
    state.counters["master_rounds_per_s"] = Median(masterRate);
    GoalTable::Add("%-40s %12.4f %12.4f %8s %10s %s",
        udp ? "cores per node, 20 ms board, UDP" : "cores per node, 20 ms board, TCP",
        Median(master), Median(plain), "", "<= 0.02", Median(master) <= 0.02 ? "met" : "MISSED");
}
BENCHMARK(BM_MasterCpuAgainstSlowBoard)
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->ArgNames({ "udp", "turns" })
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// Arg 0: the cycle period in ms; arg 1: runs (medians are reported). Rounds/s and the jitter of
// round starts over TCP, 3 s per run.
void BM_MasterPeriod(benchmark::State& state)
{
    const int periodMs = int(state.range(0));
    std::vector<double> rates, jitter, worst;
    for (auto _ : state) {
        for (int turn = 0; turn < Turns(state); ++turn) {
            const RoundStats stats
                = MasterCyclic(false, periodMs, std::chrono::milliseconds(3000)).rounds;
            rates.push_back(stats.roundsPerSecond);
            jitter.push_back(stats.jitterUs);
            worst.push_back(stats.worstUs);
        }
    }
    const double wanted = 1000.0 / periodMs;
    const double off = std::fabs(Median(rates) - wanted) / wanted;
    state.counters["rounds_per_s"] = Median(rates);
    state.counters["jitter_us"] = Median(jitter);
    state.counters["worst_us"] = Median(worst);
    char name[64];
    std::snprintf(name, sizeof name, "rounds/s at a %d ms period, TCP", periodMs);
    GoalTable::Add("%-40s %12.1f %12.0f %8.4f %10s %s", name, Median(rates), wanted,
        Median(rates) / wanted, "+-1 %", off <= 0.01 ? "met" : "MISSED");
    std::snprintf(name, sizeof name, "jitter sigma us at a %d ms period", periodMs);
    GoalTable::Add("%-40s %12.1f %12s %8s %10s %s", name, Median(jitter), "", "", "<= 100",
        Median(jitter) <= 100.0 ? "met" : "MISSED");
}
BENCHMARK(BM_MasterPeriod)
    ->Args({ 1, 0 })
    ->Args({ 10, 0 })
    ->ArgNames({ "period_ms", "turns" })
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!GoalTable::Lines().empty()) {
        std::printf("\nMedians of the turns\n%-40s %12s %12s %8s %10s\n", "measure", "master",
            "floor/peer", "ratio", "goal");
        for (const std::string& line : GoalTable::Lines())
            std::printf("%s\n", line.c_str());
    }
    return 0;
}

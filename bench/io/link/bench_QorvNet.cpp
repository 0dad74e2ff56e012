// Framed-link throughput over loopback TCP: messages/s and MB/s with no cipher and with each
// cipher, beside a plain QTcpSocket transfer of the same bytes; the table at the end gives the
// ratio link / plain socket per message size. Cipher type 3 runs twice: with the helper
// threads that encipher and decipher large messages beside the link's own thread (the default
// count), and with none (all on the link's thread). Each side also runs alone: the link's
// sender into a plain socket that only drains, and ready-made frames from a plain socket into
// the link's receiver, so the slower side shows which one sets the pace.
//
// Each iteration sends a batch of messages and waits until the receiving thread has them all,
// so the time covers delivery, not just queueing. The receiving thread spins on its reads.
#include "io/link/LinkChaChaStream.h"
#include "io/link/QorvNet.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int BatchFor(int64_t size)
{
    return size >= (1 << 20) ? 4 : size >= (64 << 10) ? 32 : 256;
}

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void WaitFor(const std::atomic<int64_t>& counter, int64_t target)
{
    while (counter.load(std::memory_order_acquire) < target)
        std::this_thread::yield();
}

// Payload bytes, messages and the message rate that the ratio table reads.
void ReportMessages(benchmark::State& state, int batch, int64_t size)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * batch * size);
    state.SetItemsProcessed(int64_t(state.iterations()) * batch);
    state.counters["messages_per_s"]
        = benchmark::Counter(double(state.iterations()) * batch, benchmark::Counter::kIsRate);
}

// A thread that runs a counting loop until it is told to stop; the constructor of each kind
// returns once its thread is listening.
class CountingThread
{
public:
    ~CountingThread()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    const std::atomic<int64_t>& Count() const { return m_count; }

protected:
    template <typename Body> void Start(Body body)
    {
        std::promise<void> listening;
        auto ready = listening.get_future();
        m_thread = std::thread([body, &listening] { body(listening); });
        ready.wait();
    }
    bool Stopping() const { return m_stop.load(std::memory_order_relaxed); }
    void Add(int64_t n) { m_count.fetch_add(n, std::memory_order_release); }

private:
    std::atomic<bool> m_stop { false };
    std::atomic<int64_t> m_count { 0 };
    std::thread m_thread;
};

// The receiving end of a link on its own thread, counting whole messages.
class LinkReceiver : public CountingThread
{
public:
    LinkReceiver(int cipher, quint16 port)
    {
        Start([this, cipher, port](std::promise<void>& listening) {
            QorvNet link(cipher, "bench key", true, 0);
            link.RecvBuf(8 << 20);
            link.InitServer("127.0.0.1", port, 5);
            listening.set_value();
            while (!Stopping()) {
                uint8_t type = 0;
                uint8_t* payload = nullptr;
                if (link.RecvData(type, payload) > 0)
                    Add(1);
            }
        });
    }
};

void BM_LinkOverTcp(benchmark::State& state)
{
    const int cipher = int(state.range(0));
    const int64_t size = state.range(1);
    const int batch = BatchFor(size);
    LinkChaChaStream::SetHelperCount(int(state.range(2))); // for both links made below
    const quint16 port = FreePort();
    LinkReceiver receiver(cipher, port);
    QorvNet link(cipher, "bench key", true, 0);
    uint8_t* payload = link.SendBuf(size);
    for (int64_t i = 0; i < size; ++i)
        payload[i] = uint8_t(i * 31);
    link.InitClient(0, "127.0.0.1", port, 2000);
    if (link.WaitForConnection(5000) != 1) {
        state.SkipWithError("no connection");
        return;
    }
    int64_t sent = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            if (link.SendData(1, size, 0) != size)
                state.SkipWithError("send failed");
            ++sent;
        }
        while (receiver.Count().load(std::memory_order_acquire) < sent)
            link.IsConnected(); // lets the socket hand over what is still buffered
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    ReportMessages(state, batch, size);
    LinkChaChaStream::SetHelperCount(-1);
}

// The same bytes through plain sockets: one write per message, the receiver counting bytes.
void BM_PlainQTcpSocket(benchmark::State& state)
{
    const int64_t size = state.range(0);
    const int batch = BatchFor(size);
    const quint16 port = FreePort();
    std::atomic<bool> stop { false };
    std::atomic<int64_t> received { 0 };
    std::promise<void> listening;
    std::thread reader([&] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, port);
        listening.set_value();
        if (!server.waitForNewConnection(5000))
            return;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        std::vector<char> buffer(1 << 20);
        while (!stop.load(std::memory_order_relaxed)) {
            socket->waitForReadyRead(0);
            const qint64 n = socket->read(buffer.data(), qint64(buffer.size()));
            if (n > 0)
                received.fetch_add(n, std::memory_order_release);
        }
    });
    listening.get_future().wait();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.waitForConnected(5000);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    std::vector<char> message(size_t(size), 'q');
    int64_t sent = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            socket.write(message.data(), size);
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(100)) { }
            sent += size;
        }
        WaitFor(received, sent);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    stop = true;
    reader.join();
    ReportMessages(state, batch, size);
}

// A plain socket reader on its own thread that only counts the bytes it drains.
class DrainingReader : public CountingThread
{
public:
    explicit DrainingReader(quint16 port)
    {
        Start([this, port](std::promise<void>& listening) {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, port);
            listening.set_value();
            if (!server.waitForNewConnection(5000))
                return;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            std::vector<char> buffer(1 << 20);
            while (!Stopping()) {
                socket->waitForReadyRead(0);
                const qint64 n = socket->read(buffer.data(), qint64(buffer.size()));
                if (n > 0)
                    Add(n);
            }
        });
    }
};

// The sending side alone: the link's SendData (header, cipher, writes) into a plain socket
// that only drains, so the figure is the sender's own pace.
void BM_LinkSendOnly(benchmark::State& state)
{
    const int cipher = int(state.range(0));
    const int64_t size = state.range(1);
    const int batch = BatchFor(size);
    LinkChaChaStream::SetHelperCount(int(state.range(2)));
    const quint16 port = FreePort();
    DrainingReader reader(port);
    QorvNet link(cipher, "bench key", true, 0);
    uint8_t* payload = link.SendBuf(size);
    for (int64_t i = 0; i < size; ++i)
        payload[i] = uint8_t(i * 31);
    link.InitClient(0, "127.0.0.1", port, 2000);
    if (link.WaitForConnection(5000) != 1) {
        state.SkipWithError("no connection");
        return;
    }
    const int64_t frameBytes = size + 20;
    int64_t sent = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            if (link.SendData(1, size, 0) != size)
                state.SkipWithError("send failed");
            sent += frameBytes;
        }
        WaitFor(reader.Count(), sent);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    ReportMessages(state, batch, size);
    LinkChaChaStream::SetHelperCount(-1);
}

// The receiving side alone: ready-made frames (header, payload bytes, trailer) written by a
// plain socket in one write each into a link that reassembles and deciphers them.
void BM_LinkReceiveOnly(benchmark::State& state)
{
    const int cipher = int(state.range(0));
    const int64_t size = state.range(1);
    const int batch = BatchFor(size);
    LinkChaChaStream::SetHelperCount(int(state.range(2)));
    const quint16 port = FreePort();
    LinkReceiver receiver(cipher, port);
    std::vector<char> frame(size_t(size + 20), 'q');
    const uint8_t header[4] = { 0xAA, 0xCA, 0x59, 1 };
    std::memcpy(frame.data(), header, sizeof header);
    std::memcpy(frame.data() + 4, &size, 8);
    std::memcpy(frame.data() + 12 + size, &size, 8);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.waitForConnected(5000);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    int64_t sent = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            socket.write(frame.data(), qint64(frame.size()));
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(100)) { }
            ++sent;
        }
        while (receiver.Count().load(std::memory_order_acquire) < sent)
            socket.waitForBytesWritten(0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    ReportMessages(state, batch, size);
    LinkChaChaStream::SetHelperCount(-1);
}

const int kSizes[] = { 1 << 10, 64 << 10, 1 << 20, 4 << 20 };

// Cipher and helper count of each link run: -1 the default count, 0 none.
struct LinkCase
{
    int cipher;
    int helpers;
};
const LinkCase kLinkCases[] = { { 0, -1 }, { 1, -1 }, { 2, -1 }, { 3, -1 }, { 3, 0 } };
// One side alone: no cipher, and type 3 with and without helpers.
const LinkCase kSideCases[] = { { 0, -1 }, { 3, -1 }, { 3, 0 } };

std::string LinkRunName(const LinkCase& c, int bytes)
{
    return "BM_LinkOverTcp/cipher:" + std::to_string(c.cipher) + "/bytes:" + std::to_string(bytes)
        + "/helpers:" + std::to_string(c.helpers) + "/manual_time";
}

// Per size the plain socket first, then the link with each cipher, so that the runs compared in
// one ratio lie close together in time on a busy machine.
void RegisterSideBySide()
{
    for (int bytes : kSizes) {
        benchmark::RegisterBenchmark("BM_PlainQTcpSocket", BM_PlainQTcpSocket)
            ->Arg(bytes)
            ->ArgName("bytes")
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        for (const LinkCase& c : kLinkCases)
            benchmark::RegisterBenchmark("BM_LinkOverTcp", BM_LinkOverTcp)
                ->Args({ c.cipher, bytes, c.helpers })
                ->ArgNames({ "cipher", "bytes", "helpers" })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        for (const LinkCase& c : kSideCases) {
            benchmark::RegisterBenchmark("BM_LinkSendOnly", BM_LinkSendOnly)
                ->Args({ c.cipher, bytes, c.helpers })
                ->ArgNames({ "cipher", "bytes", "helpers" })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_LinkReceiveOnly", BM_LinkReceiveOnly)
                ->Args({ c.cipher, bytes, c.helpers })
                ->ArgNames({ "cipher", "bytes", "helpers" })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// Collects the byte rates so the ratios can be printed after the usual report; with
// --benchmark_repetitions the medians are used.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const auto rate = run.counters.find("bytes_per_second");
            const auto messages = run.counters.find("messages_per_s");
            if (rate == run.counters.end() || messages == run.counters.end())
                continue;
            const std::string name = run.run_name.str();
            if (median || m_medians.count(name) == 0)
                m_rates[name] = { double(rate->second), double(messages->second) };
            if (median)
                m_medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\n%-8s %-7s %-8s %14s %12s %16s %8s\n", "bytes", "cipher", "helpers",
            "link msg/s", "link MB/s", "plain socket MB/s", "ratio");
        for (int bytes : kSizes) {
            const auto plain = m_rates.find(
                "BM_PlainQTcpSocket/bytes:" + std::to_string(bytes) + "/manual_time");
            for (const LinkCase& c : kLinkCases) {
                const auto link = m_rates.find(LinkRunName(c, bytes));
                if (link == m_rates.end() || plain == m_rates.end())
                    continue;
                const std::string helpers
                    = c.helpers < 0 ? std::to_string(LinkChaChaStream::HelperCount()) : "0";
                std::printf("%-8d %-7d %-8s %14.0f %12.1f %16.1f %8.3f\n", bytes, c.cipher,
                    c.cipher == 3 ? helpers.c_str() : "-", link->second.second,
                    link->second.first / 1e6, plain->second.first / 1e6,
                    link->second.first / plain->second.first);
            }
        }
    }

private:
    std::map<std::string, std::pair<double, double>> m_rates;
    std::set<std::string> m_medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterSideBySide();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

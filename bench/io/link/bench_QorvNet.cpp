// Framed-link throughput over loopback TCP beside two floors on the same bytes: a raw-socket
// loop (one blocking send per message, a reader draining into a buffer) and the raw-socket loop
// with OpenSSL's ChaCha20-Poly1305 (the sender seals each message, IV counter and tag, before it
// sends; the reader takes each sealed message whole and opens it, checking the tag). Per size the
// sides run in turns, the side that starts rotating, each turn a fixed number of bytes; the
// medians are compared and the goals printed. Cipher type 3 runs with the default helper threads
// (QORV_LINK_HELPERS) and with none. Each link side also runs alone (BM_LinkSendOnly,
// BM_LinkReceiveOnly: the link's sender into a socket that only drains, ready-made frames into
// the link's receiver), so the slower side shows which one sets the pace.
//
// A turn waits until the receiving thread has every message, so the time covers delivery, not
// just queueing. The receiving threads wait on their sockets between reads (the raw readers in
// recv, the link's receiver in WaitForIncoming).
#include "io/link/LinkChaChaStream.h"
#include "io/link/QorvNet.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
            // Between receive steps it waits for the socket, as the raw readers do in recv.
            while (!Stopping()) {
                uint8_t type = 0;
                uint8_t* payload = nullptr;
                if (link.RecvData(type, payload) > 0)
                    Add(1);
                else
                    link.WaitForIncoming(1);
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

// ---- The raw floors and the turns ------------------------------------------------------

// A connected loopback TCP pair of plain descriptors, low delay on both ends.
struct RawPair
{
    int sender = -1;
    int receiver = -1;

    RawPair()
    {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        sender = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address);
        receiver = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        int on = 1;
        ::setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::setsockopt(receiver, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RawPair()
    {
        ::close(sender);
        ::close(receiver);
    }
    RawPair(const RawPair&) = delete;
    RawPair& operator=(const RawPair&) = delete;
};

bool SendAll(int socket, const uint8_t* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::send(socket, data, length, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        length -= size_t(n);
    }
    return true;
}

bool ReceiveAll(int socket, uint8_t* data, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::recv(socket, data, length, 0);
        if (n <= 0)
            return false;
        data += n;
        length -= size_t(n);
    }
    return true;
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Raw socket: `count` messages of `size` bytes, one blocking send each; the reader drains into
// a buffer of the message size. MB/s of payload.
double RawSocketRate(int64_t size, int count)
{
    RawPair pair;
    std::vector<uint8_t> message(static_cast<size_t>(size));
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = uint8_t(i * 31);
    std::thread reader([&] {
        std::vector<uint8_t> in(static_cast<size_t>(size));
        for (int i = 0; i < count; ++i)
            ReceiveAll(pair.receiver, in.data(), in.size());
    });
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i)
        SendAll(pair.sender, message.data(), message.size());
    reader.join();
    return double(size) * count / Seconds(start) / 1e6;
}

// OpenSSL's ChaCha20-Poly1305 around the raw socket: each message sealed (12-byte IV from a
// counter, 16-byte tag behind the ciphertext) and sent; the reader takes each whole and opens it.
class Sealer
{
public:
    Sealer()
        : m_context(EVP_CIPHER_CTX_new())
    {
        for (int i = 0; i < 32; ++i)
            m_key[i] = uint8_t(i * 7 + 1);
    }
    ~Sealer() { EVP_CIPHER_CTX_free(m_context); }
    Sealer(const Sealer&) = delete;
    Sealer& operator=(const Sealer&) = delete;

    void Seal(uint64_t counter, const uint8_t* in, int length, uint8_t* out)
    {
        uint8_t iv[12] = {};
        std::memcpy(iv, &counter, sizeof counter);
        int n = 0;
        EVP_EncryptInit_ex(m_context, EVP_chacha20_poly1305(), nullptr, m_key, iv);
        EVP_EncryptUpdate(m_context, out, &n, in, length);
        EVP_EncryptFinal_ex(m_context, out + n, &n);
        EVP_CIPHER_CTX_ctrl(m_context, EVP_CTRL_AEAD_GET_TAG, 16, out + length);
    }
    bool Open(uint64_t counter, uint8_t* data, int length)
    {
        uint8_t iv[12] = {};
        std::memcpy(iv, &counter, sizeof counter);
        int n = 0;
        EVP_DecryptInit_ex(m_context, EVP_chacha20_poly1305(), nullptr, m_key, iv);
        EVP_DecryptUpdate(m_context, data, &n, data, length);
        EVP_CIPHER_CTX_ctrl(m_context, EVP_CTRL_AEAD_SET_TAG, 16, data + length);
        return EVP_DecryptFinal_ex(m_context, data + n, &n) == 1;
    }

private:
    EVP_CIPHER_CTX* m_context;
    uint8_t m_key[32];
};

double RawSealedRate(int64_t size, int count)
{
    RawPair pair;
    std::vector<uint8_t> message(static_cast<size_t>(size));
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = uint8_t(i * 31);
    std::atomic<bool> allGood { true };
    std::thread reader([&] {
        Sealer opener;
        std::vector<uint8_t> in(size_t(size) + 16);
        for (int i = 0; i < count; ++i) {
            ReceiveAll(pair.receiver, in.data(), in.size());
            if (!opener.Open(uint64_t(i), in.data(), int(size)))
                allGood = false;
        }
    });
    Sealer sealer;
    std::vector<uint8_t> sealed(size_t(size) + 16);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        sealer.Seal(uint64_t(i), message.data(), int(size), sealed.data());
        SendAll(pair.sender, sealed.data(), sealed.size());
    }
    reader.join();
    const double rate = double(size) * count / Seconds(start) / 1e6;
    return allGood ? rate : 0.0;
}

// The link with `cipher` and `helpers` helper threads per stream (-1 the default).
double LinkRate(int cipher, int helpers, int64_t size, int count)
{
    LinkChaChaStream::SetHelperCount(helpers);
    const quint16 port = FreePort();
    double rate = 0.0;
    {
        LinkReceiver receiver(cipher, port);
        QorvNet link(cipher, "bench key", true, 0);
        uint8_t* payload = link.SendBuf(size);
        for (int64_t i = 0; i < size; ++i)
            payload[i] = uint8_t(i * 31);
        link.InitClient(0, "127.0.0.1", port, 2000);
        if (link.WaitForConnection(5000) == 1) {
            const Clock::time_point start = Clock::now();
            bool sent = true;
            for (int i = 0; i < count && sent; ++i)
                sent = link.SendData(1, size, 0) == size;
            while (sent && receiver.Count().load(std::memory_order_acquire) < count)
                link.IsConnected(); // lets the socket hand over what is still buffered
            if (sent)
                rate = double(size) * count / Seconds(start) / 1e6;
        }
    }
    LinkChaChaStream::SetHelperCount(-1);
    return rate;
}

struct SideCase
{
    const char* name;
    std::function<double(int64_t, int)> run;
};

const SideCase kSides[] = {
    { "raw socket", RawSocketRate },
    { "link type 0", [](int64_t size, int count) { return LinkRate(0, -1, size, count); } },
    { "raw socket + OpenSSL", RawSealedRate },
    { "link type 3", [](int64_t size, int count) { return LinkRate(3, -1, size, count); } },
    { "link type 3, no helpers",
        [](int64_t size, int count) { return LinkRate(3, 0, size, count); } },
};
constexpr int kSideCount = int(sizeof kSides / sizeof kSides[0]);

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Per size: each side's median MB/s over the turns.
std::map<int64_t, std::array<double, kSideCount>>& Medians()
{
    static std::map<int64_t, std::array<double, kSideCount>> medians;
    return medians;
}

// Arg 0: message bytes; arg 1: turns (0: 5). Every side moves 256 MiB per turn (16 MiB for
// messages below 64 KiB).
void BM_LinkBesideRawFloors(benchmark::State& state)
{
    const int64_t size = state.range(0);
    const int turns = state.range(1) > 0 ? int(state.range(1)) : 5;
    const int64_t bytesPerTurn = size >= (64 << 10) ? int64_t(256) << 20 : int64_t(16) << 20;
    const int count = int(std::max<int64_t>(1, bytesPerTurn / size));
    std::array<std::vector<double>, kSideCount> rates;
    for (auto _ : state) {
        for (int turn = 0; turn < turns; ++turn) {
            for (int k = 0; k < kSideCount; ++k) {
                const int side = (turn + k) % kSideCount;
                rates[size_t(side)].push_back(kSides[side].run(size, count));
            }
        }
    }
    auto& medians = Medians()[size];
    for (int side = 0; side < kSideCount; ++side) {
        medians[size_t(side)] = Median(rates[size_t(side)]);
        std::string name = kSides[side].name;
        std::replace(name.begin(), name.end(), ' ', '_');
        state.counters[name + "_MBps"] = medians[size_t(side)];
    }
}
BENCHMARK(BM_LinkBesideRawFloors)
    ->Args({ 1 << 10, 0 })
    ->Args({ 64 << 10, 0 })
    ->Args({ 1 << 20, 0 })
    ->Args({ 4 << 20, 0 })
    ->ArgNames({ "bytes", "turns" })
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

const int kSideSizes[] = { 64 << 10, 1 << 20 };
// One side alone: no cipher, and type 3 with and without helpers.
struct LinkCase
{
    int cipher;
    int helpers;
};
const LinkCase kSideCases[] = { { 0, -1 }, { 3, -1 }, { 3, 0 } };

void RegisterSidesAlone()
{
    for (int bytes : kSideSizes) {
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

void PrintTable()
{
    if (Medians().empty())
        return;
    std::printf("\nMedians of the turns, MB/s of payload (helpers by default: %d)\n",
        LinkChaChaStream::HelperCount());
    std::printf("%-8s", "bytes");
    for (const SideCase& side : kSides)
        std::printf(" %24s", side.name);
    std::printf("\n");
    for (const auto& [size, medians] : Medians()) {
        std::printf("%-8lld", (long long)size);
        for (double rate : medians)
            std::printf(" %24.1f", rate);
        std::printf("\n");
    }
    std::printf("\n%-44s %10s %10s %8s %8s\n", "goal", "link", "floor", "ratio", "wanted");
    const auto line = [](const char* what, int64_t size, int link, int floor, double wanted) {
        const auto it = Medians().find(size);
        if (it == Medians().end() || it->second[size_t(floor)] <= 0)
            return;
        const double ratio = it->second[size_t(link)] / it->second[size_t(floor)];
        std::printf("%-44s %10.1f %10.1f %8.3f %8.2f %s\n", what, it->second[size_t(link)],
            it->second[size_t(floor)], ratio, wanted, ratio >= wanted ? "met" : "MISSED");
    };
    line("type 0 / raw socket, 64 KiB", 64 << 10, 1, 0, 0.95);
    line("type 0 / raw socket, 1 MiB", 1 << 20, 1, 0, 0.95);
    line("type 3 / raw socket + OpenSSL, 64 KiB", 64 << 10, 3, 2, 0.8);
    line("type 3 / raw socket + OpenSSL, 1 MiB", 1 << 20, 3, 2, 1.0);
    line("type 3 no helpers / raw + OpenSSL, 64 KiB", 64 << 10, 4, 2, 0.0);
    line("type 3 no helpers / raw + OpenSSL, 1 MiB", 1 << 20, 4, 2, 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RegisterSidesAlone();
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    benchmark::Shutdown();
    return 0;
}

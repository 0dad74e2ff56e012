// A second process for the framed-link tests: one link end that echoes every message back.
//
//   qorvnet_peer server|client tcp|udp <port> <cipher type> <key text> [idle ms]
//
// As server it serves 127.0.0.1:<port> and prints "ready" once it listens; as client it
// connects to 127.0.0.1:<port> and first sends "hello" (type 1). Every message comes back with
// its type; type 100 comes back in chunks of 100 bytes, type 0xFE comes back twice without a
// pause, type 0xFD comes back with its bytes reversed (so a cipher that both ends get wrong the
// same way cannot pass), type 0xFF ends the program (exit 0). Exit 2 after <idle ms> without a
// message, 3 when a reply fails.
#include "io/link/QorvNet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t kChunkedType = 100;
constexpr uint8_t kBurstType = 0xFE;
constexpr uint8_t kReverseType = 0xFD;
constexpr uint8_t kQuitType = 0xFF;

bool Reply(QorvNet& link, uint8_t type, const uint8_t* payload, int64_t length)
{
    uint8_t* out = link.SendBuf(length);
    std::memmove(out, payload, size_t(length));
    const int64_t chunk = type == kChunkedType ? 100 : 0;
    const int64_t sent = link.SendData(type, length, chunk);
    if (sent != length) {
        std::fprintf(stderr, "qorvnet_peer: reply of %lld bytes sent %lld\n",
            static_cast<long long>(length), static_cast<long long>(sent));
        return false;
    }
    return true;
}

int Serve(QorvNet& link, int idleMs)
{
    int64_t lastMessage = QorvNet::GetElapsedTime();
    for (;;) {
        uint8_t type = 0;
        uint8_t* payload = nullptr;
        const int64_t length = link.RecvData(type, payload);
        if (length <= 0) {
            if (QorvNet::GetElapsedTime() - lastMessage > idleMs)
                return 2;
            QorvNet::Sleep(1);
            continue;
        }
        lastMessage = QorvNet::GetElapsedTime();
        if (type == kQuitType)
            return 0;
        // The payload is copied into the send buffer before anything else touches the link.
        const int repeats = type == kBurstType ? 2 : 1;
        QByteArray copy(reinterpret_cast<const char*>(payload), int(length));
        if (type == kReverseType)
            std::reverse(copy.begin(), copy.end());
        for (int i = 0; i < repeats; ++i)
            if (!Reply(link, type, reinterpret_cast<const uint8_t*>(copy.constData()), length))
                return 3;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: qorvnet_peer server|client tcp|udp port cipher key [idle]\n");
        return 1;
    }
    const bool server = std::strcmp(argv[1], "server") == 0;
    const bool tcp = std::strcmp(argv[2], "tcp") == 0;
    const int port = std::atoi(argv[3]);
    const int cipher = std::atoi(argv[4]);
    const QString key = QString::fromUtf8(argv[5]);
    const int idleMs = argc > 6 ? std::atoi(argv[6]) : 20000;

    QorvNet link(cipher, key, tcp, 0);
    if (server) {
        link.InitServer("127.0.0.1", port, 20);
        std::printf("ready\n");
        std::fflush(stdout);
    } else {
        link.InitClient(0, "127.0.0.1", port, 2000);
        if (link.WaitForConnection(10000) != 1)
            return 2;
        const char hello[] = "hello";
        if (!Reply(link, 1, reinterpret_cast<const uint8_t*>(hello), 5))
            return 3;
    }
    return Serve(link, idleMs);
}

/*
 * Drives QorvNet links over loopback sockets, against plain Qt sockets or a second link, and
 * checks both the bytes on the wire and what RecvData hands out. A frame is a 12-byte header, the
 * payload and an 8-byte trailer; a message sent in chunks has a trailer after each chunk, and the
 * receiver echoes it before the next chunk goes out. Put fills the send buffer, SendData sends it,
 * and Receive polls the receiving link. A chunked send waits for its echoes, so its peer runs on
 * another thread.
 */
#include "LinkTestFrames.h"
#include "LinkTestPorts.h"
#include "io/link/QorvNet.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace LinkTestFrames;
using LinkTestPorts::FreeTcpPort;
using LinkTestPorts::FreeUdpPort;
using LinkTestPorts::PollUntil;

const QHostAddress kLoopback(QHostAddress::LocalHost);

// Only fills the link's buffer; the SendData that follows has to name the same length. The pointer
// is fetched anew on each call, since SendBuf may have to grow the buffer first.
void Put(QorvNet& link, const QByteArray& payload)
{
    std::memcpy(link.SendBuf(payload.size()), payload.constData(), size_t(payload.size()));
}

// Polls RecvData until a message arrives; empty on time-out.
QByteArray Receive(QorvNet& link, uint8_t* type = nullptr, int boundMs = 10000)
{
    QByteArray message;
    PollUntil(
        [&] {
            uint8_t got = 0;
            uint8_t* payload = nullptr;
            const int64_t length = link.RecvData(got, payload);
            if (length <= 0)
                return false;
            // The test keeps its own copy, so the message stays valid whatever later RecvData
            // calls do with the link's memory.
            message = QByteArray(reinterpret_cast<const char*>(payload), int(length));
            if (type)
                *type = got;
            return true;
        },
        boundMs);
    return message;
}

// A link connected over TCP to a plain socket of the test, both on this thread.
struct TcpPair
{
    // Port 0 lets the system pick a free port, which the link then connects to. The listener has
    // to accept before raw exists, and the link is polled last because its own side of the
    // connection may be noticed later.
    TcpPair()
    {
        listener.listen(kLoopback, 0);
        link.InitClient(0, "127.0.0.1", listener.serverPort(), 1000);
        listener.waitForNewConnection(1000);
        raw.reset(listener.nextPendingConnection());
        PollUntil([&] { return link.IsConnected(); });
    }
    void Write(const QByteArray& bytes)
    {
        raw->write(bytes);
        raw->waitForBytesWritten(1000);
    }
    QByteArray Read(int count)
    {
        QByteArray got;
        PollUntil([&] {
            // No event loop runs in these tests, so the socket takes in bytes only while it is
            // being waited on.
            raw->waitForReadyRead(1);
            // Asks for no more than is still missing, so bytes beyond count stay in the socket for
            // a later check.
            got += raw->read(count - got.size());
            return got.size() >= count;
        });
        return got;
    }
    QTcpServer listener;
    QorvNet link { 0, QString(), true, 0 };
    // Owned by this pointer but also a Qt child of listener. Being declared after listener, it is
    // destroyed first and so leaves the server's child list; in the other order the socket would
    // be deleted twice.
    std::unique_ptr<QTcpSocket> raw;
};

// A link serving over UDP and a plain socket of the test that speaks to it.
struct UdpPair
{
    // The plain socket gets its own port from the system, while the link serves on a port found
    // free beforehand. Write needs that number, so it is kept in port.
    UdpPair()
    {
        raw.bind(kLoopback, 0);
        port = FreeUdpPort();
        link.InitServer("127.0.0.1", port, 100);
    }
    void Write(const QByteArray& datagram) { raw.writeDatagram(datagram, kLoopback, port); }
    QUdpSocket raw;
    quint16 port = 0;
    QorvNet link { 0, QString(), false, 0 };
};

// The 21 bytes are 12 of header, 1 of payload and 8 of trailer.
TEST(QorvNet, oneBytePayload_goesOutAsOne21ByteSend)
{
    TcpPair tcp;
    Put(tcp.link, "Z");
    EXPECT_EQ(tcp.link.SendData(7, 1, 0), 1);
    EXPECT_EQ(tcp.Read(21), Wire(7, "Z"));
}

TEST(QorvNet, oneBytePayload_overUdpIsOne21ByteDatagram)
{
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(kLoopback, 0));
    QorvNet link(0, QString(), false, 0);
    link.InitClient(0, "127.0.0.1", peer.localPort(), 100);
    // The datagram waits in the peer's socket, which was bound before the send, so no second
    // thread is needed.
    Put(link, "Z");
    EXPECT_EQ(link.SendData(0x42, 1, 0), 1);
    ASSERT_TRUE(PollUntil([&] { return peer.hasPendingDatagrams(); }));
    QByteArray datagram(int(peer.pendingDatagramSize()), '\0');
    peer.readDatagram(datagram.data(), datagram.size());
    EXPECT_EQ(datagram, Wire(0x42, "Z"));
}

TEST(QorvNet, zeroLength_sendsNothingAndClearsThePreviousMessage)
{
    TcpPair tcp;
    Put(tcp.link, "abc");
    ASSERT_EQ(tcp.link.SendData(1, 3, 0), 3);
    // A zero length is no error: it returns 0, but it also makes the link forget "abc", so
    // SendPrevData has nothing left to repeat.
    EXPECT_EQ(tcp.link.SendData(1, 0, 0), 0);
    EXPECT_EQ(tcp.link.SendPrevData(), 0);
    EXPECT_EQ(tcp.Read(23), Wire(1, "abc"));
    // The 23 bytes of "abc" (12 + 3 + 8) are already drained. This gives a stray frame up to 100
    // ms to turn up before the socket is declared empty.
    tcp.raw->waitForReadyRead(100);
    EXPECT_EQ(tcp.raw->bytesAvailable(), 0);
}

TEST(QorvNet, sendPrevData_repeatsTheLastMessageWhole)
{
    TcpPair tcp;
    Put(tcp.link, "again");
    ASSERT_EQ(tcp.link.SendData(9, 5, 0), 5);
    // Works without filling the send buffer again and returns the payload length, 5, not the 25
    // bytes of the frame.
    EXPECT_EQ(tcp.link.SendPrevData(), 5);
    EXPECT_EQ(tcp.Read(2 * 25), Wire(9, "again") + Wire(9, "again"));
}

TEST(QorvNet, lengthBeyondTheSendBuffer_isRefused)
{
    QorvNet link(0, QString(), true, 0);
    link.SendBuf(10);
    // One byte past the capacity gives -1. A zero-length send gives 0 instead, so callers can tell
    // the two apart.
    EXPECT_EQ(link.SendData(1, link.SendBufSize() + 1, 0), -1);
}

TEST(QorvNet, buffersGrowWithHeadroomAndOnlyGrow)
{
    QorvNet link(0, QString(), true, 0);
    // A new link starts with 3 bytes in either buffer. A request that does not fit is met with
    // 1024 bytes more than asked, and a smaller request later leaves the size alone.
    EXPECT_EQ(link.SendBufSize(), 3);
    EXPECT_EQ(link.RecvBufSize(), 3);
    ASSERT_NE(link.SendBuf(5000), nullptr);
    EXPECT_EQ(link.SendBufSize(), 5000 + 1024);
    link.SendBuf(100);
    EXPECT_EQ(link.SendBufSize(), 5000 + 1024);
    ASSERT_NE(link.RecvBuf(2048), nullptr);
    EXPECT_EQ(link.RecvBufSize(), 2048 + 1024);
    // Adding the 1024 bytes of headroom to INT64_MAX would overflow, so the request has to be
    // turned down before any such sum is used.
    EXPECT_EQ(link.SendBuf(INT64_MAX), nullptr); // refused, the old buffer stays
    EXPECT_EQ(link.RecvBuf(INT64_MAX), nullptr);
    EXPECT_EQ(link.SendBufSize(), 5000 + 1024);
    EXPECT_EQ(QorvNet::HeaderSize(), 12);
}

TEST(QorvNet, twoMessagesInOneWrite_areBothReceived)
{
    TcpPair tcp;
    // TCP may deliver both frames to a single read. The link has to stop at the end of the first,
    // after 25 bytes, and keep the other 3020 for the next RecvData.
    tcp.Write(Wire(1, "first") + Wire(2, Pattern(3000)));
    uint8_t type = 0;
    EXPECT_EQ(Receive(tcp.link, &type), QByteArray("first"));
    EXPECT_EQ(type, 1);
    EXPECT_EQ(Receive(tcp.link, &type), Pattern(3000));
    EXPECT_EQ(type, 2);
}

TEST(QorvNet, messagesSentRightBeforeTheClose_areAllReceived)
{
    TcpPair tcp;
    tcp.Write(Wire(1, Pattern(5000, 1)) + Wire(2, Pattern(7000, 2)));
    // The bytes are already written when the socket closes, so the link finds two full frames
    // followed by the end of the stream. Noticing the close must not throw away what was received
    // before it.
    tcp.raw->disconnectFromHost();
    tcp.raw.reset();
    QThread::msleep(50); // the close has surely arrived before the first read
    EXPECT_EQ(Receive(tcp.link), Pattern(5000, 1));
    EXPECT_EQ(Receive(tcp.link), Pattern(7000, 2));
}

// Bad frames over either transport: reception stays blocked, whatever follows, until flushed.
class BlockingFrames : public ::testing::TestWithParam<bool>
{
};

// TcpPair and UdpPair share no base class, only a Write method and a link member. The check is
// therefore a generic lambda, compiled once for each pair.
template <typename Check> void OverEitherTransport(bool tcp, const Check& check)
{
    if (tcp) {
        TcpPair pair;
        check(pair);
    } else {
        UdpPair pair;
        check(pair);
    }
}

TEST_P(BlockingFrames, badHeader_blocksReceptionUntilFlush)
{
    QByteArray garbage = Wire(1, "garbage here");
    // Spoils the first byte of the header; the rest of the frame stays well formed.
    garbage[0] = 0x00;
    auto check = [&](auto& pair) {
        pair.Write(garbage);
        pair.Write(Wire(2, "good but too late"));
        uint8_t type = 0;
        // The link reads only while it is polled, so this call is also what makes it meet the bad
        // frame. The good frame behind it must not come out within the 300 ms either.
        EXPECT_EQ(Receive(pair.link, &type, 300), QByteArray());
        EXPECT_TRUE(pair.link.IsReceptionBlocked());
        // Lifts the block and discards what was held. The next frame is written only now, so it
        // starts at a clean frame boundary on a stream as well.
        pair.link.FlushRecvBuf();
        EXPECT_FALSE(pair.link.IsReceptionBlocked());
        pair.Write(Wire(3, "after the flush"));
        EXPECT_EQ(Receive(pair.link, &type), QByteArray("after the flush"));
        EXPECT_EQ(type, 3);
    };
    OverEitherTransport(GetParam(), check);
}

TEST_P(BlockingFrames, tooLargeAnnouncedLength_isRefusedWithoutAllocating)
{
    // The header announces 2^40 bytes, of which only 200 follow. A link that believed the length
    // would try to make room for all of it at once.
    const int64_t huge = int64_t(1) << 40;
    auto check = [&](auto& pair) {
        const int64_t before = pair.link.RecvBufSize();
        pair.Write(Header(1, huge) + Pattern(200));
        EXPECT_EQ(Receive(pair.link, nullptr, 300), QByteArray());
        EXPECT_TRUE(pair.link.IsReceptionBlocked());
        // Some growth is allowed for ordinary reading; the bound of 64 KiB only rules out growth
        // by the announced size.
        EXPECT_LT(pair.link.RecvBufSize(), before + 64 * 1024);
    };
    OverEitherTransport(GetParam(), check);
}

INSTANTIATE_TEST_SUITE_P(Transports, BlockingFrames, ::testing::Values(true, false),
    [](const auto& info) { return info.param ? "tcp" : "udp"; });

// A plain UDP peer on its own thread that takes one chunked message, echoing every chunk but
// the last, and records the datagram sizes. With `ownMessage` it sends a message of its own
// before its first echo.
std::vector<int> RunUdpChunkPeer(QUdpSocket& socket, const QByteArray& ownMessage)
{
    std::vector<int> sizes;
    int64_t frameBytes = 0;
    // -1 means the header has not been seen yet. It also keeps the loop condition true at the
    // start, when frameBytes is still 0.
    int64_t frameSize = -1;
    while (frameBytes != frameSize) {
        // Giving up after the time-out returns the sizes seen so far, so a lost datagram shows as
        // a failed comparison and not as a hang.
        if (!PollUntil([&] { return socket.hasPendingDatagrams(); }))
            break;
        QHostAddress from;
        quint16 fromPort = 0;
        QByteArray datagram(int(socket.pendingDatagramSize()), '\0');
        socket.readDatagram(datagram.data(), datagram.size(), &from, &fromPort);
        sizes.push_back(datagram.size());
        // The payload length sits at offset 4 of the header as 8 bytes, and the 12 header bytes
        // are added to it. The first datagram therefore has to hold the whole header. A payload of
        // 300 gives a frame of 312.
        if (frameSize < 0)
            std::memcpy(&frameSize, datagram.constData() + 4, 8), frameSize += 12;
        // Trailers do not count towards the frame. For 312 bytes in chunks of 100 the sum goes
        // 100, 200, 300, 312 and the loop ends.
        frameBytes += datagram.size() - 8;
        if (sizes.size() == 1 && !ownMessage.isEmpty())
            socket.writeDatagram(ownMessage, from, fromPort);
        // The echo is the last 8 bytes of the datagram, sent back unchanged. After the final chunk
        // the sum equals frameSize, so nothing is sent for it.
        if (frameBytes < frameSize)
            socket.writeDatagram(datagram.right(8), from, fromPort);
    }
    return sizes;
}

// Sends one message from `link` to a plain UDP peer on its own thread (RunUdpChunkPeer) and
// answers the sizes of the datagrams the peer saw.
std::vector<int> SendToUdpChunkPeer(QorvNet& link, const QByteArray& payload, int chunkLimit,
    const QByteArray& ownMessage = QByteArray())
{
    const quint16 port = FreeUdpPort();
    // Datagrams sent to a port nobody has bound yet are lost, so the link may send only after the
    // peer has signalled that it is bound.
    std::promise<void> bound;
    auto sizes = std::async(std::launch::async, [&] {
        // Created inside the task because a Qt socket has to be used on the thread that it belongs
        // to.
        QUdpSocket socket;
        socket.bind(kLoopback, port);
        // Leaves room for several datagrams of about 60000 bytes should the peer thread fall
        // behind.
        socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
        bound.set_value();
        return RunUdpChunkPeer(socket, ownMessage);
    });
    bound.get_future().wait();
    link.InitClient(0, "127.0.0.1", port, 100);
    Put(link, payload);
    EXPECT_EQ(link.SendData(1, payload.size(), chunkLimit), payload.size());
    return sizes.get();
}

TEST(QorvNet, chunkLimit100_sendsFourPiecesAndWaitsForThreeEchoes)
{
    QorvNet link(0, QString(), false, 0);
    // The limit counts frame bytes, header included and trailer excluded. The 312 bytes split into
    // 100, 100, 100 and 12, and each piece gains 8 bytes of trailer.
    EXPECT_EQ(
        SendToUdpChunkPeer(link, Pattern(300), 100), (std::vector<int> { 108, 108, 108, 20 }));
}

TEST(QorvNet, udpMessageOf100000Bytes_goesOutIn60000ByteChunks)
{
    QorvNet link(0, QString(), false, 0);
    // A limit of 0 leaves the chunk size to the link. The frame has 100012 bytes, cut into 60000
    // and 40012, plus 8 for each trailer.
    EXPECT_EQ(SendToUdpChunkPeer(link, Pattern(100000), 0), (std::vector<int> { 60008, 40020 }));
}

TEST(QorvNet, peersMessageDuringTheEchoWait_isKeptForRecvData)
{
    QorvNet link(0, QString(), false, 0);
    // The peer's frame reaches the link while it is waiting for an 8-byte echo. The send must
    // still succeed, which the helper checks, and the frame must be put aside, not mistaken for
    // the echo or dropped.
    SendToUdpChunkPeer(link, Pattern(300), 100, Wire(5, "meanwhile"));
    uint8_t type = 0;
    EXPECT_EQ(Receive(link, &type), QByteArray("meanwhile"));
    EXPECT_EQ(type, 5);
}

TEST(QorvNet, peersMessageBeforeTheEchoOverTcp_isKeptForRecvData)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(kLoopback, 0));
    const quint16 port = listener.serverPort();
    // This listener only served to find a free port. The peer opens its own server on that port,
    // since the server has to live on the peer's thread.
    listener.close();
    auto peer = std::async(std::launch::async, [port] {
        QTcpServer server;
        server.listen(kLoopback, port);
        server.waitForNewConnection(5000);
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        if (!socket)
            return false;
        QByteArray held;
        // Header and first chunk (100 frame bytes + trailer), then the rest.
        for (int pieces = 0; pieces < 4;) {
            socket->waitForReadyRead(100);
            // A stream does not keep the pieces apart: one read may bring half a piece or more
            // than one, so the bytes are collected and cut by size.
            held += socket->readAll();
            // Three pieces of 100 frame bytes and one of 12, each with 8 bytes of trailer.
            const int pieceSize = pieces < 3 ? 108 : 20;
            if (held.size() < pieceSize)
                continue;
            const QByteArray trailer = held.mid(pieceSize - 8, 8);
            held.remove(0, pieceSize);
            // Puts a 31-byte frame into the stream ahead of the 8-byte echo. The link cannot take
            // the next 8 bytes for the echo; it has to recognise the frame and read past it.
            if (pieces == 0)
                socket->write(Wire(6, "my own news")); // before the echo
            if (pieces < 3)
                socket->write(trailer);
            socket->waitForBytesWritten(1000);
            ++pieces;
        }
        // Keeps the connection up for as long as 500 ms after the last piece, so the socket is not
        // closed the moment the link finishes sending.
        socket->waitForReadyRead(500);
        return true;
    });
    QorvNet link(0, QString(), true, 0);
    link.InitClient(0, "127.0.0.1", port, 2000);
    ASSERT_EQ(link.WaitForConnection(5000), 1);
    Put(link, Pattern(300));
    EXPECT_EQ(link.SendData(1, 300, 100), 300);
    uint8_t type = 0;
    EXPECT_EQ(Receive(link, &type), QByteArray("my own news"));
    EXPECT_EQ(type, 6);
    EXPECT_TRUE(peer.get());
}

TEST(QorvNet, chunkLimitBelowTheHeader_failsTheFirstEchoWait)
{
    const quint16 port = FreeTcpPort();
    std::atomic<bool> stop { false };
    std::promise<void> listening;
    auto receiver = std::async(std::launch::async, [&] {
        QorvNet server(0, QString(), true, 0);
        server.InitServer("127.0.0.1", port, 10);
        listening.set_value();
        int64_t last = 0;
        while (!stop) {
            uint8_t type = 0;
            uint8_t* payload = nullptr;
            // Keeps the highest result seen, so a single complete message would leave a value
            // above 0 even if later polls return nothing.
            last = std::max(last, server.RecvData(type, payload));
            QorvNet::Sleep(1);
        }
        return last;
    });
    listening.get_future().wait();
    QorvNet link(0, QString(), true, 0);
    link.InitClient(0, "127.0.0.1", port, 2000);
    ASSERT_EQ(link.WaitForConnection(5000), 1);
    Put(link, Pattern(50));
    // With a limit of 8 the first piece carries only 8 of the 12 header bytes, which is too little
    // to read the payload length from. No valid echo comes back, and SendData reports 0, not -1.
    EXPECT_EQ(link.SendData(1, 50, 8), 0);
    EXPECT_EQ(link.SendPrevData(), 0); // the failed message is not remembered
    stop = true;
    EXPECT_EQ(receiver.get(), 0); // the receiver never saw a complete message
}

// Two links of this thread over TCP (single-chunk messages need no second thread).
struct LinkPair
{
    // The two ends take separate key texts so that tests can make them differ. Connecting does not
    // depend on the keys; they matter only once a payload is deciphered.
    LinkPair(int cipher, const QString& serverKey, const QString& clientKey)
        : server(cipher, serverKey, true, 0)
        , client(cipher, clientKey, true, 0)
    {
        const quint16 port = FreeTcpPort();
        server.InitServer("127.0.0.1", port, 10);
        client.InitClient(0, "127.0.0.1", port, 1000);
        PollUntil([&] { return server.IsConnected() && client.IsConnected(); });
    }
    QorvNet server;
    QorvNet client;
};

class CipheredLink : public ::testing::TestWithParam<int>
{
};

TEST_P(CipheredLink, samePlaintextTwice_givesTheSameCiphertextTwice)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(kLoopback, 0));
    QorvNet link(GetParam(), "key text", true, 0);
    link.InitClient(0, "127.0.0.1", listener.serverPort(), 1000);
    ASSERT_TRUE(listener.waitForNewConnection(1000));
    std::unique_ptr<QTcpSocket> raw(listener.nextPendingConnection());
    const QByteArray message = Pattern(64); // a multiple of 8 keeps Ascon at rate byte 0
    Put(link, message);
    ASSERT_EQ(link.SendData(2, 64, 0), 64);
    Put(link, message);
    ASSERT_EQ(link.SendData(2, 64, 0), 64);
    QByteArray wire;
    PollUntil([&] {
        raw->waitForReadyRead(1);
        wire += raw->readAll();
        // Each frame has 84 bytes: 12 of header, 64 of ciphertext and 8 of trailer.
        return wire.size() >= 2 * 84;
    });
    ASSERT_EQ(wire.size(), 2 * 84);
    const QByteArray first = wire.left(84);
    // Equal frames mean that the cipher starts from the same state for each message. The receiver
    // relies on this, as it too begins anew with every frame.
    EXPECT_EQ(first, wire.mid(84));
    EXPECT_EQ(first.left(12), Header(2, 64)); // header and trailer travel in the clear
    EXPECT_EQ(first.right(8), Int64Le(64));
    EXPECT_NE(first.mid(12, 64), message);
}

TEST_P(CipheredLink, keyTextBeyond32Characters_formsTheKeyOfItsFirst32)
{
    const QString longKey = QStringLiteral("0123456789abcdefghijklmnopqrstuvWXYZ-and-more");
    // The server gets exactly the first 32 characters and the client the full text; both must end
    // up with the same key.
    LinkPair pair(GetParam(), longKey.left(32), longKey);
    Put(pair.client, "read by the shorter key");
    ASSERT_EQ(pair.client.SendData(3, 23, 0), 23);
    EXPECT_EQ(Receive(pair.server), QByteArray("read by the shorter key"));
}

TEST_P(CipheredLink, differentKeys_doNotReadEachOther)
{
    LinkPair pair(GetParam(), "one key", "another key");
    Put(pair.client, "secret words");
    ASSERT_EQ(pair.client.SendData(3, 12, 0), 12);
    const QByteArray got = Receive(pair.server);
    // The framing is not enciphered, so the receiver still finds a complete message of the right
    // length. A wrong key shows only in the content, not as an error from RecvData.
    EXPECT_EQ(got.size(), 12);
    EXPECT_NE(got, QByteArray("secret words"));
}

// A message much larger than a send slice, in chunks that end inside slices, both ways: the
// receiver deciphers while the chunks arrive and echoes each trailer.
TEST_P(CipheredLink, largeChunkedMessage_crossesIntactBothWays)
{
    const quint16 port = FreeTcpPort();
    const int cipher = GetParam();
    // 1048589 bytes make a frame of 1048601, which a limit of 100000 cuts into 11 chunks, the last
    // of 48601 bytes. That means ten echoes in each direction.
    const QByteArray message = Pattern((1 << 20) + 13, 9);
    std::promise<void> listening;
    auto echoed = std::async(std::launch::async, [&] {
        QorvNet server(cipher, "large", true, 0);
        server.InitServer("127.0.0.1", port, 10);
        listening.set_value();
        const QByteArray got = Receive(server, nullptr, 20000);
        if (got.isEmpty())
            return int64_t(-1);
        // The server sends back what it deciphered, so the comparison at the client covers both
        // directions.
        Put(server, got);
        return server.SendData(4, got.size(), 100000);
    });
    listening.get_future().wait();
    QorvNet client(cipher, "large", true, 0);
    client.InitClient(0, "127.0.0.1", port, 2000);
    ASSERT_EQ(client.WaitForConnection(5000), 1);
    Put(client, message);
    ASSERT_EQ(client.SendData(4, message.size(), 100000), message.size());
    uint8_t type = 0;
    // This has to run before echoed.get(): the server's SendData is waiting for echoes that the
    // client gives only while it polls. Waiting for the server first would leave those echoes
    // unsent.
    const QByteArray back = Receive(client, &type, 20000);
    EXPECT_EQ(echoed.get(), message.size());
    EXPECT_EQ(type, 4);
    EXPECT_TRUE(back == message) << "the message came back changed";
}

// While one end waits for the echo of its first chunk of a large type-3 message (enciphered by
// the helper threads), the other sends a large message whole: the echo wait takes it in and
// deciphers it on the link's own thread, and both arrive intact. The whole exchange has to fit
// in the one-second echo wait, so the messages stay a few MiB.
TEST(QorvNet, largeTypeThreeMessageDuringAnEchoWait_bothArriveIntact)
{
    const int cipher = 3;
    const quint16 port = FreeTcpPort();
    const QByteArray fromServer = Pattern(2 * (1 << 20) + 5, 2);
    const QByteArray fromClient = Pattern(2 * (1 << 20) + 77, 3);
    std::promise<void> listening;
    auto served = std::async(std::launch::async, [&] {
        QorvNet server(cipher, "both ways", true, 0);
        server.InitServer("127.0.0.1", port, 10);
        listening.set_value();
        if (server.WaitForConnection(5000) != 1)
            return QByteArray("no connection");
        Put(server, fromServer);
        // Sent in one piece, so the server waits for no echo, but it returns the client's echo
        // only once it reaches Receive. The client must therefore keep reading during its own
        // wait, or a full socket could hold up both ends.
        if (server.SendData(5, fromServer.size(), 0) != fromServer.size())
            return QByteArray("send failed");
        return Receive(server, nullptr, 20000);
    });
    listening.get_future().wait();
    QorvNet client(cipher, "both ways", true, 0);
    client.InitClient(0, "127.0.0.1", port, 2000);
    ASSERT_EQ(client.WaitForConnection(5000), 1);
    Put(client, fromClient);
    // The frame of 2097241 bytes goes out in nine chunks, the last of 97241, with eight echo waits
    // between them.
    ASSERT_EQ(client.SendData(6, fromClient.size(), 250000), fromClient.size());
    // The server's message may already have come in during the send; it must still be handed out
    // here as an ordinary one.
    const QByteArray atClient = Receive(client, nullptr, 20000);
    EXPECT_TRUE(served.get() == fromClient) << "the server read something else";
    EXPECT_TRUE(atClient == fromServer) << "the client read something else";
}

// A large frame dropped half way by a flush (its bytes partly with the helpers) leaves the
// link ready for the next frame, which deciphers whole.
TEST(QorvNet, flushDuringALargeCipheredFrame_leavesTheNextFrameIntact)
{
    const QByteArray plain = Pattern(3 * (1 << 20) + 9, 12);
    // The ciphertext as a type-3 peer sends it, taken from a link writing to a plain socket.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(kLoopback, 0));
    QorvNet writer(3, "flushed", true, 0);
    writer.InitClient(0, "127.0.0.1", listener.serverPort(), 1000);
    ASSERT_TRUE(listener.waitForNewConnection(1000));
    std::unique_ptr<QTcpSocket> tap(listener.nextPendingConnection());
    Put(writer, plain);
    ASSERT_EQ(writer.SendData(7, plain.size(), 0), plain.size());
    QByteArray wire;
    PollUntil([&] {
        tap->waitForReadyRead(1);
        wire += tap->readAll();
        // The 20 extra bytes are the 12 of header and 8 of trailer.
        return wire.size() >= plain.size() + 20;
    });
    ASSERT_EQ(wire.size(), plain.size() + 20);

    QorvNet link(3, "flushed", true, 0);
    // Makes room for 4194304 bytes beforehand, more than the 3145757 of the frame.
    link.RecvBuf(4 << 20);
    QTcpServer front;
    ASSERT_TRUE(front.listen(kLoopback, 0));
    link.InitClient(0, "127.0.0.1", front.serverPort(), 1000);
    ASSERT_TRUE(front.waitForNewConnection(1000));
    std::unique_ptr<QTcpSocket> raw(front.nextPendingConnection());
    PollUntil([&] { return link.IsConnected(); });
    // Less than the whole frame, so each RecvData until the flush has to answer 0.
    raw->write(wire.left(2500000));
    uint8_t type = 0;
    uint8_t* payload = nullptr;
    PollUntil([&] {
        // Both ends share this thread, so writing and reading take turns. Waiting for the complete
        // write could stall once the socket buffers fill up with nobody reading.
        raw->waitForBytesWritten(1);
        EXPECT_EQ(link.RecvData(type, payload), 0);
        return raw->bytesToWrite() == 0;
    });
    for (int i = 0; i < 20; ++i) // takes in the rest, handing slices to the helpers
        EXPECT_EQ(link.RecvData(type, payload), 0);
    link.FlushRecvBuf();
    // The full frame follows on the same connection. Had the flush kept any of the first 2500000
    // bytes, the new header would be read as payload of the old frame.
    raw->write(wire);
    raw->waitForBytesWritten(1000);
    EXPECT_TRUE(Receive(link, &type) == plain);
    EXPECT_EQ(type, 7);
}

// Types 1 and 2 decipher a message as a whole, while type 3 can decipher it as the bytes arrive,
// so these tests cover both ways of receiving.
INSTANTIATE_TEST_SUITE_P(Types, CipheredLink, ::testing::Values(1, 2, 3),
    [](const auto& info) { return "cipher" + std::to_string(info.param); });

} // namespace

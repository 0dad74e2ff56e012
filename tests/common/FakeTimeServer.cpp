/*
 * Serves fixed 48-byte time answers on a loopback UDP port from a thread of its own. The
 * constructor builds the answer, starts the thread and waits, within a time limit, until the
 * thread has reported its port. The serving loop counts requests, keeps the first one and replies
 * as the script says. Atomics carry the port, the request count and the stop flag between the
 * threads, while a mutex guards the stored request.
 */
#include "FakeTimeServer.h"

#include "common/RealTimer.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtEndian>

namespace {
constexpr int kLifetimeMs = 10000;
}

FakeTimeServer::FakeTimeServer(Script script, quint32 seconds, quint32 fraction)
    : m_script(script)
    , m_answer(Answer(seconds, fraction))
    , m_thread(QThread::create([this] { Serve(); }))
{
    m_thread->start();
    const RealTimer bindWait(kLifetimeMs);
    while (!m_ready.load() && !bindWait.IsTimeout())
        QThread::msleep(1);
}

FakeTimeServer::~FakeTimeServer()
{
    // The loop checks this flag between waits of at most 10 ms, so the join is short. It must
    // finish before the members that the thread uses are destroyed.
    m_stop = true;
    m_thread->wait();
}

QByteArray FakeTimeServer::FirstRequest() const
{
    QMutexLocker lock(&m_mutex);
    return m_firstRequest;
}

QByteArray FakeTimeServer::Answer(quint32 seconds, quint32 fraction)
{
    QByteArray answer(48, '\0');
    answer[0] = char(0x1C); // leap indicator 0, version 3, mode 4: server
    // Bytes 40 to 47 are NTP's transmit timestamp: whole seconds, then the fraction, both in
    // network byte order.
    qToBigEndian(seconds, reinterpret_cast<uchar*>(answer.data()) + 40);
    qToBigEndian(fraction, reinterpret_cast<uchar*>(answer.data()) + 44);
    return answer;
}

void FakeTimeServer::Serve()
{
    // The sockets are created here, not in the constructor, because a Qt socket belongs to the
    // thread that makes it.
    QUdpSocket socket;
    QUdpSocket otherPort;
    socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    otherPort.bind(QHostAddress(QHostAddress::LocalHost), 0);
    m_port = socket.localPort();
    // Set after the port, since the constructor stops waiting as soon as it sees this flag.
    m_ready = true;

    const RealTimer lifetime(kLifetimeMs);
    while (!m_stop.load() && !lifetime.IsTimeout()) {
        if (!socket.waitForReadyRead(10))
            continue;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram request = socket.receiveDatagram();
            const int count = ++m_requests;
            if (count == 1) {
                QMutexLocker lock(&m_mutex);
                m_firstRequest = request.data();
            }
            const QHostAddress to = request.senderAddress();
            const quint16 port = request.senderPort();
            switch (m_script) {
            case Script::Answer:
                socket.writeDatagram(m_answer, to, port);
                break;
            case Script::Silent:
                break;
            case Script::ShortThenAnswer:
                socket.writeDatagram(m_answer.left(47), to, port);
                socket.writeDatagram(m_answer, to, port);
                break;
            case Script::ShortOnly:
                socket.writeDatagram(m_answer.left(47), to, port);
                break;
            case Script::FromAnotherPort:
                otherPort.writeDatagram(m_answer, to, port);
                break;
            case Script::SecondRequestOnly:
                if (count == 2)
                    socket.writeDatagram(m_answer, to, port);
                break;
            }
        }
    }
}

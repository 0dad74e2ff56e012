#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <memory>

// A time server on loopback for one test. It answers on its own thread as its script says and
// stops at destruction, or by itself after a few seconds so no test can hang on it.
class FakeTimeServer
{
public:
    enum class Script {
        Answer, // one 48-byte answer per request
        Silent, // never answers
        ShortThenAnswer, // a 47-byte datagram, then the answer
        ShortOnly, // only a 47-byte datagram
        FromAnotherPort, // the answer, but sent from another port
        SecondRequestOnly, // answers only the second request
    };

    FakeTimeServer(Script script, quint32 seconds, quint32 fraction);
    ~FakeTimeServer();

    QHostAddress Address() const { return QHostAddress(QHostAddress::LocalHost); }
    quint16 Port() const { return m_port; }
    int Requests() const { return m_requests.load(); }
    QByteArray FirstRequest() const;

    static QByteArray Answer(quint32 seconds, quint32 fraction);

private:
    void Serve();

    const Script m_script;
    const QByteArray m_answer;
    std::atomic<quint16> m_port { 0 };
    std::atomic<bool> m_ready { false };
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_requests { 0 };
    mutable QMutex m_mutex;
    QByteArray m_firstRequest; // guarded by m_mutex
    std::unique_ptr<QThread> m_thread;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QorvNet;
class RtvClientServer;

// A small remote-view client: connects to one port of a panel's remote-view server, receives
// frames, and with control clicks points and presses keys by sending the state a user's mouse
// and keyboard would give. It speaks through the server class's client role (its request and
// reply steps and its control state), over a link of its own, one request at a time.
//
// Threads: the thread that made it.
class RtvClientTool
{
public:
    struct Options
    {
        QString host = QStringLiteral("127.0.0.1");
        int port = 0;
        bool tcp = true;
        bool cipher = false;
        QString passPhrase;
        int scale = 100;
        int quality = 80;
        bool fullScreen = false;
        bool control = false;
        bool systemEvents = false;
        int width = 0; // window size asked for with control, 0 = none
        int height = 0;
        int stepMs = 200; // between two requests that carry input (the panel replays per tick)
        int replyWaitMs = 5000;
    };

    struct Frame
    {
        int width = 0;
        int height = 0;
        int controlState = 0;
        QByteArray jpeg;
    };

    explicit RtvClientTool(const Options& options);
    ~RtvClientTool();

    // One request with the state as it stands, and its reply; false when none came in time.
    bool Exchange(Frame& frame);
    // Moves to (x, y) in pixels of `frame`, presses and releases the left button.
    bool Click(const Frame& frame, int x, int y, Frame& after);
    // Presses and releases one key, given as a key name ("Return", "F5", "Ctrl+S") or as one
    // character.
    bool PressKey(const QString& key, Frame& after);

    // The pointer coordinate (0..10000) of pixel `pixel` across a frame `size` pixels wide.
    static int PointerFromPixel(int pixel, int size);
    // A key name or one character as a Qt key code, its modifiers and its text.
    static bool ParseKey(const QString& key, int& code, unsigned& modifiers, char& text);

private:
    bool ExchangeAfterStep(Frame& frame);

    Options m_options;
    std::unique_ptr<RtvClientServer> m_rtv;
    std::unique_ptr<QorvNet> m_link;
};

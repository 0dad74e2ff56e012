/*
 * Fetches frames from a remote-view server and plays mouse and key input to it. Click and PressKey
 * only change the control state held by the server class object; that state travels with the next
 * request, so each change is followed by an exchange of its own. Exchange sends one request and
 * polls the link until a reply or the deadline.
 */
#include "tools/rtvclient/RtvClientTool.h"

#include "app/remote/RtvClientServer.h"
#include "io/link/QorvNet.h"

#include <QKeySequence>
#include <QThread>
#include <algorithm>
#include <chrono>

namespace {

constexpr int kCipherAcorn = 1;
constexpr int kNoCipher = 0;
constexpr int kConnectWaitMs = 2000;
constexpr int64_t kRequestBuffer = 2048;
constexpr int64_t kReplyBuffer = 5000000;

// The text a named key types.
char NamedKeyText(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return '\r';
    case Qt::Key_Tab:
        return '\t';
    case Qt::Key_Backspace:
        return '\b';
    case Qt::Key_Escape:
        return '\x1b';
    case Qt::Key_Space:
        return ' ';
    default:
        return 0;
    }
}

} // namespace

RtvClientTool::RtvClientTool(const Options& options)
    : m_options(options)
    , m_rtv(std::make_unique<RtvClientServer>(nullptr))
    , m_link(std::make_unique<QorvNet>(
          options.cipher ? kCipherAcorn : kNoCipher, options.passPhrase, options.tcp, 0))
{
    m_link->InitClient(0, options.host, options.port, kConnectWaitMs);
    m_link->SendBuf(kRequestBuffer);
    m_link->RecvBuf(kReplyBuffer);
}

RtvClientTool::~RtvClientTool() = default;

bool RtvClientTool::Exchange(Frame& frame)
{
    const Options& o = m_options;
    if (!m_rtv->Client_SendRequestToServer(m_link.get(), o.fullScreen, o.systemEvents, o.control,
            o.control ? o.width : 0, o.control ? o.height : 0, 2, o.scale, o.quality))
        return false;
    // The steady clock keeps the deadline right when the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.replyWaitMs);
    while (std::chrono::steady_clock::now() < end) {
        uchar* jpeg = nullptr;
        const int length
            = m_rtv->Client_RecvServerResponse(m_link.get(), frame.width, frame.height, &jpeg);
        if (length > 0) {
            // Makes a deep copy, so the frame does not depend on the receive memory that the next
            // reply may reuse.
            frame.jpeg = QByteArray(reinterpret_cast<const char*>(jpeg), length);
            frame.controlState = m_rtv->LastReplyControlState();
            return true;
        }
        QThread::msleep(1);
    }
    return false;
}

bool RtvClientTool::ExchangeAfterStep(Frame& frame)
{
    // A negative step would turn into a huge unsigned wait, hence the lower bound of 0.
    QThread::msleep(ulong(std::max(m_options.stepMs, 0)));
    return Exchange(frame);
}

// Pixel 40 of 640 gives 400638 / 639 = 626, and 626 * 639 / 10000 rounds down to 40 again; 625
// would land on 39. Pixels outside the frame are clamped to its edge, and a size below 2 returns
// early because the span would not be a usable divisor.
int RtvClientTool::PointerFromPixel(int pixel, int size)
{
    if (size < 2)
        return 0;
    const int64_t span = size - 1;
    // Rounded up, so that the server's rounding down lands on the pixel itself.
    const int64_t value = (int64_t(std::clamp(pixel, 0, size - 1)) * 10000 + span - 1) / span;
    return int(std::min<int64_t>(value, 10000));
}

// Move, press and release are three separate requests, so the pointer is in place before the
// button goes down. On success `after` holds the frame that followed the release.
bool RtvClientTool::Click(const Frame& frame, int x, int y, Frame& after)
{
    m_rtv->SetMousePos(PointerFromPixel(x, frame.width), PointerFromPixel(y, frame.height));
    if (!ExchangeAfterStep(after))
        return false;
    m_rtv->SetMouseButtons(1);
    if (!ExchangeAfterStep(after))
        return false;
    m_rtv->SetMouseButtons(0);
    return ExchangeAfterStep(after);
}

bool RtvClientTool::ParseKey(const QString& key, int& code, unsigned& modifiers, char& text)
{
    // "a" gives code 65, no modifier and text 'a'; "A" gives the same code with Shift and text
    // 'A'.
    if (key.size() == 1 && key.at(0).unicode() < 128 && key.at(0).isPrint()) {
        const char character = char(key.at(0).unicode());
        code = QChar(character).toUpper().unicode(); // letters' Qt codes are the capitals
        modifiers = QChar(character).isUpper() ? unsigned(Qt::ShiftModifier) : 0u;
        text = character;
        return true;
    }
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    // Sequences of several chords are refused, since one press and release can carry only one.
    if (sequence.count() != 1 || sequence[0] == Qt::Key_unknown)
        return false;
    // The combined value holds key and modifiers in separate bits: "Ctrl+S" splits into the code
    // of S and the Control modifier, with text 0.
    code = sequence[0] & ~int(Qt::KeyboardModifierMask);
    modifiers = unsigned(sequence[0] & int(Qt::KeyboardModifierMask));
    text = NamedKeyText(code);
    return code != 0;
}

bool RtvClientTool::PressKey(const QString& key, Frame& after)
{
    int code = 0;
    unsigned modifiers = 0;
    char text = 0;
    // An unknown name returns here, before the control state is touched or a request is sent.
    if (!ParseKey(key, code, modifiers, text))
        return false;
    m_rtv->SetKey(text, code, modifiers, true);
    if (!ExchangeAfterStep(after))
        return false;
    m_rtv->SetKey(text, code, modifiers, false);
    return ExchangeAfterStep(after);
}

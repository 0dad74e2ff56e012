/*
 * Copies the application's keyboard and mouse events into the model blocks of armed controls. The
 * event filter sorts events by type and hands them to a handler, which works out the new state
 * once and applies it to the blocks through ForEachArmedBlock. Key, button and pointer words hold
 * a state, so handling the same event twice changes nothing; the wheel word is a running sum and
 * needs the check for repeated deliveries.
 */
#include "app/views/controls/KbMouseCapture.h"

#include "app/views/controls/KBControl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

namespace {

// A QPointer turns null when the application object deletes the capture, so a control destroyed
// after that finds none installed and skips Unregister.
QPointer<KbMouseCapture> g_installed;

int32_t Load(const int32_t* word)
{
    return __atomic_load_n(word, __ATOMIC_RELAXED);
}

void Store(int32_t* word, int32_t value)
{
    __atomic_store_n(word, value, __ATOMIC_RELAXED);
}

// Nearest integer, halves upward.
int32_t RoundHalfUp(qreal value)
{
    // Halves go up for negative coordinates too: -2.5 becomes -2, where std::round would give -3.
    return int32_t(std::floor(value + 0.5));
}

} // namespace

KbMouseCapture::KbMouseCapture(QObject* parent)
    : QObject(parent)
{
}

KbMouseCapture::~KbMouseCapture() = default;

KbMouseCapture* KbMouseCapture::Install()
{
    // Without an application object there is nothing to filter or to own the capture, so the
    // result is null and a later call can still install it.
    QCoreApplication* app = QCoreApplication::instance();
    if (!g_installed && app) {
        g_installed = new KbMouseCapture(app);
        app->installEventFilter(g_installed);
    }
    return g_installed;
}

KbMouseCapture* KbMouseCapture::Installed()
{
    return g_installed;
}

void KbMouseCapture::Register(KBControl* control)
{
    m_controls.append(control);
}

void KbMouseCapture::Unregister(KBControl* control)
{
    m_controls.removeOne(control);
}

// An armed control can still hold a null block, when its record had no model pointer at the moment
// of arming, so both are tested.
template <typename Change> void KbMouseCapture::ForEachArmedBlock(Change change)
{
    for (KBControl* control : qAsConst(m_controls))
        if (control->IsArmed() && control->InputBlock())
            change(control->InputBlock());
}

bool KbMouseCapture::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        OnMouseButton(static_cast<QMouseEvent*>(event), true);
        break;
    case QEvent::MouseButtonRelease:
        OnMouseButton(static_cast<QMouseEvent*>(event), false);
        break;
    case QEvent::MouseMove:
        OnMouseMove(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::KeyPress:
        OnKey(static_cast<QKeyEvent*>(event), true);
        break;
    case QEvent::KeyRelease:
        OnKey(static_cast<QKeyEvent*>(event), false);
        break;
    case QEvent::Wheel:
        OnWheel(static_cast<QWheelEvent*>(event));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void KbMouseCapture::OnMouseButton(const QMouseEvent* event, bool pressed)
{
    const int32_t bit = int32_t(event->button());
    ForEachArmedBlock([&](int32_t* block) {
        int32_t* word = block + KBControl::kButtonsWord;
        // Only the changed button's bit is touched, so other held buttons survive: with left (1)
        // held, pressing right (2) gives 3, and releasing left then leaves 2.
        Store(word, pressed ? (Load(word) | bit) : (Load(word) & ~bit));
    });
}

void KbMouseCapture::OnMouseMove(const QMouseEvent* event)
{
    const int32_t x = RoundHalfUp(event->screenPos().x());
    const int32_t y = RoundHalfUp(event->screenPos().y());
    ForEachArmedBlock([&](int32_t* block) {
        Store(block + KBControl::kPointerXWord, x);
        Store(block + KBControl::kPointerYWord, y);
    });
}

void KbMouseCapture::OnKey(const QKeyEvent* event, bool pressed)
{
    // The mask keeps the index within 0 to 255, inside the 260-word block: code 0x141 lands on
    // word 0x41, that is 65.
    const int index = int(event->nativeVirtualKey() & 0xFFu);
    ForEachArmedBlock([&](int32_t* block) { Store(block + index, pressed ? 1 : 0); });
}

bool KbMouseCapture::IsRepeatedDelivery(const QWheelEvent* event)
{
    // m_wheelCounted keeps the very first turn from being compared with the initial zero values.
    const bool repeated = m_wheelCounted && event->timestamp() == m_lastWheelTime
        && event->angleDelta() == m_lastWheelDelta
        && event->globalPosition() == m_lastWheelPosition;
    m_wheelCounted = true;
    m_lastWheelTime = event->timestamp();
    m_lastWheelDelta = event->angleDelta();
    m_lastWheelPosition = event->globalPosition();
    return repeated;
}

void KbMouseCapture::OnWheel(const QWheelEvent* event)
{
    if (IsRepeatedDelivery(event))
        return;
    const QPoint delta = event->angleDelta();
    // A turn of 120 adds 6 and one of -120 subtracts 6; a total below 20 divides to 0 and is
    // dropped.
    const int32_t step = (std::abs(delta.x()) + std::abs(delta.y())) / 20;
    int32_t sign = 0;
    if (delta.x() > 0 || delta.y() > 0)
        sign = 1;
    else if (delta.x() < 0 || delta.y() < 0)
        sign = -1;
    if (sign == 0 || step == 0)
        return;
    ForEachArmedBlock([&](int32_t* block) {
        int32_t* word = block + KBControl::kWheelWord;
        // Wraps like the model's own 32-bit counter instead of overflowing.
        Store(word, int32_t(uint32_t(Load(word)) + uint32_t(sign * step)));
    });
}

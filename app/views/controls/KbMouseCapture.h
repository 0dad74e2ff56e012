#pragma once

#include <QObject>
#include <QPointF>
#include <QVector>
#include <cstdint>

class KBControl;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// The application-wide event filter of the keyboard controls: every key, mouse button, pointer
// move and wheel turn the application sees is written into the input block of each armed
// keyboard control (key states by the low byte of the native virtual key, the held buttons as
// Qt's button bits, the pointer in screen coordinates, a wheel accumulator). It never consumes
// an event. One exists per application, a child of the application object, installed by
// Install(); the controls are borrowed and register themselves. GUI thread only; the model
// thread reads the words without a lock, each written with one aligned 32-bit store.
class KbMouseCapture : public QObject
{
    Q_OBJECT
public:
    explicit KbMouseCapture(QObject* parent);
    ~KbMouseCapture() override;

    // The application's capture, created and installed as its event filter on the first call.
    static KbMouseCapture* Install();
    // The installed capture, or null while none is.
    static KbMouseCapture* Installed();

    void Register(KBControl* control);
    // Removes the first entry of `control`.
    void Unregister(KBControl* control);
    const QVector<KBControl*>& Controls() const { return m_controls; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnMouseButton(const QMouseEvent* event, bool pressed);
    void OnMouseMove(const QMouseEvent* event);
    void OnKey(const QKeyEvent* event, bool pressed);
    void OnWheel(const QWheelEvent* event);
    bool IsRepeatedDelivery(const QWheelEvent* event);
    template <typename Change> void ForEachArmedBlock(Change change);

    QVector<KBControl*> m_controls; // in registration order, not owned
    // The wheel turn last counted: Qt hands one turn to the window, the widget and its parents.
    ulong m_lastWheelTime = 0;
    QPoint m_lastWheelDelta;
    QPointF m_lastWheelPosition;
    bool m_wheelCounted = false;
};

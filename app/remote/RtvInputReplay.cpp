// RtvClientServer: the input replay. Each turn replays what changed in the control state since
// the turn before: as Qt events posted to the widget under the cursor (GUI thread, from the UI
// timer), or in system-events mode as records of the virtual input device (link task 0, which
// leaves the cursor to the GUI thread and maps pointers with the geometry the UI tick took).

#include "app/remote/RtvClientServer.h"
#include "app/remote/RtvGuiRequests.h"
#include "app/remote/logic/RtvPointerMapping.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

namespace {

RtvPointerMapping::Point GlobalPoint(
    const RtvGuiGeometry& geometry, bool fullScreen, int32_t x, int32_t y)
{
    using namespace RtvPointerMapping;
    if (fullScreen)
        return ScreenPoint(geometry.screenWidth, geometry.screenHeight, x, y);
    const Point local = WindowPoint(Point { geometry.frameLeft, geometry.frameTop },
        Point { geometry.frameRight, geometry.frameBottom }, x, y);
    return Point { local.x + geometry.originX, local.y + geometry.originY };
}

// The widget under the cursor, else the active modal widget, else the focus widget.
QWidget* TargetWidget()
{
    if (QWidget* under = QApplication::widgetAt(QCursor::pos()))
        return under;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::focusWidget();
}

Qt::MouseButton Button(int32_t buttons)
{
    return Qt::MouseButton(buttons & Qt::MouseButtonMask);
}

Qt::KeyboardModifiers Modifiers(int32_t modifiers)
{
    return Qt::KeyboardModifiers(modifiers & Qt::KeyboardModifierMask);
}

QString KeyText(uint8_t character)
{
    return character ? QString(QChar::fromLatin1(char(character))) : QString();
}

} // namespace

struct RtvClientServer::ReplayTurn
{
    std::vector<RtvInputAction> actions;
    bool pointerMoved = false;
    bool fullScreen = false;
    RtvPointerMapping::Point global;
    int32_t buttons = 0;
    int32_t modifiers = 0;
    QPointer<QWidget> target;
};

void RtvClientServer::ProcessControlEvents(QWidget* widget)
{
    ReplayTurn turn;
    if (QThread::currentThread() == m_gui->thread()) {
        QWidget* window = widget ? widget : m_mainWindow.data();
        if (PlanReplayTurn(window, turn))
            ReplayQtTurn(window, turn);
    } else if (PlanReplayTurn(nullptr, turn)) {
        ReplaySystemTurn(turn);
    }
}

// Under the control-state lock: takes the turn's input from the state and updates the memory.
// A Qt turn (window given, GUI thread) also places the cursor and finds the target here; with
// no target the rest of the changes stay pending. A system-events turn needs no target.
bool RtvClientServer::PlanReplayTurn(QWidget* window, ReplayTurn& turn)
{
    const bool systemTurn = window == nullptr;
    std::lock_guard<std::mutex> lock(m_controlMutex);
    if (m_newControlData.load(std::memory_order_acquire) == 0)
        return false;
    if (m_control.systemEvents != systemTurn)
        return false; // the other thread's turn
    m_newControlData.store(0, std::memory_order_release);
    RtvGuiGeometry geometry;
    if (systemTurn) {
        if (!m_guiGeometry.Load(geometry) || !geometry.hasWindow)
            return false;
    }
    if (!IsServerControlEnabled()) {
        // Control has ended: what is still down goes up, nothing else is replayed.
        if (!m_memory.HoldsInput())
            return false;
        RtvReplayPlan::TakeReleases(m_memory, turn.actions);
        if (!systemTurn)
            turn.target = TargetWidget();
        return true;
    }
    turn.fullScreen = IsServerCaptureFsEnabled();
    turn.pointerMoved = RtvReplayPlan::TakePointer(m_control, m_memory);
    if (turn.pointerMoved) {
        if (!systemTurn)
            geometry = RtvGuiGeometry::Take(window);
        turn.global = GlobalPoint(geometry, turn.fullScreen, m_control.x, m_control.y);
        if (!systemTurn)
            QCursor::setPos(turn.global.x, turn.global.y);
    }
    if (!systemTurn) {
        turn.target = TargetWidget();
        if (!turn.target)
            return false;
    }
    turn.buttons = m_control.buttons;
    turn.modifiers = m_control.modifiers;
    RtvReplayPlan::TakeInput(m_control, m_memory, turn.actions);
    return true;
}

void RtvClientServer::ReplayQtTurn(QWidget* window, ReplayTurn& turn)
{
    QWidget* target = turn.target.data();
    if (!target)
        return;
    if (turn.pointerMoved) {
        const QPoint global(turn.global.x, turn.global.y);
        const QPoint at = turn.fullScreen ? global : window->mapFromGlobal(global);
        QCoreApplication::postEvent(target,
            new QMouseEvent(QEvent::MouseMove, at, Button(turn.buttons),
                Qt::MouseButtons(Button(turn.buttons)), Modifiers(turn.modifiers)));
    }
    const QPoint global = QCursor::pos();
    const QPoint local = target->mapFromGlobal(global);
    const QPoint own = target->pos();
    for (const RtvInputAction& action : turn.actions)
        PostQtAction(target, action, local, own, global);
}

void RtvClientServer::PostQtAction(QWidget* target, const RtvInputAction& action,
    const QPoint& local, const QPoint& own, const QPoint& global)
{
    const Qt::KeyboardModifiers modifiers = Modifiers(action.modifiers);
    switch (action.kind) {
    case RtvInputAction::Kind::Wheel:
        target->setFocus(Qt::OtherFocusReason);
        QCoreApplication::postEvent(target,
            new QWheelEvent(local, global, QPoint(0, 0), QPoint(action.wheelX, action.wheelY),
                Qt::MouseButtons(Button(action.buttons)), modifiers, Qt::NoScrollPhase, false,
                Qt::MouseEventNotSynthesized));
        break;
    case RtvInputAction::Kind::Button:
        target->setFocus(Qt::OtherFocusReason);
        QCoreApplication::postEvent(target,
            new QMouseEvent(action.down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                local, own, global, Button(action.button), Button(action.button), modifiers));
        break;
    case RtvInputAction::Kind::DoubleClick:
        target->setFocus(Qt::OtherFocusReason);
        QCoreApplication::postEvent(target,
            new QMouseEvent(QEvent::MouseButtonDblClick, target->mapFromGlobal(QCursor::pos()),
                Button(action.buttons), Qt::MouseButtons(Button(action.buttons)), modifiers));
        break;
    case RtvInputAction::Kind::Key: {
        QWidget* focus = QApplication::focusWidget();
        QCoreApplication::postEvent(focus ? focus : target,
            new QKeyEvent(action.down ? QEvent::KeyPress : QEvent::KeyRelease, action.key,
                modifiers, KeyText(action.character), false, 1));
        break;
    }
    }
}

// The device records carry no position: the cursor is placed first, so they land where it is.
void RtvClientServer::ReplaySystemTurn(ReplayTurn& turn)
{
    if (turn.pointerMoved)
        m_gui->PlaceCursor(turn.global.x, turn.global.y, kCursorWaitMs);
    for (const RtvInputAction& action : turn.actions)
        m_sysEvents.Replay(action);
    ReportWriteFailure();
}

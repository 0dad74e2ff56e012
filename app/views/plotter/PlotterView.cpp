/*
 * Turns mouse, wheel, key and gesture input on one plot pane into scene changes. Input that
 * concerns all panes takes a round trip: the handler finds the enclosing PlotterWindow, the window
 * calls Translate, Zoom, KeyEvent or ShowMeasurementLine on its panes, and those methods pass the
 * change to the pane's PlotterScene. The mouse handlers share m_pressPosition and m_lastPosition,
 * which tell a click from a drag and give the length of each drag step. Resizing and showing both
 * push the new size to the scene before it is redrawn.
 */
#include "app/views/plotter/PlotterView.h"

#include "app/views/plotter/PlotterScene.h"
#include "app/views/plotter/PlotterWindow.h"

#include <QCloseEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QTapAndHoldGesture>
#include <QWheelEvent>
#include <cmath>

namespace {

QPoint Rounded(const QPointF& p)
{
    return QPoint(int(std::round(p.x())), int(std::round(p.y())));
}

} // namespace

PlotterView::PlotterView(
    const QList<PlotData*>& channels, bool timeAxis, bool useOpenGl, QWidget* parent)
    : QGraphicsView(parent)
    , m_openGl(useOpenGl)
{
    if (useOpenGl) {
        auto* gl = new QOpenGLWidget(this);
        QSurfaceFormat format = gl->format();
        format.setSamples(0);
        gl->setFormat(format);
        setViewport(gl);
    }
    // Any change repaints the whole viewport, because an OpenGL viewport does not support partial
    // updates.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundBrush(QBrush(QColor(0xaf, 0xaf, 0xaf, 0xff)));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameShape(QFrame::NoFrame);
    grabGesture(Qt::TapAndHoldGesture);
    m_scene = new PlotterScene(channels, timeAxis, this);
    setScene(m_scene);
}

PlotterView::~PlotterView()
{
    // A QGraphicsView does not own the scene set on it, so the pane deletes its own.
    delete m_scene;
}

PlotterWindow* PlotterView::Window() const
{
    // The pane sits inside the window's scroll-area contents.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* window = qobject_cast<PlotterWindow*>(w))
            return window;
    // With no window above it, a pane's drags, clicks, wheel steps and keys leave the plot as it
    // is; callers test for null.
    return nullptr;
}

void PlotterView::ResetView()
{
    m_scene->ResetScene();
}

void PlotterView::PlotDataUpdated()
{
    m_scene->PlotDataUpdated();
}

void PlotterView::ResetTransforms()
{
    m_scene->ResetTransforms();
}

void PlotterView::ResetLimits()
{
    m_scene->ResetLimits();
}

void PlotterView::ShowMeasurementLine(bool show, const QPoint& p)
{
    m_scene->ShowMeasurementLine(show, p);
}

void PlotterView::Translate(int dx, int dy)
{
    m_scene->Translate(dx, dy);
    m_scene->UpdateScene();
}

void PlotterView::Zoom(double px, double py, double fx, double fy, bool noBand)
{
    // A switched-off axis gets the factor 1.0, which leaves its scale alone: with only m_hZoom
    // set, (1.1, 1.1) reaches the scene as (1.1, 1.0).
    m_scene->Zoom(px, py, m_hZoom ? fx : 1.0, m_vZoom ? fy : 1.0, noBand);
    m_scene->UpdateScene();
}

void PlotterView::KeyEvent(QKeyEvent* event)
{
    // The comparison is exact, so Shift held with another modifier moves the line by 1, not 10.
    const bool shift = event->modifiers() == Qt::ShiftModifier;
    if (event->key() == Qt::Key_Right)
        m_scene->MoveMeasurementLine(shift ? 10 : 1);
    else if (event->key() == Qt::Key_Left)
        m_scene->MoveMeasurementLine(shift ? -10 : -1);
}

void PlotterView::ShowMenuAt(const QPoint& global)
{
    if (PlotterWindow* window = Window()) {
        window->GetMenu()->move(global);
        window->GetMenu()->show();
    }
}

void PlotterView::ShowContextMenu(const QPoint& p)
{
    ShowMenuAt(p);
}

float PlotterView::WheelFactor(int angleDeltaY, Qt::KeyboardModifiers modifiers)
{
    float base = 1.1f;
    if (modifiers == Qt::ShiftModifier)
        base = 2.0f;
    else if (modifiers == Qt::ControlModifier)
        base = 1.01f;
    // The two directions are reciprocal, so a step back undoes a step forward: with Shift, 2.0 one
    // way and 0.5 the other.
    return angleDeltaY < 0 ? base : 1.0f / base;
}

QPoint PlotterView::DragStep(const QPoint& last, const QPoint& now, Qt::KeyboardModifiers modifiers)
{
    // The step is last minus now, so a pointer moving right gives a negative dx: from x 100 to 113
    // it is -13, with Control -1 (-1.3 rounded), with Shift -130.
    double dx = last.x() - now.x();
    double dy = last.y() - now.y();
    if (modifiers == Qt::ControlModifier) {
        dx = std::round(dx * 0.1);
        dy = std::round(dy * 0.1);
    } else if (modifiers == Qt::ShiftModifier) {
        dx *= 10;
        dy *= 10;
    }
    return QPoint(int(dx), int(dy));
}

bool PlotterView::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (QGesture* gesture = gestures->gesture(Qt::TapAndHoldGesture))
            ShowMenuAt(Rounded(static_cast<QTapAndHoldGesture*>(gesture)->position()));
    }
    return QGraphicsView::event(event);
}

void PlotterView::mousePressEvent(QMouseEvent* event)
{
    m_pressPosition = m_lastPosition = Rounded(event->localPos());
    QGraphicsView::mousePressEvent(event);
}

void PlotterView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = Rounded(event->localPos());
    PlotterWindow* window = Window();
    if ((event->buttons() & Qt::LeftButton) && window) {
        if (window->IsGripDragActive()) {
            window->ResizeWndGripper(QSize(position.x(), position.y()));
        } else {
            const QPoint step = DragStep(m_lastPosition, position, event->modifiers());
            window->Translate(step.x(), step.y(), this);
        }
    }
    // Each move is measured from the one before, so the position advances even when no drag is
    // under way.
    m_lastPosition = position;
    QGraphicsView::mouseMoveEvent(event);
}

void PlotterView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = Rounded(event->localPos());
    PlotterWindow* window = Window();
    // Only a release on the pressed pixel counts as a click; a drag that ends elsewhere neither
    // sets the line nor opens the menu.
    if (window && position == m_pressPosition) {
        if (event->button() == Qt::LeftButton)
            window->ShowMeasurementLine(true, position);
        else if (event->button() == Qt::RightButton)
            ShowMenuAt(mapToGlobal(m_pressPosition));
    }
    if (window)
        window->ClearGripDrag();
    QGraphicsView::mouseReleaseEvent(event);
}

void PlotterView::wheelEvent(QWheelEvent* event)
{
    // One zoom step per wheel event; nothing goes to the message window, which a spinning
    // wheel would flood.
    const float factor = WheelFactor(event->angleDelta().y(), event->modifiers());
    const QPointF p = event->position();
    if (PlotterWindow* window = Window())
        window->Zoom(p.x(), p.y(), factor, factor, this);
    // The base handler is not called, so the view does not scroll as well; accepting keeps the
    // event from going on to the parent widget.
    event->accept();
}

void PlotterView::keyPressEvent(QKeyEvent* event)
{
    if (PlotterWindow* window = Window())
        window->KeyEvent(event, this);
}

void PlotterView::enterEvent(QEvent* event)
{
    m_scene->MouseInWidget(true);
    QGraphicsView::enterEvent(event);
}

void PlotterView::leaveEvent(QEvent* event)
{
    m_scene->MouseInWidget(false);
    QGraphicsView::leaveEvent(event);
}

void PlotterView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
}

void PlotterView::ViewportChanged()
{
    // The scene needs the new size before UpdateScene. The point (0, 0) below asks the window to
    // put the line back at its last remembered place.
    m_scene->ViewportSizeChanged(width(), height());
    m_scene->UpdateScene();
    if (PlotterWindow* window = Window())
        window->ShowMeasurementLine(true, QPoint(0, 0));
}

void PlotterView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    ViewportChanged();
}

void PlotterView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    ViewportChanged();
}

void PlotterView::closeEvent(QCloseEvent* event)
{
    event->accept();
}

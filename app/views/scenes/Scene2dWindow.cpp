/*
 * Shows one scene drawing in a scrollable window and zooms it by changing the drawing's fixed
 * size. The zoom factor is the state that wheel and resize handling share: the wheel changes it
 * and moves the scroll bars, while a resize lowers it if needed and applies it to the new window
 * size. Both limit it so that the drawing's longer side stays bounded. Model data passes straight
 * through to the drawing, and window updates reach it unless they are suspended.
 */
#include "app/views/scenes/Scene2dWindow.h"

#include "app/core/UiPnlData.h"
#include "app/views/scenes/Scene2dDraw.h"
#include "app/views/scenes/logic/SceneLimits.h"
#include "app/views/scenes/logic/SceneMapping.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr float kWideScroll = 0.1f;
constexpr float kScroll = 0.05f;

} // namespace

Scene2dWindow::Scene2dWindow(const UI_PNL_ITEM_STRUCT* item, const QString& projectDir,
    const QString& title, const SIM_PANEL_PARAM& run, QWidget* parent)
    : BaseSubWindow(title, parent)
    , m_drawing(new Scene2dDraw(item, this))
    , m_blockId(item ? item->blk_id : 0)
    , m_projectDir(projectDir)
{
    wnd_class = kScene2dWindow;
    CopySimPara(m_run, run);
    SetSizeHint(QSize(700, 300));
    // A frame would make the drawing at zoom 1 overflow the viewport and bring scroll bars over
    // its lower and right edges.
    setFrameShape(QFrame::NoFrame);
    setWidget(m_drawing);
}

// The drawing needs no delete here: it is a child of this window, and Qt deletes children with
// their parent.
Scene2dWindow::~Scene2dWindow() = default;

void Scene2dWindow::SetData(float* pointValues, int* pointAttributes, int* pointCounts,
    float* lineValues, int* lineAttributes, int* lineCounts, float* circleValues,
    int* circleAttributes, int* circleCounts, float* squareValues, int* squareAttributes,
    int* squareCounts, float* wedgeValues, int* wedgeAttributes, int* wedgeCounts,
    float* textPositions, unsigned char* textRecords, int* textCounts, unsigned char* tileRecords,
    unsigned char* tileColours)
{
    m_drawing->SetData(pointValues, pointAttributes, pointCounts, lineValues, lineAttributes,
        lineCounts, circleValues, circleAttributes, circleCounts, squareValues, squareAttributes,
        squareCounts, wedgeValues, wedgeAttributes, wedgeCounts, textPositions, textRecords,
        textCounts, tileRecords, tileColours);
}

void Scene2dWindow::SetData(const Scene2DArrays& arrays)
{
    m_drawing->SetData(arrays);
}

void Scene2dWindow::ResetScenes()
{
    m_updatesSuspended = false;
}

void Scene2dWindow::UpdateWindow()
{
    if (!m_updatesSuspended)
        m_drawing->UpdateScene();
}

float Scene2dWindow::MaxZoom(const QSize& size)
{
    // The 1 prevents a division by zero for an empty window. A window of 800 x 400 is limited by
    // its 800 side.
    const int longest = std::max({ size.width(), size.height(), 1 });
    return float(SceneLimits::kMaxDrawingSide) / float(longest);
}

int Scene2dWindow::Scaled(float zoom, int length)
{
    return qRound(double(zoom) * double(length));
}

void Scene2dWindow::resizeEvent(QResizeEvent* event)
{
    BaseSubWindow::resizeEvent(event);
    // The window's own size: the viewport's resize, which comes here too, is smaller by the
    // scroll bars.
    const QSize window = size();
    m_zoom = std::min(m_zoom, MaxZoom(window));
    m_drawing->setFixedSize(Scaled(m_zoom, window.width()), Scaled(m_zoom, window.height()));
}

void Scene2dWindow::wheelEvent(QWheelEvent* event)
{
    const bool shiftOnly = event->modifiers() == Qt::ShiftModifier;
    const float step = shiftOnly ? kShiftStep : kStep;
    const bool zoomIn = event->angleDelta().y() >= 0;
    m_zoom = zoomIn ? m_zoom * step : m_zoom / step;
    // std::clamp needs an upper bound not below the lower one, but MaxZoom falls below 1 for a
    // very large window, hence the inner max.
    m_zoom = std::clamp(m_zoom, 1.0f, std::max(1.0f, MaxZoom(size())));
    UpdateChildSize(event->position(), size(), zoomIn, shiftOnly);
    event->accept();
}

void Scene2dWindow::UpdateChildSize(const QPointF& pos, const QSize& size, bool zoomIn, bool wide)
{
    if (m_zoom <= 1) {
        // Two pixels less than the window on each axis, so 700 x 300 gives 698 x 298, which fits
        // without scrolling.
        m_drawing->setFixedSize(size.width() - 2, size.height() - 2);
        m_zoom = 1;
        return;
    }
    // The size has to change before the scroll bars move, because setValue limits the value to a
    // range that follows from the drawing's size.
    m_drawing->setFixedSize(Scaled(m_zoom, size.width()), Scaled(m_zoom, size.height()));
    const float d = wide ? kWideScroll : kScroll;
    // With the pointer at x 300 and zoom 2, the plain factor 0.05 moves the view by 30 pixels and
    // the wide one by 60; zooming out moves it back.
    const float dx = float(double(d) * (pos.x() * double(m_zoom)));
    const float dy = float(double(d) * (pos.y() * double(m_zoom)));
    const float sign = zoomIn ? 1.0f : -1.0f;
    horizontalScrollBar()->setValue(TruncatedPixel(horizontalScrollBar()->value() + sign * dx));
    verticalScrollBar()->setValue(TruncatedPixel(verticalScrollBar()->value() + sign * dy));
}

/*
 * Keeps the state that maps channel data to viewport pixels, tells the curve items which times are
 * visible, and paints margins, axes, grid, labels and measurement line over them. Data is mapped
 * in two stages: a factor turns it into unzoomed plot-area pixels, and the zoom window, held in
 * those pixels, is stretched over the plot area. PlotDataUpdated refreshes the limits, then the
 * factors, then the curves' time windows, each step building on the one before.
 * ViewportSizeChanged has to set the plot area first, since UpdateScene returns at once while
 * m_right is negative. The channels' rings are read under PlotBusyLock, here and while painting
 * the measurement line.
 */
#include "app/views/plotter/PlotterScene.h"

#include "app/core/PlotBusyLock.h"
#include "app/core/PlotData.h"
#include "app/views/plotter/PlotterItem.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kTimeBand = 34.0;
constexpr double kPlainBand = 2.0;

QRect Truncated(double x, double y, double w, double h)
{
    return QRect(int(x), int(y), int(w), int(h));
}

// An axis-parallel line of width 1 from (x0, y0) to (x1, y1), filled as rectangles in place of
// stroked: the raster engine strokes a line pixel by pixel, which made the grid's long lines
// cost more than the rest of the foreground. With antialiasing on, the two pixel columns (or
// rows) the line straddles share its colour by how much of each it covers, as the stroker
// shades them; without, the line takes the one it starts in.
void AxisLine(QPainter* painter, double x0, double y0, double x1, double y1, const QColor& colour)
{
    // Compared exactly, so a vertical line must be given the same x twice; everything else is
    // drawn as horizontal at y0.
    const bool vertical = x0 == x1;
    const double across = vertical ? x0 : y0;
    const int from = int(std::floor(vertical ? std::min(y0, y1) : std::min(x0, x1)));
    const int to = int(std::floor(vertical ? std::max(y0, y1) : std::max(x0, x1)));
    auto fill = [&](int at, double coverage) {
        // A share below one step of an 8-bit alpha would not show. A line at 10.5 fills column 10
        // fully and leaves column 11 nothing, which ends here.
        if (coverage < 1.0 / 255.0)
            return;
        QColor shade = colour;
        shade.setAlphaF(colour.alphaF() * coverage);
        const QRect run
            = vertical ? QRect(at, from, 1, to - from + 1) : QRect(from, at, to - from + 1, 1);
        painter->fillRect(run, shade);
    };
    const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
    // The coverage is already in the alpha, so the rectangles have to fill whole pixels. The
    // painter's own setting is put back at the end.
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (smooth) {
        // A line at 10.25 reaches from 9.75 to 10.75: column 9 gets a quarter of the colour and
        // column 10 three quarters.
        const double low = across - 0.5;
        const double first = std::floor(low);
        fill(int(first), 1.0 - (low - first));
        fill(int(first) + 1, low - first);
    } else {
        fill(int(std::floor(across)), 1.0);
    }
    painter->setRenderHint(QPainter::Antialiasing, smooth);
}

} // namespace

PlotterScene::PlotterScene(const QList<PlotData*>& channels, bool timeAxis, QObject* parent)
    : QGraphicsScene(parent)
    , m_timeAxis(timeAxis)
    , m_channels(channels)
{
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

PlotterScene::~PlotterScene()
{
    DeleteSceneItems();
}

void PlotterScene::SetZoomWindow(double x0, double x1, double y0, double y1)
{
    m_x0 = x0;
    m_x1 = x1;
    m_y0 = y0;
    m_y1 = y1;
}

void PlotterScene::MapToViewport_X(double& t) const
{
    // With m_xMin 0, a factor of 1000, a plot area from 120 to 520 and a zoom window from 100 to
    // 300, time 200000 is unzoomed pixel 200 and lands at 120 + 100 * 400 / 200 = 320.
    t = m_left + ((t - m_xMin) / m_xFactor - m_x0) * (m_right - m_left) / (m_x1 - m_x0);
}

void PlotterScene::MapToViewport_Y(double& v) const
{
    const double y = m_top + ((v - m_yMin) / m_yFactor - m_y0) * (m_bottom - m_top) / (m_y1 - m_y0);
    // The zoom window counts up from the bottom but viewport y grows downwards, so the position is
    // mirrored: a value at m_y0 lands on m_bottom.
    v = m_bottom + m_top - y;
}

// The inverse of MapToViewport_X: a viewport pixel comes back as a time in the units of the rings,
// not as a scene coordinate.
void PlotterScene::MapToScene_X(double& px) const
{
    px = m_xMin + m_xFactor * (m_x0 + (px - m_left) * (m_x1 - m_x0) / (m_right - m_left));
}

void PlotterScene::MapToScene_Y(double& py) const
{
    const double q = m_bottom + m_top - py;
    py = m_yMin + m_yFactor * (m_y0 + (q - m_top) * (m_y1 - m_y0) / (m_bottom - m_top));
}

PlotterMapping PlotterScene::Mapping() const
{
    PlotterMapping mapping;
    const double xPixels = (m_right - m_left) / (m_x1 - m_x0);
    mapping.xOrigin = m_xMin;
    mapping.xScale = xPixels / m_xFactor;
    mapping.xOffset = m_left - m_x0 * xPixels;
    const double yPixels = (m_bottom - m_top) / (m_y1 - m_y0);
    mapping.yOrigin = m_yMin;
    // The negative scale does the mirroring of MapToViewport_Y. Multiplied out, m_top cancels,
    // which is why the offset below holds only m_bottom and the zoom term. A change to either
    // mapping function has to be repeated here.
    mapping.yScale = -yPixels / m_yFactor;
    mapping.yOffset = m_bottom + m_y0 * yPixels;
    return mapping;
}

void PlotterScene::UpdateLimits()
{
    m_yMin = kFloatMax;
    m_yMax = -kFloatMax;
    m_xMin = kFloatMax;
    m_xMax = 0.0;
    for (PlotData* channel : m_channels) {
        PlotBusyLock lock(channel);
        if (channel->m_dataReceived.load(std::memory_order_relaxed) && channel->m_times
            && !channel->m_times->IsEmpty()) {
            m_xMin = std::min(m_xMin, double(channel->m_times->GetFirst()));
            // The span follows from the configured number of points, not from the samples held, so
            // the axis keeps its length while a ring fills: 1001 points at a step of 1000 reach
            // 1000000 past the first time.
            const double points = double(channel->m_para.plot_points);
            const double span
                = (points > 0.0 ? points - 1.0 : 0.0) * double(channel->m_para.plot_step);
            m_xMax = std::max(m_xMax, m_xMin + span);
        }
        const double minimum = channel->m_min.load(std::memory_order_relaxed);
        const double maximum = channel->m_max.load(std::memory_order_relaxed);
        if (minimum < m_yMin)
            m_yMin = minimum - 0.01 * minimum;
        if (maximum > m_yMax)
            m_yMax = maximum + 0.01 * maximum;
    }
    // No channel with data yet: a time axis from 0.
    if (m_xMin == kFloatMax)
        m_xMin = 0.0;
}

void PlotterScene::UpdateMultiplicationFactors()
{
    // Without channels or a plot area the factors stay as they were, which also avoids a division
    // by zero.
    if (m_channels.isEmpty() || Width() <= 0.0 || Height() <= 0.0)
        return;
    m_xFactor = (m_xMax - m_xMin) / Width();
    // The mapping divides by this factor, so a span close to zero falls back to one unit per
    // pixel. The value factor below is guarded likewise, but by its span and not by the quotient.
    if (std::fabs(m_xFactor) < 1e-6)
        m_xFactor = 1.0;
    m_samplesPerPixel = double(m_channels.first()->m_para.plot_points) / Width();
    if (std::fabs(m_samplesPerPixel) < 1e-6)
        m_samplesPerPixel = 1.0;
    m_yFactor = std::fabs(m_yMax - m_yMin) < 1e-6 ? 1.0 : (m_yMax - m_yMin) / Height();
}

void PlotterScene::ViewportSizeChanged(double width, double height)
{
    // A viewport of 625 by 336 with a time axis gives a plot area 500 wide from x 120 to 620,
    // leaving 5 on the right, and 300 high from y 2 to 302, leaving the band of 34 below for the
    // labels.
    const double band = m_timeAxis ? kTimeBand : kPlainBand;
    const double w = width > 125.0 ? width - 125.0 : 125.0;
    const double h = height > band + 2.0 ? height - (band + 2.0) : band + 2.0;
    if (m_right < 0.0 || m_bottom < 0.0) {
        SetZoomWindow(0.0, w, 0.0, h);
    } else {
        // The zoom window is held in plot-area pixels, so it grows with the area to keep the same
        // data in view: when the width goes from 400 to 800, a window from 100 to 200 becomes 200
        // to 400. This needs the old Width() and Height(), so it must come before the edges are
        // set below.
        const double sx = w / Width();
        const double sy = h / Height();
        SetZoomWindow(m_x0 * sx, m_x1 * sx, m_y0 * sy, m_y1 * sy);
    }
    m_left = kLeftMargin;
    m_right = kLeftMargin + w;
    m_top = 2.0;
    m_bottom = 2.0 + h;
    m_measurementShown = false;
    UpdateMultiplicationFactors();
    setSceneRect(0.0, 0.0, w + 125.0, h + band + 2.0);
}

void PlotterScene::ResetTransforms()
{
    m_measurementShown = false;
    SetZoomWindow(0.0, Width(), 0.0, Height());
    UpdateScene();
}

void PlotterScene::Zoom(double px, double py, double fx, double fy, bool noBand)
{
    m_measurementShown = false;
    if (Width() <= 0.0 || Height() <= 0.0)
        return;
    const double cx = m_x0 + (px - m_left) * (m_x1 - m_x0) / Width();
    const double cy = m_y0 + (m_bottom - py - m_top) * (m_y1 - m_y0) / Height();
    const double band = noBand ? m_y0 : m_y0 + 6.0 + (m_timeAxis ? -28.0 : 28.0);
    if (cx < m_x0 + 1e-4 || cy > m_y1 + 1e-4 || cx > m_x1 + 1e-4 || cy < band + 1e-4)
        return;
    // The point at cx keeps its place on screen: a window from 0 to 400 with cx 100 and fx 0.5
    // becomes 50 to 250, and 100 is still a quarter of the way across. The limits below then stop
    // zooming out at the full plot area.
    m_x0 = cx - (cx - m_x0) * fx;
    m_x1 = cx + (m_x1 - cx) * fx;
    m_y0 = cy - (cy - m_y0) * fy;
    m_y1 = cy + (m_y1 - cy) * fy;
    m_x0 = std::max(m_x0, 0.0);
    m_x1 = std::min(m_x1, Width());
    m_y0 = std::max(m_y0, 0.0);
    m_y1 = std::min(m_y1, Height());
}

void PlotterScene::Translate(int dx, int dy)
{
    m_measurementShown = false;
    if (Width() <= 0.0 || Height() <= 0.0)
        return;
    // A drag in pixels counts for less the further the plot is zoomed in: with a window 100 wide
    // over 400 pixels, dx 40 moves it by 10. The sign of dy is turned because the window's y
    // counts upwards.
    const double ddx = (m_x1 - m_x0) * dx / Width();
    const double ddy = (m_y1 - m_y0) * (-dy) / Height();
    // A move that would cross an edge is refused whole.
    if ((dx < 0 && m_x0 + ddx > -1e-4) || (dx > 0 && m_x1 + ddx < Width() - 1e-4)) {
        m_x0 += ddx;
        m_x1 += ddx;
    }
    if ((dy > 0 && m_y0 + ddy > 1e-4) || (dy < 0 && m_y1 + ddy < Height() - 1e-4)) {
        m_y0 += ddy;
        m_y1 += ddy;
    }
}

void PlotterScene::ResetLimits()
{
    for (PlotData* channel : m_channels)
        channel->ResetMaxMinValues();
}

void PlotterScene::ResetScene()
{
    // With channels present, an empty state cannot equal DataState(), so the next PlotDataUpdated
    // does a full redraw. The new curves depend on that, as the UpdateScene call below runs while
    // m_curves is still empty.
    m_drawnState.clear();
    m_measurementShown = false;
    DeleteSceneItems();
    m_yMin = kFloatMax;
    m_yMax = -kFloatMax;
    UpdateLimits();
    SetZoomWindow(0.0, Width(), 0.0, Height());
    UpdateScene();
    UpdateMultiplicationFactors();
    m_itemParent = nullptr;
    for (PlotData* channel : m_channels) {
        auto* curve = new PlotterItem(channel, m_itemParent);
        addItem(curve);
        m_curves.append(curve);
    }
}

std::vector<std::array<uint64_t, 4>> PlotterScene::DataState() const
{
    std::vector<std::array<uint64_t, 4>> state;
    state.reserve(size_t(m_channels.size()));
    for (PlotData* channel : m_channels) {
        PlotBusyLock lock(channel);
        const float limits[2] = { channel->m_min.load(std::memory_order_relaxed),
            channel->m_max.load(std::memory_order_relaxed) };
        // Both floats go into one word and are compared by their bits, so a limit that is not a
        // number equals itself and does not force a redraw each time.
        uint64_t limitBits = 0;
        std::memcpy(&limitBits, limits, sizeof(limitBits));
        const uint64_t flags = uint64_t(channel->m_visible.load(std::memory_order_relaxed))
            | uint64_t(channel->m_dataReceived.load(std::memory_order_relaxed)) << 8;
        state.push_back({ channel->m_ringGeneration, channel->m_ringAppends, limitBits, flags });
    }
    return state;
}

void PlotterScene::PlotDataUpdated()
{
    // Taken before the limits are read: a sample that arrives in between is missing from this
    // state, so the next call sees a difference and redraws. Taken afterwards, it could be
    // recorded without having been drawn.
    std::vector<std::array<uint64_t, 4>> state = DataState();
    if (!m_curves.isEmpty() && state == m_drawnState)
        return;
    m_drawnState = std::move(state);
    UpdateLimits();
    UpdateMultiplicationFactors();
    UpdateScene();
}

void PlotterScene::UpdateScene()
{
    if (m_right < 0.0)
        return;
    // The visible times, found in each ring by binary search and bucketed to the pixel width.
    double first = m_left;
    double last = m_right;
    MapToScene_X(first);
    MapToScene_X(last);
    const double pixels = Width();
    for (PlotterItem* curve : qAsConst(m_curves))
        curve->UpdateTimeWindow(first, last, pixels, this);
    update();
}

void PlotterScene::ClampMeasurement()
{
    // The edge is -1 at the left end, 1 at the right end and 0 between; DrawMeasurement uses it to
    // choose the first or the last stored sample without computing an index.
    m_measurementEdge = 0;
    int x = m_measurementPoint.x();
    if (x < m_left)
        x = int(m_left);
    if (x > m_right)
        x = int(m_right);
    m_measurementPoint.setX(x);
    if (std::fabs(x - m_left) < 1e-6)
        m_measurementEdge = -1;
    else if (std::fabs(x - m_right) < 1e-6)
        m_measurementEdge = 1;
    update();
}

void PlotterScene::ShowMeasurementLine(bool show, const QPoint& p)
{
    m_measurementShown = show;
    m_measurementPoint = p;
    if (show)
        ClampMeasurement();
}

void PlotterScene::MoveMeasurementLine(int dx)
{
    if (!m_measurementShown)
        return;
    m_measurementPoint.rx() += dx;
    ClampMeasurement();
}

void PlotterScene::Helper_GetVisibleLimits_X(double& first, double& last) const
{
    // Marks whether a curve has been taken yet, so the zeros in lo and hi never enter the
    // comparison. With no active curve the caller's values stay, and callers must set them
    // beforehand.
    bool any = false;
    double lo = 0.0, hi = 0.0;
    for (const PlotterItem* curve : m_curves) {
        if (!curve->IsActive())
            continue;
        double a = 0.0, b = 0.0;
        curve->GetVisibleRange_X(a, b);
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        any = true;
    }
    if (any) {
        first = lo;
        last = hi;
    }
}

void PlotterScene::Helper_GetStrTypePrecision(double a, double b, char& format, int& precision)
{
    // The larger magnitude decides for both ends, so the labels of one axis share a format: 0 to 5
    // gives two decimals, as in 2.50, and 0 to 2500 gives an exponent, as in 2.5e+03.
    const double m = std::max(std::fabs(a), std::fabs(b));
    format = (m < 0.001 || m >= 1000.0) ? 'e' : 'f';
    precision = m < 0.001 ? 1 : m < 10.0 ? 2 : m < 1000.0 ? 1 : 1;
}

void PlotterScene::DeleteSceneItems()
{
    // Emptied before the items are deleted, so that no pointer to a deleted curve stays behind.
    m_curves.clear();
    const QList<QGraphicsItem*> all = items();
    for (QGraphicsItem* item : all) {
        // Children go with their parents.
        if (item->parentItem())
            continue;
        removeItem(item);
        delete item;
    }
}

void PlotterScene::GridStep(double pixels, double span, double& spacing, double& step)
{
    spacing = pixels;
    step = span;
    // Halving goes on while the halves are at least 100 pixels: 500 pixels over a span of 10
    // become 250, then 125, with a step of 2.5. Fewer than 200 pixels are not divided.
    while (spacing / 2.0 >= 100.0) {
        spacing /= 2.0;
        step /= 2.0;
    }
}

void PlotterScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawBackground(painter, rect);
}

void PlotterScene::drawForeground(QPainter* painter, const QRectF& rect)
{
    QFont font = painter->font();
    font.setPixelSize(23);
    painter->setFont(font);
    const QRectF area = sceneRect();
    // The foreground is painted after the items, so these margins cover what a curve draws outside
    // the plot area. Axes and labels must follow, or the margins would hide them.
    const QBrush margin(QColor(0xe7, 0xe7, 0xe7, 0xff));
    painter->fillRect(Truncated(0, 0, m_left, area.height()), margin);
    painter->fillRect(Truncated(0, m_bottom, area.width(), m_bottom), margin);
    painter->fillRect(Truncated(m_left, 0, area.width() - m_left, m_top - 2), margin);
    painter->setPen(Qt::black);
    AxisLine(painter, m_left, m_bottom, m_left, m_top, Qt::black);
    AxisLine(painter, m_left, m_bottom, m_right, m_bottom, Qt::black);
    if (m_timeAxis)
        DrawTimeLabels(painter);
    DrawValueLabels(painter);
    if (m_measurementShown)
        DrawMeasurement(painter);
    QGraphicsScene::drawForeground(painter, rect);
}

void PlotterScene::DrawTimeLabels(QPainter* painter)
{
    double first = 0.0, last = 0.0;
    Helper_GetVisibleLimits_X(first, last);
    last = std::max(last, m_x1 * m_xFactor);
    // Times are in nanoseconds and labels in seconds: a largest time of 2.5e9 is 2.5 here and is
    // written as 2.5000.
    const double m = std::max(std::fabs(first), std::fabs(last)) / 1e9;
    const char format = (m < 0.001 || m >= 1000.0) ? 'e' : 'f';
    const int precision = m < 0.001 ? 3 : m < 10.0 ? 4 : m < 1000.0 ? 3 : 3;
    auto label = [&](double ns) { return QString::number(ns / 1e9, format, precision); };
    const int flags = Qt::TextSingleLine;
    double spacing = 0.0, dt = 0.0;
    GridStep(Width(), last - first, spacing, dt);
    m_labels.Draw(painter, QRectF(m_left, m_bottom, 150, 28), flags | Qt::AlignLeft, label(first));
    double t = first;
    // u and t advance together, one in pixels and one in time. Without the test on spacing, a
    // spacing of 0 would leave u where it is and the loop would not end.
    for (double u = spacing; spacing > 0.0 && u < m_right - spacing; u += spacing) {
        t += dt;
        m_labels.Draw(painter, QRectF(m_left + u - 75, m_bottom, 150, 28), flags | Qt::AlignHCenter,
            label(t));
        AxisLine(painter, m_left + u, m_bottom, m_left + u, 0, Qt::darkGray);
    }
    m_labels.Draw(
        painter, QRectF(m_right - 150, m_bottom, 150, 28), flags | Qt::AlignRight, label(last));
    AxisLine(painter, m_right, m_bottom, m_right, m_bottom - 5, Qt::black);
}

void PlotterScene::DrawValueLabels(QPainter* painter)
{
    const double vTop = m_yMin + m_yFactor * m_y1;
    const double vBottom = m_yMin + m_yFactor * m_y0;
    char format = 'f';
    int precision = 2;
    Helper_GetStrTypePrecision(vTop, vBottom, format, precision);
    auto label = [&](double v) { return QString::number(v, format, precision); };
    const int flags = Qt::TextSingleLine | Qt::AlignRight;
    double spacing = 0.0, dv = 0.0;
    // The span is passed from top to bottom and is normally negative, so subtracting dv climbs:
    // values 0 to 10 over 400 pixels give a spacing of 100 and dv -2.5, and the labels going up
    // read 2.5, 5 and 7.5.
    GridStep(Height(), vBottom - vTop, spacing, dv);
    m_labels.Draw(painter, QRectF(0, m_top - 2, m_left - 2, 28), flags, label(vTop));
    AxisLine(painter, m_left, m_top, m_left + 5, m_top, Qt::black);
    double g = vBottom;
    for (double j = spacing; spacing > 0.0 && j < m_bottom - spacing; j += spacing) {
        g -= dv;
        // The box is 28 high and starts 14 above the grid line, which puts the line at its middle.
        m_labels.Draw(painter, QRectF(0, m_bottom - j - 14, m_left - 2, 28), flags, label(g));
        AxisLine(painter, m_left, m_bottom - j, m_right, m_bottom - j, Qt::darkGray);
    }
    m_labels.Draw(painter, QRectF(0, m_bottom - 28, m_left - 2, 28), flags, label(vBottom));
}

void PlotterScene::DrawMeasurement(QPainter* painter)
{
    const double x = m_measurementPoint.x();
    // The cursor's unzoomed pixel times the samples per pixel is a sample index: at 2 samples per
    // pixel, unzoomed pixel 200 is sample 400.
    const double k = m_samplesPerPixel * (m_x0 + (x - m_left) * (m_x1 - m_x0) / Width());
    for (PlotData* channel : m_channels) {
        PlotBusyLock lock(channel);
        const quint64 n = channel->m_times ? channel->m_times->GetCount() : 0;
        // Only stored samples are read: a ring that is not full yet ends before its capacity.
        if (n == 0)
            continue;
        quint64 index = 0;
        if (m_measurementEdge == 1)
            index = n - 1;
        else if (m_measurementEdge == 0 && k > 0.0)
            index = std::min<quint64>(quint64(k), n - 1);
        // Painting stores the read-out on the channel, time in seconds, while the lock is still
        // held. A channel without samples was skipped above and keeps its earlier read-out.
        channel->m_cursorTime = float(double(channel->m_times->GetAt(index)) / 1e9);
        channel->m_cursorValue = channel->m_values->GetAt(index);
    }
    AxisLine(painter, x, m_top, x, m_bottom, Qt::black);
}

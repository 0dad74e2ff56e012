// The 2-D plot view: time sliders, display states and the context menu.

#include "app/views/plots/Plot2dWgt.h"

#include "app/views/OnScreen.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dDraw.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/PlotValues.h"

#include <mutex>

// The surface gets its object name, and SetUp runs, before connectSlotsByName, because that call
// pairs slots with child widgets by object name.
void Ui_Plot2dWgt::setupUi(Plot2dWgt* view)
{
    draw_wgt = new Plot2dDraw(view);
    draw_wgt->setObjectName("draw_wgt");
    SetUp(view, draw_wgt, nullptr);
    QMetaObject::connectSlotsByName(view);
}

Plot2dWgt::Plot2dWgt(Plot2dOwner* owner, QWidget* parent)
    : PlotViewBase(true, parent)
    , m_owner(owner)
{
    // The form must exist before ClearData, which resets its sliders and time fields.
    m_ui.setupUi(this);
    ClearData();
}

Plot2dWgt::~Plot2dWgt() = default;

void Plot2dWgt::ClearData()
{
    m_ui.Reset();
}

bool Plot2dWgt::HasDataSets() const
{
    return m_owner && !m_owner->DataSets().isEmpty();
}

void Plot2dWgt::SetLimits(float xMin, float xMax, float yMin, float yMax)
{
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
}

void Plot2dWgt::SetOrigin(float x, float y)
{
    m_originX = x;
    m_originY = y;
}

// Off screen, any number of calls collapse into one flag, and TakePendingUpdate makes the copy
// once at the next paint. With no data sets the surface is still asked to repaint, and m_shown
// stays as it was.
void Plot2dWgt::UpdatePlot()
{
    if (!IsOnScreen(this)) {
        m_pendingUpdate = true;
        return;
    }
    m_pendingUpdate = false;
    if (HasDataSets())
        CopyShownPoints();
    m_ui.draw_wgt->update();
}

// Does not call update(): the surface is already about to paint, and a request from here would
// schedule another paint each time.
void Plot2dWgt::TakePendingUpdate()
{
    if (!m_pendingUpdate)
        return;
    m_pendingUpdate = false;
    if (HasDataSets())
        CopyShownPoints();
}

// Needs at least one data set, because sets.first() is not valid on an empty list; both callers
// check HasDataSets first.
void Plot2dWgt::CopyShownPoints()
{
    const QList<PLOT2D_DATA_STRUCT*>& sets = m_owner->DataSets();
    m_shown.resize(size_t(sets.size()));
    bool hasWindow = false;
    uint64_t tFrom = 0;
    uint64_t tTo = 0;
    uint64_t tCur = 0;
    {
        // Held only while the rings are read and the states written; painting uses the copy.
        std::lock_guard<std::mutex> lock(m_owner->DataLock());
        const CirArrayP& first = sets.first()->points;
        const uint64_t n = first.GetCount();
        if (n > 0) {
            const PlotValues::TimeWindow window
                = PlotValues::PickWindow(n, m_ui.slider_from_time->value(),
                    m_ui.slider_to_time->value(), m_ui.slider_time->value());
            auto timeAt = [&first](uint64_t i) {
                const auto* point = static_cast<const PLOT2D_POINT_STRUCT*>(first.GetAt(i));
                return point ? point->time : 0;
            };
            // The window's indexes belong to the first ring; turned into times, they also fit sets
            // with other point counts.
            tFrom = timeAt(window.from);
            tTo = timeAt(window.to);
            tCur = timeAt(window.current);
            hasWindow = true;
        }
        for (int s = 0; s < sets.size(); ++s) {
            PLOT2D_DATA_STRUCT* set = sets[s];
            Plot2dShownSet& shown = m_shown[size_t(s)];
            shown.color = set->color;
            shown.pointSize = set->point_size;
            shown.connect = set->connect;
            // clear() keeps the vector's capacity, so a refresh with an unchanged ring size needs
            // no new memory while the model thread may be waiting for the lock.
            shown.points.clear();
            shown.points.reserve(size_t(set->points.GetAllocatedSize()));
            const uint64_t count = set->points.GetCount();
            for (uint64_t i = 0; i < count; ++i) {
                auto* point = static_cast<PLOT2D_POINT_STRUCT*>(set->points.GetAt(i));
                if (!point)
                    continue;
                int32_t state = 0;
                // With a window of 100 to 300 and current time 200, points at 100 and 300 get 1, a
                // point at 200 gets 2 and one at 350 gets 0. If the first ring is empty there is
                // no window, and the points of all sets get 0.
                if (hasWindow && point->time >= tFrom && point->time <= tTo)
                    state = point->time == tCur ? 2 : 1;
                point->display_state = state;
                shown.points.push_back({ point->x, point->y, point->time, state });
            }
        }
    }
    if (hasWindow)
        m_ui.ShowTimes(tFrom, tTo);
}

void Plot2dWgt::SetBackGroundWhite(bool white)
{
    m_ui.draw_wgt->SetBackgroundColor(white ? QColor(255, 255, 255) : QColor(0, 0, 0));
}

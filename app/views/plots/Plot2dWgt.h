#pragma once

#include "app/views/plots/PlotSliderForm.h"
#include "app/views/plots/PlotViewBase.h"

#include <QColor>
#include <QPoint>
#include <QWidget>
#include <cfloat>
#include <cstdint>
#include <vector>

class Plot2dDraw;
class Plot2dWgt;
template <class ViewType, class DataSetType> class PlotWindowOf;
struct PLOT2D_DATA_STRUCT;

// The window whose data sets a 2-D view shows (Plot2dWindow), as the view knows it.
using Plot2dOwner = PlotWindowOf<Plot2dWgt, PLOT2D_DATA_STRUCT>;

// The 2-D view's form: the drawing surface "draw_wgt" above the slider rows.
struct Ui_Plot2dWgt : PlotSliderForm
{
    Plot2dDraw* draw_wgt = nullptr;

    void setupUi(Plot2dWgt* view);
};

// What the view shows of one data set, copied out of its ring at the last refresh.
struct Plot2dShownSet
{
    struct Point
    {
        float x;
        float y;
        uint64_t time;
        int32_t state; // 0 outside the time window, 1 inside, 2 at the current time
    };
    QColor color;
    int32_t pointSize = 0;
    bool connect = false;
    std::vector<Point> points; // oldest first
};

// The body of a 2-D plot window: the drawing, three time sliders (from, to, current) and a
// context menu (PlotViewBase). It reads its owner's data sets at every refresh: under the owner's
// data lock it copies the rings out and marks each point's display state, then paints from that
// copy. GUI thread only.
class Plot2dWgt : public PlotViewBase
{
    Q_OBJECT
public:
    Plot2dWgt(Plot2dOwner* owner, QWidget* parent);
    ~Plot2dWgt() override;

    // Sliders back to 0, 999 and 499; both time fields "0".
    void ClearData();
    // Recomputes the time window and every point's display state, then repaints. Off screen
    // (tab not shown, window minimised) it only notes that a refresh is owed.
    void UpdatePlot();
    // Does the refresh put off while off screen, without asking for a repaint; the drawing
    // surface calls it when it is about to paint.
    void TakePendingUpdate();
    bool HasPendingUpdate() const { return m_pendingUpdate; }

    void SetLimits(float xMin, float xMax, float yMin, float yMax);
    void SetOrigin(float x, float y);
    float XMinimum() const { return m_xMin; }
    float XMaximum() const { return m_xMax; }
    float YMinimum() const { return m_yMin; }
    float YMaximum() const { return m_yMax; }
    float OriginX() const { return m_originX; }
    float OriginY() const { return m_originY; }
    bool HasDataSets() const;
    const std::vector<Plot2dShownSet>& ShownSets() const { return m_shown; }
    const Ui_Plot2dWgt& Form() const { return m_ui; }

    void SetBackGroundWhite(bool white) override;

protected:
    PlotSliderForm& Sliders() override { return m_ui; }
    void RefreshFromSliders() override { UpdatePlot(); }

private:
    void CopyShownPoints();

    float m_originX = 0;
    float m_originY = 0;
    float m_xMax = -FLT_MAX;
    float m_xMin = FLT_MAX;
    float m_yMax = -FLT_MAX;
    float m_yMin = FLT_MAX;
    Plot2dOwner* m_owner = nullptr;
    Ui_Plot2dWgt m_ui;
    std::vector<Plot2dShownSet> m_shown;
    bool m_pendingUpdate = false;
};

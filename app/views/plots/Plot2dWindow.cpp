// The 2-D plot window: data sets, their rings and the model's samples.

#include "app/views/plots/Plot2dWindow.h"

#include "app/core/UiPnlData.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dLabelBar.h"
#include "app/views/plots/Plot2dWgt.h"
#include "app/views/plots/PlotValues.h"

using namespace PlotValues;

// Pairs with the extern template declaration in the header: the class is instantiated here, where
// the view and data-set types are complete.
template class PlotWindowOf<Plot2dWgt, PLOT2D_DATA_STRUCT>;

Plot2dWindow::Plot2dWindow(const QString& projectFolder, const QString& title,
    const SIM_PANEL_PARAM& param, QWidget* parent)
    : PlotWindowOf(projectFolder, title, param, kPlot2dWindow, parent)
{
}

Plot2dWindow::~Plot2dWindow() = default;

void Plot2dWindow::AddNew2dData(
    UI_PNL_ITEM_STRUCT* item, uint64_t plotStep, uint64_t endTime, uint64_t plotPoints)
{
    if (!item)
        return;
    auto* set = new PLOT2D_DATA_STRUCT;
    set->id = item->blk_id;
    set->data_type = ResolveDataType(item->data_type, m_param);
    set->connect = IdataValue(item->idata, 0) != 0;
    set->point_size = IdataValue(item->idata, 1);
    set->title = SdataText(item->sdata, 0);
    set->x_units = SdataText(item->sdata, 1);
    set->y_units = SdataText(item->sdata, 2);

    float originX = SdataNumber(item->sdata, 3);
    float originY = SdataNumber(item->sdata, 4);
    // The ranges start from the view's present limits, so each further data set is merged with
    // what the earlier ones left there. The view's previous origin is not read; SetOrigin replaces
    // it.
    AxisRange x { m_view->XMinimum(), m_view->XMaximum() };
    AxisRange y { m_view->YMinimum(), m_view->YMaximum() };
    MergeAxis(x, SdataNumber(item->sdata, 5), SdataNumber(item->sdata, 6), originX);
    MergeAxis(y, SdataNumber(item->sdata, 7), SdataNumber(item->sdata, 8), originY);
    m_view->SetLimits(x.minimum, x.maximum, y.minimum, y.maximum);
    m_view->SetOrigin(originX, originY);

    uint64_t points = RunPoints(plotStep, endTime, plotPoints);
    if (points == 0)
        points = kDefaultRingPoints;
    // The title must be set by now, since it goes into the text passed to CapRing. The ring is
    // sized before the set joins the list, so a set found through the list has its ring.
    set->SizeRing(CapRing(points, windowTitle() + " - " + set->title));
    m_dataSets.append(set);

    const QString legend
        = set->title + QString(" (xunits:%1, yunits:%2)").arg(set->x_units, set->y_units);
    set->color = m_colors->ChooseNextColor();
    m_legend->AddLabel(set->color, legend);
}

void Plot2dWindow::AppendData(uint32_t index, uint64_t timeNs, const void* values)
{
    // Leaving before Append means that a null pointer or an unknown index uses up no place in the
    // ring.
    if (!values || index >= uint32_t(m_dataSets.size()))
        return;
    PLOT2D_DATA_STRUCT* set = m_dataSets[int(index)];
    // Held from Append to the last write, so that a refresh on the GUI thread cannot copy a point
    // whose time and values are half written.
    std::lock_guard<std::mutex> lock(m_dataLock);
    set->points.Append();
    auto* point = static_cast<PLOT2D_POINT_STRUCT*>(set->points.GetLast());
    if (!point)
        return;
    point->time = timeNs;
    point->x = ReadElement(values, set->data_type, 0, m_param);
    point->y = ReadElement(values, set->data_type, 1, m_param);
}

// Takes no lock of its own: AppendData locks m_dataLock, and a std::mutex must not be locked twice
// by the same thread.
void Plot2dWindow::AppendSample(uint64_t timeNs, uint32_t dataSetId, const void* values)
{
    const int index = IndexOfDataSet(dataSetId);
    if (index >= 0)
        AppendData(uint32_t(index), timeNs, values);
}

// The data sets stay in the list with their settings and colours; their rings are emptied.
void Plot2dWindow::ResetPlots()
{
    m_view->ClearData();
    ResetData();
    m_colors->Reset();
}

void Plot2dWindow::ResetData()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    for (PLOT2D_DATA_STRUCT* set : m_dataSets)
        set->points.Clear();
}

void Plot2dWindow::UpdateWindow()
{
    m_view->UpdatePlot();
}

// The 3-D plot window: data sets, their rings and entities, and the model's samples.

#include "app/views/plots/Plot3dWindow.h"

#include "app/core/DataSingleton.h"
#include "app/core/UiPnlData.h"
#include "app/views/plots/Plot3dData.h"
#include "app/views/plots/Plot3dEntities.h"
#include "app/views/plots/Plot3dWgt.h"
#include "app/views/plots/PlotValues.h"

#include <QCoreApplication>
#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QText2DEntity>
#include <algorithm>

using namespace PlotValues;

// Matches the extern template declaration in the header: the shared base's members are compiled
// once, here, where the includes make the view and data set types complete.
template class PlotWindowOf<Plot3dWgt, PLOT3D_DATA_STRUCT>;

Plot3dWindow::Plot3dWindow(const QString& projectFolder, const QString& title,
    const SIM_PANEL_PARAM& param, QWidget* parent)
    : PlotWindowOf(projectFolder, title, param, kPlot3dWindow, parent)
{
}

// The view goes first, and the scene and every entity with it.
Plot3dWindow::~Plot3dWindow() = default;

// Calls for one item must follow each other, the one with `first` set leading, because AppendData
// walks neighbouring data sets that share an id. A null item adds nothing.
void Plot3dWindow::AddNew3dData(
    UI_PNL_ITEM_STRUCT* item, uint64_t plotStep, uint64_t endTime, uint64_t plotPoints, int first)
{
    if (!item)
        return;
    auto* set = new PLOT3D_DATA_STRUCT;
    set->id = item->blk_id;
    set->data_type = ResolveDataType(item->data_type, m_param);
    set->decimation = IdataValue(item->idata, 0);
    set->size = IdataValue(item->idata, 2);
    set->title = SdataText(item->sdata, 0);
    set->x_units = SdataText(item->sdata, 1);
    set->y_units = SdataText(item->sdata, 2);
    set->z_units = SdataText(item->sdata, 3);
    // An item's first data set is never a line set: with idata[3] at 1 and three data sets, only
    // the second and third get lines.
    set->line_set = IdataValue(item->idata, 3) == 1 && first == 0;

    float origin[3]
        = { SdataNumber(item->sdata, 4), SdataNumber(item->sdata, 5), SdataNumber(item->sdata, 6) };
    QVector3D minimum = m_view->Minimum();
    QVector3D maximum = m_view->Maximum();
    // Each merge starts from the view's current limits, so earlier data sets still count. The
    // limit pairs sit at sdata 7 and 8 for x, 9 and 10 for y, 11 and 12 for z.
    for (int axis = 0; axis < 3; ++axis) {
        AxisRange range { minimum[axis], maximum[axis] };
        MergeAxis(range, SdataNumber(item->sdata, 7 + 2 * axis),
            SdataNumber(item->sdata, 8 + 2 * axis), origin[axis]);
        minimum[axis] = range.minimum;
        maximum[axis] = range.maximum;
    }
    m_view->SetLimits(minimum, maximum);
    m_view->SetOrigin(QVector3D(origin[0], origin[1], origin[2]));

    // A decimation below 1 stores every sample; the capacity divides by it.
    const uint64_t decimation = uint64_t(std::max(set->decimation, 1));
    const uint64_t points = RunPoints(plotStep, endTime, plotPoints);
    // 1000 points at decimation 10 need 100 records. With 5 points the division would give 0, so
    // the default capacity is used instead.
    uint64_t capacity = points < decimation ? kDefaultRingPoints : points / decimation;
    if (capacity > kMaxRingPoints) {
        DataSingleton::PostMessage(2,
            QCoreApplication::translate("Tavrel", "%1 - %2: %3 plot points asked, %4 kept")
                .arg(windowTitle(), set->title)
                .arg(capacity)
                .arg(kMaxRingPoints));
        capacity = kMaxRingPoints;
    }
    const QColor colour = m_colors->ChooseNextColor();
    // The ring must be sized before AddSetLook, which takes its slot count from the allocated
    // size.
    set->SizeRing(capacity);
    // One instanced draw of spheres (and one of lines) for the whole ring.
    m_view->AddSetLook(
        colour, 0.2f * float(set->size), uint32_t(set->points.GetAllocatedSize()), set->line_set);
    set->text_entity
        = qobject_cast<Qt3DExtras::QText2DEntity*>(m_view->AddEntity(colour, 2, float(set->size)));
    // The marker is larger than the ring's spheres: size 10 gives it radius 5 against their 2.
    set->marker = qobject_cast<Qt3DCore::QTransform*>(
        m_view->AddEntity(colour, 3, 0.5f * float(set->size)));
    set->decimation_count = 0;
    m_dataSets.append(set);

    // Every data set takes a colour, but only the item's first one gets a legend label.
    if (first) {
        const QString legend = set->title
            + QString(" (xunits:%1, yunits:%2, zunits:%3)")
                  .arg(set->x_units, set->y_units, set->z_units);
        m_legend->AddLabel(colour, legend);
    }
    m_view->ResetCamera();
}

void Plot3dWindow::AppendData(int index, uint32_t id, uint64_t timeNs, const void* values)
{
    if (!values || index < 0 || index >= m_dataSets.size())
        return;
    // Held for the whole sample, so a reader under the same lock never sees some of the item's
    // data sets updated and others not.
    std::lock_guard<std::mutex> lock(m_dataLock);
    PLOT3D_DATA_STRUCT* first = m_dataSets[index];
    // The first data set's counter decides for the whole item. Decimation 3 drops two samples and
    // stores the third; 0 or 1 stores every one.
    if (++first->decimation_count < first->decimation)
        return;
    first->decimation_count = 0;
    if (first->id != id)
        return;
    int element = 0;
    // Consecutive data sets with this id take three values each, so the third reads elements 6, 7
    // and 8.
    for (int s = index; s < m_dataSets.size() && m_dataSets[s]->id == id; ++s) {
        PLOT3D_DATA_STRUCT* set = m_dataSets[s];
        set->points.Append();
        auto* point = static_cast<PLOT3D_POINT_STRUCT*>(set->points.GetLast());
        if (point) {
            point->time = timeNs;
            point->x = ReadElement(values, set->data_type, element, m_param);
            point->y = ReadElement(values, set->data_type, element + 1, m_param);
            point->z = ReadElement(values, set->data_type, element + 2, m_param);
        }
        // Advances even when the ring gave no record, which keeps later data sets on their own
        // values.
        element += 3;
    }
}

void Plot3dWindow::AppendSample(uint64_t timeNs, uint32_t dataSetId, const void* values)
{
    // Looked up before the data lock is taken; an id that no data set has gives a negative index
    // and the sample is dropped.
    const int index = IndexOfDataSet(dataSetId);
    if (index >= 0)
        AppendData(index, dataSetId, timeNs, values);
}

void Plot3dWindow::ResetPlots()
{
    m_view->ClearData();
    ResetData();
}

void Plot3dWindow::ResetData()
{
    {
        // The lock covers only the clearing of the rings and is released before the view is
        // touched.
        std::lock_guard<std::mutex> lock(m_dataLock);
        for (PLOT3D_DATA_STRUCT* set : m_dataSets)
            set->points.Clear();
    }
    // What the old run showed goes; the records keep their slots.
    m_view->HideAll();
}

void Plot3dWindow::UpdateWindow()
{
    m_view->UpdatePlot(true);
}

// The 2-D plot view: time sliders, display states and the context menu.

#include "app/views/plots/Plot2dWgt.h"

#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dDraw.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/PlotValues.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <mutex>

void Ui_Plot2dWgt::setupUi(Plot2dWgt* view)
{
    draw_wgt = new Plot2dDraw(view);
    draw_wgt->setObjectName("draw_wgt");
    SetUp(view, draw_wgt, nullptr);
    QMetaObject::connectSlotsByName(view);
}

Plot2dWgt::Plot2dWgt(Plot2dWindow* owner, QWidget* parent)
    : QWidget(parent)
    , m_owner(owner)
{
    m_ui.setupUi(this);
    ClearData();
}

Plot2dWgt::~Plot2dWgt()
{
    delete m_menu;
}

void Plot2dWgt::ClearData()
{
    // Each move would refresh through the slots; one refresh at the end is enough.
    const QSignalBlocker fromBlock(m_ui.slider_from_time);
    const QSignalBlocker toBlock(m_ui.slider_to_time);
    const QSignalBlocker timeBlock(m_ui.slider_time);
    m_ui.slider_from_time->setValue(0);
    m_ui.slider_to_time->setValue(999);
    m_ui.slider_time->setValue(499);
    m_ui.eb_from->setText("0");
    m_ui.eb_to->setText("0");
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

void Plot2dWgt::UpdatePlot()
{
    if (HasDataSets())
        CopyShownPoints();
    m_ui.draw_wgt->update();
}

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
            shown.points.clear();
            shown.points.reserve(size_t(set->points.GetAllocatedSize()));
            const uint64_t count = set->points.GetCount();
            for (uint64_t i = 0; i < count; ++i) {
                auto* point = static_cast<PLOT2D_POINT_STRUCT*>(set->points.GetAt(i));
                if (!point)
                    continue;
                int32_t state = 0;
                if (hasWindow && point->time >= tFrom && point->time <= tTo)
                    state = point->time == tCur ? 2 : 1;
                point->display_state = state;
                shown.points.push_back({ point->x, point->y, point->time, state });
            }
        }
    }
    if (hasWindow) {
        m_ui.eb_from->setText(QString::number(double(tFrom) / 1e9, 'g', 6));
        m_ui.eb_to->setText(QString::number(double(tTo) / 1e9, 'g', 6));
    }
}

void Plot2dWgt::SetBackGroundWhite(bool white)
{
    m_ui.draw_wgt->SetBackgroundColor(white ? QColor(255, 255, 255) : QColor(0, 0, 0));
}

void Plot2dWgt::ShowCoordinateText(bool show)
{
    m_showCoordinateText = show;
}

void Plot2dWgt::on_slider_time_valueChanged(int)
{
    UpdatePlot();
}

void Plot2dWgt::on_slider_from_time_valueChanged(int value)
{
    if (m_ui.slider_to_time->value() < value)
        m_ui.slider_from_time->setValue(m_ui.slider_to_time->value());
    UpdatePlot();
}

void Plot2dWgt::on_slider_to_time_valueChanged(int value)
{
    if (m_ui.slider_from_time->value() > value)
        m_ui.slider_to_time->setValue(m_ui.slider_from_time->value());
    UpdatePlot();
}

void Plot2dWgt::mousePressEvent(QMouseEvent* event)
{
    m_pressPosition = event->pos();
    QWidget::mousePressEvent(event);
}

void Plot2dWgt::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && event->pos() == m_pressPosition)
        ShowContextMenu();
    QWidget::mouseReleaseEvent(event);
}

void Plot2dWgt::ShowContextMenu()
{
    if (!m_menu) {
        m_menu = new QMenu("Menu");
        QAction* white = m_menu->addAction("Background Color White");
        white->setStatusTip("Set background color as white");
        white->setCheckable(true);
        white->setChecked(true);
        connect(white, &QAction::triggered, this, &Plot2dWgt::SetBackGroundWhite);
        QAction* text = m_menu->addAction("Show Co-ordinate Text");
        text->setStatusTip("Show Co-ordinate Text");
        text->setCheckable(true);
        text->setChecked(m_showCoordinateText);
        connect(text, &QAction::triggered, this, &Plot2dWgt::ShowCoordinateText);
    }
    m_menu->move(mapToGlobal(m_pressPosition));
    m_menu->show();
}

/*
 * Draws a quarter-circle scale once and replaces its needle polygons at each update. The
 * constructor builds the scene from the record's scale, so the record needs its settings before
 * the meter is created. UpdateWnd then reads the bound variable, lets UpdateView turn each element
 * into an angle and a polygon, and writes the label texts. Ticks and needles share the pivot and
 * radius, which keeps them aligned.
 */
#include "app/views/controls/AnalogMeter.h"

#include "app/views/controls/ControlData.h"
#include "app/views/controls/MeterTitle.h"
#include "app/views/shared/ModelValueRead.h"
#include "ui_AnalogMeter.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {

// Six steps of 15 degrees lie between seven ticks, so the last tick stands at 90 degrees.
constexpr int kTicks = 7; // every 15 degrees over the quarter circle

const QColor kNeedleColours[AnalogMeter::kNeedles] = { QColor(255, 0, 0, 200),
    QColor(0, 255, 0, 200), QColor(0, 0, 255, 200), QColor(255, 170, 0, 200) };

// The point at `distance` from `origin` in `degrees` counter-clockwise from the positive x
// axis (90 is up on the screen).
QPointF Polar(const QPointF& origin, qreal distance, qreal degrees)
{
    // fromPolar starts its line at (0, 0), so p2 is the bare offset, with y already negated for
    // the screen: distance 225 at 90 degrees from (345, 297) gives (345, 72).
    return origin + QLineF::fromPolar(distance, degrees).p2();
}

} // namespace

AnalogMeter::AnalogMeter(ControlData* data, QWidget* parent)
    : BaseControl(data, parent)
    , m_ui(std::make_unique<Ui_AnalogMeter>())
{
    m_ui->setupUi(this);
    // Must follow setupUi, which gives the widget the size that is tripled here.
    setFixedSize(3 * size());
    for (int i = 0; i < kNeedles; ++i)
        Label(i)->setFont(QFont("Arial", 12));
    for (QWidget* swatch : { m_ui->wgt_red, m_ui->wgt_green, m_ui->wgt_blue, m_ui->wgt_org })
        swatch->setFixedSize(2 * swatch->size());
    InitializeView();
    m_ui->title->setText(MeterTitle(data->m_name, data->m_units));
}

AnalogMeter::~AnalogMeter()
{
    // Drawn needles go with the scene; the empty ones of a meter never drawn are still ours.
    for (QGraphicsPolygonItem* needle : qAsConst(m_needles))
        if (!needle->scene())
            delete needle;
}

int AnalogMeter::Type()
{
    return m_data->m_blockType;
}

// The index is not checked: callers keep it within 0 to kNeedles - 1.
QLabel* AnalogMeter::Label(int index) const
{
    QLabel* const labels[kNeedles] = { m_ui->label1, m_ui->label2, m_ui->label3, m_ui->label4 };
    return labels[index];
}

void AnalogMeter::SetDefaults()
{
    for (int i = 0; i < kNeedles; ++i)
        Label(i)->clear();
}

void AnalogMeter::InitializeView()
{
    QGraphicsView* view = m_ui->view;
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setScene(new QGraphicsScene(view));
    view->scene()->addLine(QLineF(0, 104, 136, 104), QPen(Qt::gray));

    // A scale from -1 to 1 gives 45 degrees per unit. The ends may also run downwards: from 10 to
    // 0 gives -9 per unit, so 10 still lies on the left and 0 at the top.
    const float start = m_data->m_scaleStart;
    const float end = m_data->m_scaleEnd;
    // Equal ends have no scale: the needles then rest at the start instead of at NaN.
    const float degreesPerUnit = 90.0f / (end - start);
    m_degreesPerUnit = std::isfinite(degreesPerUnit) ? degreesPerUnit : 0.0f;

    // From 0 to 60 the step is 10, and the ticks read 0.0, 10.0 and so on up to 60.0.
    const float step = (end - start) / float(kTicks - 1);
    float value = start;
    for (int k = 0; k < kTicks; ++k, value += step)
        AddTick(k, value);
    for (int i = 0; i < kNeedles; ++i)
        m_needles.append(new QGraphicsPolygonItem()); // outside the scene until the first draw
}

// Tick k points 15 * k degrees clockwise from the left: k = 0 lies at 180 degrees, k = 6 at 90,
// straight up.
void AnalogMeter::AddTick(int k, float value)
{
    QGraphicsScene* scene = m_ui->view->scene();
    const int offset = 15 * k;
    const qreal direction = 180.0 - offset;
    scene->addLine(
        QLineF(Polar(m_pivot, m_radius + 2, direction), Polar(m_pivot, m_radius + 10, direction)));

    auto* label = scene->addSimpleText(QString::number(value, 'f', 1), QFont("Arial", 10));
    const bool top = k == kTicks - 1;
    // The label moves outwards as the ticks climb, by a whole number of units: 0 at k = 0, 12 at k
    // = 3 (1125 / 90 in integers) and 25 at k = 6.
    const QPointF anchor
        = Polar(m_pivot, m_radius + (offset * 25) / 90, top ? 90.0 : direction - 10.0);
    const qreal width = label->boundingRect().width();
    // setPos places the text's top left corner, so side labels end at the anchor, while the top
    // one is shifted by 0.4 of its width to sit roughly centred.
    label->setPos(anchor - QPointF(top ? 0.4 * width : width, 0.0));
}

// On a scale from -1 to 1, the value 0 gives (0 + 1) * 45 = 45 degrees. Values beyond the ends are
// not clamped and turn the needle past the scale.
float AnalogMeter::NeedleAngle(float value) const
{
    const float angle = (value - m_data->m_scaleStart) * m_degreesPerUnit;
    return std::isfinite(angle) ? angle : 0.0f; // a NaN element draws at the start
}

void AnalogMeter::UpdateView(int count)
{
    const void* base = m_data->ModelPointer();
    if (!base)
        return;
    const ModelElementType type = m_data->ElementType();
    // Items added later are painted over earlier ones, so counting down leaves the first element's
    // needle on top.
    for (int i = std::min(count, int(kNeedles)) - 1; i >= 0; --i) {
        const qreal b = NeedleAngle(ReadModelFloat(base, i, type));
        // A thin kite with its tip on the scale and two corners 5 units from the pivot, at right
        // angles to the tip. For b = 45 the tip points to 135 degrees and the corners to 45 and
        // 225.
        QPolygonF needle;
        needle << m_pivot << Polar(m_pivot, 5, 90 - b) << Polar(m_pivot, m_radius, 180 - b)
               << Polar(m_pivot, 5, 270 - b) << m_pivot;
        QGraphicsPolygonItem* item
            = m_ui->view->scene()->addPolygon(needle, QPen(kNeedleColours[i]), kNeedleColours[i]);
        // Deleting an item also takes it out of its scene. The slot must get the new item at once,
        // since the next update and the destructor use the pointer again.
        delete m_needles[i];
        m_needles[i] = item;
    }
}

void AnalogMeter::UpdateWnd()
{
    const void* base = m_data->ModelPointer();
    if (!base)
        return;
    const int64_t count = m_data->ElementCount();
    if (count < 1)
        return;
    // The limit is applied in 64 bits before the cast, because a count capped at 2^31 would not
    // fit an int.
    UpdateView(int(std::min<int64_t>(count, kNeedles)));
    const ModelElementType type = m_data->ElementType();
    for (int i = 0; i < std::min<int64_t>(count, kNeedles); ++i)
        Label(i)->setText(ReadModelText(base, i, type, true));
}

// The legend bar of the plot windows.

#include "app/views/plots/Plot2dLabelBar.h"

#include "app/views/FlowLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr int kSwatchSize = 12;

QFont LegendFont()
{
    return QFont("Arial", 8, -1, false);
}

} // namespace

Plot2dLabelBar::Plot2dLabelBar(QWidget* parent)
    : QWidget(parent)
{
}

Plot2dLabelBar::~Plot2dLabelBar()
{
    Clear();
}

// Appends exactly one label to each of the three lists, so one index names the same entry in all
// of them; UpdateLayout relies on that when it counts by the names alone. The labels have no
// parent until that call puts them into a frame.
void Plot2dLabelBar::AddLabel(const QColor& color, const QString& text)
{
    const QFont font = LegendFont();
    QPixmap pixmap(kSwatchSize, kSwatchSize);
    pixmap.fill(color);
    auto* swatch = new QLabel;
    swatch->setPixmap(pixmap);
    m_swatches.append(swatch);

    auto* name = new QLabel(text);
    name->setFont(font);
    m_names.append(name);

    auto* value = new QLabel(" ");
    value->setFont(font);
    m_values.append(value);

    UpdateLayout();
}

void Plot2dLabelBar::UpdateLayout()
{
    // The old layout has to go first: a widget that still has a layout does not accept another
    // one, and the labels must be out of their old frames before new ones take them.
    DropLayout();
    auto* flow = new FlowLayout(0, 1, 1);
    for (int i = 0; i < m_names.size(); ++i) {
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        auto* box = new QHBoxLayout(frame);
        for (QLabel* label : { m_swatches[i], m_names[i], m_values[i] }) {
            // Changing the parent hides a widget, hence the show() below for each label.
            label->setParent(frame);
            box->addWidget(label);
            label->show();
        }
        box->setContentsMargins(2, 1, 2, 1);
        box->setSpacing(2);
        frame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        flow->addWidget(frame);
        frame->show();
    }
    setLayout(flow);
}

void Plot2dLabelBar::ClearFlowLayout(FlowLayout* layout)
{
    if (!layout)
        return;
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget* frame = layout->itemAt(i)->widget();
        QLayout* box = frame ? frame->layout() : nullptr;
        if (!box)
            continue;
        // On an empty box the index is -1 and takeAt() returns null, which ends the loop.
        while (QLayoutItem* item = box->takeAt(box->count() - 1)) {
            // Taking a label out of the box leaves it a child of the frame; it moves to the bar
            // so that deleting the frame does not delete it with it.
            if (QWidget* label = item->widget()) {
                label->hide();
                label->setParent(this);
            }
            // Deletes just the layout's item; the widget it referred to lives on.
            delete item;
        }
    }
}

void Plot2dLabelBar::DropLayout()
{
    auto* flow = dynamic_cast<FlowLayout*>(layout());
    // Null before the first entry is added and after Clear(), so there is nothing to drop.
    if (!flow)
        return;
    ClearFlowLayout(flow);
    // The frames are gathered while the layout can still list them. Deleting a layout leaves its
    // widgets alive, so without this list the empty frames would remain as children of the bar.
    QList<QWidget*> frames;
    for (int i = 0; i < flow->count(); ++i)
        if (QWidget* frame = flow->itemAt(i)->widget())
            frames.append(frame);
    delete flow;
    qDeleteAll(frames);
}

void Plot2dLabelBar::Clear()
{
    // Must come before the labels are deleted by list: it moves them out of the frames, which
    // would otherwise delete them too.
    DropLayout();
    qDeleteAll(m_swatches);
    qDeleteAll(m_names);
    qDeleteAll(m_values);
    m_swatches.clear();
    m_names.clear();
    m_values.clear();
}

void Plot2dLabelBar::UpdateValue(int index, float value, bool show)
{
    QLabel* label = m_values.value(index);
    if (!label)
        return;
    if (!show) {
        label->setText("  ");
        return;
    }
    const QString text = QString::number(double(value), 'g', 6);
    // The field is measured just when the text gains characters and is never narrowed, so changing
    // digits do not make the entries jump. Going from "1.5" to "1.25" measures; going back keeps
    // the width.
    const bool longer = text.size() > label->text().size();
    label->setText(text);
    if (longer) {
        const int needed = QFontMetrics(label->font()).boundingRect(text).width() + 6;
        if (label->width() < needed)
            label->setFixedWidth(needed);
    }
}

void Plot2dLabelBar::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void Plot2dLabelBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void Plot2dLabelBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

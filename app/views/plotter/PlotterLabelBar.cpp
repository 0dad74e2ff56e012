/*
 * Keeps the legend as parallel lists in which one index means one entry. AddLabel appends to all
 * five and calls UpdateLayout, which puts each entry's three labels into a new frame inside a new
 * flow layout. The labels outlive the frames, so they are taken out before old frames are deleted.
 * A click is matched to an entry through its frame and flips the channel's visible flag, which
 * UpdateValue reads to blank the field of a hidden channel.
 */
#include "app/views/plotter/PlotterLabelBar.h"

#include "app/core/PlotData.h"
#include "app/views/FlowLayout.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

PlotterLabelBar::PlotterLabelBar(QWidget* parent)
    : QWidget(parent)
{
}

PlotterLabelBar::~PlotterLabelBar()
{
    Clear();
}

void PlotterLabelBar::AddLabel(PlotData* channel, const QColor& colour, const QString& text)
{
    const QFont font("Arial", 15);
    auto* swatch = new QLabel(this);
    // The list is still empty for the first entry, so its swatch is one pixel wide; later ones get
    // 15.
    QPixmap pixmap(m_values.isEmpty() ? 1 : 15, 15);
    pixmap.fill(colour);
    swatch->setPixmap(pixmap);
    auto* caption = new QLabel(text + ":", this);
    caption->setFont(font);
    auto* value = new QLabel("     ", this);
    value->setFont(font);
    m_swatches.append(swatch);
    m_captions.append(caption);
    m_values.append(value);
    m_channels.append(channel);
    m_colours.append(colour);
    UpdateLayout();
}

void PlotterLabelBar::UpdateLayout()
{
    if (auto* old = static_cast<FlowLayout*>(layout())) {
        ClearFlowLayout(old);
        // The frames go too; their labels were taken out above and move into the new frames.
        QList<QWidget*> frames;
        for (int i = 0; i < old->count(); ++i)
            if (QWidget* w = old->itemAt(i)->widget())
                frames.append(w);
        delete old;
        // A widget deletes its children, so labels left inside the old frames would be deleted
        // with them.
        for (QLabel* label : m_swatches + m_captions + m_values)
            label->setParent(this);
        qDeleteAll(frames);
    }
    auto* flow = new FlowLayout(0, 1, 1);
    for (int i = 0; i < m_values.size(); ++i) {
        auto* frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        auto* row = new QHBoxLayout(frame);
        row->addWidget(m_swatches[i]);
        row->addWidget(m_captions[i]);
        row->addWidget(m_values[i]);
        row->setContentsMargins(2, 1, 2, 1);
        row->setSpacing(2);
        frame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        flow->addWidget(frame);
        frame->show();
    }
    // setLayout refuses a second layout while one is installed, which is why the old one had to be
    // deleted first.
    setLayout(flow);
}

void PlotterLabelBar::ClearFlowLayout(FlowLayout* layout)
{
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget* frame = layout->itemAt(i)->widget();
        QLayout* inner = frame ? frame->layout() : nullptr;
        if (!inner)
            continue;
        // Deleting a layout item leaves its label alive. Once the row is empty, takeAt(-1) returns
        // null and ends the loop.
        while (QLayoutItem* item = inner->takeAt(inner->count() - 1))
            delete item;
    }
}

void PlotterLabelBar::UpdateValue(int entry, float value, bool show)
{
    if (entry < 0 || entry >= m_values.size())
        return;
    QLabel* field = m_values[entry];
    QString text = "  ";
    PlotData* channel = m_channels[entry];
    // An entry without a channel has no visible flag and depends on `show` alone.
    if (show && (!channel || channel->m_visible.load(std::memory_order_relaxed))) {
        text = QString::number(value, 'g', 6);
        const int needed = QFontMetrics(field->font()).boundingRect(text).width() + 5;
        // The fields grow and never shrink, so the legend does not jitter.
        if (text.size() > field->text().size() && needed > field->width())
            field->setFixedWidth(needed);
    }
    field->setText(text);
}

void PlotterLabelBar::Clear()
{
    if (auto* old = static_cast<FlowLayout*>(layout())) {
        ClearFlowLayout(old);
        delete old;
    }
    qDeleteAll(m_swatches + m_captions + m_values);
    m_swatches.clear();
    m_captions.clear();
    m_values.clear();
    m_channels.clear();
    m_colours.clear();
}

QString PlotterLabelBar::CaptionText(int entry) const
{
    return entry >= 0 && entry < m_captions.size() ? m_captions[entry]->text() : QString();
}

QString PlotterLabelBar::ValueText(int entry) const
{
    return entry >= 0 && entry < m_values.size() ? m_values[entry]->text() : QString();
}

QColor PlotterLabelBar::SwatchColour(int entry) const
{
    return entry >= 0 && entry < m_colours.size() ? m_colours[entry] : QColor();
}

QWidget* PlotterLabelBar::EntryFrame(int entry) const
{
    // UpdateLayout adds one frame per entry in list order, so a frame's position in the layout is
    // the entry's index.
    QLayout* flow = layout();
    if (!flow || entry < 0 || entry >= flow->count())
        return nullptr;
    return flow->itemAt(entry)->widget();
}

void PlotterLabelBar::ToggleChannel(int entry)
{
    if (entry < 0 || entry >= m_channels.size() || !m_channels[entry])
        return;
    PlotData* channel = m_channels[entry];
    channel->TakeBusy();
    // The flip is a load followed by a store, two separate steps; the busy flag keeps its other
    // holders from coming between them.
    channel->m_visible.store(channel->m_visible.load() ? 0 : 1);
    channel->ReleaseBusy();
}

void PlotterLabelBar::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < m_values.size(); ++i) {
        QWidget* frame = EntryFrame(i);
        // The frames are direct children of the bar, so their geometry and the event's position
        // use the same coordinates.
        if (frame && frame->geometry().contains(event->pos())) {
            ToggleChannel(i);
            return;
        }
    }
}

#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class FlowLayout;
class PlotData;
class QLabel;

// The legend strip at the top of a time-plot window: one entry per line (a colour swatch, a
// caption name(units): and a value field), wrapped into rows. Entry 0 is the time entry; the
// others belong to the window's channels. A left click on a channel's entry hides or shows its
// curve. GUI thread only; the labels are owned, the channels borrowed.
class PlotterLabelBar : public QWidget
{
    Q_OBJECT
public:
    explicit PlotterLabelBar(QWidget* parent);
    ~PlotterLabelBar() override;

    void AddLabel(PlotData* channel, const QColor& colour, const QString& text);
    void UpdateLayout();
    void ClearFlowLayout(FlowLayout* layout);
    void UpdateValue(int entry, float value, bool show);
    void Clear();

    int EntryCount() const { return m_values.size(); }
    QString CaptionText(int entry) const;
    QString ValueText(int entry) const;
    QColor SwatchColour(int entry) const;
    // The frame holding an entry, or null.
    QWidget* EntryFrame(int entry) const;
    // Flips the visible flag of the entry's channel (the time entry has none).
    void ToggleChannel(int entry);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<PlotData*> m_channels;
    QList<QLabel*> m_swatches;
    QList<QLabel*> m_captions;
    QList<QLabel*> m_values;
    QList<QColor> m_colours;
};

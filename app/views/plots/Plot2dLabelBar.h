#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class FlowLayout;
class QLabel;

// The legend strip at the top of a 2-D or 3-D plot window: one framed entry per data set with a
// colour swatch, the label text and a value field. Entries wrap into further rows through a flow
// layout; they are only ever added and all go with the bar. GUI thread only.
class Plot2dLabelBar : public QWidget
{
    Q_OBJECT
public:
    explicit Plot2dLabelBar(QWidget* parent = nullptr);
    ~Plot2dLabelBar() override;

    void AddLabel(const QColor& color, const QString& text);
    // Rebuilds the flow layout and its entry frames from the three label lists.
    void UpdateLayout();
    // Takes the labels out of the entry frames of `layout`; the labels keep existing.
    void ClearFlowLayout(FlowLayout* layout);
    // Removes the layout and deletes every label.
    void Clear();
    // Shows `value` in entry `index`'s value field, or blanks it; an unknown index does nothing.
    void UpdateValue(int index, float value, bool show);

    int EntryCount() const { return m_names.size(); }
    QLabel* SwatchLabel(int index) const { return m_swatches.value(index); }
    QLabel* NameLabel(int index) const { return m_names.value(index); }
    QLabel* ValueLabel(int index) const { return m_values.value(index); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Deletes the bar's layout and the entry frames it holds, keeping the labels.
    void DropLayout();

    QList<QLabel*> m_swatches;
    QList<QLabel*> m_names;
    QList<QLabel*> m_values;
};

// The 3-D window's legend: the same bar under its own name.
using Plot3dLabelBar = Plot2dLabelBar;

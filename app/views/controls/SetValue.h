#pragma once

#include "app/views/controls/BaseControl.h"

#include <QVector>
#include <memory>

class Ui_SetValue;

// Block types 351 to 359: a text of element assignments "i1,i2,...,value", one per line, for a
// model array, and a "Set" button that writes them all at once. The button is enabled only
// while the whole text is valid (see SetValueParser); each element is written with one store of
// its width, inside the array's declared dimensions. GUI thread only.
class SetValue : public BaseControl
{
    Q_OBJECT
public:
    SetValue(ControlData* data, QWidget* parent);
    ~SetValue() override;

    int Type() override;
    void SetDefaults() override;

    // Parses the text; the entries then belong to it.
    bool IsTextValid();

    const QVector<double>& Values() const { return m_values; }
    const QVector<int>& Positions() const { return m_positions; }

private slots:
    void on_pb_set_clicked();
    void on_value_textChanged();

private:
    std::unique_ptr<Ui_SetValue> m_ui;
    QVector<double> m_values; // the value of each valid line, in line order
    QVector<int> m_positions; // the element position of each valid line
};

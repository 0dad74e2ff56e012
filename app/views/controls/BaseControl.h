#pragma once

#include <QFrame>

class ControlData;

// Widget base of every control and meter of a control window. It knows its record and offers
// the one path by which a control writes into model memory, ValueChangedToParent. The record
// is not owned; the widget belongs to its control window's widget tree. GUI thread only.
class BaseControl : public QFrame
{
public:
    BaseControl(ControlData* data, QWidget* parent);

    // The block type of the record; -1 in the base.
    virtual int Type();
    // Restores the control's initial state at a run's reset; nothing in the base.
    virtual void SetDefaults();

    // Stores `value` as the record's current value and, once bound, into the model variable
    // converted to its data type.
    void ValueChangedToParent(float value);

    ControlData* Data() const { return m_data; }

protected:
    QWidget* m_parent;
    ControlData* m_data;
};

#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class ControlData;
class QLineEdit;

// Widget base of every control and meter of a control window. It knows its record and offers
// the one path by which a control writes into model memory, ValueChangedToParent, and the value
// field that the push button and the switch share (typed entry, written values shown). The
// record is not owned; the widget belongs to its control window's widget tree. GUI thread only.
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
    // The control's value field: Return hands the number last typed into it (TypedNumber) to
    // `onReturn`; WriteAndShow shows each value it writes there.
    void SetValueField(QLineEdit* field, std::function<void(double typed)> onReturn);
    // ValueChangedToParent, then the value in the value field.
    void WriteAndShow(float value);

    QWidget* m_parent;
    ControlData* m_data;

private:
    QLineEdit* m_valueField = nullptr;
    QString m_typed; // the text last typed into the value field
};

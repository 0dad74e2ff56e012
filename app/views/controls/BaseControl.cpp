/*
 * Carries a control's value from its widget to the record and on to the model variable. A typed
 * number reaches onReturn when Return is pressed, and the derived control decides what to write.
 */
#include "app/views/controls/BaseControl.h"

#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlText.h"

#include <QLineEdit>

BaseControl::BaseControl(ControlData* data, QWidget* parent)
    : QFrame(parent)
    , m_parent(parent)
    , m_data(data)
{
}

int BaseControl::Type()
{
    return -1;
}

void BaseControl::SetDefaults()
{
}

void BaseControl::ValueChangedToParent(float value)
{
    if (!m_data)
        return;
    // The record takes the value even while unbound, so a later Bind can push an input control's
    // value.
    m_data->m_value = value;
    m_data->Connection().Write(value);
}

void BaseControl::SetValueField(QLineEdit* field, std::function<void(double typed)> onReturn)
{
    m_valueField = field;
    // textEdited fires for user edits only, so text set by WriteAndShow does not replace m_typed.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { m_typed = text; });
    connect(field, &QLineEdit::returnPressed, this,
        [this, onReturn = std::move(onReturn)] { onReturn(TypedNumber(m_typed)); });
}

void BaseControl::WriteAndShow(float value)
{
    ValueChangedToParent(value);
    if (m_valueField)
        m_valueField->setText(ControlNumber(value));
}

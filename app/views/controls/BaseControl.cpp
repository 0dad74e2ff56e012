#include "app/views/controls/BaseControl.h"

#include "app/views/controls/ControlData.h"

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
    m_data->m_value = value;
    m_data->Connection().Write(value);
}

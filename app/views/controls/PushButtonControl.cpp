/*
 * Drives one model value from a momentary button: one value on press, another on release. Both
 * values are copied from the record at construction, so later changes to the record's settings do
 * not reach this control.
 */
#include "app/views/controls/PushButtonControl.h"

#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlText.h"
#include "ui_PushButtonControl.h"

PushButtonControl::PushButtonControl(ControlData* data, QWidget* parent)
    : BaseControl(data, parent)
    , m_ui(std::make_unique<Ui_PushButtonControl>())
    , m_pushValue(data->m_pushValue)
    , m_normalValue(data->m_normalValue)
{
    m_ui->setupUi(this);
    setFixedSize(3 * size());
    m_ui->pushButton->setFixedSize(int(0.6 * width()), int(0.6 * height()));
    m_ui->value->setText(ControlNumber(m_normalValue));
    m_ui->title->setText(data->m_name);
    m_ui->title->setToolTip(QString("Push Value: %1\nNormal Value: %2")
                                .arg(ControlNumber(m_pushValue), ControlNumber(m_normalValue)));
    // The typed number is narrowed to float before it is written.
    SetValueField(m_ui->value, [this](double typed) { ValueChangedToParent(float(typed)); });
}

PushButtonControl::~PushButtonControl() = default;

int PushButtonControl::Type()
{
    return m_data->m_blockType;
}

void PushButtonControl::SetDefaults()
{
    // The reset has already made the normal value the record's current value.
}

// setupUi connects this slot by its name, so renaming the slot or the button widget cuts the link
// without a build error.
void PushButtonControl::on_pushButton_pressed()
{
    WriteAndShow(m_pushValue);
}

void PushButtonControl::on_pushButton_released()
{
    WriteAndShow(m_normalValue);
}

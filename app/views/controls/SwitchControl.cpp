/*
 * Writes one of two numbers to the model depending on the radio button chosen, and accepts a typed
 * number as well. Clicks and SetDefaults go through WriteAndShow, while typing goes through
 * WriteTyped, the callback handed to SetValueField. The constructor shows the default state
 * without calling either.
 */
#include "app/views/controls/SwitchControl.h"

#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlText.h"
#include "ui_SwitchControl.h"

#include <cmath>

SwitchControl::SwitchControl(ControlData* data, QWidget* parent)
    : BaseControl(data, parent)
    , m_ui(std::make_unique<Ui_SwitchControl>())
    , m_onValue(data->m_switchOn)
    , m_offValue(data->m_switchOff)
    , m_defaultState(data->m_switchState)
{
    m_ui->setupUi(this);
    setFixedSize(3 * size());
    // Taken from the enlarged size, so it must follow setFixedSize: a 300 x 100 widget gets
    // buttons of 150 x 30.
    const QSize radio(int(0.5 * width()), int(0.3 * height()));
    m_ui->on_pb->setFixedSize(radio);
    m_ui->off_pb->setFixedSize(radio);
    const bool on = m_defaultState == 1;
    m_ui->value->setText(ControlNumber(on ? m_onValue : m_offValue));
    (on ? m_ui->on_pb : m_ui->off_pb)->setChecked(true);
    m_ui->title->setText(data->m_name);
    m_ui->title->setToolTip(QString("On Value: %1\nOff Value: %2")
                                .arg(ControlNumber(m_onValue), ControlNumber(m_offValue)));
    SetValueField(m_ui->value, [this](double typed) { WriteTyped(typed); });
}

SwitchControl::~SwitchControl() = default;

int SwitchControl::Type()
{
    return m_data->m_blockType;
}

void SwitchControl::SetDefaults()
{
    if (m_defaultState != 0) {
        // setChecked emits no clicked signal, so the slot is called directly to write the value.
        on_on_pb_clicked();
        m_ui->on_pb->setChecked(true);
    } else {
        on_off_pb_clicked();
        m_ui->off_pb->setChecked(true);
    }
}

void SwitchControl::on_on_pb_clicked()
{
    WriteAndShow(m_onValue);
}

void SwitchControl::on_off_pb_clicked()
{
    WriteAndShow(m_offValue);
}

// With on 1 and off 0, a typed 0.7 checks on; 0.5 is equally far from both and checks off.
void SwitchControl::WriteTyped(double typed)
{
    ValueChangedToParent(float(typed));
    // Checking a radio button by program emits no click, so nothing further is written.
    const bool nearerOn = std::abs(typed - m_onValue) < std::abs(typed - m_offValue);
    (nearerOn ? m_ui->on_pb : m_ui->off_pb)->setChecked(true);
}

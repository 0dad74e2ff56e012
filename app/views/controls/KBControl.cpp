/*
 * Turns a checkable button into the switch that lets the application's input capture write into
 * this record's model block. The click handler sets the block pointer and the armed flag, and the
 * capture tests both before it writes. The capture must be installed before the control is made,
 * or the control stays unregistered.
 */
#include "app/views/controls/KBControl.h"

#include "app/views/controls/ControlData.h"
#include "app/views/controls/KbMouseCapture.h"
#include "ui_KBControl.h"

KBControl::KBControl(ControlData* data, QWidget* parent)
    : BaseControl(data, parent)
    , m_ui(std::make_unique<Ui_KBControl>())
{
    m_ui->setupUi(this);
    setFixedSize(3 * size());
    m_ui->pushButton->setFixedSize(int(0.6 * width()), int(0.6 * height()));
    m_ui->title->setFixedHeight(50);
    m_ui->title->setText(data->m_name);
    if (KbMouseCapture* capture = KbMouseCapture::Installed())
        capture->Register(this);
}

KBControl::~KBControl()
{
    if (KbMouseCapture* capture = KbMouseCapture::Installed())
        capture->Unregister(this);
}

int KBControl::Type()
{
    return m_data->m_blockType;
}

void KBControl::SetDefaults()
{
    // The block pointer stays set; the capture skips it while disarmed, and the next arming
    // replaces it.
    m_armed = false;
    // A disarmed control also looks disarmed; setChecked does not emit clicked.
    m_ui->pushButton->setChecked(false);
}

void KBControl::on_pushButton_clicked(bool checked)
{
    if (checked)
        m_input = static_cast<int32_t*>(m_data->ModelPointer());
    m_armed = checked;
}

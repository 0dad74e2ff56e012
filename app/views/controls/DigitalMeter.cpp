/*
 * Shows the leading elements of a bound model variable as text, one element per field. The
 * constructor lays out the form and its title; each UpdateWnd call then reads model memory afresh,
 * so no value is kept between calls.
 */
#include "app/views/controls/DigitalMeter.h"

#include "app/views/controls/ControlData.h"
#include "app/views/controls/MeterTitle.h"
#include "app/views/shared/ModelValueRead.h"
#include "ui_DigitalMeter.h"

#include <algorithm>

DigitalMeter::DigitalMeter(ControlData* data, QWidget* parent)
    : BaseControl(data, parent)
    , m_ui(std::make_unique<Ui_DigitalMeter>())
{
    m_ui->setupUi(this);
    setFixedSize(3 * size());
    m_ui->title->setText(MeterTitle(data->m_name, data->m_units));
}

DigitalMeter::~DigitalMeter() = default;

int DigitalMeter::Type()
{
    return m_data->m_blockType;
}

QLineEdit* DigitalMeter::Field(int index) const
{
    QLineEdit* const fields[kFields]
        = { m_ui->eb_val1, m_ui->eb_val2, m_ui->eb_val3, m_ui->eb_val4 };
    return fields[index];
}

void DigitalMeter::SetDefaults()
{
    for (int i = 0; i < kFields; ++i)
        Field(i)->clear();
}

void DigitalMeter::UpdateWnd()
{
    const void* base = m_data->ModelPointer();
    if (!base)
        return;
    // The smaller of the element count and kFields bounds both the memory read and the index given
    // to Field, which does no check: 10 elements give 4 passes, 2 give 2.
    const int64_t count = std::min<int64_t>(m_data->ElementCount(), kFields);
    const ModelElementType type = m_data->ElementType();
    for (int i = 0; i < count; ++i)
        Field(i)->setText(ReadModelText(base, i, type, false));
}

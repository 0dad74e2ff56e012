/*
 * Maps the steps of a dial to a list of position values and writes the chosen one to the model.
 * Dial movement arrives in on_dial_valueChanged, which updates the index and the text, and writes
 * only when neither a drag nor a program move is in progress. A drag is then written on release,
 * while a program move leaves any write to its caller.
 */
#include "app/views/controls/RotatorySwitchControl.h"

#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlText.h"
#include "ui_RotatorySwitchControl.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

RotatorySwitchControl::RotatorySwitchControl(ControlData* data, QWidget* parent)
    : BaseControl(data, parent)
    , m_ui(std::make_unique<Ui_RotatorySwitchControl>())
    , m_current(data->m_dialDefault)
{
    m_ui->setupUi(this);
    setFixedSize(3 * size());
    m_ui->dial->setFixedSize(width(), int(0.6 * height()));
    const int count = std::clamp(data->m_dialCount, 0, ControlData::kMaxDialPositions);
    m_positions = QVector<float>(data->m_dialPositions, data->m_dialPositions + count);
    // Keeps the default a valid index; with no positions it is 0.
    m_default = std::clamp(data->m_dialDefault, 0, std::max(count - 1, 0));
    m_ui->title->setText(data->m_name);
    if (HasPositions())
        m_ui->value->setText(ControlNumber(m_positions[m_default]));

    QDial* dial = m_ui->dial;
    // The range comes before the move below because a dial clamps its value to the current range.
    dial->setRange(0, std::max(count - 1, 0));
    dial->setSingleStep(1);
    // A quarter of the positions, but at least one: 12 give 3, and 3 give 1 instead of 0.
    dial->setPageStep(std::max(count / 4, 1));
    MoveQuietly(m_default);
    dial->setTracking(true);

    QStringList values;
    for (float position : m_positions)
        values << ControlNumber(position);
    m_ui->title->setToolTip(values.join(", "));
}

RotatorySwitchControl::~RotatorySwitchControl() = default;

int RotatorySwitchControl::Type()
{
    return m_data->m_blockType;
}

void RotatorySwitchControl::SetDefaults()
{
    m_current = m_default;
    // Written explicitly because setValue emits nothing when the dial already stands at the
    // default.
    WriteCurrent();
    m_ui->dial->setValue(m_current);
}

void RotatorySwitchControl::WriteCurrent()
{
    if (HasPositions())
        ValueChangedToParent(m_positions[std::clamp(m_current, 0, m_positions.size() - 1)]);
}

void RotatorySwitchControl::MoveQuietly(int index)
{
    // The value handler runs inside setValue, while the guard is held, so it updates the text but
    // does not write.
    GuardLocker locker(m_programMove);
    m_ui->dial->setValue(index);
}

int RotatorySwitchControl::PositionFor(double value) const
{
    // The first match wins, so this relies on ascending values: with 0, 10, 20, a value of 12
    // gives index 2, and 25 falls through to the last, also 2.
    for (int i = 0; i < m_positions.size(); ++i)
        if (m_positions[i] > value || std::abs(m_positions[i] - value) <= 0.0001)
            return i;
    return m_positions.size() - 1;
}

void RotatorySwitchControl::on_dial_valueChanged(int value)
{
    if (!HasPositions())
        return;
    m_current = std::clamp(value, 0, m_positions.size() - 1);
    m_ui->value->setText(ControlNumber(m_positions[m_current]));
    if (!IsHeld())
        WriteCurrent();
}

void RotatorySwitchControl::on_dial_sliderPressed()
{
    m_dragging = true;
}

void RotatorySwitchControl::on_dial_sliderReleased()
{
    WriteCurrent();
    m_dragging = false;
}

void RotatorySwitchControl::on_value_textEdited(const QString& text)
{
    m_typed = text;
}

void RotatorySwitchControl::on_value_returnPressed()
{
    if (!HasPositions())
        return;
    const double typed = TypedNumber(m_typed);
    ValueChangedToParent(float(typed));
    m_current = PositionFor(typed);
    MoveQuietly(m_current);
    // Set last because moving the dial puts the position's own value in the field: typing 12 over
    // 0, 10, 20 shows 20 for a moment, then 12 again, the number written.
    m_ui->value->setText(ControlNumber(typed));
}

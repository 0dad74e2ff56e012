/*
 * Turns whole slider positions into model values of minimum + step * position, and values back
 * into positions through GetPresentStep. Every change of position passes through
 * on_slider_valueChanged, which updates the stored value and its text and then writes to the
 * parent unless IsHeld says to wait. The release handler makes up the write a drag held back;
 * MoveQuietly suppresses it for moves made through it. The slots have no connect calls: Qt ties
 * them by their on_object_signal names during setupUi, so renaming a widget in the form cuts its
 * slot off.
 */
#include "app/views/controls/SliderControl.h"

#include "app/core/DataSingleton.h"
#include "app/views/controls/ControlData.h"
#include "app/views/controls/ControlText.h"
#include "app/views/shared/ModelValueStore.h"
#include "ui_SliderControl.h"

#include <algorithm>
#include <cmath>

namespace {

// Page step and tick interval for a slider range.
int PageStep(int range)
{
    // A range of 100 pages by 10, 7 by 1, and 4 by 2, since 4 / 5 is 0; ranges of 1 and 0 end at
    // 1, so the page is never zero.
    int page = (range > 9 || range < -9) ? range / 10 : range / 5;
    if (page == 0)
        page = range / 2;
    return page == 0 ? 1 : page;
}

} // namespace

SliderControl::SliderControl(ControlData* data, QWidget* parent)
    : BaseControl(data, parent)
    , m_ui(std::make_unique<Ui_SliderControl>())
    , m_minimum(data->m_sliderMin)
    , m_maximum(data->m_sliderMax)
    , m_step(data->m_sliderStep)
    , m_initial(data->m_sliderInitial)
    , m_sliderValue(m_initial)
{
    m_ui->setupUi(this);
    setFixedSize(3 * size());
    m_ui->inc_pb->setFixedSize(80, 80);
    m_ui->dec_pb->setFixedSize(80, 80);
    m_ui->title->setText(data->m_name);
    m_ui->value->setText(ControlNumber(m_initial));
    m_ui->min_label->setText(ControlNumber(m_minimum));
    m_ui->max_label->setText(ControlNumber(m_maximum));
    SetUpSlider();
    m_ui->title->setToolTip(
        QString("Range: %1 to %2\nStep inc: %3")
            .arg(ControlNumber(m_minimum), ControlNumber(m_maximum), ControlNumber(m_step)));
}

SliderControl::~SliderControl() = default;

bool SliderControl::HasUsableStep() const
{
    return m_step > 0.0 && std::isfinite(m_step) && std::isfinite(m_minimum)
        && std::isfinite(m_maximum);
}

void SliderControl::SetUpSlider()
{
    int top = 0;
    // Adding 0.0001 before the truncation turns a quotient of 2.99999999 into 3 instead of 2. From
    // 10 to 20 in steps of 3 the top position is 3, which stands for 19.
    if (HasUsableStep())
        top = SaturateToInt32(float((m_maximum - m_minimum) / m_step + 0.0001));
    else if (DataSingleton* messages = DataSingleton::Inst())
        messages->AddToMsgWnd(2,
            QString("Slider \"%1\": the step %2 gives no range; the slider keeps one position")
                .arg(m_data->m_name, ControlNumber(m_step)),
            0, 0);
    QSlider* slider = m_ui->slider;
    // A maximum below the minimum gives a negative top, which becomes the single position 0.
    slider->setRange(0, std::max(top, 0));
    slider->setSingleStep(1);
    const int page = PageStep(slider->maximum() - slider->minimum());
    slider->setPageStep(page);
    slider->setTickInterval(page);
    MoveQuietly(GetPresentStep(m_initial));
    slider->setTracking(true);
}

int SliderControl::GetPresentStep(double value) const
{
    if (!HasUsableStep())
        return 0;
    return SaturateToInt32((value - m_minimum) / m_step + 0.0001);
}

int SliderControl::Type()
{
    return m_data->m_blockType;
}

void SliderControl::SetDefaults()
{
    m_sliderValue = m_initial;
    // QSlider emits valueChanged only when the position changes, so this write covers a slider
    // that already stands there.
    ValueChangedToParent(float(m_initial));
    m_ui->slider->setValue(GetPresentStep(m_initial));
}

void SliderControl::MoveQuietly(int position)
{
    GuardLocker locker(m_programMove);
    m_ui->slider->setValue(position);
}

void SliderControl::on_slider_valueChanged(int value)
{
    // std::clamp needs low <= high, so the bounds are sorted in case the minimum is the larger.
    const double low = std::min(m_minimum, m_maximum);
    const double high = std::max(m_minimum, m_maximum);
    m_sliderValue = std::clamp(m_minimum + (HasUsableStep() ? m_step : 0.0) * value, low, high);
    m_ui->value->setText(GridNumber(m_sliderValue, m_minimum, m_step));
    if (!IsHeld())
        ValueChangedToParent(float(m_sliderValue));
}

void SliderControl::on_slider_sliderPressed()
{
    m_dragging = true;
}

void SliderControl::on_slider_sliderReleased()
{
    ValueChangedToParent(float(m_sliderValue));
    m_dragging = false;
}

void SliderControl::on_inc_pb_clicked()
{
    m_ui->slider->setValue(m_ui->slider->value() + m_ui->slider->singleStep());
}

void SliderControl::on_dec_pb_clicked()
{
    m_ui->slider->setValue(m_ui->slider->value() - m_ui->slider->singleStep());
}

void SliderControl::on_value_textEdited(const QString& text)
{
    m_typed = text;
}

void SliderControl::on_value_returnPressed()
{
    const double typed = TypedNumber(m_typed);
    m_sliderValue = typed;
    ValueChangedToParent(float(typed));
    MoveQuietly(GetPresentStep(typed));
    // Set after the move, because the handler that MoveQuietly triggers puts the grid value in
    // this field.
    m_ui->value->setText(ControlNumber(typed));
}

#pragma once

#include "app/core/Guard.h"
#include "app/views/controls/BaseControl.h"

#include <QString>
#include <memory>

class Ui_SliderControl;

// Block type 54: sets a model variable between a minimum and a maximum in fixed steps. A drag
// writes once, when the handle is released; keys, wheel and the two buttons write each step;
// Return in the value field writes the typed number without a range check. GUI thread only.
class SliderControl : public BaseControl
{
    Q_OBJECT
public:
    SliderControl(ControlData* data, QWidget* parent);
    ~SliderControl() override;

    int Type() override;
    void SetDefaults() override;

    // Slider position of a value: (value - minimum) / step + 0.0001, truncated toward zero;
    // 0 when the step gives no usable range.
    int GetPresentStep(double value) const;
    double SliderValue() const { return m_sliderValue; }

private slots:
    void on_slider_valueChanged(int value);
    void on_slider_sliderPressed();
    void on_slider_sliderReleased();
    void on_inc_pb_clicked();
    void on_dec_pb_clicked();
    void on_value_textEdited(const QString& text);
    void on_value_returnPressed();

private:
    bool HasUsableStep() const;
    void SetUpSlider();
    void MoveQuietly(int position);
    bool IsHeld() const { return m_dragging || m_programMove.IsLocked(); }

    std::unique_ptr<Ui_SliderControl> m_ui;
    double m_minimum;
    double m_maximum;
    double m_step;
    double m_initial;
    double m_sliderValue; // the value the slider position stands for
    bool m_dragging = false; // the user holds the handle
    Guard m_programMove; // the program moves the slider itself
    QString m_typed;
};

#pragma once

#include "app/views/controls/BaseControl.h"
#include "app/views/shared/KbMouseData.h"

#include <cstdint>
#include <memory>

class Ui_KBControl;

// Block type 55: a checkable button that arms the control, so that the application's key and
// mouse capture (KbMouseCapture) writes the device's input state into the record's input block
// in model memory. Arming takes the record's model pointer at that moment. The control registers
// with the installed capture at construction and leaves it at destruction. GUI thread only.
class KBControl : public BaseControl
{
    Q_OBJECT
public:
    // Words of the input block (the layout image windows write too).
    static constexpr int kKeyWords = KbMouseData::kKeyWords;
    static constexpr int kButtonsWord = KbMouseData::kButtonsWord;
    static constexpr int kPointerXWord = KbMouseData::kPointerXWord;
    static constexpr int kPointerYWord = KbMouseData::kPointerYWord;
    static constexpr int kWheelWord = KbMouseData::kWheelWord;
    static constexpr int kBlockWords = KbMouseData::kBlockWords;

    KBControl(ControlData* data, QWidget* parent);
    ~KBControl() override;

    int Type() override;
    // Disarms the control and shows it disarmed (the button is unchecked).
    void SetDefaults() override;

    bool IsArmed() const { return m_armed; }
    // The input block taken when the control was last armed; null before.
    int32_t* InputBlock() const { return m_input; }

private slots:
    void on_pushButton_clicked(bool checked);

private:
    bool m_armed = false;
    int32_t* m_input = nullptr; // borrowed model memory: 260 words
    std::unique_ptr<Ui_KBControl> m_ui;
};

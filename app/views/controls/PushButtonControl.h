#pragma once

#include "app/views/controls/BaseControl.h"

#include <memory>

class Ui_PushButtonControl;

// Block type 51: writes the push value while its button is held and the normal value when it
// is let go; Return in the value field writes the typed number. GUI thread only.
class PushButtonControl : public BaseControl
{
    Q_OBJECT
public:
    PushButtonControl(ControlData* data, QWidget* parent);
    ~PushButtonControl() override;

    int Type() override;
    void SetDefaults() override;

private slots:
    void on_pushButton_pressed();
    void on_pushButton_released();

private:
    std::unique_ptr<Ui_PushButtonControl> m_ui;
    float m_pushValue;
    float m_normalValue;
};

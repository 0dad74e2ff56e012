#pragma once

#include "app/views/controls/BaseControl.h"

#include <memory>

class Ui_SwitchControl;

// Block type 52: a two-position switch of two radio buttons, each writing its value; Return in
// the value field writes the typed number and checks the nearer position. GUI thread only.
class SwitchControl : public BaseControl
{
    Q_OBJECT
public:
    SwitchControl(ControlData* data, QWidget* parent);
    ~SwitchControl() override;

    int Type() override;
    void SetDefaults() override;

private slots:
    void on_on_pb_clicked();
    void on_off_pb_clicked();

private:
    // Return in the value field: the typed number, and the nearer position checked.
    void WriteTyped(double typed);

    std::unique_ptr<Ui_SwitchControl> m_ui;
    float m_onValue;
    float m_offValue;
    int32_t m_defaultState;
};

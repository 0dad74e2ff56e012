#pragma once

#include "app/views/controls/BaseControl.h"

#include <memory>

class QLineEdit;
class Ui_DigitalMeter;

// Block type 105: up to four elements of a model variable as numbers in four read-only fields,
// refreshed from model memory on the UI timer (UpdateWnd, through the record). It only reads
// model memory. GUI thread only.
class DigitalMeter : public BaseControl
{
    Q_OBJECT
public:
    static constexpr int kFields = 4;

    DigitalMeter(ControlData* data, QWidget* parent);
    ~DigitalMeter() override;

    int Type() override;
    // Clears the four fields.
    void SetDefaults() override;
    // Shows the first elements of the bound variable; fields past its size keep their text.
    void UpdateWnd();

private:
    QLineEdit* Field(int index) const;

    std::unique_ptr<Ui_DigitalMeter> m_ui;
};

#pragma once

#include "app/core/Guard.h"
#include "app/views/controls/BaseControl.h"

#include <QString>
#include <QVector>
#include <memory>

class Ui_RotatorySwitchControl;

// Block type 53: a dial over up to 32 position values. A drag writes once, on release; Return
// in the value field writes the typed number and turns the dial to the nearest position at or
// above it. A switch without positions never writes. GUI thread only.
class RotatorySwitchControl : public BaseControl
{
    Q_OBJECT
public:
    RotatorySwitchControl(ControlData* data, QWidget* parent);
    ~RotatorySwitchControl() override;

    int Type() override;
    void SetDefaults() override;

    int CurrentIndex() const { return m_current; }

private slots:
    void on_dial_valueChanged(int value);
    void on_dial_sliderPressed();
    void on_dial_sliderReleased();
    void on_value_textEdited(const QString& text);
    void on_value_returnPressed();

private:
    bool HasPositions() const { return !m_positions.isEmpty(); }
    // The first position above `value` or within 0.0001 of it, else the last one.
    int PositionFor(double value) const;
    void WriteCurrent();
    void MoveQuietly(int index);
    bool IsHeld() const { return m_dragging || m_programMove.IsLocked(); }

    std::unique_ptr<Ui_RotatorySwitchControl> m_ui;
    QVector<float> m_positions;
    int32_t m_current;
    int32_t m_default;
    bool m_dragging = false;
    Guard m_programMove;
    QString m_typed;
};

#pragma once

#include "app/views/controls/BaseControl.h"

#include <QPointF>
#include <QVector>
#include <memory>

class QGraphicsPolygonItem;
class QLabel;
class Ui_AnalogMeter;

// Block type 104: up to four elements of a model variable as needles on a quarter-circle scale
// (start value on the left, end value at the top), with a coloured label per needle. The scale
// is built once from the record's start and end values; the UI timer redraws the needles
// through the record (UpdateWnd). It only reads model memory. GUI thread only; the scene and
// the needle items belong to the view.
class AnalogMeter : public BaseControl
{
    Q_OBJECT
public:
    static constexpr int kNeedles = 4;

    AnalogMeter(ControlData* data, QWidget* parent);
    ~AnalogMeter() override;

    int Type() override;
    // Clears the four labels; the needles stay where they are.
    void SetDefaults() override;

    void InitializeView();
    // Redraws the needles of the first `count` elements (at most four), last first.
    void UpdateView(int count);
    void UpdateWnd();

    // The needle angle of `value`, in degrees counter-clockwise from the left: 0 at the start of
    // the scale, 90 at its end. A scale whose ends are equal keeps every needle at 0.
    float NeedleAngle(float value) const;
    QPointF Pivot() const { return m_pivot; }
    float Radius() const { return m_radius; }
    const QVector<QGraphicsPolygonItem*>& Needles() const { return m_needles; }

private:
    void AddTick(int k, float value);
    QLabel* Label(int index) const;

    std::unique_ptr<Ui_AnalogMeter> m_ui;
    QPointF m_pivot { 345.0, 297.0 };
    float m_radius = 225.0f;
    float m_degreesPerUnit = 0.0f;
    QVector<QGraphicsPolygonItem*> m_needles;
};

#pragma once

#include <QColor>
#include <QPen>
#include <QWidget>

class Plot2dWgt;

// The painting surface of the 2-D plot view: axes through the origin, limits, grid and the
// points the view's last refresh selected. It paints from the view's copy of the data, never
// from the rings, so painting never waits for the model. GUI thread only.
class Plot2dDraw : public QWidget
{
    Q_OBJECT
public:
    explicit Plot2dDraw(Plot2dWgt* view);

    void SetBackgroundColor(const QColor& color);
    QColor BackgroundColor() const { return m_background; }
    QPen AxisPen() const { return m_axisPen; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointF Map(float x, float y) const;
    void DrawAxes(QPainter& painter, int x0, int y0);
    void DrawGrid(QPainter& painter, int x0, int y0);
    void DrawDataSets(QPainter& painter);

    Plot2dWgt* m_view = nullptr;
    QColor m_background;
    QPen m_axisPen;
    float m_left = 0;
    float m_top = 0;
    float m_right = 0;
    float m_bottom = 0;
};

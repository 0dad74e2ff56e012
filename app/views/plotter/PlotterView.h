#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPoint>

class PlotData;
class PlotterScene;
class PlotterWindow;
class QKeyEvent;

// One plot pane of a time-plot window: owns a PlotterScene and turns pointer, wheel, key and
// tap-and-hold input into zoom, pan, measurement-line and menu requests. Requests that act on
// every pane go to the parent PlotterWindow, which hands them back to each pane. GUI thread.
class PlotterView : public QGraphicsView
{
    Q_OBJECT
public:
    PlotterView(const QList<PlotData*>& channels, bool timeAxis, bool useOpenGl, QWidget* parent);
    ~PlotterView() override;

    void ResetView();
    void PlotDataUpdated();
    void ResetTransforms();
    void ResetLimits();
    void EnableHZoom(bool on) { m_hZoom = on; }
    void EnableVZoom(bool on) { m_vZoom = on; }
    void ShowMeasurementLine(bool show, const QPoint& p);
    void Translate(int dx, int dy);
    void Zoom(double px, double py, double fx, double fy, bool noBand);
    void KeyEvent(QKeyEvent* event);
    void ShowContextMenu(const QPoint& p);

    PlotterScene* Scene() const { return m_scene; }
    bool UsesOpenGl() const { return m_openGl; }

    // The zoom factor of one wheel step: delta below 0 zooms out.
    static float WheelFactor(int angleDeltaY, Qt::KeyboardModifiers modifiers);
    // A drag's pixel step after the modifiers (Control a tenth, Shift ten times).
    static QPoint DragStep(const QPoint& last, const QPoint& now, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PlotterWindow* Window() const;
    void ViewportChanged();
    void ShowMenuAt(const QPoint& global);

    PlotterScene* m_scene = nullptr;
    QPoint m_pressPosition;
    QPoint m_lastPosition;
    bool m_hZoom = false;
    bool m_vZoom = false;
    bool m_openGl = false;
};

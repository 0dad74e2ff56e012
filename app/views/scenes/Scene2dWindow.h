#pragma once

#include "app/core/SimPanelParam.h"
#include "app/views/BaseSubWindow.h"
#include "app/views/scenes/logic/Scene2DArrays.h"

#include <QPointF>
#include <QSize>
#include <QString>
#include <cstdint>

class Scene2dDraw;
struct UI_PNL_ITEM_STRUCT;

// The panel sub-window of one 2-D scene (sub-window type 8, window class 7): a scroll area round
// its Scene2dDraw. The wheel zooms the drawing by making it larger than the window (1.05 a step,
// 1.1 with Shift alone) and scrolls towards the pointer; the zoom never goes below 1, nor so high
// that the drawing would pass SceneLimits::kMaxDrawingSide. The window has no frame, so at zoom 1
// the drawing fills it exactly. A user cannot close it.
//
// Threads: GUI thread, but SetData, which the model's scene callback calls on the model thread
// and which only forwards. The scroll area owns the drawing.
class Scene2dWindow : public BaseSubWindow
{
    Q_OBJECT
public:
    static constexpr float kStep = 1.05f;
    static constexpr float kShiftStep = 1.1f;

    Scene2dWindow(const UI_PNL_ITEM_STRUCT* item, const QString& projectDir, const QString& title,
        const SIM_PANEL_PARAM& run, QWidget* parent);
    ~Scene2dWindow() override;

    void SetData(float* pointValues, int* pointAttributes, int* pointCounts, float* lineValues,
        int* lineAttributes, int* lineCounts, float* circleValues, int* circleAttributes,
        int* circleCounts, float* squareValues, int* squareAttributes, int* squareCounts,
        float* wedgeValues, int* wedgeAttributes, int* wedgeCounts, float* textPositions,
        unsigned char* textRecords, int* textCounts, unsigned char* tileRecords,
        unsigned char* tileColours);
    void SetData(const Scene2DArrays& arrays);
    // After construction and at every re-run.
    void ResetScenes();
    // Every UI tick while the model runs or is paused: a repaint of the drawing.
    void UpdateWindow();
    // The drawing's size for the zoom and the scroll bars moved towards `pos`.
    void UpdateChildSize(const QPointF& pos, const QSize& size, bool zoomIn, bool wide);

    uint32_t BlockId() const { return m_blockId; }
    float ZoomFactor() const { return m_zoom; }
    Scene2dDraw* Drawing() const { return m_drawing; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The highest zoom for a window of `size`.
    static float MaxZoom(const QSize& size);
    static int Scaled(float zoom, int length);

    Scene2dDraw* m_drawing;
    uint32_t m_blockId;
    bool m_updatesSuspended = false;
    SIM_PANEL_PARAM m_run;
    QString m_projectDir;
    float m_zoom = 1;
};

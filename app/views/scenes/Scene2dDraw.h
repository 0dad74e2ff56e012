#pragma once

#include "app/views/scenes/logic/Scene2DArrays.h"
#include "app/views/scenes/logic/SceneFrame.h"
#include "app/views/scenes/logic/SceneItemParams.h"
#include "app/views/scenes/logic/SceneMapping.h"
#include "app/views/scenes/logic/SceneModelData.h"
#include "app/views/scenes/logic/SceneTileGrid.h"
#include "app/views/scenes/logic/SceneWorld.h"
#include "app/views/scenes/logic/TileColourMap.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <mutex>

class DxfFileRead;
class QPainter;
struct UI_PNL_ITEM_STRUCT;

// The painting widget of one 2-D scene (block type 110): a rectangle of a 2-D world with its
// grid, axes and end labels, a static drawing read once from a DXF file, an optional grid of
// coloured and labelled tiles, the dynamic objects the model sends (points, lines, circles,
// squares, wedges, texts in four colour groups) and, while the pointer is pressed, the world
// coordinates under it. Everything follows the widget's size, so a zoom simply makes it larger.
//
// Drawing cost: the static part (background, grid, axes, labels, the DXF drawing) is painted once
// per size into an image of the visible part; a repaint draws that image, the tiles and the
// dynamic objects, from a copy of the model's data taken under the scene lock.
//
// Threads: GUI thread, but SetData (model thread) and SuspendModelData (the thread that ends a
// run). The scene lock orders SetData against the copy a repaint takes; the tile-colour map has
// a lock of its own, so that its one-time computation never holds up a repaint. Owns its DXF
// drawing and tiles; borrows the model's arrays until the run has ended (SceneModelData).
class Scene2dDraw : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGroups = SceneFrame::kGroups;

    Scene2dDraw(const UI_PNL_ITEM_STRUCT* item, QWidget* parent);
    ~Scene2dDraw() override;

    // A repaint; the window calls it on every UI tick. Reports what the model's data had to
    // have refused or cut, once each.
    void UpdateScene();
    // The pixel geometry of every shape of the static drawing, for the current size.
    void UpdateStaticObjects();
    void DrawStaticObjs(QPainter& painter);

    // Model thread: the model's arrays (borrowed), their counts (copied), and when
    // tileColours is not null the tile colours of the static drawing written into it.
    void SetData(float* pointValues, int* pointAttributes, int* pointCounts, float* lineValues,
        int* lineAttributes, int* lineCounts, float* circleValues, int* circleAttributes,
        int* circleCounts, float* squareValues, int* squareAttributes, int* squareCounts,
        float* wedgeValues, int* wedgeAttributes, int* wedgeCounts, float* textPositions,
        unsigned char* textRecords, int* textCounts, unsigned char* tileRecords,
        unsigned char* tileColours);
    void SetData(const Scene2DArrays& arrays);

    // The dynamic objects of the current copy, in painting order.
    void DrawDynPoints(QPainter& painter);
    void DrawDynLines(QPainter& painter);
    void DrawDynCircles(QPainter& painter);
    void DrawDynSquares(QPainter& painter);
    void DrawDynWedges(QPainter& painter);
    void DrawDynText(QPainter& painter);

    // The end of a run (any thread): the model's arrays are no longer read; repaints show the
    // last copy. A run start (GUI thread) reads them again. Clean-up after the model thread has
    // been joined (GUI thread): the arrays are forgotten.
    void SuspendModelData();
    void ResumeModelData();
    void ReleaseModelData();

    // What a paint event draws of the part `exposed`, onto `painter`.
    void PaintScene(QPainter& painter, const QRect& exposed);

    const SceneWorld& World() const { return m_world; }
    const SceneMapping& Mapping() const { return m_mapping; }
    const SceneTileGrid& TileGrid() const { return m_tileGrid; }
    const DxfFileRead& Drawing() const { return *m_drawing; }
    QColor GroupColour(int group) const { return m_groupColours[group]; }
    bool ReadOutShown() const { return m_readOut; }
    QPoint PointerPosition() const { return m_pointer; }
    // How often the static part has been painted into its image.
    int StaticPaints() const { return m_staticPaints; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Style;
    template <typename DrawOne>
    void DrawShown(QPainter& painter, int kind, bool filled, const DrawOne& drawOne);
    void PaintStatic(QPainter& painter);
    void DrawGrid(QPainter& painter);
    void DrawAxesAndLabels(QPainter& painter);
    void EnsureStaticImage(const QRect& exposed, qreal pixelRatio);
    void TakeFrame();
    void DrawTiles(QPainter& painter);
    void DrawReadOut(QPainter& painter);
    void UpdateTileColours(uint8_t* output);
    void ReportModelNotes();

    // The item, as read and corrected at construction.
    const QString m_name; // for messages
    const SceneItemParams m_params;
    const SceneWorld m_world;
    SceneMapping m_mapping;
    SceneTileGrid m_tileGrid;
    std::unique_ptr<DxfFileRead> m_drawing;
    QColor m_groupColours[kGroups];
    QPen m_groupPens[kGroups][16]; // by pen width
    // The pointer read-out.
    bool m_readOut = true;
    QPoint m_pointer;
    // The model's data: held under the scene lock, copied into the frame for each repaint.
    std::mutex m_sceneLock;
    SceneModelData m_model;
    SceneFrame m_frame;
    uint32_t m_reportedNotes = 0;
    std::mutex m_tileMapLock;
    TileColourMap m_tileMap;
    // The static part painted for one size, covering m_staticRect of the widget.
    QImage m_staticImage;
    QRect m_staticRect;
    bool m_staticValid = false;
    int m_staticPaints = 0;
};

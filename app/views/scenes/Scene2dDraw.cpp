// The 2-D scene's drawing: construction, the model's data, painting order, size and pointer.
// The static part is in Scene2dDrawStatic.cpp, the tiles and dynamic objects in
// Scene2dDrawDynamic.cpp.

#include "app/views/scenes/Scene2dDraw.h"

#include "app/core/UiPnlData.h"
#include "app/views/ColorChooser.h"
#include "app/views/scenes/SceneMessages.h"
#include "dxf/DxfFileRead.h"
#include "platform/Assets.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

namespace {

const char* const kBackground = "#ffafafaf";

SceneItemParams ParamsOf(const UI_PNL_ITEM_STRUCT* item)
{
    return item ? SceneItemParams::Read(*item) : SceneItemParams();
}

QString NameOf(const UI_PNL_ITEM_STRUCT* item)
{
    return item ? QString("2-D scene \"%1\" (block %2)").arg(item->blk_title).arg(item->blk_id)
                : QString("2-D scene");
}

} // namespace

// Each member is built from earlier ones: the parameters give the world, the world gives the
// mapping and the tile grid, and the grid's tile count sizes the model. Members initialise in the
// order the class declares them, so the declarations must keep that order. A null item gives
// default parameters.
Scene2dDraw::Scene2dDraw(const UI_PNL_ITEM_STRUCT* item, QWidget* parent)
    : QWidget(parent)
    , m_name(NameOf(item))
    , m_params(ParamsOf(item))
    , m_world(SceneWorld::Corrected(m_params))
    , m_mapping(m_world)
    , m_tileGrid(m_world, m_params)
    , m_drawing(std::make_unique<DxfFileRead>())
    , m_model(
          m_params.textRecordLength, int64_t(m_tileGrid.Tiles().size()), m_params.tileTextLength)
{
    QPalette background = palette();
    background.setBrush(QPalette::All, QPalette::Window, QColor(kBackground));
    setPalette(background);
    setAutoFillBackground(true);
    // Every repaint covers the widget with the static image first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    ColorChooser chooser;
    // The pens are made once, up front. The second index is the pen width, 0 to 15, and width 0 is
    // Qt's cosmetic pen, one pixel wide.
    for (int g = 0; g < kGroups; ++g) {
        m_groupColours[g] = chooser.ChooseNextColor();
        for (int width = 0; width < 16; ++width)
            m_groupPens[g][width] = QPen(
                QBrush(m_groupColours[g]), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
    for (const QString& note : m_params.notes)
        ReportSceneMessage(2, note);
    m_drawing->Import(QorvPlatform::ResolveAssetsPath(m_params.dxfFile), m_params.drawingScale,
        m_params.pivotX, m_params.pivotY, m_params.rotationDeg, m_params.offsetX, m_params.offsetY);
}

Scene2dDraw::~Scene2dDraw() = default;

void Scene2dDraw::UpdateScene()
{
    ReportModelNotes();
    update();
}

void Scene2dDraw::SetData(float* pointValues, int* pointAttributes, int* pointCounts,
    float* lineValues, int* lineAttributes, int* lineCounts, float* circleValues,
    int* circleAttributes, int* circleCounts, float* squareValues, int* squareAttributes,
    int* squareCounts, float* wedgeValues, int* wedgeAttributes, int* wedgeCounts,
    float* textPositions, unsigned char* textRecords, int* textCounts, unsigned char* tileRecords,
    unsigned char* tileColours)
{
    // The list fills Scene2DArrays by position. Attributes and counts share a type, so the
    // compiler would not notice two of them swapped.
    SetData({ pointValues, pointAttributes, pointCounts, lineValues, lineAttributes, lineCounts,
        circleValues, circleAttributes, circleCounts, squareValues, squareAttributes, squareCounts,
        wedgeValues, wedgeAttributes, wedgeCounts, textPositions, textRecords, textCounts,
        tileRecords, tileColours });
}

void Scene2dDraw::SetData(const Scene2DArrays& arrays)
{
    {
        // The scene lock covers only the hand-over of the arrays. The tile colours follow after it
        // is released, so a long first colour pass does not keep TakeFrame, and with it painting,
        // waiting. A null tileColours skips that pass.
        std::lock_guard<std::mutex> lock(m_sceneLock);
        m_model.Set(arrays);
    }
    if (arrays.tileColours)
        UpdateTileColours(arrays.tileColours);
}

// The first call finds every tile's colour in the static drawing (shapes x tiles); later calls
// only copy what it found.
void Scene2dDraw::UpdateTileColours(uint8_t* output)
{
    std::lock_guard<std::mutex> lock(m_tileMapLock);
    if (!m_tileMap.Ready()) {
        // The samples are built on the buffer of colours, and tiles points into samples, so
        // neither vector may be resized before Collect. With no imported drawing the colour search
        // is skipped, yet Collect still runs on the buffer as it stands.
        std::vector<int32_t> colours(size_t(m_tileGrid.SampleCount()), 0);
        std::vector<SC2DTILE_BKCOLOR> samples = m_tileGrid.ColourSamples(colours.data());
        QVector<SC2DTILE_BKCOLOR*> tiles;
        tiles.reserve(int(samples.size()));
        for (SC2DTILE_BKCOLOR& sample : samples)
            tiles.append(&sample);
        if (m_drawing->imported)
            m_drawing->UpdateTileBkColor(tiles);
        m_tileMap.Collect(colours);
    }
    m_tileMap.CopyTo(output);
}

void Scene2dDraw::SuspendModelData()
{
    // Suspend, Resume and Drop run under the lock that TakeFrame uses, so none of them can change
    // the model in the middle of a copy.
    std::lock_guard<std::mutex> lock(m_sceneLock);
    m_model.Suspend();
}

void Scene2dDraw::ResumeModelData()
{
    std::lock_guard<std::mutex> lock(m_sceneLock);
    m_model.Resume();
}

void Scene2dDraw::ReleaseModelData()
{
    std::lock_guard<std::mutex> lock(m_sceneLock);
    m_model.Drop();
}

void Scene2dDraw::TakeFrame()
{
    // The copy is made under the lock and drawing follows after its release, so the model thread
    // waits for a copy at most, not for a whole repaint.
    std::lock_guard<std::mutex> lock(m_sceneLock);
    m_model.CopyInto(m_frame);
}

void Scene2dDraw::ReportModelNotes()
{
    // Only kinds not yet reported remain: with bits 01 reported and 11 noted, fresh is 10.
    // m_reportedNotes keeps every bit it gains here, so a condition that recurs in each frame
    // gives one message.
    const uint32_t fresh = m_model.Notes() & ~m_reportedNotes;
    if (fresh & SceneModelData::kNegativeCount)
        ReportSceneMessage(2, m_name + ": counts below 0 from the model are taken as 0");
    if (fresh & SceneModelData::kCountCut)
        ReportSceneMessage(2,
            m_name
                + QString(": groups of more than %1 elements from the model are cut to %1")
                      .arg(SceneLimits::kMaxGroupElements));
    if (fresh & SceneModelData::kTextCut)
        ReportSceneMessage(2,
            m_name
                + QString(": texts beyond %1 characters in one picture are not drawn")
                      .arg(SceneLimits::kMaxFrameTextBytes));
    if (fresh & SceneModelData::kMisaligned)
        ReportSceneMessage(
            2, m_name + ": an array from the model is not 4-byte aligned and is not drawn");
    m_reportedNotes |= fresh;
}

void Scene2dDraw::PaintScene(QPainter& painter, const QRect& exposed)
{
    // The static image is brought up to date first because it is the bottom layer; later calls
    // paint over earlier ones, which leaves the read-out on top.
    EnsureStaticImage(exposed, painter.device()->devicePixelRatioF());
    painter.drawImage(m_staticRect.topLeft(), m_staticImage);
    TakeFrame();
    const QFont saved = painter.font();
    DrawTiles(painter);
    DrawDynPoints(painter);
    DrawDynLines(painter);
    DrawDynCircles(painter);
    DrawDynSquares(painter);
    DrawDynWedges(painter);
    DrawDynText(painter);
    painter.setFont(saved);
    DrawReadOut(painter);
}

void Scene2dDraw::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        PaintScene(painter, event->rect());
    }
    QWidget::paintEvent(event);
}

// The tile places and the drawing's pixel geometry belong to the GUI thread alone (the model
// thread's tile-colour pass reads only world geometry), so no lock is held here and the model
// never waits for a resize.
void Scene2dDraw::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mapping takes the new size first, since the tiles are placed with it. Clearing
    // m_staticValid at the end marks the cached image as outdated.
    m_mapping.Resize(event->size().width(), event->size().height());
    m_tileGrid.Place(m_mapping);
    UpdateStaticObjects();
    m_staticValid = false;
}

void Scene2dDraw::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void Scene2dDraw::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // The read-out lasts from press to release, whichever button is used; moves in between only
    // shift m_pointer and ask for a repaint.
    m_readOut = true;
    m_pointer = event->localPos().toPoint();
    update();
}

void Scene2dDraw::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    m_pointer = event->localPos().toPoint();
    update();
}

void Scene2dDraw::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    m_readOut = false;
    update();
}

void Scene2dDraw::DrawReadOut(QPainter& painter)
{
    if (!m_readOut)
        return;
    painter.setPen(QPen(Qt::black, 1));
    // The pixel position is turned back into world coordinates. For a pointer at (100, 50) the
    // text starts at x 110 with its baseline at y 50, just right of the pointer.
    const QString text = QString("(%1, %2)")
                             .arg(double(m_mapping.UnmapX(float(m_pointer.x()))))
                             .arg(double(m_mapping.UnmapY(float(m_pointer.y()))));
    painter.drawText(QPoint(m_pointer.x() + 10, m_pointer.y()), text);
}

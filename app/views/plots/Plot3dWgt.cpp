// The 3-D plot view: its own scene, camera, planes, sliders and context menu.

#include "app/views/plots/Plot3dWgt.h"

#include "app/views/OnScreen.h"
#include "app/views/plots/Plot3dData.h"
#include "app/views/plots/Plot3dEntities.h"
#include "app/views/plots/Plot3dInstances.h"
#include "app/views/plots/Plot3dRuntime.h"
#include "app/views/plots/Plot3dSurface.h"
#include "app/views/plots/Plot3dWindow.h"
#include "app/views/plots/PlotValues.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include <Qt3DCore/QComponent>
#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QForwardRenderer>
#include <Qt3DExtras/QOrbitCameraController>
#include <Qt3DExtras/QText2DEntity>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QRenderSettings>
#include <cmath>
#include <mutex>

using namespace Qt3DCore;

namespace {

// Plane colours: red for x, green for y, blue for z, all with alpha 65 of 255.
constexpr int kPlaneAlpha = 65;
// Camera distance used when the ranges give none (no data set yet, or a z maximum of 0).
constexpr float kFallbackDistance = 100.0f;

// Accepts a null entity and does nothing then, so callers can pass the result of a lookup without
// testing it.
void Show(QEntity* entity, bool shown)
{
    if (entity)
        entity->setEnabled(shown);
}

// The 'g' format counts significant digits, not decimals: with 4 digits 12.3456 gives 12.35, and
// 12345.6 gives 1.235e+04.
QString Number(double value, int digits)
{
    return QString::number(value, 'g', digits);
}

} // namespace

void Ui_Plot3dWgt::setupUi(QWidget* view)
{
    wgt_layout = new QVBoxLayout;
    wgt_layout->setObjectName("wgt_layout");
    wgt_layout->setSpacing(5);
    SetUp(view, nullptr, wgt_layout);
    QMetaObject::connectSlotsByName(view);
}

// The order matters: setupUi makes the layout that SetUpScene puts its container into, and
// SetUpScene makes the root under which ClearData may build the planes.
Plot3dWgt::Plot3dWgt(Plot3dOwner* owner, QWidget* parent)
    : PlotViewBase(false, parent)
    , m_owner(owner)
{
    m_ui.setupUi(this);
    SetUpScene();
    ClearData();
}

Plot3dWgt::~Plot3dWgt()
{
    // The engine's last tasks need pool threads too; the container owns the 3-D window (if the
    // view ever showed), and a root that no window adopted goes by itself.
    if (m_window)
        Plot3dRuntime::MakeThreadRoom();
    // Once the window has adopted the root, deleting the container takes the window, its engine
    // and the root along. The guarded pointer is null by then and the last delete does nothing;
    // without a window it still holds the root, which is freed here.
    QPointer<QEntity> root = m_root;
    delete m_container;
    delete root.data();
}

// Root, camera and controller are made in both cases, with or without OpenGL, so the rest of the
// class uses m_camera and m_root without a null test. What may be missing is m_window, which is
// tested wherever it is used later.
void Plot3dWgt::SetUpScene()
{
    m_root = new QEntity;
    m_camera = new Qt3DRender::QCamera(m_root);
    if (Plot3dRuntime::CanRender()) {
        // The 3-D window and its engine are made when the view first shows (CreateWindow3d), so
        // a tab that is never opened costs no renderer.
        m_container = new QWidget;
        auto* host = new QVBoxLayout(m_container);
        host->setContentsMargins(0, 0, 0, 0);
        // The filter is what starts the drawing side: the container's first show event leads to
        // CreateWindow3d, and its later resize events to UpdateAspectRatio.
        m_container->installEventFilter(this);
    } else {
        // The scene is still kept and placed, so the window behaves alike; only drawing is off.
        auto* notice = new QLabel(tr("The 3-D view needs OpenGL, which this display lacks."));
        notice->setAlignment(Qt::AlignCenter);
        notice->setWordWrap(true);
        m_container = notice;
    }
    m_container->setMinimumSize(10, 10);
    m_ui.wgt_layout->addWidget(m_container);

    // The 4:3 ratio is a starting value that UpdateAspectRatio replaces once there is a window.
    // With a vertical angle of 90 degrees, the visible half height at a given distance equals that
    // distance; ResetCamera's choice of distance rests on this.
    m_camera->lens()->setPerspectiveProjection(90.0f, 4.0f / 3.0f, 0.0001f, 1000000.0f);
    m_camera->setPosition(QVector3D(0, 0, 100));
    m_camera->setUpVector(QVector3D(0, 1, 0));
    m_camera->setViewCenter(QVector3D(0, 0, 0));

    m_controller = new Qt3DExtras::QOrbitCameraController(m_root);
    m_controller->setCamera(m_camera);
    m_controller->setLinearSpeed(300);
}

// Runs once, from eventFilter, since m_window is set from then on. It applies what was stored
// while no window existed: the clear colour, the camera and the root.
void Plot3dWgt::CreateWindow3d()
{
    m_window = new Plot3dSurface;
    Plot3dRuntime::MakeThreadRoom();
    Plot3dRuntime::GuardShow(m_window);
    m_window->defaultFrameGraph()->setClearColor(m_clearColor);
    m_window->defaultFrameGraph()->setCamera(m_camera);
    // A frame only when the scene, the camera or the size changed: a still plot costs nothing.
    m_window->renderSettings()->setRenderPolicy(Qt3DRender::QRenderSettings::OnDemand);
    // Instanced spheres lie wherever their instances are, not where their mesh's bounds say.
    m_window->defaultFrameGraph()->setFrustumCullingEnabled(false);
    // The window container takes ownership of m_window and is itself a child of m_container, so
    // deleting m_container in the destructor ends them all.
    QWidget* surface = QWidget::createWindowContainer(m_window, m_container);
    m_container->layout()->addWidget(surface);
    // The window brings its own input aspect, which the orbit controller uses.
    m_window->setRootEntity(m_root);
    // A camera that moves (orbit, follow, reset, a new shape) needs frames.
    for (auto signal : { &Qt3DRender::QCamera::positionChanged,
             &Qt3DRender::QCamera::viewCenterChanged, &Qt3DRender::QCamera::upVectorChanged })
        connect(m_camera, signal, m_window, &Plot3dSurface::Kick);
    // Connected apart from the loop because this signal carries a float while the three above
    // carry a vector, so their pointer types differ and cannot share one list.
    connect(m_camera, &Qt3DRender::QCamera::aspectRatioChanged, m_window, &Plot3dSurface::Kick);
    // Resize events that came before m_window existed were passed over, so the current size is
    // applied here once.
    UpdateAspectRatio();
    // A child added to a widget that is already visible stays hidden until it is shown explicitly.
    surface->show();
}

void Plot3dWgt::UpdateAspectRatio()
{
    // As the 3-D window does for its own camera: the picture keeps its proportions.
    const QSize size = m_container->size();
    // The height counts as at least 1, so a collapsed container cannot cause a division by zero:
    // 800 x 600 gives 1.333, and 640 x 0 gives 640.
    m_camera->setAspectRatio(float(size.width()) / float(std::max(1, size.height())));
}

// Watches two objects: the top-level window, whose state change may bring the view back on screen,
// and the container. The events are observed and not consumed; they go on to their target unless
// the base class decides otherwise.
bool Plot3dWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange)
        CatchUp();
    if (watched == m_container && Plot3dRuntime::CanRender()) {
        if (event->type() == QEvent::Show && !m_window)
            CreateWindow3d();
        else if (event->type() == QEvent::Resize && m_window)
            UpdateAspectRatio();
    }
    return QWidget::eventFilter(watched, event);
}

// Asks for frames if there is a window. Without one nothing is lost, as the window asks for frames
// itself when it shows.
void Plot3dWgt::Redraw()
{
    if (m_window)
        m_window->Kick();
}

void Plot3dWgt::ClearData()
{
    m_ui.Reset();
    UpdatePlanes();
    // A key from PlacementKey holds at least the three times, so it never equals an empty one.
    // Clearing it therefore forces the next on-screen UpdatePlot with data sets to place
    // everything again.
    m_placedKey.clear();
    Redraw();
}

// Rebuilds the three planes through m_origin, each cut to the ranges of its two other axes. The
// range test is written as a negated "all in order", so a NaN limit also ends the method here.
void Plot3dWgt::UpdatePlanes()
{
    // Before the first data set the ranges are still empty: no plane yet.
    if (!(m_max.x() >= m_min.x() && m_max.y() >= m_min.y() && m_max.z() >= m_min.z()))
        return;
    const QVector3D& o = m_origin;
    const float x0 = m_min.x(), x1 = m_max.x();
    const float y0 = m_min.y(), y1 = m_max.y();
    const float z0 = m_min.z(), z1 = m_max.z();
    // In the order z, y, x of the axis held constant. With an origin of (1, 2, 3) and ranges of 0
    // to 10, the first quad is (0,0,3), (10,0,3), (10,10,3), (0,10,3). The colours below follow
    // the same order, so the two lists must change together.
    const QVector3D quads[3][4] = {
        { { x0, y0, o.z() }, { x1, y0, o.z() }, { x1, y1, o.z() }, { x0, y1, o.z() } },
        { { x0, o.y(), z0 }, { x1, o.y(), z0 }, { x1, o.y(), z1 }, { x0, o.y(), z1 } },
        { { o.x(), y0, z0 }, { o.x(), y1, z0 }, { o.x(), y1, z1 }, { o.x(), y0, z1 } },
    };
    const QColor colours[3] = { QColor(0, 0, 255, kPlaneAlpha), QColor(0, 255, 0, kPlaneAlpha),
        QColor(255, 0, 0, kPlaneAlpha) };
    for (int p = 0; p < 3; ++p) {
        const QVector3D* c = quads[p];
        // Each plane twice, the second with its corners reversed, so it shows from both sides.
        m_planes[2 * p] = Plot3D_UpdateTriangleFan(
            o, c[0], c[1], c[2], c[3], colours[p], m_planes[2 * p], m_root, true);
        // Plane p owns the slots 2p and 2p + 1, so p = 1 uses 2 and 3. The slot's previous entity
        // is passed in and the result stored back, so the next update starts from it.
        m_planes[2 * p + 1] = Plot3D_UpdateTriangleFan(
            o, c[3], c[2], c[1], c[0], colours[p], m_planes[2 * p + 1], m_root, true);
    }
}

// Stores the ranges without moving the planes; they follow at the next UpdatePlanes, which
// ClearData runs. SetOrigin works the same way.
void Plot3dWgt::SetLimits(const QVector3D& minimum, const QVector3D& maximum)
{
    m_min = minimum;
    m_max = maximum;
}

void Plot3dWgt::SetOrigin(const QVector3D& origin)
{
    m_origin = origin;
}

QColor Plot3dWgt::ClearColor() const
{
    return m_clearColor;
}

// Makes one entity under the root: kind 0 a point, 1 a line, 2 a text, 3 a sphere; another kind
// gives null. Materials are shared by colour including alpha, sphere meshes by exact radius, and a
// text shares neither.
QObject* Plot3dWgt::AddEntity(const QColor& color, int kind, float radius)
{
    // Entities start hidden: a record shows nothing until it holds a sample inside the window.
    Plot3dSharedLook shared;
    if (kind == 0 || kind == 1 || kind == 3) {
        SharedComponent& material = m_materials[color.rgba()];
        // Once kShareLimit entities use a component, the next one gets a new component, which
        // takes over the map entry with its count starting again at 0. Entities made earlier keep
        // the one they were given.
        if (!material.component || material.users >= kShareLimit)
            material = { Plot3D_NewMaterial(color, m_root), 0 };
        ++material.users;
        shared.material = material.component;
    }
    if (kind == 3) {
        SharedComponent& mesh = m_sphereMeshes[radius];
        if (!mesh.component || mesh.users >= kShareLimit)
            mesh = { Plot3D_NewSphereMesh(radius, m_root), 0 };
        ++mesh.users;
        shared.sphereMesh = mesh.component;
    }
    switch (kind) {
    case 0:
        return Plot3D_AddPoint(QVector3D(0, 0, 0), color, m_root, false, shared);
    case 1:
        return Plot3D_AddLine(QVector3D(0, 0, 0), QVector3D(0, 0, 0), color, m_root, false, shared);
    case 2:
        return Plot3D_Add2DText(QString(), color, m_root, false);
    case 3:
        return Plot3D_AddSphere(color, m_root, false, radius, shared);
    default:
        return nullptr;
    }
}

// Looks from the z axis at the zero point, from twice the largest z. For a z maximum of 10 the
// camera stands at z = 20 and sees y from -20 to 20 in the plane z = 0. A negative maximum puts it
// on the negative side; one near 0, infinite or NaN gives kFallbackDistance.
void Plot3dWgt::ResetCamera()
{
    float distance = 2 * m_max.z();
    if (!std::isfinite(distance) || std::fabs(distance) < 1e-3f)
        distance = kFallbackDistance;
    m_camera->setPosition(QVector3D(0, 0, distance));
    m_camera->setViewCenter(QVector3D(0, 0, 0));
    m_camera->setUpVector(QVector3D(0, 1, 0));
}

// Turns the camera to a new centre and leaves its position alone unless the two coincide.
void Plot3dWgt::SetViewCentre(const QVector3D& centre)
{
    const QVector3D position = m_camera->position();
    const QVector3D fromCentre = position - m_camera->viewCenter();
    const float distance = fromCentre.length();
    // The tolerance grows with the centre's distance from zero, because floats get coarser there:
    // 1e-4 near zero, 0.1 at a length of 1000. Example: a camera at (0,0,10) looking at zero and
    // given the centre (0,0,10) moves back to (0,0,20).
    if ((position - centre).length() < 1e-4f * std::max(1.0f, centre.length())) {
        // A camera on its own view centre has no direction: step back the way it looked.
        const QVector3D back = distance > 0 ? fromCentre / distance : QVector3D(0, 0, 1);
        m_camera->setPosition(centre + back * std::max(distance, 1.0f));
    }
    m_camera->setViewCenter(centre);
}

void Plot3dWgt::SetBackGroundWhite(bool white)
{
    // Kept in a member too, so that a choice made before the window exists is applied by
    // CreateWindow3d.
    m_clearColor = white ? Qt::white : Qt::black;
    if (m_window)
        m_window->defaultFrameGraph()->setClearColor(m_clearColor);
    Redraw();
}

// Copies all sets into m_shown and turns the slider positions into three times. Needs at least one
// set, which UpdatePlot checks beforehand. Returns false if the first set has no records; the
// times are then left as the caller initialised them.
bool Plot3dWgt::CopyShownPoints(uint64_t& tFrom, uint64_t& tTo, uint64_t& tCur)
{
    const QList<PLOT3D_DATA_STRUCT*>& sets = m_owner->DataSets();
    m_shown.resize(size_t(sets.size()));
    bool hasWindow = false;
    // Held only while the rings are copied; the entities are placed from the copy afterwards.
    std::lock_guard<std::mutex> lock(m_owner->DataLock());
    // The sliders pick indices in the first set, but the result is passed on as times. The other
    // sets are then filtered by time, so they need not hold the same number of records.
    const CirArrayP& first = sets.first()->points;
    if (const uint64_t n = first.GetCount()) {
        const PlotValues::TimeWindow window
            = PlotValues::PickWindow(n, m_ui.slider_from_time->value(),
                m_ui.slider_to_time->value(), m_ui.slider_time->value());
        auto timeAt = [&first](uint64_t i) {
            const auto* point = static_cast<const PLOT3D_POINT_STRUCT*>(first.GetAt(i));
            return point ? point->time : 0;
        };
        tFrom = timeAt(window.from);
        tTo = timeAt(window.to);
        tCur = timeAt(window.current);
        hasWindow = true;
    }
    for (int s = 0; s < sets.size(); ++s) {
        const PLOT3D_DATA_STRUCT* set = sets[s];
        ShownSet& shown = m_shown[size_t(s)];
        shown.set = set;
        shown.id = set->id;
        shown.lineSet = set->line_set;
        shown.size = set->size;
        // clear() keeps the vector's memory from the last refresh, and reserving before the loop
        // limits regrowth, so less time is spent allocating under the lock.
        shown.points.clear();
        shown.points.reserve(size_t(set->points.GetAllocatedSize()));
        const uint64_t count = set->points.GetCount();
        // A record that GetAt does not return is skipped, so positions in the copy have no gaps.
        for (uint64_t i = 0; i < count; ++i)
            if (const auto* point = static_cast<const PLOT3D_POINT_STRUCT*>(set->points.GetAt(i)))
                shown.points.push_back(*point);
    }
    return hasWindow;
}

bool Plot3dWgt::IsOnScreen() const
{
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function.
    return ::IsOnScreen(this);
}

// Makes up for an update put off while the view was off screen. The flags are read and cleared
// before UpdatePlot runs, because that call may set them again.
void Plot3dWgt::CatchUp()
{
    if (!m_pendingUpdate || !IsOnScreen())
        return;
    m_pendingUpdate = false;
    const bool follow = m_pendingFollow;
    m_pendingFollow = false;
    UpdatePlot(follow);
}

void Plot3dWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised window shows nothing anew: its state change is watched instead.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        // The view may have been moved to another top-level window since it last showed, so the
        // filter moves along with it.
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    CatchUp();
}

// Copies the data, compares the state with that of the last placement, and places the sets only if
// something differs. Off screen the request is merely noted.
void Plot3dWgt::UpdatePlot(bool followCamera)
{
    if (!m_owner || m_owner->DataSets().isEmpty())
        return;
    if (!IsOnScreen()) {
        // Nothing is drawn for a view off screen; it catches up when it shows.
        m_pendingUpdate = true;
        // A wish to follow is not lost: an update with follow and then one without, both off
        // screen, still end in one that follows.
        m_pendingFollow = m_pendingFollow || followCamera;
        return;
    }
    uint64_t tFrom = 0, tTo = 0, tCur = 0;
    const bool hasWindow = CopyShownPoints(tFrom, tTo, tCur);
    // Comes before the key test, so the time labels are refreshed even when the scene stays as it
    // is.
    if (hasWindow)
        m_ui.ShowTimes(tFrom, tTo);
    // Nothing new since the last placement (a paused run, for one): the scene stays as it is,
    // and Qt 3D has nothing to draw.
    QByteArray key = PlacementKey(followCamera, tFrom, tTo, tCur);
    if (key == m_placedKey)
        return;
    // The key holds the camera as it was before placing. If following moves the camera, the next
    // call finds a different key and places once more, which turns the texts to the new view;
    // after that, equal data are skipped.
    m_placedKey = std::move(key);
    for (size_t m = 0; m < m_shown.size(); ++m)
        PlaceSet(m, followCamera, tFrom, tTo, tCur, hasWindow);
    // m_cameraTarget is the index of a data set, -1 for the zero point or -2 for none. The zero
    // point is restored at each placement, whatever followCamera says.
    if (m_cameraTarget == -1)
        SetViewCentre(QVector3D(0, 0, 0));
    Redraw();
}

// Packs the state that placement depends on into raw bytes for one comparison. The newest record
// stands in for its whole set, so a change to older records alone does not alter the key; clear
// m_placedKey to force a placement then.
QByteArray Plot3dWgt::PlacementKey(
    bool followCamera, uint64_t tFrom, uint64_t tTo, uint64_t tCur) const
{
    QByteArray key;
    // Copies the value's memory, so it suits plain numbers and vectors of floats. A type with
    // padding or pointers would make equal states look different, or different ones equal.
    auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), int(sizeof(value)));
    };
    add(tFrom);
    add(tTo);
    add(tCur);
    add(followCamera);
    add(m_cameraTarget);
    add(m_showCoordinateText);
    // The texts face the camera and scale with its distance.
    const QVector3D position = m_camera->position(), centre = m_camera->viewCenter();
    add(position);
    add(centre);
    for (const ShownSet& shown : m_shown) {
        add(shown.points.size());
        const PLOT3D_POINT_STRUCT none;
        const PLOT3D_POINT_STRUCT& newest = shown.points.empty() ? none : shown.points.back();
        add(newest.time);
        add(newest.x);
        add(newest.y);
        add(newest.z);
    }
    return key;
}

void Plot3dWgt::PlaceSet(
    size_t index, bool followCamera, uint64_t tFrom, uint64_t tTo, uint64_t tCur, bool hasWindow)
{
    const ShownSet& shown = m_shown[index];
    const ShownSet* before = index > 0 ? &m_shown[index - 1] : nullptr;
    // A set draws lines if it is a line set and the set just before it has the same id, so sets
    // that belong together must be neighbours. Its record i is joined to record i of that earlier
    // set; if the earlier set has only 4 records, record 4 finds no partner and its line is
    // hidden.
    const bool lineMode = before && before->id == shown.id && shown.lineSet;
    Plot3dInstances* spheres = index < m_looks.size() ? m_looks[index].spheres.get() : nullptr;
    const PLOT3D_POINT_STRUCT* current = nullptr;
    for (size_t i = 0; i < shown.points.size(); ++i) {
        const PLOT3D_POINT_STRUCT& point = shown.points[i];
        const QVector3D at(point.x, point.y, point.z);
        const bool inside = hasWindow && point.time >= tFrom && point.time <= tTo;
        const PLOT3D_POINT_STRUCT* other
            = lineMode && i < before->points.size() ? &before->points[i] : nullptr;
        // Called for hidden records too, because a slot keeps its last state until it is set
        // again. The same holds for the spheres below.
        PlaceLine(index, other, point, inside, other != nullptr);
        if (spheres)
            spheres->Set(point.slot, at, inside);
        // Without a break the last record with this time wins. A set with no record at exactly
        // tCur has no current point, so its marker and text are hidden.
        if (inside && point.time == tCur) {
            current = &point;
            if (followCamera && m_cameraTarget == int32_t(index))
                SetViewCentre(at);
        }
    }
    if (spheres) {
        // Count and commit come after the loop, so the changes to this set go out together.
        spheres->SetCount(uint32_t(shown.points.size()));
        spheres->Commit();
    }
    if (index < m_looks.size() && m_looks[index].lines) {
        m_looks[index].lines->SetCount(uint32_t(shown.points.size()));
        m_looks[index].lines->Commit();
    }
    if (Qt3DCore::QTransform* marker = shown.set->marker) {
        if (current)
            marker->setTranslation(QVector3D(current->x, current->y, current->z));
        Show(Plot3D_EntityOf(marker), current != nullptr);
    }
    PlaceText(shown, current);
}

// Writes time and coordinates of the current point beside it, or hides the text if there is no
// such point or the texts are switched off.
void Plot3dWgt::PlaceText(const ShownSet& shown, const PLOT3D_POINT_STRUCT* current)
{
    Qt3DExtras::QText2DEntity* text = shown.set->text_entity;
    if (!text)
        return;
    const bool visible = m_showCoordinateText && current;
    text->setEnabled(visible);
    if (!visible)
        return;
    // The time is divided by 1e9 and rounded to 4 significant digits, so 12345600000 appears as
    // 12.35.
    text->setText(QString("(%1, %2, %3, %4)")
                      .arg(Number(double(current->time) / 1e9, 4), Number(current->x, 4),
                          Number(current->y, 4), Number(current->z, 4)));
    const auto transforms = text->componentsOfType<Qt3DCore::QTransform>();
    if (transforms.isEmpty())
        return;
    const QVector3D at(current->x, current->y, current->z);
    const float half = float(shown.size) / 2;
    // The camera's rotation undone, so the text faces the camera wherever it orbits.
    QMatrix4x4 facing = m_camera->viewMatrix().transposed();
    // For a pure rotation the transpose is the inverse. Transposing also moves the view's
    // translation into the bottom row, which must be zeroed to leave a plain rotation. Column 3
    // then sets the place: a point at (1,2,3) with size 4 puts the text at (3,4,5).
    facing(3, 0) = facing(3, 1) = facing(3, 2) = 0;
    facing.setColumn(3, QVector4D(at + QVector3D(half, half, half), 1));
    transforms.first()->setMatrix(facing);
    // Must follow setMatrix, which would otherwise overwrite the scale. Growing with distance
    // keeps the text about equally large on screen: the scale is 1 at a distance of 200 and 0.5 at
    // 100.
    transforms.first()->setScale(0.005f * (m_camera->position() - at).length());
}

// Updates the line of a single record and sends it at once, whereas PlaceSet sends after a whole
// set. A null point or a set the owner does not list is ignored; spheres are not touched.
void Plot3dWgt::UpdateEntityData(const PLOT3D_POINT_STRUCT* other, const PLOT3D_POINT_STRUCT* point,
    const PLOT3D_DATA_STRUCT* set, bool visible, bool line)
{
    if (!point || !m_owner)
        return;
    const int index = m_owner->DataSets().indexOf(const_cast<PLOT3D_DATA_STRUCT*>(set));
    if (index < 0)
        return;
    PlaceLine(size_t(index), other, *point, visible, line);
    if (size_t(index) < m_looks.size() && m_looks[size_t(index)].lines)
        m_looks[size_t(index)].lines->Commit();
}

// Changes the local copy only; the caller must commit. With no partner point both ends fall on the
// record itself and the line is hidden.
void Plot3dWgt::PlaceLine(size_t index, const PLOT3D_POINT_STRUCT* other,
    const PLOT3D_POINT_STRUCT& point, bool visible, bool line)
{
    // A point set is shown by its spheres; only a line set's records draw lines.
    if (index >= m_looks.size() || !m_looks[index].lines)
        return;
    const QVector3D at(point.x, point.y, point.z);
    const bool shown = visible && line && other;
    const QVector3D to = other ? QVector3D(other->x, other->y, other->z) : at;
    m_looks[index].lines->Set(point.slot, at, to, shown);
}

// Looks are found by the index of their data set, so they must be added in the order of the
// owner's list. Spheres are made for every set and used elsewhere without a null test; lines exist
// for line sets alone.
void Plot3dWgt::AddSetLook(
    const QColor& color, float sphereRadius, uint32_t slotCount, bool lineSet)
{
    SetLook look;
    look.spheres = std::make_unique<Plot3dInstances>(color, sphereRadius, slotCount, m_root);
    if (lineSet)
        look.lines = std::make_unique<Plot3dLineSet>(color, slotCount, m_root);
    m_looks.push_back(std::move(look));
}

void Plot3dWgt::HideAll()
{
    // Without this, an UpdatePlot with unchanged data would match the old key and leave everything
    // hidden.
    m_placedKey.clear();
    Redraw();
    for (SetLook& look : m_looks) {
        look.spheres->SetCount(0);
        look.spheres->Commit();
        if (look.lines) {
            look.lines->SetCount(0);
            look.lines->Commit();
        }
    }
    if (!m_owner)
        return;
    for (PLOT3D_DATA_STRUCT* set : m_owner->DataSets()) {
        if (set->text_entity)
            set->text_entity->setEnabled(false);
        Show(Plot3D_EntityOf(set->marker), false);
    }
}

bool Plot3dWgt::SphereShown(int set, uint32_t slot) const
{
    // The sign is tested first, since a negative index cast to size_t would become a huge number.
    return set >= 0 && size_t(set) < m_looks.size() && m_looks[size_t(set)].spheres->Shown(slot);
}

QVector3D Plot3dWgt::SpherePosition(int set, uint32_t slot) const
{
    if (set < 0 || size_t(set) >= m_looks.size())
        return QVector3D();
    return m_looks[size_t(set)].spheres->Position(slot);
}

bool Plot3dWgt::LineShown(int set, uint32_t slot) const
{
    return set >= 0 && size_t(set) < m_looks.size() && m_looks[size_t(set)].lines
        && m_looks[size_t(set)].lines->Shown(slot);
}

Qt3DCore::QEntity* Plot3dWgt::SphereEntity(int set) const
{
    if (set < 0 || size_t(set) >= m_looks.size())
        return nullptr;
    return m_looks[size_t(set)].spheres->Entity();
}

void Plot3dWgt::AddMenuEntries(QMenu* menu)
{
    menu->addSeparator();
    QMenu* origin = menu->addMenu("Set Camera Origin");
    auto addTarget = [this, origin](const QString& label, int value) {
        QAction* entry = origin->addAction(label);
        // The entry carries the value that AdjustCameraOrbit stores in m_cameraTarget.
        entry->setData(value);
        entry->setCheckable(true);
        entry->setChecked(value == m_cameraTarget);
        m_targetEntries.append(entry);
    };
    addTarget("(0,0,0)", -1);
    const QList<PLOT3D_DATA_STRUCT*> sets
        = m_owner ? m_owner->DataSets() : QList<PLOT3D_DATA_STRUCT*>();
    uint32_t previousId = 0;
    for (int i = 0; i < sets.size(); ++i) {
        PLOT3D_DATA_STRUCT* set = sets[i];
        // Neighbouring sets with the same id get one entry, which points to the first of them: ids
        // 5, 5, 8 give targets 0 and 2. The comparison starts from 0, so the first set needs an id
        // other than 0 to be listed. An empty title is replaced by the index in the set itself.
        if (set->id != previousId) {
            if (set->title.isEmpty())
                set->title = QString::number(i);
            addTarget(set->title, i);
        }
        previousId = set->id;
    }
    connect(origin, &QMenu::triggered, this, &Plot3dWgt::AdjustCameraOrbit);

    QAction* reset = menu->addAction("Reset Camera");
    reset->setStatusTip("Reset Camera");
    connect(reset, &QAction::triggered, this, &Plot3dWgt::ResetCamera);
}

// A checkable action has already toggled when it is triggered, so unchecking the current target
// arrives here unchecked and leaves -2: the camera then follows nothing. The others are unchecked
// by hand to keep at most one mark.
void Plot3dWgt::AdjustCameraOrbit(QAction* entry)
{
    m_cameraTarget = -2;
    for (QAction* other : m_targetEntries)
        if (other != entry)
            other->setChecked(false);
    if (entry && entry->isChecked())
        m_cameraTarget = entry->data().toInt();
    // The target is part of the placement key, so a new choice takes effect even while the data
    // stand still.
    UpdatePlot(true);
}

#pragma once

#include "app/views/plots/Plot3dData.h"
#include "app/views/plots/PlotSliderForm.h"
#include "app/views/plots/PlotViewBase.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QVector3D>
#include <QWidget>
#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Plot3dInstances;
class Plot3dLineSet;
class Plot3dSurface;
class QAction;
class QMenu;
class Plot3dWgt;
template <class ViewType, class DataSetType> class PlotWindowOf;
class QVBoxLayout;
struct PLOT3D_DATA_STRUCT;
struct PLOT3D_POINT_STRUCT;
namespace Qt3DCore {
class QComponent;
class QEntity;
class QTransform;
} // namespace Qt3DCore
namespace Qt3DExtras {
class QOrbitCameraController;
class QText2DEntity;
} // namespace Qt3DExtras
namespace Qt3DRender {
class QCamera;
} // namespace Qt3DRender

// The window whose data sets a 3-D view shows (Plot3dWindow), as the view knows it.
using Plot3dOwner = PlotWindowOf<Plot3dWgt, PLOT3D_DATA_STRUCT>;

// The 3-D view's form: the row "wgt_layout" for the 3-D window's container above the sliders.
struct Ui_Plot3dWgt : PlotSliderForm
{
    QVBoxLayout* wgt_layout = nullptr;

    void setupUi(QWidget* view);
};

// The body of a 3-D plot window: a scene of spheres (and lines) for the owner's data sets inside
// three translucent planes through the origin, an orbiting camera, three time sliders and a
// context menu. Every view holds its own scene, so several 3-D windows coexist. Each data set's
// spheres are one instanced draw and its lines one draw (Plot3dInstances, Plot3dLineSet), with
// a slot per ring record. At every refresh it copies the rings out under the owner's data lock
// and places the points from that copy afterwards, sending only what changed. Qt 3D draws on
// demand (a change of the scene, the camera or the size); a view that is not on screen (its tab
// not shown, its window minimised) leaves the scene alone and catches up when it shows again.
// GUI thread only.
class Plot3dWgt : public PlotViewBase
{
    Q_OBJECT
public:
    Plot3dWgt(Plot3dOwner* owner, QWidget* parent);
    ~Plot3dWgt() override;

    // Sliders back to 0, 999 and 499; both time fields "0"; the planes follow the limits.
    void ClearData();
    // Recomputes the time window and shows, hides and moves the entities.
    void UpdatePlot(bool followCamera);
    // Places `point`'s point-or-line entity; `other` is the point a line set joins it to.
    void UpdateEntityData(const PLOT3D_POINT_STRUCT* other, const PLOT3D_POINT_STRUCT* point,
        const PLOT3D_DATA_STRUCT* set, bool visible, bool line);
    // Kind 0 point, 1 line, 2 text (the text entity), 3 sphere (its transform); else none.
    QObject* AddEntity(const QColor& color, int kind, float radius);
    // The instanced spheres (radius `sphereRadius`) and, for a line set, the lines of the next
    // data set, one slot per record of its ring.
    void AddSetLook(const QColor& color, float sphereRadius, uint32_t slotCount, bool lineSet);
    // Hides every sphere, line, marker and text (the rings were emptied).
    void HideAll();
    // What the instanced draws hold for record slot `slot` of data set `set`.
    bool SphereShown(int set, uint32_t slot) const;
    QVector3D SpherePosition(int set, uint32_t slot) const;
    bool LineShown(int set, uint32_t slot) const;
    Qt3DCore::QEntity* SphereEntity(int set) const;
    // The view is on screen: shown, in a window that is not minimised.
    bool IsOnScreen() const;
    // Refreshes that found the view off screen and were put off until it shows.
    bool HasPendingUpdate() const { return m_pendingUpdate; }

    void SetLimits(const QVector3D& minimum, const QVector3D& maximum);
    void SetOrigin(const QVector3D& origin);
    QVector3D Minimum() const { return m_min; }
    QVector3D Maximum() const { return m_max; }
    QVector3D Origin() const { return m_origin; }
    int32_t CameraTarget() const { return m_cameraTarget; }

    // None until the view first shows, and where no OpenGL context can be made (see
    // Plot3dRuntime::CanRender).
    Plot3dSurface* Window3d() const { return m_window; }
    Qt3DRender::QCamera* Camera() const { return m_camera; }
    Qt3DCore::QEntity* Root() const { return m_root; }
    Qt3DCore::QEntity* Plane(int index) const { return m_planes[index]; }
    QColor ClearColor() const;
    const Ui_Plot3dWgt& Form() const { return m_ui; }
    const QList<QAction*>& CameraTargetEntries() const { return m_targetEntries; }

    static constexpr int kPlaneCount = 6;

    void SetBackGroundWhite(bool white) override;

public slots:
    void ResetCamera();
    void AdjustCameraOrbit(QAction* entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    PlotSliderForm& Sliders() override { return m_ui; }
    void RefreshFromSliders() override { UpdatePlot(true); }
    // The camera-origin entries (the origin and each item's first data set) and the reset.
    void AddMenuEntries(QMenu* menu) override;

private:
    struct ShownSet
    {
        const PLOT3D_DATA_STRUCT* set = nullptr;
        uint32_t id = 0;
        bool lineSet = false;
        int32_t size = 0;
        std::vector<PLOT3D_POINT_STRUCT> points; // oldest first
    };

    void SetUpScene();
    void CreateWindow3d();
    void UpdateAspectRatio();
    void UpdatePlanes();
    bool CopyShownPoints(uint64_t& tFrom, uint64_t& tTo, uint64_t& tCur);
    void PlaceSet(size_t index, bool followCamera, uint64_t tFrom, uint64_t tTo, uint64_t tCur,
        bool hasWindow);
    void PlaceText(const ShownSet& shown, const PLOT3D_POINT_STRUCT* current);
    // Moves the view centre, keeping the camera off it.
    void SetViewCentre(const QVector3D& centre);
    void PlaceLine(size_t index, const PLOT3D_POINT_STRUCT* other, const PLOT3D_POINT_STRUCT& point,
        bool visible, bool line);
    void CatchUp();
    // Lets the 3-D window run frames: the scene or the camera changed.
    void Redraw();
    // What the last placement was made from; a refresh with the same leaves the scene alone.
    QByteArray PlacementKey(bool followCamera, uint64_t tFrom, uint64_t tTo, uint64_t tCur) const;
    QByteArray m_placedKey;

    // Per data set, in list order: its instanced spheres and (line sets) its lines.
    struct SetLook
    {
        std::unique_ptr<Plot3dInstances> spheres;
        std::unique_ptr<Plot3dLineSet> lines;
    };
    std::vector<SetLook> m_looks;
    bool m_pendingUpdate = false;
    bool m_pendingFollow = false;
    QObject* m_watchedWindow = nullptr; // the top-level window whose state changes we watch

    QVector3D m_origin { 0, 0, 0 };
    QVector3D m_max { -FLT_MAX, -FLT_MAX, -FLT_MAX };
    QVector3D m_min { FLT_MAX, FLT_MAX, FLT_MAX };
    Plot3dOwner* m_owner = nullptr;
    int32_t m_cameraTarget = -2;
    QList<QAction*> m_targetEntries;
    Ui_Plot3dWgt m_ui;

    // No 3-D window before the first show, nor where OpenGL is missing: the container is then an
    // empty host, or a notice.
    Plot3dSurface* m_window = nullptr;
    QWidget* m_container = nullptr;
    QColor m_clearColor = Qt::white;
    Qt3DCore::QEntity* m_root = nullptr;
    Qt3DRender::QCamera* m_camera = nullptr;
    Qt3DExtras::QOrbitCameraController* m_controller = nullptr;
    // Planes z = Oz (two sides), y = Oy (two sides), x = Ox (two sides).
    Qt3DCore::QEntity* m_planes[kPlaneCount] = {};
    std::vector<ShownSet> m_shown;
    // A component shared by up to kShareLimit entities: the scene's check for an entity that
    // already holds a component grows with its users, so no component serves a whole ring.
    struct SharedComponent
    {
        Qt3DCore::QComponent* component = nullptr;
        int users = 0;
    };
    static constexpr int kShareLimit = 32;
    // One material per colour, one sphere mesh per radius, each renewed every kShareLimit users.
    std::map<QRgb, SharedComponent> m_materials;
    std::map<float, SharedComponent> m_sphereMeshes;
};

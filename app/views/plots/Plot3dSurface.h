#pragma once

#include <QTimer>
#include <QWindow>

namespace Qt3DCore {
class QAspectEngine;
class QEntity;
} // namespace Qt3DCore
namespace Qt3DRender {
class QFrameGraphNode;
class QRenderSettings;
} // namespace Qt3DRender
namespace Qt3DExtras {
class QForwardRenderer;
} // namespace Qt3DExtras
namespace Qt3DInput {
class QInputSettings;
} // namespace Qt3DInput

// The 3-D plot's window: a Qt 3D scene (render, input and logic aspects, a forward renderer) as
// Qt's own 3-D window sets it up, with one difference: its aspect engine runs frames only when
// asked. A frame driver ticks at 60 Hz while something happens (Kick(): a change of the scene,
// the camera or the size, input on the window, a render capture) and stops half a second after
// the last, so a still plot costs no CPU at all; rendering itself is on demand as well. GUI
// thread; owns its engine and the scene's root once set.
class Plot3dSurface : public QWindow
{
    Q_OBJECT
public:
    Plot3dSurface();
    ~Plot3dSurface() override;

    void setRootEntity(Qt3DCore::QEntity* root);
    Qt3DExtras::QForwardRenderer* defaultFrameGraph() const { return m_forwardRenderer; }
    Qt3DRender::QFrameGraphNode* activeFrameGraph() const;
    void setActiveFrameGraph(Qt3DRender::QFrameGraphNode* graph);
    Qt3DRender::QRenderSettings* renderSettings() const { return m_renderSettings; }

    // Runs frames for a while: the scene, the camera or the size changed, or a frame is wanted.
    void Kick();
    bool IsDriving() const { return m_driver.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Tick();

    Qt3DCore::QAspectEngine* m_engine;
    Qt3DRender::QRenderSettings* m_renderSettings;
    Qt3DExtras::QForwardRenderer* m_forwardRenderer;
    Qt3DInput::QInputSettings* m_inputSettings;
    Qt3DCore::QEntity* m_holder; // carries the settings components; the plot's root below it
    Qt3DCore::QEntity* m_root = nullptr;
    bool m_started = false;
    QTimer m_driver;
    int m_idleTicks = 0;
};

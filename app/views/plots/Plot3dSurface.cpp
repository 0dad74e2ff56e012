#include "app/views/plots/Plot3dSurface.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <Qt3DCore/QAspectEngine>
#include <Qt3DCore/QEntity>
#include <Qt3DExtras/QForwardRenderer>
#include <Qt3DInput/QInputAspect>
#include <Qt3DInput/QInputSettings>
#include <Qt3DLogic/QLogicAspect>
#include <Qt3DRender/QRenderAspect>
#include <Qt3DRender/QRenderSettings>

namespace {

// Ticks the driver goes on for after the last kick: about half a second at 60 Hz, enough for a
// change to pass Qt 3D's pipeline and for the orbit controller to follow a drag.
constexpr int kIdleTicks = 30;
constexpr int kFrameMs = 16;

} // namespace

Plot3dSurface::Plot3dSurface()
    : m_engine(new Qt3DCore::QAspectEngine)
    , m_renderSettings(new Qt3DRender::QRenderSettings)
    , m_forwardRenderer(new Qt3DExtras::QForwardRenderer)
    , m_inputSettings(new Qt3DInput::QInputSettings)
    , m_holder(new Qt3DCore::QEntity)
{
    // The surface Qt's 3-D window asks for (also made the default, as it does, since the
    // renderer's context follows the default format).
    setSurfaceType(QSurface::OpenGLSurface);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGL) {
        format.setVersion(4, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    }
    format.setDepthBufferSize(24);
    format.setSamples(4);
    format.setStencilBufferSize(8);
    setFormat(format);
    QSurfaceFormat::setDefaultFormat(format);

    m_engine->setRunMode(Qt3DCore::QAspectEngine::Manual);
    m_engine->registerAspect(new Qt3DRender::QRenderAspect);
    m_engine->registerAspect(new Qt3DInput::QInputAspect);
    m_engine->registerAspect(new Qt3DLogic::QLogicAspect);
    m_forwardRenderer->setSurface(this);
    m_renderSettings->setActiveFrameGraph(m_forwardRenderer);
    m_inputSettings->setEventSource(this);
    m_driver.setInterval(kFrameMs);
    connect(&m_driver, &QTimer::timeout, this, &Plot3dSurface::Tick);
}

Plot3dSurface::~Plot3dSurface()
{
    m_driver.stop();
    delete m_engine; // with the scene it was given
    if (!m_started)
        delete m_holder;
}

void Plot3dSurface::setRootEntity(Qt3DCore::QEntity* root)
{
    m_root = root;
    if (root)
        root->setParent(m_holder);
}

Qt3DRender::QFrameGraphNode* Plot3dSurface::activeFrameGraph() const
{
    return m_renderSettings->activeFrameGraph();
}

void Plot3dSurface::setActiveFrameGraph(Qt3DRender::QFrameGraphNode* graph)
{
    m_renderSettings->setActiveFrameGraph(graph);
    Kick();
}

void Plot3dSurface::Kick()
{
    m_idleTicks = 0;
    // The first frame at the next turn of the event loop (never from inside a frame: the orbit
    // controller moves the camera while one runs), then one per 16 ms.
    if (m_started && !m_driver.isActive())
        m_driver.start(0);
}

void Plot3dSurface::Tick()
{
    if (m_driver.interval() != kFrameMs)
        m_driver.setInterval(kFrameMs);
    m_engine->processFrame();
    if (++m_idleTicks >= kIdleTicks)
        m_driver.stop();
}

void Plot3dSurface::showEvent(QShowEvent* event)
{
    if (!m_started) {
        m_holder->addComponent(m_renderSettings);
        m_holder->addComponent(m_inputSettings);
        m_engine->setRootEntity(Qt3DCore::QEntityPtr(m_holder));
        m_started = true;
    }
    QWindow::showEvent(event);
    Kick();
}

void Plot3dSurface::exposeEvent(QExposeEvent* event)
{
    QWindow::exposeEvent(event);
    Kick();
}

void Plot3dSurface::resizeEvent(QResizeEvent* event)
{
    QWindow::resizeEvent(event);
    Kick();
}

bool Plot3dSurface::event(QEvent* event)
{
    // Input drives the orbit controller, which moves the camera only in frames.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        Kick();
        break;
    default:
        break;
    }
    return QWindow::event(event);
}

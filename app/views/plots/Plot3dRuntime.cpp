// The 3-D plot view's checks of OpenGL and of Qt's global thread pool.

#include "app/views/plots/Plot3dRuntime.h"

#include <QEvent>
#include <QObject>
#include <QOpenGLContext>
#include <QThread>
#include <QThreadPool>
#include <QWindow>

namespace {

// Runs MakeThreadRoom ahead of the window's own show handling.
class ShowGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            Plot3dRuntime::MakeThreadRoom();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace Plot3dRuntime {

bool CanRender()
{
    static const bool canRender = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return canRender;
}

void MakeThreadRoom()
{
    // The engine asks for at most one task per core at once (fewer with QT3D_MAX_THREAD_COUNT).
    QThreadPool* pool = QThreadPool::globalInstance();
    const int needed = pool->activeThreadCount() + QThread::idealThreadCount();
    if (pool->maxThreadCount() < needed)
        pool->setMaxThreadCount(needed);
}

void GuardShow(QWindow* window)
{
    if (window)
        window->installEventFilter(new ShowGuard(window));
}

} // namespace Plot3dRuntime

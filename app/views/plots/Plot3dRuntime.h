#pragma once

class QObject;
class QWindow;

// What the 3-D plot view needs of the machine around its Qt3D scene. GUI thread only.
namespace Plot3dRuntime {

// True when an OpenGL context can be made on this display (checked once per process). Where it
// cannot (the offscreen platform, a display without OpenGL), the view shows a notice in place of
// its scene and builds no Qt3D window, whose renderer would wait for a context for ever.
bool CanRender();

// Qt3D's aspect engine runs one task on every thread of Qt's global pool at once, and waits for
// all of them, when it starts (first show) and when it ends; while board or remote-view tasks
// hold pool threads for their lifetime, that wait never ends. Widens the pool so that the
// engine's tasks all find a thread beside the busy ones. Constructing an aspect engine also sets
// the pool's size back to the core count, so this runs after it as well.
void MakeThreadRoom();

// Runs MakeThreadRoom before `window` handles its show event (the engine starts there). The
// filter is a child of `window`.
void GuardShow(QWindow* window);

} // namespace Plot3dRuntime

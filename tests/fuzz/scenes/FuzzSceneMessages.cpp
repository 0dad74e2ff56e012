// The fuzz target's stand-in for the scenes' message path: the texts are dropped (the message
// window is not part of what is fuzzed).

#include "app/views/scenes/SceneMessages.h"

void ReportSceneMessage(int, const QString&)
{
}

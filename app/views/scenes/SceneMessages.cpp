/*
 * Hands level and text on unchanged to DataSingleton::PostMessage.
 */
#include "app/views/scenes/SceneMessages.h"

#include "app/core/DataSingleton.h"

void ReportSceneMessage(int level, const QString& text)
{
    DataSingleton::PostMessage(level, text);
}

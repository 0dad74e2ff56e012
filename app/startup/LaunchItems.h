#pragma once

#include "app/core/SimFeatureParam.h"
#include "app/core/SimPanelParam.h"

#include <QStringList>

// What the launch list of "simlaunch.dat" sets up for one run of the application.
struct LaunchSettings
{
    SIM_PANEL_PARAM run; // defaults and the plot-points rule already applied
    SIM_FEATURE_PARAM feature;
    QStringList libraryPaths; // for QCoreApplication::addLibraryPath, in order
};

// Turns the launch list into the run parameters, the feature settings and the library search
// paths. Only entries beginning with "#" are launch items, numbered from 1 in their order; the
// "#" is dropped and the rest split at "|" (item 3 at ";") with empty fields kept. A field that
// an item does not have leaves its target at the initial value; a field that is not a number
// reads as 0. Pure function: no Qt application object needed.
LaunchSettings ParseLaunchItems(const QStringList& launchList);

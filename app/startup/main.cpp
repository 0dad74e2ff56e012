#include "app/core/DataSingleton.h"
#include "app/core/QORVSettings.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/startup/LaunchItems.h"
#include "app/startup/MainWindowShow.h"
#include "app/tavrel_global.h"
#include "app/window/Tavrel.h"
#include "platform/Assets.h"
#include "platform/FinishRequest.h"

#include <QApplication>
#include <cstdio>
#include <exception>

namespace {

// The main window closes the ordinary way (stopping the model); every event loop then ends,
// also that of a start-up message box still waiting for its answer.
void CloseEveryWindow()
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

int RunApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The platform may ask to finish at any time, even while a start-up message box is open.
    QorvPlatform::OnFinishRequest(&app, [] { CloseEveryWindow(); });
    // On the device the three folders of a run are the package's assets.
    const QString baseFolder = QorvPlatform::kAssetsPrefix;
    const QString projectFolder = baseFolder;
    const QString projectBinFolder = baseFolder;
    const bool isProject = SimUIPnlHelper::IsProjectFolder(projectFolder);
    // What the launcher found wrong with the project's model library (the blank model runs).
    if (const QString note = qEnvironmentVariable("QORV_LAUNCH_NOTE"); !note.isEmpty()) {
        DataSingleton::PostMessage(2, note);
        qunsetenv("QORV_LAUNCH_NOTE");
    }

    QString projectName;
    QStringList launchList;
    SimDataBase::LoadStorePrevProjectLaunchPara(projectName, launchList, projectBinFolder, false);
    const LaunchSettings launch = ParseLaunchItems(launchList);
    for (const QString& path : launch.libraryPaths)
        QCoreApplication::addLibraryPath(path);

    Tavrel window(projectFolder, projectBinFolder, launch.run, launch.feature, nullptr);
    // In a folder that is no project the panel builder says so once; the settings file the
    // folder lacks as well is not reported besides.
    QORVSettings::Initialize(
        &window, baseFolder, QCoreApplication::applicationDirPath(), !isProject);
    // The second stage shows the window already (the always-on-top switch shows it again): it
    // fills the screen from then on, and the panel is laid out at that size.
    PlaceOnTheAvailableScreen(window);
    window.Initialize();
    ShowFillingTheScreen(window);
    if (QorvPlatform::FinishRequested())
        return 0; // asked to finish during start-up: the window was closed already
    return app.exec();
}

} // namespace

// Entry point called by the activity (on the desktop: tavrel-run) on the thread that becomes the
// GUI thread. Returns the exit code of the event loop.
extern "C" TAVREL_EXPORT int main(int argc, char** argv)
{
    try {
        return RunApplication(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "QORV: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "QORV: unexpected failure\n");
    }
    return 1;
}

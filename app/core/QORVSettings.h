#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

// The process-wide settings read from "QORV.cfg": block, include and library folders, the
// OpenGL-plot and HTML-help switches and two tool paths, with the deployment's base folder and
// the application folder. Created once by Initialize on the GUI thread during start-up and never
// destroyed; read afterwards (the base folder also from device code), changed by nobody.
class QORVSettings
{
public:
    static constexpr const char* kFileName = "QORV.cfg";

    // `quiet` reads the file without a box when it is missing or damaged (start-up in a folder
    // that is no project says that once, not what it lacks besides).
    static void Initialize(QObject* mainWindow, const QString& baseFolder, const QString& appFolder,
        bool quiet = false);
    static QORVSettings* Inst() { return m_pInstance; }

    void Load(bool quiet = false);
    void Save();
    // The project's "blocks" folder (or the project folder) followed by the block folders.
    QStringList& GetBlkDirs(const QString& projectFolder);
    void SetPrevFileDlgPath(const QString& path);
    QString PrevFileDlgPath() const { return m_prevFileDlgPath; }

    QStringList m_dirs; // block folders, absolute after loading
    QStringList m_pyincDirs; // include folders, as written
    QStringList m_pylibDirs; // library folders, as written
    QString m_baseFolder; // deployment base folder, '/' separators
    QString m_thwPath; // tool path, absolute after loading
    QString m_appFolder; // folder of the application, '/' separators
    QString m_qtcPath; // IDE installation folder, empty when absent
    bool m_accel2d = false; // time plots may draw through an OpenGL viewport
    bool m_htmlHelp = true;
    // The pacing setting (`model_cpu`): the CPU the model thread spins on alone, -1 for none.
    // Written back only when set, so a file without it keeps its bytes.
    int m_modelCpu = -1;
    // The waiting setting (`model_spin`): the model thread spins in every wait instead of
    // resting (hard real-time use). Written back only when set.
    bool m_modelSpin = false;
    // The remote view's local settings, each written back only when set: the pass phrase of its
    // enciphered links (never logged or shown), whether a client may have the whole screen
    // (`rtv_full_screen`) and inject system-wide input (`rtv_system_events`), both off unless
    // set, and where that input goes (`rtv_input_sink`: "recording" keeps it from /dev/uinput).
    QString m_rtvPassPhrase;
    bool m_rtvFullScreen = false;
    bool m_rtvSystemEvents = false;
    QString m_rtvInputSink;
    // The desktop's virtual camera (`virtual_camera`): "pattern" or a clip path, empty for none
    // (platform/devices/CameraList.h). Written back only when set.
    QString m_virtualCamera;
    // Not owned; cleared by Qt when the window goes, so a later window's reload never reaches it.
    QPointer<QObject> m_mainWindow;

private:
    QORVSettings() = default;

    static QORVSettings* m_pInstance;

    QString m_lastBlkDirFolder;
    QStringList m_blkDirCache;
    QString m_prevFileDlgPath;
};

/*
 * Creates the one settings object, loads and saves it through a short-lived QorvSettingsFileIO,
 * and builds the block folder list for a project. Initialize has to run before Inst() is used,
 * which returns null until then.
 */
#include "app/core/QORVSettings.h"

#include "app/core/QorvSettingsFileIO.h"
#include "common/FileHelpers.h"
#include "platform/Assets.h"

#include <QDir>
#include <QFileInfo>

QORVSettings* QORVSettings::m_pInstance = nullptr;

void QORVSettings::Initialize(
    QObject* mainWindow, const QString& baseFolder, const QString& appFolder, bool quiet)
{
    if (m_pInstance) {
        // A later main window in the same process takes the place of one that has gone.
        if (!m_pInstance->m_mainWindow)
            m_pInstance->m_mainWindow = mainWindow;
        return;
    }
    m_pInstance = new QORVSettings;
    m_pInstance->m_mainWindow = mainWindow;
    // Both folders must be set before Load, which looks for the file in the base folder and then
    // in the application folder.
    m_pInstance->m_baseFolder = QDir::fromNativeSeparators(baseFolder);
    m_pInstance->m_appFolder = QDir::fromNativeSeparators(appFolder);
    m_pInstance->Load(quiet);
}

void QORVSettings::Load(bool quiet)
{
    QorvSettingsFileIO io(kFileName, nullptr, quiet, m_mainWindow);
    io.Load(*this, "QORV");
}

void QORVSettings::Save()
{
    QorvSettingsFileIO io(kFileName, nullptr, false, m_mainWindow);
    io.Save(*this, "QORV");
}

QStringList& QORVSettings::GetBlkDirs(const QString& projectFolder)
{
    // Needed for a first call with an empty project folder: it equals the initial
    // m_lastBlkDirFolder, so the next test returns the cache at once.
    if (m_blkDirCache.isEmpty())
        m_blkDirCache = m_dirs;
    if (projectFolder == m_lastBlkDirFolder)
        return m_blkDirCache;
    if (!projectFolder.isEmpty()) {
        const QString blocks = projectFolder + "/blocks";
        m_blkDirCache = QStringList {
            IsFilePresent(QorvPlatform::ResolveAssetsPath(blocks)) ? blocks : projectFolder
        } + m_dirs;
    } else {
        m_blkDirCache = m_dirs;
    }
    m_lastBlkDirFolder = projectFolder;
    // The reference is to the cache itself; a call with another folder changes the list under
    // whoever still holds it.
    return m_blkDirCache;
}

void QORVSettings::SetPrevFileDlgPath(const QString& path)
{
    const QFileInfo info(QorvPlatform::ResolveAssetsPath(path));
    // The file test uses the resolved path, but the path is stored in the form it was given.
    m_prevFileDlgPath = info.isFile() ? QFileInfo(path).path() : path;
}

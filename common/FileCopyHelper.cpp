// CopyFileHelper lives apart from the other file helpers: it may ask the user, and the question
// box is defined per library (GuiHelpers.h). Users of the static library that never copy files
// need no question box linked in.
#include "common/FileHelpers.h"
#include "common/GuiHelpers.h"
#include "common/PathHelpers.h"
#include "platform/Assets.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 kCopyBlock = 1 << 20;

// Writes the copy next to the target and renames it over the target once complete: a failed
// copy (or a source equal to the target) never loses the old file.
bool ReplaceWithCopy(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(kCopyBlock);
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(target, in.permissions());
    return true;
}

} // namespace

bool CopyFileHelper(
    const QString& source, const QString& folder, bool replace, bool ask, void* parent)
{
    return CopyFileHelper(source, folder, ExtractFileName(source), replace, ask, parent);
}

bool CopyFileHelper(const QString& source, const QString& folder, const QString& name, bool replace,
    bool ask, void* parent)
{
    const QString nativeSource = QorvPlatform::ResolveAssetsPath(source);
    const QString target = QorvPlatform::ResolveAssetsPath(folder + '/' + name);
    if (!QFileInfo::exists(target))
        return QFile::copy(nativeSource, target);
    if (!replace) {
        // Without the replace flag an existing file is only replaced with the user's consent.
        if (!ask)
            return false;
        const QString question = name
            + QLatin1String(" already exists in destination directory. Do you want to replace it?");
        if (!ConfirmUserAction(static_cast<QWidget*>(parent), question, true))
            return false;
    }
    return ReplaceWithCopy(nativeSource, target);
}

// The application's copy of the screen helpers declared in common/GuiHelpers.h.
#include "common/GuiHelpers.h"
#include "platform/Assets.h"
#include "platform/Console.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGLFormat>
#include <QGuiApplication>
#include <QMessageBox>
#include <QOffscreenSurface>
#include <QOpenGLContext>

bool ConfirmUserAction(QWidget* parent, QString text, bool yesNo)
{
    if (text.isEmpty())
        text = QStringLiteral("Press OK to confirm your action.");
    const auto buttons
        = yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok | QMessageBox::Cancel;
    // Built by hand: the static QMessageBox::warning would make OK the default button, and a
    // confirmation must not be given by a stray Enter.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("QORV"), text, buttons, parent);
    QorvPlatform::WriteConsoleLine("QORV: " + text);
    return box.exec() == (yesNo ? QMessageBox::Yes : QMessageBox::Ok);
}

QString GetDirectoryFromUser(void* parent, const QString& startFolder, const QString& caption)
{
    const QString chosen = QFileDialog::getExistingDirectory(static_cast<QWidget*>(parent), caption,
        QorvPlatform::ResolveAssetsPath(startFolder), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return QString();
    QString folder = QFileInfo(chosen).canonicalFilePath();
    if (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

bool IsGlMultiSamplingSupported()
{
    // The version flags are read from a current context; without a GUI application or when no
    // context can be made there is no OpenGL to draw with.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    if (QOpenGLContext::currentContext())
        return QGLFormat::openGLVersionFlags().testFlag(QGLFormat::OpenGL_Version_3_0);
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.create() || !surface.isValid() || !context.makeCurrent(&surface))
        return false;
    const bool supported = QGLFormat::openGLVersionFlags().testFlag(QGLFormat::OpenGL_Version_3_0);
    context.doneCurrent();
    return supported;
}

// The I/O runtime's copy of the screen helpers declared in common/GuiHelpers.h. The
// library links no widgets or OpenGL: there is nobody to ask, so every question is answered no.
#include "common/GuiHelpers.h"

bool ConfirmUserAction(QWidget*, QString, bool)
{
    return false;
}

QString GetDirectoryFromUser(void*, const QString&, const QString&)
{
    return QString();
}

bool IsGlMultiSamplingSupported()
{
    return false;
}

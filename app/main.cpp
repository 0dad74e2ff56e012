#include "app/tavrel_global.h"

#include <QApplication>

// Entry point called by the activity (on the desktop: tavrel-run) on the thread that becomes the
// GUI thread.
TAVREL_EXPORT int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

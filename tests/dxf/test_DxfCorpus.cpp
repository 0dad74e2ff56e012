// Robustness over Debian's librecad-data drawings: every one is read and resolved without a crash
// or a hang. Each drawing has a time limit; the run prints the total time.

#include "DxfTestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <cstdlib>

namespace {

QString CorpusFolder()
{
    const QByteArray setting = qgetenv("QORV_DXF_CORPUS");
    return setting.isEmpty() ? QStringLiteral("/usr/share/librecad")
                             : QString::fromLocal8Bit(setting);
}

TEST(DxfCorpus, everyLibrecadDrawing_importsWithinItsTimeLimit)
{
    QStringList files;
    QDirIterator it(CorpusFolder(), { QStringLiteral("*.dxf"), QStringLiteral("*.DXF") },
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    if (files.isEmpty()) {
        GTEST_SKIP() << "no drawings under " << CorpusFolder().toStdString();
    }
    files.sort();
    QElapsedTimer total;
    total.start();
    QStringList refused;
    long shapes = 0;
    for (const QString& file : files) {
        DxfFileRead r;
        RunWithin(30, file.toStdString(), [&] { ImportPlain(r, file); });
        if (!r.imported) {
            refused.append(file + QStringLiteral(": ") + r.ImportError());
        }
        EXPECT_TRUE(r.hatches.isEmpty()) << file.toStdString();
        shapes += ShapeCount(r);
    }
    std::printf("DXF corpus: %d drawings, %d imported, %ld shapes, total %.2f s\n",
        int(files.size()), int(files.size() - refused.size()), shapes, total.elapsed() / 1000.0);
    EXPECT_TRUE(refused.isEmpty()) << refused.join('\n').toStdString();
}

} // namespace

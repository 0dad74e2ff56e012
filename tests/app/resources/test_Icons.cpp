#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every ":/icon-..." that the application's sources and forms name, with the file that names it.
QMap<QString, QString> NamedIcons()
{
    QMap<QString, QString> icons;
    const QRegularExpression pattern(":/icon-[A-Za-z0-9_-]+");
    QDirIterator files(QString(QORV_SOURCE_DIR) + "/app", { "*.cpp", "*.h", "*.ui" }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = pattern.globalMatch(text); match.hasNext();)
            icons.insert(match.next().captured(0), file.fileName());
    }
    return icons;
}

TEST(Icons, everyNamedIconIsAResourceThatLoads)
{
    const QMap<QString, QString> icons = NamedIcons();
    ASSERT_GT(icons.size(), 10) << "the sources were not found";
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
        EXPECT_TRUE(QFile::exists(it.key()))
            << qPrintable(it.key()) << " named in " << qPrintable(it.value());
        EXPECT_FALSE(QIcon(it.key()).isNull()) << qPrintable(it.key());
    }
}

TEST(Icons, plotterMenuIconsAreNamed)
{
    const QMap<QString, QString> icons = NamedIcons();
    for (const char* name : { ":/icon-splitvertical", ":/icon-zcdsync", ":/icon-zoomh",
             ":/icon-zoomv", ":/icon-zoomreset" })
        EXPECT_TRUE(icons.contains(name)) << name;
}

} // namespace

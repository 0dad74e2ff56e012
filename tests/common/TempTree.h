/*
 * Gives each test a fresh folder and helpers that take paths relative to it. The folder and its
 * contents go away with the fixture, so tests need no cleanup of their own there.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A temporary folder that tests fill with the files and folders they need.
class TempTree : public testing::Test
{
protected:
    QString Path(const QString& relative) const { return m_dir.path() + '/' + relative; }
    QString Root() const { return m_dir.path(); }

    // Creates the file with its missing folders.
    void Write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = Path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray Read(const QString& relative) const
    {
        QFile file(Path(relative));
        // The marker text keeps a file that can't be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void Link(const QString& target, const QString& relativeLink) const
    {
        ASSERT_TRUE(QFile::link(target, Path(relativeLink)));
    }

    QTemporaryDir m_dir;
};

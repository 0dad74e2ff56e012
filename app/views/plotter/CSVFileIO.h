#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Writes and reads rows of text fields as a comma-separated file. Every line ends with a comma
// before its line feed; fields holding a comma are enclosed in double quotes, and double quotes
// inside a field are doubled. GUI thread (the messages are message boxes over the parent).
class CSVFileIO
{
public:
    explicit CSVFileIO(QWidget* parent);
    ~CSVFileIO();

    // False (after a message naming the file and the system's reason) when the file cannot be
    // written.
    bool ExportDataFields(const QString& fileName, QList<QStringList*>& rows);
    // False (after a message) when the file cannot be opened for reading.
    bool ImportDataFields(const QString& fileName, QList<QStringList*>& rows);

    // The message of a failed write.
    static QString WriteFailureText(const QString& fileName, const QString& reason);

    static void ProcessField(QString& field);
    static void MakeLine(QStringList& row, QString& line);
    static void Clear(QList<QStringList*>& rows);

    static bool IsLineTerminated(const QString& line);
    static void SeperateFields(const QString& line, QStringList& fields);
    static int GetNonQuatedCommaIndex(const QString& line, int from);
    static void RemoveExtraDoubleQuotes(QString& field);

private:
    QWidget* m_parent;
};

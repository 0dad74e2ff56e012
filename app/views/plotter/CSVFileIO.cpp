/*
 * Turns rows of text fields into comma-separated lines and back. Export escapes the fields, joins
 * them to a line and writes it as UTF-8. Import goes the other way: it joins physical lines until
 * their quotes balance, splits the result at commas outside quotes and removes the escaping. The
 * rows are heap objects held by pointer in the caller's list, and Clear frees them.
 */
#include "app/views/plotter/CSVFileIO.h"

#include "app/core/CriticalBox.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

CSVFileIO::CSVFileIO(QWidget* parent)
    : m_parent(parent)
{
}

CSVFileIO::~CSVFileIO() = default;

QString CSVFileIO::WriteFailureText(const QString& fileName, const QString& reason)
{
    return QObject::tr("Failed to write to specified csv file.") + " Cannot write file: " + fileName
        + " " + reason;
}

// Fields are escaped in place, so the caller's rows hold the escaped text afterwards.
bool CSVFileIO::ExportDataFields(const QString& fileName, QList<QStringList*>& rows)
{
    // Written next to the target and renamed over it only when every line was written: a failed
    // export says so and leaves an older file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        ShowCriticalBox(m_parent, "QORV", WriteFailureText(fileName, file.errorString()));
        return false;
    }
    QString line;
    for (QStringList* row : rows) {
        for (QString& field : *row)
            ProcessField(field);
        MakeLine(*row, line);
        const QByteArray bytes = line.toUtf8();
        // A failed write is remembered by QSaveFile, which makes commit fail, so leaving the loop
        // is enough to reach the message below.
        if (file.write(bytes) != bytes.size())
            break;
    }
    if (!file.commit()) {
        ShowCriticalBox(m_parent, "QORV", WriteFailureText(fileName, file.errorString()));
        return false;
    }
    return true;
}

void CSVFileIO::ProcessField(QString& field)
{
    // Inner quotes are doubled before the enclosing pair is added, or that pair would be doubled
    // too. A field with quotes but no comma is doubled without being enclosed.
    field.replace("\"", "\"\"");
    if (field.contains(','))
        field = "\"" + field + "\"";
}

void CSVFileIO::MakeLine(QStringList& row, QString& line)
{
    line.clear();
    for (const QString& field : row)
        line += field + ",";
    // A row without fields gives the same line as a row with one empty field.
    if (row.isEmpty())
        line = ",";
    line += "\n";
}

void CSVFileIO::Clear(QList<QStringList*>& rows)
{
    qDeleteAll(rows);
    rows.clear();
}

bool CSVFileIO::IsLineTerminated(const QString& line)
{
    // Doubled quotes and enclosing pairs both add an even number, so an odd count means that a
    // quoted field runs on past the line feed.
    return line.count('"') % 2 == 0;
}

int CSVFileIO::GetNonQuatedCommaIndex(const QString& line, int from)
{
    // The scan starts outside quotes, so from has to be the start of a field. A doubled quote
    // flips the state twice and leaves it unchanged.
    bool quoted = false;
    for (int i = from; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ',' && !quoted)
            return i;
    }
    return -1;
}

void CSVFileIO::RemoveExtraDoubleQuotes(QString& field)
{
    // Undoes ProcessField in reverse order: first the enclosing pair, then the doubling. The size
    // test keeps a lone quote from counting as both ends.
    if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
        field = field.mid(1, field.size() - 2);
    field.replace("\"\"", "\"");
}

void CSVFileIO::SeperateFields(const QString& line, QStringList& fields)
{
    int from = 0;
    for (;;) {
        // For a,"b,c", the commas found are at 1 and 7, which gives the fields a and b,c; the
        // empty rest from 8 on ends the loop.
        const int comma = GetNonQuatedCommaIndex(line, from);
        QString field = line.mid(from, comma < 0 ? -1 : comma - from);
        if (comma < 0 && field.isEmpty())
            break; // the trailing comma ends the line
        RemoveExtraDoubleQuotes(field);
        fields.append(field);
        if (comma < 0)
            break;
        from = comma + 1;
    }
}

bool CSVFileIO::ImportDataFields(const QString& fileName, QList<QStringList*>& rows)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowCriticalBox(m_parent, "QORV",
            QObject::tr("Failed to read from specified csv file.")
                + " Cannot open file: " + fileName + " " + file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString pending;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // readLine drops the line feed, so it is put back when a quoted field spans lines.
        pending = pending.isEmpty() ? line : pending + "\n" + line;
        if (!IsLineTerminated(pending))
            continue;
        // The list takes over the row, which is added behind any rows already there. A blank line
        // gives a row without fields.
        auto* row = new QStringList;
        SeperateFields(pending, *row);
        rows.append(row);
        pending.clear();
    }
    return true;
}

#include "app/views/plotter/CSVFileIO.h"

#include <QFile>
#include <QMessageBox>
#include <QTextStream>

namespace {

void Critical(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, "QORV", text, QMessageBox::Ok);
}

} // namespace

CSVFileIO::CSVFileIO(QWidget* parent)
    : m_parent(parent)
{
}

CSVFileIO::~CSVFileIO() = default;

bool CSVFileIO::ExportDataFields(const QString& fileName, QList<QStringList*>& rows)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        Critical(m_parent, QObject::tr("Failed to write to specified csv file."));
        return false;
    }
    QString line;
    for (QStringList* row : rows) {
        for (QString& field : *row)
            ProcessField(field);
        MakeLine(*row, line);
        file.write(line.toUtf8());
    }
    file.close();
    return true;
}

void CSVFileIO::ProcessField(QString& field)
{
    field.replace("\"", "\"\"");
    if (field.contains(','))
        field = "\"" + field + "\"";
}

void CSVFileIO::MakeLine(QStringList& row, QString& line)
{
    line.clear();
    for (const QString& field : row)
        line += field + ",";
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
    return line.count('"') % 2 == 0;
}

int CSVFileIO::GetNonQuatedCommaIndex(const QString& line, int from)
{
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
    if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
        field = field.mid(1, field.size() - 2);
    field.replace("\"\"", "\"");
}

void CSVFileIO::SeperateFields(const QString& line, QStringList& fields)
{
    int from = 0;
    for (;;) {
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
        Critical(m_parent, QObject::tr("Failed to read from specified csv file."));
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString pending;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        pending = pending.isEmpty() ? line : pending + "\n" + line;
        if (!IsLineTerminated(pending))
            continue;
        auto* row = new QStringList;
        SeperateFields(pending, *row);
        rows.append(row);
        pending.clear();
    }
    return true;
}

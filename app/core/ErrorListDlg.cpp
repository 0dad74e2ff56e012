#include "app/core/ErrorListDlg.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

ErrorListDlg::ErrorListDlg(const QString& title, const QString& caption, const QString& logFilePath,
    bool noShow, QWidget* parent)
    : QDialog(parent)
    , m_logFilePath(logFilePath)
    , m_noShow(noShow)
{
    auto* layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_caption->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setMaximumWidth(100);
    layout->addWidget(m_caption);
    layout->addWidget(m_list);
    layout->addWidget(m_okButton, 0, Qt::AlignHCenter);
    connect(m_okButton, &QPushButton::clicked, this, &ErrorListDlg::OnOkButtonPressed);
    SetTitleCaption(title, caption);
}

void ErrorListDlg::ResetData()
{
    ErrorList::ResetData();
    m_list->clear();
}

void ErrorListDlg::SetTitleCaption(const QString& title, const QString& caption)
{
    setWindowTitle(title);
    m_caption->setText(caption);
}

void ErrorListDlg::Show()
{
    QFile logFile(m_logFilePath);
    QFile* log = nullptr;
    if (!m_logFilePath.isEmpty()
        && logFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        log = &logFile;
    QTextStream stream(&logFile);
    stream.setCodec("UTF-8");
    if (log) {
        WriteToLog(log, stream, QString());
        WriteToLog(log, stream,
            QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss") + ": " + windowTitle()
                + ": " + m_caption->text());
    }
    const QStringList lines = NumberedLines();
    for (const QString& line : lines) {
        m_list->addItem(line);
        WriteToLog(log, stream, line);
    }
    if (log)
        logFile.close();
    if (!m_noShow) {
        ResizeForLines(lines.size());
        exec();
    }
}

void ErrorListDlg::WriteToLog(QFile* file, QTextStream& stream, const QString& text)
{
    if (!file)
        return;
    stream << text << "\n";
    stream.flush();
}

void ErrorListDlg::OnOkButtonPressed()
{
    accept();
}

void ErrorListDlg::ResizeForLines(int lines)
{
    const int height = lines < 10 ? 300 : lines < 20 ? 350 : lines < 30 ? 425 : 500;
    resize(600, height);
}

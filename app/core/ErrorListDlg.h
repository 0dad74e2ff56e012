#pragma once

#include "app/core/ErrorList.h"

#include <QDialog>
#include <QStringList>

class QFile;
class QLabel;
class QListWidget;
class QPushButton;
class QTextStream;

// The error list of project-file reads and writes as a dialog: shows the numbered lines
// (ErrorList) in a modal list and appends them to a log file. GUI thread only; the widgets are
// children of the dialog.
class ErrorListDlg : public QDialog, public ErrorList
{
    Q_OBJECT
public:
    ErrorListDlg(const QString& title, const QString& caption, const QString& logFilePath,
        bool noShow, QWidget* parent = nullptr);

    // Empties the lists and the list widget.
    void ResetData() override;
    void SetTitleCaption(const QString& title, const QString& caption);
    // Fills the list with NumberedLines(), writes the log and (unless no-show) runs the dialog
    // modally.
    void Show();

    QListWidget* ListWidget() const { return m_list; }

    static void WriteToLog(QFile* file, QTextStream& stream, const QString& text);

private slots:
    void OnOkButtonPressed();

private:
    void ResizeForLines(int lines);

    QString m_logFilePath;
    bool m_noShow = false;
    QLabel* m_caption = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_okButton = nullptr;
};

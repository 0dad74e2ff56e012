#pragma once

#include <QDialog>
#include <QStringList>

class QFile;
class QLabel;
class QListWidget;
class QPushButton;
class QTextStream;

// Collects the errors, warnings and information lines of project-file reads and writes, then
// shows them numbered in a modal list and appends them to a log file. GUI thread only; the
// widgets are children of the dialog.
class ErrorListDlg : public QDialog
{
    Q_OBJECT
public:
    // Error-list levels (not message levels): 3 information, 2 warning, anything else an error.
    static constexpr int kInformation = 3;
    static constexpr int kWarning = 2;
    static constexpr int kError = 1;

    ErrorListDlg(const QString& title, const QString& caption, const QString& logFilePath,
        bool noShow, QWidget* parent = nullptr);

    void AddError(int level, const QString& text);
    bool IsListEmpty() const;
    bool IsErrorsPresent() const { return !m_errors.isEmpty(); }
    bool IsWarningPresent() const { return !m_warnings.isEmpty(); }
    bool IsInfoPresent() const { return !m_information.isEmpty(); }
    void ResetData();
    void SetTitleCaption(const QString& title, const QString& caption);
    // Fills the list, writes the log and (unless no-show) runs the dialog modally.
    void Show();

    // The numbered lines as Show puts them in the list: errors, then warnings, then information.
    QStringList NumberedLines() const;
    QListWidget* ListWidget() const { return m_list; }

    static void WriteToLog(QFile* file, QTextStream& stream, const QString& text);

private slots:
    void OnOkButtonPressed();

private:
    void ResizeForLines(int lines);

    QString m_logFilePath;
    bool m_noShow = false;
    QStringList m_errors;
    QStringList m_warnings;
    QStringList m_information;
    QLabel* m_caption = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_okButton = nullptr;
};

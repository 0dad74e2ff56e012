#pragma once

#include <QStringList>

// The errors, warnings and information lines that project-file reads and writes collect, in
// three lists that NumberedLines joins (errors first). The readers fill it; the dialog that
// shows the list (ErrorListDlg, a widget) and the command-line tool read it. One thread at a
// time.
class ErrorList
{
public:
    // Error-list levels (not message levels): 3 information, 2 warning, anything else an error.
    static constexpr int kInformation = 3;
    static constexpr int kWarning = 2;
    static constexpr int kError = 1;

    virtual ~ErrorList() = default;

    // An empty text is left out.
    void AddError(int level, const QString& text);
    bool IsListEmpty() const;
    bool IsErrorsPresent() const { return !m_errors.isEmpty(); }
    bool IsWarningPresent() const { return !m_warnings.isEmpty(); }
    bool IsInfoPresent() const { return !m_information.isEmpty(); }
    virtual void ResetData();

    // "1. Error: ...", numbered across the errors, then the warnings, then the information.
    QStringList NumberedLines() const;

private:
    QStringList m_errors;
    QStringList m_warnings;
    QStringList m_information;
};

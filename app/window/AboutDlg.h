#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class AboutDlg;
}

// The modal About box: logo, product name and versions, the caller's extra lines, a link to the
// web site and a Close button. GUI thread; the form belongs to the dialog.
class AboutDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char* kProductName = "QORV Simulation Panel";
    static constexpr const char* kProductVersion = "0.9.10.4";
    static constexpr const char* kFileVersion = "0.9.10.0";
    static constexpr const char* kFileName = "Tavrel.exe";
    static constexpr const char* kOwnershipNotice
        = "Copyright (C) the QORV Simulation Panel developers. All rights reserved.";
    static constexpr const char* kWebAddress = "https://qorv.example.org/";

    AboutDlg(QWidget* parent, const QStringList& extraLines);
    ~AboutDlg() override;

    // The text of the "eb_text" label for these extra lines (empty entries are left out).
    static QString MainText(const QStringList& extraLines);

private slots:
    void on_pb_close_clicked();

private:
    std::unique_ptr<Ui::AboutDlg> m_ui;
};

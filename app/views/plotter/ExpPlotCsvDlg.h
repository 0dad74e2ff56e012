#pragma once

#include <QDialog>
#include <QList>

class PlotData;
class QLineEdit;
class QPushButton;

// The widgets of the CSV export dialog, built in code under the object names the slots are
// connected by.
struct Ui_ExpPlotCsvDlg
{
    QLineEdit* eb_time1 = nullptr;
    QLineEdit* eb_time2 = nullptr;
    QLineEdit* eb_interval = nullptr;
    QPushButton* pb_ok = nullptr;
    QPushButton* pb_cancel = nullptr;
    void setupUi(QDialog* dialog);
};

// The modal dialog of a time-plot CSV export: the time range (s) and sample interval (µs),
// proposed from the first channel's samples and checked against them and the run's plot step.
// After acceptance from, to and interval hold nanoseconds. GUI thread only.
class ExpPlotCsvDlg : public QDialog
{
    Q_OBJECT
public:
    ExpPlotCsvDlg(const QList<PlotData*>& channels, QWidget* parent);
    ~ExpPlotCsvDlg() override;

    double from = 0.0;
    double to = 0.0;
    double interval = 0.0;
    Ui_ExpPlotCsvDlg* form;

    // The check of the Export button: empty when the typed values pass, else the message.
    QString Check(double& f, double& g, double& i) const;

private slots:
    void on_pb_cancel_clicked();
    void on_pb_ok_clicked();

private:
    double m_plotStep = 0.0; // ns of the run between two plot samples
};

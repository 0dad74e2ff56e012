/*
 * Builds the dialog that asks for the time range and sample interval of an export, and validates
 * the answers. The constructor reads the first channel's stored times, keeps them as limits in
 * seconds and fills the edits with them. Export runs Check against those limits; when it passes,
 * the same members are overwritten with the chosen values in nanoseconds and the dialog is
 * accepted. The unit of from and to therefore depends on whether the dialog has been accepted.
 */
#include "app/views/plotter/ExpPlotCsvDlg.h"

#include "app/core/CriticalBox.h"
#include "app/core/PlotData.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("ExpPlotCsvDlg", text);
}

// The proposal as six significant digits when that reads back on the right side of the exact
// value, else with all digits, so that the dialog's own proposal passes its own check.
QString Shown(double value, bool mayBeAbove)
{
    // For 1.23456789 six digits give 1.23457, which is fine as a lower limit. As an upper limit it
    // reads back too high, so ten digits are tried and give the exact text. Seventeen digits
    // reproduce a finite double exactly.
    for (int digits : { 6, 10, 17 }) {
        const QString text = QString::number(value, 'g', digits);
        const double back = text.toDouble();
        if (mayBeAbove ? back >= value : back <= value)
            return text;
    }
    return QString::number(value, 'g', 17);
}

} // namespace

void Ui_ExpPlotCsvDlg::setupUi(QDialog* dialog)
{
    dialog->setObjectName("ExpPlotCsvDlg");
    dialog->resize(320, 160);
    dialog->setWindowTitle(Tr("Select plot parameters"));
    auto* outer = new QVBoxLayout(dialog);
    outer->setObjectName("verticalLayout_2");
    outer->setSpacing(5);
    outer->setContentsMargins(5, 5, 5, 5);
    auto* grid = new QGridLayout;
    grid->setObjectName("gridLayout");
    // Label and edit go to columns 0 and 2; the expanding spacer in column 1 pushes them apart.
    auto addRow = [&](int row, const char* name, const char* text, const char* editName) {
        auto* label = new QLabel(Tr(text), dialog);
        label->setObjectName(name);
        grid->addWidget(label, row, 0);
        auto* edit = new QLineEdit(dialog);
        edit->setObjectName(editName);
        edit->setMaximumWidth(120);
        grid->addWidget(edit, row, 2);
        return edit;
    };
    eb_time1 = addRow(1, "label", "From Time (sec)", "eb_time1");
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    eb_time2 = addRow(2, "label_2", "To Time (sec)", "eb_time2");
    eb_interval = addRow(3, "label_3", "Sample interval (usec)", "eb_interval");
    outer->addLayout(grid);
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("horizontalLayout");
    buttons->setSpacing(5);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pb_ok = new QPushButton(Tr("Export"), dialog);
    pb_ok->setObjectName("pb_ok");
    pb_cancel = new QPushButton(Tr("Cancel"), dialog);
    pb_cancel->setObjectName("pb_cancel");
    buttons->addWidget(pb_ok);
    buttons->addWidget(pb_cancel);
    outer->addLayout(buttons);
    QWidget::setTabOrder(eb_time1, eb_time2);
    QWidget::setTabOrder(eb_time2, eb_interval);
    QWidget::setTabOrder(eb_interval, pb_ok);
    QWidget::setTabOrder(pb_ok, pb_cancel);
    // Connects slots such as on_pb_ok_clicked by object name, so it has to run after the children
    // have been made and named. Renaming a button breaks its connection without a build error.
    QMetaObject::connectSlotsByName(dialog);
}

ExpPlotCsvDlg::ExpPlotCsvDlg(const QList<PlotData*>& channels, QWidget* parent)
    : QDialog(parent)
    , form(new Ui_ExpPlotCsvDlg)
{
    form->setupUi(this);
    // Export stays disabled on both early returns below, where there is no proposal to check
    // against.
    form->pb_ok->setEnabled(false);
    if (channels.isEmpty())
        return;
    PlotData* first = channels.first();
    // A plot step of 1000 with a decimation of 4 gives 250. The lower bound of 1 avoids dividing
    // by zero.
    m_plotStep
        = double(first->m_para.plot_step) / double(std::max<uint32_t>(first->m_decimation, 1));
    // The count and the times belong together, so they are read within one TakeBusy and
    // ReleaseBusy pair. The return for too few samples comes after the release, so that path does
    // not keep the channel busy.
    first->TakeBusy();
    const quint64 n = first->m_times ? first->m_times->GetCount() : 0;
    if (n > 1) {
        from = double(first->m_times->GetAt(0)) / 1e9;
        // The upper limit is the last sample but one: index 3 of 5 samples. The test for n > 1
        // keeps n - 2 from wrapping around.
        to = double(first->m_times->GetAt(n - 2)) / 1e9;
    }
    first->ReleaseBusy();
    if (n <= 1)
        return;
    // Nanoseconds to the microseconds shown in the edit: 2500 becomes 2.5.
    interval = m_plotStep * 0.001;
    form->eb_time1->setText(Shown(from, true));
    form->eb_time2->setText(Shown(to, false));
    form->eb_interval->setText(Shown(interval, true));
    form->pb_ok->setEnabled(true);
}

ExpPlotCsvDlg::~ExpPlotCsvDlg()
{
    // Frees just the struct of pointers; the widgets are children of the dialog and go with it.
    delete form;
}

// Hands back f and g in seconds but i in nanoseconds. It compares with from and to while they
// still hold seconds, so it must not be called after acceptance.
QString ExpPlotCsvDlg::Check(double& f, double& g, double& i) const
{
    if (!(from < to))
        return Tr("From time should be less than To time");
    // Text that is no number reads as 0 and is then judged like a typed 0.
    f = form->eb_time1->text().toDouble();
    g = form->eb_time2->text().toDouble();
    if (f < from || g > to)
        return Tr("Entered time range in invalid");
    if (f * 1e9 > g * 1e9)
        return Tr("From time shall be less than To time");
    // Microseconds to nanoseconds, the unit of m_plotStep. The test for a positive interval below
    // still refuses 0 when the plot step itself is 0.
    i = form->eb_interval->text().toDouble() * 1000.0;
    // A hair of tolerance: the proposal went through µs and back.
    if (i < m_plotStep * (1.0 - 1e-12) || !(i > 0.0))
        return Tr("Sample interval shall not be less than simulation plot step");
    return QString();
}

void ExpPlotCsvDlg::on_pb_cancel_clicked()
{
    reject();
}

void ExpPlotCsvDlg::on_pb_ok_clicked()
{
    double f = 0.0, g = 0.0, i = 0.0;
    const QString error = Check(f, g, i);
    // On an error the dialog stays open with its limits untouched, so the user can correct the
    // entry and try again.
    if (!error.isEmpty()) {
        ShowCriticalBox(this, "QORV", error);
        return;
    }
    from = f * 1e9;
    to = g * 1e9;
    interval = i;
    accept();
}

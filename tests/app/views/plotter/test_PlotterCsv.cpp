/*
 * Checks the plotter's CSV path from channel samples to file and back. Channels filled through the
 * fixture go to PlotterCsvRows, which lays a grid of times over them and takes the nearest sample
 * for each cell, or to PlotterWindow, which writes such a table to disk. CSVFileIO is also tested
 * alone for quoting and round trips, and the export dialog for the range and interval it proposes
 * and accepts. Times are in nanoseconds except in the dialog's text fields. A step that opens a
 * message box needs its dismissal armed first, because the box blocks the test.
 */
#include "PlotterFixture.h"
#include "app/views/plotter/CSVFileIO.h"
#include "app/views/plotter/ExpPlotCsvDlg.h"
#include "app/views/plotter/PlotterCsvRows.h"
#include "app/views/plotter/PlotterWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

namespace {

// An unreadable file gives an empty array, so it shows up as a mismatch in the caller's
// comparison.
QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Closes the next modal message box, so a refused step does not wait for a user.
void DismissNextMessageBox()
{
    // The zero timer fires once the box runs its own event loop, so this must be called before the
    // step that opens the box.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QMessageBox") && w->isVisible())
                static_cast<QDialog*>(w)->accept();
    });
}

TEST(PlotterCsvExport, goldenFile)
{
    // u (V) sampled every 1 ms, "a,b" without units and with a quoted name, and a channel
    // without samples.
    auto u = MakeChannel(8, 1000000, "u", "V");
    FeedValues(*u, 1000000, { 1.5f, -2.25f, 3.0f });
    auto ab = MakeChannel(8, 1000000, "a,b", "");
    // Samples lie at 0.5, 1.5 and 2.5 ms: the row at 1200000 is 0.3 ms from the second and takes
    // 20, and the row at 2000000 is halfway between the last two and takes the later, 30.
    FeedValues(*ab, 1000000, { 10.0f, 20.0f, 30.0f }, 500000);
    // A channel with no samples keeps its column, with empty cells.
    auto quoted = MakeChannel(8, 1000000, "say \"hi\"", "");
    PlotterWindow window("/tmp", "w", 1000, nullptr);
    for (PlotData* channel : { u.get(), ab.get(), quoted.get() })
        window.AddPlot(channel);
    QTemporaryDir dir;
    const QString name = dir.path() + "/out.csv";
    // From 0 to 2 ms in steps of 0.4 ms, both ends included, gives six rows.
    ASSERT_TRUE(window.ExportCsv(name, 0.0, 2.0e6, 0.4e6));
    EXPECT_EQ(ReadAll(name).toStdString(),
        "time,u(V),\"a,b\",say \"\"hi\"\",\n"
        "0,1.500000000,10.000000000,,\n"
        "400000,1.500000000,10.000000000,,\n"
        // 800000 is nearer to the sample at 1 ms; the tie at 1.5 ms goes to the later one.
        "800000,-2.250000000,10.000000000,,\n"
        "1200000,-2.250000000,20.000000000,,\n"
        "1600000,3.000000000,20.000000000,,\n"
        "2000000,3.000000000,30.000000000,,\n");
}

// The header takes each channel's name and units (its third and fourth texts), as its legend
// entry does, whatever the first text holds.
struct HeaderCase
{
    const char* name;
    const char* firstText;
    const char* units;
    const char* heading;
};

class PlotterCsvHeader : public testing::TestWithParam<HeaderCase>
{
};

TEST_P(PlotterCsvHeader, takesTheChannelsUnits)
{
    SIM_PANEL_PARAM para;
    para.plot_points = 8;
    para.plot_step = 1000;
    PlotData channel(para, 1);
    channel.Initialize(1, GetParam().firstText, "plot", "x", GetParam().units, 2, 0, 0);
    FeedValues(channel, 1000, { 1, 2 });
    QString error;
    QList<QStringList*> rows = PlotterCsvRows::Build({ &channel }, 0, 1000, 1000, &error);
    ASSERT_FALSE(rows.isEmpty()) << qPrintable(error);
    EXPECT_EQ(*rows.first(), (QStringList { "time", GetParam().heading }));
    CSVFileIO::Clear(rows);
}

INSTANTIATE_TEST_SUITE_P(Channels, PlotterCsvHeader,
    testing::Values(HeaderCase { "firstTextDiffers", "N", "kN", "x(kN)" },
        HeaderCase { "firstTextWithoutUnits", "plot", "", "x" },
        HeaderCase { "unitsWithoutFirstText", "", "m/s", "x(m/s)" }),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(PlotterCsvRows, rangeOfHalfASecondAt100us_has5001Rows)
{
    QString error;
    auto channel = MakeChannel(8, 1000000);
    // (1.5e9 - 1e9) / 1e5 = 5000 steps, and both ends count. The channel has no samples, so the
    // row count comes from the range alone.
    QList<QStringList*> rows = PlotterCsvRows::Build({ channel.get() }, 1e9, 1.5e9, 1e5, &error);
    ASSERT_EQ(rows.size(), 5002); // the header and 5001 time rows
    EXPECT_EQ(rows.last()->first(), "1500000000");
    CSVFileIO::Clear(rows);
}

TEST(PlotterCsvRows, tieBetweenSamples_takesTheLater)
{
    QString error;
    auto channel = MakeChannel(8, 1000);
    FeedValues(*channel, 1000, { 1, 2 });
    // Equal ends give one row, at 500, halfway between the samples at 0 and 1000.
    QList<QStringList*> rows = PlotterCsvRows::Build({ channel.get() }, 500, 500, 1, &error);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1]->at(1), "2.000000000");
    CSVFileIO::Clear(rows);
}

struct RefusalCase
{
    const char* name;
    double from, to, interval;
};

class PlotterCsvRefusal : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(PlotterCsvRefusal, givesAMessageAndNoRows)
{
    QString error;
    auto channel = MakeChannel(8, 1000);
    const RefusalCase& c = GetParam();
    QList<QStringList*> rows
        = PlotterCsvRows::Build({ channel.get() }, c.from, c.to, c.interval, &error);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// An interval of 0 or less would never reach the end time, and 3600e9 ns in steps of 1 ns would
// need about 3.6e12 rows.
INSTANTIATE_TEST_SUITE_P(Plotter, PlotterCsvRefusal,
    testing::Values(RefusalCase { "zeroInterval", 0, 1e9, 0 },
        RefusalCase { "negativeInterval", 0, 1e9, -5 },
        RefusalCase { "tooManyRows", 0, 3600e9, 1 }),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(PlotterCsvFile, fieldsAreQuotedAndLinesEndWithComma)
{
    struct Case
    {
        QString in, out;
    };
    for (const Case& c : { Case { "a,b", "\"a,b\"" }, Case { "say \"x\"", "say \"\"x\"\"" },
             Case { "plain", "plain" } }) {
        // ProcessField changes its argument in place, so it gets a copy. Quotes alone are doubled
        // without wrapping the field; the comma is what brings the enclosing quotes.
        QString field = c.in;
        CSVFileIO::ProcessField(field);
        EXPECT_EQ(field, c.out);
    }
    QStringList row { "1", "2", "3" };
    QString line;
    CSVFileIO::MakeLine(row, line);
    EXPECT_EQ(line, "1,2,3,\n");
    QStringList empty;
    // The string still holds the previous line: MakeLine replaces it rather than appending, and an
    // empty row still gives one comma.
    CSVFileIO::MakeLine(empty, line);
    EXPECT_EQ(line, ",\n");
}

TEST(PlotterCsvFile, readerUndoesTheWriter)
{
    QTemporaryDir dir;
    const QString name = dir.path() + "/round.csv";
    QList<QStringList*> rows { new QStringList { "a,b", "say \"x\"", "x, \"y\"" } };
    CSVFileIO io(nullptr);
    ASSERT_TRUE(io.ExportDataFields(name, rows));
    CSVFileIO::Clear(rows);
    ASSERT_TRUE(io.ImportDataFields(name, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(*rows[0], (QStringList { "a,b", "say \"x\"", "x, \"y\"" }));
    CSVFileIO::Clear(rows);
}

TEST(PlotterCsvFile, unwritableFile_isReportedAndFalse)
{
    QList<QStringList*> rows { new QStringList { "x" } };
    CSVFileIO io(nullptr);
    DismissNextMessageBox();
    EXPECT_FALSE(io.ExportDataFields("/nonexistent-folder/x.csv", rows));
    CSVFileIO::Clear(rows);
}

// A single sample has no second newest time to propose, so both ends stay 0.
TEST(PlotterCsvDialog, fewerThanTwoSamples_keepsExportDisabled)
{
    auto channel = MakeChannel(8, 1000);
    Feed(*channel, 0, 1.0f);
    ExpPlotCsvDlg dialog({ channel.get() }, nullptr);
    EXPECT_FALSE(dialog.form->pb_ok->isEnabled());
    EXPECT_EQ(dialog.from, 0.0);
    EXPECT_EQ(dialog.to, 0.0);
}

TEST(PlotterCsvDialog, proposesOldestAndSecondNewest)
{
    auto channel = MakeChannel(8, 500000000); // samples at 0, 0.5, ..., 2 s
    FeedValues(*channel, 500000000, { 1, 2, 3, 4, 5 });
    ExpPlotCsvDlg dialog({ channel.get() }, nullptr);
    EXPECT_TRUE(dialog.form->pb_ok->isEnabled());
    // The fields differ in unit: times are in seconds, the interval in microseconds, so the plot
    // step of 500000000 ns reads 500000.
    EXPECT_EQ(dialog.form->eb_time1->text(), "0");
    EXPECT_EQ(dialog.form->eb_time2->text(), "1.5");
    EXPECT_EQ(dialog.form->eb_interval->text(), "500000");
}

TEST(PlotterCsvDialog, ownProposalPassesItsOwnCheck_evenWhenSixDigitsWouldRoundBelow)
{
    auto channel = MakeChannel(8, 1000);
    // The oldest time 1.2345678 s would show as 1.23457 (above) and 1.2345638 s as 1.23456
    // (below): the proposal keeps the digits it needs.
    FeedValues(*channel, 1000, { 1, 2, 3, 4 }, 1234563800);
    ExpPlotCsvDlg dialog({ channel.get() }, nullptr);
    double f = 0, g = 0, i = 0;
    // Check returns an empty text when it accepts, and f receives the start time. Six digits would
    // give 1.23456 s, below the oldest sample at 1.2345638 s.
    EXPECT_EQ(dialog.Check(f, g, i), QString());
    EXPECT_GE(f, dialog.from);
}

TEST(PlotterCsvDialog, intervalBelowPlotStep_isRefusedUntilCorrected)
{
    auto channel = MakeChannel(8, 1000000);
    FeedValues(*channel, 1000000, { 1, 2, 3, 4 });
    ExpPlotCsvDlg dialog({ channel.get() }, nullptr);
    // 10 microseconds are 10000 ns, below the plot step of 1000000 ns.
    dialog.form->eb_interval->setText("10");
    DismissNextMessageBox();
    dialog.form->pb_ok->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(dialog.isVisible() && dialog.result() == QDialog::Accepted);
    dialog.form->eb_interval->setText("2000");
    dialog.form->pb_ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The 2000 microseconds typed are stored as 2.0e6 ns; the end time is the second newest of the
    // samples at 0, 1, 2 and 3 ms.
    EXPECT_EQ(dialog.interval, 2.0e6);
    EXPECT_EQ(dialog.from, 0.0);
    EXPECT_EQ(dialog.to, 2.0e6);
}

} // namespace

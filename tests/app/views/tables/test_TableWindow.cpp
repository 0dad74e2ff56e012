/*
 * Tests the table window, its paged grid and its options dialog, mostly on arrays whose values
 * equal their own offsets, so a cell's text tells which element was read. A typical test calls
 * Build(), hands over the array with SetData(), sets the number of visible cells with SetGrid()
 * and calls UpdateWindow() before it reads cell texts. Paging and the options dialog change the
 * indices at which the page starts. Modal boxes block their caller, so a zero timer is armed
 * beforehand to answer them from inside the box's own event loop.
 */
#include "CoreTestSupport.h"
#include "app/core/UiPnlData.h"
#include "app/views/tables/TableWgt.h"
#include "app/views/tables/TableWidget.h"
#include "app/views/tables/TableWindow.h"
#include "app/views/tables/TableWndDlg.h"
#include "platform/Console.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

// A table item over a float array: idata X, Y, n, sizes.
UI_PNL_ITEM_STRUCT TableItem(const QVector<int32_t>& idata, int dataType = 3)
{
    // The default data type 3 reads 32-bit floats, or 32-bit raw integers when the run uses fixed
    // point.
    UI_PNL_ITEM_STRUCT item;
    item.blk_type = 102;
    item.blk_id = 7;
    item.blk_en = true;
    item.data_type = dataType;
    item.idata = idata;
    return item;
}

// Values 0, 1, 2, ... so a cell's text names the element it shows.
std::vector<float> Counting(int n)
{
    std::vector<float> values(static_cast<size_t>(n));
    std::iota(values.begin(), values.end(), 0.0f);
    return values;
}

// A table window shown at a size that gives the wanted visible cells.
class TableFixture : public testing::Test
{
protected:
    // Can be called again within a test: the new window replaces the old one, so the data and the
    // grid size have to be set again. m_run must be filled in before the call.
    void Build(const QVector<int32_t>& idata, int dataType = 3)
    {
        m_item = TableItem(idata, dataType);
        m_window = std::make_unique<TableWindow>(&m_item, "T", m_run, nullptr);
        m_window->show();
        m_wgt = m_window->Table();
    }
    // Sizes the grid to hold `cols` x `rows` whole cells beside its headers and rebuilds, as a
    // resize of the window does.
    void SetGrid(int cols, int rows)
    {
        // The grid is first made 2000 x 2000 to measure what headers and frame take away. With a
        // cell area 1940 wide and columns of 75, 4 columns need 4 x 75 + 60 = 360 pixels.
        TableWidget* grid = m_wgt->Grid();
        grid->setFixedSize(2000, 2000);
        m_window->ResizeTable();
        const QSize area = grid->CellArea();
        const int w = cols * grid->horizontalHeader()->defaultSectionSize() + 2000 - area.width();
        const int h = rows * grid->verticalHeader()->defaultSectionSize() + 2000 - area.height();
        grid->setFixedSize(w, h);
        m_window->ResizeTable();
    }
    QString Cell(int r, int c) const
    {
        const QTableWidgetItem* item = m_wgt->Grid()->item(r, c);
        return item ? item->text() : QString("<none>");
    }
    QString Column(int c) const { return m_wgt->Grid()->horizontalHeaderItem(c)->text(); }
    QString Row(int r) const { return m_wgt->Grid()->verticalHeaderItem(r)->text(); }

    SIM_PANEL_PARAM m_run;
    // Declared before the window, which holds its address from Build(), so that it is destroyed
    // after it.
    UI_PNL_ITEM_STRUCT m_item;
    std::unique_ptr<TableWindow> m_window;
    // Points into m_window and is fetched anew by each Build().
    TableWgt* m_wgt = nullptr;
};

TEST_F(TableFixture, oneDimensionalArrayShowsOneRowWithHeaders)
{
    Build({ 1, 2, 1, 10 });
    std::vector<float> data = Counting(10);
    m_window->SetData(data.data());
    // There is room for 20 columns and 5 rows, but the page never grows past the array's 10 x 1.
    SetGrid(20, 5);
    m_window->UpdateWindow();
    ASSERT_EQ(m_wgt->Grid()->rowCount(), 1);
    ASSERT_EQ(m_wgt->Grid()->columnCount(), 10);
    // Headers count dimensions from 1 and indices from 0. D2 is the dimension of size 1 that was
    // added to give the array a row.
    EXPECT_EQ(Column(0), "D1[0]");
    EXPECT_EQ(Column(9), "D1[9]");
    EXPECT_EQ(Row(0), "D2[0]");
    EXPECT_EQ(Cell(0, 9), "9");
}

TEST_F(TableFixture, cellsShowTheElementAtTheirPosition)
{
    Build({ 2, 1, 2, 3, 4 }); // X = dimension 2 (size 4) along columns, rows dimension 1
    std::vector<float> data = Counting(12);
    m_window->SetData(data.data());
    SetGrid(10, 10);
    m_window->UpdateWindow();
    EXPECT_EQ(m_wgt->Grid()->rowCount(), 3);
    EXPECT_EQ(m_wgt->Grid()->columnCount(), 4);
    // Row 1 is the index in dimension 1 and column 2 the index in dimension 2, since X and Y are
    // swapped here.
    EXPECT_EQ(Cell(1, 2), "7") << "1 + 3 x 2";
}

TEST_F(TableFixture, optionsIndexOfAThirdDimensionPicksThePlane)
{
    Build({ 1, 2, 3, 2, 3, 4 });
    std::vector<float> data = Counting(24);
    m_window->SetData(data.data());
    SetGrid(10, 10);
    // Must be queued before the call below, which returns only once the dialog has been closed.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TableWndDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Options");
        // Dimension 3 is neither X nor Y, so its index chooses which 2 x 3 plane is shown.
        dialog->eb_idx[2]->setText("2");
        dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    m_wgt->on_table_right_button_clicked(m_wgt->Grid(), nullptr);
    EXPECT_EQ(m_wgt->Indices()[2], 2);
    m_window->UpdateWindow();
    EXPECT_EQ(Cell(0, 0), "12") << "0 + 2 x (0 + 3 x 2)";
    // 1 + 2 x (2 + 3 x 2) = 17.
    EXPECT_EQ(Cell(2, 1), "17");
}

TEST_F(TableFixture, pagingMovesByOneAndStopsAtTheEnd)
{
    Build({ 1, 2, 2, 10, 1 });
    std::vector<float> data = Counting(10);
    m_window->SetData(data.data());
    SetGrid(4, 3);
    ASSERT_EQ(m_wgt->VisibleColumnCount(), 4);
    // Each click moves by one column, not by a page. With 10 columns and 4 visible the last full
    // page starts at 10 - 4 = 6.
    for (int i = 0; i < 5; ++i)
        m_wgt->on_pb_right_clicked();
    EXPECT_EQ(m_wgt->Indices()[0], 5);
    m_wgt->on_pb_right_clicked();
    EXPECT_EQ(m_wgt->Indices()[0], 6) << "from 5 to 6";
    m_wgt->on_pb_right_clicked();
    EXPECT_EQ(m_wgt->Indices()[0], 6) << "6 + 4 columns reach the end";
    EXPECT_EQ(Column(0), "D1[6]");
    // The header has already moved with the click; the texts are refreshed here before they are
    // read.
    m_window->UpdateWindow();
    EXPECT_EQ(Cell(0, 3), "9");
    m_wgt->on_pb_left_clicked();
    EXPECT_EQ(Column(0), "D1[5]");
    m_wgt->on_pb_up_clicked();
    // The row dimension has size 1 and its index is already 0, so the click changes nothing.
    EXPECT_EQ(m_wgt->Indices()[1], 0) << "no row above 0";
}

TEST_F(TableFixture, everyElementOfALargeArrayCanBePagedTo)
{
    Build({ 1, 2, 2, 1000, 1 });
    std::vector<float> data = Counting(1000);
    m_window->SetData(data.data());
    SetGrid(4, 3);
    // Jump close to the end through the options, where the page runs short ...
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TableWndDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The last valid index of 1000 elements; the page that starts there has a single column
        // left.
        dialog->eb_idx[0]->setText("999");
        dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    m_wgt->on_table_right_button_clicked(m_wgt->Grid(), nullptr);
    EXPECT_EQ(m_wgt->Grid()->columnCount(), 1);
    // ... then page back: the page grows again and the last element stays in sight.
    m_wgt->on_pb_left_clicked();
    m_wgt->on_pb_left_clicked();
    // Two steps back start the page at 997, and 1000 - 997 = 3 columns remain, one fewer than the
    // grid could show.
    ASSERT_EQ(m_wgt->Grid()->columnCount(), 3);
    m_window->UpdateWindow();
    EXPECT_EQ(Cell(0, 0), "997");
    EXPECT_EQ(Cell(0, 2), "999");
}

TEST_F(TableFixture, smallGridsKeepAtLeastOneCellAndNeverGoNegative)
{
    // The available length divided by the cell size, rounded down, and at least 1: 160 / 75 gives
    // 2, while 30 / 78 would give 0 and is raised.
    EXPECT_EQ(TableWgt::VisibleCells(160, 75), 2);
    EXPECT_EQ(TableWgt::VisibleCells(130, 26), 5);
    EXPECT_EQ(TableWgt::VisibleCells(30, 78), 1);
    EXPECT_EQ(TableWgt::VisibleCells(0, 78), 1);
    EXPECT_EQ(TableWgt::VisibleCells(-20, 225), 1) << "never negative";

    Build({ 1, 2, 2, 5, 5 });
    std::vector<float> data = Counting(25);
    m_window->SetData(data.data());
    m_wgt->Grid()->setFixedSize(30, 10);
    m_window->ResizeTable();
    EXPECT_EQ(m_wgt->Grid()->rowCount(), 1);
    EXPECT_EQ(m_wgt->Grid()->columnCount(), 1);
    // Ten clicks are more than the 5 rows need, so the index has to stop at 4. The cell then shows
    // 0 + 5 x 4 = 20.
    for (int i = 0; i < 10; ++i)
        m_wgt->on_pb_down_clicked();
    EXPECT_EQ(m_wgt->Indices()[1], 4) << "the last row can be reached";
    m_window->UpdateWindow();
    EXPECT_EQ(Cell(0, 0), "20");
}

TEST_F(TableFixture, badDimensionsNeverReadPastTheArray)
{
    // X equal to Y, and a count of 0: the table falls back to a sound 2-D page.
    Build({ 1, 1, 2, 2, 3 });
    // X stays 1 and Y moves to 2, which gives 2 columns and 3 rows. Cell (2, 1) is 1 + 2 x 2 = 5,
    // the last of the 6 elements.
    EXPECT_NE(m_wgt->XDim(), m_wgt->YDim());
    std::vector<float> data = Counting(6);
    m_window->SetData(data.data());
    SetGrid(10, 10);
    m_window->UpdateWindow();
    EXPECT_EQ(m_wgt->Grid()->columnCount(), 2);
    EXPECT_EQ(m_wgt->Grid()->rowCount(), 3);
    EXPECT_EQ(Cell(2, 1), "5");

    // A count of 0 becomes a 1 x 1 table, so a single float is enough memory behind it.
    Build({ 0, 0, 0 });
    float one = 42.0f;
    m_window->SetData(&one);
    SetGrid(10, 10);
    m_window->UpdateWindow();
    EXPECT_EQ(m_wgt->Grid()->columnCount(), 1);
    EXPECT_EQ(m_wgt->Grid()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "42");
}

TEST_F(TableFixture, byteAndFixedPointElementsAreShownAsNumbers)
{
    m_run.fixed_point = 1;
    m_run.fraction_bits = 8;
    Build({ 1, 2, 1, 2 });
    // With 8 fraction bits the values are 384 / 256 = 1.5 and -128 / 256 = -0.5.
    int32_t raw[] = { 384, -128 };
    m_window->SetData(raw);
    SetGrid(4, 3);
    m_window->UpdateWindow();
    EXPECT_EQ(Cell(0, 0), "1.5");
    EXPECT_EQ(Cell(0, 1), "-0.5");

    // Clears the fixed-point settings before the byte table is built.
    m_run = SIM_PANEL_PARAM();
    Build({ 1, 2, 1, 2 }, 9);
    unsigned char bytes[] = { 200, 1 };
    m_window->SetData(bytes);
    SetGrid(4, 3);
    m_window->UpdateWindow();
    EXPECT_EQ(Cell(0, 0), "200");
}

TEST_F(TableFixture, unboundTableKeepsItsTexts)
{
    Build({ 1, 2, 1, 3 });
    SetGrid(4, 3);
    m_window->UpdateWindow();
    // No data was bound, so the cells exist with empty texts instead of showing numbers.
    EXPECT_EQ(Cell(0, 0), "");
}

// The options dialog on a 5 x 4 x 3 array.
class TableDialogFixture : public testing::Test
{
protected:
    TableDialogFixture()
    {
        m_dims.count = 3;
        m_dims.sizes[0] = 5;
        m_dims.sizes[1] = 4;
        m_dims.sizes[2] = 3;
    }
    BLOCK_PORT_DIM_SIZE m_dims;
    // One zero-based index per dimension, the fourth unused. The dialog gets this array and writes
    // accepted values back into it.
    int m_indices[4] = { 1, 2, 1, 0 };
};

TEST_F(TableDialogFixture, showsTheCurrentChoice)
{
    // X and Y are passed as dimension numbers from 1, and the combo boxes offer one entry for each
    // of the 3 dimensions in use.
    TableWndDlg dialog(&m_dims, 2, 3, m_indices, nullptr);
    EXPECT_EQ(dialog.cb_xdim->count(), 3);
    EXPECT_EQ(dialog.cb_xdim->currentText(), "2");
    EXPECT_EQ(dialog.cb_ydim->currentText(), "3");
    EXPECT_EQ(dialog.eb_idx[1]->text(), "2");
    EXPECT_EQ(dialog.eb_idx[3]->text(), "0");
}

TEST_F(TableDialogFixture, indicesOutsideTheirDimensionBecomeZero)
{
    TableWndDlg dialog(&m_dims, 1, 2, m_indices, nullptr);
    dialog.eb_idx[0]->setText("5"); // size 5
    dialog.eb_idx[1]->setText("-1");
    // The largest valid index for a size of 3, so this one is kept.
    dialog.eb_idx[2]->setText("2");
    dialog.eb_idx[3]->setText("1"); // past the count
    // Entry 2 is dimension 3, because the entries count from 0 and the dimensions from 1.
    dialog.cb_xdim->setCurrentIndex(2);
    // The slot is called directly, so the dialog need not be shown or run.
    dialog.on_buttonBox_accepted();
    EXPECT_EQ(m_indices[0], 0);
    EXPECT_EQ(m_indices[1], 0);
    EXPECT_EQ(m_indices[2], 2);
    EXPECT_EQ(m_indices[3], 0);
    EXPECT_EQ(dialog.XDim(), 3);
    EXPECT_EQ(dialog.YDim(), 2);
}

TEST_F(TableDialogFixture, sameDimensionsAreRefusedButIndicesApply)
{
    TableWndDlg dialog(&m_dims, 1, 2, m_indices, nullptr);
    // Entry 0 is dimension 1, the same as X, which makes the choice invalid.
    dialog.cb_ydim->setCurrentIndex(0);
    dialog.eb_idx[0]->setText("3");
    QString warning;
    bool warningIcon = false;
    // Reads the warning while it is open and then accepts it; otherwise the call to
    // on_buttonBox_accepted() below would not return.
    QTimer::singleShot(0, [&warning, &warningIcon] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        warning = box->windowTitle() + ": " + box->text();
        warningIcon = box->icon() == QMessageBox::Warning;
        box->accept();
    });
    QStringList console; // the box also goes to the standard error stream
    QorvPlatform::SetConsoleSinkForTests([&console](const QString& line) { console << line; });
    SetCriticalBoxHandler({}); // the real box, answered above
    dialog.on_buttonBox_accepted();
    // Puts the logging handler back for the tests that follow. The console sink is cleared next
    // because it refers to a local list.
    CoreTest::UseLoggingBoxes();
    QorvPlatform::SetConsoleSinkForTests({});
    EXPECT_EQ(warning, "QORV: X and Y dimensions cannot be same");
    EXPECT_TRUE(warningIcon);
    EXPECT_EQ(console, QStringList { warning });
    // The refused pair leaves X and Y as they were, while the index typed alongside is still taken
    // over.
    EXPECT_EQ(dialog.XDim(), 1);
    EXPECT_EQ(dialog.YDim(), 2);
    EXPECT_EQ(m_indices[0], 3);
}

TEST_F(TableFixture, cancelKeepsTheChoiceButRebuilds)
{
    Build({ 1, 2, 2, 5, 4 });
    SetGrid(2, 3);
    m_wgt->on_pb_right_clicked();
    // The grid grows without a call to ResizeTable(), so the larger page checked below has to come
    // from closing the dialog.
    m_wgt->Grid()->setFixedSize(225 * 10, 78 * 10);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TableWndDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->eb_idx[0]->setText("3");
        dialog->buttonBox->button(QDialogButtonBox::Cancel)->click();
    });
    m_wgt->on_table_right_button_clicked(m_wgt->Grid(), nullptr);
    // The typed 3 is dropped and the index from the paging click stays. From index 1 on, 5 - 1 = 4
    // columns are left to show.
    EXPECT_EQ(m_wgt->Indices()[0], 1);
    EXPECT_EQ(m_wgt->Grid()->columnCount(), 4) << "rebuilt for the larger grid";
}

TEST_F(TableFixture, windowIsATableThatCannotBeClosed)
{
    Build({ 1, 2, 1, 3 });
    EXPECT_EQ(m_window->wnd_class, BaseSubWindow::kTableWindow);
    EXPECT_EQ(m_window->sizeHint(), QSize(650, 200));
    // A refused close returns false and must leave the window on screen.
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
}

} // namespace

/*
 * Drives editing inside the cells of the table widget, plus its mouse and row-menu signals. A
 * click records a cell, and a double click on that cell opens a line edit or a combo box,
 * depending on the column. Return or a combo choice writes the text into the cell, closes the
 * editor and emits a signal; Escape closes it without writing. The widget does not know the combo
 * entries itself: a listener fills them in and then reports that they are ready.
 */
#include "app/views/tables/TableWidget.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TableWidgetFixture : public testing::Test
{
protected:
    TableWidgetFixture()
    {
        m_table.setRowCount(3);
        m_table.setColumnCount(3);
        m_table.setItem(1, 1, new QTableWidgetItem("old"));
        m_table.setItem(1, 2, new QTableWidgetItem("beta"));
        // The first list names the combo box columns, the second the line edit columns.
        m_table.SetCellWidgets({ 2 }, { 1 });
        // The connection is direct, so the entries are in place by the time CellDoubleClicked()
        // returns.
        QObject::connect(&m_table, &TableWidget::FillComboBox, [this](int, int, QComboBox* cbox) {
            cbox->addItems({ "alpha", "beta", "<select>" });
            m_table.ComboBoxDataReady(cbox, true);
        });
    }

    // Both calls are needed: a double click whose row was not clicked before opens no editor.
    void OpenEditor(int row, int col)
    {
        m_table.CellClicked(row, col);
        m_table.CellDoubleClicked(row, col);
    }

    TableWidget m_table;
};

TEST_F(TableWidgetFixture, lineEditCommitsOnReturnAndReportsTheCell)
{
    QSignalSpy accepted(&m_table, &TableWidget::EditBoxTextAccepted);
    OpenEditor(1, 1);
    ASSERT_NE(m_table.CurrentLineEdit(), nullptr);
    EXPECT_EQ(m_table.CurrentLineEdit()->text(), "old");
    m_table.CurrentLineEdit()->setText("new");
    // The key goes to the table, not to the line edit, so the table itself has to act on it while
    // an editor is open.
    QTest::keyClick(&m_table, Qt::Key_Return);

    EXPECT_EQ(m_table.item(1, 1)->text(), "new");
    EXPECT_EQ(m_table.CurrentLineEdit(), nullptr);
    // -1 means that no cell is being edited.
    EXPECT_EQ(m_table.EditingRow(), -1);
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_EQ(accepted[0][0].toInt(), 1);
    EXPECT_EQ(accepted[0][1].toInt(), 1);
}

TEST_F(TableWidgetFixture, escapeClosesWithoutCommit)
{
    OpenEditor(1, 1);
    m_table.CurrentLineEdit()->setText("typed");
    QTest::keyClick(&m_table, Qt::Key_Escape);
    EXPECT_EQ(m_table.item(1, 1)->text(), "old");
    EXPECT_EQ(m_table.CurrentLineEdit(), nullptr);
}

TEST_F(TableWidgetFixture, comboShowsTheCellTextAndSelectCommitsEmpty)
{
    QSignalSpy changed(&m_table, &TableWidget::ComboBoxSelectionChanged);
    OpenEditor(1, 2);
    QComboBox* combo = m_table.CurrentComboBox();
    ASSERT_NE(combo, nullptr);
    // This entry stands before those of the listener, which shifts them by one: "alpha" is at 1
    // and "<select>" at 3.
    EXPECT_EQ(combo->itemText(0), "<Select>");
    EXPECT_EQ(combo->currentText(), "beta");

    combo->setCurrentIndex(0);
    m_table.OnComboBoxSelectionChanged(0);
    EXPECT_EQ(m_table.item(1, 2)->text(), "") << "<Select> commits as an empty text";
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][2].toInt(), 0);
    // -1 tells a listener that <Select> was taken, which is none of its own entries.
    EXPECT_EQ(changed[0][3].toInt(), -1);

    // This cell has no item yet, so the commit has to create one.
    OpenEditor(0, 2);
    m_table.CurrentComboBox()->setCurrentIndex(3);
    m_table.OnComboBoxSelectionChanged(3);
    EXPECT_EQ(m_table.item(0, 2)->text(), "<select>") << "other letter case is plain text";

    OpenEditor(2, 2);
    // The count stays at the 2 signals of the earlier choices, while the editor still closes.
    m_table.OnComboBoxSelectionChanged(-1);
    EXPECT_EQ(changed.size(), 2) << "no entry chosen emits nothing";
    EXPECT_EQ(m_table.CurrentComboBox(), nullptr);
}

TEST_F(TableWidgetFixture, doubleClickOnAnotherRowOpensNothingButRecordsTheCell)
{
    // The click was in row 0 and the double click is in row 1. The mismatch blocks the editor, but
    // the second cell becomes the last clicked one.
    m_table.CellClicked(0, 1);
    m_table.CellDoubleClicked(1, 1);
    EXPECT_EQ(m_table.CurrentLineEdit(), nullptr);
    EXPECT_EQ(m_table.LastClickedRow(), 1);
    EXPECT_EQ(m_table.LastClickedColumn(), 1);
}

TEST_F(TableWidgetFixture, rightReleaseIsReportedLeftIsNot)
{
    int right = 0;
    QObject::connect(&m_table, &TableWidget::RightMouseButtonClicked,
        [this, &right](TableWidget* wgt, QMouseEvent* event) {
            EXPECT_EQ(wgt, &m_table);
            EXPECT_EQ(event->button(), Qt::RightButton);
            ++right;
        });
    m_table.resize(300, 200);
    // A release without a press is enough, as the report hangs on the release. It is sent to the
    // viewport, where a scroll area gets its mouse events.
    QTest::mouseRelease(m_table.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(right, 0);
    QTest::mouseRelease(m_table.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(right, 1);
    EXPECT_FALSE(m_table.RowMenu()->isVisible()) << "the row menu is off by default";
}

TEST_F(TableWidgetFixture, rowActionsOnlySignal)
{
    QSignalSpy add(&m_table, &TableWidget::AddRowSignal);
    QSignalSpy remove(&m_table, &TableWidget::RemoveRowSignal);
    // Action 0 asks for a new row and action 1 for a removal. The row count stays 3 because
    // changing the rows is left to whoever listens.
    m_table.RowMenu()->actions()[0]->trigger();
    m_table.RowMenu()->actions()[1]->trigger();
    EXPECT_EQ(add.size(), 1);
    EXPECT_EQ(remove.size(), 1);
    EXPECT_EQ(m_table.rowCount(), 3);
    EXPECT_EQ(m_table.RowMenu()->title(), "Add/Remove Row Menu");
}

} // namespace

// A table with one in-cell editor at a time.

#include "app/views/tables/TableWidget.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

TableWidget::TableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    Initialize();
}

TableWidget::TableWidget(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent)
{
    Initialize();
}

// Common setup for both constructors, to be run once per table: a further call would create a
// second menu and connect the click signals again, so that every click would be handled twice.
void TableWidget::Initialize()
{
    m_editColumns.clear();
    m_comboColumns.clear();
    m_comboBox = nullptr;
    m_lineEdit = nullptr;
    m_clickedRow = m_clickedCol = -1;
    m_editRow = m_editCol = -1;
    m_rowMenuEnabled = false;
    m_prevIndex = -1;

    m_rowMenu = new QMenu(tr("Add/Remove Row Menu"), this);
    m_addRowAction = new QAction(tr("Add Row"), this);
    m_addRowAction->setToolTip("Add Row");
    m_addRowAction->setStatusTip(tr("Add Row"));
    m_removeRowAction = new QAction(tr("Remove Selected Row"), this);
    m_removeRowAction->setToolTip("Remove Selected Row");
    m_removeRowAction->setStatusTip(tr("Remove Selected Row"));
    m_rowMenu->addAction(m_addRowAction);
    m_rowMenu->addAction(m_removeRowAction);

    connect(m_addRowAction, &QAction::triggered, this, &TableWidget::AddRowAct);
    connect(m_removeRowAction, &QAction::triggered, this, &TableWidget::RemoveRowAct);
    connect(this, &QTableWidget::cellClicked, this, &TableWidget::CellClicked);
    connect(this, &QTableWidget::cellDoubleClicked, this, &TableWidget::CellDoubleClicked);
}

void TableWidget::SetCellWidgets(const QList<int>& comboColumns, const QList<int>& editColumns)
{
    m_comboColumns = comboColumns;
    m_editColumns = editColumns;
}

// The viewport is what remains after the headers take their room, and that is only brought up to
// date by a geometry pass. Forcing the pass here keeps the caller from computing with the size of
// an earlier layout.
QSize TableWidget::CellArea()
{
    updateGeometries();
    return viewport()->size();
}

// An existing item is kept and only its text changes, so its other data, such as flags or colours,
// survives an edit.
void TableWidget::SetCellText(int row, int col, const QString& text)
{
    if (QTableWidgetItem* cell = item(row, col))
        cell->setData(Qt::DisplayRole, text);
    else
        setItem(row, col, new QTableWidgetItem(text));
}

// Every way of closing an editor ends here. The first argument is ignored; the cell comes from
// m_editRow and m_editCol, which are both -1 while nothing is being edited. The text has to be
// read before the widget is removed. With no open edit the call has no effect on the table, so
// callers need not check first.
void TableWidget::DeleteCellWidget(int, bool commit)
{
    const bool editing = m_editRow != -1 || m_editCol != -1;
    if (commit && editing) {
        QString text;
        if (m_comboBox) {
            text = m_comboBox->currentText();
            // The placeholder entry means that nothing was chosen, so it is stored as an empty
            // cell.
            if (text == kSelectEntry)
                text.clear();
        } else if (m_lineEdit) {
            text = m_lineEdit->text();
        }
        SetCellText(m_editRow, m_editCol, text);
        // Emitted after the cell has its new text but before the editor is closed, so a directly
        // connected slot still sees the line edit and its position through the getters.
        if (m_lineEdit)
            emit EditBoxTextAccepted(m_editRow, m_editCol);
    }
    if (editing) {
        // A line edit that never went into its cell (the cell had no item) is ours to delete.
        if (m_lineEdit && cellWidget(m_editRow, m_editCol) != m_lineEdit)
            m_lineEdit->deleteLater();
        // Qt deletes the cell widget later, not at once. That matters when
        // OnComboBoxSelectionChanged gets here from a signal of the very combo box being removed.
        removeCellWidget(m_editRow, m_editCol);
        m_editRow = m_editCol = -1;
    }
    m_comboBox = nullptr;
    m_lineEdit = nullptr;
}

// Relies on the edit position set by CellDoubleClicked, so it belongs between FillComboBox and the
// closing of the editor.
void TableWidget::ComboBoxDataReady(QComboBox* cbox, bool addSelect)
{
    if (!cbox)
        return;
    // Only an editable combo box has a completer. Case-sensitive completion matches the exact
    // lookup of the cell text below.
    if (QCompleter* completer = cbox->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    if (addSelect)
        cbox->insertItem(0, kSelectEntry);
    setCellWidget(m_editRow, m_editCol, cbox);

    // Preselects the cell's text if the list has it, otherwise the placeholder, or nothing when
    // there is none. The placeholder is inserted before the lookup, so the index found already
    // counts it: with <Select>, A, B and a cell holding B it is 2.
    int index = addSelect ? 0 : -1;
    const QTableWidgetItem* cell = item(m_editRow, m_editCol);
    if (cell && !cell->text().isEmpty()) {
        const int found = cbox->findText(cell->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0)
            index = found;
    }
    cbox->setCurrentIndex(index);
    // activated reports user choices only, so the setCurrentIndex above does not close the editor
    // that has just opened.
    connect(cbox, QOverload<int>::of(&QComboBox::activated), this,
        &TableWidget::OnComboBoxSelectionChanged);
}

void TableWidget::CellClicked(int row, int col)
{
    // A further click in the same cell leaves its editor open; a click in another cell commits and
    // closes it.
    if (row == m_clickedRow && col == m_clickedCol)
        return;
    DeleteCellWidget(0, true);
    m_clickedRow = row;
    m_clickedCol = col;
}

void TableWidget::CellDoubleClicked(int row, int col)
{
    // An editor still open elsewhere is committed first, since the members can hold only one
    // editor and one position.
    DeleteCellWidget(0, true);
    if (row == m_clickedRow) {
        if (m_comboColumns.contains(col)) {
            m_comboBox = new QComboBox(this);
            m_comboBox->setFocus(Qt::OtherFocusReason);
            // The position must be set before the signal: a directly connected slot may call
            // ComboBoxDataReady during the emit, and that places the box by these two members.
            m_editRow = row;
            m_editCol = col;
            emit FillComboBox(row, col, m_comboBox);
        } else if (m_editColumns.contains(col)) {
            m_lineEdit = new QLineEdit(this);
            m_editRow = row;
            m_editCol = col;
            if (const QTableWidgetItem* cell = item(row, col)) {
                m_lineEdit->setText(cell->text());
                setCellWidget(row, col, m_lineEdit);
                m_lineEdit->setFocus();
            }
        }
    }
    m_clickedRow = row;
    m_clickedCol = col;
}

void TableWidget::OnComboBoxSelectionChanged(int index)
{
    // Saved first because DeleteCellWidget resets both members to -1, and the signal must name the
    // cell that was edited.
    const int row = m_editRow;
    const int col = m_editCol;
    DeleteCellWidget(0, true);
    if (index != m_prevIndex)
        emit ComboBoxSelectionChanged(row, col, index, m_prevIndex);
}

void TableWidget::AddRowAct()
{
    emit AddRowSignal(this);
}

void TableWidget::RemoveRowAct()
{
    emit RemoveRowSignal(this);
}

void TableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (m_rowMenuEnabled) {
            m_rowMenu->move(mapToGlobal(event->localPos().toPoint()));
            m_rowMenu->show();
        }
        // A directly connected receiver runs to its end inside this emit. TableWgt opens a modal
        // dialog there, so the base class handles the release only after that dialog has closed.
        emit RightMouseButtonClicked(this, event);
    }
    QAbstractItemView::mouseReleaseEvent(event);
}

// Return and Enter commit a line edit and Escape drops its text, leaving the cell as it was. These
// keys stop here so that the view does not act on them too; with a combo box open, they go to the
// view.
void TableWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_lineEdit) {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DeleteCellWidget(0, true);
            return;
        }
        if (key == Qt::Key_Escape) {
            DeleteCellWidget(0, false);
            return;
        }
    }
    QAbstractItemView::keyPressEvent(event);
}

void TableWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void TableWidget::hideEvent(QHideEvent* event)
{
    // Hiding the table counts as accepting the edit, so typed text is written to the cell and not
    // lost.
    DeleteCellWidget(0, true);
    QWidget::hideEvent(event);
}

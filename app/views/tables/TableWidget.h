#pragma once

#include <QList>
#include <QTableWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;

// A table that can open one editor at a time inside a cell: a combo box in the combo columns, a
// line edit in the edit columns (on a double click in the row clicked last). It reports a
// right-button release to its owner, offers a row menu (off by default) and writes the editor's
// text back into the cell when the editor closes. GUI thread only.
class TableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableWidget(QWidget* parent = nullptr);
    TableWidget(int rows, int columns, QWidget* parent = nullptr);

    void Initialize();
    void SetCellWidgets(const QList<int>& comboColumns, const QList<int>& editColumns);
    // Closes the open editor, writing its text into the cell when `commit` is set.
    void DeleteCellWidget(int index, bool commit);
    // The answer to FillComboBox: puts the filled combo box into the editing cell.
    void ComboBoxDataReady(QComboBox* cbox, bool addSelect);

    // The area beside the headers that holds the cells, with the headers laid out for their
    // current contents.
    QSize CellArea();

    void SetRowMenuEnabled(bool enabled) { m_rowMenuEnabled = enabled; }
    QMenu* RowMenu() const { return m_rowMenu; }
    QComboBox* CurrentComboBox() const { return m_comboBox; }
    QLineEdit* CurrentLineEdit() const { return m_lineEdit; }
    int EditingRow() const { return m_editRow; }
    int EditingColumn() const { return m_editCol; }
    int LastClickedRow() const { return m_clickedRow; }
    int LastClickedColumn() const { return m_clickedCol; }

    static constexpr const char* kSelectEntry = "<Select>";

signals:
    void FillComboBox(int row, int col, QComboBox* cbox);
    void ComboBoxSelectionChanged(int row, int col, int cur_index, int prev_index);
    void EditBoxTextAccepted(int row, int col);
    void RightMouseButtonClicked(TableWidget* wgt, QMouseEvent* event);
    void AddRowSignal(TableWidget*);
    void RemoveRowSignal(TableWidget*);

public slots:
    void CellClicked(int row, int col);
    void CellDoubleClicked(int row, int col);
    void OnComboBoxSelectionChanged(int index);
    void AddRowAct();
    void RemoveRowAct();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetCellText(int row, int col, const QString& text);

    QList<int> m_editColumns;
    QList<int> m_comboColumns;
    QComboBox* m_comboBox = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QMenu* m_rowMenu = nullptr;
    QAction* m_addRowAction = nullptr;
    QAction* m_removeRowAction = nullptr;
    int m_clickedRow = -1;
    int m_clickedCol = -1;
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_rowMenuEnabled = false;
    int m_prevIndex = -1;
};

// The grid of a table window.

#include "app/views/tables/TableWgt.h"

#include "app/core/DataSingleton.h"
#include "app/core/UiPnlData.h"
#include "app/views/tables/TableWidget.h"
#include "app/views/tables/TableWndDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Auto-repeat makes a held button emit clicked again and again after a delay of one second, so
// holding an arrow pages on through the array one index at a time. The size limit set here gives
// way to the fixed size in the TableWgt constructor.
QPushButton* ArrowButton(const char* name, const char* icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMaximumSize(24, 24);
    button->setIcon(QIcon(icon));
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(1000);
    return button;
}

} // namespace

// SetupForm has to run before the size calls, since it creates the table and the buttons. m_run is
// filled first because ElementType and later ReadElement take it.
TableWgt::TableWgt(const UI_PNL_ITEM_STRUCT* item, const SIM_PANEL_PARAM& params, QWidget* parent)
    : QWidget(parent)
{
    CopySimPara(m_run, params);
    SetupForm();
    // These sizes replace the small ones from SetupForm and are the divisors ResizeTable hands to
    // VisibleCells, so they decide how many elements one page shows.
    table->horizontalHeader()->setDefaultSectionSize(225);
    table->verticalHeader()->setDefaultSectionSize(78);
    for (QPushButton* button : { pb_left, pb_right, pb_up, pb_down })
        button->setFixedSize(80, 80);

    // FromItem returns the layout to use and collects what it objected to in problems. The grid
    // works with the returned layout and each problem is posted as its own message. The dimension
    // numbers are 1-based: dimension d has its size in sizes[d - 1] and its index in m_index[d -
    // 1].
    QStringList problems;
    const ArrayDims::Layout layout = ArrayDims::FromItem(item->idata, &problems);
    m_dims = layout.dims;
    m_xDim = layout.xDim;
    m_yDim = layout.yDim;
    m_type = ArrayDims::ElementType(item->data_type, m_run);
    for (const QString& problem : problems)
        DataSingleton::PostMessage(2,
            QString("Table \"%1\" (block %2): %3; corrected")
                .arg(item->blk_title)
                .arg(item->blk_id)
                .arg(problem));

    connect(table, &TableWidget::RightMouseButtonClicked, this,
        &TableWgt::on_table_right_button_clicked);
}

void TableWgt::SetupForm()
{
    setWindowTitle("Form");
    resize(350, 250);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(2);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    outer->addLayout(column);

    pb_left = ArrowButton("pb_left", ":/icon-arrow-left", this);
    pb_right = ArrowButton("pb_right", ":/icon-arrow-right", this);
    pb_up = ArrowButton("pb_up", ":/icon-arrow-up", this);
    pb_down = ArrowButton("pb_down", ":/icon-arrow-down", this);
    pb_left->setIconSize(QSize(20, 20));
    pb_right->setIconSize(QSize(20, 20));

    auto* paging = new QHBoxLayout;
    paging->setSpacing(10);
    paging->addStretch();
    paging->addWidget(pb_left);
    paging->addWidget(pb_right);
    paging->addStretch();
    column->addLayout(paging);

    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    auto* upDown = new QVBoxLayout;
    upDown->setSpacing(10);
    upDown->addStretch();
    upDown->addWidget(pb_up);
    upDown->addWidget(pb_down);
    upDown->addStretch();
    body->addLayout(upDown);

    table = new TableWidget(this);
    table->setObjectName("table");
    // The grid holds only the cells that fit, so moving through the array means changing m_index
    // and never scrolling. Scroll bars would also take room from the area that CellArea measures.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setAutoScroll(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setDropIndicatorShown(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setCornerButtonEnabled(false);
    table->horizontalHeader()->setMinimumSectionSize(50);
    table->horizontalHeader()->setDefaultSectionSize(50);
    table->verticalHeader()->setMinimumSectionSize(20);
    table->verticalHeader()->setDefaultSectionSize(20);
    body->addWidget(table);
    column->addLayout(body);

    setTabOrder(pb_left, pb_right);
    setTabOrder(pb_right, pb_up);
    setTabOrder(pb_up, pb_down);
    setTabOrder(pb_down, table);

    connect(pb_left, &QPushButton::clicked, this, &TableWgt::on_pb_left_clicked);
    connect(pb_right, &QPushButton::clicked, this, &TableWgt::on_pb_right_clicked);
    connect(pb_up, &QPushButton::clicked, this, &TableWgt::on_pb_up_clicked);
    connect(pb_down, &QPushButton::clicked, this, &TableWgt::on_pb_down_clicked);
}

// Whole cells that fit beside the headers, so that no visible cell is cut off and paging reaches
// every element; at least one, so a window of any size still shows the array.
int TableWgt::VisibleCells(int area, int section)
{
    // The inner max keeps a section size of zero from dividing by zero. With 700 pixels and
    // sections of 225 the result is 3, and the 25 pixels left over stay empty.
    return std::max(1, area / std::max(1, section));
}

// Fills the existing cells only; the counts and items come from ApplyCounts. With m_index {2, 0,
// 1, 0}, X = 1 and Y = 2, the cell at row 3, column 1 shows the element at {3, 3, 1, 0}.
void TableWgt::UpdateData()
{
    // Without a bound array or a usable element type the cells keep the text they have.
    if (!m_data || m_type < 1)
        return;
    const int rows = table->rowCount();
    const int cols = table->columnCount();
    int indices[ArrayDims::kMaxDims];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Each cell starts from a new copy of m_index, so the row and column offsets neither
            // add up from cell to cell nor change the page position.
            std::copy(std::begin(m_index), std::end(m_index), indices);
            indices[m_xDim - 1] += c;
            indices[m_yDim - 1] += r;
            const int64_t position = ArrayDims::Position(m_dims, indices);
            QTableWidgetItem* cell = table->item(r, c);
            if (position < 0 || !cell)
                continue; // never read outside the declared array
            // Values pass through float and show at most six significant digits, so 1234567 reads
            // 1.23457e+06.
            const float value = ArrayDims::ReadElement(m_data, m_type, position, m_run);
            cell->setText(QString::number(value, 'g', 6));
        }
    }
}

// clearContents deletes the cell items but keeps the counts and the header items. Until
// ApplyCounts puts new items in, UpdateData finds no cell to write to and skips them all.
void TableWgt::ResetTable()
{
    table->clearContents();
}

// Measures how many whole cells fit, then lets ApplyCounts cut that down to what the array has
// left. The new cells are empty until the next UpdateData.
void TableWgt::ResizeTable()
{
    ResetTable();
    const QSize area = table->CellArea();
    m_visibleCols = VisibleCells(area.width(), table->horizontalHeader()->defaultSectionSize());
    m_visibleRows = VisibleCells(area.height(), table->verticalHeader()->defaultSectionSize());
    ApplyCounts();
}

void TableWgt::ApplyCounts()
{
    // What is left of the dimension caps the page: size 10, index 8 and 3 visible columns give
    // min(3, 2) = 2 columns. The outer max turns an index beyond the size into an empty grid
    // instead of a negative count.
    const int cols = std::max(0, std::min(m_visibleCols, SizeOf(m_xDim) - IndexOf(m_xDim)));
    const int rows = std::max(0, std::min(m_visibleRows, SizeOf(m_yDim) - IndexOf(m_yDim)));
    // Raising a count adds sections and cells without items, which the loops below supply;
    // lowering it deletes the items cut off. Items that stay keep their old text until the next
    // UpdateData, while their headers change at once.
    table->setColumnCount(cols);
    table->setRowCount(rows);
    for (int c = 0; c < cols; ++c)
        if (!table->horizontalHeaderItem(c))
            table->setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int r = 0; r < rows; ++r)
        if (!table->verticalHeaderItem(r))
            table->setVerticalHeaderItem(r, new QTableWidgetItem);
    // Has to follow the two header loops, because UpdateHeaders passes over a section that has no
    // header item.
    UpdateHeaders();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (!table->item(r, c))
                table->setItem(r, c, new QTableWidgetItem);
}

// Labels pair the 1-based dimension with the 0-based element index: with Y dimension 2 at index 4,
// the third row reads D2[6].
void TableWgt::UpdateHeaders()
{
    for (int r = 0; r < table->rowCount(); ++r)
        if (QTableWidgetItem* header = table->verticalHeaderItem(r))
            header->setText(QString("D%1[%2]").arg(m_yDim).arg(IndexOf(m_yDim) + r));
    for (int c = 0; c < table->columnCount(); ++c)
        if (QTableWidgetItem* header = table->horizontalHeaderItem(c))
            header->setText(QString("D%1[%2]").arg(m_xDim).arg(IndexOf(m_xDim) + c));
}

// Paging changes one index by one. The counts follow, so a page that ran short at the end of a
// dimension grows again and every element stays reachable; the values follow at the next
// refresh.
void TableWgt::PageBack(int dimension)
{
    // IndexOf returns a reference into m_index, so the decrement moves the page itself. At index 0
    // nothing happens and the grid is not rebuilt.
    if (IndexOf(dimension) >= 1) {
        --IndexOf(dimension);
        ApplyCounts();
    }
}

void TableWgt::PageForward(int dimension, int visible)
{
    const int index = IndexOf(dimension);
    // Stops as soon as the last element is in view: with size 10 and 3 visible cells the index
    // climbs to 7, where 7 + 3 is no longer below 10.
    if (index < SizeOf(dimension) - 1 && index + visible < SizeOf(dimension)) {
        ++IndexOf(dimension);
        ApplyCounts();
    }
}

void TableWgt::on_pb_left_clicked()
{
    PageBack(m_xDim);
}

void TableWgt::on_pb_right_clicked()
{
    PageForward(m_xDim, m_visibleCols);
}

void TableWgt::on_pb_up_clicked()
{
    PageBack(m_yDim);
}

void TableWgt::on_pb_down_clicked()
{
    PageForward(m_yDim, m_visibleRows);
}

// The dialog gets m_index itself and writes to it on OK, while the axes come back through XDim and
// YDim. After Cancel those still return the values passed in, so the result of exec needs no
// check.
void TableWgt::on_table_right_button_clicked(TableWidget*, QMouseEvent* event)
{
    TableWndDlg dialog(&m_dims, m_xDim, m_yDim, m_index, this);
    dialog.setWindowTitle("Options");
    if (event)
        dialog.move(mapToGlobal(event->localPos().toPoint()));
    dialog.exec();
    m_xDim = dialog.XDim();
    m_yDim = dialog.YDim();
    // Both axes and indices may have changed, so counts, headers and items are all made anew. This
    // also happens after Cancel, and the cells stay blank until the next refresh.
    ResizeTable();
}

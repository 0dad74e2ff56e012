// The table sub-window.

#include "app/views/tables/TableWindow.h"

#include "app/core/UiPnlData.h"
#include "app/views/tables/TableWgt.h"

#include <QVBoxLayout>

TableWindow::TableWindow(const UI_PNL_ITEM_STRUCT* item, const QString& title,
    const SIM_PANEL_PARAM& params, QWidget* parent)
    : BaseSubWindow(title, parent)
{
    wnd_class = kTableWindow;
    SetSizeHint(DataWindowSize());
    CopySimPara(m_run, params);
    // The grid receives the window's own copy of the run parameters, so m_run has to be filled
    // before this line.
    m_table = new TableWgt(item, m_run, this);
    m_blockId = item->blk_id;
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(1);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_layout->addWidget(m_table);
}

void TableWindow::SetData(void* data)
{
    m_table->SetData(data);
}

void TableWindow::UpdateWindow()
{
    if (!IsRebuilding())
        m_table->UpdateData();
}

void TableWindow::ResizeTable()
{
    // The guard lasts until the method returns, so an UpdateWindow call arriving during the
    // rebuild skips its refresh and does not touch half-built cells.
    const GuardLocker rebuilding(RebuildGuard());
    m_table->ResizeTable();
}

void TableWindow::ResetTable()
{
    const GuardLocker rebuilding(RebuildGuard());
    m_table->ResetTable();
}

void TableWindow::resizeEvent(QResizeEvent* event)
{
    BaseSubWindow::resizeEvent(event);
    // Comes after the base class has handled the event; the number of rows and columns depends on
    // the size of the grid.
    ResizeTable();
}

void TableWindow::showEvent(QShowEvent* event)
{
    BaseSubWindow::showEvent(event);
    // Rebuilding on show fits the grid to the size the window has when it appears, even if no
    // resize comes with it.
    ResizeTable();
}

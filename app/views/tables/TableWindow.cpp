// The table sub-window.

#include "app/views/tables/TableWindow.h"

#include "app/core/UiPnlData.h"
#include "app/views/tables/TableWgt.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TableWindow::TableWindow(const UI_PNL_ITEM_STRUCT* item, const QString& title,
    const SIM_PANEL_PARAM& params, QWidget* parent)
    : BaseSubWindow(title, parent)
{
    wnd_class = kTableWindow;
    CopySimPara(m_run, params);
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
    if (m_resizing)
        return;
    m_updating = true;
    m_table->UpdateData();
    m_updating = false;
}

void TableWindow::ResizeTable()
{
    m_resizing = true;
    m_table->ResizeTable();
    m_resizing = false;
}

void TableWindow::ResetTable()
{
    m_resizing = true;
    m_table->ResetTable();
    m_resizing = false;
}

QSize TableWindow::sizeHint() const
{
    return QSize(650, 200);
}

void TableWindow::resizeEvent(QResizeEvent* event)
{
    BaseSubWindow::resizeEvent(event);
    ResizeTable();
}

void TableWindow::closeEvent(QCloseEvent* event)
{
    BaseSubWindow::closeEvent(event);
    event->ignore();
}

void TableWindow::showEvent(QShowEvent* event)
{
    BaseSubWindow::showEvent(event);
    ResizeTable();
}

// The text sub-window.

#include "app/views/text/TextWindow.h"

#include "app/core/UiPnlData.h"
#include "app/views/text/TextWgt.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TextWindow::TextWindow(const UI_PNL_ITEM_STRUCT* item, const QString& title, QWidget* parent)
    : BaseSubWindow(title, parent)
    , m_blockId(item->blk_id)
    , m_dataType(item->data_type)
{
    wnd_class = kTextWindow;
    m_text = new TextWgt(item, this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(1);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_layout->addWidget(m_text);
}

void TextWindow::SetData(char* first, char* second)
{
    m_text->SetData(first, second);
}

void TextWindow::UpdateWindow()
{
    if (!m_resetting)
        m_text->UpdateData();
}

void TextWindow::ResetTable()
{
    m_resetting = true;
    m_text->ClearData();
    m_resetting = false;
}

QSize TextWindow::sizeHint() const
{
    return QSize(650, 200);
}

void TextWindow::closeEvent(QCloseEvent* event)
{
    BaseSubWindow::closeEvent(event);
    event->ignore();
}

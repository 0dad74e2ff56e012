// The text sub-window.

#include "app/views/text/TextWindow.h"

#include "app/core/UiPnlData.h"
#include "app/views/text/TextWgt.h"

#include <QVBoxLayout>

TextWindow::TextWindow(const UI_PNL_ITEM_STRUCT* item, const QString& title, QWidget* parent)
    : BaseSubWindow(title, parent)
    , m_blockId(item->blk_id)
    , m_dataType(item->data_type)
{
    wnd_class = kTextWindow;
    SetSizeHint(DataWindowSize());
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
    if (!IsRebuilding())
        m_text->UpdateData();
}

void TextWindow::ResetTable()
{
    const GuardLocker rebuilding(RebuildGuard());
    m_text->ClearData();
}

#include "app/views/UIGroup.h"

UIGroup::UIGroup(const QString& text, QWidget* parent)
    : QMdiArea(parent)
    , m_text(text)
{
}

void UIGroup::wheelEvent(QWheelEvent*)
{
}

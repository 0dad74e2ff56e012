/*
 * Arranges items in wrapping rows. DoLayout does both the measuring and the placing:
 * heightForWidth runs it as a trial and setGeometry for real, so the reported height and the
 * actual rows come from the same arithmetic. Spacings below zero are looked up in the parent or
 * the style each time.
 */
#include "app/views/FlowLayout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::horizontalSpacing() const
{
    return m_hSpace >= 0 ? m_hSpace : SmartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : SmartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // DoLayout does not read the height of the rectangle, so 0 will do.
    return DoLayout(QRect(0, 0, width, 0), true);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    DoLayout(rect, false);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size(-1, -1);
    // Only the largest item has to fit, not a row: items of 80x20 and 50x40 with margin 5 give
    // 90x50.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const int margin = contentsMargins().left();
    return size + QSize(2 * margin, 2 * margin);
}

int FlowLayout::DoLayout(const QRect& rect, bool trial) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    // QRect::right() is x + width - 1, so a width of 100 from 0 gives 99.
    const int rightLimit = rect.right() - right;
    int x = rect.x() + left;
    int y = rect.y() + top;
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        const int hGap
            = ItemSpacing(item, m_hSpace, QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal);
        const int vGap
            = ItemSpacing(item, m_vSpace, QStyle::PM_LayoutVerticalSpacing, Qt::Vertical);
        const QSize hint = item->sizeHint();
        int end = x + hint.width();
        // The first item of a row never wraps, however wide. With width 100, no margins and gaps
        // of 1, three items of 40x20 end at 40, 81 and 122; the last passes 99, moves to y 21, and
        // the height returned is 41.
        if (rowHeight > 0 && end > rightLimit) {
            x = rect.x() + left;
            y += rowHeight + vGap;
            end = x + hint.width();
            rowHeight = 0;
        }
        if (!trial)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = end + hGap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight - rect.y() + bottom;
}

int FlowLayout::SmartSpacing(QStyle::PixelMetric metric) const
{
    QObject* owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    // A parent that is no widget is the layout this one is nested in.
    return static_cast<QLayout*>(owner)->spacing();
}

int FlowLayout::ItemSpacing(
    QLayoutItem* item, int stored, QStyle::PixelMetric metric, Qt::Orientation orientation) const
{
    if (stored >= 0)
        return stored;
    const int smart = SmartSpacing(metric);
    if (smart != -1)
        return smart;
    // Last resort: the style's gap between two push buttons, or 0 for an item without a widget.
    const QWidget* widget = item->widget();
    const QStyle* style = widget ? widget->style() : nullptr;
    return style
        ? style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation)
        : 0;
}

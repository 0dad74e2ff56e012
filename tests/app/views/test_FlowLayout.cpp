/*
 * Checks where FlowLayout puts its items and which sizes it reports. Most tests feed it bare
 * layout items of fixed size, so positions follow from width, margin and spacing alone; the last
 * one uses real child widgets. The placement test asks for the height first and applies the
 * geometry afterwards, because asking must leave the items where they are. Other tests cover bad
 * indexes, the minimum size and spacing taken from the parent's style.
 */
#include "app/views/FlowLayout.h"

#include <QWidget>
#include <QWidgetItem>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A layout item of a fixed preferred size, so the placement depends on nothing else.
class FixedItem : public QLayoutItem
{
public:
    explicit FixedItem(QSize size)
        : m_size(size)
    {
    }
    QSize sizeHint() const override { return m_size; }
    QSize minimumSize() const override { return m_size; }
    QSize maximumSize() const override { return m_size; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    // Storing the rectangle lets a test tell an item that was never placed, which still has the
    // null QRect, from one the layout has moved.
    void setGeometry(const QRect& rect) override { m_geometry = rect; }
    QRect geometry() const override { return m_geometry; }

private:
    QSize m_size;
    QRect m_geometry;
};

struct FlowCase
{
    const char* name;
    std::vector<QSize> items;
    int width;
    int margin;
    // One top-left corner per entry in items, in the same order; the test indexes both lists
    // together.
    std::vector<QPoint> positions;
    int height;
};

class FlowPlacement : public testing::TestWithParam<FlowCase>
{
};

TEST_P(FlowPlacement, wrapsRowsAndReportsTheHeightForTheWidth)
{
    const FlowCase& c = GetParam();
    FlowLayout layout(c.margin, 1, 1);
    std::vector<FixedItem*> items;
    for (const QSize& size : c.items) {
        items.push_back(new FixedItem(size));
        layout.addItem(items.back());
    }
    EXPECT_EQ(layout.heightForWidth(c.width), c.height);
    for (FixedItem* item : items)
        EXPECT_EQ(item->geometry(), QRect()) << "a trial placement moves nothing";

    // The height passed here is the expected one, which the check above has already compared with
    // the layout's own answer.
    layout.setGeometry(QRect(0, 0, c.width, c.height));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->geometry().topLeft(), c.positions[i]) << "item " << i;
        EXPECT_EQ(items[i]->geometry().size(), c.items[i]);
    }
}

const QSize k100x20(100, 20);

// Spacing is 1 pixel both ways. Two items of 100 cover x 0 to 200, yet the table expects them to
// share a row at width 202 and to wrap at 201. A new row starts below the tallest item of the row
// before: with heights 40 and 10 it starts at 40 + 1 = 41, and the total is 41 + 10 = 51. With
// margin 5 the second row starts at 5 + 20 + 1 = 26 and the height is 26 + 20 + 5 = 51.
INSTANTIATE_TEST_SUITE_P(Layouts, FlowPlacement,
    testing::Values(FlowCase { "twoShareARow", { k100x20, k100x20, k100x20 }, 250, 0,
                        { { 0, 0 }, { 101, 0 }, { 0, 21 } }, 41 },
        FlowCase { "oneItemPerRow", { k100x20, k100x20, k100x20 }, 150, 0,
            { { 0, 0 }, { 0, 21 }, { 0, 42 } }, 62 },
        FlowCase { "tooWideStaysInTheFirstRow", { QSize(300, 20) }, 100, 0, { { 0, 0 } }, 20 },
        FlowCase { "exactFitNeedsTheLastColumn", { k100x20, k100x20 }, 202, 0,
            { { 0, 0 }, { 101, 0 } }, 20 },
        FlowCase {
            "oneShortOfTheFitWraps", { k100x20, k100x20 }, 201, 0, { { 0, 0 }, { 0, 21 } }, 41 },
        FlowCase { "tallestItemSetsTheRow", { QSize(50, 40), QSize(50, 10), QSize(50, 10) }, 105, 0,
            { { 0, 0 }, { 51, 0 }, { 0, 41 } }, 51 },
        FlowCase {
            "marginsOnEverySide", { k100x20, k100x20 }, 210, 5, { { 5, 5 }, { 5, 26 } }, 51 },
        FlowCase { "emptyIsTheMarginsOnly", {}, 100, 7, {}, 14 }),
    [](const testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

TEST(FlowLayout, outOfRangeIndexesGiveNullAndChangeNothing)
{
    FlowLayout layout(0, 1, 1);
    layout.addItem(new FixedItem(k100x20));
    EXPECT_EQ(layout.itemAt(-1), nullptr);
    EXPECT_EQ(layout.itemAt(layout.count()), nullptr);
    EXPECT_EQ(layout.takeAt(layout.count()), nullptr);
    EXPECT_EQ(layout.takeAt(-1), nullptr);
    EXPECT_EQ(layout.count(), 1);
}

TEST(FlowLayout, minimumSizeIsTheLargestItemPlusTheMargins)
{
    FlowLayout empty(0, 1, 1);
    // With no items and no margin the result equals a default-constructed QSize, which is invalid
    // rather than zero.
    EXPECT_EQ(empty.minimumSize(), QSize(-1, -1));
    FlowLayout layout(3, 1, 1);
    layout.addItem(new FixedItem(QSize(100, 20)));
    layout.addItem(new FixedItem(QSize(40, 60)));
    // Width and height come from different items: 100 from the first and 60 from the second, each
    // plus 3 on both sides.
    EXPECT_EQ(layout.minimumSize(), QSize(106, 66));
    EXPECT_EQ(layout.sizeHint(), layout.minimumSize());
    EXPECT_TRUE(layout.hasHeightForWidth());
    EXPECT_EQ(layout.expandingDirections(), Qt::Orientations());
}

TEST(FlowLayout, negativeSpacingComesFromTheParentsStyle)
{
    QWidget parent;
    auto* layout = new FlowLayout(&parent, 0, -1, -1);
    EXPECT_EQ(layout->horizontalSpacing(),
        parent.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &parent));
    // Without a parent there is no style to ask, so the negative value comes back unchanged, while
    // a spacing of zero or more is used as given.
    FlowLayout orphan(0, -1, 4);
    EXPECT_EQ(orphan.horizontalSpacing(), -1);
    EXPECT_EQ(orphan.verticalSpacing(), 4);
}

TEST(FlowLayout, narrowerWidgetReflowsItsChildren)
{
    QWidget parent;
    auto* layout = new FlowLayout(&parent, 0, 1, 1);
    QWidget* children[3];
    for (QWidget*& child : children) {
        child = new QWidget;
        child->setFixedSize(100, 20);
        layout->addWidget(child);
    }
    parent.resize(310, 100);
    layout->activate();
    layout->setGeometry(parent.rect());
    // The children start at 0, 101 and 202, and the third ends within the 310 pixels. At width 150
    // each takes its own row, which puts the third at 2 * (20 + 1) = 42.
    EXPECT_EQ(children[2]->pos(), QPoint(202, 0));
    layout->setGeometry(QRect(0, 0, 150, 100));
    EXPECT_EQ(children[2]->pos(), QPoint(0, 42));
}

} // namespace

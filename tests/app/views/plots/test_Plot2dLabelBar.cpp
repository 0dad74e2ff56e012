// The legend bar: entries in order, wrapping, value fields and clean destruction.

#include "app/views/plots/Plot2dLabelBar.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The layout comes into being with the first entry, so callers must expect a null one before that.
TEST(Plot2dLabelBar, withoutEntriesHasNoLayout)
{
    Plot2dLabelBar bar;
    EXPECT_EQ(bar.layout(), nullptr);
    EXPECT_EQ(bar.EntryCount(), 0);
}

// Each entry is one frame in the layout, holding its swatch, name and value labels. A value that
// was never written shows one blank, while one blanked by UpdateValue shows two.
TEST(Plot2dLabelBar, entriesKeepInsertionOrderAndANewValueShowsOneBlank)
{
    Plot2dLabelBar bar;
    bar.AddLabel(Qt::red, "first");
    bar.AddLabel(Qt::green, "second");
    bar.AddLabel(Qt::blue, "third");
    ASSERT_EQ(bar.EntryCount(), 3);
    ASSERT_NE(bar.layout(), nullptr);
    ASSERT_EQ(bar.layout()->count(), 3);
    const QStringList expected { "first", "second", "third" };
    for (int i = 0; i < 3; ++i) {
        QWidget* frame = bar.layout()->itemAt(i)->widget();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(bar.NameLabel(i)->parentWidget(), frame);
        EXPECT_EQ(bar.NameLabel(i)->text(), expected[i]);
        EXPECT_EQ(bar.ValueLabel(i)->text(), " ");
        EXPECT_EQ(bar.SwatchLabel(i)->pixmap(Qt::ReturnByValue).size(), QSize(12, 12));
    }
    // Pixel 5,5 lies well inside the 12 x 12 swatch, away from any edge.
    EXPECT_EQ(bar.SwatchLabel(1)->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5),
        QColor(Qt::green));
}

TEST(Plot2dLabelBar, labelsSurviveEveryLayoutPassAndGoOnceWithTheBar)
{
    auto bar = std::make_unique<Plot2dLabelBar>();
    // A QPointer turns null when its object is destroyed, so the same list proves both that the
    // labels survive the layout passes and that they go with the bar.
    QList<QPointer<QLabel>> labels;
    for (int i = 0; i < 4; ++i) {
        bar->AddLabel(Qt::red, QString("entry %1").arg(i));
        bar->UpdateLayout(); // an extra pass on top of the one AddLabel makes
    }
    for (int i = 0; i < 4; ++i)
        labels << bar->SwatchLabel(i) << bar->NameLabel(i) << bar->ValueLabel(i);
    for (const QPointer<QLabel>& label : labels)
        EXPECT_FALSE(label.isNull());
    // QLabel is itself a QFrame, so a label left directly under the bar would be counted too.
    // Exactly 4 means that only the entry frames are direct children.
    EXPECT_EQ(bar->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly).size(), 4);
    bar.reset();
    for (const QPointer<QLabel>& label : labels)
        EXPECT_TRUE(label.isNull());
}

// At 220 pixels the six long entries need several rows, and at 3000 they fit in one. Events are
// processed after each resize so that the geometry is current when it is read.
TEST(Plot2dLabelBar, aNarrowBarWrapsEntriesIntoRows)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* bar = new Plot2dLabelBar;
    layout->addWidget(bar);
    for (int i = 0; i < 6; ++i)
        bar->AddLabel(Qt::blue, QString("a rather long legend text %1").arg(i));
    host.resize(220, 400);
    host.show();
    QCoreApplication::processEvents();
    const int firstTop = bar->layout()->itemAt(0)->geometry().top();
    const int lastTop = bar->layout()->itemAt(5)->geometry().top();
    EXPECT_GT(lastTop, firstTop);
    host.resize(3000, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->layout()->itemAt(5)->geometry().top(), firstTop);
}

TEST(Plot2dLabelBar, updateValueWritesOrBlanksTheField)
{
    Plot2dLabelBar bar;
    bar.AddLabel(Qt::red, "x");
    bar.UpdateValue(0, 3.14159265f, true);
    // The value is written with six significant digits.
    EXPECT_EQ(bar.ValueLabel(0)->text(), "3.14159");
    bar.UpdateValue(0, 1.0f, false);
    EXPECT_EQ(bar.ValueLabel(0)->text(), "  ");
    bar.UpdateValue(5, 1.0f, true); // no such entry: nothing happens
}

// The same layout pointer and the same count show that a click does not rebuild the bar or drop an
// entry.
TEST(Plot2dLabelBar, aClickChangesNothing)
{
    Plot2dLabelBar bar;
    bar.AddLabel(Qt::red, "x");
    QLayout* before = bar.layout();
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &release);
    EXPECT_EQ(bar.layout(), before);
    EXPECT_EQ(bar.EntryCount(), 1);
}

} // namespace

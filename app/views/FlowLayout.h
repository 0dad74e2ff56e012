#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// Places its items left to right at their preferred sizes and starts a new row when the next
// item would pass the right edge; the height a width needs is reported, so a narrower window
// reflows into more rows. Owns its items. GUI thread only.
class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing);
    FlowLayout(int margin, int hSpacing, int vSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    // The stored spacing when it is 0 or more, else the environment's.
    int horizontalSpacing() const;
    int verticalSpacing() const;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    // Places every item in `rect` (or only measures when `trial`); returns the height used.
    int DoLayout(const QRect& rect, bool trial) const;
    int SmartSpacing(QStyle::PixelMetric metric) const;
    int ItemSpacing(QLayoutItem* item, int stored, QStyle::PixelMetric metric,
        Qt::Orientation orientation) const;

    QList<QLayoutItem*> m_items;
    int m_hSpace;
    int m_vSpace;
};

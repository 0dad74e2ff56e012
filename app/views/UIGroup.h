#pragma once

#include <QMdiArea>
#include <QString>

// One tab of the panel: the multiple-document area that holds a group's sub-windows. The wheel
// never scrolls it. Its sub-windows are placed when it first shows, at the size its tab widget
// gives it then. GUI thread; it belongs to the main window's tab widget.
class UIGroup : public QMdiArea
{
public:
    UIGroup(const QString& text, QWidget* parent);

    QString Text() const { return m_text; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_text; // the project folder the main window passes; not read afterwards
};

/*
 * Sets up a read-only text view whose own menu replaces Qt's standard one. Both constructors go
 * through Init, which builds the menu and connects its actions to the base class slots; releasing
 * the right button opens it.
 */
#include "app/core/PlainTextEdit.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

PlainTextEdit::PlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    Init();
}

PlainTextEdit::PlainTextEdit(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
{
    Init();
}

void PlainTextEdit::Init()
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setMaximumBlockCount(kMaxLines);
    // With this policy Qt does not open its standard edit menu, which would otherwise appear
    // beside the one below.
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_contextMenu = new QMenu("Context Menu", this);
    m_copyAction = AddAction("Copy");
    connect(m_copyAction, &QAction::triggered, this, &QPlainTextEdit::copy);
    m_selectAllAction = AddAction("Select All");
    connect(m_selectAllAction, &QAction::triggered, this, &QPlainTextEdit::selectAll);
    m_contextMenu->addSeparator();
    m_clearAllAction = AddAction("Clear All");
    connect(m_clearAllAction, &QAction::triggered, this, &QPlainTextEdit::clear);
}

QAction* PlainTextEdit::AddAction(const QString& text)
{
    QAction* action = m_contextMenu->addAction(text);
    action->setToolTip(text);
    action->setStatusTip(text);
    return action;
}

void PlainTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        m_contextMenu->move(event->globalPos());
        // show returns at once, unlike exec, so the base class still gets its release event
        // without waiting for the menu to close.
        m_contextMenu->show();
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

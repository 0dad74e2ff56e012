#pragma once

#include <QPlainTextEdit>

class QAction;
class QMenu;

// The read-only text view of the message window: at most 1000 lines (the oldest drop), a
// right-button menu with "Copy", "Select All" and "Clear All". GUI thread; the menu and its
// actions are owned by the view.
class PlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 1000;

    explicit PlainTextEdit(QWidget* parent = nullptr);
    PlainTextEdit(const QString& text, QWidget* parent = nullptr);

    QMenu* ContextMenu() const { return m_contextMenu; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Init();
    QAction* AddAction(const QString& text);

    QMenu* m_contextMenu = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    QAction* m_clearAllAction = nullptr;
};

/*
 * Polls every 5 ms for an active modal message box, notes what it shows and then closes it with
 * the chosen answer. The timer fires inside the box's own event loop, so the call under test can
 * block there and still be answered. The object has to be created before that call and outlive it.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers the next message boxes that open on the GUI thread with the given button and records
// what they showed. Needs a QApplication.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
        : m_answer(answer)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerOpenBox(); });
        m_timer.start();
    }

    int m_asked = 0;
    QString m_title;
    QString m_text;
    QMessageBox::StandardButtons m_buttons;
    bool m_hadDefaultButton = false;
    bool m_warningIcon = false;

private:
    void AnswerOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++m_asked;
        m_title = box->windowTitle();
        m_text = box->text();
        m_buttons = box->standardButtons();
        m_hadDefaultButton = box->defaultButton() != nullptr;
        m_warningIcon = box->icon() == QMessageBox::Warning;
        // A box that lacks the wanted button is rejected, so its event loop ends instead of
        // waiting for a user.
        if (QAbstractButton* button = box->button(m_answer))
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

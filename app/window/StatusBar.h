#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;
class QWidget;

// The main window's status bar: Qt's temporary message on the left and, on the right, the run
// display (status text, optional progress bar, second text) that the refresh cycle shows while
// the model runs or is paused. GUI thread only; the widgets belong to the bar.
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    StatusBar(bool withProgress, bool busyIndicator, QWidget* parent = nullptr);

    void InitializeProgressBar(bool withProgress, bool busyIndicator);
    // Shows or hides the run display; only when visible are the texts and the value set. The
    // progress bar keeps its last value when `value` lies outside 0 to 100.
    void UpdateProgressBar(const QString& left, const QString& right, int value, bool visible);

    QWidget* RunDisplay() const { return m_runDisplay; }
    QLabel* LeftLabel() const { return m_leftLabel; }
    QLabel* RightLabel() const { return m_rightLabel; }
    QProgressBar* ProgressBar() const { return m_progressBar; }

private:
    QLabel* CreateLabel(Qt::Alignment alignment);

    QWidget* m_runDisplay = nullptr;
    QLabel* m_leftLabel = nullptr;
    QLabel* m_rightLabel = nullptr;
    QProgressBar* m_progressBar = nullptr; // null when built without one
};

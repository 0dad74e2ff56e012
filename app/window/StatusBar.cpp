#include "app/window/StatusBar.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

StatusBar::StatusBar(bool withProgress, bool busyIndicator, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    setFixedHeight(kHeight);
    showMessage(tr("Ready"));
    InitializeProgressBar(withProgress, busyIndicator);
}

QLabel* StatusBar::CreateLabel(Qt::Alignment alignment)
{
    auto* label = new QLabel(m_runDisplay);
    label->setFont(QFont("Arial", 15));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

void StatusBar::InitializeProgressBar(bool withProgress, bool busyIndicator)
{
    m_runDisplay = new QWidget(this);
    auto* layout = new QHBoxLayout(m_runDisplay);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addStretch();
    layout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_leftLabel = CreateLabel(Qt::AlignRight);
    layout->addWidget(m_leftLabel);
    if (withProgress) {
        m_progressBar = new QProgressBar(m_runDisplay);
        m_progressBar->setFixedHeight(16);
        m_progressBar->setFixedWidth(100);
        m_progressBar->setMinimum(0);
        // A maximum of 0 makes Qt show a busy indicator.
        m_progressBar->setMaximum(busyIndicator ? 0 : 100);
        m_progressBar->setValue(0);
        m_progressBar->setTextVisible(false);
        layout->addWidget(m_progressBar);
    }
    m_rightLabel = CreateLabel(Qt::AlignLeft);
    layout->addWidget(m_rightLabel);

    addPermanentWidget(m_runDisplay, 0);
    m_runDisplay->hide();
}

void StatusBar::UpdateProgressBar(
    const QString& left, const QString& right, int value, bool visible)
{
    m_runDisplay->setVisible(visible);
    if (!visible)
        return;
    m_leftLabel->setText(left);
    m_rightLabel->setText(right);
    if (m_progressBar)
        m_progressBar->setValue(value); // QProgressBar ignores values outside its range
}

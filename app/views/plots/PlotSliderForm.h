#pragma once

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QString>
#include <QVBoxLayout>
#include <cstdint>

// The widgets of a plot view below its drawing: the "from" and "to" sliders in a form, then the
// start-time field, the current-time slider and the end-time field. Shared by the 2-D and 3-D
// views; the first row (a drawing surface or the 3-D window's container) is the view's own.
struct PlotSliderForm
{
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* label_3 = nullptr;
    QSlider* slider_from_time = nullptr;
    QLabel* label_4 = nullptr;
    QSlider* slider_to_time = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLineEdit* eb_from = nullptr;
    QSlider* slider_time = nullptr;
    QLineEdit* eb_to = nullptr;

    // Builds the form on `view`; `firstWidget` or `firstLayout` is its stretching first row.
    void SetUp(QWidget* view, QWidget* firstWidget, QLayout* firstLayout)
    {
        view->setWindowTitle("Frame");
        view->resize(480, 480);
        verticalLayout_2 = new QVBoxLayout(view);
        verticalLayout_2->setObjectName("verticalLayout_2");
        verticalLayout_2->setSpacing(5);
        verticalLayout_2->setContentsMargins(5, 5, 5, 5);
        if (firstWidget)
            verticalLayout_2->addWidget(firstWidget, 1);
        if (firstLayout)
            verticalLayout_2->addLayout(firstLayout, 1);

        formLayout = new QFormLayout;
        formLayout->setObjectName("formLayout");
        label_3 = NewLabel(view, "label_3", "From Time");
        slider_from_time = NewSlider(view, "slider_from_time");
        label_4 = NewLabel(view, "label_4", "To Time");
        slider_to_time = NewSlider(view, "slider_to_time");
        formLayout->setWidget(0, QFormLayout::LabelRole, label_3);
        formLayout->setWidget(0, QFormLayout::FieldRole, slider_from_time);
        formLayout->setWidget(1, QFormLayout::LabelRole, label_4);
        formLayout->setWidget(1, QFormLayout::FieldRole, slider_to_time);
        verticalLayout_2->addLayout(formLayout);

        horizontalLayout = new QHBoxLayout;
        horizontalLayout->setObjectName("horizontalLayout");
        horizontalLayout->setSpacing(5);
        eb_from = NewTimeField(view, "eb_from");
        slider_time = NewSlider(view, "slider_time");
        eb_to = NewTimeField(view, "eb_to");
        horizontalLayout->addWidget(eb_from);
        horizontalLayout->addWidget(slider_time);
        horizontalLayout->addWidget(eb_to);
        verticalLayout_2->addLayout(horizontalLayout);

        QWidget::setTabOrder(slider_from_time, slider_to_time);
        QWidget::setTabOrder(slider_to_time, eb_from);
        QWidget::setTabOrder(eb_from, slider_time);
        QWidget::setTabOrder(slider_time, eb_to);
    }

    // Sliders back to 0, 999 and 499 without the refresh each move would start; both time
    // fields "0".
    void Reset()
    {
        const QSignalBlocker fromBlock(slider_from_time);
        const QSignalBlocker toBlock(slider_to_time);
        const QSignalBlocker timeBlock(slider_time);
        slider_from_time->setValue(0);
        slider_to_time->setValue(999);
        slider_time->setValue(499);
        eb_from->setText("0");
        eb_to->setText("0");
    }

    // The window's start and end times, in seconds.
    void ShowTimes(uint64_t fromNs, uint64_t toNs)
    {
        eb_from->setText(QString::number(double(fromNs) / 1e9, 'g', 6));
        eb_to->setText(QString::number(double(toNs) / 1e9, 'g', 6));
    }

    // The "from" slider, moved to `value`, cannot pass the "to" slider.
    void KeepFromAtMostTo(int value)
    {
        if (slider_to_time->value() < value)
            slider_from_time->setValue(slider_to_time->value());
    }

    // The "to" slider, moved to `value`, cannot go below the "from" slider.
    void KeepToAtLeastFrom(int value)
    {
        if (slider_from_time->value() > value)
            slider_to_time->setValue(slider_from_time->value());
    }

private:
    static QLabel* NewLabel(QWidget* view, const char* name, const char* text)
    {
        auto* label = new QLabel(text, view);
        label->setObjectName(name);
        return label;
    }
    static QSlider* NewSlider(QWidget* view, const char* name)
    {
        auto* slider = new QSlider(Qt::Horizontal, view);
        slider->setObjectName(name);
        slider->setRange(0, 999);
        slider->setPageStep(10);
        return slider;
    }
    static QLineEdit* NewTimeField(QWidget* view, const char* name)
    {
        auto* field = new QLineEdit(view);
        field->setObjectName(name);
        field->setReadOnly(true);
        field->setMaximumWidth(80);
        return field;
    }
};

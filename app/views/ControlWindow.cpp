/*
 * Turns control records into widgets: the block type picks the class, and AddWidget puts the new
 * widget into the flow layout and its pointer into the record. SetDefaults walks the layout, not
 * the records, so a record without a widget takes no part in it.
 */
#include "app/views/ControlWindow.h"

#include "app/views/FlowLayout.h"
#include "app/views/controls/AnalogMeter.h"
#include "app/views/controls/ControlData.h"
#include "app/views/controls/DigitalMeter.h"
#include "app/views/controls/KBControl.h"
#include "app/views/controls/PushButtonControl.h"
#include "app/views/controls/RotatorySwitchControl.h"
#include "app/views/controls/SetValue.h"
#include "app/views/controls/SliderControl.h"
#include "app/views/controls/SwitchControl.h"

#include <QCloseEvent>

ControlWindow::ControlWindow(const QString& directory, const QString& title, QWidget* parent)
    : BaseSubWindow(title, parent)
    , m_inner(new QWidget(this))
    , m_layout(new FlowLayout(m_inner, 0, 1, 1))
    , m_directory(directory)
{
    wnd_class = kControlWindow;
    setWidget(m_inner);
    // The inner widget follows the viewport's width, which is what makes the flow layout wrap its
    // rows anew when the window is resized.
    setWidgetResizable(true);
}

ControlWindow::~ControlWindow()
{
    qDeleteAll(m_controls);
}

void ControlWindow::AddControl(ControlData* record)
{
    // Listed before the type is looked at, so Records() also holds records that get no widget.
    m_records.append(record);
    switch (record->m_blockType) {
    case 51:
        AddPushButton(record);
        break;
    case 52:
        AddSwitch(record);
        break;
    case 53:
        AddDial(record);
        break;
    case 54:
        AddSlider(record);
        break;
    case 55:
        AddKbControl(record);
        break;
    case 104:
        AddAnalogMeter(record);
        break;
    case 105:
        AddDigitalMeter(record);
        break;
    default:
        // Nine types, 351 to 359, share one class; 360, say, creates nothing.
        if (record->m_blockType >= 351 && record->m_blockType <= 359)
            AddSetValue(record);
        break;
    }
}

void ControlWindow::AddWidget(ControlData* record, BaseControl* widget)
{
    // Adding to the layout makes the widget a child of m_inner, which then deletes it.
    m_layout->addWidget(widget);
    record->m_widget = widget;
}

void ControlWindow::AddSlider(ControlData* record)
{
    AddWidget(record, new SliderControl(record, this));
}

void ControlWindow::AddDial(ControlData* record)
{
    AddWidget(record, new RotatorySwitchControl(record, this));
}

void ControlWindow::AddSwitch(ControlData* record)
{
    AddWidget(record, new SwitchControl(record, this));
}

void ControlWindow::AddPushButton(ControlData* record)
{
    AddWidget(record, new PushButtonControl(record, this));
}

void ControlWindow::AddKbControl(ControlData* record)
{
    AddWidget(record, new KBControl(record, this));
}

void ControlWindow::AddAnalogMeter(ControlData* record)
{
    AddWidget(record, new AnalogMeter(record, this));
}

void ControlWindow::AddDigitalMeter(ControlData* record)
{
    AddWidget(record, new DigitalMeter(record, this));
}

void ControlWindow::AddSetValue(ControlData* record)
{
    AddWidget(record, new SetValue(record, this));
}

void ControlWindow::SetDefaults()
{
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto* control = dynamic_cast<BaseControl*>(m_layout->itemAt(i)->widget()))
            control->SetDefaults();
}

QSize ControlWindow::sizeHint() const
{
    // Fixed, so a size given to SetSizeHint has no effect here.
    return QSize(450, 350);
}

void ControlWindow::closeEvent(QCloseEvent* event)
{
    // Goes past the handlers of BaseSubWindow and QScrollArea; QWidget's accepts the event, so the
    // refusal has to follow.
    QWidget::closeEvent(event);
    event->ignore();
}

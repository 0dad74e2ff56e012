#pragma once

#include "app/views/BaseSubWindow.h"

#include <QList>
#include <QString>

class BaseControl;
class ControlData;
class FlowLayout;

// The panel sub-window of one controls sub-window: makes the control widget for each record
// it is handed and lays the widgets out in wrapping rows inside a resizable scroll area. The
// records are borrowed (the panel's list of control records owns them); the widgets belong to
// the inner widget. GUI thread only.
class ControlWindow : public BaseSubWindow
{
    Q_OBJECT
public:
    ControlWindow(const QString& directory, const QString& title, QWidget* parent);
    ~ControlWindow() override;

    // Lists the record and, for a block type that has a control class, creates its widget,
    // adds it to the layout and stores it in the record.
    void AddControl(ControlData* record);
    // Every widget of the layout back to its initial state, in layout order.
    void SetDefaults();

    void AddSlider(ControlData* record);
    void AddDial(ControlData* record);
    void AddSwitch(ControlData* record);
    void AddPushButton(ControlData* record);
    void AddKbControl(ControlData* record);
    void AddAnalogMeter(ControlData* record);
    void AddDigitalMeter(ControlData* record);
    void AddSetValue(ControlData* record);

    QSize sizeHint() const override;

    const QList<ControlData*>& Records() const { return m_records; }
    FlowLayout* Layout() const { return m_layout; }
    QWidget* Inner() const { return m_inner; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddWidget(ControlData* record, BaseControl* widget);

    QList<BaseControl*> m_controls; // nothing adds to it; the destructor deletes what it holds
    QList<ControlData*> m_records;
    QWidget* m_inner;
    FlowLayout* m_layout;
    QString m_directory; // the project folder the main window passes; not read afterwards
};

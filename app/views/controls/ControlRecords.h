#pragma once

#include "app/core/SimPanelParam.h"
#include "app/views/controls/ControlConnection.h"

#include <QList>
#include <QString>

class ControlData;
class ControlWindow;
class QMdiArea;
struct UI_PNL_ITEM_STRUCT;
struct UI_PNL_SUB_WND_STRUCT;

// The panel's control records: builds the control window of each controls sub-window with one
// record per enabled item, binds the records to model memory at a run start, resets them in the
// pre-run hook and refreshes them in the UI cycle. Owns the records (deleted with this object);
// the windows belong to their group areas. GUI thread only.
class ControlRecords
{
public:
    explicit ControlRecords(const QString& projectFolder);
    ~ControlRecords();
    ControlRecords(const ControlRecords&) = delete;
    ControlRecords& operator=(const ControlRecords&) = delete;

    // The window of a controls sub-window, added to `area` and shown, then one record and
    // widget per enabled item in item order.
    ControlWindow* BuildWindow(
        QMdiArea* area, const UI_PNL_SUB_WND_STRUCT* subWindow, const SIM_PANEL_PARAM& run);
    // A new record for `item` with its kind's settings; the caller hands it to a window.
    ControlData* AddRecord(const UI_PNL_ITEM_STRUCT* item, const SIM_PANEL_PARAM& run);

    // Every record through the model's address lookup; returns how many found their variable.
    int Bind(const ControlConnection::AddressLookup& lookup);
    void Reset();
    void Update();

    const QList<ControlData*>& Records() const { return m_records; }

private:
    void ApplySettings(ControlData* record, const UI_PNL_ITEM_STRUCT* item);

    QList<ControlData*> m_records;
    QString m_projectFolder;
};

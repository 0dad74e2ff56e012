#pragma once

#include "app/core/SimPanelParam.h"
#include "app/views/ViewFamily.h"
#include "app/views/controls/ControlConnection.h"

#include <QList>
#include <QString>

class ControlData;
class ControlWindow;
class KbMouseCapture;
class QMdiArea;
struct UI_PNL_ITEM_STRUCT;
struct UI_PNL_SUB_WND_STRUCT;

// The controls family, the panel's control records: builds the control window of each controls
// sub-window (type 1) with one record per enabled item, binds the records to model memory at a
// run start, resets them in the pre-run hook and refreshes them in the UI cycle. Owns the
// records (deleted with this object); the windows belong to their group areas. GUI thread only.
class ControlRecords : public ViewFamily
{
public:
    explicit ControlRecords(const QString& projectFolder);
    ~ControlRecords();
    ControlRecords(const ControlRecords&) = delete;
    ControlRecords& operator=(const ControlRecords&) = delete;

    static constexpr int kSubWindowType = 1;

    // ViewFamily: a controls sub-window (installing the key and mouse capture first when it has
    // a keyboard control, which registers with the capture when it is made); binding through
    // the model's addresses; Update, Reset.
    QVector<int> SubWindowTypes() const override { return { kSubWindowType }; }
    void Build(const SubWindowBuild& build) override;
    void Bind(ModelMemory& memory) override;
    void Refresh() override { Update(); }
    void ResetData() override { Reset(); }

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

    // The keyboard and mouse capture of keyboard controls, installed once.
    void InstallKbCapture();
    // The application's key and mouse capture once a keyboard control needed it; not owned
    // (a child of the application object).
    KbMouseCapture* KbCapture() const { return m_kbCapture; }

private:
    void ApplySettings(ControlData* record, const UI_PNL_ITEM_STRUCT* item);

    QList<ControlData*> m_records;
    QString m_projectFolder;
    KbMouseCapture* m_kbCapture = nullptr;
};

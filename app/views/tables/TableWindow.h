#pragma once

#include "app/core/SimPanelParam.h"
#include "app/views/BaseSubWindow.h"

#include <cstdint>

class QVBoxLayout;
class TableWgt;
struct UI_PNL_ITEM_STRUCT;

// The sub-window of a table item (block type 102): a page of a model array in a grid. GUI
// thread only.
class TableWindow : public BaseSubWindow
{
    Q_OBJECT
public:
    TableWindow(const UI_PNL_ITEM_STRUCT* item, const QString& title, const SIM_PANEL_PARAM& params,
        QWidget* parent);

    // Binding at run start: the model array of the item's block.
    void SetData(void* data);
    // UI-timer refresh, skipped while the grid is being rebuilt (ResizeTable, ResetTable).
    void UpdateWindow();
    void ResizeTable();
    void ResetTable();

    uint32_t BlockId() const { return m_blockId; }
    TableWgt* Table() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TableWgt* m_table = nullptr;
    uint32_t m_blockId = 0;
    SIM_PANEL_PARAM m_run;
    QVBoxLayout* m_layout = nullptr;
};

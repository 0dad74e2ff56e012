#pragma once

#include "app/core/SimPanelParam.h"
#include "app/views/tables/ArrayDims.h"

#include <QWidget>

class QMouseEvent;
class QPushButton;
class TableWidget;
struct UI_PNL_ITEM_STRUCT;

// One page of a model array of up to four dimensions as a grid: the X dimension along the
// columns, the Y dimension down the rows, every other dimension at a fixed index. Arrow buttons
// page through X and Y; a right click opens the options. Values are read in place from model
// memory. GUI thread only.
class TableWgt : public QWidget
{
    Q_OBJECT
public:
    TableWgt(const UI_PNL_ITEM_STRUCT* item, const SIM_PANEL_PARAM& params, QWidget* parent);

    void SetData(void* data) { m_data = data; }
    // Refresh: every cell's text from its element.
    void UpdateData();
    // Rebuilds the grid for its current size from the current indices.
    void ResizeTable();
    // Takes every cell item out of the grid.
    void ResetTable();
    void UpdateHeaders();

    // Cells of `section` pixels that an `area` pixels long shows (at least one).
    static int VisibleCells(int area, int section);

    int XDim() const { return m_xDim; }
    int YDim() const { return m_yDim; }
    const int* Indices() const { return m_index; }
    const BLOCK_PORT_DIM_SIZE& Dims() const { return m_dims; }
    int ElementType() const { return m_type; }
    int VisibleColumnCount() const { return m_visibleCols; }
    int VisibleRowCount() const { return m_visibleRows; }
    TableWidget* Grid() const { return table; }

    QPushButton* pb_left = nullptr;
    QPushButton* pb_right = nullptr;
    QPushButton* pb_up = nullptr;
    QPushButton* pb_down = nullptr;
    TableWidget* table = nullptr;

public slots:
    void on_pb_left_clicked();
    void on_pb_right_clicked();
    void on_pb_up_clicked();
    void on_pb_down_clicked();
    void on_table_right_button_clicked(TableWidget* wgt, QMouseEvent* event);

private:
    void SetupForm();
    // Row and column counts for the current indices, capped by the visible cells; new cells
    // get empty items, the headers follow.
    void ApplyCounts();
    // One page step of a dimension's first shown index, back or forward within its size.
    void PageBack(int dimension);
    void PageForward(int dimension, int visible);
    int& IndexOf(int dimension) { return m_index[dimension - 1]; }
    int SizeOf(int dimension) const { return m_dims.sizes[dimension - 1]; }

    void* m_data = nullptr;
    int m_type = 0;
    SIM_PANEL_PARAM m_run;
    BLOCK_PORT_DIM_SIZE m_dims;
    int m_visibleCols = 1;
    int m_visibleRows = 1;
    int m_xDim = 1;
    int m_yDim = 2;
    int m_index[ArrayDims::kMaxDims] = { 0, 0, 0, 0 };
};

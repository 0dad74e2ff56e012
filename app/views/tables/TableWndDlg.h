#pragma once

#include "app/views/tables/ArrayDims.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// The table options: which array dimensions run along the columns (X) and the rows (Y), and
// the index of every dimension. OK writes the indices into the caller's four ints in place.
class TableWndDlg : public QDialog
{
    Q_OBJECT
public:
    TableWndDlg(BLOCK_PORT_DIM_SIZE* dims, int xDim, int yDim, int* indices, QWidget* parent);

    int XDim() const { return m_xDim; }
    int YDim() const { return m_yDim; }

    QComboBox* cb_xdim = nullptr;
    QComboBox* cb_ydim = nullptr;
    QLineEdit* eb_idx[ArrayDims::kMaxDims] = {};
    QDialogButtonBox* buttonBox = nullptr;

    static constexpr const char* kSameDimsText = "X and Y dimensions cannot be same";

public slots:
    void on_buttonBox_accepted();

private:
    void SetupForm();

    BLOCK_PORT_DIM_SIZE m_dims;
    int m_xDim;
    int m_yDim;
    int* m_indices;
};

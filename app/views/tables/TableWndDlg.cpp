// The table options dialog.

#include "app/views/tables/TableWndDlg.h"

#include "app/core/CriticalBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>

// The dimensions are copied, with a default-built set standing in for null, but the index pointer
// is kept. The caller's array therefore has to outlive the dialog and hold kMaxDims ints.
TableWndDlg::TableWndDlg(
    BLOCK_PORT_DIM_SIZE* dims, int xDim, int yDim, int* indices, QWidget* parent)
    : QDialog(parent)
    , m_dims(dims ? *dims : BLOCK_PORT_DIM_SIZE())
    , m_xDim(xDim)
    , m_yDim(yDim)
    , m_indices(indices)
{
    SetupForm();
    // Entry k sits at position k - 1, which is why the selection is set with xDim - 1 and read
    // back with + 1.
    for (int k = 1; k <= m_dims.count; ++k) {
        cb_xdim->addItem(QString::number(k));
        cb_ydim->addItem(QString::number(k));
    }
    cb_xdim->setCurrentIndex(xDim - 1);
    cb_ydim->setCurrentIndex(yDim - 1);
    for (int k = 0; k < ArrayDims::kMaxDims; ++k)
        eb_idx[k]->setText(QString::number(indices ? indices[k] : 0));

    // OK closes the dialog first, then applies the choice.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Slots run in the order they were connected. accept() hides the dialog and ends its loop, but
    // exec() returns only after this slot has finished, so the caller reads the new axes and
    // indices.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &TableWndDlg::on_buttonBox_accepted);
}

void TableWndDlg::SetupForm()
{
    setWindowTitle("Dialog");
    resize(200, 211);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(5);
    grid->setContentsMargins(5, 5, 5, 5);

    auto* axes = new QFormLayout;
    axes->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cb_xdim = new QComboBox(this);
    cb_xdim->setObjectName("cb_xdim");
    cb_ydim = new QComboBox(this);
    cb_ydim->setObjectName("cb_ydim");
    axes->addRow("X-Axis Dimension", cb_xdim);
    axes->addRow("Y-Axis Dimension", cb_ydim);
    grid->addLayout(axes, 0, 0);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 1, 0);

    auto* indexForm = new QFormLayout;
    indexForm->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int k = 0; k < ArrayDims::kMaxDims; ++k) {
        eb_idx[k] = new QLineEdit(this);
        eb_idx[k]->setObjectName(QString("eb_d%1idx").arg(k + 1));
        indexForm->addRow(QString("Dimension%1 Index").arg(k + 1), eb_idx[k]);
    }
    grid->addLayout(indexForm, 2, 0);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setCenterButtons(true);
    grid->addWidget(buttonBox, 3, 0);

    setTabOrder(cb_xdim, cb_ydim);
    setTabOrder(cb_ydim, eb_idx[0]);
    for (int k = 0; k + 1 < ArrayDims::kMaxDims; ++k)
        setTabOrder(eb_idx[k], eb_idx[k + 1]);
}

// Applies axes and indices separately: if both axes name the same dimension, a warning appears and
// the former axes stay, yet the indices entered are still taken over.
void TableWndDlg::on_buttonBox_accepted()
{
    if (cb_xdim->currentIndex() == cb_ydim->currentIndex()) {
        ShowWarningBox(this, "QORV", kSameDimsText);
    } else {
        m_xDim = cb_xdim->currentIndex() + 1;
        m_yDim = cb_ydim->currentIndex() + 1;
    }
    if (!m_indices)
        return;
    for (int k = 0; k < ArrayDims::kMaxDims; ++k) {
        // A dimension beyond the count gets size 0, so its index always becomes 0.
        const int size = k < m_dims.count ? m_dims.sizes[k] : 0;
        const int index = eb_idx[k]->text().toInt(); // not a number gives 0
        // An index outside the dimension falls back to 0 and is not clipped to the nearest end:
        // for size 5, an entry of 4 stays 4, while 5 and -1 both become 0.
        m_indices[k] = index < 0 || index >= size ? 0 : index;
    }
}

// The frame both plot windows share.

#include "app/views/plots/PlotWindowBase.h"

#include <QCloseEvent>
#include <QVBoxLayout>

PlotWindowBase::PlotWindowBase(const QString& projectFolder, const QString& title,
    const SIM_PANEL_PARAM& param, int windowClass, QWidget* parent)
    : BaseSubWindow(title, parent)
    , m_projectFolder(projectFolder)
{
    wnd_class = windowClass;
    CopySimPara(m_param, param);
    m_colors = new ColorChooser;
    // The scroll area shows one widget; legend and view sit in it, one above the other.
    m_body = new QWidget(this);
    m_layout = new QVBoxLayout(m_body);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(1);
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_legend = new Plot2dLabelBar(m_body);
    m_layout->addWidget(m_legend);
}

PlotWindowBase::~PlotWindowBase()
{
    delete m_legend;
    delete m_colors;
}

void PlotWindowBase::SetView(QWidget* view)
{
    m_layout->addWidget(view, 1);
    setWidget(m_body);
    setWidgetResizable(true);
}

QSize PlotWindowBase::sizeHint() const
{
    return QSize(375, 500);
}

void PlotWindowBase::closeEvent(QCloseEvent* event)
{
    BaseSubWindow::closeEvent(event);
    event->ignore();
}

#pragma once

#include "app/core/SimPanelParam.h"
#include "app/views/BaseSubWindow.h"
#include "app/views/ColorChooser.h"
#include "app/views/plots/Plot2dLabelBar.h"

#include <QString>
#include <mutex>

class QVBoxLayout;

// What the 2-D and 3-D plot windows share: the legend bar above the view in the scroll area's
// widget, the colour chooser, the run parameters, the project folder and the data lock that
// guards the point rings. Such a window cannot be closed. GUI thread, but for the data lock.
class PlotWindowBase : public BaseSubWindow
{
    Q_OBJECT
public:
    ~PlotWindowBase() override;

    QSize sizeHint() const override;

    std::mutex& DataLock() const { return m_dataLock; }
    Plot2dLabelBar* LegendBar() const { return m_legend; }
    QString ProjectFolder() const { return m_projectFolder; }

protected:
    PlotWindowBase(const QString& projectFolder, const QString& title, const SIM_PANEL_PARAM& param,
        int windowClass, QWidget* parent);

    // The parent of the view; the view goes below the legend with SetView.
    QWidget* Body() const { return m_body; }
    void SetView(QWidget* view);
    void closeEvent(QCloseEvent* event) override;

    SIM_PANEL_PARAM m_param;
    ColorChooser* m_colors = nullptr;
    Plot2dLabelBar* m_legend = nullptr;
    mutable std::mutex m_dataLock;

private:
    QWidget* m_body = nullptr; // the scroll area's widget holding legend and view
    QVBoxLayout* m_layout = nullptr;
    QString m_projectFolder;
};

#pragma once

#include "app/views/BaseSubWindow.h"
#include "app/views/ColorChooser.h"

#include <QList>
#include <QPoint>
#include <QString>

class PlotData;
class PlotterLabelBar;
class PlotterView;
class QAction;
class QKeyEvent;
class QMenu;
class QTimer;
class QVBoxLayout;

// The time-plot sub-window: its channels in one pane or one pane per channel (split), under a
// legend bar, redrawn on a timer of its own. Horizontal zoom and pan, keys and the measurement
// line act on every pane at once. Its menu offers split, zero-crossing sync, zoom switches,
// zoom reset, a PNG snapshot and a CSV export. A user cannot close it.
//
// GUI thread only. The channels are borrowed (the panel views own them) and read under their
// busy flags; the panes, legend, menu and colour chooser are owned.
class PlotterWindow : public BaseSubWindow
{
    Q_OBJECT
public:
    PlotterWindow(const QString& directory, const QString& title, int refreshMs, QWidget* parent);
    ~PlotterWindow() override;

    void InitiateToolBar();
    void InitiatePlots();
    void InitiateLayout();
    void AddPlot(PlotData* channel);
    void ResetPlots();
    void RearrangePlots();
    QMenu* GetMenu() const { return m_menu; }
    QAction* ZcdSyncAction() const { return m_zcdAction; }

    void Translate(int dx, int dy, PlotterView* source);
    void Zoom(double px, double py, double fx, double fy, PlotterView* source);
    void KeyEvent(QKeyEvent* event, PlotterView* source);
    void ShowMeasurementLine(bool show, QPoint p);
    void ResizeWndGripper(const QSize& size) override;
    QSize sizeHint() const override;

    const QList<PlotData*>& Channels() const { return m_channels; }
    const QList<PlotterView*>& Views() const { return m_views; }
    PlotterLabelBar* LegendBar() const { return m_legend; }
    QTimer* RefreshTimer() const { return m_timer; }
    bool IsMeasurementOn() const { return m_measurement; }

    // The first free name directory/title_n.png, n counting from 0.
    static QString NextSnapshotName(const QString& directory, const QString& title);
    // The window rendered as the snapshot saves it, OpenGL panes drawn in.
    QImage RenderSnapshot();
    // Writes the snapshot into `directory`; the file name, or empty when it failed (`reason`
    // then names the file and the system's reason).
    QString SaveSnapshot(const QString& directory, QString* reason = nullptr);
    // The file the CSV export's file dialog proposes: the project folder, the window's title and
    // ".csv".
    QString CsvFileProposal() const;
    // Writes the rows of the export to `fileName`; false after a message when refused or failed.
    bool ExportCsv(const QString& fileName, double from, double to, double interval);

public slots:
    void SplitChannelsAct(bool on);
    void ZcdSyncAct(bool on);
    void ZoomHAct(bool on);
    void ZoomVAct(bool on);
    void ResetZoomAct();
    void SaveImgFileAct();
    void SaveCSVFileAct();
    void TimerUpdate();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    PlotterView* NewPane(const QList<PlotData*>& channels);

    QString m_directory;
    QWidget* m_inner; // the scroll area's contents: legend bar and panes
    QMenu* m_menu = nullptr;
    QAction* m_zcdAction = nullptr; // "Sync. With Zcd", owned by the menu
    QVBoxLayout* m_layout = nullptr;
    QList<PlotData*> m_channels;
    QList<PlotterView*> m_views;
    PlotterLabelBar* m_legend = nullptr;
    bool m_split = false;
    bool m_openGl = false;
    bool m_hZoom = true;
    bool m_vZoom = false;
    bool m_legendUpdate = false;
    bool m_measurement = false;
    ColorChooser* m_colours;
    QPoint m_measurementPoint;
    QTimer* m_timer = nullptr;
};

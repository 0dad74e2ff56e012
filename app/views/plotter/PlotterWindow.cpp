/*
 * Keeps the panes, the legend bar and the menu in step over one list of borrowed channels. AddPlot
 * only extends that list; the channel gets its pane and its label when ResetPlots rebuilds the
 * panes and, through RearrangePlots, the legend. Menu switches are stored in members as well as
 * passed on, because a rebuild replaces the panes and the new ones need the settings again. Input
 * arrives from one pane and goes back out to all of them, with the source pane treated apart for
 * vertical pan and zoom. Redrawing is driven by the timer: while the window is on screen, a tick
 * refreshes the legend if m_legendUpdate is set, and then the panes.
 */
#include "app/views/plotter/PlotterWindow.h"

#include "app/core/CriticalBox.h"
#include "app/core/PlotData.h"
#include "app/core/QORVSettings.h"
#include "app/views/OnScreen.h"
#include "app/views/plotter/CSVFileIO.h"
#include "app/views/plotter/ExpPlotCsvDlg.h"
#include "app/views/plotter/PlotterCsvRows.h"
#include "app/views/plotter/PlotterLabelBar.h"
#include "app/views/plotter/PlotterScene.h"
#include "app/views/plotter/PlotterView.h"
#include "common/GuiHelpers.h"
#include "platform/Assets.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

PlotterWindow::PlotterWindow(
    const QString& directory, const QString& title, int refreshMs, QWidget* parent)
    : BaseSubWindow(title, parent)
    , m_directory(directory)
    , m_inner(new QWidget(this))
    , m_colours(new ColorChooser)
{
    wnd_class = kPlotterWindow;
    const QORVSettings* settings = QORVSettings::Inst();
    // Decided once, before the first pane is made; with no settings, or without multisampling
    // support, the panes use the ordinary viewport.
    m_openGl = settings && settings->m_accel2d && IsGlMultiSamplingSupported();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The order matters: InitiateLayout adds the panes that InitiatePlots made, and the timer's
    // slot uses the legend that InitiateLayout creates.
    InitiateToolBar();
    InitiatePlots();
    InitiateLayout();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &PlotterWindow::TimerUpdate);
    // An interval of 0 would fire on every pass of the event loop, so the shortest is 1 ms.
    m_timer->start(std::max(refreshMs, 1));
}

PlotterWindow::~PlotterWindow()
{
    // The menu and the colour chooser have no parent to delete them; the panes go with m_inner
    // through Qt's parent ownership.
    delete m_colours;
    delete m_menu;
    delete m_legend;
    m_legend = nullptr;
}

void PlotterWindow::InitiateToolBar()
{
    m_menu = new QMenu(tr("Menu"));
    auto add = [this](const char* icon, const QString& text, const QString& tip) {
        QAction* action = m_menu->addAction(icon ? QIcon(icon) : QIcon(), text);
        action->setStatusTip(tip);
        return action;
    };
    QAction* split
        = add(":/icon-splitvertical", tr("Split Channels"), tr("Split channels vertically"));
    split->setCheckable(true);
    split->setChecked(m_split);
    connect(split, &QAction::triggered, this, &PlotterWindow::SplitChannelsAct);
    m_zcdAction = add(":/icon-zcdsync", "Sync. With Zcd", "Sync. With Zcd");
    m_zcdAction->setCheckable(true);
    connect(m_zcdAction, &QAction::triggered, this, &PlotterWindow::ZcdSyncAct);
    m_menu->addSeparator();
    QAction* zoomH = add(":/icon-zoomh", tr("Zoom Horizontal"), tr("Zoom horizontally"));
    zoomH->setCheckable(true);
    zoomH->setChecked(m_hZoom);
    connect(zoomH, &QAction::triggered, this, &PlotterWindow::ZoomHAct);
    QAction* zoomV = add(":/icon-zoomv", tr("Zoom Vertical"), tr("Zoom vertically"));
    zoomV->setCheckable(true);
    zoomV->setChecked(m_vZoom);
    connect(zoomV, &QAction::triggered, this, &PlotterWindow::ZoomVAct);
    QAction* reset = add(":/icon-zoomreset", tr("Reset Zoom"), tr("Reset Zoom"));
    connect(reset, &QAction::triggered, this, [this] { ResetZoomAct(); });
    m_menu->addSeparator();
    QAction* image = add(nullptr, tr("Save To Image File"), tr("Save plot data to image file"));
    connect(image, &QAction::triggered, this, [this] { SaveImgFileAct(); });
    QAction* csv = add(nullptr, tr("Export To CSV File"), tr("Export plot data to .csv file"));
    connect(csv, &QAction::triggered, this, [this] { SaveCSVFileAct(); });
}

PlotterView* PlotterWindow::NewPane(const QList<PlotData*>& channels)
{
    return new PlotterView(channels, true, m_openGl, m_inner);
}

void PlotterWindow::InitiatePlots()
{
    m_views.append(NewPane({}));
}

void PlotterWindow::InitiateLayout()
{
    m_legend = new PlotterLabelBar(m_inner);
    m_layout = new QVBoxLayout(m_inner);
    m_layout->addWidget(m_legend);
    for (PlotterView* view : m_views)
        m_layout->addWidget(view);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(1);
    setWidget(m_inner);
    setWidgetResizable(true);
}

void PlotterWindow::AddPlot(PlotData* channel)
{
    // Every pair of channels is linked both ways: adding a third, C, to A and B puts C in the peer
    // lists of A and B, and both of them in C's. Each list changes under its own channel's busy
    // flag, and one flag is released before the next is taken.
    for (PlotData* other : m_channels) {
        other->TakeBusy();
        other->m_peers.append(channel);
        other->ReleaseBusy();
        channel->TakeBusy();
        channel->m_peers.append(other);
        channel->ReleaseBusy();
    }
    const QColor colour = m_colours->ChooseNextColor();
    channel->m_red = colour.red();
    channel->m_green = colour.green();
    channel->m_blue = colour.blue();
    m_channels.append(channel);
}

void PlotterWindow::ResetPlots()
{
    // Taking from the end empties the layout: with a legend and two panes the indexes are 2, 1, 0,
    // then -1, which returns null and ends the loop. Deleting an item leaves its widget alive, so
    // the panes are deleted next and the legend in RearrangePlots.
    while (QLayoutItem* item = m_layout->takeAt(m_layout->count() - 1))
        delete item;
    qDeleteAll(m_views);
    m_views.clear();
    m_legendUpdate = true;
    m_measurement = false;
    if (m_split) {
        for (PlotData* channel : m_channels) {
            channel->TakeBusy();
            channel->m_visible.store(1);
            channel->ReleaseBusy();
            m_views.append(NewPane({ channel }));
        }
    } else {
        m_views.append(NewPane(m_channels));
    }
    for (PlotterView* view : m_views) {
        m_layout->addWidget(view);
        // A new pane starts with both zoom switches off, so it has to be given the window's.
        view->EnableHZoom(m_hZoom);
        view->EnableVZoom(m_vZoom);
        view->ResetView();
        view->show();
    }
    // A run start empties the channels, which clears their sync flags; the menu still shows
    // the user's choice, so the channels take it again.
    ZcdSyncAct(m_zcdAction->isChecked());
    RearrangePlots();
}

void PlotterWindow::RearrangePlots()
{
    // Starting the chooser again ties the colours to the order of m_channels, not to how often the
    // window was rebuilt.
    m_colours->Reset();
    delete m_legend;
    m_legend = new PlotterLabelBar(m_inner);
    m_layout->insertWidget(0, m_legend);
    // Label 0 is the time, so channel i has label i + 1; TimerUpdate writes the values by the same
    // rule.
    m_legend->AddLabel(nullptr, QColor(0, 0, 0, 0), tr("Time(sec)"));
    for (PlotData* channel : m_channels) {
        const QColor colour = m_colours->ChooseNextColor();
        channel->m_red = colour.red();
        channel->m_green = colour.green();
        channel->m_blue = colour.blue();
        m_legend->AddLabel(channel, colour, channel->m_text3 + "(" + channel->m_text4 + ")");
    }
    m_legend->show();
}

void PlotterWindow::Translate(int dx, int dy, PlotterView* source)
{
    // Horizontal panning is shared; vertical panning stays in the source pane.
    for (PlotterView* view : m_views)
        view->Translate(dx, view == source ? dy : 0);
}

void PlotterWindow::Zoom(double px, double py, double fx, double fy, PlotterView* source)
{
    for (PlotterView* view : m_views) {
        // The pane under the pointer gets both factors. The others take only the horizontal one,
        // so their vertical scale stays as it was.
        if (view == source)
            view->Zoom(px, py, fx, fy, true);
        else
            view->Zoom(px, py, fx, 1.0, false);
    }
}

void PlotterWindow::KeyEvent(QKeyEvent* event, PlotterView*)
{
    for (PlotterView* view : m_views)
        view->KeyEvent(event);
    m_legendUpdate = true;
}

void PlotterWindow::ShowMeasurementLine(bool show, QPoint p)
{
    // (0, 0) stands for the last remembered point, which is how PlotterView::ViewportChanged uses
    // it; if nothing has been remembered yet, the call ends with no change.
    if (p == QPoint(0, 0))
        p = m_measurementPoint;
    if (p == QPoint(0, 0))
        return;
    for (PlotterView* view : m_views)
        view->ShowMeasurementLine(show, p);
    m_legendUpdate = true;
    m_measurementPoint = p;
    m_measurement = show;
}

void PlotterWindow::TimerUpdate()
{
    // Off screen nothing is drawn; a pane that shows again redraws from the rings at once.
    if (!IsOnScreen(this))
        return;
    if (m_legendUpdate) {
        const bool shown = !m_views.isEmpty() && m_views.first()->Scene()->IsMeasurementShown();
        // While the line is shown the flag stays set and the values are refreshed on every tick.
        // Once it is hidden, this tick still writes the labels with shown false, and later ticks
        // skip them.
        if (!m_views.isEmpty() && !shown)
            m_legendUpdate = false; // the last refresh until the line moves again
        if (!m_channels.isEmpty())
            m_legend->UpdateValue(0, m_channels.first()->m_cursorTime, shown);
        for (int i = 0; i < m_channels.size(); ++i)
            m_legend->UpdateValue(i + 1, m_channels[i]->m_cursorValue, shown);
        m_legend->update();
    }
    for (PlotterView* view : m_views)
        view->PlotDataUpdated();
}

void PlotterWindow::ResizeWndGripper(const QSize& size)
{
    // The size comes from a pointer position inside a pane, below the legend; with a bar 30 pixels
    // high, a height of 200 becomes 230.
    BaseSubWindow::ResizeWndGripper(QSize(size.width(), size.height() + m_legend->height()));
}

QSize PlotterWindow::sizeHint() const
{
    return QSize(700, 300);
}

void PlotterWindow::resizeEvent(QResizeEvent* event)
{
    BaseSubWindow::resizeEvent(event);
    m_legendUpdate = true;
    m_measurement = false;
}

void PlotterWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // QWidget::closeEvent accepts the event, so ignoring it must come after; an ignored close
    // leaves the window open.
    event->ignore();
}

void PlotterWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void PlotterWindow::SplitChannelsAct(bool on)
{
    m_split = on;
    ResetPlots();
}

void PlotterWindow::ZcdSyncAct(bool on)
{
    for (PlotData* channel : m_channels) {
        channel->TakeBusy();
        channel->m_zcdSync.store(on ? 1 : 0);
        channel->ReleaseBusy();
    }
}

void PlotterWindow::ZoomHAct(bool on)
{
    m_hZoom = on;
    for (PlotterView* view : m_views)
        view->EnableHZoom(on);
}

void PlotterWindow::ZoomVAct(bool on)
{
    m_vZoom = on;
    for (PlotterView* view : m_views)
        view->EnableVZoom(on);
}

void PlotterWindow::ResetZoomAct()
{
    for (PlotterView* view : m_views) {
        view->ResetLimits();
        view->ResetTransforms();
    }
}

QString PlotterWindow::NextSnapshotName(const QString& directory, const QString& title)
{
    const QString base = directory + "/" + title;
    // The lowest free number wins, so gaps are filled: with title_0.png and title_2.png present
    // the result is title_1.png.
    for (quint64 n = 0;; ++n) {
        const QString name = base + "_" + QString::number(n) + ".png";
        if (!QFileInfo::exists(name))
            return name;
    }
}

QImage PlotterWindow::RenderSnapshot()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // An OpenGL viewport does not render into an image: the scenes are drawn in over their panes.
    QPainter painter(&image);
    for (PlotterView* view : m_views) {
        if (!view->UsesOpenGl())
            continue;
        // The pane's corner is mapped to window coordinates because the painter draws on an image
        // of the whole window; the empty source rectangle means the whole scene.
        const QRect target(view->mapTo(this, QPoint(0, 0)), view->size());
        view->Scene()->render(&painter, target, QRectF(), Qt::KeepAspectRatio);
    }
    return image;
}

QString PlotterWindow::SaveSnapshot(const QString& directory, QString* reason)
{
    const QString name = NextSnapshotName(directory, windowTitle());
    QString why;
    // QSaveFile writes to a temporary file that commit() renames, so a failure on the way leaves
    // no half-written PNG under this name.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        why = file.errorString();
    else if (!RenderSnapshot().save(&file, "PNG"))
        why = file.error() != QFileDevice::NoError ? file.errorString()
                                                   : tr("the image cannot be encoded as PNG");
    else if (!file.commit())
        why = file.errorString();
    if (why.isEmpty())
        return name;
    if (reason)
        *reason = "Cannot write file: " + name + " " + why;
    return QString();
}

void PlotterWindow::SaveImgFileAct()
{
    const QString directory
        = GetDirectoryFromUser(this, m_directory, tr("Select Directory To Save Image Files"));
    if (directory.isEmpty())
        return;
    // A snapshot that cannot be written says so: the user expects a file there.
    QString reason;
    if (SaveSnapshot(directory, &reason).isEmpty())
        ShowCriticalBox(this, "QORV", reason);
}

bool PlotterWindow::ExportCsv(const QString& fileName, double from, double to, double interval)
{
    QString error;
    QList<QStringList*> rows = PlotterCsvRows::Build(m_channels, from, to, interval, &error);
    if (rows.isEmpty()) {
        ShowCriticalBox(this, "QORV", error);
        return false;
    }
    const bool written = CSVFileIO(this).ExportDataFields(fileName, rows);
    // The rows are handed to Clear whether or not the write worked, so the result is kept in a
    // variable until then.
    CSVFileIO::Clear(rows);
    return written;
}

QString PlotterWindow::CsvFileProposal() const
{
    const QORVSettings* settings = QORVSettings::Inst();
    const QString folder = settings ? settings->m_baseFolder : m_directory;
    return QorvPlatform::ResolveAssetsPath(folder) + "/" + windowTitle() + ".csv";
}

void PlotterWindow::SaveCSVFileAct()
{
    ExpPlotCsvDlg dialog(m_channels, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog opens in the project folder ("assets:" resolved) with a name ending in ".csv".
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Export To File"), CsvFileProposal(), tr("CSV Files (*.csv);;All Files (*.*)"));
    if (fileName.isEmpty())
        return;
    // The dialog object is still alive here, so the accepted range and interval can be read from
    // it; cancelling either dialog has returned before this point.
    ExportCsv(fileName, dialog.from, dialog.to, dialog.interval);
}

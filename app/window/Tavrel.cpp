#include "app/window/Tavrel.h"

#include "app/boards/BoardGlue.h"
#include "app/core/DataSingleton.h"
#include "app/core/LogWnd.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/devices/DeviceServices.h"
#include "app/remote/RemoteViewHost.h"
#include "app/views/PanelBuilder.h"
#include "app/views/PanelViews.h"
#include "app/window/AboutDlg.h"
#include "app/window/StatusBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

Tavrel::Tavrel(const QString& projectFolder, const QString& projectBinFolder,
    const SIM_PANEL_PARAM& run, const SIM_FEATURE_PARAM& feature, QWidget* parent)
    : QMainWindow(parent)
    , m_panelViews(std::make_unique<PanelViews>(projectFolder))
    , m_deviceServices(std::make_unique<DeviceServices>(this))
    , m_boardGlue(std::make_unique<BoardGlue>(run, feature))
    , m_remoteView(std::make_unique<RemoteViewHost>(this, feature))
{
    // Everything below may report a message, so the process-wide access comes first.
    DataSingleton::Initialize(this);
    resize(960, 500);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_titleSuffix = feature.title_suffix;
    m_projectFolder = projectFolder;
    m_projectBinFolder = projectBinFolder;
    m_uiRefreshMs = feature.ui_refresh_ms;
    m_autoRunDelay = feature.auto_run_delay_ms;
    CopySimPara(m_simPara, run);

    // The blink timer exists from the start: the message window may ask for it at any time.
    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { BlinkTimer(false); });

    InitializeToolBars();
    InitializeMenu();
    InitializeStatusBar();
    InitializeClient();
}

Tavrel::~Tavrel()
{
    // A window destroyed without being closed still ends the model before its records go; once
    // the model thread has been joined no callback can reach this window's objects.
    CleanUp();
    BridgeContextSlot::Detach(&m_bridgeContext);
    CleanGPIOComm();
    m_remoteView.reset();
    m_boardGlue.reset();
    m_deviceServices.reset();
    m_panelViews.reset();
    m_panelBuilder.reset(); // the panel tree last: what was built from it has gone
    qDeleteAll(m_dataBase);
    m_dataBase.clear();
    // The message window drains its last messages when it goes, which reaches this window's
    // blink timer: let it go while every member still stands, then detach from the singleton.
    delete m_logWnd;
    m_logWnd = nullptr;
    if (DataSingleton* data = DataSingleton::Inst())
        data->ForgetMainWindow(this);
}

void Tavrel::CopySimPara(SIM_PANEL_PARAM& dst, const SIM_PANEL_PARAM& src)
{
    ::CopySimPara(dst, src);
}

void Tavrel::InitializeToolBars()
{
    m_toolBar = new QToolBar(tr("Start"), this);
    m_toolBar->setIconSize(QSize(84, 84));
    m_toolBar->setMovable(false);
    addToolBar(Qt::LeftToolBarArea, m_toolBar);
}

QAction* Tavrel::AddAction(
    const char* icon, const QString& text, const QString& tip, bool checkable)
{
    auto* action = new QAction(QIcon(icon), text, this);
    action->setStatusTip(tip);
    action->setCheckable(checkable);
    return action;
}

void Tavrel::InitializeMenu()
{
    menuBar()->hide();
    m_runAction = AddAction(":/icon-run", tr("Run Simulation"), tr("Run Simulation"), false);
    connect(m_runAction, &QAction::triggered, this, &Tavrel::RunSimulationAct);
    QAction* pause
        = AddAction(":/icon-pause", tr("Pause Simulation"), tr("Pause Simulation"), false);
    connect(pause, &QAction::triggered, this, &Tavrel::PauseSimulationAct);
    QAction* stop = AddAction(":/icon-stop", tr("Stop Simulation"), tr("Stop Simulation"), false);
    connect(stop, &QAction::triggered, this, &Tavrel::StopSimulationAct);
    m_kbCtrlAction = AddAction(":/icon-kb-ctrl", tr("Simulation Control From Keyboard"),
        tr("Enable/Disable Simulation Control from Keyboard"), true);
    connect(m_kbCtrlAction, &QAction::triggered, this, &Tavrel::KbSimCtrlAct);
    m_onTopAction
        = AddAction(":/icon-ontop", tr("Always On Top"), tr("Window Always On Top"), true);
    connect(m_onTopAction, &QAction::triggered, this, &Tavrel::WndOnTopAct);
    QAction* about = AddAction(":/icon-about", tr("&About"), tr("About ") + QString(kTitle), false);
    connect(about, &QAction::triggered, this, &Tavrel::AboutAct);
    QAction* exit = AddAction(":/icon-exit", tr("&Exit"), tr("Exit"), false);
    connect(exit, &QAction::triggered, this, &Tavrel::ExitAct);

    m_toolBar->addAction(m_runAction);
    m_toolBar->addAction(pause);
    m_toolBar->addAction(stop);
    m_toolBar->addSeparator();
    m_toolBar->addAction(about);
    m_toolBar->addAction(exit);
}

void Tavrel::InitializeStatusBar()
{
    m_statusBar = new StatusBar(m_simPara.end_time != 0, false, this);
    setStatusBar(m_statusBar);
    m_statusBar->showMessage(tr("Ready"));
}

void Tavrel::InitializeClient()
{
    m_logWnd = new LogWnd(m_projectFolder, this);
    DataSingleton::Inst()->SetLogWnd(m_logWnd);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setUsesScrollButtons(false);
    m_tabWidget->setTabsClosable(false);
    m_tabWidget->setMovable(false);
    m_tabWidget->setTabPosition(QTabWidget::North);
    m_tabWidget->setTabShape(QTabWidget::Rounded);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &Tavrel::TabPageChanged);
    m_panelBuilder = std::make_unique<PanelBuilder>(
        this, m_tabWidget, *m_panelViews, m_simPara, m_projectFolder, m_uiRefreshMs);

    auto* client = new QWidget(this);
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(m_tabWidget);
    setCentralWidget(client);
}

const SIM_HW_STRUCT* Tavrel::IoConfiguration() const
{
    return m_boardGlue->IoConfiguration();
}

bool Tavrel::IsBlinkTimerActive() const
{
    return m_blinkTimer->isActive();
}

void Tavrel::StartBlinkTimer(int periodMs)
{
    m_blinkTimer->start(periodMs);
}

void Tavrel::BlinkTimer(bool stop)
{
    if (stop) {
        m_blinkLevel = 0;
        m_blinkIntensity = 0;
        m_blinkStep = kBlinkStep;
        m_blinkTimer->stop();
        PaintRunButton();
        return;
    }
    m_blinkIntensity += m_blinkStep;
    if (m_blinkIntensity >= 101) {
        m_blinkIntensity = 100;
        m_blinkStep = -kBlinkStep;
    } else if (m_blinkIntensity <= 0) {
        m_blinkIntensity = 0;
        m_blinkStep = kBlinkStep;
    }
    PaintRunButton();
    // Only warnings and errors pulse, and only until the user looks at the messages.
    if ((m_blinkLevel != 2 && m_blinkLevel != 3) || !m_logWnd || m_logWnd->isVisible())
        BlinkTimer(true);
}

void Tavrel::PaintRunButton()
{
    QWidget* button = m_toolBar->widgetForAction(m_runAction);
    if (!button)
        return;
    if (m_blinkLevel != 2 && m_blinkLevel != 3) {
        // At rest the button takes its own palette back: a transparent black brush left here
        // turned the style's hover shading black.
        button->setPalette(QPalette());
        button->setAutoFillBackground(false);
        return;
    }
    const QColor colour = m_blinkLevel == 2 ? QColor(255, 150, 0, m_blinkIntensity)
                                            : QColor(255, 0, 0, m_blinkIntensity);
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setBrush(group, QPalette::Button, QBrush(colour, Qt::SolidPattern));
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

void Tavrel::WndOnTopAct(bool ontop)
{
    const Qt::WindowFlags hints = Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint;
    Qt::WindowFlags flags = windowFlags();
    flags = ontop ? (flags | hints) : (flags & ~hints);
    setWindowFlags(flags);
    show(); // changing the flags hides the window
    m_onTopAction->setChecked(ontop);
}

void Tavrel::KbSimCtrlAct(bool enable)
{
    m_kbCtrlAction->setChecked(enable);
}

void Tavrel::keyPressEvent(QKeyEvent* event)
{
    QMainWindow::keyPressEvent(event);
    if (!m_kbCtrlAction->isChecked())
        return;
    switch (event->key()) {
    case Qt::Key_Space:
        RunPauseSimulationAct();
        break;
    case Qt::Key_P:
        PauseSimulationAct();
        break;
    case Qt::Key_R:
        RunSimulationAct();
        break;
    case Qt::Key_S:
        StopSimulationAct();
        break;
    default:
        break;
    }
}

void Tavrel::AboutAct()
{
    AboutDlg dialog(this, QStringList());
    dialog.exec();
}

void Tavrel::ExitAct()
{
    close();
}

void Tavrel::TabPageChanged(int)
{
}

bool Tavrel::eventFilter(QObject* watched, QEvent* event)
{
    return QMainWindow::eventFilter(watched, event);
}

void Tavrel::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}

void Tavrel::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
}

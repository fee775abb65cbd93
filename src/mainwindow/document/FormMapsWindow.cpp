#include "FormMapsWindow.h"
#include "RefreshTimer.h"
#include "TTimer.h"

#include "DocumentTabs.h"
#include "DocumentWindow.h"
#include "ElevationPanel.h"

#include "BuiltCommands.h"
#include "FormVexaState.h"
#include "Services.h"

#include "Browser.h"
#include "ControlTag.h"

#include "FormInTaal.h"
#include "Language.h"
#include "MenuIcons.h"
#include "PageChannel.h"
#include "PlainText.h"
#include "StageLog.h"

#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <tuple>

namespace {

constexpr int kBarSize = 37; // the top bar's height and the left bar's width
constexpr int kTouristicPanelWidth = 300; // the round-trip panel, unless its step text needs more

void Show(QWidget *widget, const StateControl &control)
{
    widget->setVisible(control.Visible);
    widget->setEnabled(control.Enabled);
}

} // namespace

TFormMapsWindow::TFormMapsWindow(FormVexaState &state, Services &services, DocumentTabs &tabs, int tabNumber,
                                 QWidget *sheet)
    : QWidget(sheet), state_(state), services_(services), tabs_(tabs), document_(tabNumber)
{
    setObjectName(document_.Name());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    FormCreate();
}

TFormMapsWindow::~TFormMapsWindow()
{
    RestoreElevationCursor();
    // The document goes with the window: nothing may keep pointing at it.
    if (state_.CurrentFormMaps == &document_)
        state_.CurrentFormMaps = nullptr;
    for (TTabSheet &sheet : state_.PageControl1.Pages) {
        if (sheet.Form == &document_)
            sheet.Form = nullptr;
    }
}

QFrame *TFormMapsWindow::Panel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel *TFormMapsWindow::Label(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QToolButton *TFormMapsWindow::Button(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->resize(25, 25);
    return button;
}

void TFormMapsWindow::FormCreate()
{
    CreateTopBar();
    CreatePopupMenus();
    CreateLeftBarAndBrowser();
    CreateMapPanels();
    CreateRoundTripPanel();
    CreateCovers();
    ConnectWindowCommands();
    CreateTimers();

    PrepareDocumentWindow(state_, document_);
    ElevationStartState(document_, state_.UseOSM == 1);
    CreateMapToolBar();
    for (const QString &name : MapBarPictureComponents()) {
        for (QToolButton *button : findChildren<QToolButton *>(name))
            button->setIcon(MapBarPicture(name));
    }
    Translate();
    Image5->setToolTip(services_.MainWindow->MenuShortCutText(QStringLiteral("M_Waypoint_SearchOnMap")));
    services_.MainWindow->HintsChange();
    setupChromiumBrowser(Chromium1, CEFWindowParent1, BrowserAlign::None, true, QString());
    PanelWait->raise();
    TimerPanelWait->start();
    TimerHideBrowser->start();
    FormResize();
    TimerHideBrowserTimer();
}

// The top bar: close and full-screen buttons, the tool panel with the result
// buttons, the date and progress panels.
void TFormMapsWindow::CreateTopBar()
{
    Panel1 = Panel(this, "Panel1");
    SpeedButton1 = Button(Panel1, "SpeedButton1", QStringLiteral("Close"));
    SpeedButton1->setText(QStringLiteral("X"));
    SpeedButton2 = Button(Panel1, "SpeedButton2", QStringLiteral("Ctrl+Shift+F11"));
    lblClickOnMap = Label(Panel1, "lblClickOnMap");
    lblSpeed = Label(Panel1, "lblSpeed");
    lblRemTime = Label(Panel1, "lblRemTime");
    PanelButtonsOnTop = Panel(Panel1, "PanelButtonsOnTop");
    PanelButtonsOnTop->setGeometry(40, 2, 300, kBarSize - 4);
    // The result buttons of a calculated route; their commands come with
    // the parts that print and show routes.
    const struct
    {
        const char *name;
        const char *hint;
    } results[] = {{"SpeedButton7", "Road book"},  {"SpeedButton8", ""},  {"SpeedButton9", "Print"},
                   {"SpeedButton10", "Print map"}, {"SpeedButton11", ""}, {"SpeedButton12", ""},
                   {"SpeedButton13", ""},          {"SpeedButton14", ""}};
    int x = 2;
    for (const auto &result : results) {
        QToolButton *button = Button(PanelButtonsOnTop, result.name, QLatin1String(result.hint));
        button->move(x, (PanelButtonsOnTop->height() - button->height()) / 2);
        x += button->width() + 2;
        ResultButtons.append(button);
    }
    PanelDate2 = Panel(Panel1, "PanelDate2");
    PanelDate2->resize(185, 25);
    PanelDate2->hide();
    PanelProgressBar = Panel(Panel1, "PanelProgressBar");
    ProgressBarWP = new QProgressBar(PanelProgressBar);
    ProgressBarWP->setObjectName(QStringLiteral("ProgressBarWP"));
    PanelProgressBar->resize(160, 25);
    ProgressBarWP->setGeometry(PanelProgressBar->rect());
    PanelProgressBar->hide();
    lblSpeed->hide();
    lblRemTime->hide();
}

// The map's pop-up menus; their commands come with the subsystems that
// own them.
void TFormMapsWindow::CreatePopupMenus()
{
    PopupMenuRightMouseClick = new QMenu(this);
    PopupMenuRightMouseClick->setObjectName(QStringLiteral("PopupMenuRightMouseClick"));
    PopupMenuPermanentRoute = new QMenu(this);
    PopupMenuPermanentRoute->setObjectName(QStringLiteral("PopupMenuPermanentRoute"));
    M_PopRoute_Name = PopupMenuPermanentRoute->addAction(QString());
    M_PopRoute_Name->setObjectName(QStringLiteral("M_PopRoute_Name"));
    M_PopRoute_Name->setEnabled(false);
    M_PopRoute_Video = PopupMenuPermanentRoute->addAction(QStringLiteral("Video"));
    M_PopRoute_Video->setObjectName(QStringLiteral("M_PopRoute_Video"));
    M_PopRoute_Video->setEnabled(false);
}

// The left bar with its search and centre buttons, and the browser.
void TFormMapsWindow::CreateLeftBarAndBrowser()
{
    PanelButtonsOnLeft = Panel(this, "PanelButtonsOnLeft");
    SpeedButtonSearch = Panel(PanelButtonsOnLeft, "SpeedButtonSearch");
    SpeedButtonSearch->setGeometry(6, 150, 25, 93);
    SpeedButtonSearch->setStyleSheet(QStringLiteral("background: yellow"));
    SpeedButton19 = Button(PanelButtonsOnLeft, "SpeedButton19", QStringLiteral("-> O <-"));
    SpeedButton19->move(6, 250);
    SpeedButton19->setEnabled(false);

    CEFWindowParent1 = new BrowserWindowParent(this);
    CEFWindowParent1->setObjectName(QStringLiteral("CEFWindowParent1"));
    Chromium1 = new ChromiumBrowser(this);
    Chromium1->setObjectName(QStringLiteral("Chromium1"));
    document_.Chromium1 = Chromium1;
    document_.CEFWindowParent1 = CEFWindowParent1;
}

// Map choice, zoom bar, ruler, search panel, new-tip panel and elevation.
void TFormMapsWindow::CreateMapPanels()
{
    PanelMap = Panel(this, "PanelMap");
    PanelMap->resize(193, 24);
    auto *maps = new QComboBox(PanelMap);
    maps->setObjectName(QStringLiteral("ComboBoxMap"));
    maps->resize(193, 24);
    PanelZoom = Panel(this, "PanelZoom");
    PanelZoom->setGeometry(90, 43, 341, 27);
    PanelRuler = Panel(this, "PanelRuler");
    PanelRuler->resize(120, 24);
    // The bar of the scale ruler: a bracket open at the top, stretched to the
    // length the page reports.
    Label(PanelRuler, "imgRuler")->setStyleSheet(QStringLiteral("border: 2px solid #666666; border-top: none"));
    Label(PanelRuler, "lblRuler")->setStyleSheet(QStringLiteral("color: #666666"));
    SearchPanel = Panel(this, "SearchPanel");
    // The magnifier that opens the search window; its hint names the key.
    Image5 = Label(SearchPanel, "Image5");
    Image5->setPixmap(MenuPicture(kSearchPicture));
    Image5->setCursor(Qt::PointingHandCursor);
    PanelNewTip = Panel(this, "PanelNewTip");
    PanelNewTip->setStyleSheet(QStringLiteral("background: #FFFF9B"));
    Label(PanelNewTip, "lblNewTip");
    PanelNewTip->hide();
    CreateElevationPanel();
}

// The round-trip panel: loop or route, then the start and end locations,
// each step with its Cancel.
void TFormMapsWindow::CreateRoundTripPanel()
{
    panelTouristicRoute = Panel(this, "panelTouristicRoute");
    pnlTR0 = Panel(panelTouristicRoute, "pnlTR0");
    auto *roundTrip = new QRadioButton(QStringLiteral("Round &trip"), pnlTR0);
    roundTrip->setObjectName(QStringLiteral("RadioButton1"));
    roundTrip->setChecked(true);
    auto *route = new QRadioButton(QStringLiteral("&Route"), pnlTR0);
    route->setObjectName(QStringLiteral("RadioButton2"));
    route->move(0, 24);
    auto *ok = new QPushButton(QStringLiteral("OK"), pnlTR0);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->move(0, 52);
    auto *cancel = Button2 = new QPushButton(QStringLiteral("Cancel"), pnlTR0);
    cancel->setObjectName(QStringLiteral("Button2"));
    cancel->move(90, 52);
    pnlTR0->resize(180, 84);
    pnlTR1 = Panel(panelTouristicRoute, "pnlTR1");
    Label8 = Label(pnlTR1, "Label8", QStringLiteral("Double click on the map to define your start location"));
    auto *cancel1 = Button3 = new QPushButton(cancel->text(), pnlTR1);
    cancel1->setObjectName(QStringLiteral("Button3"));
    cancel1->move(0, 24);
    pnlTR1->resize(kTouristicPanelWidth, 56);
    pnlTR2 = Panel(panelTouristicRoute, "pnlTR2");
    Label9 = Label(pnlTR2, "Label9", QStringLiteral("Double click on the map to define your end location"));
    auto *cancel2 = Button4 = new QPushButton(cancel->text(), pnlTR2);
    cancel2->setObjectName(QStringLiteral("Button4"));
    cancel2->move(0, 24);
    pnlTR2->resize(kTouristicPanelWidth, 56);
    pnlTR1->move(0, pnlTR0->y());
    pnlTR2->move(0, pnlTR0->y());
    pnlTR1->hide();
    pnlTR2->hide();
    panelTouristicRoute->resize(kTouristicPanelWidth, pnlTR0->y() + pnlTR0->height() + 10);
    panelTouristicRoute->move(0, kBarSize + 4);
    panelTouristicRoute->hide();
    connect(ok, &QPushButton::clicked, this, &TFormMapsWindow::Button1Click);
    for (QPushButton *button : {cancel, cancel1, cancel2})
        connect(button, &QPushButton::clicked, this, &TFormMapsWindow::Button2Click);
    // While the round-trip panel shows, Escape is its Cancel, wherever the
    // focus is in the main window (the list, the map, the panel itself).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), panelTouristicRoute);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TFormMapsWindow::Button2Click);
    // While the loop-or-route choice shows, Enter is its OK.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *enter = new QShortcut(keys, pnlTR0);
        enter->setContext(Qt::WindowShortcut);
        connect(enter, &QShortcut::activated, this, &TFormMapsWindow::Button1Click);
    }
}

// Covers: the redraw cover over the browser, the wait panel over all.
void TFormMapsWindow::CreateCovers()
{
    PanelHideBrowser = Panel(this, "PanelHideBrowser");
    PanelHideBrowser2 = Panel(this, "PanelHideBrowser2");
    PanelHideBrowser2->hide();
    PanelWait = Panel(this, "PanelWait");
    ImageLogoWait = Label(PanelWait, "ImageLogoWait", QStringLiteral("Vexa"));
    LabelWait = Label(PanelWait, "LabelWait");
    LabelMapSize = Label(this, "LabelMapSize");
    LabelMapSize->clear();
    LabelMapSize->lower();
}

// The window's buttons, keys and page reports.
void TFormMapsWindow::ConnectWindowCommands()
{
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormMapsWindow::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormMapsWindow::SpeedButton2Click);
    // Alt+Enter in the map shows the file's properties.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this] { services_.RouteFiles->M_File_PropertiesClick(nullptr); });
    }
    connect(Chromium1, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            Chromium1DocumentAvailableInMainFrame();
    });
    // The page's own reports of its loaded map and its painted hand-over are
    // answered at once, the loading cover going in the same event.
    connect(
        Chromium1, &ChromiumBrowser::pageReported, this, [this](const QString &field) { AnswerPageReport(field, 0); },
        Qt::QueuedConnection);
}

// The window's size, wait, redraw-cover and new-tip timers.
void TFormMapsWindow::CreateTimers()
{
    SizeTimer = new QTimer(this);
    SizeTimer->setObjectName(QStringLiteral("SizeTimer"));
    SizeTimer->setInterval(1000);
    connect(SizeTimer, &QTimer::timeout, this, &TFormMapsWindow::SizeTimerTimer);
    // Its tick waits for the page: a TTimer leaves out a tick that comes
    // during that wait.
    TimerPanelWait = new TTimer(this);
    TimerPanelWait->setObjectName(QStringLiteral("TimerPanelWait"));
    TimerPanelWait->setInterval(kPanelWaitMs);
    connect(TimerPanelWait, &QTimer::timeout, this, &TFormMapsWindow::TimerPanelWaitTimer);
    auto *hideBrowser = new RefreshTimer(this);
    TimerHideBrowser = hideBrowser;
    TimerHideBrowser->setObjectName(QStringLiteral("TimerHideBrowser"));
    TimerHideBrowser->setInterval(100);
    connect(hideBrowser, &RefreshTimer::refresh, this, &TFormMapsWindow::TimerHideBrowserTimer);
    TimerNewTip = new QTimer(this);
    TimerNewTip->setObjectName(QStringLiteral("TimerNewTip"));
    TimerNewTip->setInterval(50);
}

void TFormMapsWindow::Translate()
{
    FormInTaal(this, false);
    Button3->setText(Button2->text());
    Button4->setText(Button2->text());
    // The step texts sit whole in the middle of the round-trip panel, which
    // grows for a long text; each step's Cancel stands centred below its text.
    Label8->adjustSize();
    Label9->adjustSize();
    const int width = std::max({kTouristicPanelWidth, Label8->width() + 20, Label9->width() + 20});
    panelTouristicRoute->resize(width, panelTouristicRoute->height());
    for (const auto &[step, text, cancel] :
         {std::tuple{pnlTR1, Label8, Button3}, std::tuple{pnlTR2, Label9, Button4}}) {
        step->resize(width, step->height());
        text->move((width - text->width()) / 2, text->y());
        cancel->move((width - cancel->width()) / 2, cancel->y());
    }
    panelTouristicRoute->move((this->width() + PanelButtonsOnLeft->width() - width) / 2,
                              panelTouristicRoute->y());
}

void TFormMapsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // An open elevation panel takes a third of the map the new size leaves.
    if (document_.PanelElevation.Tag == 1)
        elevationHeight_ = ElevationResizeHeight(height() - kBarSize - elevationHeight_);
    FormResize();
}

void TFormMapsWindow::FormResize()
{
    Panel1->setGeometry(0, 0, width(), kBarSize);
    // An open elevation panel lies along the bottom, below the map.
    elevationLaidOut_ = document_.PanelElevation.Tag == 1 && document_.PanelElevation.Visible;
    const int below =
        elevationLaidOut_ ? std::clamp(elevationHeight_, 0, std::max(height() - kBarSize, 0)) : 0;
    PanelButtonsOnLeft->setGeometry(0, kBarSize, kBarSize, height() - kBarSize - below);
    CEFWindowParent1->setGeometry(kBarSize, kBarSize, width() - kBarSize, height() - kBarSize - below);
    PlaceElevationPanel();
    PanelWait->setGeometry(rect());
    PanelWaitResize();

    SpeedButton1->move(Panel1->width() - SpeedButton1->width() - 5, (kBarSize - SpeedButton1->height()) / 2);
    // With its own close glyph on every tab the full-screen button may lie
    // over the bar's close button; plain tabs need the bar's.
    const int left =
        state_.PageControl1.OwnerDraw ? SpeedButton1->x() : SpeedButton1->x() - SpeedButton1->width() + 1;
    SpeedButton2->move(left, SpeedButton1->y());
    SpeedButton2->raise();
    panelTouristicRoute->move((width() + PanelButtonsOnLeft->width() - panelTouristicRoute->width()) / 2,
                              panelTouristicRoute->y());
    PanelMap->move(SpeedButton1->x() + SpeedButton1->width() - PanelMap->width(), 43);
    PanelZoom->move(PanelMap->x() - 4 - PanelZoom->width(), PanelZoom->y());
    PanelRuler->move(kBarSize + 4, Panel1->height() + PanelButtonsOnLeft->height() - PanelRuler->height());
    SearchPanel->move(SpeedButtonSearch->x(), SpeedButtonSearch->y() + Panel1->height());
    lblSpeed->move(lblClickOnMap->pos());
    lblRemTime->move(lblSpeed->x() + 72, lblSpeed->y());
}

void TFormMapsWindow::ShowRuler()
{
    auto *bar = PanelRuler->findChild<QLabel *>(QStringLiteral("imgRuler"));
    auto *text = PanelRuler->findChild<QLabel *>(QStringLiteral("lblRuler"));
    if (!bar || !text)
        return;
    // No ruler until the page has reported one.
    bar->setVisible(document_.imgRuler.Width > 0);
    if (document_.imgRuler.Width <= 0)
        return;
    const int height = PanelRuler->height();
    if (text->text() != document_.lblRuler.Caption) {
        text->setText(document_.lblRuler.Caption);
        text->adjustSize();
    }
    bar->setGeometry(document_.imgRuler.Left, height / 2 - 4, document_.imgRuler.Width, 8);
    text->move(document_.lblRuler.Left, (height - text->height()) / 2);
    // The panel ends after the distance; the label's own font may be a
    // little wider than the one the width was reckoned with.
    const int width = std::max(document_.PanelRuler.Width, text->x() + text->width() + 4);
    if (PanelRuler->width() != width)
        PanelRuler->resize(width, height);
}

void TFormMapsWindow::PanelWaitResize()
{
    ImageLogoWait->adjustSize();
    LabelWait->adjustSize();
    const int top = (PanelWait->height() - ImageLogoWait->height()) / 2 - LabelWait->height();
    ImageLogoWait->move((PanelWait->width() - ImageLogoWait->width()) / 2, top);
    LabelWait->move((PanelWait->width() - LabelWait->width()) / 2, top + ImageLogoWait->height());
}

void TFormMapsWindow::AnswerPageReport(const QString &field, int attempt)
{
    // A report that comes while the program cannot answer it (a tick, a busy
    // dialog or a nested wait runs) is tried again shortly, for about one
    // tick of the page event pump, which finds it after that.
    constexpr int kRetryMs = 20;
    constexpr int kAttempts = 25;
    QPointer<TFormMapsWindow> alive(this);
    const bool answered = services_.MapPage->PageReported(&document_, field);
    if (!alive)
        return;
    ShowDocument();
    if (!answered && attempt < kAttempts)
        QTimer::singleShot(kRetryMs, this, [this, field, attempt] { AnswerPageReport(field, attempt + 1); });
}

void TFormMapsWindow::ShowDocument()
{
    const bool covered = !PanelWait->isHidden();
    Show(PanelWait, document_.PanelWait);
    if (covered && PanelWait->isHidden()) {
        StageLog(QStringLiteral("tab %1 cover gone").arg(document_.Tag));
        // What the page holds for the program now (its calculation state,
        // its distance) is read at once, not at the pump's next tick.
        services_.MainWindow->TickTimerSoon(QStringLiteral("TimerReceiveData"));
    }
    if (LabelWait->text() != document_.PanelWait.Caption) {
        LabelWait->setText(document_.PanelWait.Caption);
        PanelWaitResize();
    }
    Show(PanelHideBrowser, document_.PanelHideBrowser);
    Show(PanelButtonsOnTop, document_.PanelButtonsOnTop);
    Show(PanelElevation, document_.PanelElevation);
    ShowElevation();
    Show(PanelZoom, document_.PanelZoom);
    Show(PanelRuler, document_.PanelRuler);
    ShowRuler();
    Show(SearchPanel, document_.SearchPanel);
    Show(SpeedButtonSearch, document_.SpeedButtonSearch);
    // The search button is yellow while it can be used, button-coloured when
    // the document has no map search.
    const char *searchColour =
        document_.SpeedButtonSearch.Enabled ? "background: yellow" : "background: palette(button)";
    if (SpeedButtonSearch->styleSheet() != QLatin1String(searchColour))
        SpeedButtonSearch->setStyleSheet(QLatin1String(searchColour));
    ShowMapToolBar();
    Show(lblClickOnMap, document_.lblClickOnMap);
    // The full-screen button shows the restore picture while the map fills
    // the main window.
    if (SpeedButton2->property("Glyph").toString() != document_.SpeedButton2.Glyph) {
        SpeedButton2->setProperty("Glyph", document_.SpeedButton2.Glyph);
        SpeedButton2->setIcon(style()->standardIcon(document_.SpeedButton2.Glyph == u"ImgNormal"
                                                        ? QStyle::SP_TitleBarNormalButton
                                                        : QStyle::SP_TitleBarMaxButton));
    }
    // Centring on the selected point: a command, enabled only once built.
    SpeedButton19->setEnabled(document_.SpeedButton19.Enabled && IsBuiltCommand(SpeedButton19));
    // The hint names the selected point: shown as it stands.
    if (!document_.SpeedButton19.Hint.isNull()) {
        const QString hint = PlainToolTip(document_.SpeedButton19.Hint);
        if (SpeedButton19->toolTip() != hint)
            SpeedButton19->setToolTip(hint);
    }
    lblClickOnMap->setText(document_.lblClickOnMap.Caption);
    lblClickOnMap->adjustSize();
    lblClickOnMap->move(document_.lblClickOnMap.Left > 0
                            ? document_.lblClickOnMap.Left
                            : PanelButtonsOnTop->x() + PanelButtonsOnTop->width() + 2,
                        (kBarSize - lblClickOnMap->height()) / 2);
    const StateControl *results[] = {&document_.SpeedButton7,  &document_.SpeedButton8,
                                     &document_.SpeedButton9,  &document_.SpeedButton10,
                                     &document_.SpeedButton11, &document_.SpeedButton12,
                                     &document_.SpeedButton13, &document_.SpeedButton14};
    for (qsizetype i = 0; i < ResultButtons.size(); ++i)
        Show(ResultButtons[i], *results[i]);
    document_.ProgressBarWP.Max = ProgressBarMaximum(document_.ListView1.Count());
    ProgressBarWP->setMaximum(document_.ProgressBarWP.Max);
    if (ProgressBarWP->value() != document_.ProgressBarWP.Position) {
        ProgressBarWP->setValue(document_.ProgressBarWP.Position);
        ProgressBarWP->repaint();
    }
    PanelProgressBar->move(lblClickOnMap->x(), (kBarSize - PanelProgressBar->height()) / 2);
    Show(PanelProgressBar, document_.PanelProgressBar);
    if (document_.PanelProgressBar.Visible)
        PanelProgressBar->raise();
    // The ride-along's speed and remaining time, each as wide as its text.
    Show(lblSpeed, document_.lblSpeed);
    lblSpeed->setText(document_.lblSpeed.Caption);
    lblSpeed->adjustSize();
    Show(lblRemTime, document_.lblRemTime);
    lblRemTime->setText(document_.lblRemTime.Caption);
    lblRemTime->adjustSize();
    if (!document_.TimerPanelWait.Enabled)
        TimerPanelWait->stop();
    // The map size changed: the browser's zoom first, then the size to the page.
    if (document_.SizeTimer.Enabled) {
        document_.SizeTimer.Enabled = false;
        if (Chromium1)
            Chromium1->setZoomFactor(ZoomFactorForLevel(document_.BrowserZoomLevel));
        sizeTag_ = document_.SizeTimer.Tag;
        SizeTimer->start();
    }
    if (document_.PanelHideBrowser.Visible)
        PanelHideBrowser->raise();
    if (document_.PanelWait.Visible)
        PanelWait->raise();
}

void TFormMapsWindow::PopupMapMenu(const QString &menuName, const QPoint &at)
{
    if (menuName == PopupMenuPermanentRoute->objectName()) {
        M_PopRoute_Name->setText(document_.M_PopRoute_Name.Caption);
        M_PopRoute_Name->setVisible(document_.M_PopRoute_Name.Visible);
        M_PopRoute_Video->setVisible(document_.M_PopRoute_Video.Visible);
        PopupMenuPermanentRoute->popup(at);
    } else if (menuName == PopupMenuRightMouseClick->objectName()) {
        PopupMenuRightMouseClick->popup(at);
    }
}

void TFormMapsWindow::TimerHideBrowserTimer()
{
    if (document_.TimerHideBrowser.Enabled && CEFWindowParent1 &&
        PanelHideBrowser->x() != CEFWindowParent1->x())
        PanelHideBrowser->setGeometry(CEFWindowParent1->geometry());
    ShowDocument();
}

void TFormMapsWindow::FreeBrowser()
{
    TimerHideBrowser->stop();
    SizeTimer->stop();
    hide();
    document_.Chromium1 = nullptr;
    document_.CEFWindowParent1 = nullptr;
    if (CEFWindowParent1)
        CEFWindowParent1->deleteLater();
    if (Chromium1)
        Chromium1->deleteLater();
    CEFWindowParent1 = nullptr;
    Chromium1 = nullptr;
}

void TFormMapsWindow::SpeedButton1Click()
{
    tabs_.CloseDocument(document_);
}

void TFormMapsWindow::SpeedButton2Click()
{
    services_.RouteFiles->M_File_MaximizeClick(SpeedButton2);
}

void TFormMapsWindow::Chromium1DocumentAvailableInMainFrame()
{
    // The local notice page has no map page to size.
    if (document_.lblBrowserTag.Tag == 1 || !Chromium1 || !Chromium1->browserCreated())
        return;
    const int mapSize = DocumentAvailableMapSize();
    if (state_.CurrentFormMaps && state_.CurrentFormMaps->Chromium1)
        state_.CurrentFormMaps->Chromium1->setZoomFactor(ZoomFactorForLevel(mapSize - 2));
    sizeTag_ = mapSize;
    SizeTimer->start();
}

void TFormMapsWindow::SizeTimerTimer()
{
    SizeTimer->stop();
    if (!SizeTimerTick(state_, sizeTag_))
        SizeTimer->start();
}

void TFormMapsWindow::TimerPanelWaitTimer()
{
    if (TimerPanelWaitTick(state_, document_)) {
        TimerPanelWait->stop();
        ShowDocument();
    } else {
        TimerPanelWait->setInterval(kPanelWaitAgainMs);
    }
}

void TFormMapsWindow::Button1Click()
{
    pnlTR1->show();
    pnlTR0->hide();
    panelTouristicRoute->resize(panelTouristicRoute->width(), pnlTR1->y() + pnlTR1->height() + 10);
    PanelButtonsOnLeft->setEnabled(true);
    if (CEFWindowParent1)
        CEFWindowParent1->setEnabled(true);
    PanelHideBrowser2->hide();
}

void TFormMapsWindow::Button2Click()
{
    tabs_.Button2Click(document_);
}

void TFormMapsWindow::NewTip()
{
    mySetFieldValue(document_.MapPage(), QStringLiteral("prepnewtip"), QStringLiteral("1"));
    auto *label = PanelNewTip->findChild<QLabel *>(QStringLiteral("lblNewTip"));
    label->setText(GetText(QStringLiteral("Messages"), QStringLiteral("M74"),
                           QStringLiteral("Double click on the map to create a new Vexa tip.")));
    label->adjustSize();
    PanelNewTip->resize(label->width() + 16, label->height() * 2);
    label->move(8, (PanelNewTip->height() - label->height()) / 2);
    SetTag(TimerNewTip, 0);
    TimerNewTip->start();
    // Moving the pointer has no effect where the desktop forbids it (Wayland).
    if (CEFWindowParent1)
        QCursor::setPos(CEFWindowParent1->mapToGlobal(QPoint(100, 15)));
}

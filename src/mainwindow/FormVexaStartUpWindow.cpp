// The main window's side of its start-up (StartUpWindow) and of the hand-over
// from other instances (HandOverWindow): the steps the start-up asks of the
// window, and the documents of the start opened on their events.
#include "FormVexa.h"
#include "HousekeepingWindow.h"
#include "MenuAccessKeys.h"
#include "RefreshTimer.h"

#include "ApplicationEvents.h"
#include "BuiltCommands.h"
#include "DocumentWaypointLists.h"
#include "ExpandWaypoints.h"
#include "FavouritesPanelWindow.h"
#include "FormBusy.h"
#include "FormVexaState.h"
#include "FoundationLink.h"
#include "HelpMenus.h"
#include "MainWindowCommands.h"
#include "MainWindowFieldsWindow.h"
#include "MenuIcons.h"
#include "OverlayMenus.h"
#include "PointListWindow.h"
#include "ProxyLogin.h"
#include "RecentFiles.h"
#include "Services.h"
#include "ShutDown.h"
#include "StageLog.h"
#include "StartUp.h"
#include "StreetView.h"
#include "ToolsMenu.h"
#include "document/DocumentTabsWindow.h"
#include "document/FormMapsWindow.h"
#include "document/MapToolBar.h"
#include "document/OpenDocumentsBackup.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "ControlTag.h"
#include "Dialogs.h"
#include "Extra.h"
#include "FormInTaal.h"
#include "InetFile.h"
#include "InputState.h"
#include "ListKeys.h"
#include "OsWrappers.h"
#include "PlainText.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "Shell.h"
#include "WaitSign.h"
#include "WindowPlacement.h"
#include "WindowTranslation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// --- StartUpWindow --------------------------------------------------------

void TFormVexa::setChecked(const QString &name, bool checked)
{
    // An action of this name goes before a button of the same name; an unknown name is ignored.
    // setCheckable has to come first, because Qt ignores setChecked on an item that is not
    // checkable.
    if (auto *item = findChild<QAction *>(name)) {
        item->setCheckable(true);
        item->setChecked(checked);
    } else if (auto *button = findChild<QAbstractButton *>(name)) {
        button->setCheckable(true);
        button->setChecked(checked);
    }
}

void TFormVexa::setEnabled(const QString &name, bool enabled)
{
    // Actions are tried first here too, but after them any widget will do, not just a button.
    if (auto *item = findChild<QAction *>(name))
        item->setEnabled(enabled);
    else if (auto *widget = findChild<QWidget *>(name))
        widget->setEnabled(enabled);
}

void TFormVexa::setDown(const QString &name, bool down)
{
    // A pressed button is represented by the checked state, so down and checked are one and the
    // same here.
    setChecked(name, down);
}

void TFormVexa::prepareHiddenBrowsers()
{
    setupChromiumBrowser(ChromiumVexaMain, CEFWindowParentVexaMain, BrowserAlign::None, false, QString());
    setupChromiumBrowser(ChromiumAds, CEFWindowParentAds, BrowserAlign::Client, true, QString());
}

void TFormVexa::showProxyLogin(const QString &address)
{
    // One login window at a time: while the pointer is set, a further request is ignored together
    // with its address.
    if (FormProxyLogin)
        return;
    FormProxyLogin = new TFormProxyLogin(address, state_.BrowserProxyReady);
    FormProxyLogin->show();
}

void TFormVexa::setSimpleTabs(bool simple)
{
    simpleTabs_ = simple;
    // Plain tabs have no close glyphs.
    state_.PageControl1.OwnerDraw = !simple;
}

void TFormVexa::translate()
{
    FormInTaal(this, true, TranslatedDocuments());
}

// This may be called more than once; the first call creates the handler and later calls keep it.
// Until then HintsChange does nothing.
void TFormVexa::installApplicationEvents()
{
    // The error handler is the application object's own (VexaApplication).
    if (!applicationEvents_)
        applicationEvents_ = new ApplicationEvents(*this, state_, services_);
}

void TFormVexa::ActivateShortCut(const QString &keyText)
{
    ::ActivateShortCut(Commands, MainMenu1, this, keyText);
}

void TFormVexa::HintsChange()
{
    if (applicationEvents_)
        applicationEvents_->HintsChange();
}

void TFormVexa::prepareControls(const QString &year)
{
    // Each of the three shortcuts is set if its item exists. Key_Return is the main Enter key; Qt
    // reports the one on the number pad as Key_Enter.
    if (auto *item = findChild<QAction *>("M_Waypoint_SearchInList"))
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    if (auto *item = findChild<QAction *>("M_File_Properties"))
        item->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    if (auto *item = findChild<QAction *>("M_File_NextFile"))
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    // The year is stored before AddYearToNotice runs, since that call is not given it.
    noticeYear_ = year;
    AddYearToNotice();
    // Unlike the menu items above, these two widgets must exist: they are used without a check.
    auto *label10a = findChild<QWidget *>("Label10a");
    auto *edit2 = findChild<QWidget *>("Edit2");
    label10a->hide();
    edit2->hide();
    // The edit field is put against the right edge of the label and keeps its height on the form.
    // A label at x = 10 with a width of 60 puts it at x = 70. Hidden widgets keep their geometry,
    // so this works before they are shown.
    edit2->move(label10a->x() + label10a->width(), edit2->y());
    // An empty name leaves the list's font as it is. Otherwise just the family changes; size and
    // style come from the present font.
    if (!state_.lblListView1Font.isEmpty()) {
        QFont font = ListView1->font();
        font.setFamily(state_.lblListView1Font);
        ListView1->setFont(font);
    }
}

int TFormVexa::Splitter1Left() const
{
    // The first pane's width is the position of the splitter bar. value(0) gives 0 for a splitter
    // without panes, where an index would fail.
    return Splitter1->sizes().value(0);
}

int TFormVexa::Splitter2Top() const
{
    return Splitter2->sizes().value(0);
}

void TFormVexa::arrangeLists(int listWidth, int locationsHeight, bool showFavourites)
{
    // The total is at least one more than the list's width, so the second pane never gets 0 or
    // less; a size of 0 would make QSplitter hide it. With a width of 1000 and a list of 250 the
    // panes get 250 and 750; with a splitter still 0 wide they get 250 and 1.
    const int total = std::max(Splitter1->width(), listWidth + 1);
    Splitter1->setSizes({listWidth, total - listWidth});
    // The same rule for the heights of the locations and the pane below them.
    const int height = std::max(Splitter2->height(), locationsHeight + 1);
    Splitter2->setSizes({locationsHeight, height - locationsHeight});
    PanelFav->setVisible(showFavourites);
}

void TFormVexa::prepareMenuImages(const QString &trackColour)
{
    MenuImages(trackColour);
}

QString TFormVexa::clipboardText() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard, or with one that holds no text, the result is empty.
    return clipboard ? clipboard->text() : QString();
}

void TFormVexa::prepareNamesBrowser(const QString &page)
{
    setupChromiumBrowser(Chromium1, CEFWindowParent1, BrowserAlign::None, false, page);
}

void TFormVexa::ZetOmgevingOpNul(bool clearLists)
{
    ::ZetOmgevingOpNul(state_, *this, clearLists);
    // The reset changes the state, so the controls are brought in line with it afterwards.
    ShowControlState();
}

void TFormVexa::arrangeLogoAndSearch()
{
    SearchPanel->show();
    ImageLogo->setEnabled(false);
    PanelLogo->show();
    if (auto *row = qobject_cast<QHBoxLayout *>(PanelButtons->layout())) {
        const int at = row->indexOf(btnAdvertize);
        // The gap is added just when Panel8 stands directly before the button. Once it is there,
        // the item before the button is a spacer without a widget, so a second call adds no second
        // gap. The test for above 0 covers both a button that is not in the row (-1) and one that
        // stands first.
        if (at > 0 && row->itemAt(at - 1)->widget() == Panel8)
            row->insertSpacing(at, 8);
    }
}

QRect TFormVexa::workArea() const
{
    // The window's own screen goes first, then the primary one. With no screen at all, a fixed
    // area of 1024 by 768 keeps the placing sums usable.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TFormVexa::placeWindow(const QRect &bounds, bool maximised)
{
    // The bounds are set before the state, so that a maximised window has them as its normal size
    // to return to.
    move(bounds.topLeft());
    resize(bounds.size());
    if (!IsActiveInWine())
        LocateOnDesktop(this, false);
    setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
}

void TFormVexa::startBackupTimer(int intervalMs, int tag)
{
    // The interval and the Tag are set before the start, so that the first tick already finds
    // both.
    TimerBackup->setInterval(intervalMs);
    TimerBackup->Tag = tag;
    TimerBackup->start();
}

void TFormVexa::enablePollingTimers()
{
    for (TTimer *t : {Timer1, TimerCheckNavCloud, TimerReceiveData})
        t->start();
    // The advertising button blinks only while its command works.
    if (IsBuiltCommand(btnAdvertize))
        TimerAdvertize->start();
    // From here on nested waits pause the polling timers.
    RegisterPollingTimers(this);
    pollingRegistered_ = true;
    controlStateTimer_->start();
    // This is set before the documents are opened: the call below is queued and runs after this
    // method has returned to the event loop.
    startUpDone_ = true;
    StageLog(QStringLiteral("start-up done"));
    // The documents of the start (the file of the command line, the files
    // handed over meanwhile, the empty document) open as soon as the window
    // is ready; a file handed over later opens as soon as it is there.
    QMetaObject::invokeMethod(this, &TFormVexa::openStartUpDocuments, Qt::QueuedConnection);
    // The watcher is made once, and just when the folder to watch is known.
    if (!handOverWatcher_ && !PadDocCaption.isEmpty()) {
        handOverWatcher_ = new QFileSystemWatcher({PadDocCaption}, this);
        connect(handOverWatcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
            // The signal comes for any change in the folder, so it is checked that a file is
            // really waiting. The opening is queued to keep it out of the watcher's signal.
            if (FileWaitingInDataFolder())
                QMetaObject::invokeMethod(this, &TFormVexa::pickUpHandedOverFile, Qt::QueuedConnection);
        });
    }
}

void TFormVexa::openStartUpDocuments()
{
    // A busy window leaves them to the housekeeping tick.
    if (StartUpDocuments(state_, services_, *housekeeping_))
        pickUpHandedOverFile();
}

void TFormVexa::pickUpHandedOverFile()
{
    // The documents of the start come first; the download hand-over of a web
    // page is the housekeeping tick's.
    if (state_.BestandOpstartenTag == 0 || state_.ModalWindowActive != 0)
        return;
    // One file is opened per call. If another is waiting, the method queues itself again, so the
    // event loop runs between two files and the conditions above are tested anew for each. The
    // name in the branch below is joined to the folder without a separator, so PadDocCaption must
    // end in one.
    if (OpenThisFile(state_, services_, *housekeeping_) && FileWaitingInDataFolder())
        QMetaObject::invokeMethod(this, &TFormVexa::pickUpHandedOverFile, Qt::QueuedConnection);
    else if (QFileInfo::exists(PadDocCaption + QStringLiteral("VexaWeb3.get")))
        Timer1->tickSoon();
}

// --- HandOverWindow -------------------------------------------------------

void TFormVexa::setTimer1Enabled(bool on)
{
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

void TFormVexa::restoreRequested()
{
    // A minimised window has to be shown again before it can be raised; it comes back maximised,
    // whatever its size was before.
    if (QWidget::isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

bool TFormVexa::PageControl1Visible() const
{
    // The document model's tab strip; the widget shows it.
    return state_.PageControl1.Visible;
}

void TFormVexa::M_Extra_TIMClick(QObject *)
{
    ::M_Extra_TIMClick(state_, services_);
    // The list is refreshed after the command so that it shows the points as the command left
    // them. The command may run before the list exists, hence the check.
    if (pointList_)
        pointList_->Refresh();
}

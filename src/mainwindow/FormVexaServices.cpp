// The main window's part of the services (ServicesMainWindow), which its
// constructor installs.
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

// The main window's own operations as the other parts reach them: the tabs,
// the timers by name and the point list. What is not built yet keeps the
// recording default.
class TFormVexa::MainWindowServices : public ServicesMainWindow
{
public:
    // The window is held by reference, so this object must not be used once the window is gone.
    explicit MainWindowServices(TFormVexa &window) : window_(window) {}

    void ActivateTab(TTabSheet *sheet) override
    {
        // A sheet is known to the window by its Tag, the tab number. A null sheet activates
        // nothing.
        if (sheet)
            window_.ActivateTab(sheet->Tag);
    }
    int AddTab(bool wait) override { return window_.AddTab(wait); }
    void RemoveTab(int tabNumber) override { window_.RemoveTab(tabNumber); }
    void ShowTab(int tabNumber) override { window_.Tabs().ShowTab(tabNumber); }
    void SetTabCaption(int tabNumber, const QString &caption) override
    {
        window_.Tabs().SetCaption(tabNumber, caption);
    }
    void WriteRecentFilesMenu() override { window_.WriteRecentFilesMenu(); }
    bool WindowEnabled() override { return window_.isEnabled(); }
    QString MenuShortCutText(const QString &itemName) override
    {
        // The search goes by object name through all descendants of the window. An unknown name
        // and an item without a shortcut both give an empty string, so the caller cannot tell them
        // apart. PortableText gives the same key names whatever the language of the user, such as
        // Ctrl+F.
        const QAction *item = window_.findChild<QAction *>(itemName);
        return item ? item->shortcut().toString(QKeySequence::PortableText) : QString();
    }
    void BringToFront(int windowState) override
    {
        // 2 maximises and 1 gives the normal size. Any other value leaves the window state alone
        // and just raises and activates the window.
        if (windowState == 2)
            window_.showMaximized();
        else if (windowState == 1)
            window_.showNormal();
        window_.raise();
        window_.activateWindow();
    }
    // The screen cursor: one hourglass for the whole application, whatever
    // number of operations asked for it.
    void ShowHourglass(bool on) override
    {
        // Qt keeps override cursors on a stack. Switching on pushes a wait cursor unless one is
        // already on top, so a second request adds nothing.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        if (on) {
            if (!cursor || cursor->shape() != Qt::WaitCursor)
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // repaint draws at once instead of through the event loop, which a long operation may
            // not reach for a while.
            window_.repaint();
            return;
        }
        // Each restore takes one cursor off the stack, so the loop empties it. A single call with
        // false therefore ends the hourglass after any number of requests, and also drops override
        // cursors that other code had set.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    void EnDisAble(bool on) override { window_.EnDisAble(on); }
    // The leading :: is needed: inside this class the plain name finds the member, and the call
    // would run this method again without end.
    void ShowBusyMsg(bool show) override { ::ShowBusyMsg(show); }
    void ShowBusyMsgSaying(const QString &text) override { ::ShowBusyMsg(true, text); }
    void SetBusyProgress(int position, int maximum) override { ::SetBusyProgress(position, maximum); }
    void ShowProgressPanel(QWidget *over, const QString &title, int maximum) override
    {
        // There is one progress panel for the whole application, and it moves to the window it has
        // to cover. Without a window given it stands on the main window. The labels, the bar and
        // the button are used without a null check, so the panel must keep children of these
        // names.
        QWidget *panel = window_.Panel7;
        QWidget *host = over ? over : &window_;
        // setParent hides a widget and resets its position, which is why the placing and the show
        // come after it.
        if (panel->parentWidget() != host)
            panel->setParent(host);
        panel->findChild<QLabel *>(QStringLiteral("Label6"))->setText(title);
        panel->findChild<QLabel *>(QStringLiteral("Label9"))->clear();
        auto *bar = panel->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        // A negative maximum counts as 0. With the range 0 to 0 Qt shows a busy indicator instead
        // of a share done.
        bar->setRange(0, qMax(0, maximum));
        bar->setValue(0);
        // This makes the button usable again but leaves its Tag as it was. A cancel from an
        // earlier run stays set until ResetProgressPanelCancel clears it.
        panel->findChild<QToolButton *>(QStringLiteral("btnCancel"))->setEnabled(true);
        // The panel is centred in the host's own coordinates: a panel 300 wide on a host 800 wide
        // gets x = 250. A panel larger than its host gets a negative offset and sticks out evenly
        // on both sides.
        panel->move((host->width() - panel->width()) / 2, (host->height() - panel->height()) / 2);
        panel->show();
        panel->raise();
        panel->repaint();
    }
    void SetProgressPanelItem(const QString &item) override
    {
        window_.Panel7->findChild<QLabel *>(QStringLiteral("Label9"))->setText(item);
        // Drawn at once, so the item's name shows even when the caller goes on working without
        // returning to the event loop.
        window_.Panel7->repaint();
    }
    void StepProgressPanel() override
    {
        auto *bar = window_.Panel7->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
        // The step stops at the maximum: with a maximum of 10, a step from 9 gives 10 and a
        // further step stays at 10. More steps than announced are therefore harmless to the bar.
        bar->setValue(qMin(bar->value() + 1, bar->maximum()));
        window_.Panel7->repaint();
    }
    void HideProgressPanel() override
    {
        window_.Panel7->hide();
        // Qt deletes children with their parent, so the panel goes back to the main window before
        // the host it covered can be destroyed.
        if (window_.Panel7->parentWidget() != &window_)
            window_.Panel7->setParent(&window_);
    }
    // The panel may stand on another window: its button is found in it.
    void ResetProgressPanelCancel() override
    {
        SetTag(window_.Panel7->findChild<QToolButton *>(QStringLiteral("btnCancel")), 0);
    }
    bool ProgressPanelCancelled() override
    {
        // The cancel is kept in the button's Tag: 1 means cancelled, and ResetProgressPanelCancel
        // puts it back to 0. Reading it does not clear it.
        return TagOf(window_.Panel7->findChild<QToolButton *>(QStringLiteral("btnCancel"))) == 1;
    }
    void Menu_Weergeven() override { window_.Menu_Weergeven(); }
    void EnableEnvironment(bool on, bool exceptMap) override { window_.EnableEnvironment(on, exceptMap); }
    void ZetOmgevingOpNul(bool clearLists) override { window_.ZetOmgevingOpNul(clearLists); }
    bool BestandsGrootteOK(bool forceProperFormat) override
    {
        return window_.BestandsGrootteOK(forceProperFormat);
    }
    bool ActieBijTeGrootBestand(bool always) override { return window_.ActieBijTeGrootBestand(always); }
    void FocusPointList() override
    {
        // isVisible is also false when a window or panel around the list is hidden. In that case,
        // or with the panel disabled, the focus stays where it is.
        if (window_.PanelList->isEnabled() && window_.PanelList->isVisible())
            window_.ListView1->setFocus();
    }
    bool CloseDocument(TFormMaps *form) override
    {
        // False means that nothing was closed: there was no document, or the tabs did not carry
        // out the close.
        if (!form)
            return false;
        FormVexaState &state = window_.state_;
        // The number of pages is taken before the close, since the wait below recognises the
        // removal by a different count.
        const int before = int(state.PageControl1.Pages.size());
        if (!window_.Tabs().CloseDocument(*form))
            return false;
        ProcessMessagesPause pause;
        // The page may leave the list later than the close returns, so this waits for the count to
        // change, say from 3 to 2, within the time limit. The outcome of the wait is not looked
        // at: true says that the close was accepted, even if the page is still listed.
        WaitUntil([&] { return int(state.PageControl1.Pages.size()) != before; }, kTabRemovalWaitMs);
        return true;
    }
    void PopupMapMenu(const QString &menuName, QPoint at) override
    {
        // The menu belongs to the current document, whose Tag finds its window. Without a current
        // document or a window for it, nothing pops up.
        const TFormMaps *form = window_.state_.CurrentFormMaps;
        if (TFormMapsWindow *document = form ? window_.documentTabs_->Window(form->Tag) : nullptr)
            document->PopupMapMenu(menuName, at);
    }
    void ActivateShortCut(const QString &keyText) override { window_.ActivateShortCut(keyText); }
    void ReOpenOldFiles(bool deleteBackupFiles) override
    {
        ::ReOpenOldFiles(window_.state_, window_.services_, deleteBackupFiles);
    }
    void DeleteBackupFiles() override { ::DeleteBackupFiles(); }
    void HintsChange() override { window_.HintsChange(); }
    void CloseSearchWindows() override { window_.services_.Planning->CloseSearchWindows(); }

    void FormResize() override
    {
        // There may be no event handler, as before installApplicationEvents has run; the resize is
        // then ignored.
        if (ApplicationEvents *events = window_.AppEvents())
            events->FormResize();
    }
    void btnElevationClick(TFormMaps *form) override
    {
        // The Tag finds a window by tab number alone, so the window must also prove to hold this
        // very document before its button is run. EndNewTipMode makes the same check.
        TFormMapsWindow *document = form ? window_.documentTabs_->Window(form->Tag) : nullptr;
        if (document && &document->Document() == form)
            document->btnElevationClick();
    }
    void ShowStreetView() override { ::ShowStreetView(window_.services_); }
    // The road-book button of a document, as its window's button runs it.
    void SpeedButton7Click(TFormMaps *form) override
    {
        // The tool bar object lives for this one call and works on the document given, which need
        // not be the current one.
        if (form)
            MapToolBar(window_.state_, window_.services_, *form).SpeedButton7Click();
    }
    // The map pop-up's New Vexa Tip, and a place clicked in new-tip mode:
    // the light marker at the place, then the suggestion window.
    void Map_M_NewVexaTipClick() override
    {
        TFormMaps *form = window_.state_.CurrentFormMaps;
        if (!form)
            return;
        // The place is appended to the fixed prefix, so myLatLng must already hold it when this
        // method is called.
        window_.services_.MapPage->SetPageField(form, QStringLiteral("thisaction"),
                                                QStringLiteral("lightgifshow_") + window_.state_.myLatLng);
        window_.services_.Online->ShowFormRecommendation();
    }
    void EndNewTipMode(TFormMaps *form) override
    {
        TFormMapsWindow *document = form ? window_.documentTabs_->Window(form->Tag) : nullptr;
        if (document && &document->Document() == form)
            document->EndNewTipMode();
    }
    void SetMenuVisible(const QString &itemName, bool visible) override
    {
        // The name may belong to a menu or to a single item. A submenu is shown in its parent
        // through its menuAction, so that is what has to be hidden, not the QMenu itself. An
        // unknown name casts to null both times and changes nothing.
        QObject *item = window_.component(itemName);
        if (auto *menu = qobject_cast<QMenu *>(item))
            menu->menuAction()->setVisible(visible);
        else if (auto *action = qobject_cast<QAction *>(item))
            action->setVisible(visible);
    }
    void MirrorOverlayMenus() override { window_.Overlays().MirrorOverlayModel(); }
    void M_Extra_HomeClick() override { window_.M_Extra_HomeWorkClick(true); }
    void M_Extra_WorkClick() override { window_.M_Extra_HomeWorkClick(false); }
    void ExpandWaypoints(const QString &track, int maxPoints) override
    {
        ExpandWaypointsWithBusyWindow(window_.state_, window_.services_, track, maxPoints);
    }
    void ReadRecentFilesMenu() override { window_.ReadRecentFilesMenu(); }
    bool IsForegroundWindow() override { return window_.isActiveWindow(); }
    QPoint CursorPos() override { return QCursor::pos(); }
    bool CtrlPressed() override { return CTRL_Pressed(&window_); }
    // This asks for the state of the keyboard at this moment, not the one that came with the last
    // event handled.
    bool ShiftPressed() override { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
    bool EscapePressed() override { return ESC_Onderbreken(&window_); }
    bool AltPressed() override { return ALT_Pressed(&window_); }
    void MakePointVisible(int row) override { window_.pointList_->MakePointVisible(row); }
    void Beep() override { QApplication::beep(); }
    void FilesDropped(const QList<QUrl> &items) override
    {
        ApplicationEvents *events = window_.AppEvents();
        // Files dropped while another file is being opened are dropped for good; they are not kept
        // for later.
        if (!events || window_.state_.BusyOpeningFile == 1)
            return;
        // The window comes to the front first, in the state kept in myWS, which uses the numbers
        // of BringToFront.
        BringToFront(window_.state_.myWS);
        events->FileDropped(items);
    }
    void PaintTrackColour(const QString &colour) override
    {
        // The labels are told apart by their Tag. Each one with the track colour's Tag is filled
        // anew at its own size, and the same picture is then handed on for the menu, so panel and
        // menu stay alike.
        for (QLabel *image : window_.PanelMenuImages->findChildren<QLabel *>())
            if (TagOf(image) == kTrackColourImage) {
                image->setPixmap(QPixmap::fromImage(FilledPicture(image->size(), MenuTrackColour(colour))));
                window_.ReplaceMenuImage(kTrackColourImage, image->pixmap());
            }
    }
    void SetTabVisible(int tabNumber, bool visible) override
    {
        window_.documentTabs_->SetTabVisible(tabNumber, visible);
    }
    void SetCloseGlyphVisible(int tabNumber, bool visible) override
    {
        window_.documentTabs_->SetCloseGlyphVisible(tabNumber, visible);
    }
    void ShowMaximisedLayout(bool maximised) override { window_.ShowMaximisedLayout(maximised); }
    QObject *Component(const QString &name) override { return window_.component(name); }
    QString WaarIsGE(bool force) override
    {
        ::WaarIsGE(window_.state_, force);
        // The answer is read from the caption in the state, so this must come after the call.
        return window_.state_.PlekGoogle.Caption;
    }
    bool OpenWebAddress(const QString &address) override
    {
        // On failure the user is told here, so a caller that gets false need not report it again.
        if (::OpenWebAddress(address))
            return true;
        SayWebPageNotOpened(address);
        return false;
    }
    bool OpenMailLink(const QString &link) override { return ::OpenMailLink(link); }
    bool OpenLocalFile(const QString &path) override { return ::OpenLocalFile(path); }
    void M_File_SwitchClick(QObject *sender) override { window_.OtherCommands().M_File_SwitchClick(sender); }
    bool TimerEnabled(const QString &name) override
    {
        const TTimer *timer = window_.timer(name);
        // An unknown timer name counts as a stopped timer.
        return timer && timer->isActive();
    }
    void SetTimerEnabled(const QString &name, bool on) override
    {
        if (TTimer *timer = window_.timer(name))
            on ? timer->start() : timer->stop();
    }
    int TimerTag(const QString &name) override
    {
        const TTimer *timer = window_.timer(name);
        // An unknown name gives 0, the same as a timer whose Tag is 0. SetTimerTag likewise
        // ignores unknown names without a sign to the caller.
        return timer ? timer->Tag : 0;
    }
    void SetTimerTag(const QString &name, int tag) override
    {
        if (TTimer *timer = window_.timer(name))
            timer->Tag = tag;
    }
    void SetTimerInterval(const QString &name, int ms) override
    {
        // Unlike the other timer calls, the interval goes through the housekeeping object, which
        // must exist by then.
        window_.housekeeping_->SetTimerInterval(name, ms);
    }
    void TickTimerSoon(const QString &name) override
    {
        if (TTimer *timer = window_.timer(name))
            timer->tickSoon();
    }

private:
    TFormVexa &window_;
};

std::unique_ptr<ServicesMainWindow> TFormVexa::NewMainWindowServices()
{
    // The class is defined in this file alone, so the rest of the program gets it through this
    // factory and knows it just as a ServicesMainWindow. The caller owns the result and must not
    // keep it in use longer than the window.
    return std::make_unique<MainWindowServices>(*this);
}

/*
 * Turns USB arrivals and removals into one re-detection of the attached navigators. UsbIN, UsbOUT
 * and the error timer sort out the event and call DeviceAttached, which either keeps it or runs
 * redetect; that waits for the device, asks the navigator service what is attached and updates the
 * labels, menus and wording in the shared FormVexaState. Two queues guard against nesting:
 * deferred_ holds whole calls while a portable-device operation runs, and the pending fields hold
 * events that come in during a re-detection. Because the wait serves events, handlers here can be
 * entered again in the middle of a run, so flags are set before the work they protect.
 */
#include "UsbArrival.h"

#include "DeviceDialogServices.h"
#include "DriveTable.h"
#include "NavigatorDetection.h"
#include "NetworkNavigator.h"
#include "PortableDevices.h"

#include "BusyTexts.h"
#include "FormVexaState.h"
#include "Services.h"

#include "ControlTag.h"
#include "DeviceWording.h"
#include "InetFile.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

namespace {

const QString kUsbTimer = QStringLiteral("TimerUSB");
// Looked for as one literal piece of the lower-cased device type, so it must itself stay in lower
// case.
const QString kTomTomType = QStringLiteral("%tomtom%;tomtom");
constexpr int kUsbDefaultWaitSeconds = 7;
constexpr int kUsbPollMs = 400;
// How often a change kept during a portable-device operation looks whether
// the operation has ended.
constexpr int kDeferredPollMs = 50;

bool UsbIgnoreAll()
{
    return GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("IgnoreAllUsbDevicesInOut"), 0) == 1;
}

// Finds the menus and the button by object name and passes over those that do not exist. The two
// menus exclude each other: exactly one of them is asked to be visible.
void UsbShowInterphoneMenu(bool interphone, const QString &copyHint, int tag)
{
    QWidget *main = DeviceDialogOwner();
    if (!main)
        return;
    if (auto *menu = main->findChild<QMenu *>(QStringLiteral("M_Interphone")))
        menu->menuAction()->setVisible(interphone);
    if (auto *menu = main->findChild<QMenu *>(QStringLiteral("M_TomTom")))
        menu->menuAction()->setVisible(!interphone);
    if (auto *button = main->findChild<QAbstractButton *>(QStringLiteral("SpeedButton15")))
        button->setToolTip(copyHint);
    // The translation of the main window reads the intercom mark here.
    if (QObject *label = main->findChild<QObject *>(QStringLiteral("lblInterphone")))
        SetTag(label, tag);
}

} // namespace

bool IgnoreThisUSBDeviceType(const QString &deviceType)
{
    const QString lower = deviceType.toLower();
    return lower.contains(QLatin1String("billboard device")) ||
           lower.contains(QLatin1String("usb input device"));
}

// In "K10034ABCDEF" the four characters from index 2 are "0034", giving 34, so it is accepted;
// with "0000" there it would be refused.
bool IsMotorcycleNavigatorId(const QString &id2)
{
    if (id2.size() != 12 || !id2.startsWith(u'k', Qt::CaseInsensitive))
        return false;
    bool ok = false;
    const int number = id2.mid(2, 4).toInt(&ok, 10);
    return ok && number > 0;
}

// Without a QApplication there are no widgets to ask, so the answer is false. A true answer does
// not mean that the dialogs' loops have returned: they can do so only after control goes back to
// them, so the caller has to wait before opening a window.
bool EndDeviceWindowsForGarminChoice(FormVexaState &state)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    static const QStringList names = {QStringLiteral("FormDelete"), QStringLiteral("FormTTSelect"),
                                      QStringLiteral("FormCopyPOI"), QStringLiteral("FormOpenTomTom")};
    bool ended = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        auto *dialog = qobject_cast<QDialog *>(windows.at(i));
        if (!dialog || !dialog->isVisible() || !names.contains(dialog->objectName()))
            continue;
        // done() ends the dialog's loop without asking its own reject(),
        // which may refuse; the window itself stays for its owner to free.
        dialog->done(QDialog::Rejected);
        // With the mark cleared, the busy(false) that ends the re-detection enables the main
        // window's environment again.
        state.ModalWindowActive = 0;
        ended = true;
    }
    return ended;
}

// Fills the layers with their normal sources. portableBusy answers false until the owner puts in
// its own check, and until then nothing is deferred.
UsbArrival::UsbArrival(FormVexaState &state, Services &services) : state_(state), services_(services)
{
    layers.urlValid = [](const QString &address) { return IsUrlValid(address); };
    layers.navSerial = [] { return NAV3_GetDeviceSerial(); };
    layers.navCore = [] { return NAV3_GetDeviceNavcore(); };
    // The tag is read when the call is made, so lblInterphone.Tag must be set before
    // showInterphoneMenu is called.
    layers.showInterphoneMenu = [this](bool interphone, const QString &hint) {
        UsbShowInterphoneMenu(interphone, hint, state_.lblInterphone.Tag);
    };
    layers.portableBusy = [] { return false; };
}

UsbArrival::~UsbArrival() = default;

// Calls come in pairs and are not counted. While a modal window is active the environment is left
// as it is, and only the message and the cancel button mark change.
void UsbArrival::busy(bool on)
{
    ServicesMainWindow &window = *services_.MainWindow;
    if (on) {
        state_.HideCancelButton = 1;
        window.ShowBusyMsgSaying(BusySearchingText());
        if (state_.ModalWindowActive == 0)
            window.EnableEnvironment(false, false);
    } else {
        window.ShowBusyMsg(false);
        if (state_.ModalWindowActive == 0)
            window.EnableEnvironment(true, false);
        state_.HideCancelButton = 0;
    }
}

// The call must own copies of its arguments, because it runs after the reporting caller has
// returned. On true the caller has to return at once, or the event would be handled twice.
bool UsbArrival::deferWhileBusy(std::function<void()> call)
{
    if (!layers.portableBusy())
        return false;
    deferred_.append(std::move(call));
    armDeferred();
    return true;
}

// At most one timer is outstanding, however many calls are kept.
void UsbArrival::armDeferred()
{
    if (deferredArmed_)
        return;
    deferredArmed_ = true;
    QTimer::singleShot(kDeferredPollMs, &context_, [this] {
        // Cleared first, so that runDeferred can arm the next timer when the operation is still
        // under way.
        deferredArmed_ = false;
        runDeferred();
    });
}

void UsbArrival::runDeferred()
{
    while (!deferred_.isEmpty()) {
        // Still inside the operation (the timer fired in one of its waits):
        // a call made now would be deferred again, at the end of the line.
        if (layers.portableBusy()) {
            armDeferred();
            return;
        }
        // Taken off the list before it runs: the call may serve events and enter this function
        // again, which must not find the same call a second time.
        const std::function<void()> call = deferred_.takeFirst();
        call();
    }
}

// Sorts an arrival by its type. Devices other than a TomTom go straight to the re-detection, a
// TomTom sets the wording and the Nav3Found mark, and only the motorcycle navigator among those
// goes on to the re-detection and the account form.
void UsbArrival::UsbIN(const QString &type, const QString &driver, const QString &friendlyName,
                       const QString &id1, const QString &id2)
{
    if (deferWhileBusy([=, this] { UsbIN(type, driver, friendlyName, id1, id2); }))
        return;
    if (UsbIgnoreAll() || IgnoreThisUSBDeviceType(type))
        return;
    // Drops the mark of an earlier arrival; while it is 1, waitForDevice ends at once.
    state_.lblRider400.Tag = 0;
    const QString lower = type.toLower();
    // The identifier serves as both key and value. A phone is not finished here: it goes on to the
    // tests below like other devices.
    if (!id1.isEmpty() &&
        (lower.contains(QLatin1String("iphone.appleusb")) || lower.contains(QLatin1String("mobile"))))
        WriteMyProfileString(QStringLiteral("Mobiles"), id1, id1);
    if (!lower.contains(kTomTomType)) {
        DeviceAttached(id1, id2);
        return;
    }
    ServicesNavigator &nav = *services_.Navigator;
    busy(true);
    nav.Vexa2Garmin(false, false);
    busy(false);
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("Nav3Found"), QStringLiteral("1"));
    // A TomTom that is not the motorcycle navigator needs no re-detection.
    if (!IsMotorcycleNavigatorId(id2))
        return;
    // Set before DeviceAttached so that the re-detection does not wait for this navigator to show
    // up; redetect sets it back to 0 afterwards.
    state_.lblRider400.Tag = 1;
    state_.lblDeviceNav34.Caption = id2;
    DeviceAttached(id1, id2);
    // The re-detection may have chosen the Garmin wording, so the TomTom arrival sets its own
    // again.
    nav.Vexa2Garmin(false, false);
    // The form is offered only while no account is stored, and the NavCloudDone mark written after
    // it keeps it from coming up at later arrivals.
    if (GetMyProfileString(QStringLiteral("Main"), QStringLiteral("TomTomAccount"), QString()).isEmpty() &&
        GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("NavCloudDone"), 0) == 0) {
        services_.Devices->ShowFormNavCloud(true);
        WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("NavCloudDone"), QStringLiteral("1"));
        nav.CheckJava(true);
    }
}

void UsbArrival::UsbOUT(const QString &type, const QString &driver, const QString &friendlyName,
                        const QString &id1, const QString &id2)
{
    if (deferWhileBusy([=, this] { UsbOUT(type, driver, friendlyName, id1, id2); }))
        return;
    if (UsbIgnoreAll() || IgnoreThisUSBDeviceType(type))
        return;
    if (type.toLower().contains(kTomTomType) && IsMotorcycleNavigatorId(id2))
        state_.lblRider400.Tag = 0;
    // The removed device's identifiers are not passed on; the re-detection looks at what is still
    // attached.
    DeviceAttached(QString(), QStringLiteral("0"));
}

// The timer is stopped first, since the re-detection may serve events and the timer could
// otherwise fire into it. Two empty identifiers mean a check without a wait that is not a removal.
void UsbArrival::Timer_WPD_ErrTimer()
{
    services_.MainWindow->SetTimerEnabled(QStringLiteral("Timer_WPD_Err"), false);
    DeviceAttached(QString(), QString());
}

void UsbArrival::DeviceAttached(const QString &id1, const QString &id2)
{
    if (deferWhileBusy([=, this] { DeviceAttached(id1, id2); }))
        return;
    // Nothing while the window opens; a device event meanwhile does not use
    // up the skip asked for on the splash window, which is meant for the
    // start-up check.
    if (state_.BusyOpeningApp == 1)
        return;
    if (state_.IgnoreMyDevicesOnOpening == 1) {
        state_.IgnoreMyDevicesOnOpening = 0;
        return;
    }
    // A set CheckAfterStartUp lets the check run even when the options say to ignore USB devices.
    if (state_.CheckAfterStartUp == 0 && UsbIgnoreAll())
        return;
    if (running_) {
        // Handled once the running re-detection has finished.
        if (id2 == u"0") {
            // Removals need no details, so one flag stands for several. Of several arrivals the
            // last one's identifiers are kept, which is enough because the re-detection looks at
            // all devices anyway.
            pendingRemoval_ = true;
        } else {
            pendingArrival_ = true;
            pendingId1_ = id1;
            pendingId2_ = id2;
        }
        return;
    }
    redetect(id1, id2);
    // Each flag is cleared before its run, so an event during that run is noted again and handled
    // in a further round. An arrival, a removal and another arrival during one run lead to one
    // removal pass and then one pass for the second arrival.
    while (pendingRemoval_ || pendingArrival_) {
        if (pendingRemoval_) {
            pendingRemoval_ = false;
            redetect(QString(), QStringLiteral("0"));
        } else {
            pendingArrival_ = false;
            redetect(pendingId1_, pendingId2_);
        }
    }
}

void UsbArrival::redetect(const QString &id1, const QString &id2)
{
    running_ = true;
    const auto done = qScopeGuard([this] { running_ = false; });
    ServicesNavigator &nav = *services_.Navigator;
    const bool removal = id2 == u"0";

    busy(true);
    // Guards end in reverse order: the busy message goes away while running_ is still true, so an
    // event served at that moment is kept and does not start a nested run.
    const auto busyEnds = qScopeGuard([this] { busy(false); });
    const qsizetype garminsBefore = state_.myGarmins.size();

    if (!id1.isEmpty())
        waitForDevice(id1, id2);

    // Only a removal forgets the current Garmin, and only when its drive no longer answers as one;
    // unplugging some other device leaves it selected.
    if (removal && !state_.lblGarmin.Caption.isEmpty() &&
        !nav.IsDriveGarmin(state_.lblGarmin.Caption, true)) {
        state_.lblGarmin.Caption.clear();
        state_.lblGarmin.Tag = 0;
        lblGarminCaption.clear();
    }

    const QStringList riders = nav.WPD_IsWPDattached(WPD_TOMTOM_RIDER_400);
    if (!riders.isEmpty()) {
        state_.lblRider400Caption = riders.first();
        nav.Vexa2Garmin(false, false);
    } else {
        state_.lblRider400Caption.clear();
    }

    if (NAV3_IsPresent(state_.TTNav3Personal, layers.urlValid)) {
        const QString serial = layers.navSerial();
        const int core = layers.navCore();
        // A core number of 12 or less leaves the label and the wording untouched.
        if (core > 12) {
            state_.lblDeviceNav34.Caption = serial;
            state_.lblDeviceNav34.Tag = core;
            nav.Vexa2Garmin(false, false);
        }
    }
    state_.lblRider400.Tag = 0;

    // Both families are looked at: the chosen one keeps the wording while
    // one of its navigators is attached.
    const bool garmin = nav.IsGarminAttached();
    const bool tomTom = nav.IsTomTomAttached(false);
    nav.Vexa2Garmin(GarminFamilyActive(state_.DefaultMode, garmin, tomTom), tomTom);

    // The choice comes up only when the number of Garmins has changed and more than one is there:
    // going from 1 to 2 or from 3 to 2 asks, staying at 2 or falling to 1 does not.
    if (state_.myGarmins.size() > 1 && state_.myGarmins.size() != garminsBefore) {
        // A window that would stand under the choice is ended first; the
        // choice then waits until that window's loop has returned.
        const int level = QThread::currentThread()->loopLevel();
        if (EndDeviceWindowsForGarminChoice(state_))
            chooseGarminAfterLoop(level);
        else
            nav.SelectGarminDevice(0);
    }

    intercomDrives(removal);
    // Comes after the wording and drive steps, so the TomTom menu ends up hidden as long as an
    // intercom drive is recorded.
    if (state_.lblInterphone.Tag > 0)
        state_.M_TomTom.Visible = false;
    if (state_.LibActive == 1)
        services_.Library->LibraryDeviceChange();
}

// Asks again every 50 ms until the thread's loop level has dropped below loopLevel. With loopLevel
// 2, a timer served at level 2 is still inside the dialog's loop and arms another; one served at
// level 1 makes the choice. The timers hang on context_, so none fires after this object is gone.
void UsbArrival::chooseGarminAfterLoop(int loopLevel)
{
    QTimer::singleShot(loopLevel > 0 ? 50 : 0, &context_, [this, loopLevel] {
        if (loopLevel > 0 && QThread::currentThread()->loopLevel() >= loopLevel) {
            chooseGarminAfterLoop(loopLevel);
            return;
        }
        services_.Navigator->SelectGarminDevice(0);
    });
}

// Gives no result: redetect carries on in the same way whether the device appeared, the user
// pressed Escape or the time ran out.
void UsbArrival::waitForDevice(const QString &id1, const QString &id2)
{
    ServicesMainWindow &window = *services_.MainWindow;
    window.EscapePressed(); // forgets an earlier press
    const int seconds =
        state_.TimeToWaitBeforeCancelling > 0 ? state_.TimeToWaitBeforeCancelling : kUsbDefaultWaitSeconds;
    // Without a setting above 0 the deadline is 7 seconds, 7000 ms, from now.
    state_.CancelTime = QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000;
    window.SetTimerTag(kUsbTimer, 0);
    window.SetTimerEnabled(kUsbTimer, true);
    const QString wanted1 = id1.toUpper(), wanted2 = id2.toUpper();
    auto present = [&] {
        for (const QString &id : services_.Navigator->WPD_IsWPDattached(WPD_USB_DEVICE)) {
            // An empty identifier must be left out, because every string contains the empty one
            // and the first listed device would count as the wanted one.
            const QString upper = id.toUpper();
            if ((!wanted1.isEmpty() && upper.contains(wanted1)) ||
                (!wanted2.isEmpty() && upper.contains(wanted2)))
                return true;
        }
        return false;
    };
    // The guard timer ends the wait on Escape or after the time; the loop
    // asks the same itself, so the wait is bounded even without the timer.
    auto ended = [&] {
        // A timer tag of 1 is the sign that the wait is over, whether set below or from outside.
        if (window.TimerTag(kUsbTimer) == 1 || state_.lblRider400.Tag == 1)
            return true;
        if (window.EscapePressed() || QDateTime::currentMSecsSinceEpoch() > state_.CancelTime) {
            window.SetTimerTag(kUsbTimer, 1);
            window.SetTimerEnabled(kUsbTimer, false);
            return true;
        }
        return false;
    };
    {
        ProcessMessagesPause pause;
        // ended is asked first, so the devices are not listed at all when the motorcycle
        // navigator's mark is set. Otherwise they are listed once between waits of up to
        // kUsbPollMs.
        while (!ended() && !present())
            WaitUntil(ended, kUsbPollMs);
    }
    window.SetTimerTag(kUsbTimer, 0);
}

// On an arrival, searches the removable drives for an intercom navigator and switches menu, hint
// and route folder to it. On a removal, only checks whether the recorded drive has lost its medium
// and then switches back.
void UsbArrival::intercomDrives(bool removal)
{
    DriveTable &drives = DriveTable::Instance();
    drives.Refresh();
    const QString copyHintDefault = QStringLiteral("Copy to TomTom");
    if (!removal) {
        for (const Drive &drive : drives.Drives()) {
            if (!drive.removable || !drives.HasMedium(drive.letter))
                continue;
            const QString d = drive.token();
            if (!DriveFileExists(d + QStringLiteral("\\MobileNavigator\\MobileNavigator.exe")))
                continue;
            int tag = 0;
            // The NDrive folder counts only while no intercom is recorded, whereas the content
            // folder is always looked at and wins: a drive with both gets 2. The loop does not
            // stop at a match, so a later drive with a content folder replaces an earlier one.
            if (state_.lblInterphone.Tag == 0 && DriveDirectoryExists(d + QStringLiteral("\\NDrive\\")))
                tag = 1;
            if (DriveDirectoryExists(d + QStringLiteral("\\MobileNavigator\\content\\")))
                tag = 2;
            if (tag == 0)
                continue;
            state_.lblInterphone.Tag = tag;
            state_.lblInterphone.Caption = d;
            state_.M_TomTom.Visible = false;
            state_.M_Interphone.Visible = true;
            const QString hint = Text2Interphone(GetText(
                QStringLiteral("Form1"), QStringLiteral("SpeedButton15.Hint"), copyHintDefault, false));
            state_.SpeedButton15.Hint = hint;
            layers.showInterphoneMenu(true, hint);
            const QString routes = tag == 1 ? QStringLiteral("\\NDrive\\itineraries")
                                            : QStringLiteral("\\MobileNavigator\\content\\userdata\\route");
            const QString local = DriveLocalPath(d + routes);
            // A failure is ignored, as on a write-protected card.
            if (!local.isEmpty())
                platform::MakeFolder(local, platform::NewFile::Document);
        }
        return;
    }
    const QString caption = state_.lblInterphone.Caption;
    // The caption is the drive token stored on arrival, such as "E:", whose first character is the
    // letter to ask about. An empty caption fails the test, so a removal without a recorded
    // intercom changes nothing.
    if (caption.endsWith(u':') && !caption.isEmpty() && !drives.HasMedium(caption.at(0))) {
        state_.lblInterphone.Tag = 0;
        state_.lblInterphone.Caption.clear();
        state_.M_Interphone.Visible = false;
        state_.M_TomTom.Visible = true;
        const QString hint = Text2Garmin(
            GetText(QStringLiteral("Form1"), QStringLiteral("SpeedButton15.Hint"), copyHintDefault, true),
            false);
        state_.SpeedButton15.Hint = hint;
        layers.showInterphoneMenu(false, hint);
    }
}

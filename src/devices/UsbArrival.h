#pragma once
// The main window's handlers of USB arrival and removal (UsbIN, UsbOUT) and
// the shared re-detection DeviceAttached that they, the start-up step and the
// portable-device error timer run: phones are learned, TomTom devices and the
// motorcycle navigator recognised, the current Garmin, the network navigator,
// the device family wording and the intercom navigators brought up to date.
//
// The re-detection never nests: an arrival or removal reported while it runs
// (it pumps messages while it waits for a device) is kept and handled once it
// has finished, several of a kind as one. Nor does it run inside a
// portable-device operation, whose waits serve events too and which refuses
// every other device call meanwhile: a change reported then is kept and
// handled, in order, once the operation has ended.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct FormVexaState;
class Services;

// True for the device types that never concern a navigator: keyboards and
// mice ("usb input device") and USB-C billboards ("billboard device").
bool IgnoreThisUSBDeviceType(const QString &deviceType);

// The motorcycle navigator's instance identifier: "k" first (either case),
// exactly 12 characters, and characters 3 to 6 a decimal number above 0.
bool IsMotorcycleNavigatorId(const QString &id2);

// The windows a Garmin choice must not open over; ending them rejects their
// modal loops (they are freed by their owners once the loops return).
// Answers whether any was open.
bool EndDeviceWindowsForGarminChoice(FormVexaState &state);

class UsbArrival
{
public:
    // What the re-detection asks outside the navigator service; tests put
    // their own in.
    struct Layers
    {
        std::function<bool(const QString &address)> urlValid;
        std::function<QString()> navSerial;
        std::function<int()> navCore;
        // The intercom menu instead of the device menu (true) or back, and the
        // copy button's hint.
        std::function<void(bool interphone, const QString &copyHint)> showInterphoneMenu;
        // Whether a portable-device operation is under way (it serves events
        // while it waits for the device).
        std::function<bool()> portableBusy;
    };

    UsbArrival(FormVexaState &state, Services &services);
    ~UsbArrival();

    Layers layers;

    void UsbIN(const QString &type, const QString &driver, const QString &friendlyName, const QString &id1,
               const QString &id2);
    void UsbOUT(const QString &type, const QString &driver, const QString &friendlyName, const QString &id1,
                const QString &id2);
    // id1 non-empty: wait for that device first; id2 "0": a removal.
    void DeviceAttached(const QString &id1, const QString &id2);
    // The portable-device error timer: stops and runs the re-detection.
    void Timer_WPD_ErrTimer();

    bool running() const { return running_; }

private:
    void redetect(const QString &id1, const QString &id2);
    void waitForDevice(const QString &id1, const QString &id2);
    void intercomDrives(bool removal);
    void chooseGarminAfterLoop(int loopLevel);
    void busy(bool on);
    // Keeps the call for later while a portable-device operation is under
    // way (true), else leaves it to the caller (false).
    bool deferWhileBusy(std::function<void()> call);
    void armDeferred();
    void runDeferred();

    FormVexaState &state_;
    Services &services_;
    QObject context_; // owns the queued calls; they die with this object
    bool running_ = false;
    bool pendingRemoval_ = false;
    bool pendingArrival_ = false;
    QString pendingId1_, pendingId2_;
    QList<std::function<void()>> deferred_;
    bool deferredArmed_ = false;
};

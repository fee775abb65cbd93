#pragma once
// TUsbClass: the watcher of USB arrivals and removals. A libudev monitor on
// the "usb" subsystem (device type "usb_device") is read through a
// QSocketNotifier on the user-interface thread; each arrival and removal
// becomes a call of OnUsbInsertion or OnUsbRemoval with the device's texts
// (UsbDeviceInfo.h).
//
// An arrival is read from sysfs a moment after the event, once the kernel
// has bound the device's interfaces; a removal carries the texts remembered
// at its arrival (sysfs no longer holds the device then), empty texts for a
// device that was there before the watcher. A device removed before its
// arrival was read raises nothing.

#include "UsbDeviceInfo.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;
struct udev;
struct udev_monitor;

class TUsbClass : public QObject
{
public:
    using TOnUsbChangeEvent = std::function<void(TUsbClass *sender, const UsbDeviceTexts &texts)>;

    // Opens the monitor; without udev (a container, no /run/udev) the
    // watcher stays silent and active() is false.
    explicit TUsbClass(QObject *parent = nullptr, bool openMonitor = true);
    ~TUsbClass() override;

    TOnUsbChangeEvent OnUsbInsertion;
    TOnUsbChangeEvent OnUsbRemoval;

    bool active() const { return monitor_ != nullptr; }

    // One event as the monitor reports it: action "add" or "remove", the
    // kernel's device path and the device's sysfs folder. The arrival is
    // read after delayMs (the monitor's events use ArrivalDelayMs).
    void HandleEvent(const QString &action, const QString &devPath, const QString &sysFolder, int delayMs);

    static constexpr int ArrivalDelayMs = 700;

private:
    void readMonitor();
    void arrive(const QString &devPath, const QString &sysFolder);

    struct udev *udev_ = nullptr;
    struct udev_monitor *monitor_ = nullptr;
    QSocketNotifier *notifier_ = nullptr;
    QHash<QString, UsbDeviceTexts> known_; // devPath -> texts of its arrival
    QHash<QString, int> pending_;          // devPath -> arrival number not yet read
    int arrivals_ = 0;
};

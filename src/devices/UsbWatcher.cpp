/*
 * Turns udev events into the two callbacks, holding an arrival back until its attributes can be
 * read. The socket wakes readMonitor, which passes plain strings to HandleEvent, and a timer then
 * leads to arrive. A device path sits in pending_ while its timer runs and goes into known_ once
 * read; a removal looks in that order.
 */
#include "UsbWatcher.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QTimer>

#include <libudev.h>

TUsbClass::TUsbClass(QObject *parent, bool openMonitor) : QObject(parent)
{
    setObjectName(QStringLiteral("FUsb"));
    if (!openMonitor)
        return;
    udev_ = udev_new();
    if (!udev_)
        return;
    udev_monitor *monitor = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor)
        return;
    // The filter has to be set before receiving is enabled. monitor_ is assigned only after both
    // succeed, so active() is not true for a half-opened monitor.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        udev_monitor_unref(monitor);
        qInfo() << "USB watcher: the udev monitor cannot be opened";
        return;
    }
    monitor_ = monitor;
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readMonitor(); });
}

TUsbClass::~TUsbClass()
{
    // The notifier goes first, because releasing the monitor closes the descriptor it watches.
    delete notifier_;
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

void TUsbClass::readMonitor()
{
    // The socket is non-blocking: read what is there.
    while (udev_device *device = udev_monitor_receive_device(monitor_)) {
        const char *action = udev_device_get_action(device);
        const char *devPath = udev_device_get_devpath(device);
        const char *sysPath = udev_device_get_syspath(device);
        if (action && devPath && sysPath)
            HandleEvent(QString::fromUtf8(action), QString::fromUtf8(devPath), QString::fromUtf8(sysPath),
                        ArrivalDelayMs);
        // The three strings belong to the device, so they are copied into QStrings before this
        // release.
        udev_device_unref(device);
    }
}

void TUsbClass::HandleEvent(const QString &action, const QString &devPath, const QString &sysFolder,
                            int delayMs)
{
    if (action == u"add") {
        const int number = ++arrivals_;
        pending_.insert(devPath, number);
        QTimer::singleShot(qMax(0, delayMs), this, [this, devPath, sysFolder, number] {
            // Numbers start at 1 and a missing path gives 0, so a removed device never matches.
            // After add (1), remove, add (2), the first timer finds 2 and leaves the reading to
            // the second.
            if (pending_.value(devPath) != number)
                return; // removed (or arrived again) meanwhile
            pending_.remove(devPath);
            arrive(devPath, sysFolder);
        });
        return;
    }
    if (action != u"remove")
        return;
    if (pending_.remove(devPath) > 0)
        return;
    // A device plugged in before the watcher started has no remembered
    // texts; its removal still counts (it may be the current Garmin).
    const UsbDeviceTexts texts = known_.take(devPath);
    if (OnUsbRemoval)
        OnUsbRemoval(this, texts);
}

void TUsbClass::arrive(const QString &devPath, const QString &sysFolder)
{
    const UsbDeviceTexts texts = UsbTextsFromSysfs(ReadUsbSysfs(sysFolder));
    // Stored before the callback, so a removal handled while the callback runs still finds the
    // texts.
    known_.insert(devPath, texts);
    if (OnUsbInsertion)
        OnUsbInsertion(this, texts);
}

#pragma once
// The texts of a USB arrival or removal, made from what the kernel publishes
// about the device in sysfs (/sys/bus/usb/devices/<port>/).
//
// The handlers of the main window test a device description as Windows
// words it; here it is put together from the attributes by these rules:
//   vendor 0x1390 (TomTom)          "%tomtom%;TomTom " + product
//   vendor 0x05AC (Apple)           "iphone.appleusb " + product
//   device class 0x11               "Billboard Device"
//   an MTP or PTP interface (class 6, or an interface named "MTP") of a
//   vendor other than TomTom and Garmin (0x091E)      product + " Mobile"
//   only HID interfaces (class 3)   "USB Input Device"
//   anything else                   the product string
// The identifiers: "VID_%04X&PID_%04X" and the serial number upper-cased,
// its blanks and separators ("\", "/", "#") as "_", as the portable-device
// identifiers carry it. Driver and friendly name come from the first
// mass-storage unit below the device (its SCSI vendor, and vendor and model).

#include <QList>
#include <QString>

struct UsbInterfaceAttributes
{
    int interfaceClass = -1; // bInterfaceClass, -1 when unreadable
    QString name;            // the interface string ("MTP")
};

struct UsbSysfsAttributes
{
    QString idVendor, idProduct; // four hex digits as the kernel writes them
    QString serial, product, manufacturer;
    int deviceClass = -1; // bDeviceClass
    QList<UsbInterfaceAttributes> interfaces;
    QString storageVendor, storageModel; // the first mass-storage unit; empty when none
};

struct UsbDeviceTexts
{
    QString devType, driverName, friendlyName, devId1, devId2;
};

// Reads the attributes of a device folder. Missing or unreadable files leave
// their values empty; every value is cut to a sane length and cleaned of
// control characters, since the device itself supplies the strings.
UsbSysfsAttributes ReadUsbSysfs(const QString &deviceFolder);

// The five texts of an arrival (the rules above).
UsbDeviceTexts UsbTextsFromSysfs(const UsbSysfsAttributes &attributes);

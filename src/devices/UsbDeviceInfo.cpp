/*
 * Turns the sysfs folder of one USB device into the five texts that describe it. ReadUsbSysfs does
 * the file access and fills a plain structure through the small attribute readers;
 * UsbTextsFromSysfs then works on that structure alone, so its rules also run on values filled in
 * by hand. Neither reports an error: a failed read travels on as an empty string or -1, which
 * matches no vendor or class rule. Nothing is kept between calls.
 */
#include "UsbDeviceInfo.h"

#include <QDir>
#include <QFile>

namespace {

constexpr qint64 kUsbAttributeBytes = 4096;
constexpr int kUsbTextLength = 255;
constexpr int kUsbMaxInterfaces = 32;
constexpr int kUsbStorageDepth = 4;

constexpr int kVendorTomTom = 0x1390;
constexpr int kVendorApple = 0x05AC;
constexpr int kVendorGarmin = 0x091E;

// One attribute file: its first line, without control characters, trimmed.
QString UsbAttribute(const QString &folder, const QString &name)
{
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kUsbAttributeBytes);
    QString text = QString::fromUtf8(bytes);
    const qsizetype end = text.indexOf(u'\n');
    if (end >= 0)
        text.truncate(end);
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // U+FFFD is what fromUtf8 puts in place of bytes that are not valid UTF-8, so broken bytes
        // vanish instead of showing as marks. The length cut comes after trimming, so outer blanks
        // do not use up the 255 characters.
        if (c.category() != QChar::Other_Control && c != QChar(0xFFFD))
            clean.append(c);
    }
    return clean.trimmed().left(kUsbTextLength);
}

int UsbHexAttribute(const QString &folder, const QString &name)
{
    bool ok = false;
    const int value = UsbAttribute(folder, name).toInt(&ok, 16);
    // "08" gives 8. An absent file gives an empty text, which fails the conversion and so ends as
    // -1 like any value above FFFF.
    return ok && value >= 0 && value <= 0xFFFF ? value : -1;
}

// The first SCSI unit (a folder holding "vendor" and "model") below an
// interface folder, searched without following links and only a few levels
// deep, so a sysfs loop cannot keep the search going.
bool UsbFindStorage(const QString &folder, int depth, QString *vendor, QString *model)
{
    // The folder itself is tested before its children, so a depth of 4 reaches four levels below
    // the interface folder. Both output strings stay untouched when the result is false.
    if (QFileInfo::exists(folder + QStringLiteral("/model")) &&
        QFileInfo::exists(folder + QStringLiteral("/vendor"))) {
        *vendor = UsbAttribute(folder, QStringLiteral("vendor"));
        *model = UsbAttribute(folder, QStringLiteral("model"));
        return true;
    }
    if (depth <= 0)
        return false;
    const QFileInfoList children =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &child : children) {
        if (UsbFindStorage(child.filePath(), depth - 1, vendor, model))
            return true;
    }
    return false;
}

QString UsbSerialId(const QString &serial)
{
    QString id = serial.toUpper();
    for (QChar &c : id) {
        // Each such character is replaced singly and runs are not merged: "ab 1#2" becomes
        // "AB_1_2".
        if (c.isSpace() || c == u'\\' || c == u'/' || c == u'#')
            c = u'_';
    }
    return id;
}

} // namespace

UsbSysfsAttributes ReadUsbSysfs(const QString &deviceFolder)
{
    UsbSysfsAttributes a;
    a.idVendor = UsbAttribute(deviceFolder, QStringLiteral("idVendor"));
    a.idProduct = UsbAttribute(deviceFolder, QStringLiteral("idProduct"));
    a.serial = UsbAttribute(deviceFolder, QStringLiteral("serial"));
    a.product = UsbAttribute(deviceFolder, QStringLiteral("product"));
    a.manufacturer = UsbAttribute(deviceFolder, QStringLiteral("manufacturer"));
    a.deviceClass = UsbHexAttribute(deviceFolder, QStringLiteral("bDeviceClass"));

    // Interfaces are the sub-folders named "<port>:<configuration>.<number>".
    const QString port = QFileInfo(deviceFolder).fileName();
    const QFileInfoList children =
        QDir(deviceFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &child : children) {
        // The colon matters: for port "1-2" the folder "1-2:1.0" is an interface, while "1-2.4" is
        // a device plugged into that hub. The folder must be passed without a trailing slash, or
        // the port name would be empty.
        if (!child.fileName().startsWith(port + u':'))
            continue;
        if (a.interfaces.size() >= kUsbMaxInterfaces)
            break;
        UsbInterfaceAttributes i;
        i.interfaceClass = UsbHexAttribute(child.filePath(), QStringLiteral("bInterfaceClass"));
        i.name = UsbAttribute(child.filePath(), QStringLiteral("interface"));
        a.interfaces.append(i);
        // Class 8 is mass storage. The first unit with a non-empty vendor or model wins; one whose
        // texts are both empty lets a later interface try.
        if (i.interfaceClass == 0x08 && a.storageModel.isEmpty() && a.storageVendor.isEmpty()) {
            QString vendor, model;
            if (UsbFindStorage(child.filePath(), kUsbStorageDepth, &vendor, &model)) {
                a.storageVendor = vendor;
                a.storageModel = model;
            }
        }
    }
    return a;
}

UsbDeviceTexts UsbTextsFromSysfs(const UsbSysfsAttributes &a)
{
    UsbDeviceTexts t;
    bool vendorOk = false, productOk = false;
    const int vendor = a.idVendor.toInt(&vendorOk, 16);
    const int product = a.idProduct.toInt(&productOk, 16);
    vendorOk = vendorOk && vendor >= 0 && vendor <= 0xFFFF;
    productOk = productOk && product >= 0 && product <= 0xFFFF;
    // Both numbers must be valid, otherwise the identifier stays empty. Vendor 91e and product 3
    // give "VID_091E&PID_0003".
    if (vendorOk && productOk)
        t.devId1 = QStringLiteral("VID_%1&PID_%2")
                       .arg(vendor, 4, 16, QLatin1Char('0'))
                       .arg(product, 4, 16, QLatin1Char('0'))
                       .toUpper();
    t.devId2 = UsbSerialId(a.serial);

    // A device without interfaces must not pass as an input device, hence the start value. An
    // interface with an unreadable class (-1) also clears the flag.
    bool mtp = false, hidOnly = !a.interfaces.isEmpty();
    for (const UsbInterfaceAttributes &i : a.interfaces) {
        if (i.interfaceClass == 0x06 || i.name.compare(QLatin1String("MTP"), Qt::CaseInsensitive) == 0)
            mtp = true;
        if (i.interfaceClass != 0x03)
            hidOnly = false;
    }
    // The order decides when several rules fit: the vendor comes before the device class, and an
    // MTP interface before the HID test.
    if (vendorOk && vendor == kVendorTomTom)
        t.devType = QStringLiteral("%tomtom%;TomTom ") + a.product;
    else if (vendorOk && vendor == kVendorApple)
        t.devType = QStringLiteral("iphone.appleusb ") + a.product;
    else if (a.deviceClass == 0x11)
        t.devType = QStringLiteral("Billboard Device");
    else if (mtp && !(vendorOk && vendor == kVendorGarmin))
        t.devType = a.product + QStringLiteral(" Mobile");
    else if (hidOnly)
        t.devType = QStringLiteral("USB Input Device");
    else
        t.devType = a.product;
    // With an empty product the fixed part would keep its blank at the edge; " Mobile" becomes
    // "Mobile".
    t.devType = t.devType.trimmed();

    if (!a.storageVendor.isEmpty() || !a.storageModel.isEmpty()) {
        t.driverName = a.storageVendor;
        t.friendlyName = (a.storageVendor + u' ' + a.storageModel).simplified();
    }
    return t;
}

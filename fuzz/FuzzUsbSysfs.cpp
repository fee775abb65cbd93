// The texts of a USB arrival, read from the attribute files a device's sysfs
// folder holds (their strings come from the device itself). The input's
// lines, split at "\n", fill idVendor, idProduct, serial, product,
// manufacturer, bDeviceClass, an interface's class and name, and the
// mass-storage unit's vendor and model, in that order.
#include "FuzzSupport.h"

#include "UsbDeviceInfo.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <iterator>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString device = FuzzFolder() + "/1-2";
    const QString interface = device + "/1-2:1.0";
    const QString unit = interface + "/host0/target0:0:0/0:0:0:0";
    QDir().mkpath(unit);
    const QList<QByteArray> fields =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n');
    const QString files[] = {device + "/idVendor",
                             device + "/idProduct",
                             device + "/serial",
                             device + "/product",
                             device + "/manufacturer",
                             device + "/bDeviceClass",
                             interface + "/bInterfaceClass",
                             interface + "/interface",
                             unit + "/vendor",
                             unit + "/model"};
    for (int i = 0; i < int(std::size(files)) && i < fields.size(); ++i) {
        QFile file(files[i]);
        if (file.open(QIODevice::WriteOnly))
            file.write(fields.at(i));
    }
    const UsbDeviceTexts texts = UsbTextsFromSysfs(ReadUsbSysfs(device));
    // Every text stays one line of bounded length.
    for (const QString &t :
         {texts.devType, texts.driverName, texts.friendlyName, texts.devId1, texts.devId2}) {
        if (t.contains(u'\n') || t.size() > 600)
            __builtin_trap();
    }
    return 0;
}

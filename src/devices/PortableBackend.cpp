/*
 * Picks the back end for portable devices and holds the helpers that do not depend on that choice.
 * The environment variable decides when CreatePortableBackend is called; any text in it selects
 * the folder back end. The layout of the identifiers built here matters elsewhere, because isPhone
 * takes them apart again.
 */
#include "PortableBackend.h"

#include "FolderPortableBackend.h"
#include "MtpPortableBackend.h"

#include <QDir>

QString WpdErrorText(WpdError error)
{
    switch (error) {
    case WpdError::None:
        return {};
    case WpdError::DeviceGone:
        return QStringLiteral("The device was disconnected.");
    case WpdError::NoSpace:
        return QStringLiteral("There is not enough free space on the device.");
    case WpdError::Refused:
        return QStringLiteral("The device refused the operation.");
    case WpdError::TimedOut:
        return QStringLiteral("The device did not answer in time.");
    case WpdError::LocalFile:
        return QStringLiteral("A file on this computer could not be read or written.");
    case WpdError::Busy:
        return QStringLiteral("Another device operation is still running.");
    }
    return {};
}

std::unique_ptr<PortableBackend> CreatePortableBackend()
{
    const QString folder = qEnvironmentVariable("VEXA_MTP_DEVICES");
    if (!folder.isEmpty())
        return std::make_unique<FolderPortableBackend>(folder);
    return std::make_unique<MtpPortableBackend>();
}

QString MtpDeviceIdentifier(quint16 vendorId, quint16 productId, const QString &serial)
{
    QString clean = serial.toLower();
    // Replacing these characters keeps the serial from adding separators of its own. Vendor 04e8,
    // product 6860 and serial "AB 12" give "usb#vid_04e8&pid_6860&mtp&samsung_android#ab_12#".
    for (QChar &c : clean) {
        if (c.isSpace() || c == u'\\' || c == u'/' || c == u'#')
            c = u'_';
    }
    const auto hex4 = [](quint16 n) { return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')); };
    QString id = QStringLiteral("usb#vid_") + hex4(vendorId) + QStringLiteral("&pid_") + hex4(productId) +
                 QStringLiteral("&mtp");
    if (vendorId == 0x04e8)
        id += QStringLiteral("&samsung_android");
    return id + u'#' + clean + u'#';
}

bool IsSafeLocalName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // A backslash passes here; IsSafeDeviceFileName refuses it in addition.
    for (const QChar c : name) {
        if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

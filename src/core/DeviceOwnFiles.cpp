/*
 * Decides by file name alone which files the lists leave out; no file is opened for it. The name
 * is first cut from its path and lowered, then the rule of the access layer is applied, which for
 * two layers also depends on who lists.
 */
#include "DeviceOwnFiles.h"

#include "Dialogs.h"
#include "Language.h"

#include <algorithm>

namespace {

QString LowerFileName(const QString &file)
{
    // Without a separator both searches give -1, so the cut starts at 0 and the whole name stays.
    const qsizetype cut = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
    return file.mid(cut + 1).toLower();
}

} // namespace

bool IsDeviceOwnFile(DeviceFileLayer layer, DeviceFileLister lister, const QString &file)
{
    const QString name = LowerFileName(file);
    switch (layer) {
    case DeviceFileLayer::TomTomDrive:
        return lister != DeviceFileLister::Library && name == u"default.ov2";
    case DeviceFileLayer::Network:
        return name == u"favorites.ov2";
    case DeviceFileLayer::PhoneApp:
        return name == u"default.ov2";
    case DeviceFileLayer::GarminMtp:
        if (lister == DeviceFileLister::Library)
            return name == u"current.gpx" || name == u"position.gpx";
        // Here only the end of the name counts, so "old_current.gpx" is hidden too, while the
        // library still shows it.
        return name.endsWith(u"current.gpx") || name.endsWith(u"currenttracklog.gpx") ||
               name.endsWith(u"position.gpx");
    case DeviceFileLayer::Other:
        break;
    }
    return false;
}

bool IsRouteTrailPart(const QString &name)
{
    const QString lower = name.toLower();
    for (char digit = '1'; digit <= '5'; ++digit)
        if (lower.contains(QLatin1String("-vexaroute-") + QLatin1Char(digit)))
            return true;
    return false;
}

void ReportFileNotFetched(const QString &file)
{
    myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("FileNotFetched"),
                         QStringLiteral("This file could not be fetched from the navigator:")) +
                     QStringLiteral("\r\n\r\n") + file,
                 MsgBox::IconInformation);
}

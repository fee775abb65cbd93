// The files of a navigator's drive: the input becomes its marker files
// ("ttgo.bif", "ttnavigator.bif"), "autorun.inf", a map's "mapsettings.cfg"
// and the Garmin device description, and every reader of them runs, through
// the readers of their bytes and through the navigator functions on a
// simulated drive.
#include "FuzzSupport.h"

#include "DriveTable.h"
#include "NavigatorDetection.h"
#include "TomTomMarkers.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Ansi.h"
#include "AppGlobals.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    qputenv("VEXA_DRIVES", (QStringLiteral("E=") + FuzzFolder() + QStringLiteral("/drive")).toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    for (const char *folder : {"/drive/Europe", "/drive/Garmin/GPX"})
        QDir().mkpath(FuzzFolder() + QLatin1String(folder));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *name : {"drive/ttgo.bif", "drive/TTNAVIGATOR.BIF", "drive/autorun.inf",
                             "drive/Europe/cline.dat", "drive/Europe/mapsettings.cfg",
                             "drive/Garmin/GarminDevice.xml"})
        FuzzFile(QString::fromLatin1(name), bytes);
    const QString text = AnsiToString(bytes);
    TomProfileValue(text, QStringLiteral("TomTomGo"), QStringLiteral("DeviceName"), QString());
    MapSettingsFavourites(bytes);
    GarminModelDescription(QString::fromUtf8(bytes));

    FormVexaState state;
    Services services;
    NavigatorDetection detection(state, services, nullptr);
    DriveTable::Instance().reset();
    detection.GetTTDriveLabel(QStringLiteral("E:"));
    detection.GetTomTomMUID(QStringLiteral("E:"));
    detection.GetCurrentTTMap(QStringLiteral("E:"));
    if (detection.GetMapSettingsCFG(QStringLiteral("E:"), QStringLiteral("Europe")))
        detection.ReadMapSettingsCFG();
    detection.IsDriveGarmin(QStringLiteral("E:"), true);
    return 0;
}

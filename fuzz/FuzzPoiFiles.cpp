// The POI files of the data folder and of TomTom HOME that the set chooser
// reads: the same bytes as the chosen-sets file (rewritten from the earlier
// layout, then its complete selection), as the site logins (their earlier
// passwords moved into the store) and as HOME's preferences in a Wine
// prefix.
#include "FuzzSupport.h"

#include "ChosenSets.h"
#include "SiteLogins.h"
#include "TomTomHome.h"

#include "AppGlobals.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    platform::InstallPasswordStore(SitePasswordUse(), platform::MakeMemoryPasswordStore());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    PadDocCaption = FuzzFolder() + u'/';
    FuzzFile(QStringLiteral("DLPOIs.vxa"), data, size);
    MaakBasisBestandDLPois();
    CompleteSelection();

    FuzzFile(QStringLiteral("login.vxa"), data, size);
    TakeOverSitePasswords();

    const QString prefix = FuzzFolder() + QStringLiteral("/wine");
    const QString home = prefix + QStringLiteral("/drive_c/users/fuzz/AppData/Roaming/TomTom/HOME/");
    QDir().mkpath(home + QStringLiteral("p"));
    FuzzFile(QStringLiteral("wine/drive_c/users/fuzz/AppData/Roaming/TomTom/HOME/Profiles.ini"),
             QByteArray("[Profile0]\r\nPath=p\r\n"));
    FuzzFile(QStringLiteral("wine/drive_c/users/fuzz/AppData/Roaming/TomTom/HOME/p/Prefs.js"), data, size);
    WineHomeDownloadFolder(prefix, QStringLiteral("fuzz"));
    return 0;
}

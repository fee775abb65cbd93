/*
 * Chooses which server base to use, downloads the configuration file from it and spreads its lines
 * over FormVexaState and the shop address globals. The calls build on each other:
 * ConfiguredServerBases gives the candidates, ProbeServer records the one that answers in
 * ServerAvailable and lblInternetPagina, and ReadServerConfiguration reads both of these.
 * ApplyMapNameReplacement comes last, as it works from the map name lines that the file put into
 * the state. A failed download is not reported to the caller: the limits then get built-in values.
 */
#include "ServerConfig.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "NumberText.h"
#include "OsWrappers.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QUrl>
#include <QtDebug>

#include <exception>

namespace {

// Placeholder hosts of the product; a local or test run names its own server
// through VEXA_SERVER.
const char *const DefaultFirstBase = "https://mirror.vexa-route.example/krux/";
const char *const DefaultSecondBase = "https://www.vexa-route.example/vexadata/";
const char *const DefaultWebsiteName = "www.vexa-route.example";

const char *const ConfigurationFile = "Vexa_data.txt";

// The limits when their line is no whole number, and (so that a failed
// download leaves working limits rather than zeros) when the file was not read.
constexpr int DefaultMaxWayPoints = 255;
constexpr int DefaultGroupMax = 10;
constexpr int DefaultMaxWaypointsMyDrive = 21;
constexpr int DefaultCheckNumber = 10;
constexpr int DefaultTimeToWaitBeforeCancelling = 7;

QString WithFinalSlash(const QString &address)
{
    return address.endsWith(u'/') ? address : address + u'/';
}

// The address when it may serve as a server base; empty (with a warning)
// otherwise.
QString AcceptedBase(const QString &address, const char *origin)
{
    const QString base = WithFinalSlash(address.trimmed());
    if (IsAcceptableConfiguredAddress(QUrl(base)))
        return base;
    qWarning("Server base %s from %s ignored: only https, or http on this machine", qPrintable(base), origin);
    return QString();
}

QString ConfiguredBase(const char *key, const char *builtIn)
{
    const QString setting = GetMyProfileString("Options", key, QString());
    const QString base = setting.isEmpty() ? QString() : AcceptedBase(setting, key);
    return base.isEmpty() ? QString::fromLatin1(builtIn) : base;
}

// The lines of the configuration file, read by number.
class ConfigurationLines
{
public:
    // lines is held by reference and must outlive this object; base is copied.
    ConfigurationLines(const QStringList &lines, const QString &base) : lines_(lines), base_(base) {}

    // A missing line reads as empty.
    QString text(int line) const { return lines_.value(line); }

    int number(int line, int defaultValue) const
    {
        qint32 value = 0;
        return ReadInt32Text(text(line), &value) ? value : defaultValue;
    }

    // A relative address is taken relative to the base that answered.
    QString address(int line) const
    {
        const QString written = text(line);
        const QUrl url(written);
        if (written.isEmpty() || !url.isValid() || !url.isRelative())
            return written;
        return QUrl(base_).resolved(url).toString();
    }

private:
    const QStringList &lines_;
    QString base_;
};

// Each field is assigned whether or not its line exists, so a short file replaces earlier values
// with empty texts and default limits.
void TakeValues(FormVexaState &state, const ConfigurationLines &file)
{
    state.lblInternetData.Caption = WithFinalSlash(file.address(0));
    WebShop0 = file.address(3);
    state.FAQNoMap = file.address(6);
    state.BookingComAID = file.text(7);
    state.APIVersion = file.text(8);
    state.AdsInternetDataCaption = file.address(9);
    state.CurrentMaxWayPoints = file.number(12, DefaultMaxWayPoints);
    state.DownloadLinkSetupAlgemeen = file.address(13);
    WebShop0_nl = file.address(17);
    WebShop0_de = file.address(18);
    state.strTile1 = file.text(21);
    state.strTile2 = file.text(22);
    state.strSetup = file.address(24);
    state.strVexaworkKey = file.text(25);
    state.strMyRoute = file.address(23) + QLatin1String("key=") + state.strVexaworkKey + u'&';
    state.WP_GROUPMAX_GOO = file.number(26, DefaultGroupMax);
    state.WP_GROUPMAX_OSM = file.number(27, DefaultGroupMax);
    state.WebsitePagina.Caption = file.text(28);
    state.ChainPath = file.address(29);
    state.ChainPathCSS = file.address(30);
    state.MailToMe = file.text(31);
    state.BookingComURL = file.address(32);
    state.MaxWaypointsMyDrive = file.number(33, DefaultMaxWaypointsMyDrive);
    state.InfoMoreAPIs = file.text(34);
    state.CheckNumber = file.number(35, DefaultCheckNumber);
    state.LinkVoorHelp = file.address(36);
    state.TimeToWaitBeforeCancelling = file.number(37, DefaultTimeToWaitBeforeCancelling);
    state.LinkVoorVideoApiKey = file.address(38);
    state.MapNameSwitch = file.text(39);
    state.MapNamesToReplace = file.text(40);
    state.MapNameReplacement = file.text(41);
}

// CurrentMaxWayPoints is left out because ReadServerConfiguration sets its default before the
// download is tried.
void TakeDefaultLimits(FormVexaState &state)
{
    state.WP_GROUPMAX_GOO = DefaultGroupMax;
    state.WP_GROUPMAX_OSM = DefaultGroupMax;
    state.MaxWaypointsMyDrive = DefaultMaxWaypointsMyDrive;
    state.CheckNumber = DefaultCheckNumber;
    state.TimeToWaitBeforeCancelling = DefaultTimeToWaitBeforeCancelling;
}

// Downloads, reads and deletes the file; false when it could not be had.
bool ReadConfigurationFile(FormVexaState &state)
{
    const QString remote = state.lblInternetPagina.Caption + QLatin1String(ConfigurationFile);
    const QString local = PadDocCaption + QLatin1String(ConfigurationFile);
    try {
        if (!GetMyInetFile(remote, local, SmallFileLimit))
            return false;
        const QStringList lines = OpenFileForLines(local);
        DeleteFileIfExists(local);
        // The values are taken only after reading and deleting are done, so an exception in either
        // leaves the state untouched. The base passed on is the one the file came from.
        TakeValues(state, ConfigurationLines(lines, state.lblInternetPagina.Caption));
        return true;
    } catch (const std::exception &error) {
        // A data folder that cannot take the copy counts as a failed download.
        qWarning("The server configuration %s could not be read: %s", qPrintable(remote), error.what());
        return false;
    }
}

} // namespace

ServerBases ConfiguredServerBases()
{
    ServerBases bases;
    const QString server = qEnvironmentVariable("VEXA_SERVER").trimmed();
    const QString base = server.isEmpty() ? QString() : AcceptedBase(server, "VEXA_SERVER");
    if (!base.isEmpty()) {
        bases.first = base + QLatin1String("krux/");
        bases.second = base + QLatin1String("vexadata/");
    } else {
        bases.first = ConfiguredBase("ServerBase1", DefaultFirstBase);
        bases.second = ConfiguredBase("ServerBase2", DefaultSecondBase);
    }
    bases.websiteName = GetMyProfileString("Options", "WebsiteName", QString::fromLatin1(DefaultWebsiteName));
    bases.probe = InternetProbeAddress();
    return bases;
}

bool ProbeServer(FormVexaState &state, const ServerBases &bases)
{
    state.WebsitePagina.Caption = bases.websiteName;
    state.lblInternetPagina.Caption = bases.first;
    state.ServerAvailable = IsUrlValid(bases.first) ? 1 : 0;
    // The second base is tried only when the first fails, and it stays in the caption even when
    // neither answers.
    if (!state.ServerAvailable) {
        state.lblInternetPagina.Caption = bases.second;
        state.ServerAvailable = IsUrlValid(bases.second) ? 1 : 0;
    }
    return state.ServerAvailable == 1;
}

void ReportNoServerAndEnd()
{
    myMessageBox(
        GetText("Strings", "S128",
                "Cannot find the Vexa server.____Check your internet connection.__If it is okay, there "
                "is currently a problem with the Vexa server."),
        MsgBox::IconInformation);
    // Other instances may hold unsaved documents: only this process ends.
    MyTerminate();
    // This function is declared [[noreturn]], so MyHalt must not come back.
    MyHalt(0);
}

void ReadServerConfiguration(FormVexaState &state)
{
    state.CurrentMaxWayPoints = DefaultMaxWayPoints;
    DeleteFileIfExists(PadDocCaption + QLatin1String("Vexa_geg.vxa"));
    state.lblInternetData.Caption.clear();
    // The download is not tried when no base answered; either failure leads to the default limits.
    if (!(state.ServerAvailable == 1 && ReadConfigurationFile(state)))
        TakeDefaultLimits(state);
    state.lblUpdate.Caption = state.strSetup;
    state.strTile1Original = state.strTile1;
    state.strTile2Original = state.strTile2;
    // The shop address follows the language among the addresses just read.
    ActivateLanguage(TaalBestand);
}

void ApplyMapNameReplacement(FormVexaState &state)
{
    if (state.MapNameSwitch != QLatin1String("X"))
        return;
    // The added bars make only whole names match: the list "Old|Older|" becomes "|Old|Older|", in
    // which "|Old|" is found but "|Ol|" is not. Case counts.
    const QString names = u'|' + state.MapNamesToReplace;
    const QString current = u'|' + GetMyProfileString("Map", "MapName", QString()) + u'|';
    if (!names.contains(current))
        return;
    WriteMyProfileString("Map", "MapInfo", state.MapNameReplacement);
    const qsizetype bar = state.MapNameReplacement.indexOf(u'|');
    // A replacement without a bar clears MapName, while MapInfo still gets the whole text.
    WriteMyProfileString("Map", "MapName", bar < 0 ? QString() : state.MapNameReplacement.left(bar));
}

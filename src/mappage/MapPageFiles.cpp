#include "MapPageFiles.h"

#include "Browser.h"
#include "MapEnvironment.h"
#include "OptionsLine.h"
#include "PageChannel.h"
#include "PageData.h"
#include "PageResources.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Colours.h"
#include "Extra.h"
#include "InetFile.h"
#include "Language.h"
#include "NumberText.h"
#include "Settings.h"
#include "StageLog.h"
#include "TextFiles.h"
#include "WaypointListServices.h"

#include "SafeFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>

#include <optional>

namespace {

const QLatin1String kBuiltInProvider("https://maps.googleapis.com");
const QLatin1String kWebMapPrefix("https://www.google.com/maps");
const QLatin1String kProviderQuery("/maps/api/js?sensor=false&v=3.8&language=nl");
const QLatin1String kMapScriptElement(R"(<script type="text/javascript" src="Vexa_Map.js"></script>)");
const QLatin1String kVariableMarker("var XXXXX;");
const QLatin1String
    kMapTypeElement(R"(<input type="text" size="20" name="maptype" id="maptype" value="" />)");
const QLatin1String kDefaultVersion("&v=3.8");
const QLatin1String kLanguageNl("language=nl");
const QLatin1String kBackground(R"(body bgcolor="#EEEEEE")");
// The templates' Content-Security-Policy: its script sources, which the
// provider's origin joins in the provider's mode, and the stand-in for the
// nonce of the page's inline scripts, which each written page gets afresh.
const QLatin1String kScriptSources("script-src 'self'");
const QLatin1String kNonceMarker("VexaNonce");

bool ReplaceFirst(QString *text, QLatin1String oldText, const QString &newText)
{
    const qsizetype at = text->indexOf(oldText);
    if (at < 0)
        return false;
    text->replace(at, oldText.size(), newText);
    return true;
}

// A value as a single-quoted script string literal.
QString Literal(const QString &text)
{
    return u'\'' + ScriptString(text) + u'\'';
}

// A whole number as it stands; anything else as a string literal, which the
// page reads with its own fallback.
QString NumberOrLiteral(const QString &text)
{
    qint32 value = 0;
    return ReadInt32Text(text, &value) && text == TrimBlanks(text) ? text : Literal(text);
}

// A value inside an address parameter: percent-encoded, so it cannot leave
// the parameter nor the attribute the address stands in.
QString AddressValue(const QString &text, const QByteArray &keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

QString MapLanguage()
{
    return GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en"));
}

struct Tiles
{
    QString tile1, tile2, maxZoom;
};

// The tiles and maximum zoom of the chosen map (Map/MapInfo: name, tile
// address 1, maximum zoom, tile address 2, ...); "-" stands for the server's
// tile address.
Tiles MapTiles(const FormVexaState &FormVexa)
{
    const QString info =
        Google_In_OSM(GetMyProfileString(QStringLiteral("Map"), QStringLiteral("MapInfo"), {}));
    if (info.isEmpty())
        return {FormVexa.strTile1, FormVexa.strTile2, QStringLiteral("18")};
    QStringList fields;
    Split(u'|', info, &fields);
    Tiles tiles{fields.value(1), fields.value(3), fields.value(2)};
    if (tiles.tile1 == u"-")
        tiles.tile1 = FormVexa.strTile1;
    if (tiles.tile2 == u"-")
        tiles.tile2 = FormVexa.strTile2;
    return tiles;
}

QString MapType()
{
    const QString name = GetMyProfileString(QStringLiteral("Map"), QStringLiteral("MapName"), {});
    static const QLatin1String names[] = {
        QLatin1String("Google Road Map"), QLatin1String("Google Hybrid Map"),
        QLatin1String("Google Satellite Map"), QLatin1String("Google Terrain Map")};
    for (int i = 0; i < 4; ++i) {
        if (name == names[i])
            return QStringLiteral("google") + QString::number(i);
    }
    return {};
}

QString BackgroundColour()
{
    const QColor face = ButtonFaceColor();
    return ColorToWebColor(TColor(face.red() | face.green() << 8 | face.blue() << 16));
}

// True while the map provider of the script element draws the maps; in the
// OpenStreetMap mode a page loads no script from outside.
bool ProviderMode(const FormVexaState &FormVexa)
{
    return FormVexa.UseOSM != 1;
}

// The origin of the provider's script ("https://host[:port]").
QString ProviderOrigin()
{
    return QUrl(MapProviderScriptBase())
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

// A fresh nonce for the inline scripts of one written page.
QString NewNonce()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// Steps a to e (and f for the tab page) on a line or a whole page text.
QString Substitute(const FormVexaState &FormVexa, QString text, int groupMax, bool tabPage,
                   const QString &nonce)
{
    const qsizetype script = text.indexOf(kMapScriptElement);
    if (script >= 0 && ProviderMode(FormVexa))
        text.insert(script, ProviderScriptElement());
    if (ProviderMode(FormVexa))
        ReplaceFirst(&text, kScriptSources, kScriptSources + u' ' + ProviderOrigin());
    text.replace(kNonceMarker, nonce);
    ReplaceFirst(&text, kVariableMarker, PageVariableBlock(FormVexa, groupMax));
    const QString mapType = MapType();
    QString typed = kMapTypeElement;
    typed.replace(QLatin1String(R"(value="")"), QStringLiteral("value=\"") + mapType + u'"');
    ReplaceFirst(&text, kMapTypeElement, typed);
    const QString language = QStringLiteral("language=") + AddressValue(MapLanguage());
    ReplaceFirst(&text, kLanguageNl, language + QStringLiteral("&libraries=places"));
    if (text.contains(MapProviderScriptPrefix()) || text.contains(kWebMapPrefix)) {
        text = AddApiKey(text);
        // The server's parameter is one address parameter ("&v=..."): it may
        // carry "&" and "=" but nothing that leaves the attribute.
        ReplaceFirst(&text, kDefaultVersion, AddressValue(GetAPIVersion(FormVexa, kDefaultVersion), "&="));
        ReplaceFirst(&text, kLanguageNl, language);
    }
    if (tabPage)
        ReplaceFirst(&text, kBackground, QStringLiteral("body bgcolor=\"") + BackgroundColour() + u'"');
    return text;
}

void WriteOrThrow(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!platform::WriteFileAtomically(path, bytes, &error))
        throw FileError(path, error);
}

QByteArray ReadOrThrow(const QString &path)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(path, &bytes) != platform::ReadResult::Read)
        throw FileError(path, QStringLiteral("Cannot read the page template"));
    return bytes;
}

QString ControlsWord(int kind)
{
    const QString word =
        kind == KIND_POI
            ? GetText(QStringLiteral("Maps"), QStringLiteral("G21"), QStringLiteral("New Point Of Interest"))
            : GetText(QStringLiteral("Maps"), QStringLiteral("G20"), QStringLiteral("New Waypoint"));
    return word + QStringLiteral(": ") +
           GetText(QStringLiteral("Strings"), QStringLiteral("S70"),
                   QStringLiteral("double click on the map"));
}

// The top tool panel and the elevation panel of a route.
void ShowRouteControls(TFormMaps &form)
{
    form.PanelButtonsOnTop.Visible = true;
    form.PanelElevation.Visible =
        form.lblThisMapOSM.Tag == 0 &&
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("useElevationData"), 0) == 1;
}

void NoMapSearch(FormVexaState &FormVexa, TFormMaps &form)
{
    form.SpeedButtonSearch.Enabled = false;
    FormVexa.M_Waypoint_SearchOnMap.Enabled = false;
}

} // namespace

QString GeocoderAddress()
{
    const QString address = (qEnvironmentVariableIsSet("VEXA_GEOCODER")
                                 ? qEnvironmentVariable("VEXA_GEOCODER")
                                 : GetMyProfileString(QStringLiteral("Options"), QStringLiteral("GeocoderAddress"),
                                                      QString()))
                                .trimmed();
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty() || !IsAcceptableConfiguredAddress(url))
        return QString();
    return url.toString(QUrl::FullyEncoded);
}


QString MapProviderScriptBase()
{
    const QString configured = qEnvironmentVariable("VEXA_MAP_PROVIDER");
    if (!configured.isEmpty()) {
        if (IsAcceptableConfiguredAddress(QUrl(configured)))
            return configured.endsWith(u'/') ? configured.chopped(1) : configured;
        qWarning("Map provider %s ignored: only https, or http on this machine", qPrintable(configured));
    }
    return kBuiltInProvider;
}

QString MapProviderScriptPrefix()
{
    return MapProviderScriptBase() + QStringLiteral("/maps");
}

QString MapProviderWebMapPrefix()
{
    return kWebMapPrefix;
}

QString ProviderScriptElement()
{
    // An inert element naming the script: the page's own script loads it once
    // the page has loaded, so a provider that does not answer holds up neither
    // the page nor its points.
    return QStringLiteral("<script type=\"text/vexa-provider\" data-src=\"") + MapProviderScriptBase() +
           kProviderQuery + QStringLiteral("\"></script>");
}

QString AddApiKey(const QString &text)
{
    const QString key = GetMyProfileString(QStringLiteral("Google"), QStringLiteral("APIKey"), {});
    if (key.isEmpty() || text.toLower().contains(QLatin1String("&key=")))
        return text;
    QString keyed = text;
    const QString value = AddressValue(key);
    const qsizetype version = keyed.indexOf(kDefaultVersion);
    if (version >= 0) {
        keyed.insert(version, QStringLiteral("&key=") + value);
    } else {
        const qsizetype language = keyed.indexOf(QLatin1String("language="));
        if (language >= 0)
            keyed.insert(language, QStringLiteral("key=") + value + u'&');
    }
    return keyed;
}

QString GetAPIVersion(const FormVexaState &FormVexa, const QString &defaultValue)
{
    return FormVexa.APIVersion.isEmpty() ? defaultValue : FormVexa.APIVersion;
}

QString PageVariableBlock(const FormVexaState &FormVexa, int groupMax)
{
    const Tiles tiles = MapTiles(FormVexa);
    const QString key = GetMyProfileString(QStringLiteral("Google"), QStringLiteral("APIKey"), {});
    return QStringLiteral("var strTile1 = ") + Literal(tiles.tile1) + QStringLiteral(";var strTile2 = ") +
           Literal(tiles.tile2) + QStringLiteral(";var strMyRoute = ") + Literal(FormVexa.strMyRoute) +
           QStringLiteral(";var myMaxZoom = ") + NumberOrLiteral(tiles.maxZoom) +
           QStringLiteral(";var strLang = ") + Literal(MapLanguage()) + QStringLiteral(";var WPGroupMAX = ") +
           QString::number(groupMax) + QStringLiteral(";var myAPI = ") + Literal(key) +
           (FormVexa.UseOSM == 1 ? QStringLiteral(";var useOSM = true;")
                                 : QStringLiteral(";var useOSM = false;")) +
           QStringLiteral("var zoomRepair = false;var geocoderAddress = ") + Literal(GeocoderAddress()) +
           u';';
}

QString TabPageFile(int tabNumber)
{
    return PadDocCaption + QStringLiteral("Vexa_") + QString::number(tabNumber) + QStringLiteral(".html");
}

void MaakHTMLBestand(const FormVexaState &FormVexa, int tabNumber)
{
    const QString templ = AnsiToString(ReadOrThrow(PadDocCaption + QStringLiteral("Vexa.html")));
    const QString nonce = NewNonce();
    QString page;
    for (const QString &line : SplitLines(templ))
        page += Substitute(FormVexa, line, FormVexa.WP_GROUPMAX, true, nonce) + QStringLiteral("\r\n");
    WriteOrThrow(TabPageFile(tabNumber), StringToAnsi(page));
}

QString Vexa_file_local(const FormVexaState &FormVexa, const QString &stem)
{
    const QString source = PadDocCaption + stem + QStringLiteral(".html");
    const QString copy = PadDocCaption + stem + QStringLiteral("_loc.html");
    QFile::remove(copy);
    const QByteArray bytes = ReadOrThrow(source);

    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes);
    const bool marked = encoding.has_value();
    QString text;
    if (marked)
        text = QStringDecoder(*encoding)(bytes);
    else
        text = AnsiToString(bytes);

    // A library window asks for routes of two points at most when the road
    // works are to be avoided, which the Google router only honours so.
    const bool twoAtATime =
        FormVexa.UseOSM != 1 && FormVexa.LibActive == 1 &&
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MIgnoreRoadWorks2"), 0) == 1;
    text = LinesText(
        SplitLines(Substitute(FormVexa, text, twoAtATime ? 2 : FormVexa.WP_GROUPMAX, false, NewNonce())));

    QByteArray out;
    if (marked)
        out = QStringEncoder(*encoding, QStringConverter::Flag::WriteBom)(text);
    else
        out = StringToAnsi(text);
    QString error;
    platform::WriteFileAtomically(copy, out, &error);
    return QFile::exists(copy) ? copy : source;
}

TFormMaps *GetCurrentFormMaps(FormVexaState &FormVexa)
{
    if (!FormVexa.PageControl1.Visible)
        return nullptr;
    const TTabSheet *sheet = FormVexa.PageControl1.ActivePage();
    if (!sheet || !sheet->Form)
        return nullptr;
    if (sheet->Form->Name().toLower() != QStringLiteral("formmaps_") + QString::number(sheet->Tag))
        return nullptr;
    FormVexa.CurrentFormMaps = sheet->Form;
    return sheet->Form;
}

void OpenMap(FormVexaState &FormVexa, Services &services, TFormMaps &form, int calculate)
{
    MaakOptTaalBestand(FormVexa, services, form, calculate);
    MaakDataBestand(FormVexa, form);

    if (form.lblBrowserTag.Tag == 0) {
        // The page event pump enables the window again once the page loaded.
        FormVexa.LabelTomTom.Tag = 0;
        services.MainWindow->EnableEnvironment(false, false);
    }

    const int n = form.Tag;
    int kind = KIND_ROUTE;
    if (FormVexa.lblTIM.Tag == 2)
        kind = KIND_TOURIST_INFO;
    else if (n >= 0 && n < FormVexa.PerTab.length() && IsFileOfPOI(form.Identity.ending))
        kind = KIND_POI;

    if (kind == KIND_ROUTE) {
        ShowRouteControls(form);
    } else if (kind == KIND_POI) {
        form.lblClickOnMap.Left = 5;
        form.PanelElevation.Visible = false;
    }
    if (kind == KIND_TOURIST_INFO) {
        ShowRouteControls(form);
        form.lblClickOnMap.Visible = false;
        NoMapSearch(FormVexa, form);
    } else {
        form.lblClickOnMap.Caption = ControlsWord(kind);
        form.lblClickOnMap.Visible = true;
    }
    if (form.lblReadOnly.Tag == 1) {
        if (kind == KIND_ROUTE)
            ShowRouteControls(form);
        form.lblClickOnMap.Visible = false;
        NoMapSearch(FormVexa, form);
    }

    MaakHTMLBestand(FormVexa, n);
    StageLog(QStringLiteral("tab %1 page written").arg(n));

    if (form.lblBrowserTag.Tag == 0) {
        myLoadURL(TabPageFile(n), form.Chromium1, form.CEFWindowParent1);
        return;
    }
    if (!IsInternetConnected())
        return;
    form.lblBrowserTag.Tag = 0;
    // The notice page shown so far has none of the map page's fields: the
    // browser starts afresh, so that the map page is the one verified.
    if (form.Chromium1 && form.Chromium1->Tag > 0)
        form.Chromium1->Tag = 0;
    myLoadURL(TabPageFile(n), form.Chromium1, form.CEFWindowParent1);
}

/*
 * Converts between stored settings and what the Preferences dialog shows, reading and writing the
 * settings directly. The number rules are pure functions, while the Take functions change the
 * settings as they read, so a second call no longer finds the old values. The home location passes
 * through a HomeField: ReadHome builds it, ToggleHome returns a changed copy without storing
 * anything, and StoreHome writes it. All three must be given the same placeholder, since comparing
 * with it is how they recognise that no home is set.
 */
#include "OptionsRules.h"

#include "IniFiles.h"
#include "InetFile.h"
#include "Language.h"
#include "Settings.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kMain = QStringLiteral("Main");
const QString kMap = QStringLiteral("Map");
const QString kNoHome = QStringLiteral("0.00000,0.00000");
// A value no setting holds: tells a missing key from a stored one.
const QString kMissing = QStringLiteral("\x01missing");

} // namespace

int RecentCountShown(int stored)
{
    return stored < 0 || stored > 9 ? 4 : stored;
}

void StoreRecentCount(int count)
{
    const QString menu = QStringLiteral("Menu");
    WriteMyProfileString(menu, QStringLiteral("RecentCount"), QString::number(count));
    // A count of 4 clears Recent5 to Recent9. The lower bound of 1 keeps a count below 0 from
    // producing keys such as Recent0.
    for (int n = std::max(count + 1, 1); n <= 9; ++n) {
        const QString key = QStringLiteral("Recent%1").arg(n);
        if (!GetMyProfileString(menu, key, QString()).isEmpty())
            WriteMyProfileString(menu, key, QString());
    }
}

int MaxWayPointsShown(int stored, int current)
{
    // With a current limit of 100, a stored 3 or 150 shows as 100 and a stored 50 stays. A current
    // limit below 5 is returned for every stored value.
    return stored < 5 || stored > current ? current : stored;
}

int MaxWayPointsGShown(int stored)
{
    // This must come before the range test: 0 becomes 250 here, whereas 5 is left alone and then
    // becomes 1000 below.
    if (stored < 1)
        stored = 250;
    return stored < 10 || stored > 1000 ? 1000 : stored;
}

int GarminLimitStep(int from, int to)
{
    if (to % 10 == 0)
        return to;
    // From 20, a click up arrives as 21 and gives 30; a click down arrives as 19 and gives 10. At
    // the ends, 1001 would give 1010 and 9 would give 0, so the clamp holds them at 1000 and 10.
    return std::clamp(to > from ? to + 9 : to - 9, 10, 1000);
}

int WaypointImagesStored(int chosen, const QString &dataFolder)
{
    if (chosen < 1 || chosen > 3)
        return 0;
    // The folder and the file name are simply joined, so dataFolder must end with a separator. Set
    // 1 needs "Vexa_wp_2.vxa".
    return QFileInfo(dataFolder + QStringLiteral("Vexa_wp_%1.vxa").arg(chosen + 1)).isFile() ? chosen : 0;
}

int FirstRunMapSize(qreal logicalDotsPerInch)
{
    return logicalDotsPerInch > 96 ? 4 : 2;
}

QString WindowsCountryCode(const QLocale &locale)
{
    // The Windows country codes are the telephone country codes.
    static const struct
    {
        QLocale::Territory territory;
        const char *code;
    } codes[] = {
        {QLocale::UnitedStates, "1"}, {QLocale::Canada, "2"},        {QLocale::Russia, "7"},
        {QLocale::SouthAfrica, "27"}, {QLocale::Greece, "30"},       {QLocale::Netherlands, "31"},
        {QLocale::Belgium, "32"},     {QLocale::France, "33"},       {QLocale::Spain, "34"},
        {QLocale::Portugal, "351"},   {QLocale::Luxembourg, "352"},  {QLocale::Ireland, "353"},
        {QLocale::Finland, "358"},    {QLocale::Hungary, "36"},      {QLocale::Italy, "39"},
        {QLocale::Romania, "40"},     {QLocale::Switzerland, "41"},  {QLocale::Czechia, "420"},
        {QLocale::Slovakia, "421"},   {QLocale::Austria, "43"},      {QLocale::UnitedKingdom, "44"},
        {QLocale::Denmark, "45"},     {QLocale::Sweden, "46"},       {QLocale::Norway, "47"},
        {QLocale::Poland, "48"},      {QLocale::Germany, "49"},      {QLocale::Mexico, "52"},
        {QLocale::Brazil, "55"},      {QLocale::Australia, "61"},    {QLocale::NewZealand, "64"},
        {QLocale::Japan, "81"},       {QLocale::Turkey, "90"},       {QLocale::Slovenia, "386"},
        {QLocale::Croatia, "385"},    {QLocale::Estonia, "372"},     {QLocale::Latvia, "371"},
        {QLocale::Lithuania, "370"},  {QLocale::Iceland, "354"},     {QLocale::Ukraine, "380"},
    };
    // A territory outside the table gives an empty code, which LanguageForCountry answers with no
    // language and CountryUsesMiles with false.
    for (const auto &entry : codes)
        if (entry.territory == locale.territory())
            return QLatin1String(entry.code);
    return {};
}

bool CountryUsesMiles(const QString &countryCode, const QString &localeName)
{
    const QString code = countryCode.trimmed();
    // The locale name has to be spelled with a hyphen; "en_US", the form QLocale::name() returns,
    // would not match.
    return code == QLatin1String("44") ||
           (code == QLatin1String("1") && localeName.compare(u"en-us", Qt::CaseInsensitive) == 0);
}

QString LanguageForCountry(const QString &countryCode, const QList<LanguageChoice> &languages,
                           const QString &dataFolder)
{
    const QString code = countryCode.trimmed();
    if (code.isEmpty())
        return {};
    for (const LanguageChoice &language : languages) {
        if (language.fileName.isEmpty())
            continue;
        const QString file = dataFolder + language.fileName + QStringLiteral(".kxl");
        const QStringList countries =
            GetMyPrivateProfileStringUTF8(QStringLiteral("Main"), QStringLiteral("Country"), QString(), file)
                .split(u';');
        // Whole list items are compared, so code 1 does not match an item 41. When several
        // languages list the code, the order of the languages decides.
        for (const QString &country : countries)
            if (country.trimmed() == code)
                return language.displayName;
    }
    return {};
}

int TakeRecMin()
{
    const QString key = QStringLiteral("RecMin");
    const QString earlier = GetMyProfileString(kOptions, key, kMissing);
    if (earlier != kMissing) {
        // A value already in Main wins over the earlier one. The copy is made before the old key
        // is cleared, so the setting is not lost in between.
        if (GetMyProfileString(kMain, key, kMissing) == kMissing)
            WriteMyProfileString(kMain, key, earlier);
        WriteMyProfileString(kOptions, key, QString());
    }
    return GetMyProfileInt(kMain, key, 0);
}

QString TakeEarlierMapChoice()
{
    const int road = GetMyProfileInt(kOptions, QStringLiteral("MGoogleMap"), 0);
    const int hybrid = GetMyProfileInt(kOptions, QStringLiteral("MHybridMap"), 0);
    if (road <= 0 && hybrid <= 0)
        return {};
    WriteMyProfileString(kOptions, QStringLiteral("MGoogleMap"), QString());
    WriteMyProfileString(kOptions, QStringLiteral("MHybridMap"), QString());
    // The keys are already cleared here, so the answer is given only once. With the hybrid map
    // alone above 0 they are cleared as well, yet the result is empty.
    if (road > 0 && hybrid > 0)
        return QStringLiteral("Google Hybrid Map");
    return road > 0 ? QStringLiteral("Google Road Map") : QString();
}

QString AccountHome()
{
    const QString home = GetMyProfileString(kMap, QStringLiteral("HomePos"), QString()).trimmed();
    const QStringList parts = home.split(u',');
    // Exactly one comma is expected. Numbers written with decimal commas, as in "52,5,13,4", split
    // into four parts and count as no home.
    if (parts.size() != 2)
        return {};
    bool latOk = false, lonOk = false;
    const double lat = parts[0].trimmed().toDouble(&latOk);
    const double lon = parts[1].trimmed().toDouble(&lonOk);
    if (!latOk || !lonOk || (lat == 0 && lon == 0))
        return {};
    return home;
}

namespace {

QString StoredHomeText(const QString &placeholder)
{
    const QString stored = GetMyProfileString(kOptions, QStringLiteral("MHome"), placeholder);
    // The stored text "0.00000,0.00000" stands for no home, just as an empty one does.
    return stored.isEmpty() || stored == kNoHome ? placeholder : stored;
}

} // namespace

HomeField ReadHome(const QString &placeholder)
{
    HomeField home;
    home.text = StoredHomeText(placeholder);
    // A stored 25 is cut to 18, and a negative value becomes 2 below.
    home.zoom = std::min(GetMyProfileInt(kOptions, QStringLiteral("MHomeAltitude"), 2), 18);
    if (home.zoom < 0)
        home.zoom = 2;
    const QString account = AccountHome();
    home.toggles = !account.isEmpty();
    if (account.isEmpty())
        return home;
    // Without a home of its own, the field starts from the account home but stays editable with
    // tag 0. Only the ConnectBothHomes setting below locks it.
    if (home.text == placeholder) {
        home.text = account;
        home.zoom = 15;
    }
    if (GetMyProfileInt(kMap, QStringLiteral("ConnectBothHomes"), 0) == 1) {
        home.text = account;
        home.enabled = false;
        home.tag = 1;
        home.zoom = 15;
    }
    return home;
}

HomeField ToggleHome(const HomeField &current, const QString &placeholder)
{
    const QString account = AccountHome();
    if (!current.toggles || account.isEmpty())
        return current;
    HomeField home = current;
    if (current.tag == 1) {
        home.tag = 0;
        // Switching off reads the stored home again, so text typed but not yet stored does not
        // come back.
        home.text = StoredHomeText(placeholder);
        // StoreHome writes the shown text even while the account home is in use, so MHome can hold
        // the account home itself. Showing the placeholder then makes the switch visible.
        if (home.text == account)
            home.text = placeholder;
        home.enabled = true;
    } else {
        home.tag = 1;
        home.text = account;
        home.enabled = false;
        home.zoom = 15;
    }
    return home;
}

QString StoreHome(const HomeField &home, const QString &placeholder)
{
    QString text = home.text;
    const QString trimmed = text.trimmed();
    // A text in square brackets counts as no home even when it differs from the placeholder.
    if ((trimmed.startsWith(u'[') && trimmed.endsWith(u']')) || trimmed.isEmpty() || text == placeholder) {
        WriteMyProfileString(kOptions, QStringLiteral("MHome"), QString());
    } else {
        // The replaced text is also what the caller gets back: "A|B" is stored and returned as
        // "A_B". In the clearing branch the text is returned unchanged.
        text.replace(u'|', u'_');
        WriteMyProfileString(kOptions, QStringLiteral("MHome"), text);
    }
    WriteMyProfileString(kMap, QStringLiteral("ConnectBothHomes"), QString::number(home.tag));
    WriteMyProfileString(kOptions, QStringLiteral("MHomeAltitude"), QString::number(home.zoom));
    return text;
}

bool IsUsableServiceAddress(const QString &typed)
{
    const QString address = typed.trimmed();
    if (address.isEmpty())
        return true;
    const QUrl url(address, QUrl::StrictMode);
    // Strict parsing can still accept text without a host, such as a relative path, so the host is
    // tested separately before the scheme rule is applied.
    return url.isValid() && !url.host().isEmpty() && IsAcceptableConfiguredAddress(url);
}

// The Preferences' rules without a window, over both settings back ends (the
// registry and the portable "Vexa.ini").
#include "OptionsRules.h"

#include "AppGlobals.h"
#include "Language.h"
#include "Registry.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the rules behind the Preferences against stored keys: a parameterised test writes keys with
// WriteMyProfileString, calls a rule, then checks both the answer and what the store holds
// afterwards. RemovableDevice and PadDocCaption are globals, so SetUp sets them for the parameter
// and the fresh folder, and TearDown puts them back before another test runs. The two plain tests
// at the end check rules that take their inputs as arguments, with small files in a temporary
// folder where a rule looks at one.
class OptionsRulesTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // Removed before each test, so that keys stored by an earlier one cannot decide this one's
        // outcome.
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = dir.path() + "/";
        RemovableDevice = quint8(GetParam());
    }
    void TearDown() override
    {
        RemovableDevice = 0;
        PadDocCaption.clear();
    }
    // The fallback "(missing)" tells an absent key from an empty one; reads with "" as fallback
    // accept a key that was emptied as well as one that was removed.
    static QString Option(const char *section, const char *key)
    {
        return GetMyProfileString(QLatin1String(section), QLatin1String(key), QStringLiteral("(missing)"));
    }
    // GoogleTest makes a new fixture object for each test, so each gets its own folder, deleted
    // with the object after TearDown.
    QTemporaryDir dir{TestHome() + "/rules-XXXXXX"};
};

INSTANTIATE_TEST_SUITE_P(BothStores, OptionsRulesTest, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "VexaIni" : "Registry"; });

TEST_P(OptionsRulesTest, RecentFilesAboveTheCountAreCleared)
{
    for (int n = 1; n <= 6; ++n)
        WriteMyProfileString("Menu", QStringLiteral("Recent%1").arg(n), QStringLiteral("/routes/%1.vxr").arg(n));
    // With a count of 2 the entries 3 to 6 have to go; the loop below reads on to 9, past what was
    // written.
    StoreRecentCount(2);
    EXPECT_EQ(Option("Menu", "RecentCount"), "2");
    EXPECT_EQ(GetMyProfileString("Menu", "Recent2", ""), "/routes/2.vxr");
    for (int n = 3; n <= 9; ++n)
        EXPECT_TRUE(GetMyProfileString("Menu", QStringLiteral("Recent%1").arg(n), "").isEmpty()) << n;
}

TEST_P(OptionsRulesTest, ReceiveWhenMinimisedMovesIntoOneKeyOnce)
{
    WriteMyProfileString("Options", "RecMin", "1");
    EXPECT_EQ(TakeRecMin(), 1);
    EXPECT_EQ(Option("Main", "RecMin"), "1");
    EXPECT_TRUE(GetMyProfileString("Options", "RecMin", "").isEmpty());
    // A value already in the one key wins over an older one.
    WriteMyProfileString("Main", "RecMin", "0");
    WriteMyProfileString("Options", "RecMin", "1");
    // Main holds 0 and Options holds 1, so the 0 must count as a stored value and not as an absent
    // one.
    EXPECT_EQ(TakeRecMin(), 0);
}

TEST_P(OptionsRulesTest, EarlierMapKeysChooseTheirMapOnceAndAreCleared)
{
    const struct
    {
        // Hybrid wins when both flags are 1; road alone gives the road map, and two zeros give no
        // map.
        const char *road, *hybrid, *map;
    } cases[] = {{"1", "1", "Google Hybrid Map"}, {"1", "0", "Google Road Map"}, {"0", "0", ""}};
    for (const auto &c : cases) {
        WriteMyProfileString("Options", "MGoogleMap", c.road);
        WriteMyProfileString("Options", "MHybridMap", c.hybrid);
        EXPECT_EQ(TakeEarlierMapChoice(), QLatin1String(c.map)) << c.road << c.hybrid;
        // The case of two zeros makes no choice, so clearing is not checked for it.
        if (*c.map) {
            EXPECT_TRUE(GetMyProfileString("Options", "MGoogleMap", "").isEmpty());
            EXPECT_TRUE(GetMyProfileString("Options", "MHybridMap", "").isEmpty());
        }
        // Asking again gives nothing, because the first call used the keys up.
        EXPECT_TRUE(TakeEarlierMapChoice().isEmpty());
    }
}

TEST_P(OptionsRulesTest, HomeLocation)
{
    const QString placeholder = QStringLiteral("[Center each new map here]");
    struct Case
    {
        const char *what, *mHome, *account, *connect;
        const char *shown;
        bool enabled;
        // 7 is the altitude stored below as MHomeAltitude; 15 goes with the cases that show the
        // account home, whatever altitude is stored.
        int zoom;
    } cases[] = {
        {"no home", "", "", "0", "[Center each new map here]", true, 7},
        {"empty stored home with account home", "0.00000,0.00000", "52.1,5.2", "0", "52.1,5.2", true, 15},
        {"own home kept beside the account home", "Utrecht", "52.1,5.2", "0", "Utrecht", true, 7},
        {"account home connected", "Utrecht", "52.1,5.2", "1", "52.1,5.2", false, 15},
        {"account 0,0 is none", "", "0,0", "1", "[Center each new map here]", true, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All four keys are written in each round, so nothing of the previous case shows through.
        WriteMyProfileString("Options", "MHome", c.mHome);
        WriteMyProfileString("Options", "MHomeAltitude", "7");
        WriteMyProfileString("Map", "HomePos", c.account);
        WriteMyProfileString("Map", "ConnectBothHomes", c.connect);
        const HomeField home = ReadHome(placeholder);
        EXPECT_EQ(home.text, QLatin1String(c.shown));
        EXPECT_EQ(home.enabled, c.enabled);
        EXPECT_EQ(home.zoom, c.zoom);
        // Compared with AccountHome and not with the table: switching is offered exactly when
        // there is an account home.
        EXPECT_EQ(home.toggles, !AccountHome().isEmpty());
    }

    // Toggling twice gives the own home back.
    WriteMyProfileString("Options", "MHome", "Utrecht");
    WriteMyProfileString("Map", "HomePos", "52.1,5.2");
    WriteMyProfileString("Map", "ConnectBothHomes", "0");
    const HomeField own = ReadHome(placeholder);
    const HomeField account = ToggleHome(own, placeholder);
    EXPECT_EQ(account.text, "52.1,5.2");
    EXPECT_FALSE(account.enabled);
    // The field passed in shows the account home, so "Utrecht" has to come from somewhere other
    // than its text.
    const HomeField back = ToggleHome(account, placeholder);
    EXPECT_EQ(back.text, "Utrecht");
    EXPECT_TRUE(back.enabled);

    // Storing.
    const struct
    {
        const char *typed, *stored, *shown;
    } stores[] = {{"a|b", "a_b", "a_b"}, {"[x]", "", "[x]"}, {"   ", "", "   "}, {"[Center each new map here]", "", "[Center each new map here]"}};
    for (const auto &s : stores) {
        HomeField home;
        home.text = QLatin1String(s.typed);
        // The returned text is for showing and can differ from the stored one: "[x]" stays visible
        // but is stored as empty, which also has to overwrite the "a_b" of the round before.
        EXPECT_EQ(StoreHome(home, placeholder), QLatin1String(s.shown));
        EXPECT_EQ(GetMyProfileString("Options", "MHome", ""), QLatin1String(s.stored)) << s.typed;
    }
}

TEST(OptionsRules, LimitsAndImageSets)
{
    // A count out of range falls back to 4 and is not clamped: 12 gives 4, not the nearest limit.
    EXPECT_EQ(RecentCountShown(12), 4);
    EXPECT_EQ(RecentCountShown(-1), 4);
    EXPECT_EQ(RecentCountShown(6), 6);
    EXPECT_EQ(MaxWayPointsShown(3, 255), 255);
    EXPECT_EQ(MaxWayPointsShown(300, 255), 255);
    EXPECT_EQ(MaxWayPointsShown(100, 255), 100);
    const struct
    {
        // Zero and below give 250, while 5 gives 1000 just as 1200 does; 480 is kept.
        int stored, shown;
    } garmin[] = {{0, 250}, {-3, 250}, {5, 1000}, {1200, 1000}, {480, 480}};
    for (const auto &g : garmin)
        EXPECT_EQ(MaxWayPointsGShown(g.stored), g.shown) << g.stored;
    // Arguments are the old and the new value. A single step up from 255 lands on 265 and one down
    // from 265 on 255, while 250 to 260 is taken as it is and 1001 stops at 1000.
    EXPECT_EQ(GarminLimitStep(255, 256), 265);
    EXPECT_EQ(GarminLimitStep(265, 264), 255);
    EXPECT_EQ(GarminLimitStep(250, 260), 260);
    EXPECT_EQ(GarminLimitStep(1000, 1001), 1000);
    EXPECT_EQ(FirstRunMapSize(96), 2);
    EXPECT_EQ(FirstRunMapSize(120), 4);

    QTemporaryDir data(TestHome() + "/images-XXXXXX");
    const QString folder = data.path() + "/";
    WriteBytes(folder + "Vexa_wp_3.vxa", "PK");
    EXPECT_EQ(WaypointImagesStored(1, folder), 0) << "flags without Vexa_wp_2.vxa";
    EXPECT_EQ(WaypointImagesStored(2, folder), 2);
    EXPECT_EQ(WaypointImagesStored(0, folder), 0);
}

TEST(OptionsRules, CountryChoosesUnitsAndLanguage)
{
    EXPECT_EQ(WindowsCountryCode(QLocale(QLocale::English, QLocale::UnitedKingdom)), "44");
    EXPECT_EQ(WindowsCountryCode(QLocale(QLocale::English, QLocale::UnitedStates)), "1");
    EXPECT_EQ(WindowsCountryCode(QLocale(QLocale::Dutch, QLocale::Netherlands)), "31");
    const struct
    {
        const char *country, *locale;
        // Country and locale must agree: "1" means miles with en-US but not with en-GB.
        bool miles;
    } cases[] = {{"44", "en-GB", true}, {"1", "en-US", true}, {"1", "en-GB", false}, {"31", "nl-NL", false}, {"", "en-US", false}};
    for (const auto &c : cases)
        EXPECT_EQ(CountryUsesMiles(QLatin1String(c.country), QLatin1String(c.locale)), c.miles) << c.country << c.locale;

    QTemporaryDir data(TestHome() + "/languages-XXXXXX");
    const QString folder = data.path() + "/";
    WriteBytes(folder + "Deutsch.kxl", "[Main]\r\nCountry=49;43;41\r\n");
    // The byte order mark before the section and the space after the semicolon must not hide code
    // 32.
    WriteBytes(folder + "Nederlands.kxl", "\xEF\xBB\xBF[Main]\r\nCountry=31; 32\r\n");
    const QList<LanguageChoice> languages{{"", "English"}, {"Deutsch", "Deutsch"}, {"Nederlands", "Nederlands"}};
    EXPECT_EQ(LanguageForCountry("32", languages, folder), "Nederlands");
    EXPECT_EQ(LanguageForCountry("41", languages, folder), "Deutsch");
    EXPECT_TRUE(LanguageForCountry("4", languages, folder).isEmpty()) << "codes are matched whole";
    EXPECT_TRUE(LanguageForCountry("", languages, folder).isEmpty());
}

} // namespace

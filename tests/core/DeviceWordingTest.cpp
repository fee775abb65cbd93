#include "DeviceWording.h"

#include "Language.h"
#include "LanguageTest.h"
#include "NavigatorServices.h"
#include "TestFiles.h"
#include "TextFiles.h"
#include "WaypointListServices.h"

#include <functional>

namespace {

// Answers the Garmin mode from a field, so that a test can switch it between two calls.
struct GarminMode : NavigatorServices
{
    int mode = 0;
    int CurrentGarminMode() override { return mode; }
};

class DeviceWordingTest : public LanguageFixture
{
protected:
    GarminMode navigators;
    void SetUp() override
    {
        LanguageFixture::SetUp();
        // The fixture owns navigators, so the registration may not outlive it; TearDown undoes the
        // steps in reverse order.
        RegisterNavigatorServices(&navigators);
    }
    void TearDown() override
    {
        RegisterNavigatorServices(nullptr);
        LanguageFixture::TearDown();
    }
};

TEST_F(DeviceWordingTest, RewordingTable)
{
    using Reword = std::function<QString(const QString &)>;
    const Reword interphone = Text2Interphone, bmw = Text2BMW, vexa = Text2Vexa;
    // The second argument is bound here so that both forms fit the table's one-argument signature.
    const Reword garmin = [](const QString &t) { return Text2Garmin(t, false); };
    const Reword garminForced = [](const QString &t) { return Text2Garmin(t, true); };
    const Reword force = Text2GarminForce, myDrive = Text2MyDrive;
    // With TTOnly set, the device's own name gives way to the word Device. Where a name is put in,
    // the text keeps a single &, which may move: the one in &now ends up in Interph&one.
    // Text2Garmin changes nothing in mode 0 unless forced. Text2GarminForce replaces the first
    // TomTom only and does not see through an & inside the word, and Text2MyDrive adds its mark at
    // the end when there is no TomTom.
    const struct
    {
        const char *function;
        Reword reword;
        int ttOnly, garminMode;
        const char *text, *expected;
    } cases[] = {
        {"Interphone", interphone, 0, 0, "Copy to &TomTom", "Copy to &Interphone"},
        {"Interphone", interphone, 1, 0, "Copy to &TomTom", "Copy to &Device"},
        {"Interphone", interphone, 0, 0, "Send to TomTom &now", "Send to Interph&one now"},
        {"Interphone", interphone, 0, 0, "Tom&Tom", "Int&erphone"},
        {"Interphone", interphone, 0, 0, "E&xit", "E&xit"},
        {"Garmin", garmin, 0, 1, "TomTom and TOMTOM", "Garmin and Garmin"},
        {"Garmin", garmin, 0, 0, "TomTom and TOMTOM", "TomTom and TOMTOM"},
        {"Garmin", garminForced, 0, 0, "TomTom and TOMTOM", "Garmin and Garmin"},
        {"Garmin", garmin, 1, 1, "&TomTom", "&Device"},
        {"BMW", bmw, 0, 0, "Send to &TomTom", "Send to &Device (BMW)"},
        {"BMW", bmw, 1, 0, "Send to &TomTom", "Send to &Device"},
        {"Vexa", vexa, 0, 0, "About &TomTom tools", "About &Vexa tools"},
        {"GarminForce", force, 0, 0, "TomTom or TomTom", "Garmin or TomTom"},
        {"GarminForce", force, 0, 0, "Tom&Tom", "Tom&Tom"},
        {"MyDrive", myDrive, 0, 0, "Favorites", "Favorites (MyDrive)"},
        {"MyDrive", myDrive, 0, 0, "TomTom favorites", "TomTom (MyDrive) favorites"},
    };
    for (const auto &c : cases) {
        // Both settings are written for each row, so no row depends on the one before it.
        TTOnly = quint8(c.ttOnly);
        navigators.mode = c.garminMode;
        EXPECT_EQ(c.reword(c.text), c.expected) << c.function << ": " << c.text;
    }
}

// A device word that itself holds "TomTom" is put in once for every
// "TomTom" of the text, left to right; the rewording ends.
TEST_F(DeviceWordingTest, DeviceWordHoldingTomTomEnds)
{
    // S103 supplies the word that otherwise reads Device, and its underscore is shown as a blank.
    WriteBytes(PadDocCaption + "Test.kxl", "[Strings]\r\nS103=My_TomTom\r\n");
    TaalBestand = "Test";
    ActivateLanguage("Test");
    TTOnly = 1;
    EXPECT_EQ(Text2Interphone("&TomTom and tomtom"), "&My TomTom and My TomTom");
    // Two adjacent matches give two device words. Searching the inserted text again would find
    // TomTom each time and never finish.
    EXPECT_EQ(Text2BMW("TomTomTomTom"), "My TomTomMy TomTom");
}

TEST_F(DeviceWordingTest, DefaultNamesOfAllLanguages)
{
    WayPointInAllLanguages();
    // Without language files the list is a single bar; with them, each name has a bar on both
    // sides.
    EXPECT_EQ(All_WP_Names, "|");
    EXPECT_EQ(All_POI_Names, "|");

    InstallLanguageFile("english.kxl");
    InstallLanguageFile("Francais.kxl");
    // Names before [Strings] do not count, and a missing name adds nothing.
    WriteBytes(PadDocCaption + "Nederlands.kxl",
               "[Maps]\r\nS32=niet deze\r\nG20=Nieuw_wegpunt\r\n[Strings]\r\nS32=Wegpunt");
    WayPointInAllLanguages();
    // The Dutch S32 is taken from [Strings], not from [Maps]. Its G20 stands only under [Maps], so
    // the list of new names below ends with the French one.
    EXPECT_EQ(All_WP_Names, "|WayPoint|Point de passage|Wegpunt|");
    EXPECT_EQ(All_WP_New_Names, "|New WayPoint|Nouveau point de passage|");
    EXPECT_EQ(All_POI_Names, U("|New Point of Interest|Nouveau point d'intérêt|"));
}

// The current document as the document windows will show it.
struct Document : WaypointListServices
{
    // The lists run parallel by row. The setters index them directly, so a row must exist before
    // it is written, in mainList too when toMainList is set.
    QStringList lines, original, mainList;
    bool gpxWaypoints = false;
    bool HasCurrentDocument() override { return true; }
    bool CurrentDocumentHoldsGpxWaypoints() override { return gpxWaypoints; }
    QStringList CurrentPointLines() override { return lines; }
    void SetCurrentPoint(int row, const QString &line, const QString &name, bool toMainList) override
    {
        lines[row] = line;
        if (toMainList)
            mainList[row] = name;
    }
    QStringList CurrentOriginalPointLines() override { return original; }
    void SetCurrentOriginalPointLine(int row, const QString &line) override { original[row] = line; }
};

TEST_F(DeviceWordingTest, PointsWithDefaultNamesTakeTheCurrentLanguage)
{
    // The name lists are filled by hand, so this test does not depend on which language files are
    // installed.
    All_WP_Names = "|WayPoint|Point de passage|Wegpunt|";
    All_WP_New_Names = "|New WayPoint|Nouveau point de passage|Nieuw wegpunt|";
    All_POI_Names = U("|New Point of Interest|Nouveau point d'intérêt|");
    Document document;
    RegisterWaypointListServices(&document);
    QString ending = ".itn";

    // Numbered route, English (no language file).
    document.lines = {"5.1|52.1|1 Start|0|", "5.2|52.2|2 Nieuw wegpunt|0|", "5.3|52.3|3 Wegpunt|1|",
                      "5.4|52.4|4 Home|0|"};
    document.original = document.lines;
    document.mainList = {"1 Start", "2 Nieuw wegpunt", "3 Wegpunt", "4 Home"};
    WaypointInDezeTaal(ending, false);
    // The leading number is set aside for the comparison and kept: 2 Nieuw wegpunt becomes 2 New
    // WayPoint. Home is no default name and stays.
    EXPECT_EQ(document.lines, (QStringList{"5.1|52.1|1 Start|0|", "5.2|52.2|2 New WayPoint|0|",
                                           "5.3|52.3|3 WayPoint|1|", "5.4|52.4|4 Home|0|"}));
    EXPECT_EQ(document.original[2], "5.3|52.3|3 Wegpunt|1|") << "only after a language change";
    EXPECT_EQ(document.mainList[2], "3 Wegpunt");
    WaypointInDezeTaal(ending, true);
    EXPECT_EQ(document.original, document.lines);

    // Not numbered: the name is compared without regard to case.
    document.lines = {"5.1|52.1|waypoint|0|", "5.2|52.2|Wegpunt 2|0|"};
    document.mainList = {"waypoint", "Wegpunt 2"};
    // With no original lines there is no row to write, even though the call below passes true.
    document.original.clear();
    WaypointInDezeTaal(ending, true);
    // The last name does not start with a number, so the list is not numbered and names are
    // compared whole: Wegpunt 2 is no default name.
    EXPECT_EQ(document.lines, (QStringList{"5.1|52.1|WayPoint|0|", "5.2|52.2|Wegpunt 2|0|"}));
    EXPECT_EQ(document.mainList, (QStringList{"WayPoint", "Wegpunt 2"}));

    // French, and a POI list: only the names of new POIs change.
    InstallLanguageFile("Francais.kxl");
    TaalBestand = "Francais";
    ActivateLanguage("Francais");
    // The capitals and the trailing blank must not keep the ending from being recognized as a POI
    // list.
    ending = ".OV2 ";
    document.lines = {"5.1|52.1|New Point of Interest|3|", "5.2|52.2|WayPoint|3|"};
    WaypointInDezeTaal(ending, false);
    EXPECT_EQ(document.lines,
              (QStringList{U("5.1|52.1|Nouveau point d'intérêt|3|"), "5.2|52.2|WayPoint|3|"}));
    // The document is local to this test, so its pointer has to be taken back before the test
    // returns.
    RegisterWaypointListServices(nullptr);
}

TEST(DefaultPointNames, NumberingIsReadFromTheLastPoint)
{
    // The name is the third field: 2 B starts with a number, B 2 does not, and an empty list has
    // no last point to ask.
    EXPECT_TRUE(PointsAreNumbered({"1|2|1 A|0|", "1|2|2 B|0|"}));
    EXPECT_FALSE(PointsAreNumbered({"1|2|1 A|0|", "1|2|B 2|0|"}));
    EXPECT_FALSE(PointsAreNumbered({}));
}

} // namespace

/*
 * Checks how a point line, a string of fields parted by '|' with longitude, latitude, name and
 * type in that order, is read, refused, decoded and built, and how code that works on the current
 * document uses such lines. GetWPTypeFromWP returns the type and leaves the other three fields in
 * the globals myLonFromWP, myLatFromWP and myNameFromWP, so the tests compare those before another
 * call overwrites them. The CurrentDocument tests begin without a current document; open() makes
 * the fixture's own one current, which lets a single test see both situations.
 */
#include "PointLine.h"
#include "DocumentWaypointLists.h"

#include "FormVexaState.h"

#include <gtest/gtest.h>

namespace {

TEST(PointLine, LinesAreReadIntoTypeAndFields)
{
    // The type is the number in the fourth field: blanks around it are ignored (" 7 " gives 7),
    // text that is no number counts as 0, and a fifth field is dropped. Three separators are
    // enough, so "1|2||3" is a whole line of type 3 with an empty name.
    struct Case
    {
        const char *line;
        int type;
        const char *lon, *lat, *name;
    } cases[] = {
        {"123|-678|Name|", 0, "123", "-678", "Name"}, // the fourth field empty
        {"123|-678|Name|abc|", 0, "123", "-678", "Name"},
        {"489|523|7 Harbour>31 20 555|1000|", 1000, "489", "523", "7 Harbour>31 20 555"},
        {"-0489|00523|Foo|1105|", 1105, "-0489", "00523", "Foo"},
        {"1|2|\"Quoted\" name|2|", 2, "1", "2", "\"Quoted\" name"},
        {"1|2||3", 3, "1", "2", ""},
        {"1|2|Name| 7 |x|", 7, "1", "2", "Name"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetWPTypeFromWP(c.line), c.type) << c.line;
        // Coordinates are compared as text, since "-0489" and "00523" have to keep their zeros.
        EXPECT_EQ(myLonFromWP, c.lon) << c.line;
        EXPECT_EQ(myLatFromWP, c.lat) << c.line;
        EXPECT_EQ(myNameFromWP, c.name) << c.line;
    }
}

TEST(PointLine, ALineOfFewerThanFourFieldsIsRefused)
{
    for (const char *line : {"123|-678|Name", "123|-678", "", "no line at all"}) {
        // A good line is read first so that the globals hold something; the check below then
        // proves that a refused line empties them instead of leaving "Earlier" behind.
        GetWPTypeFromWP("1|2|Earlier|2|");
        EXPECT_EQ(GetWPTypeFromWP(line), NO_POINT_LINE) << line;
        EXPECT_TRUE(myLonFromWP.isEmpty() && myLatFromWP.isEmpty() && myNameFromWP.isEmpty()) << line;
        EXPECT_EQ(GetBasicWayPointType(line), NO_POINT_LINE) << line;
        TPointLine point;
        EXPECT_FALSE(ReadPointLine(line, &point)) << line;
    }
}

TEST(PointLine, CompositeTypesDecodeIntoBaseKindAndFlags)
{
    // A type is a sum: 1000 for toll, 100 for highway, 5 for skip, and a base kind of 0 to 4. So
    // 1109 is 1000 + 100 + 5 + 4, and 1007 is 1000 + 5 + 2, a skipped point of kind 2 with toll.
    struct Case
    {
        int type, base;
        bool skip, highway, toll;
    } cases[] = {
        {0, 0, false, false, false},  {2, 2, false, false, false},   {4, 4, false, false, false},
        {9, 4, true, false, false},   {5, 0, true, false, false},    {103, 3, false, true, false},
        {105, 0, true, true, false},  {1000, 0, false, false, true}, {1007, 2, true, false, true},
        {1100, 0, false, true, true}, {1105, 0, true, true, true},   {1109, 4, true, true, true},
    };
    for (const Case &c : cases) {
        const TWPType t = DecodeWPType(c.type);
        EXPECT_EQ(t.base, c.base) << c.type;
        EXPECT_EQ(t.skip, c.skip) << c.type;
        EXPECT_EQ(t.highway, c.highway) << c.type;
        EXPECT_EQ(t.toll, c.toll) << c.type;
        EXPECT_EQ(EncodeWPType(t), c.type);
        EXPECT_EQ(GetBasicWayPointType("1|2|P|" + QString::number(c.type) + "|"), c.base) << c.type;
    }
}

TEST(PointLine, EveryValidTypeSurvivesDecodingAndEncoding)
{
    // Ten values above each of the four flag sums make 40 types, which is five base kinds times
    // the eight ways to set three flags.
    for (int flags : {0, 100, 1000, 1100}) {
        for (int t = flags; t <= flags + 9; ++t)
            EXPECT_EQ(EncodeWPType(DecodeWPType(t)), t);
    }
}

TEST(PointLine, LinesAreBuiltFromPartsWithoutAFieldSeparatorInTheName)
{
    EXPECT_EQ(MakePointLine("489", "523", "3 Harbour", 2), "489|523|3 Harbour|2|");
    // The '|' in the name has to become '_': left as it is, "Chips>0123" would land in the fourth
    // field and be read as the type instead of 1105.
    const QString line = MakePointLine("489", "523", "Fish|Chips>0123", 1105);
    EXPECT_EQ(line, "489|523|Fish_Chips>0123|1105|");
    EXPECT_EQ(GetWPTypeFromWP(line), 1105);
    EXPECT_EQ(myLatFromWP, "523");

    // The name field is split at '>' into a display name and a phone number; without a '>' the
    // whole field is the name and the phone is empty.
    EXPECT_EQ(DisplayNameOf("7 Harbour>31 20 555"), "7 Harbour");
    EXPECT_EQ(PhoneOf("7 Harbour>31 20 555"), "31 20 555");
    EXPECT_EQ(DisplayNameOf("Harbour"), "Harbour");
    EXPECT_EQ(PhoneOf("Harbour"), "");
}

class CurrentDocument : public ::testing::Test
{
protected:
    FormVexaState state;
    TFormMaps doc{1};

    void open() { state.CurrentFormMaps = &doc; }
    void addLine(const QString &line) { doc.ListView1.Add().Caption = line; }
};

TEST_F(CurrentDocument, PoiExtensionsAndTheWaypointPartOfAGpxFile)
{
    DocumentWaypointLists lists(state);
    // IsFileOfPOI gets nothing but an extension, so for ".gpx" it can learn which part of the file
    // is open only through the registered object.
    RegisterWaypointListServices(&lists);
    struct Case
    {
        const char *ext;
        bool poi;
    } cases[] = {{" .OV2 ", true}, {".vxp", true},  {".gpi", true}, {".CSV", true},
                 {".vxr", false},  {".itn", false}, {"", false},    {".gpx", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsFileOfPOI(c.ext), c.poi) << c.ext;

    open();
    EXPECT_FALSE(IsFileOfPOI(".gpx")) << "the whole file";
    doc.MemoGpxContent.Tag = 1;
    EXPECT_TRUE(IsFileOfPOI(".GPX")) << "the waypoint part";
    state.growPerTabArrays(1);
    doc.Identity.ending = ".gpx";
    EXPECT_TRUE(IsDocumentOfPOI(doc));
    doc.MemoGpxContent.Tag = 2;
    EXPECT_FALSE(IsFileOfPOI(".gpx")) << "the route part";
    // The registered object is a local of this test, so the pointer is withdrawn before it dies; a
    // later test would otherwise reach through it.
    RegisterWaypointListServices(nullptr);
}

TEST_F(CurrentDocument, TheFoundationRenamesPointsThroughTheDocument)
{
    DocumentWaypointLists lists(state);
    EXPECT_FALSE(lists.HasCurrentDocument());
    lists.SetCurrentPoint(0, "1|2|X|0|", "X", true); // no document: nothing happens
    open();
    addLine("1|2|WayPoint|0|");
    doc.ListView2.Add().Caption = "WayPoint";
    doc.ListViewOriginal.Add().Caption = "1|2|WayPoint|0|";
    state.ListView1.Add().Caption = "WayPoint";
    EXPECT_EQ(lists.CurrentPointLines(), QStringList{"1|2|WayPoint|0|"});

    // The last argument decides whether the visible list follows: with false only the document's
    // lists change, with true the visible row does too.
    lists.SetCurrentPoint(0, "1|2|Wegpunt|0|", "Wegpunt", false);
    EXPECT_EQ(doc.ListView2.Captions(), QStringList{"Wegpunt"});
    EXPECT_EQ(state.ListView1.Captions(), QStringList{"WayPoint"});
    lists.SetCurrentPoint(0, "1|2|Wegpunt|0|", "Wegpunt", true);
    EXPECT_EQ(state.ListView1.Captions(), QStringList{"Wegpunt"});
    // Row 3 lies beyond the single row, and the call has to leave the list as it was.
    lists.SetCurrentPoint(3, "9|9|Beyond|0|", "Beyond", true);
    EXPECT_EQ(doc.ListView1.Captions(), QStringList{"1|2|Wegpunt|0|"});

    lists.SetCurrentOriginalPointLine(0, "1|2|Wegpunt|0|");
    EXPECT_EQ(lists.CurrentOriginalPointLines(), QStringList{"1|2|Wegpunt|0|"});
}

TEST_F(CurrentDocument, OnlyTheOwnRouteFormatKeepsFlags)
{
    EXPECT_FALSE(fileNeedsVexaFormat(state));
    open();
    EXPECT_FALSE(fileNeedsVexaFormat(state)) << "no points";
    for (int type = 0; type <= 4; ++type)
        addLine(MakePointLine("1", "2", "P", type));
    // A line of three fields has no type, so it must not count as flagged.
    addLine("1|2|short");
    EXPECT_FALSE(fileNeedsVexaFormat(state));
    for (int flagged : {5, 100, 1000}) {
        addLine(MakePointLine("1", "2", "P", flagged));
        EXPECT_TRUE(fileNeedsVexaFormat(state)) << flagged;
        // The flagged point is taken out again so that skip, highway and toll are each judged
        // alone.
        doc.ListView1.Delete(doc.ListView1.Count() - 1);
    }
}

TEST_F(CurrentDocument, GpxTabTitles)
{
    EXPECT_EQ(Tab_GPX_Titel(state, "/routes/Alps.GPX"), "Alps");
    open();
    doc.LabelGpxPartName.Caption = "Day 1";
    struct Case
    {
        // Markers 2 and 3 add the part's name, 0 and 1 do not. A name that does not end in .gpx
        // keeps its path when the marker is 0.
        int marker;
        const char *name, *title;
    } cases[] = {
        {0, "/routes/Alps.GPX", "Alps"},
        {1, "/routes/Alps.GPX", "Alps"},
        {2, "/routes/Alps.GPX", "Alps (Day 1)"},
        {3, "/routes/Alps.gpx", "Alps (Day 1)"},
        {2, "Alps", "Alps (Day 1)"},
        {0, "/routes/Alps.itn", "/routes/Alps.itn"},
    };
    for (const Case &c : cases) {
        doc.MemoGpxContent.Tag = c.marker;
        EXPECT_EQ(Tab_GPX_Titel(state, c.name), c.title) << c.marker << c.name;
    }
}

} // namespace

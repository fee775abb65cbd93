/*
 * Checks LoadGpx from outside: which points and lists it takes from a file, what it refuses and
 * what it prints then. Small builders put GPX text together, WriteGpx stores it under the test
 * home, and the loader reads it back from disk. Load serves the tests that compare lists,
 * ExpectLoadedOrRefused those that compare messages. Several expected positions depend on the
 * exact text the builders produce, so a change to their layout changes line and column numbers
 * too.
 */
#include "GpxLoader.h"
#include "Console.h"
#include "TestHome.h"
#include "PointPrinting.h"
#include "Trailpress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Lists = std::vector<std::vector<TPoint>>;

// Each call makes a new file, load1.gpx, load2.gpx and so on, because the counter is static.
std::string WriteGpx(const std::string &text)
{
    static int files = 0;
    const std::string path = TestHome().toStdString() + "/load" + std::to_string(++files) + ".gpx";
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before the path is returned. Binary mode keeps CR LF as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct LoadResult
{
    bool loaded;
    Lists lists;
};

// Copies the points out of the converter, which is gone when the function returns. It does so
// after a failed load too, so a test can see that no lists were left behind.
LoadResult Load(const std::string &path)
{
    QuietMode = true;
    CTrailpress converter;
    LoadResult result{LoadGpx(path, converter), {}};
    for (const CList<TPoint> &list : converter.Lists.Items())
        result.lists.push_back(list.Items());
    return result;
}

std::string Gpx(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\">\n" + body +
           "</gpx>\n";
}

// A point element at whole degrees (lat, lon).
std::string Pt(const char *name, int lat, int lon, const std::string &inside = {})
{
    return "<" + std::string(name) + " lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(lon) +
           "\">" + inside + "</" + name + ">";
}

TPoint P(int lat, int lon)
{
    // TPoint takes the longitude first, in units of 1/100000 degree: P(1, 2), latitude 1 and
    // longitude 2, gives {200000, 100000}.
    return {lon * 100000, lat * 100000};
}

// Garmin route-point extension with shaping points at (lat, 1..n).
std::string Extension(int lat, int points)
{
    std::string rpts;
    for (int i = 1; i <= points; ++i)
        rpts += "<gpxx:rpt lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(i) + "\"/>";
    return "<extensions><gpxx:RoutePointExtension><gpxx:Subclass>0</gpxx:Subclass>" + rpts +
           "</gpxx:RoutePointExtension></extensions>";
}

// The cases fix an order of preference: tracks win over routes, and routes over waypoints, with
// the losers dropped altogether. Each track or route gives a list of its own, while the segments
// of a track are joined.
TEST(LoadGpx, Collection)
{
    // The coordinate cases count in 1/100000 degree. 4.35 gives 434999, since the double product
    // lies just under 435000 and the fraction is cut off; "1,5" stops at the comma and gives
    // 100000. 21474.83648 gives 2147483648, one more than a 32-bit int holds, so that point is
    // skipped, while the same number with a minus is the smallest int and is kept.
    struct Case
    {
        const char *name;
        std::string body;
        Lists lists;
    } cases[] = {
        {"segments of one track form one list",
         "<trk><name>a</name><trkseg>" + Pt("trkpt", 1, 1) + Pt("trkpt", 1, 2) +
             "</trkseg><trkseg></trkseg><trkseg>" + Pt("trkpt", 1, 3) + "</trkseg></trk>",
         {{P(1, 1), P(1, 2), P(1, 3)}}},
        {"every track its own list, also without segments",
         "<trk><trkseg>" + Pt("trkpt", 1, 1) + "</trkseg></trk><trk><name>empty</name></trk>",
         {{P(1, 1)}, {}}},
        {"tracks over routes and waypoints",
         Pt("wpt", 9, 9) + "<rte>" + Pt("rtept", 8, 8) + "</rte><trk><trkseg>" + Pt("trkpt", 1, 1) +
             "</trkseg></trk>",
         {{P(1, 1)}}},
        {"routes over waypoints",
         Pt("wpt", 9, 9) + "<rte>" + Pt("rtept", 1, 1) + Pt("rtept", 1, 2) + "</rte><rte>" +
             Pt("rtept", 2, 1) + "</rte>",
         {{P(1, 1), P(1, 2)}, {P(2, 1)}}},
        {"waypoints directly under gpx only",
         Pt("wpt", 1, 1) + "<extensions>" + Pt("wpt", 5, 5) + "</extensions>" + Pt("wpt", 1, 2),
         {{P(1, 1), P(1, 2)}}},
        {"names match exactly",
         "<trk><trkseg>" + Pt("trkpt", 1, 1) + Pt("TRKPT", 7, 7) + Pt("gpx:trkpt", 7, 7) + "</trkseg></trk>" +
             "<Trk><trkseg>" + Pt("trkpt", 7, 7) + "</trkseg></Trk>",
         {{P(1, 1)}}},
        // Extended route points give their shaping points; the plain ones
        // around them keep their own position, the destination included.
        {"route point extensions",
         "<rte>" + Pt("rtept", 1, 0) + Pt("rtept", 2, 0, Extension(2, 3)) + Pt("rtept", 3, 0) +
             Pt("rtept", 4, 0, Extension(4, 3)) + Pt("rtept", 5, 0) + "</rte>",
         {{P(1, 0), P(2, 1), P(2, 2), P(2, 3), P(3, 0), P(4, 1), P(4, 2), P(4, 3), P(5, 0)}}},
        {"extensions without route points are no extension",
         "<rte>" + Pt("rtept", 1, 0, "<extensions><other/></extensions>") +
             Pt("rtept", 2, 0, "<extensions><gpxx:RoutePointExtension/></extensions>") +
             Pt("rtept", 3, 0,
                "<gpxx:RoutePointExtension><gpxx:rpt lat=\"9\" lon=\"9\"/></gpxx:RoutePointExtension>") +
             "</rte>",
         {{P(1, 0), P(2, 0), P(3, 0)}}},
        {"a point without lat or lon is skipped",
         "<trk><trkseg><trkpt lon=\"1\"/><trkpt lat=\"1\"/>" + Pt("trkpt", 2, 2) + "</trkseg></trk>",
         {{P(2, 2)}}},
        {"coordinates read as atof, truncated toward zero",
         "<trk><trkseg><trkpt lat=\"52.123456\" lon=\"-4.999999\"/><trkpt lat=\"4.35\" lon=\"0.000019\"/>"
         "<trkpt lat=\" +1.5e1xyz\" lon=\"abc\"/><trkpt lat=\"-0.000009\" lon=\"1,5\"/></trkseg></trk>",
         {{{-499999, 5212345}, {1, 434999}, {0, 1500000}, {100000, 0}}}},
        {"a coordinate outside the point range is skipped",
         "<trk><trkseg><trkpt lat=\"1e300\" lon=\"1\"/><trkpt lat=\"nan\" lon=\"1\"/>"
         "<trkpt lat=\"21474.83648\" lon=\"1\"/><trkpt lat=\"21474.836479\" lon=\"-21474.83648\"/>"
         "</trkseg></trk>",
         {{{INT32_MIN, INT32_MAX}}}},
    };
    for (const Case &c : cases) {
        const LoadResult result = Load(WriteGpx(Gpx(c.body)));
        EXPECT_TRUE(result.loaded) << c.name;
        EXPECT_EQ(result.lists, c.lists) << c.name;
    }
}

TEST(LoadGpx, NothingToUse)
{
    const std::string missing = TestHome().toStdString() + "/missing.gpx";
    // Each path fails for its own reason: no file, a folder, no text, a point element left open, a
    // root in capitals, a gpx element that isn't the root, and a document without points.
    const std::string paths[] = {
        missing,
        TestHome().toStdString(), // a folder
        WriteGpx(""),
        WriteGpx("<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"1\"></trkseg></trk></gpx>"),
        WriteGpx("<GPX><wpt lat=\"1\" lon=\"1\"/></GPX>"),
        WriteGpx("<other><gpx><wpt lat=\"1\" lon=\"1\"/></gpx></other>"),
        WriteGpx(Gpx("<metadata><name>x</name></metadata>")),
    };
    for (const std::string &path : paths) {
        const LoadResult result = Load(path);
        EXPECT_FALSE(result.loaded) << path;
        EXPECT_TRUE(result.lists.empty()) << path;
    }
}

// The converter reads a file as the program does: a FIFO, a device, a
// system file that claims no size and reads without end, and a sparse file
// beyond the bound are refused at once, without their bytes.
TEST(LoadGpx, FilesThatAreNoOrdinaryFilesOrLieAboutTheirSize)
{
    const std::string folder = TestHome().toStdString();
    const std::string fifo = folder + "/fifo.gpx", pagemap = folder + "/pagemap.gpx",
                      zero = folder + "/zero.gpx", sparse = folder + "/sparse.gpx";
    // Opening a FIFO for reading normally blocks until a writer comes, and none comes here: a
    // loader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/proc/self/pagemap", pagemap.c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    std::ofstream(sparse).close();
    // Sets the length to one byte over the bound without writing data; truncate needs the file to
    // exist, hence the empty one made before.
    ASSERT_EQ(::truncate(sparse.c_str(), kMaxGpxFileBytes + 1), 0);
    for (const std::string &path : {fifo, pagemap, zero, sparse}) {
        QuietMode = true;
        CTrailpress converter;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(LoadGpx(path, converter)) << path;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to open file"), std::string::npos)
            << path;
        EXPECT_TRUE(converter.Lists.Items().empty()) << path;
    }
}

// The nesting check counts what the parser would descend into and nothing
// else: markup inside comments, CDATA sections and quoted attribute values
// opens no level, closed and empty elements give theirs back.
// A file the converter loads, or refuses with what it says.
struct RefusalCase
{
    const char *name;
    std::string gpx;
    std::string said; // empty: loads
};

// An empty said stands for success and for silence: the load must return true and print nothing.
// Otherwise the whole output has to match, line end included.
void ExpectLoadedOrRefused(const RefusalCase &c)
{
    QuietMode = true;
    CTrailpress converter;
    testing::internal::CaptureStdout();
    const bool loaded = LoadGpx(WriteGpx(c.gpx), converter);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, c.said.empty()) << c.name;
    EXPECT_EQ(said, c.said) << c.name;
}

TEST(LoadGpx, NestingDepth)
{
    auto repeat = [](const std::string &text, int times) {
        std::string all;
        for (int i = 0; i < times; ++i)
            all += text;
        return all;
    };
    // gpx and wpt take two levels; the rest of the limit is nested inside the point.
    auto nested = [&](int levels, const std::string &between = {}) {
        return Gpx("<wpt lat=\"1\" lon=\"1\">" + repeat("<e>" + between, levels) + repeat("</e>", levels) +
                   "</wpt>");
    };
    // The pieces hold text that looks like an opening tag inside a comment, a CDATA section,
    // attribute values and a processing instruction. Just b and c are real elements, and both end
    // at once.
    const std::string noise = "<!-- <a> --><![CDATA[<a>]]><b x=\"<a>\" y = '<a>'/><?pi <a?><c></c>";
    // With the limit L, gpx and wpt leave room for L - 2 nested elements. The point's tag has 21
    // characters and each nested one 3, so the refused one starts at column 21 + 3 * (L - 2) + 1.
    // In the CR LF case the tab puts the first element at column 5 and gpx leaves room for L - 1,
    // so the refused one starts at 5 + 3 * (L - 1).
    const RefusalCase cases[] = {
        {"at the limit", nested(kMaxGpxNesting - 2), ""},
        // The closed and empty elements of the noise reach one level deeper.
        {"markup that opens no level", nested(kMaxGpxNesting - 3, noise), ""},
        {"one level too deep", nested(kMaxGpxNesting - 1),
         "*** Error: could not interpret GPX file, 'Elements nested too deeply' on line 3, column " +
             std::to_string(21 + 3 * (kMaxGpxNesting - 2) + 1) + "\n"},
        {"unclosed elements on a later line after a CR LF", "<gpx>\r\n\t" + repeat("<a>", 40000),
         "*** Error: could not interpret GPX file, 'Elements nested too deeply' on line 2, column " +
             std::to_string(5 + 3 * (kMaxGpxNesting - 1)) + "\n"},
    };
    for (const RefusalCase &c : cases)
        ExpectLoadedOrRefused(c);
}

// A tag with more attributes than any GPX file has is refused before the
// parse: the XML library compares each new attribute with all earlier ones.
TEST(LoadGpx, AttributesOfOneTag)
{
    // lat and lon are the first two attributes, so the loop starts at 2: point(4) adds a2 and a3.
    // The names differ because XML forbids repeating one in a tag.
    auto point = [](int attributes) {
        std::string tag = "<wpt lat=\"1\" lon=\"1\"";
        for (int i = 2; i < attributes; ++i)
            tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        return Gpx(tag + "/>");
    };
    // The message points at the start of the tag, not at the surplus attribute, so both refused
    // cases expect the same position.
    const RefusalCase cases[] = {
        {"at the limit", point(kMaxGpxAttributes), ""},
        {"one too many", point(kMaxGpxAttributes + 1),
         "*** Error: could not interpret GPX file, 'Too many attributes' on line 3, column 1\n"},
        {"far too many", point(200000),
         "*** Error: could not interpret GPX file, 'Too many attributes' on line 3, column 1\n"},
    };
    for (const RefusalCase &c : cases)
        ExpectLoadedOrRefused(c);
}

} // namespace

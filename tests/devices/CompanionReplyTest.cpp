// Reading the companion's replies: the markers, the values between them and
// the replies that lack them.

#include "CompanionReply.h"

#include <gtest/gtest.h>

namespace {

using namespace CompanionReply;

// Feeds literal reply texts to the functions that read the companion's replies and compares the
// verdicts, lists and coordinates they return. Lists come back as one flat string, with ::: around
// the entries and *** between the fields of an entry. The identifier lookups take such a string as
// their input, so the two formats have to stay in step. No process is started and the tests share
// no state.
TEST(CompanionReply, AccountCheckIsReadInItsOrder)
{
    struct Case
    {
        const char *reply;
        Verdict verdict;
        const char *reason;
    };
    // The first and third rows also carry a success marker, yet the exception decides. In the
    // fifth row the reason starts at "Exception", not at the earlier "Error:".
    const Case cases[] = {
        {"nl.x.CredentialException: bad login {\"success\":true}", Verdict::BadCredentials, ""},
        {"CREDENTIALEXCEPTION", Verdict::BadCredentials, ""},
        {"NavCloudConnectionException: timeout {\"success\":true}", Verdict::NoConnection,
         "NavCloudConnectionException: timeout {\"success\":true}"},
        {"{\"SUCCESS\":TRUE,\"favorites\":[]}", Verdict::Passed, ""},
        {"Error: java.io.IOException: broken pipe", Verdict::Failed, "Exception: broken pipe"},
        {"Error: Unable to access jarfile", Verdict::Failed, "Error: Unable to access jarfile"},
        {"", Verdict::Failed, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        const CheckReading reading = ReadCheck(c.reply);
        EXPECT_EQ(reading.verdict, c.verdict);
        EXPECT_EQ(reading.reason, c.reason);
    }
}

TEST(CompanionReply, ItemListsNeedTheirMarkerAndWholeItems)
{
    // The id comes first in the reply but the name comes first in the result. Names are trimmed,
    // and the item keys match in either letter case.
    EXPECT_EQ(ItemList("{\"success\":true,\"pois\":[{id=17 }, {name= Cafés }, {ID=18}, {Name=Bars}]}", kPoiList),
              ":::Cafés***17:::Bars***18:::");
    EXPECT_EQ(ItemList("{\"success\":true,\"tracks\":[{id=1}, {name=A}]}", kPoiList), "");
    // Unlike the item keys, the list marker itself is matched by letter case.
    EXPECT_EQ(ItemList("{\"Pois\":[{id=1}, {name=A}]}", kPoiList), "");
    EXPECT_EQ(ItemList("\"pois\":[]", kPoiList), "");
    // An item whose next marker is missing ends the list.
    EXPECT_EQ(ItemList("\"tracks\":[{id=1}{name=A}{id=2}{name=B", kTrackList), ":::A***1:::");
}

TEST(CompanionReply, FavouritesUnescapeSlashesAndCutTheLastDigit)
{
    // After the C++ escapes the name holds \/ and a double backslash, which are read as / and a
    // single backslash.
    const QString reply = "{\"success\":true,\"favorites\":[{id=f1}{name=Bar \\/ Caf\\\\e}{lat=52123456}"
                          "{lon=4123456}, {id=f2}{name=Home}{lat=-1234567}{lon=-12345678}]}";
    // The last digit is cut, not rounded, and the point is set before the last five that remain:
    // 52123456 becomes 5212345 and then 52.12345.
    EXPECT_EQ(FavouritesList(reply, false),
              ":::Bar / Caf\\e***f1***52.12345***4.12345:::Home***f2***-1.23456***-12.34567:::");
    EXPECT_EQ(FavouritesList(reply, true), ":::Bar / Caf\\e:::Home:::");
    EXPECT_EQ(FavouritesList("\"favorites\":[]", false), "");
    // Letter case is ignored here, but the whole name must match, so "Ba" does not find "Bar".
    EXPECT_EQ(FavouriteIdentifierOf(":::Bar***f1***1***2:::HOME***f2***3***4:::", "home"), "f2");
    EXPECT_EQ(FavouriteIdentifierOf(":::Bar***f1***1***2:::", "Ba"), "");
}

TEST(CompanionReply, HomeAndWorkPlaces)
{
    // The blank at the end of the name is kept, whereas ItemList trims it.
    EXPECT_EQ(Place("{\"success\":true,\"favorites\":[{name=Mijn huis }{lat=52123456}{lon=4123456}]}"),
              "Mijn huis |52.12345|4.12345|");
    EXPECT_EQ(Place("{\"success\":true,\"favorites\":[]}"), "");
    EXPECT_EQ(Place("java.io.IOException: no network"), "");
    EXPECT_EQ(Place("\"favorites\":[{name=A}{lat=1"), "");
}

TEST(CompanionReply, ActiveRouteAndDownloadedRoutePoints)
{
    EXPECT_EQ(ActiveRoute("{\"success\":true,\"route\":[\"52123456,4123456\",\"52223456,4223456\"]}"),
              "52.12345,4.12345;52.22345,4.22345;");
    EXPECT_EQ(ActiveRoute("{\"success\":true,\"Route\":[]}"), "");
    EXPECT_EQ(ActiveRoute("{\"success\":true,\"route\":[\"1,2\""), "");

    // The middle point has a latitude that is no number and is dropped whole, which leaves two of
    // the three.
    const auto points = RoutePoints("\"route\":[{lat=52123456}{lon=4123456},{lat=1\"/><x}{lon=2},"
                                    "{lat=-5000001}{lon=170000009}]");
    ASSERT_EQ(points.size(), 2);
    // The longitude comes first in the pair, and the cut value gets no decimal point.
    EXPECT_EQ(points[0], qMakePair(QString("412345"), QString("5212345")));
    EXPECT_EQ(points[1], qMakePair(QString("17000000"), QString("-500000")));
    EXPECT_TRUE(RoutePoints("{\"success\":true}").isEmpty());
}

TEST(CompanionReply, DownloadAddressesMustBeSafeToFetch)
{
    const std::pair<const char *, const char *> cases[] = {
        {"\"url\": https://cdn.example.org/p/17.ov2 }", "https://cdn.example.org/p/17.ov2"},
        {"\"URL\":\"https://cdn.example.org/a.ov2\"}", "https://cdn.example.org/a.ov2"},
        {"\"url\":null}", ""},
        {"\"url\":}", ""},
        {"\"url\":http://cdn.example.org/a.ov2}", ""},
        {"\"url\":http://127.0.0.1:8080/a.ov2}", "http://127.0.0.1:8080/a.ov2"},
        {"\"url\":file:///etc/passwd}", ""},
        {"\"url\":https:///nohost}", ""},
        {"no address", ""},
    };
    for (const auto &[reply, address] : cases)
        EXPECT_EQ(DownloadAddress(reply), address) << reply;
}

TEST(CompanionReply, RouteLimitErrorText)
{
    EXPECT_EQ(RouteLimitError("{\"success\":false,\"error\":\"Maximum number of waypoints (50) exceeded\"}"),
              "\"error\":\"Maximum number of waypoints (50) exceeded\"");
    EXPECT_EQ(RouteLimitError("{\"success\":false,\"error\":\"not found\"}"), "");
}

TEST(CompanionReply, Coordinates)
{
    EXPECT_EQ(IncomingCoordinate("52123456"), "52.12345");
    // Outgoing values are filled up to six decimals, so 52123456 returns from a round trip as
    // 52123450.
    EXPECT_EQ(OutgoingCoordinate("52.12345"), "52123450");
    EXPECT_EQ(OutgoingCoordinate("-4.5"), "-4500000");
    EXPECT_EQ(IdentifierOf(":::Tour***t1:::Tour.kml***t2:::", "Tour.kml"), "t2");
    // This lookup does respect letter case, unlike FavouriteIdentifierOf.
    EXPECT_EQ(IdentifierOf(":::Tour***t1:::", "tour"), "");
}

} // namespace

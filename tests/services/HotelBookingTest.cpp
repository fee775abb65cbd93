// Hotel pages guessed from a name against a booking site on 127.0.0.1, the
// search around a position, the country lookups through a lookup page and
// the web map's directions of a route.
#include "CountryLookup.h"
#include "HotelBooking.h"
#include "RegisteredOnline.h"

#include "FieldPage.h"
#include "FormVexaState.h"
#include "Services.h"

#include "Registry.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "Settings.h"
#include "TestHttpServer.h"

#include <QFile>
#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A lookup page whose answers the test sets: after "thisaction" it reports
// done (or never, when silent).
class StubLookupPage : public FieldPage
{
public:
    // The answers handed out for "result_code" and "result".
    QString code, place;
    bool silent = false;
    // The list belongs to the fixture, so what was asked can still be read when the page itself is
    // gone. Null records nothing.
    QStringList *asked = nullptr;
    QWidget *view() override { return nullptr; }
    bool load(const QString &) override { return true; }
    // Stores the field, and treats "thisaction" as the start of the lookup. The answer is filled
    // in within the same call, so a caller that polls "done" finds it at its first look.
    bool mySetFieldValue(const QString &name, const QString &text) override
    {
        fields[name] = text;
        if (name == "thisaction") {
            if (asked)
                *asked << text;
            if (!silent) {
                fields["result_code"] = code;
                fields["result"] = place;
                fields["done"] = "1";
            }
        }
        return true;
    }
    // A field that was not set reads as an empty text. This is how a silent page looks unfinished:
    // its "done" stays empty.
    QString myGetFieldValue(const QString &name) override { return fields.value(name); }
    QMap<QString, QString> fields;
};

// Runs the hotel and country services against a local server and scripted lookup pages. A test
// sets the known pages with Pages() and the lookup's answer in code, place and silent, calls
// online, and then reads Opened(), Probed(), pagesMade and asked.
class HotelFixture : public ::testing::Test
{
protected:
    HotelFixture()
    {
        // The settings file outlives a test, so it is removed to start from the defaults. Some
        // tests below write time bounds or options into it.
        QFile::remove(platform::Registry::DefaultFilePath());
        state.BookingComURL = server.url("/hotel/");
        state.BookingComAID = "1234";
        // The page copies code, place and silent at the moment it is made. A test can therefore
        // change them between two calls, but not for a page that already exists.
        RegisterFieldPageFactory([this](QWidget *, const FieldPageRequest &request) -> std::unique_ptr<FieldPage> {
            pagesMade << request.page;
            auto page = std::make_unique<StubLookupPage>();
            page->code = code;
            page->place = place;
            page->silent = silent;
            page->asked = &asked;
            return page;
        });
    }
    // The factory holds a pointer to this fixture and must not stay registered after it is gone.
    ~HotelFixture() override { RegisterFieldPageFactory({}); }

    // The site answers 200 for these paths (decoded), 404 for the others.
    void Pages(const QStringList &paths)
    {
        // The paths are captured by value, because the handler is used long after this call has
        // returned.
        server.fallback([paths](const TestHttpServer::Request &request) {
            return paths.contains(request.path) ? TestHttpServer::Response::ok("page")
                                                : TestHttpServer::Response::withStatus(404);
        });
    }
    // Gives the targets as they were sent, with their percent signs intact, so a test can tell
    // "%2C" from a plain comma. Pages() compares the decoded path instead.
    QStringList Probed() const
    {
        QStringList paths;
        for (const auto &request : server.requests())
            paths << QString::fromLatin1(request.target);
        return paths;
    }
    QStringList Opened() const { return services.MainWindow->calls.filter("OpenWebAddress"); }

    TestHttpServer server;
    FormVexaState state;
    Services services;
    // Members are built in the order of their declaration, so state and services have to stand
    // above this one.
    HelpAndOnlineServices &online = Registered(state, services);
    ScriptedDialogs dialogs;
    QString code, place;
    bool silent = false;
    QStringList pagesMade, asked;
};

TEST(HotelNames, FoldingAndPathSegments)
{
    // Accents go, capitals become small letters and a blank becomes a hyphen only later on; the
    // apostrophe already turns into "-39-" here.
    EXPECT_EQ(FoldHotelName(QString::fromUtf8("Hõtel ÄÉÏÖÜ àèìòù")), "hotel aeiou aeiou");
    EXPECT_EQ(FoldHotelName("L'Auberge"), "l-39-auberge");
    // A percent sign in the name is encoded itself, so "a%2f" becomes "a%252f" and cannot turn
    // into a slash when the site decodes it. The dots of ".." are encoded as well, while the one
    // of ".html" stays plain.
    const struct
    {
        const char *name, *segment;
    } cases[] = {{"a-b", "a-b.html"},
                 {"a/../b", "a%2F%2E%2E%2Fb.html"},
                 {"x?y#z", "x%3Fy%23z.html"},
                 {"..", "%2E%2E.html"},
                 {"a%2f", "a%252f.html"}};
    for (const auto &c : cases)
        EXPECT_EQ(HotelPageSegment(c.name), c.segment) << c.name;
    EXPECT_EQ(HotelPageSegment(".."), "%2E%2E.html");
}

TEST(HotelNames, SearchQueryTakesNumbersOnly)
{
    // The numbers are written anew and not copied: blanks and trailing zeros go.
    EXPECT_EQ(HotelSearchQuery("42", " 52.370000 , 4.89 "),
              "?aid=42&latitude=52.37&longitude=4.89&radius=10&order=distance");
    // Rounded to six decimals: 52.1234567 becomes 52.123457.
    EXPECT_EQ(HotelSearchQuery("42", "52.1234567,-4.5"),
              "?aid=42&latitude=52.123457&longitude=-4.5&radius=10&order=distance");
    // In order: a decimal comma that makes three parts, a number too large for a double, a single
    // number, text behind the second number, a latitude above 90, and nothing at all.
    for (const char *bad : {"52,37, 4.89", "1e999,4", "52.1", "52.1,4.3&x=1", "91,0", ""})
        EXPECT_TRUE(HotelSearchQuery("42", bad).isEmpty()) << bad;
    // The search page lies at the root of the same host, so the "/hotel/" folder goes and the port
    // stays.
    EXPECT_EQ(HotelSearchAddress("https://book.example:8443/hotel/", "?q"),
              "https://book.example:8443/searchresults.html?q");
}

TEST_F(HotelFixture, TheFirstNameFormTheSiteKnowsOpens)
{
    const QString aid = "?aid=1234";
    // In each row the site knows one page, so the forms tried before it get a 404 and the row
    // shows that the search for a name gets that far. Grand Hotel de Paris stands here twice:
    // without "hotel" it is grand-de-paris, then the last hyphen goes and gives grand-deparis, and
    // then the other one, which gives granddeparis.
    const struct
    {
        const char *name;
        const char *found; // the page the site knows, under /hotel/
        const char *opened;
    } cases[] = {
        // Accents folded.
        {"Hotel Sõl", "hotel-sol.html", "hotel-sol.html"},
        // The comma short name first.
        {"Hotel Zon, Amsterdam Centre", "hotel-zon.html", "hotel-zon.html"},
        // Without "hotel", then the hyphen walk from the end.
        {"Grand Hotel de Paris", "grand-deparis.html", "grand-deparis.html"},
        {"Grand Hotel de Paris", "granddeparis.html", "granddeparis.html"},
        // The apostrophe: the "-" form first.
        {"L'Etoile", "l-etoile.html", "l-etoile.html"},
        // The chains' names on the full name.
        {"Tulip Inn, Leiden Centre", "tulip-inn-leiden-centre.html", "tulip-inn-leiden-centre.html"},
        {"Best Western, Plaza", "bwplaza.html", "bwplaza.html"},
    };
    for (const auto &c : cases) {
        Pages({QString("/hotel/") + c.found});
        services.MainWindow->calls.clear();
        online.BookThisHotel("52.37,4.89", QString::fromUtf8(c.name));
        EXPECT_EQ(Opened(), QStringList{"OpenWebAddress(" + server.url("/hotel/") + c.opened + aid + ")"}) << c.name;
    }
}

TEST_F(HotelFixture, BothApostropheFormsOrNoPageGiveTheSearch)
{
    const QString search = "OpenWebAddress(" + server.url("/searchresults.html") +
                           "?aid=1234&latitude=52.37&longitude=4.89&radius=10&order=distance)";
    // With both apostrophe forms known there is no telling which hotel is meant, so neither is
    // opened and the position is searched instead.
    Pages({"/hotel/l-etoile.html", "/hotel/l-39-etoile.html"});
    online.BookThisHotel("52.37, 4.89", "Hotel L'Etoile");
    EXPECT_EQ(Opened(), QStringList{search});

    services.MainWindow->calls.clear();
    // The requests of the first booking would otherwise be counted in the checks on order and
    // repetition below.
    server.clearRequests();
    Pages({});
    online.BookThisHotel("52.37,4.89", "Hotel Zon, Amsterdam");
    EXPECT_EQ(Opened(), QStringList{search});
    // Every form asked once; the full name comes after the short ones.
    const QStringList probed = Probed();
    EXPECT_EQ(probed.first(), "/hotel/hotel-zon.html");
    // A set drops repeats, so equal sizes mean that no address was asked twice.
    EXPECT_EQ(QSet<QString>(probed.begin(), probed.end()).size(), probed.size());
    EXPECT_TRUE(probed.contains("/hotel/hotel-zon%2C-amsterdam.html"));

    // A position that is no pair of numbers makes no search.
    services.MainWindow->calls.clear();
    // The decimal comma splits this into three parts. No page is known either, so nothing is left
    // to open.
    online.BookThisHotel("52,37, 4.89", "Nowhere");
    EXPECT_TRUE(Opened().isEmpty());
}

TEST_F(HotelFixture, HostileNamesStayInOnePathSegment)
{
    Pages({});
    for (const char *name : {"a/../b", "x?y#z"}) {
        server.clearRequests();
        online.BookThisHotel("52.37,4.89", name);
        for (const auto &request : server.requests()) {
            // A "?" that was not encoded would end the path and show up here as a query.
            EXPECT_TRUE(request.query.isEmpty()) << request.target.constData();
            EXPECT_TRUE(request.target.startsWith("/hotel/")) << request.target.constData();
            // "/hotel/" has seven characters, so the rest begins right after the folder, and a
            // slash in it would mean a second segment.
            EXPECT_FALSE(request.target.mid(7).contains('/')) << request.target.constData();
        }
        // Without a request the loop above would pass with nothing checked.
        EXPECT_FALSE(server.requests().isEmpty());
    }
}

TEST_F(HotelFixture, TheCountryFolderComesFromTheLookup)
{
    code = "NL";
    Pages({"/hotel/nl/zon.html"});
    // The lookup answers "NL", and the folder is expected in small letters.
    online.BookThisHotel("52.37,4.89", "Zon");
    EXPECT_EQ(Opened(), QStringList{"OpenWebAddress(" + server.url("/hotel/nl/zon.html") + "?aid=1234)"});
    // One booking makes one lookup page, however many addresses it tries.
    EXPECT_EQ(pagesMade, QStringList{"Vexa_lib"});
    // A code that is no country code is left out.
    code = "../x";
    services.MainWindow->calls.clear();
    Pages({"/hotel/zon.html"});
    online.BookThisHotel("52.37,4.89", "Zon");
    EXPECT_EQ(Opened(), QStringList{"OpenWebAddress(" + server.url("/hotel/zon.html") + "?aid=1234)"});
}

TEST_F(HotelFixture, AStallingSiteEndsInTheSearchOnceTheBoundsPass)
{
    // Small bounds keep the test short, and the long hotel name offers more forms than fit into
    // them.
    WriteMyProfileString("Booking", "ProbeSeconds", "1");
    WriteMyProfileString("Booking", "ProbingSeconds", "2");
    TestHttpServer::Response stall = TestHttpServer::Response::ok("x");
    // The server takes the request but sends no answer, so a probe ends only by its time bound.
    stall.silent = true;
    server.fallback([stall](const TestHttpServer::Request &) { return stall; });
    server.route("/searchresults.html", TestHttpServer::Response::ok("search"));
    online.BookThisHotel("52.37,4.89", "Grand Hotel de la Plage du Nord");
    EXPECT_EQ(Opened().size(), 1);
    EXPECT_TRUE(Opened().first().contains("/searchresults.html?aid=1234&latitude=52.37"));
    EXPECT_LT(Probed().size(), 6) << "the whole probing is bounded";
}

TEST_F(HotelFixture, TheLookupsAnswerFromAFreshPageEachTime)
{
    code = "DE";
    place = "Köln, Nordrhein-Westfalen, Deutschland";
    // The code comes back in small letters, and the blanks around the numbers are gone before the
    // page is asked, as the asked list shows below.
    EXPECT_EQ(online.GetMyCountryCode(" 50.94 , 6.96 "), "de");
    EXPECT_EQ(online.GetMyCountryName("50.94,6.96"), place);
    // The same position asked twice makes two pages: no answer is kept from the first call.
    EXPECT_EQ(pagesMade, (QStringList{"Vexa_lib", "Vexa_lib"}));
    EXPECT_EQ(asked, (QStringList{"50.94,6.96", "50.94,6.96"}));
    // Offline the page answers empty fields.
    code.clear();
    place.clear();
    EXPECT_EQ(online.GetMyCountryCode("50.94,6.96"), "");
    // A position that is no pair of numbers asks no page.
    EXPECT_EQ(online.GetMyCountryName("50,94;6"), "");
    // Two pages from the calls above and one for the empty code; the malformed position added
    // none.
    EXPECT_EQ(pagesMade.size(), 3);
    // A page that never answers gives an empty answer at the bound.
    WriteMyProfileString("Options", "LookupSeconds", "1");
    silent = true;
    code = "de";
    EXPECT_EQ(online.GetMyCountryCode("50.94,6.96"), "");
}

TEST_F(HotelFixture, TheBookingSearchOpensTheQueryOrTheBarePage)
{
    // BoekHotel with an empty address opens the search page with BookString behind it, and leaves
    // the full address in BookString. With BookString empty too it opens the bare search page, and
    // an address that is passed in is opened unchanged.
    state.BookString = "?aid=1234&latitude=1&longitude=2";
    online.BoekHotel("");
    EXPECT_EQ(state.BookString, server.url("/searchresults.html") + "?aid=1234&latitude=1&longitude=2");
    state.BookString.clear();
    online.BoekHotel("");
    online.BoekHotel("https://book.example/h.html");
    EXPECT_EQ(Opened(), (QStringList{"OpenWebAddress(" + server.url("/searchresults.html") +
                                         "?aid=1234&latitude=1&longitude=2)",
                                     "OpenWebAddress(" + server.url("/searchresults.html") + ")",
                                     "OpenWebAddress(https://book.example/h.html)"}));
}

TEST_F(HotelFixture, TheWebMapShowsTheFirstTenPoints)
{
    TListView points;
    // Twelve points, two more than the address takes. The captions hold longitude before latitude
    // in units of 0.00001 degree, so 400000 and 5200000 become 52.00000,4.00000 in the address,
    // with the latitude first.
    for (int i = 0; i < 12; ++i)
        points.Add().Caption = QString("%1|%2|P%3|0|").arg(400000 + i).arg(5200000 + i).arg(i);
    for (const auto &[avoid, dirflg] : {std::pair{"1", true}, std::pair{"0", false}}) {
        WriteMyProfileString("Options", "MAvoidHighways", avoid);
        services.MainWindow->calls.clear();
        online.GoToGoogleSite(&points);
        ASSERT_EQ(Opened().size(), 1);
        const QString address = Opened().first();
        EXPECT_EQ(address.contains("&dirflg=h"), dirflg);
        EXPECT_TRUE(address.contains("&t=h&hl=en&saddr=52.00000,4.00000&daddr=52.00001,4.00001+to:52.00002,4.00002"));
        // Of ten points the first is the start and the second follows "daddr=", which leaves eight
        // for "+to:". The last one is then point 9, and points 10 and 11 are left out.
        EXPECT_EQ(address.count("+to:"), 8);
        EXPECT_TRUE(address.endsWith("+to:52.00009,4.00009&f=q&om=1)"));
    }
    // The setting's default avoids highways.
    QFile::remove(platform::Registry::DefaultFilePath());
    services.MainWindow->calls.clear();
    online.GoToGoogleSite(&points);
    EXPECT_TRUE(Opened().first().contains("&dirflg=h"));

    TListView empty;
    // An empty list gives a message in place of an address. It has to be announced before the call
    // that shows it.
    dialogs.expectMessage("at least one waypoint", 1);
    online.GoToGoogleSite(&empty);
}

} // namespace

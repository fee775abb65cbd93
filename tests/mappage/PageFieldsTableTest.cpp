// Every named field and form of the page files (page/fields.txt) has a side
// that writes it and a side that reads it: the page scripts and the program.
// One row per name says who writes it; a name that only one side touches is
// listed with the reason it stays so. The rows are checked against the
// sources of both sides, so a field that nothing fills (the favourite's name
// the pump waited for, the search hits the results window waited for) is
// found here, and a row that no longer tells the truth fails too.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

enum class Writer {
    Page,    // the page writes it, the program reads it
    Program, // the program writes it, the page reads it
    Both,    // each side writes it for the other (commands and their answers)
    OneSide, // only one side touches it: the reason says why
};

struct FieldRow {
    const char *page;
    const char *name;
    Writer writer;
    const char *reason = ""; // for OneSide
};

constexpr Writer P = Writer::Page;
constexpr Writer G = Writer::Program;
constexpr Writer B = Writer::Both;
constexpr Writer O = Writer::OneSide;

// Forms and fields alike: a name is unique within its page.
const FieldRow kRows[] = {
    // The tab page.
    {"Vexa.html", "frmContent_1", G},
    {"Vexa.html", "frmContent_2", G},
    {"Vexa.html", "frmContent_Fav", G},
    {"Vexa.html", "frmContent_PRF", G},
    {"Vexa.html", "frmContent_Tip", G},
    {"Vexa.html", "frmContent_RouteColors", G},
    {"Vexa.html", "frmMessagebox", B},
    {"Vexa.html", "frmFromFile", G},
    {"Vexa.html", "frmSearchResults", G},
    {"Vexa.html", "frmTouristicRoutes", G},
    {"Vexa.html", "thisaction", B},
    {"Vexa.html", "myOpts", G},
    {"Vexa.html", "myStrings", G},
    {"Vexa.html", "mapLoaded", P},
    {"Vexa.html", "myButtonsField2", B},
    {"Vexa.html", "myButtonsField", P},
    {"Vexa.html", "panelWait", B},
    {"Vexa.html", "readyzooming", P},
    {"Vexa.html", "myCtrlDown", O, "the program tells the Ctrl key's state; the page sees its own key events"},
    {"Vexa.html", "myError", P},
    {"Vexa.html", "link2GooglePOI", O, "a place of the map provider's own; this build shows no provider's places"},
    {"Vexa.html", "addToFavs", P},
    {"Vexa.html", "addToGooglePOIs", O, "a place of the map provider's own; this build shows no provider's places"},
    {"Vexa.html", "myFixedRoute", P},
    {"Vexa.html", "myFixedRoute2", B},
    {"Vexa.html", "myOtherRoute", P},
    {"Vexa.html", "selfavorite", P},
    {"Vexa.html", "RulerOSM", P},
    {"Vexa.html", "latlonzoom", P},
    {"Vexa.html", "repaint_elevation", P},
    {"Vexa.html", "tracks_elevation", P},
    {"Vexa.html", "wp_elevation", P},
    {"Vexa.html", "numberofwaypointschanged", P},
    {"Vexa.html", "numberofwaypoints", P},
    {"Vexa.html", "elevation_shown", O, "the program's own note on the page of whether it drew the profile"},
    {"Vexa.html", "distances_elevation", P},
    {"Vexa.html", "panel_elevation_tag", O, "the program draws the elevation profile itself; the page has no panel"},
    {"Vexa.html", "mydistance", P},
    {"Vexa.html", "routeTime", P},
    {"Vexa.html", "moveInListDone", P},
    {"Vexa.html", "startremoving", P},
    {"Vexa.html", "startrenaming", P},
    {"Vexa.html", "pbarpos", P},
    {"Vexa.html", "pbarposEsc", B},
    {"Vexa.html", "pbarposStop", B},
    {"Vexa.html", "myspeed", P},
    {"Vexa.html", "remainingtime", P},
    {"Vexa.html", "allowrightclick", B},
    {"Vexa.html", "rightclickpos", P},
    {"Vexa.html", "streetview1", P},
    {"Vexa.html", "streetview2", P},
    {"Vexa.html", "gotoVideoRoutes", P},
    {"Vexa.html", "separatedtracks", P},
    {"Vexa.html", "newvexafavorite", P},
    {"Vexa.html", "rightclickname", P},
    {"Vexa.html", "prepnewtip", B},
    {"Vexa.html", "rightclickpos2", P},
    {"Vexa.html", "mybeep", P},
    {"Vexa.html", "searchresults", P},
    {"Vexa.html", "searchaction", B},
    {"Vexa.html", "shortcuts", P},
    {"Vexa.html", "selectthiswp", O, "the page reports a point chosen on the map through \"selwaypoint\""},
    {"Vexa.html", "selwaypoint", P},
    {"Vexa.html", "enhancedZoomBar", O, "the page's own zoom control stands in for the zoom bar"},
    {"Vexa.html", "zoomrepair", P},
    {"Vexa.html", "myZoomFactor", P},
    {"Vexa.html", "homeiconpos", P},
    {"Vexa.html", "workiconpos", P},
    {"Vexa.html", "hidehomeorwork", P},
    {"Vexa.html", "prepselwaypoint", P},
    {"Vexa.html", "removehomeorwork", P},
    {"Vexa.html", "hotelbooksite", O,
     "a booking link of a tip opens through \"openlink\"; places to stay use \"bookmyhotel\""},
    {"Vexa.html", "recommendtip", P},
    {"Vexa.html", "recommendtitle", P},
    {"Vexa.html", "recommendlabel", P},
    {"Vexa.html", "recommendpos", P},
    {"Vexa.html", "myhotel", P},
    {"Vexa.html", "bookmyhotel", P},
    {"Vexa.html", "bookmyhotel_name", P},
    {"Vexa.html", "findvexatip", G},
    {"Vexa.html", "gettingAddress", O, "the page asks no name while an earlier look-up runs"},
    {"Vexa.html", "runningInProgram", B},
    {"Vexa.html", "savedata", P},
    {"Vexa.html", "savelist", P},
    {"Vexa.html", "mySelectedFav", P},
    {"Vexa.html", "showClusters", G},
    {"Vexa.html", "mycalc", O, "the page takes the calculate flag from the options line of each hand-over"},
    {"Vexa.html", "mylat", G},
    {"Vexa.html", "mylon", G},
    {"Vexa.html", "myzoom", G},
    {"Vexa.html", "calcmessage", P},
    {"Vexa.html", "curlat", P},
    {"Vexa.html", "curlng", P},
    {"Vexa.html", "curzoom", P},
    {"Vexa.html", "trackFromOtherTab", G},
    {"Vexa.html", "tracksFromAllTabs", G},
    {"Vexa.html", "myOtherRouteColor", G},
    {"Vexa.html", "myOtherRouteBrightness", G},
    {"Vexa.html", "myOtherRouteWeight", G},
    {"Vexa.html", "permanentroutes", G},
    {"Vexa.html", "tracksColor", G},
    {"Vexa.html", "tracksBrightness", G},
    {"Vexa.html", "tmpRouteSelected", P},
    {"Vexa.html", "decimalseparator", G},
    {"Vexa.html", "popuphide", G},
    {"Vexa.html", "offroad", G},
    {"Vexa.html", "tile1", G},
    {"Vexa.html", "tile2", G},
    {"Vexa.html", "maptype", O, "the type of a Google map; this build shows none and says so when one is chosen"},
    {"Vexa.html", "myGroupMax", G},
    {"Vexa.html", "flytoheretext", G},
    {"Vexa.html", "newpointname", G},
    {"Vexa.html", "trafficlayer", B},
    {"Vexa.html", "DMS", G},
    {"Vexa.html", "namedetails", G},
    {"Vexa.html", "busyTouristicRoutes", O, "the program covers the map while it builds a touristic route"},
    {"Vexa.html", "newSize", O, "the page fills its window whatever size the program gives it"},
    {"Vexa.html", "inserthere", G},
    {"Vexa.html", "firstselwp", G},
    {"Vexa.html", "insertoradd", G},
    {"Vexa.html", "mapmayrepaint", B},
    {"Vexa.html", "roadbookprint", P},
    {"Vexa.html", "roadbookprintWP", P},
    {"Vexa.html", "printready", P},
    {"Vexa.html", "popuphideafterrelocate", B},
    {"Vexa.html", "openlink", P},
    // The names page.
    {"Vexa_names.html", "frmDoAction", O, "the form that holds the page's fields; the page keeps values in them"},
    {"Vexa_names.html", "namedetails", G},
    {"Vexa_names.html", "thisaction", B},
    {"Vexa_names.html", "thisaction2", G},
    {"Vexa_names.html", "thisaction3", G},
    {"Vexa_names.html", "thiscontent", B},
    {"Vexa_names.html", "routeline", P},
    {"Vexa_names.html", "routeresult", P},
    // The country look-up page.
    {"Vexa_lib.html", "done", P},
    {"Vexa_lib.html", "thisaction", B},
    {"Vexa_lib.html", "result_code", P},
    {"Vexa_lib.html", "result", P},
    // The track page.
    {"Vexa_tracks_OSM.html", "frmContent_1", G},
    {"Vexa_tracks_OSM.html", "GPXNum", P},
    {"Vexa_tracks_OSM.html", "savetracks", P},
    {"Vexa_tracks_OSM.html", "GPXtracks", P},
    {"Vexa_tracks_OSM.html", "tracks_elevation", P},
    {"Vexa_tracks_OSM.html", "wp_elevation", P},
    {"Vexa_tracks_OSM.html", "separatedtracks", P},
    // The street-view page.
    {"Vexa_sv.html", "frmContent_1", G},
    // The optimiser's pages.
    {"Vexa_optwp.html", "frmContent_1", G},
    {"Vexa_optwp.html", "thisaction", B},
    {"Vexa_optwp.html", "saveneworder", P},
    {"Vexa_optwp1.html", "frmContent_1", G},
    {"Vexa_optwp1.html", "firstwp", G},
    {"Vexa_optwp1.html", "lastwp", B},
    {"Vexa_optwp1.html", "thisaction", B},
    {"Vexa_optwp1.html", "saveneworder", P},
    // The map previews of the Preferences.
    {"Vexa_ShowMap_OSM.html", "google", G},
    {"Vexa_ShowMap_OSM.html", "map1", G},
    {"Vexa_ShowMap_OSM.html", "maxzoom", G},
    {"Vexa_ShowMap_OSM.html", "map2", G},
    {"Vexa_ShowMap_OSM.html", "lat", B},
    {"Vexa_ShowMap_OSM.html", "lng", B},
    {"Vexa_ShowMap_OSM.html", "zoom", B},
    {"Vexa_ShowMap_OSM.html", "thisaction", B},
    {"Vexa_ShowMap_GOO.html", "google", G},
    {"Vexa_ShowMap_GOO.html", "map1", G},
    {"Vexa_ShowMap_GOO.html", "maxzoom", G},
    {"Vexa_ShowMap_GOO.html", "map2", G},
    {"Vexa_ShowMap_GOO.html", "lat", B},
    {"Vexa_ShowMap_GOO.html", "lng", B},
    {"Vexa_ShowMap_GOO.html", "zoom", B},
    {"Vexa_ShowMap_GOO.html", "thisaction", B},
    // The split window's distance page.
    {"Vexa_optwp_calc.html", "frmContent_1", G},
    {"Vexa_optwp_calc.html", "thisaction", B},
    {"Vexa_optwp_calc.html", "savedistance", P},
    // The touristic routes page.
    {"Vexa_routes_OSM.html", "frmDoAction", O, "the form that holds the page's fields; the page keeps values in them"},
    {"Vexa_routes_OSM.html", "frmResults", P},
    {"Vexa_routes_OSM.html", "distance", G},
    {"Vexa_routes_OSM.html", "travelmode", G},
    {"Vexa_routes_OSM.html", "starthere", G},
    {"Vexa_routes_OSM.html", "endhere", G},
    {"Vexa_routes_OSM.html", "thisaction", B},
    {"Vexa_routes_OSM.html", "ready", P},
    // The library's preview page.
    {"Vexa_libs.html", "frmContent_1", G},
    {"Vexa_libs.html", "frmDoAction", O, "the form that holds the page's fields; the page keeps values in them"},
    {"Vexa_libs.html", "thisaction", B},
    {"Vexa_libs.html", "type", G},
    {"Vexa_libs.html", "wpImage", G},
    {"Vexa_libs.html", "image", P},
    {"Vexa_libs.html", "error", P},
    {"Vexa_libs.html", "shown", O, "what the preview shows, for the page's own tests; the program needs no answer"},
    // The message to the users.
    {"MessageToUsers-en.html", "width", P},
    {"MessageToUsers-en.html", "height", P},
};

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// What a page does with a name, not that it has one: its own scripts,
// without the markup that declares its fields, and the scripts every page
// loads (the map script with its parts, the route script).
QString PageCode(const QString &page)
{
    static const QRegularExpression declarations(QStringLiteral("<(input|form)\\b[^>]*>"));
    const QDir dir(QStringLiteral(VEXA_PAGE_SOURCE_DIR));
    // The two map previews are made from one template.
    const QString file = page.startsWith(QLatin1String("Vexa_ShowMap_")) ? QStringLiteral("Vexa_ShowMap.html.in") : page;
    QString code = ReadText(dir.filePath(file)).remove(declarations);
    if (code.isEmpty())
        return {};
    for (const QString &shared : {QStringLiteral("Vexa_Map.js"), QStringLiteral("Vexa_Route.js")})
        code += u'\n' + ReadText(dir.filePath(shared));
    QDirIterator parts(dir.filePath(QStringLiteral("map")), {QStringLiteral("*.js")}, QDir::Files);
    while (parts.hasNext())
        code += u'\n' + ReadText(parts.next());
    return code;
}

// The program's sources.
QString ProgramCode()
{
    QString code;
    QDirIterator files(QStringLiteral(VEXA_SOURCE_DIR) + QStringLiteral("/src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        code += ReadText(files.next()) + u'\n';
    return code;
}

bool PageTouches(const QString &code, const QString &name)
{
    const QString n = QRegularExpression::escape(name);
    return code.contains(QRegularExpression(QStringLiteral("['\"]%1['\"]|\\.%1\\b").arg(n)));
}

bool ProgramTouches(const QString &code, const QString &name)
{
    return code.contains(u'"' + name + u'"');
}

TEST(PageFieldsTable, EveryListedNameHasOneRow)
{
    QFile list(QStringLiteral(VEXA_PAGE_SOURCE_DIR) + QStringLiteral("/fields.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> listed;
    while (!list.atEnd()) {
        const QStringList f = QString::fromUtf8(list.readLine()).split(u' ', Qt::SkipEmptyParts);
        if (f.size() == 3 && !f[0].startsWith(u'#'))
            listed.insert(f[0] + u' ' + f[2].trimmed());
    }
    QSet<QString> rows;
    for (const FieldRow &row : kRows) {
        const QString key = QString::fromLatin1(row.page) + u' ' + QString::fromLatin1(row.name);
        EXPECT_FALSE(rows.contains(key)) << "two rows for " << qPrintable(key);
        rows.insert(key);
        EXPECT_TRUE(listed.contains(key)) << qPrintable(key) << " has a row but is not in page/fields.txt";
    }
    for (const QString &key : listed)
        EXPECT_TRUE(rows.contains(key)) << qPrintable(key) << " is in page/fields.txt but has no row";
}

TEST(PageFieldsTable, BothSidesTouchEveryFieldThatIsNotOneSided)
{
    const QString program = ProgramCode();
    ASSERT_FALSE(program.isEmpty());
    QMap<QString, QString> pages;
    for (const FieldRow &row : kRows) {
        const QString page = QString::fromLatin1(row.page);
        if (!pages.contains(page))
            pages.insert(page, PageCode(page));
        ASSERT_FALSE(pages[page].isEmpty()) << row.page << ": no page source";
        const QString name = QString::fromLatin1(row.name);
        const bool onPage = PageTouches(pages[page], name);
        const bool inProgram = ProgramTouches(program, name);
        const std::string what = std::string(row.page) + " " + row.name;
        if (row.writer == Writer::OneSide) {
            EXPECT_STRNE(row.reason, "") << what << ": a one-sided field says why";
            EXPECT_FALSE(onPage && inProgram) << what << " is used by both sides now: give it its writer";
            continue;
        }
        EXPECT_TRUE(onPage) << what << ": the page never writes or reads it";
        EXPECT_TRUE(inProgram) << what << ": the program never writes or reads it";
    }
}

} // namespace

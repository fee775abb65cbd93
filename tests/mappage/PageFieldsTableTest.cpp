// Every named field and form of the page files (page/fields.txt) has a side
// that writes it and a side that reads it: the page scripts and the program.
// One row per name says who writes it; a name that only one side touches is
// listed with the reason it stays so. Each row is checked against the code
// that runs, comments left out: the page's own scripts (those it loads, with
// only its own part of the map script) and the program's sources. The writer
// must write a value into the field and the other side must read it; the
// reader may empty it but never write a value. So a field that nothing fills
// (the favourite's name the pump waited for, the search hits the results
// window waited for) is found here, and a row that no longer tells the truth
// fails too.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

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
    {"Vexa.html", "thisaction", G},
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
    {"Vexa.html", "myFixedRoute2", G},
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
    {"Vexa.html", "pbarpos", B},
    {"Vexa.html", "pbarposEsc", B},
    {"Vexa.html", "pbarposStop", B},
    {"Vexa.html", "myspeed", P},
    {"Vexa.html", "remainingtime", P},
    {"Vexa.html", "allowrightclick", B},
    {"Vexa.html", "rightclickpos", P},
    {"Vexa.html", "streetview1", G},
    {"Vexa.html", "streetview2", P},
    {"Vexa.html", "gotoVideoRoutes", P},
    {"Vexa.html", "separatedtracks", B},
    {"Vexa.html", "newvexafavorite", G},
    {"Vexa.html", "namedfavorite", P},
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
    {"Vexa.html", "tmpRouteSelected", B},
    {"Vexa.html", "decimalseparator", G},
    {"Vexa.html", "popuphide", G},
    {"Vexa.html", "offroad", G},
    {"Vexa.html", "tile1", G},
    {"Vexa.html", "tile2", G},
    {"Vexa.html", "maptype", O, "the type of a Google map; this build shows none and says so when one is chosen"},
    {"Vexa.html", "myGroupMax", G},
    {"Vexa.html", "flytoheretext", G},
    {"Vexa.html", "newpointname", G},
    {"Vexa.html", "trafficlayer", P},
    {"Vexa.html", "DMS", G},
    {"Vexa.html", "namedetails", O, "the program gives every page the detail of names; the tab page asks for none"},
    {"Vexa.html", "busyTouristicRoutes", O, "the program covers the map while it builds a touristic route"},
    {"Vexa.html", "newSize", O, "the page fills its window whatever size the program gives it"},
    {"Vexa.html", "inserthere", G},
    {"Vexa.html", "firstselwp", G},
    {"Vexa.html", "insertmode", B},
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
    {"Vexa_names.html", "routeline", B},
    {"Vexa_names.html", "routeresult", B},
    // The country look-up page.
    {"Vexa_lib.html", "done", B},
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
    {"Vexa_libs.html", "image", G},
    {"Vexa_libs.html", "error", P},
    {"Vexa_libs.html", "shown", O, "what the preview shows, for the page's own tests; the program needs no answer"},
    // The message to the users.
    {"MessageToUsers-en.html", "width", P},
    {"MessageToUsers-en.html", "height", P},
};

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// --- Code as it runs: comments left out ---------------------------------

// A source with its comments blanked out (text) and its shape: the same
// text with the insides of its strings and regular expressions blanked too,
// so that brackets are matched on it. Both have the source's length, so an
// offset means the same place in each. Where each word stands as a string
// ("name" or 'name') is noted once.
struct Code
{
    QString text;
    QString shape;
    QHash<QString, QList<qsizetype>> words;
};

enum class Language { Cpp, Script };

// Whether the code before `at` ends with the word (spaces between).
bool EndsWithWord(const QString &code, qsizetype at, const QString &word)
{
    while (at > 0 && code[at - 1].isSpace())
        --at;
    return at >= word.size() && code.mid(at - word.size(), word.size()) == word &&
           (at == word.size() || !code[at - word.size() - 1].isLetterOrNumber());
}

Code WithoutComments(const QString &source, Language language)
{
    Code code{source, source, {}};
    const qsizetype n = source.size();
    auto blank = [&](qsizetype from, qsizetype to, bool keepText) {
        for (qsizetype k = from; k < to && k < n; ++k) {
            if (source[k] == u'\n')
                continue;
            code.shape[k] = u' ';
            if (!keepText)
                code.text[k] = u' ';
        }
    };
    QChar last; // the last character of code that is no space
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        const QChar next = i + 1 < n ? source[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            const qsizetype end = source.indexOf(u'\n', i);
            blank(i, end < 0 ? n : end, false);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            blank(i, end < 0 ? n : end + 2, false);
            i = end < 0 ? n : end + 2;
            continue;
        }
        const bool quote = c == u'"' || c == u'\'' || (language == Language::Script && c == u'`');
        // A regular expression stands where a value begins; a slash after a
        // value divides.
        const bool regex = language == Language::Script && c == u'/' &&
                           (last.isNull() || QStringLiteral("(,=:[!&|?{};").contains(last) ||
                            EndsWithWord(source, i, QStringLiteral("return")));
        if (quote || regex) {
            qsizetype j = i + 1;
            bool inClass = false;
            while (j < n && source[j] != u'\n') {
                if (source[j] == u'\\') {
                    j += 2;
                    continue;
                }
                if (regex && source[j] == u'[')
                    inClass = true;
                else if (regex && source[j] == u']')
                    inClass = false;
                else if (source[j] == c && !inClass)
                    break;
                ++j;
            }
            blank(i + 1, j, true);
            static const QRegularExpression word(QStringLiteral("^\\w+$"));
            if (quote && word.match(QStringView(source).mid(i + 1, j - i - 1)).hasMatch())
                code.words[source.mid(i + 1, j - i - 1)].append(i);
            i = j + 1;
            last = c;
            continue;
        }
        if (!c.isSpace())
            last = c;
        ++i;
    }
    return code;
}

// Where the bracket that opens at `open` in the shape closes (-1: never).
qsizetype ClosingBracket(const QString &shape, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < shape.size(); ++i) {
        const QChar c = shape[i];
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u']' || c == u'}') && --depth == 0)
            return i;
    }
    return -1;
}

// The bracket that encloses `at` (-1: none).
qsizetype EnclosingBracket(const QString &shape, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QChar c = shape[i];
        if (c == u')' || c == u']' || c == u'}')
            ++depth;
        else if ((c == u'(' || c == u'[' || c == u'{') && depth-- == 0)
            return i;
    }
    return -1;
}

// The name called right before the bracket at `open`, with the object it
// is called on ("Vexa.set", "page.Write", "services.MapPage->SetPageField").
QString CalledBefore(const QString &shape, qsizetype open)
{
    qsizetype end = open;
    while (end > 0 && shape[end - 1].isSpace())
        --end;
    qsizetype begin = end;
    while (begin > 0 && (shape[begin - 1].isLetterOrNumber() || QStringLiteral("_.:->").contains(shape[begin - 1])))
        --begin;
    return shape.mid(begin, end - begin);
}

// The last part of a called name ("SetPageField").
QString LastPart(const QString &called)
{
    static const QRegularExpression separator(QStringLiteral("\\.|->|::"));
    return called.section(separator, -1);
}

// The variable that `at` is assigned to ("kAction = " before it), if any.
QString AssignedBefore(const QString &shape, qsizetype at)
{
    while (at > 0 && shape[at - 1].isSpace())
        --at;
    if (at < 2 || shape[at - 1] != u'=' || QStringLiteral("=!<>+-*/%&|^").contains(shape[at - 2]))
        return {};
    --at;
    while (at > 0 && shape[at - 1].isSpace())
        --at;
    qsizetype begin = at;
    while (begin > 0 && (shape[begin - 1].isLetterOrNumber() || shape[begin - 1] == u'_'))
        --begin;
    return begin < at && !shape[begin].isDigit() ? shape.mid(begin, at - begin) : QString();
}

// --- What a side does with a name ---------------------------------------

// Whether a side writes a value into a name, only empties it, or reads it.
struct Uses
{
    bool writes = false;
    bool clears = false;
    bool reads = false;
    bool any() const { return writes || clears || reads; }
};

// The calls that write a field, with the argument after the name as the
// value: the page's own by their whole name, the program's by the last part
// of theirs (mySetFieldValue, SetPageField, page.Write, SendToPage …).
const QStringList kPageWriters = {QStringLiteral("Vexa.set"), QStringLiteral("post")};
const QStringList kProgramWriters = {QStringLiteral("^(my)?([Ss]et|[Ww]rite|Send)\\w*$|^Field$")};
// Text types that only wrap a literal name.
const QStringList kWrappers = {QStringLiteral("QStringLiteral"), QStringLiteral("QLatin1String"),
                               QStringLiteral("QLatin1StringView"), QStringLiteral("QString")};

// Whether a call writes: the page's writers by their whole name, the
// program's by the last part.
bool Writes(const QString &called, const QStringList &writers)
{
    if (&writers != &kProgramWriters)
        return writers.contains(called);
    static const QRegularExpression programWriter(kProgramWriters.first());
    return programWriter.match(LastPart(called)).hasMatch();
}

bool EmptyValue(QString value)
{
    value.remove(u' ');
    return value == QLatin1String("''") || value == QLatin1String("\"\"") || value == QLatin1String("QString()") ||
           value == QLatin1String("{}") || value == QLatin1String("QString{}");
}

// What the code does with the name (or the name kept in a variable) whose
// text spans [from, to): the argument of a writer, an element of a list
// that a loop hands to a writer, a variable that holds it, or a read.
void UsesAt(const Code &code, qsizetype from, qsizetype to, const QStringList &writers, Uses &uses, int depth = 0)
{
    const QString &shape = code.shape;
    qsizetype open = EnclosingBracket(shape, from);
    // A literal wrapped in a text type stands for itself.
    while (open >= 0 && shape[open] == u'(' && kWrappers.contains(CalledBefore(shape, open)) &&
           shape.mid(open + 1, from - open - 1).trimmed().isEmpty()) {
        to = ClosingBracket(shape, open) + 1;
        from = shape.lastIndexOf(CalledBefore(shape, open), open);
        open = EnclosingBracket(shape, from);
    }
    const QString called = open >= 0 ? CalledBefore(shape, open) : QString();
    // A variable that holds the name: what its block does with the variable.
    if (const QString variable = AssignedBefore(shape, from); !variable.isEmpty() && depth == 0) {
        const qsizetype end = open < 0 ? shape.size() : ClosingBracket(shape, open);
        const QRegularExpression use(QStringLiteral("\\b%1\\b").arg(variable));
        for (auto it = use.globalMatch(shape.left(end), to); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            UsesAt(code, m.capturedStart(), m.capturedEnd(), writers, uses, depth + 1);
        }
        return;
    }
    // An element taken from a list ("h[2]") stands for the name too.
    if (depth > 0 && to < shape.size() && shape[to] == u'[')
        to = ClosingBracket(shape, to) + 1;
    qsizetype after = to;
    while (after < shape.size() && shape[after].isSpace())
        ++after;
    const bool valueFollows = after < shape.size() && shape[after] == u',';
    if (open >= 0 && shape[open] == u'(' && Writes(called, writers)) {
        if (valueFollows) {
            const qsizetype close = ClosingBracket(shape, open);
            qsizetype end = after + 1;
            for (int level = 0; end < close; ++end) {
                const QChar c = shape[end];
                if (c == u'(' || c == u'[' || c == u'{')
                    ++level;
                else if (c == u')' || c == u']' || c == u'}')
                    --level;
                else if (c == u',' && level == 0)
                    break;
            }
            (EmptyValue(code.text.mid(after + 1, end - after - 1)) ? uses.clears : uses.writes) = true;
            return;
        }
    }
    if (open >= 0 && shape[open] == u'(' && LastPart(called) == QLatin1String("Clear")) {
        uses.clears = true;
        return;
    }
    // An entry of a table of fields to write, "{name, value}" or "{name,
    // kind, value}", in the program; an entry whose last part names a
    // function (a handler, or a handler template's instance) belongs to a
    // table of handlers and only reads.
    if (&writers == &kProgramWriters && open >= 0 && shape[open] == u'{' && valueFollows &&
        shape.mid(open + 1, from - open - 1).trimmed().isEmpty()) {
        // The parts after the name, split where no bracket holds them.
        QList<qsizetype> commas = {after};
        const qsizetype close = ClosingBracket(shape, open);
        for (qsizetype k = after + 1, level = 0; k < close; ++k) {
            const QChar c = shape[k];
            if (c == u'(' || c == u'[' || c == u'{')
                ++level;
            else if (c == u')' || c == u']' || c == u'}')
                --level;
            else if (c == u',' && level == 0)
                commas.append(k);
        }
        const QString value = code.text.mid(commas.last() + 1, close - commas.last() - 1).trimmed();
        static const QRegularExpression function(QStringLiteral("^[A-Z]\\w*(<[^>]*>)?$"));
        if (commas.size() <= 2 && !function.match(value).hasMatch()) {
            (EmptyValue(value) ? uses.clears : uses.writes) = true;
            return;
        }
    }
    // An element of a list (of lists) that a loop walks: what the loop does
    // with its element.
    qsizetype list = open;
    while (list >= 0 && shape[list] == u'[') {
        const qsizetype outer = EnclosingBracket(shape, list);
        if (outer < 0 || shape[outer] != u'[')
            break;
        list = outer;
    }
    if (depth == 0 && list >= 0 && shape[list] == u'[') {
        static const QRegularExpression loop(
            QStringLiteral("^\\]\\s*\\.forEach\\(\\s*function\\s*\\(\\s*(\\w+)[^)]*\\)\\s*\\{"));
        const qsizetype close = ClosingBracket(shape, list);
        const QRegularExpressionMatch m = close < 0 ? QRegularExpressionMatch() : loop.match(shape.mid(close));
        if (m.hasMatch()) {
            const qsizetype body = close + m.capturedEnd() - 1;
            const QRegularExpression use(QStringLiteral("\\b%1\\b").arg(m.captured(1)));
            for (auto it = use.globalMatch(shape.left(ClosingBracket(shape, body)), body); it.hasNext();) {
                const QRegularExpressionMatch u = it.next();
                UsesAt(code, u.capturedStart(), u.capturedEnd(), writers, uses, depth + 1);
            }
            return;
        }
    }
    uses.reads = true;
}

// What a side's code does with a name given as a literal ("name" or 'name')
// or, in a page, read as a property of its fields ("fields.name").
Uses UsesOf(const Code &code, const QString &name, const QStringList &writers)
{
    Uses uses;
    for (const qsizetype at : code.words.value(name)) {
        // The program's character literals are no names.
        if (&writers == &kPageWriters || code.text[at] == u'"')
            UsesAt(code, at, at + name.size() + 2, writers, uses);
    }
    if (&writers == &kPageWriters) {
        const QRegularExpression property(QStringLiteral("\\.%1\\b").arg(QRegularExpression::escape(name)));
        uses.reads |= code.shape.contains(property);
        // The shared script's reader of the text that the program puts into
        // a page file behind form "frmContent_1" (the track and street-view
        // pages).
        uses.reads |= name == QLatin1String("frmContent_1") && code.shape.contains(QLatin1String("Vexa.dataBlock("));
    }
    return uses;
}

// --- The two sides ------------------------------------------------------

// The page kinds whose start runs a part of the map script of its own
// (data-vexa-page): the tab page, with the further parts in map/, and the
// map previews. Every other page runs only the shared part.
const std::pair<const char *, const char *> kPageStarts[] = {{"tab", "TabPage"}, {"preview", "PreviewPage"}};

// The map script without the starts of the other kinds of page.
QString MapScriptFor(const QString &kind)
{
    const QDir dir(QStringLiteral(VEXA_PAGE_SOURCE_DIR));
    Code map = WithoutComments(ReadText(dir.filePath(QStringLiteral("Vexa_Map.js"))), Language::Script);
    for (const auto &[pageKind, start] : kPageStarts) {
        if (kind == QLatin1String(pageKind))
            continue;
        const qsizetype at = map.shape.indexOf(QStringLiteral("function %1(").arg(QLatin1String(start)));
        const qsizetype body = at < 0 ? -1 : map.shape.indexOf(u'{', at);
        const qsizetype end = body < 0 ? -1 : ClosingBracket(map.shape, body);
        if (end < 0)
            return {}; // the test fails on a map script it cannot cut
        map.text.remove(at, end + 1 - at);
    }
    QString text = map.text;
    if (kind == QLatin1String("tab")) {
        QDirIterator parts(dir.filePath(QStringLiteral("map")), {QStringLiteral("*.js")}, QDir::Files);
        while (parts.hasNext())
            text += u'\n' + WithoutComments(ReadText(parts.next()), Language::Script).text;
    }
    return text;
}

// A page as it runs: the scripts it loads and its own, without comments
// and without the markup that declares its fields; a value the markup
// gives a field is the page's write.
struct Page
{
    Code code;
    QSet<QString> markupValues;
};

Page PageOf(const QString &page)
{
    const QDir dir(QStringLiteral(VEXA_PAGE_SOURCE_DIR));
    // The two map previews are made from one template.
    const QString file =
        page.startsWith(QLatin1String("Vexa_ShowMap_")) ? QStringLiteral("Vexa_ShowMap.html.in") : page;
    const QString markup = ReadText(dir.filePath(file));
    Page result;
    if (markup.isEmpty())
        return result;
    static const QRegularExpression input(QStringLiteral("<input\\b[^>]*>"));
    static const QRegularExpression named(QStringLiteral("\\bname=\"([^\"]+)\""));
    static const QRegularExpression valued(QStringLiteral("\\bvalue=\"([^\"]+)\""));
    for (auto it = input.globalMatch(markup); it.hasNext();) {
        const QString tag = it.next().captured();
        if (valued.match(tag).hasMatch())
            result.markupValues.insert(named.match(tag).captured(1));
    }
    static const QRegularExpression kindOf(QStringLiteral("data-vexa-page=\"([^\"]+)\""));
    const QString kind = kindOf.match(markup).captured(1);
    static const QRegularExpression script(QStringLiteral("<script\\b([^>]*)>(.*?)</script>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression source(QStringLiteral("\\bsrc=\"([^\"]+)\""));
    QString text;
    for (auto it = script.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString loaded = source.match(m.captured(1)).captured(1);
        if (loaded == QLatin1String("Vexa_Map.js"))
            text += MapScriptFor(kind) + u'\n';
        else if (!loaded.isEmpty())
            text += ReadText(dir.filePath(loaded)) + u'\n';
        else
            text += m.captured(2) + u'\n';
    }
    result.code = WithoutComments(text, Language::Script);
    return result;
}

// The program's sources, file by file, without comments.
QList<Code> ProgramCode()
{
    QList<Code> code;
    QDirIterator files(QStringLiteral(VEXA_SOURCE_DIR) + QStringLiteral("/src"), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        code.append(WithoutComments(ReadText(files.next()), Language::Cpp));
    return code;
}

// --- The guard ----------------------------------------------------------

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

// Code without comments: a name in a comment, a string or a regular
// expression's text stays where it is and counts for nothing.
TEST(PageFieldsTable, ReadsCodeWithoutItsComments)
{
    const Code script = WithoutComments(QStringLiteral("a = '//x' / 2; // b\nc = /'[/]/; /* d */ e = \"/*\";\n"), Language::Script);
    EXPECT_EQ(script.text, QStringLiteral("a = '//x' / 2;     \nc = /'[/]/;         e = \"/*\";\n"));
    EXPECT_EQ(script.shape, QStringLiteral("a = '   ' / 2;     \nc = /    /;         e = \"  \";\n"));
    EXPECT_EQ(WithoutComments(QStringLiteral("f(\"a//b\", 'c'); // \"d\"\n/* e */\n"), Language::Cpp).text, QStringLiteral("f(\"a//b\", 'c');       \n       \n"));
}

// The program's sources do not say which page a write goes to: that the
// program writes a name it should only read is checked for the names that
// one page has.
QSet<QString> NamesOfOnePage()
{
    QMap<QString, int> pages;
    for (const FieldRow &row : kRows)
        ++pages[QString::fromLatin1(row.name)];
    QSet<QString> names;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        if (it.value() == 1)
            names.insert(it.key());
    }
    return names;
}

TEST(PageFieldsTable, EachSideDoesWhatItsRowSays)
{
    const QList<Code> program = ProgramCode();
    ASSERT_FALSE(program.isEmpty());
    const QSet<QString> ofOnePage = NamesOfOnePage();
    QMap<QString, Page> pages;
    for (const FieldRow &row : kRows) {
        const QString pageName = QString::fromLatin1(row.page);
        if (!pages.contains(pageName))
            pages.insert(pageName, PageOf(pageName));
        const Page &page = pages[pageName];
        ASSERT_FALSE(page.code.text.isEmpty()) << row.page << ": no page source";
        const QString name = QString::fromLatin1(row.name);
        const Uses onPage = UsesOf(page.code, name, kPageWriters);
        // A value the markup gives the field is the page's, but a default
        // that the program writes over is no write of the page.
        const bool pageFills = onPage.writes || page.markupValues.contains(name);
        Uses inProgram;
        for (const Code &file : program) {
            const Uses uses = UsesOf(file, name, kProgramWriters);
            inProgram.writes |= uses.writes;
            inProgram.clears |= uses.clears;
            inProgram.reads |= uses.reads;
        }
        const std::string what = std::string(row.page) + " " + row.name;
        switch (row.writer) {
        case Writer::OneSide:
            EXPECT_STRNE(row.reason, "") << what << ": a one-sided field says why";
            EXPECT_FALSE(onPage.any() && inProgram.any()) << what << " is used by both sides now: give it its writer";
            break;
        case Writer::Page:
            EXPECT_TRUE(pageFills) << what << ": the page never writes it";
            EXPECT_TRUE(inProgram.reads) << what << ": the program never reads it";
            if (ofOnePage.contains(name)) {
                EXPECT_FALSE(inProgram.writes) << what << ": the program writes it too";
            }
            break;
        case Writer::Program:
            EXPECT_TRUE(inProgram.writes) << what << ": the program never writes it";
            EXPECT_TRUE(onPage.reads) << what << ": the page never reads it";
            EXPECT_FALSE(onPage.writes) << what << ": the page writes it too";
            break;
        case Writer::Both:
            // The answer to a command may be its emptying.
            EXPECT_TRUE(pageFills || onPage.clears) << what << ": the page never writes it";
            EXPECT_TRUE(inProgram.writes || inProgram.clears) << what << ": the program never writes it";
            break;
        }
    }
}

} // namespace

// The format table and what is made from it: every dialog filter, the
// endings opened, imported, saved and kept by a reset are those the program
// had before they came from one table (the strings below are those it typed
// by hand), and every row that is read or written has its reader and writer.
#include "FileFormats.h"
#include "FormatCode.h"
#include "SaveCommands.h"

#include "Extra.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DialogCase
{
    FileDialogKind kind;
    const char *filter;
};

const DialogCase kDialogs[] = {
    {FileDialogKind::Open,
     "Vexa Files|*.vxr;*.vxp|Vexa Itinerary Files|*.vxr|Vexa POI Files|*.vxp"
     "|TomTom Files|*.itn;*.ov2|TomTom Itinerary Files|*.itn|TomTom POI Files|*.ov2"
     "|Garmin Files|*.gpx;*.gpi;*.csv|Garmin GPS eXchange Files|*.gpx"
     "|Garmin POI Files|*.gpi;*.csv"
     "|Google Earth Files|*.kml;*.kmz|Google Earth KML Files|*.kml"
     "|Google Earth KMZ Files|*.kmz"
     "|All OziExplorer Files|*.rte;*.rt2|OziExplorer Files|*.rte|OziExplorer CE Files|*.rt2"
     "|Navigon bestanden|*.rte;*.freshroute"
     "|BMW Files|*.tar.gz|Medion XML Files|*.xml"
     "|CoPilot Files|*.trp|All Files|*.*"},
    {FileDialogKind::AddPoints,
     "Vexa Files|*.vxr;*.vxp|Vexa Itinerary Files|*.vxr|Vexa POI Files|*.vxp"
     "|TomTom Files|*.itn;*.ov2|TomTom Itinerary Files|*.itn|TomTom POI Files|*.ov2"
     "|Garmin Files|*.gpx;*.gpi|Garmin GPS Exchange Files|*.gpx"
     "|Google Earth Files|*.kml;*.kmz|Google Earth KML Files|*.kml|Google Earth KMZ Files|*.kmz"
     "|All OziExplorer Files|*.rte;*.rt2|OziExplorer Files|*.rte|OziExplorer CE Files|*.rt2"
     "|Navigon Files|*.rte;*.freshroute"
     "|BMW Files|*.tar.gz|Medion XML Files|*.xml|CoPilot Files|*.trp|Text Files|*.txt|All Files|*.*"},
    {FileDialogKind::AddRoutes,
     "Vexa Itinerary Files|*.vxr"
     "|TomTom Itinerary Files|*.itn"
     "|Garmin GPS Exchange Files|*.gpx"
     "|Google Earth Files|*.kml;*.kmz|Google Earth KML Files|*.kml|Google Earth KMZ Files|*.kmz"
     "|All OziExplorer Files|*.rte;*.rt2|OziExplorer Files|*.rte|OziExplorer CE Files|*.rt2"
     "|Navigon Files|*.rte;*.freshroute"
     "|BMW Files|*.tar.gz|Medion XML Files|*.xml|CoPilot Files|*.trp"},
    {FileDialogKind::Save,
     "Vexa Itinerary Files|*.vxr|Vexa POI Files|*.vxp|"
     "TomTom Itinerary Files|*.itn|TomTom POI Files|*.ov2|Garmin GPS Exchange Files|*.gpx|"
     "Garmin POI Files|*.gpi|Google Earth KML Files|*.kml|Google Earth KMZ Files|*.kmz"
     "|OziExplorer Files|*.rte|OziExplorer CE Files|*.rt2"
     "|Navigon RTE Files|*.rte|Navigon Freshroute Files|*.freshroute|BMW Files|*.tar.gz|"
     "Medion XML Files|*.xml|CoPilot Files|*.trp|Garmin CSV Files|*.csv"},
    {FileDialogKind::Import, "Garmin MapSource Files (*.mps;*.gdb)|*.mps;*.gdb"
                             "|Marco Polo, Falk, MTP & OnRoute Files (*.bcr)|*.bcr"
                             "|OziExplorer Files (*.rte;*.rt2;*.wpt;*.plt)|*.rte;*.rt2;*.wpt;*.plt"
                             "|PCX5 Files (*.trk;*.wpt)|*.trk;*.wpt"
                             "|All These Files|*.mps;*.gdb;*.bcr;*.rte;*.rt2;*.wpt;*.plt;*.trk;*.wpt"},
};

const QStringList kOpened = {".vxr", ".vxp", ".itn", ".ov2",        ".gpi",    ".csv", ".kml",
                             ".kmz", ".gpx", ".trk", ".wpt",        ".rte",    ".rt2", ".plt",
                             ".gdb", ".mps", ".bcr", ".freshroute", ".tar.gz", ".xml", ".trp"};
const QStringList kImported = {".trk", ".wpt", ".plt", ".gdb", ".mps", ".bcr"};
const QStringList kSaved = {".vxr", ".vxp", ".itn", ".ov2",        ".gpx",    ".gpi", ".kml", ".kmz",
                            ".rte", ".rt2", ".rt3", ".freshroute", ".tar.gz", ".xml", ".trp", ".csv"};
const QStringList kKept = {".vxr", ".vxp", ".itn", ".ov2", ".csv", ".gpx", ".gpi",        ".gdb",
                           ".kml", ".kmz", ".rte", ".rt2", ".trp", ".xml", ".freshroute", ".tar.gz"};

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

TEST(FileFormats, EveryDialogFilterIsTheOneTheProgramHad)
{
    for (const DialogCase &c : kDialogs)
        EXPECT_EQ(FileDialogFilter(c.kind).toStdString(), c.filter) << int(c.kind);
    EXPECT_EQ(BuiltInSaveFilter(), FileDialogFilter(FileDialogKind::Save));
}

TEST(FileFormats, TheEndingsOpenedImportedSavedAndKeptAreTheOnesTheProgramHad)
{
    QStringList opened, imported;
    for (const FileFormat &format : FileFormats()) {
        const QString ending = QLatin1StringView(format.ending);
        if (GeldigBestandsType("Route" + ending.toUpper()))
            opened << ending;
        if (IsImportedType(ending))
            imported << ending;
    }
    EXPECT_EQ(Sorted(opened), Sorted(kOpened));
    EXPECT_EQ(Sorted(imported), Sorted(kImported));
    EXPECT_EQ(SaveEndings(), kSaved);
    EXPECT_EQ(Sorted(EndingsKeptByReset()), Sorted(kKept));
    for (const char *name : {"a.txt", "a.rt3", "a.gz", "a.zip", "a.vxr.bak", "vxr", "a.fresh"})
        EXPECT_FALSE(GeldigBestandsType(name)) << name;
    for (int i = 0; i < kSaved.size(); ++i)
        EXPECT_EQ(SaveAsPresetIndex(kSaved[i].toUpper(), true, true, false), i + 1)
            << kSaved[i].toStdString();
}

TEST(FileFormats, TheLongEndingsCountAsOne)
{
    EXPECT_EQ(OpenableEnding("/a/Tour.TAR.GZ"), ".tar.gz");
    EXPECT_EQ(OpenableEnding("x.FreshRoute"), ".freshroute");
    EXPECT_EQ(OpenableEnding("x.Gpx"), ".gpx");
    EXPECT_EQ(OpenableEnding("x.gz"), "x.gz");
    QString base, extension;
    SplitSavedName("/a/My Tour.Tar.Gz", &base, &extension);
    EXPECT_EQ(base + "|" + extension, "My Tour|.Tar.Gz");
    SplitSavedName("/a/b.c.freshroute", &base, &extension);
    EXPECT_EQ(base + "|" + extension, "b.c|.freshroute");
    SplitSavedName("/a/plain", &base, &extension);
    EXPECT_EQ(base + "|" + extension, "plain|");
}

// Every ending of the table, recorded or written, and the ending of a row
// with more than three letters after its one dot (a row the test adds) is
// cut off whole, in any case, from a path whose folder and name hold dots;
// the program's splitters cut so with the table's rows.
TEST(FileFormats, EveryRowsEndingIsCutOffWhole)
{
    std::vector<FileFormat> rows(FileFormats().begin(), FileFormats().end());
    rows.push_back({.ending = ".geojson", .label = "GeoJSON Files", .listed = InOpen, .readable = true});
    for (const FileFormat &format : rows) {
        for (const char *ending : {format.ending, format.writtenAs}) {
            if (!ending)
                continue;
            const QString upper = QString::fromLatin1(ending).toUpper();
            const FileNameParts parts = SplitFileName("/a.b/My.Route" + upper, rows);
            EXPECT_EQ(parts.base + "|" + parts.ending, "/a.b/My.Route|" + upper);
            if (&format == &rows.back())
                continue;
            EXPECT_EQ(ExtractFileNameWithoutExt("/a.b/My.Route" + upper), "/a.b/My.Route") << ending;
            QString base, extension;
            SplitSavedName("/a.b/My.Route" + upper, &base, &extension);
            EXPECT_EQ(base + "|" + extension, "My.Route|" + upper);
            EXPECT_EQ(OpenableEnding("/a.b/My.Route" + upper), ending);
        }
    }
    const FileNameParts none = SplitFileName("/a.b/plain", rows);
    EXPECT_EQ(none.base + "|" + none.ending, "/a.b/plain|");
}

// Save as writes with the writer of the typed name's ending whatever entry
// is chosen; ".rte" is the Navigon route only with its own entry chosen;
// no writer for a name whose ending none writes.
TEST(FileFormats, TheTypedEndingChoosesTheSaveAsWriter)
{
    const struct
    {
        const char *name;
        int chosen;
        const char *ending;
    } cases[] = {
        {"/r/saved_1.gpx", 3, ".gpx"},
        {"/r/x.KML", 3, ".kml"},
        {"/r/Tour.tar.gz", 1, ".tar.gz"},
        {"/r/N.rte", 11, ".rt3"},
        {"/r/N.rte", 9, ".rte"},
        {"/r/N.RTE", 3, ".rte"},
        {"/r/Rit 12.06", 8, ""},
        {"/r/notes.txt", 3, ""},
        {"/r/a.rt3", 11, ""},
        {"/r/.gpx", 5, ""},
        {"/r/b.gz", 13, ""},
        {"/r/c.fresh", 12, ""},
        {"/r/d.freshroute", 3, ".freshroute"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SaveEndingOfName(c.name, c.chosen), c.ending) << c.name << " " << c.chosen;
}

// Each row that is read has a reader and each row that is written a writer,
// and the code table names no ending the format table lacks.
TEST(FileFormats, EveryRowHasItsReaderAndWriter)
{
    for (const FileFormat &format : FileFormats()) {
        const FormatCode *code = FormatCodeOf(QLatin1StringView(format.ending));
        ASSERT_TRUE(code) << format.ending;
        EXPECT_EQ(code->read != nullptr, format.readable) << format.ending;
        EXPECT_EQ(code->write != nullptr, format.writable) << format.ending;
        EXPECT_EQ(format.writable, bool(format.listed & InSave)) << format.ending;
    }
    for (const FormatCode &code : FormatCodes())
        EXPECT_TRUE(FileFormatOf(QLatin1StringView(code.ending))) << code.ending;
    EXPECT_EQ(FormatCodes().size(), FileFormats().size());
}

// The kinds of file the rules tell apart are the ones the program had, now
// asked of the table (a new POI row answers them without a list to extend).
TEST(FileFormats, ThePoiAndTakenOverEndingsAreTheOnesTheProgramHad)
{
    const auto endingsWhere = [](bool (*asked)(const QString &)) {
        QStringList endings;
        for (const FileFormat &format : FileFormats()) {
            if (asked(QLatin1StringView(format.ending)))
                endings << QLatin1StringView(format.ending);
        }
        endings.sort();
        return endings;
    };
    EXPECT_EQ(endingsWhere(IsPoiEnding), QStringList({".csv", ".gpi", ".ov2", ".vxp"}));
    EXPECT_EQ(endingsWhere(IsRouteOrPoiFileEnding),
              QStringList({".csv", ".gdb", ".gpi", ".gpx", ".itn", ".ov2", ".vxp", ".vxr"}));
    EXPECT_EQ(endingsWhere(IsPoiListEnding), QStringList({".gpi", ".ov2", ".vxp"}));
    EXPECT_EQ(endingsWhere(KeepsNamesUnnumbered), QStringList({".gpi", ".ov2"}));
    EXPECT_EQ(endingsWhere(HasNavigatorSizedIcon), QStringList({".ov2", ".vxp"}));
    for (const QString ending : {"", ".OV2", ".txt", "ov2"}) {
        EXPECT_FALSE(IsPoiEnding(ending)) << qPrintable(ending);
        EXPECT_FALSE(IsRouteOrPoiFileEnding(ending)) << qPrintable(ending);
    }
}

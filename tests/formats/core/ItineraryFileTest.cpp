/*
 * Checks how itinerary text is read and written: one point a line, with longitude and latitude in
 * hundred-thousandths of a degree, a name and a type between bars. ImportITN fills the fixture's
 * two lists and notes the encoding it met in the state. SaveITN writes the points of the current
 * document, so a test that writes what it read first copies the lines over with Points. The
 * encoding choice outlives a call, which makes the order of reads and writes inside a test matter.
 */
#include "ItineraryFile.h"

#include "FormVexaState.h"
#include "PointLine.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TextFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// One open document in tab 1, written and read in a folder of its own.
class Itinerary : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FormVexaState state;
    TFormMaps doc{1};
    TListView lines, names;

    void SetUp() override
    {
        // The mark's three bytes taken as separate characters, as a mark misread as single-byte
        // text looks. This and PadDocCaption are globals, so TearDown empties them.
        UTF8PreAmbule = QStringLiteral("\u00ef\u00bb\u00bf");
        PadDocCaption = folder.path() + "/";
        state.CurrentFormMaps = &doc;
        state.SetDocumentBaseName(doc, folder.path() + "/route");
    }
    void TearDown() override
    {
        UTF8PreAmbule.clear();
        PadDocCaption.clear();
    }

    QString Path(const QString &name) const { return folder.path() + "/" + name; }
    QString File(const QByteArray &bytes, const QString &name = "in.itn")
    {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }
    bool Read(const QByteArray &bytes, bool ownFile = false, TFormMaps *form = nullptr)
    {
        return ImportITN(state, File(bytes), lines, names, form, ownFile);
    }
    void Points(const QStringList &pointLines)
    {
        for (const QString &line : pointLines)
            doc.ListView1.Add().Caption = line;
    }
    // The flags stand in the other order than in SaveITN, which takes newFile before ownFile. The
    // result is the raw file, so marks and line breaks are compared too.
    QByteArray Written(bool ownFile = false, bool newFile = false)
    {
        SaveITN(state, Path("out.itn"), newFile, ownFile);
        return ReadBytes(Path("out.itn"));
    }
    static QList<int> Icons(const TListView &list)
    {
        QList<int> icons;
        for (int i = 0; i < list.Count(); ++i)
            icons += list.Items(i).ImageIndex;
        return icons;
    }
};

struct ReadCase
{
    const char *what;
    QByteArray file;
    bool ownFile;
    QStringList lines;
    QStringList names;
    QList<int> icons; // of the lines list
};

// Without ownFile a type keeps its last two digits, 1105 becoming 5 and 102 becoming 2; an own
// file leaves both whole. Types 2 and 7 give a named point icon 2, types 4 and 5 icon 0. A point
// with an empty name becomes WayPoint in both lists, but a name of blanks stays in its line and is
// replaced in the names list alone.
TEST_F(Itinerary, ReadingTable)
{
    // Starts with a line break because the file it is appended to ends without one. Neither of its
    // lines may turn up as a point.
    const QByteArray trailer = "\r\n1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|\r\nO";
    const ReadCase cases[] = {
        {"avoid flags dropped, skip kept",
         "1|2|A|1105|\r\n3|4|B|102|\r\n5|6|C|7|\r\n7|8|D|4|",
         false,
         {"1|2|A|5|", "3|4|B|2|", "5|6|C|7|", "7|8|D|4|"},
         {"A", "B", "C", "D"},
         {0, 2, 2, 0}},
        {"own file keeps the composite types",
         "1|2|A|1105|\r\n3|4|B|102|" + trailer,
         true,
         {"1|2|A|1105|", "3|4|B|102|"},
         {"A", "B"},
         {0, 2}},
        {"final bar added", "500000|5200000|Home|2", false, {"500000|5200000|Home|2|"}, {"Home"}, {2}},
        {"empty name",
         "1|2||2|\r\n3|4|  |0|",
         false,
         {"1|2|WayPoint|2|", "3|4|  |0|"},
         {"WayPoint", "WayPoint"},
         {0, 0}},
        {"author ends the list",
         "1|2|A|0|\r\n3|4|B|2|\r\n\"Ann\"\r\n5|6|C|2|",
         false,
         {"1|2|A|0|", "3|4|B|2|"},
         {"A", "B"},
         {0, 2}},
        {"blank lines skipped, a line without bars ends",
         "1|2|A|0|\r\n\r\n3|4|B|2|\r\nend\r\n5|6|C|2|",
         false,
         {"1|2|A|0|", "3|4|B|2|"},
         {"A", "B"},
         {0, 2}},
        {"display name stops at the phone", "1|2|Shop>+3120|0|", false, {"1|2|Shop>+3120|0|"}, {"Shop"}, {0}},
        {"escaped names decoded",
         "1|2|>>A!\x58\x24|0|",
         false,
         {QString::fromUtf16(u"1|2|A\u0109|0|")},
         {QString::fromUtf16(u"A\u0109")},
         {0}},
    };
    for (const ReadCase &c : cases) {
        lines.Clear();
        names.Clear();
        ASSERT_TRUE(Read(c.file, c.ownFile)) << c.what;
        EXPECT_EQ(lines.Captions(), c.lines) << c.what;
        EXPECT_EQ(names.Captions(), c.names) << c.what;
        EXPECT_EQ(Icons(lines), c.icons) << c.what;
    }
}

// A file whose first line is no point is refused whole: text where the longitude belongs,
// 100000000 (1000 degrees), or three fields instead of four. The box names the kind of file that
// ownFile asked for.
TEST_F(Itinerary, NotAnItineraryIsReportedAndChangesNothing)
{
    lines.Add().Caption = "9|9|Kept|0|";
    struct Bad
    {
        QByteArray file;
        bool ownFile;
        const char *message;
    } cases[] = {{"", false, "This is not a valid TomTom File!"},
                 {"Name|1|2|3|", false, "This is not a valid TomTom File!"},
                 {"100000000|1|A|0|", false, "This is not a valid TomTom File!"},
                 {"1|2|A|", false, "This is not a valid TomTom File!"},
                 {"x", true, "This is not a valid Vexa File!"}};
    for (const Bad &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.message, MsgBox::IdOk);
        EXPECT_FALSE(Read(c.file, c.ownFile, &doc)) << c.file.constData();
        EXPECT_EQ(lines.Captions(), QStringList{"9|9|Kept|0|"});
        EXPECT_EQ(names.Count(), 0);
        EXPECT_EQ(doc.ListViewNotes.Count(), 0);
    }
    ScriptedDialogs dialogs;
    dialogs.expectMessage("An error has occurred trying to open the file:", MsgBox::IdOk);
    // A file that cannot be opened is reported by ImportITN itself and comes back as false, not as
    // an exception.
    EXPECT_FALSE(ImportITN(state, Path("missing.itn"), lines, names, nullptr, false));
}

TEST_F(Itinerary, DocumentWindowTakesAuthorTrailerAndNotes)
{
    // The menu entries start as the opposite of what is expected below, so the checks hold only if
    // the reading switched them.
    state.M_File_Convert1.Tag = 1;
    state.M_File_Convert1.Visible = false;
    state.M_File_Convert2.Visible = true;
    // The quoted line ends the points and gives the author. Of the two lines after it, the first
    // goes to lblMyOptions and the closing x shows as lblReadOnly.Tag 1.
    ASSERT_TRUE(Read("1|2|A|0|\r\n3|4|B|2|\r\n\">>A!\x58\x24\"\r\n0|0|0|1|0|\r\nx", true, &doc));
    EXPECT_EQ(doc.Auteur.Caption, QString::fromUtf16(u"A\u0109"));
    EXPECT_EQ(doc.lblMyOptions.Caption, "0|0|0|1|0|");
    EXPECT_EQ(doc.lblMyOptions.Tag, 1);
    EXPECT_EQ(doc.lblReadOnly.Tag, 1);
    EXPECT_EQ(doc.ListViewNotes.Captions(), (QStringList{"", ""}));
    EXPECT_EQ(state.M_File_Convert1.Tag, 0);
    EXPECT_TRUE(state.M_File_Convert1.Visible);
    EXPECT_FALSE(state.M_File_Convert2.Visible);
}

// A file of several megabytes is read a piece at a time: every point comes,
// the trailer of the own route file is its last two lines, and the fields of
// the last point line (left open by "|") are those the reading leaves.
TEST_F(Itinerary, ALargeOwnFileIsReadWhole)
{
    QByteArray file = kBom;
    // Each of these names holds a two-byte letter, so the border between two pieces can fall
    // inside a character as well as inside a line.
    const int count = 60000;
    for (int i = 0; i < count; ++i)
        file += QByteArray::number(100000 + i) + "|5200000|Punkt \xC3\xBC" + QByteArray::number(i) + "|0|\r\n";
    file += "7|8|Last|2\r\n0|0|0|1|0|\r\nx";
    // 3 << 19 is 1572864 bytes; 60000 lines of about 33 bytes come to nearly 2 million.
    ASSERT_GT(file.size(), 3 << 19); // several pieces
    ASSERT_TRUE(Read(file, true, &doc));
    ASSERT_EQ(lines.Count(), count + 1);
    EXPECT_EQ(lines.Items(0).Caption, "100000|5200000|Punkt \u00fc0|0|");
    EXPECT_EQ(names.Items(count - 1).Caption, QString::fromUtf8("Punkt \xC3\xBC") + QString::number(count - 1));
    EXPECT_EQ(lines.Items(count).Caption, "7|8|Last|2|");
    EXPECT_EQ(doc.lblMyOptions.Caption, "0|0|0|1|0|");
    EXPECT_EQ(doc.lblReadOnly.Tag, 1);
    EXPECT_EQ(doc.ListViewNotes.Count(), count + 1);
    EXPECT_EQ(state.myUTF8Formaat, 1);
    EXPECT_EQ(myLonFromWP, "7");
    EXPECT_EQ(myNameFromWP, "Last");
}

// Valid UTF-8 with letters beyond ASCII sets the flag to 1, with or without a mark. The lone FC
// byte in the third file is not valid UTF-8, so that file is taken as Windows-1252, where 80 is
// the euro sign, and the flag goes back to 0.
TEST_F(Itinerary, EncodingsAreRecognised)
{
    struct Case
    {
        QByteArray file;
        QStringList names;
        int utf8;
    } cases[] = {
        {kBom + "1|2|Z\xC3\xBCrich \xD0\x96|2|", {QString::fromUtf16(u"Z\u00fcrich \u0416")}, 1},
        {"1|2|Z\xC3\xBCrich|2|", {QString::fromUtf16(u"Z\u00fcrich")}, 1},
        {"1|2|Z\xFCrich \x80|2|", {QString::fromUtf16(u"Z\u00fcrich \u20ac")}, 0},
        // Marks inside the file, and a "?" that stood for a lost one.
        {kBom + kBom + "1|2|A|0|\r\n" + kBom + kBom + "?3|4|B|2|", {"A", "B"}, 1},
    };
    for (const Case &c : cases) {
        names.Clear();
        ASSERT_TRUE(Read(c.file)) << c.file.constData();
        EXPECT_EQ(names.Captions(), c.names);
        EXPECT_EQ(state.myUTF8Formaat, c.utf8) << c.file.constData();
    }
}

// A plain itinerary loses the hundreds of a type, and a further 5 where 6, 7 or 9 remains: 1106
// gives 6 and then 1, 9 gives 4. An own file keeps the 7. The last of several points is written as
// 2 although it holds 0 or 1100, while a single point keeps its 0.
TEST_F(Itinerary, WritingTypes)
{
    Points({"1|2|A|0|", "3|4|B|7|", "5|6|C|1100|"});
    EXPECT_EQ(Written(false), "1|2|A|0|\r\n3|4|B|2|\r\n5|6|C|2|");
    EXPECT_EQ(Written(true), "1|2|A|0|\r\n3|4|B|7|\r\n5|6|C|2|");
    doc.ListView1.Clear();
    Points({"1|2|A|1106|", "3|4|B|9|", "5|6|C|0|"});
    EXPECT_EQ(Written(false), "1|2|A|1|\r\n3|4|B|4|\r\n5|6|C|2|");
    doc.ListView1.Clear();
    Points({"1|2|Alone|0|"});
    EXPECT_EQ(Written(false), "1|2|Alone|0|");
}

// An unnamed document without an author takes the creator, except in a new file with addName 0; a
// named one gets no author line. With newFile set, the creator taken is also stored in the
// document, otherwise Auteur stays empty. An author of blanks counts as none for the file but is
// left in place.
TEST_F(Itinerary, WrittenAuthors)
{
    state.CurrentCreator.Caption = "Me";
    struct Case
    {
        const char *what;
        QString author;
        bool unnamed;
        bool newFile;
        int addName;
        QByteArray written; // after the point line
        QString authorAfter;
    } cases[] = {
        {"kept author", "Ann", false, false, 1, "\r\n\"Ann\"", "Ann"},
        {"unnamed takes the creator", "", true, false, 0, "\r\n\"Me\"", ""},
        {"named without author", "", false, false, 1, "", ""},
        {"new file, add name: unnamed", "", true, true, 1, "\r\n\"Me\"", "Me"},
        {"new file, add name: named", "", false, true, 1, "", ""},
        {"new file, no name added", "", true, true, 0, "", ""},
        {"new file, blank author", "  ", false, true, 0, "", "  "},
        {"new file, own author", "Bo", true, true, 0, "\r\n\"Bo\"", "Bo"},
    };
    Points({"1|2|A|0|"});
    for (const Case &c : cases) {
        doc.Auteur.Caption = c.author;
        state.SetDocumentBaseName(doc, c.unnamed ? QString() : Path("route"));
        state.NaamErbij.Tag = c.addName;
        EXPECT_EQ(Written(false, c.newFile), "1|2|A|0|" + c.written) << c.what;
        EXPECT_EQ(doc.Auteur.Caption, c.authorAfter) << c.what;
    }
}

// The line breaks a file may hold, points off the earth and lines that are
// no point lines, as the reader takes them from the file's one text.
TEST_F(Itinerary, LinesOfEveryShapeAndTheFieldsOfTheLastOne)
{
    struct Case
    {
        const char *what;
        QByteArray file;
        QStringList lines;
        QList<int> leftOut;
        QStringList lastFields; // myLonFromWP, myLatFromWP, myNameFromWP
        // An encoding named in the text sets this to 1 even if all bytes are ASCII; split over two
        // lines it is not recognised.
        int utf8;
    } cases[] = {
        {"LF and lone CR", "1|2|A|0|\n3|4|B|1|\r5|6|C|2", {"1|2|A|0|", "3|4|B|1|", "5|6|C|2|"}, {}, {"5", "6", "C"}, 0},
        {"off the earth left out",
         "1|2|A|0|\r\n99999999|2|B|0|\r\n1|-9999999|C|0|\r\n7|8|D|2|",
         {"1|2|A|0|", "7|8|D|2|"},
         {1, 2},
         {"7", "8", "D"},
         0},
        {"a line of too few fields",
         "1|2|A|0|\r\na|b\r\n3|4|B|2|\r\nc|d",
         {"1|2|A|0|", "|WayPoint||-1|", "3|4|B|2|", "|WayPoint||-1|"},
         {},
         {"", "", ""},
         0},
        {"UTF-8 declared in ASCII", "1|2|A|0|\r\n3|4|ENCODING=\"Utf-8\"|2|", {"1|2|A|0|", "3|4|ENCODING=\"Utf-8\"|2|"},
         {}, {"3", "4", "ENCODING=\"Utf-8\""}, 1},
        {"declared, broken by a line",
         "1|2|A|0|\r\n3|4|encoding=\"utf-\r\n8\"|0|",
         {"1|2|A|0|", "3|4|encoding=\"utf-|0|", "|WayPoint||-1|"},
         {},
         {"", "", ""},
         0},
    };
    for (const Case &c : cases) {
        lines.Clear();
        names.Clear();
        QList<int> leftOut;
        ASSERT_TRUE(ImportITN(state, File(c.file), lines, names, nullptr, false, nullptr, &leftOut)) << c.what;
        EXPECT_EQ(lines.Captions(), c.lines) << c.what;
        EXPECT_EQ(leftOut, c.leftOut) << c.what;
        EXPECT_EQ((QStringList{myLonFromWP, myLatFromWP, myNameFromWP}), c.lastFields) << c.what;
        EXPECT_EQ(state.myUTF8Formaat, c.utf8) << c.what;
    }
}

TEST_F(Itinerary, EncodingRoundTrips)
{
    const QString zhuk = QString::fromUtf16(u"\u0416uk");
    // Read as UTF-8 with its mark: written back the same way.
    ASSERT_TRUE(Read(kBom + "1|2|Caf\xC3\xA9|2|"));
    Points(lines.Captions());
    EXPECT_EQ(Written(), kBom + "1|2|Caf\xC3\xA9|2|");
    // Read as Windows-1252: written back the same way.
    ASSERT_TRUE(Read("1|2|Caf\xE9|2|"));
    // ListView1 still holds the points of the first file. The second reading changed the encoding
    // in the state, and that alone changes the bytes.
    EXPECT_EQ(Written(), "1|2|Caf\xE9|2|");
    // A name that Windows-1252 cannot hold needs UTF-8, and the choice stays.
    doc.ListView1.Items(0).Caption = "1|2|" + zhuk + "|2|";
    EXPECT_EQ(Written(), kBom + "1|2|\xD0\x96uk|2|");
    doc.ListView1.Items(0).Caption = "1|2|Caf\u00e9|2|";
    EXPECT_EQ(Written(), kBom + "1|2|Caf\xC3\xA9|2|");
}

// The option outranks the UTF-8 flag this reading sets, but for plain itineraries alone, as the
// last check shows.
TEST_F(Itinerary, AlwaysAnsiForPlainItinerariesOnly)
{
    state.M_File_AlwaysAsANSI.Checked = true;
    ASSERT_TRUE(Read(kBom + "1|2|Caf\xC3\xA9|2|"));
    Points(lines.Captions());
    EXPECT_EQ(Written(false), "1|2|Caf\xE9|2|");
    // A letter the code page lacks is written in its Latin spelling, never as
    // "?" or a byte of another letter.
    doc.ListView1.Items(0).Caption = QString::fromUtf16(u"1|2|\u0416uk|2|");
    EXPECT_EQ(Written(false), "1|2|Zhuk|2|");
    // The own route file's entry keeps what its names need.
    EXPECT_EQ(Written(true), kBom + "1|2|\xD0\x96uk|2|");
}

TEST_F(Itinerary, PreambleTextAndPrintMark)
{
    Points({"1|2|\u00ef\u00bb\u00bfA|0|", "3|4|B|2|"});
    // Saving to this path adds V_P_R to the first point's name; the same points saved as out.itn
    // go without it.
    SaveITN(state, PadDocCaption + "VexaPrintRoute.itn", false, false);
    EXPECT_EQ(ReadBytes(PadDocCaption + "VexaPrintRoute.itn"), "1|2|AV_P_R|0|\r\n3|4|B|2|");
    EXPECT_EQ(Written(), "1|2|A|0|\r\n3|4|B|2|");
}

TEST_F(Itinerary, FailedWriteKeepsTheOldFile)
{
    WriteBytes(Path("out.itn"), "9|9|Old|2|");
    // Each line takes at least 23 bytes, so 2000 of them far exceed the 4096 allowed below and the
    // writing cannot finish.
    for (int i = 0; i < 2000; ++i)
        doc.ListView1.Add().Caption = QString("%1|%1|Point number %1|0|").arg(i);
    {
        FileSizeLimit limit(4096);
        EXPECT_THROW(SaveITN(state, Path("out.itn"), false, false), FileError);
    }
    EXPECT_EQ(ReadBytes(Path("out.itn")), "9|9|Old|2|");
}

// What GPSBabel reads from an itinerary: name and coordinates of each point.
QStringList ReadByGpsBabel(const QString &itinerary, const QString &gpx)
{
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"), {"-i", "tomtom_itn", "-f", itinerary, "-o", "gpx", "-F", gpx});
    // A failure comes back as a list of one text, so the caller's comparison prints gpsbabel's own
    // message.
    if (!babel.waitForFinished(30000) || babel.exitCode() != 0)
        return {"gpsbabel failed: " + QString::fromLocal8Bit(babel.readAllStandardError())};
    QXmlStreamReader xml(ReadBytes(gpx));
    QStringList points;
    // Empty until the first point, which keeps a route's own name, standing before its points, out
    // of the list.
    QString position;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"rtept")
            position =
                xml.attributes().value("lat").toString() + "," + xml.attributes().value("lon").toString();
        else if (xml.name() == u"name" && !position.isEmpty())
            points += position + " " + xml.readElementText();
    }
    return points;
}

TEST_F(Itinerary, GpsBabelReadsWhatWeWrite)
{
    if (QStandardPaths::findExecutable("gpsbabel").isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed";
    // Longitude comes first here but latitude in the expected texts: 500000|5200000 is 5 degrees
    // east and 52 north, and -123456 is 1.23456 west.
    Points({"500000|5200000|Home|4|", "-123456|4512345|Caf\u00e9 & Bar|1105|", "1234567|-3345678|End|0|"});
    const QStringList expected{"52.000000000,5.000000000 Home", "45.123450000,-1.234560000 Caf\u00e9 & Bar",
                               "-33.456780000,12.345670000 End"};
    Written();
    EXPECT_EQ(ReadByGpsBabel(Path("out.itn"), Path("ansi.gpx")), expected);
    // The same points in UTF-8 with its mark.
    state.myUTF8Formaat = 1;
    ASSERT_EQ(Written().left(3), kBom);
    EXPECT_EQ(ReadByGpsBabel(Path("out.itn"), Path("utf8.gpx")), expected);
}

TEST_F(Itinerary, WhatGpsBabelWritesOpensAndGoesBackUnchanged)
{
    if (QStandardPaths::findExecutable("gpsbabel").isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed";
    WriteBytes(Path("in.gpx"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
               "<rte><name>R</name>"
               "<rtept lat=\"52.00000\" lon=\"5.00000\"><name>Home</name></rtept>"
               "<rtept lat=\"45.12345\" lon=\"-1.23456\"><name>Caf\xC3\xA9 &amp; Bar</name></rtept>"
               "<rtept lat=\"-33.45678\" lon=\"12.34567\"><name>End</name></rtept>"
               "</rte></gpx>\n");
    QProcess babel;
    babel.start("gpsbabel",
                {"-r", "-i", "gpx", "-f", Path("in.gpx"), "-o", "tomtom_itn", "-F", Path("babel.itn")});
    ASSERT_TRUE(babel.waitForFinished(30000) && babel.exitCode() == 0) << babel.readAllStandardError().data();
    // Windows-1252 with CR LF, as the navigator's own itineraries.
    ASSERT_TRUE(ReadBytes(Path("babel.itn")).contains("|Caf\xE9 & Bar|0\r\n"));

    ASSERT_TRUE(ImportITN(state, Path("babel.itn"), lines, names, nullptr, false));
    EXPECT_EQ(names.Captions(), QStringList({"Home", "Caf\u00e9 & Bar", "End"}));
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Items(1).Caption.section('|', 0, 1), "-123456|4512345");
    EXPECT_EQ(lines.Items(2).Caption.section('|', 0, 1), "1234567|-3345678");

    // Saved as an itinerary again, GPSBabel reads the same points.
    for (int i = 0; i < lines.Count(); ++i)
        doc.ListView1.Add().Caption = lines.Items(i).Caption;
    Written(false, true);
    const QStringList first = ReadByGpsBabel(Path("babel.itn"), Path("first.gpx"));
    // Needed because a failing gpsbabel gives a list of one text, and two equal failures would
    // pass the comparison below.
    ASSERT_EQ(first.size(), 3) << first.join('\n').toStdString();
    EXPECT_EQ(ReadByGpsBabel(Path("out.itn"), Path("back.gpx")), first);
}

} // namespace

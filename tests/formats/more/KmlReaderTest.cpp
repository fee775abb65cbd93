// Reading KML and KMZ files: the program's own KML read back, refusals, the
// name rules, the kind choice, thinning of tracks, archives with the KML in a
// folder and entries that would leave the work folder, and GPSBabel's KML.
#include "KmlReader.h"
#include "FurtherFormatsFixture.h"

#include "ImportDialogs.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "ZipArchive.h"

#include "GpsBabel.h"
#include "OverlayFiles.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <zip.h>

#include <cmath>

namespace {

// Lets a test decide whether Ctrl counts as held down: the override answers with a plain flag
// instead of looking at the keyboard. The rest of the route files service stays as it is.
class KmlRouteFiles : public RouteFilesServices
{
public:
    using RouteFilesServices::RouteFilesServices;
    bool ctrl = false;
    bool ImportCtrlHeld() override { return ctrl; }
};

// The XML declaration has to stay at the very first byte. The refusal test puts a ten-character
// comment in front of this result and expects the file to be turned down for it.
QByteArray Kml(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
           "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document>\r\n" +
           body + "</Document></kml>\r\n";
}

// The name argument is the whole name element with its tags, not just the text, so a caller can
// leave it out, write the tag in another case or use CDATA. Longitude comes before latitude, as
// KML has it.
QByteArray PointPlacemark(const QByteArray &name, const QByteArray &lon, const QByteArray &lat)
{
    return "<Placemark>" + name + "<Point><coordinates>" + lon + "," + lat +
           ",0</coordinates></Point></Placemark>\r\n";
}

// A line string of count points, the i-th at (50 + i/1000, 4 + i/1000).
QByteArray LineString(int count)
{
    // Five decimals match the captions the reader makes, which hold degrees times 100000: point 2
    // is written as 4.00200,50.00200 and comes back as 400200|5000200. The blank after each
    // position is what separates it from the next.
    QByteArray coordinates;
    for (int i = 0; i < count; ++i)
        coordinates += QByteArray::number(4 + i / 1000.0, 'f', 5) + "," +
                       QByteArray::number(50 + i / 1000.0, 'f', 5) + ",0 ";
    return Kml("<Placemark><name>Track</name><LineString><coordinates>" + coordinates +
               "</coordinates></LineString></Placemark>\r\n");
}

// A gx:Track of count points beside one point placemark.
QByteArray GxTrack(int count)
{
    // Unlike a coordinates element, a gx:coord separates its numbers with blanks. The points lie
    // 1/10000 degree apart, so neighbours differ by 10 in a caption, against 100 for LineString.
    QByteArray coords;
    for (int i = 0; i < count; ++i)
        coords += "<gx:coord>" + QByteArray::number(4 + i / 10000.0, 'f', 5) + " " +
                  QByteArray::number(50 + i / 10000.0, 'f', 5) + " 12</gx:coord>\r\n";
    // The Home placemark shows that reading a track leaves lone points out: a track of 5000 points
    // must give 5000 rows, not 5001.
    return Kml(PointPlacemark("<name>Home</name>", "4", "50") + "<Placemark><gx:Track>" + coords +
               "</gx:Track></Placemark>\r\n");
}

// Runs the reader on small files built in memory, with its own data folder inside the temporary
// one and a route files service whose Ctrl key the test controls.
class KmlRead : public FurtherFormats
{
protected:
    // Borrowed: after SetUp the services own the object, so this must not be deleted here.
    KmlRouteFiles *ctrlFiles = nullptr;

    void SetUp() override
    {
        FurtherFormats::SetUp();
        // The raw pointers are taken before the move, because r is empty afterwards. The fixture's
        // own files pointer is set as well, so that it does not go on naming the service that is
        // being replaced.
        auto r = std::make_unique<KmlRouteFiles>(state, services);
        ctrlFiles = r.get();
        files = r.get();
        services.RouteFiles.replace(std::move(r));
        // The closing slash is needed, since paths are made by plain joining, as in PadDocCaption
        // + "tmp_tmp". The folder itself must exist before an archive is read.
        PadDocCaption = folder.path() + "/data/";
        QDir().mkpath(PadDocCaption);
    }
    void TearDown() override
    {
        // Both options live in the settings and would outlast the test, so those that Choose and
        // the thinning test change are put back before the next test runs. PadDocCaption is global
        // too and would otherwise name a folder that is gone.
        WriteMyProfileString("Options", "OpenRouteTypeFromFile", "0");
        WriteMyProfileString("Options", "MaxWayPointsG", "250");
        PadDocCaption.clear();
        FurtherFormats::TearDown();
    }
    // Stores the answer to the question of what to read from a file. In these tests "2" gives the
    // places and "3" the track, and "0" is the value TearDown goes back to.
    static void Choose(const char *type) { WriteMyProfileString("Options", "OpenRouteTypeFromFile", type); }
    // Calls the reader directly with the row that fits the ending; a name that does not end in
    // lower-case ".kmz" is read as KML. The tests rely on three answers: 1 for read, 0 for refused
    // or cancelled, 2 for a file that holds only a link.
    int Read(const QString &path, TListView &L1, TListView &L2)
    {
        return path.endsWith(".kmz") ? formats->Read(FileFormatRow(".kmz"), path, &L1, &L2, nullptr)
                                     : formats->Read(FileFormatRow(".kml"), path, &L1, &L2, nullptr);
    }
};

TEST_F(KmlRead, OurOwnKmlGivesItsPointsBackWithoutThePath)
{
    // The golden file is the one KmlWriterTest compares its output with, so a new layout there is
    // read back here as well. It holds a five-point line beside its three places, and choice 2 has
    // to leave that line out.
    Choose("2");
    TListView L1, L2;
    ASSERT_TRUE(Open(File("ride.kml", ReadBytes(KML_GOLDEN_DIR "/morning.kml")), L1, L2, nullptr));
    // A caption is longitude and latitude times 100000, the name and a mark: 4.3 becomes 430000.
    // The mark is 0 except on the last row, where it is 2. The middle name shows that escaped
    // markup is turned back into plain characters.
    EXPECT_EQ(L1.Captions(), (QStringList{"430000|5210000|Start \u00E9|0|",
                                          "435000|5215000|Caf\u00E9 <Zuid>|0|", "440000|5220000|End|2|"}));
    EXPECT_EQ(L2.Captions(), (QStringList{"Start \u00E9", "Caf\u00E9 <Zuid>", "End"}));
    EXPECT_EQ(L2.Items(2).ImageIndex, 2);
}

TEST_F(KmlRead, FilesWithoutPlacesAreRefusedOrHandedToTheLinkReader)
{
    const QByteArray link = "<NetworkLink><Link><href>http://example.org/x</href></Link></NetworkLink>";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int result;
        const char *message;
    };
    const Case cases[] = {
        {"declaration after ten characters", "<!-- x -->" + Kml(PointPlacemark("", "4", "52")), 0,
         "This file does not have a valid format!"},
        {"no placemark", Kml("<Folder/>"), 0, "or it does not contain any useful data"},
        {"a link only", Kml(link), 2, nullptr},
    };
    for (const Case &c : cases) {
        // Each case gets its own script, made before the read that shows the message. The link
        // case expects none, since it is handed on and not refused.
        ScriptedDialogs dialogs;
        if (c.message)
            dialogs.expectMessage(c.message, 1);
        // Emptied for each case, so that the text found afterwards can only come from this read.
        formats->frame().OnthoudInhoud.clear();
        TListView L1, L2;
        EXPECT_EQ(Read(File("f.kml", c.bytes), L1, L2), c.result) << c.name;
        EXPECT_EQ(L1.Count(), 0) << c.name;
        // A file with only a link leaves its text in OnthoudInhoud for the link reader and answers
        // 2; a refused file must leave no link text there.
        EXPECT_EQ(formats->frame().OnthoudInhoud.contains("<href>"), c.result == 2) << c.name;
    }
}

TEST_F(KmlRead, PlacemarkNames)
{
    TListView L1, L2;
    // CDATA text is taken as it stands, while &amp; is decoded elsewhere. The bar in A|B turns
    // into an underscore, because bars separate the fields of a caption. A name tag with a capital
    // N is not taken for a name, so that row is called WayPoint.
    ASSERT_EQ(
        Read(File("n.kml", Kml(PointPlacemark("<name><![CDATA[Caf\xC3\xA9 & bar]]></name>", "4.3", "52.1") +
                               PointPlacemark("<Name>Upper</Name>", "4.4", "52.2") +
                               PointPlacemark("<name>A|B &amp; C</name>", "4.5", "52.3") +
                               "<Placemark><name>Area</name><Polygon><coordinates>\r\n"
                               "4.6,52.4,0 4.7,52.5,0\r\n</coordinates></Polygon></Placemark>\r\n" +
                               "<Placemark><name>No comma</name><Point><coordinates>4.9</coordinates>"
                               "</Point></Placemark>\r\n" +
                               PointPlacemark("<name>Never</name>", "4.8", "52.6"))),
             L1, L2),
        1);
    // Four rows, not five: the placemark whose coordinates hold no comma ends the reading, so the
    // sound one after it is not reached either. The answer is still 1, as points were found before
    // that.
    EXPECT_EQ(L2.Captions(), (QStringList{"Caf\u00E9 & bar", "WayPoint", "A_B & C", "Area"}));
    EXPECT_EQ(L1.Items(3).Caption, "460000|5240000|Area|2|") << "a polygon's first position";
}

// Tags are found with their ASCII letters in any case and nothing else
// folded: a Kelvin sign is no "k", so that placemark is no placemark.
TEST_F(KmlRead, TagsInAnyLetterCase)
{
    TListView L1, L2;
    ASSERT_EQ(Read(File("c.kml", Kml("<PLACEMARK><name>Up</name><POINT><COORDINATES>4.1,52.1,0</COORDINATES>"
                                     "</POINT></PLACEMARK>\r\n"
                                     "<placemar\xE2\x84\xAA><name>Kelvin</name><Point><coordinates>4.2,52.2"
                                     "</coordinates></Point></placemar\xE2\x84\xAA>\r\n"
                                     "<pLaCeMaRk><name>Mixed</name><pOiNt><CoOrDiNaTeS>4.3,52.3</CoOrDiNaTeS>"
                                     "</pOiNt></PlAcEmArK>\r\n")),
                   L1, L2),
              1);
    // The placemark at 4.2,52.2 is absent because its tag ends in a Kelvin sign, which full
    // Unicode folding would turn into a k. Start and end tags need not agree in case either:
    // pLaCeMaRk is closed by PlAcEmArK.
    EXPECT_EQ(L2.Captions(), (QStringList{"Up", "Mixed"}));
    EXPECT_EQ(L1.Items(1).Caption, "430000|5230000|Mixed|2|");
}

// A UTF-8 file is searched as bytes and any other as decoded text: both, and
// every kind of line break, give the same points. The pieces that differ
// between the two are here: a CDATA name with text after its end, a name
// over two lines, a polygon's coordinates on their own lines, blank-separated
// coordinates, a tag whose long s matches "s" only in a search that folds
// every letter, a Kelvin sign, a character beyond 16 bits and a last
// placemark the file ends in.
TEST_F(KmlRead, EveryEncodingAndLineBreakGivesTheSamePoints)
{
    // Written with bare line feeds, so that one replacement makes each kind of line break, and
    // kept as a QString, so that the UTF-8 and UTF-16 files come from the same text.
    const QString body = QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml><Document>\n"
        "<Placemark><name><![CDATA[Caf\xC3\xA9 ]]>& co</name><Point><coordinates>4.1,52.1,0</coordinates>"
        "</Point></Placemark>\n"
        "<Placemark><name>Two\nlines</name><Point><coordinates>4.2,52.2</coordinates></Point></Placemark>\n"
        "<Placemark><name>Area \xD0\x96</name><Polygon><LinearRing><coordinates>\n4.3,52.3,0\n4.4,52.4,0\n"
        "</coordinates></LinearRing></Polygon></Placemark>\n"
        "<Placemark><name>Blanks</name><MultiGeometry><coordinates>4.5,52.5,0 4.6,52.6,0 4.65,52.65"
        "</coordinates></MultiGeometry></Placemark>\n"
        "<Placemark><name>Long s</name><Point><coordinate\xC5\xBF>4.7,52.7</coordinate\xC5\xBF></Point>"
        "</Placemark>\n"
        "<Placemark><name>A|B \xE2\x84\xAA</name><Point><coordinates> 4.75 ,\n 52.75 </coordinates></Point>"
        "</Placemark>\n"
        "<Placemark><name>Tent \xF0\x9F\x8F\x95</name><Point><coordinates>4.8,52.8</coordinates></Point>"
        "</Placemark>\n"
        "<Placemark><name>Open end</name><coordinates>4.9,52.9");
    // The body is copied first, because replace changes the string it is called on and the next
    // case needs the line feeds again.
    const auto utf8 = [&](const char *lineBreak) { return QString(body).replace(u'\n', lineBreak).toUtf8(); };
    const QString crLf = QString(body).replace(u'\n', QStringLiteral("\r\n"));
    // The little-endian mark comes first and the units follow in the machine's own order, so the
    // two agree on a little-endian machine. A QString's size counts 16-bit units, so doubling it
    // gives the bytes, also for the tent, which takes two units. The declaration inside still says
    // UTF-8, so the mark has to decide.
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char *>(crLf.utf16()), crLf.size() * 2);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8, LF", utf8("\n")},
        {"UTF-8, CR LF", utf8("\r\n")},
        {"UTF-8, CR", utf8("\r")},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8("\n")},
        {"UTF-16", utf16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TListView L1, L2;
        ASSERT_EQ(Read(File("e.kml", c.bytes), L1, L2), 1);
        // A line break in a name becomes one space, also when it is CR LF. Text after a CDATA end
        // still belongs to the name. Of several positions the first counts, so Blanks lies at
        // 4.5,52.5, and blanks around the comma do no harm. The last placemark has no closing tags
        // and is still read, and as the last row it carries the 2.
        EXPECT_EQ(L1.Captions(),
                  (QStringList{"410000|5210000|Caf\u00E9 & co|0|", "420000|5220000|Two lines|0|",
                               "430000|5230000|Area \u0416|0|", "450000|5250000|Blanks|0|",
                               "470000|5270000|Long s|0|", "475000|5275000|A_B \u212A|0|",
                               "480000|5280000|Tent \U0001F3D5|0|", "490000|5290000|Open end|2|"}));
        // The Kelvin sign has to survive in the name: folding letters is for finding tags and must
        // not change the text.
        EXPECT_EQ(L2.Items(5).Caption, "A_B \u212A");
    }
}

TEST_F(KmlRead, CtrlAsksAlthoughAChoiceIsStored)
{
    // With a stored choice and no Ctrl the file would be read without a question. The stored 2 is
    // there to prove that the key overrules it.
    Choose("2");
    ctrlFiles->ctrl = true;
    ScriptedDialogs dialogs;
    // The cast relies on the script passing the form of that class under this name. Choosing
    // RadioButton7 brings in the points of the line, so the answer given here is used and not the
    // stored choice.
    dialogs.expectModal("FormImportGPX", [](QObject *dialog) {
        auto *form = static_cast<TFormImportGPX *>(dialog);
        EXPECT_FALSE(form->RadioButton5->isEnabled()) << "a KML file holds no favourites";
        EXPECT_TRUE(form->RadioButton6->isChecked());
        form->RadioButton7->setChecked(true);
        form->Button1->click();
        // Button1 closes the form, so its result is read after the click.
        return form->result();
    });
    TListView L1, L2;
    ASSERT_EQ(Read(File("t.kml", LineString(3)), L1, L2), 1);
    // The rows are called WayPoint although the placemark is named Track: a track's name is not
    // given to its points.
    EXPECT_EQ(L1.Captions(), (QStringList{"400000|5000000|WayPoint|0|", "400100|5000100|WayPoint|0|",
                                          "400200|5000200|WayPoint|2|"}));
}

TEST_F(KmlRead, TracksAreThinnedToTheirLimit)
{
    Choose("3");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int kept;
        // With 252 points and room for 250 the second row comes from point 2, so its longitude is
        // 400000 + 2 * 100 = 400200. With 251 points the one left out comes later, and the second
        // row is still point 1.
        int secondFrom; // the track point the second row comes from
    };
    const Case cases[] = {
        {"251 line-string points", LineString(251), 250, 1},
        {"252 line-string points", LineString(252), 250, 2},
        {"1001 track points", GxTrack(1001), 1000, 1},
        {"3000 track points", GxTrack(3000), 1000, 3},
    };
    for (const Case &c : cases) {
        TListView L1, L2;
        ASSERT_EQ(Read(File("t.kml", c.bytes), L1, L2), 1) << c.name;
        EXPECT_EQ(L1.Count(), c.kept) << c.name;
        EXPECT_EQ(L2.Count(), c.kept) << c.name;
        // The two builders space their points differently, so the expected longitude needs the
        // matching step: point 3 of the 3000 track points gives 400000 + 3 * 10 = 400030.
        const bool gx = c.bytes.contains("gx:coord");
        const int step = gx ? 10 : 100;
        EXPECT_EQ(L1.Items(1).Caption.section('|', 0, 0), QString::number(400000 + c.secondFrom * step))
            << c.name;
        // The end mark has to sit on the last row that is kept, whichever points were left out
        // before it.
        EXPECT_EQ(L1.Items(c.kept - 1).Caption.section('|', 3, 3), "2") << c.name;
    }
    // The option limits line strings; gx:Track points were held to 1000 above while it stood at
    // 250. TearDown puts 250 back.
    WriteMyProfileString("Options", "MaxWayPointsG", "0");
    TListView L1, L2;
    ASSERT_EQ(Read(File("t.kml", LineString(300)), L1, L2), 1);
    EXPECT_EQ(L1.Count(), 250) << "a limit below 1 counts as 250";
}

TEST_F(KmlRead, AnOverlayRouteKeepsTheWholeTrack)
{
    Choose("3");
    // While an overlay route is being made the limit of 1000 does not hold, so all 5000 points
    // stay. The reader sets CreatingFixedTrack to tell its caller that a track was read.
    state.CreatingFixedRoutes = 1;
    TListView L1, L2;
    ASSERT_EQ(Read(File("t.kml", GxTrack(5000)), L1, L2), 1);
    EXPECT_EQ(L1.Count(), 5000);
    EXPECT_EQ(state.CreatingFixedTrack, 1);
}

TEST_F(KmlRead, CancelKeepsThePointsReadSoFar)
{
    // The hook runs after each point and raises the stop flag once the second is in, just as a
    // user's Cancel would in the middle of a file.
    formats->frame().afterRecord = [this](int read) {
        if (read == 2)
            state.StopImport.Tag = 1;
    };
    TListView L1, L2;
    EXPECT_EQ(Read(File("c.kml", Kml(PointPlacemark("<name>A</name>", "4.3", "52.1") +
                                     PointPlacemark("<name>B</name>", "4.4", "52.2") +
                                     PointPlacemark("<name>C</name>", "4.5", "52.3"))),
                   L1, L2),
              0);
    // B was not the last place in the file, yet it gets the 2, because the list is closed off at
    // the point where reading stopped. The answer 0 therefore does not mean that the list is
    // empty.
    EXPECT_EQ(L1.Captions(), (QStringList{"430000|5210000|A|0|", "440000|5220000|B|2|"}));
}

// --- Archives

QByteArray Accented(bool bom)
{
    // The e after the last accent is written as \x65, because a plain e would be read as one more
    // hex digit of \xA9.
    return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
           Kml(PointPlacemark("<name>Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65</name>", "4.3", "52.1"));
}

TEST_F(KmlRead, AKmzWithItsKmlInAFolderKeepsItsAccents)
{
    for (const bool bom : {false, true}) {
        const QString kmz = folder.filePath("a.kmz");
        // The icon comes first in the archive, so the KML has to be found by its ending and not by
        // its place. With or without a byte-order mark the accents must come out the same.
        ASSERT_TRUE(WriteZipArchive(kmz, {{"files/icon.png", "x"}, {"files/doc.kml", Accented(bom)}}));
        TListView L1, L2;
        ASSERT_EQ(Read(kmz, L1, L2), 1) << bom;
        EXPECT_EQ(L2.Captions(), QStringList{"Cr\u00E8me br\u00FBl\u00E9"
                                             "e"})
            << bom;
        EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "tmp_tmp")) << "the work folder goes";
    }
    const QString top = folder.filePath("top.kmz");
    ASSERT_TRUE(WriteZipArchive(top, {{"doc.kml", Accented(false)}}));
    TListView L1, L2;
    ASSERT_EQ(Read(top, L1, L2), 1);
    EXPECT_EQ(L2.Captions(), QStringList{"Cr\u00E8me br\u00FBl\u00E9"
                                         "e"});
}

// The KML is read in memory: a KMZ opens (both with its KML at the top and
// in a folder) also where the data folder can take no work folder, and the
// points are the ones its KML opened alone gives.
TEST_F(KmlRead, AKmzOpensWhereNoWorkFileCanBeWritten)
{
    // A folder cannot be made where a file of that name stands, so any attempt to unpack into
    // tmp_tmp fails here.
    WriteBytes(PadDocCaption + "tmp_tmp", "a file where the work folder would go");
    for (const char *entry : {"doc.kml", "files/doc.kml"}) {
        const QString kmz = folder.filePath("a.kmz");
        ASSERT_TRUE(WriteZipArchive(kmz, {{entry, Accented(false)}}));
        TListView L1, L2;
        ASSERT_EQ(Read(kmz, L1, L2), 1) << entry;
        TListView K1, K2;
        ASSERT_EQ(Read(File("doc.kml", Accented(false)), K1, K2), 1);
        EXPECT_EQ(L1.Captions(), K1.Captions()) << entry;
        EXPECT_EQ(L2.Captions(), K2.Captions()) << entry;
    }
}

// Unpacking a KMZ's KML into a folder writes what opening it reads: an entry
// at the top as it is stored, one in a folder as UTF-8 with a byte-order
// mark, under its bare name; an archive without a KML writes nothing and
// says so.
TEST_F(KmlRead, ExtractFromZipWritesTheKmlUnderItsBareName)
{
    // The slash belongs to the target, as file names are joined straight on to it.
    const QString to = folder.filePath("out") + "/";
    QDir().mkpath(to);
    const QString top = folder.filePath("top.kmz");
    ASSERT_TRUE(WriteZipArchive(top, {{"doc.kml", Accented(false)}}));
    ASSERT_EQ(ExtractFromZip(top, to), "doc.kml");
    EXPECT_EQ(ReadBytes(to + "doc.kml"), Accented(false));
    const QString nested = folder.filePath("nested.kmz");
    ASSERT_TRUE(WriteZipArchive(nested, {{"files/icon.png", "x"}, {"files/inner.kml", Accented(false)}}));
    ASSERT_EQ(ExtractFromZip(nested, to), "inner.kml");
    // The entry was stored without a mark, so the three bytes in front are added on extraction.
    // The file from the top of the other archive must equal its entry byte for byte.
    EXPECT_EQ(ReadBytes(to + "inner.kml"), Accented(true));

    const QString none = folder.filePath("none.kmz");
    ASSERT_TRUE(WriteZipArchive(none, {{"icon.png", "x"}}));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("or it does not contain any useful data", 1);
    EXPECT_EQ(ExtractFromZip(none, to), "");
    EXPECT_TRUE(dialogs.allConsumed());
    // Just doc.kml and inner.kml from the first two calls: the archive without a KML adds no file,
    // not even an empty one.
    EXPECT_EQ(QDir(to).entryList(QDir::Files).size(), 2);
}

TEST_F(KmlRead, AKmlTooLargeForItsArchiveIsRefusedBeforeItIsRead)
{
    // A valid KML padded past the bound: a few hundred kilobytes packed.
    QByteArray padded = Accented(false);
    // The shift turns megabytes into bytes. The blanks go inside an XML comment ahead of the
    // placemark, so the document stays valid and its size is the one reason to refuse it.
    padded.insert(padded.indexOf("<Placemark>"),
                  "<!--" + QByteArray(int(qint64(kDefaultMaxKmzKmlMB) << 20), ' ') + "-->");
    const QString kmz = folder.filePath("bomb.kmz");
    ASSERT_TRUE(WriteZipArchive(kmz, {{"doc.kml", padded}}));
    padded.clear();
    // Proves that the packed file is small, so the refusal must come from the size of the KML once
    // unpacked.
    ASSERT_LT(QFileInfo(kmz).size(), 1024 * 1024);
    {
        // The bound is 32 MB unless set.
        ScriptedDialogs dialogs;
        // The blanks alone make exactly 32 MB and the KML around them goes a little past that,
        // which the message rounds up to 33.
        dialogs.expectMessage("The file is too large to open:\r\n" + kmz + "\r\n33 MB; files up to 32 MB are opened.",
                              1);
        TListView L1, L2;
        EXPECT_EQ(Read(kmz, L1, L2), 0);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(L1.Count(), 0);
        EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "tmp_tmp/doc.kml"));
    }
    // The same document without the padding opens.
    ASSERT_TRUE(WriteZipArchive(kmz, {{"doc.kml", Accented(false)}}));
    TListView L1, L2;
    EXPECT_EQ(Read(kmz, L1, L2), 1);
}

// An archive with one entry; link makes it a symbolic link.
QString ZipWithEntry(const QString &path, const QByteArray &name, const QByteArray &data, bool link)
{
    int error = 0;
    // Built with libzip itself, so that the entry gets exactly the name and attributes asked for.
    // Truncating starts the archive afresh, as the same path is used again for each case.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_TRUE(archive);
    // The last argument 0 leaves the buffer with the caller. libzip reads it when the archive is
    // closed, so data has to live until zip_close below.
    zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0);
    // Unix keeps a file's mode in the upper 16 bits of these attributes. 0120777 is the type of a
    // symbolic link with full permissions.
    if (link)
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u << 16));
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

TEST_F(KmlRead, ArchiveEntriesThatWouldLeaveTheWorkFolderAreRefused)
{
    struct Case
    {
        const char *name;
        QByteArray entry;
        bool link;
    };
    const Case cases[] = {
        {"climbing out", "../../escaped.kml", false},
        {"absolute", "/tmp/escaped.kml", false},
        {"a link", "files/escaped.kml", true},
    };
    for (const Case &c : cases) {
        const QString kmz = ZipWithEntry(folder.filePath("bad.kmz"), c.entry, Accented(false), c.link);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("or it does not contain any useful data", 1);
        TListView L1, L2;
        EXPECT_EQ(Read(kmz, L1, L2), 0) << c.name;
        // Two steps up from data/tmp_tmp is the test's own folder, so that is where the climbing
        // name would land. The check after it makes sure that the entry is not written under its
        // bare name inside the work folder instead.
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("escaped.kml"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "tmp_tmp/escaped.kml")) << c.name;
    }
    ScriptedDialogs dialogs;
    dialogs.expectMessage("or it does not contain any useful data", 1);
    // Expected twice, because one script covers both reads: an archive that does not exist and a
    // file that merely starts with the letters PK.
    dialogs.expectMessage("or it does not contain any useful data", 1);
    TListView L1, L2;
    EXPECT_EQ(Read(folder.filePath("missing.kmz"), L1, L2), 0);
    EXPECT_EQ(Read(File("no.kmz", "PK not a zip"), L1, L2), 0);
}

TEST_F(KmlRead, AKmzCutShortIsRefusedWithItsMessage)
{
    const QString whole = folder.filePath("whole.kmz");
    ASSERT_TRUE(WriteZipArchive(whole, {{"doc.kml", Accented(false)}, {"files/icon.png", QByteArray(400, 'x')}}));
    const QByteArray bytes = ReadBytes(whole);
    // Cut inside the entries, and with only the central directory's end gone.
    for (const qsizetype size : {bytes.size() / 3, bytes.size() - 10}) {
        SCOPED_TRACE(size);
        ScriptedDialogs dialogs;
        dialogs.expectMessage("or it does not contain any useful data", 1);
        TListView L1, L2;
        EXPECT_EQ(Read(File("cut.kmz", bytes.left(size)), L1, L2), 0);
        EXPECT_EQ(L1.Count(), 0);
    }
}

// --- GPSBabel's KML

struct KmlPlace
{
    QString name;
    double lat, lon;
};

QByteArray GpxOf(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "</gpx>\n";
}

TEST_F(KmlRead, GpsBabelsKmlReadsWithTheSameNamesAndPositions)
{
    // South has a negative latitude and a longitude of three digits, so the sign and the width of
    // the numbers are tested along with the accent.
    const std::vector<KmlPlace> places{
        {"Dam", 52.37312, 4.89243}, {"Caf\u00E9 Noord", 52.38001, 4.90117}, {"South", -33.86785, 151.20732}};
    QByteArray body;
    for (const KmlPlace &p : places)
        body += "<wpt lat=\"" + QByteArray::number(p.lat, 'f', 5) + "\" lon=\"" +
                QByteArray::number(p.lon, 'f', 5) + "\"><name>" + p.name.toUtf8() + "</name></wpt>\n";
    const QString gpx = File("p.gpx", GpxOf(body));
    const QString kml = folder.filePath("p.kml");
    Babel({"-i", "gpx", "-f", gpx, "-o", "kml", "-F", kml});
    ASSERT_TRUE(QFileInfo::exists(kml));
    TListView L1, L2;
    ASSERT_EQ(Read(kml, L1, L2), 1);
    ASSERT_EQ(L1.Count(), int(places.size()));
    for (int i = 0; i < L1.Count(); ++i) {
        const QStringList fields = L1.Items(i).Caption.split('|');
        EXPECT_EQ(fields[2], places[i].name);
        // A caption holds whole units of 1/100000 degree, so a difference of one unit is allowed
        // for rounding.
        EXPECT_NEAR(fields[0].toDouble() / 1e5, places[i].lon, 1e-5) << i;
        EXPECT_NEAR(fields[1].toDouble() / 1e5, places[i].lat, 1e-5) << i;
    }

    // From here on the track is wanted. Its 20 points stay far below the limits, so none is
    // thinned out and row i must be point i: the last one lies at 46.02337, 7.04123.
    Choose("3");
    QByteArray track = "<trk><name>T</name><trkseg>\n";
    for (int i = 0; i < 20; ++i)
        track += "<trkpt lat=\"" + QByteArray::number(46 + i * 0.00123, 'f', 5) + "\" lon=\"" +
                 QByteArray::number(7 + i * 0.00217, 'f', 5) + "\"/>\n";
    const QString trackGpx = File("t.gpx", GpxOf(track + "</trkseg></trk>\n"));
    const QString trackKml = folder.filePath("t.kml");
    Babel({"-i", "gpx", "-f", trackGpx, "-o", "kml", "-F", trackKml});
    TListView T1, T2;
    ASSERT_EQ(Read(trackKml, T1, T2), 1);
    ASSERT_EQ(T1.Count(), 20);
    for (int i = 0; i < 20; ++i) {
        const QStringList fields = T1.Items(i).Caption.split('|');
        EXPECT_NEAR(fields[0].toDouble() / 1e5, 7 + i * 0.00217, 1e-5) << i;
        EXPECT_NEAR(fields[1].toDouble() / 1e5, 46 + i * 0.00123, 1e-5) << i;
    }
}

} // namespace

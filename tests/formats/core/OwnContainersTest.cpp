// The own route and POI files: the entries written and their order, round
// trips, plain-text own route files, sounds kept across saves, the icon of
// an own POI file, the track choice, hostile archives and failed writes.
#include "OwnContainers.h"

#include "GpxReader.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TextFiles.h"
#include "ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

namespace {

// Every text entry the first route test reads back is expected to start with these three bytes, so
// they are put in front of the expected text there.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The route geometry and the options line the map page would give.
class ContainerMapPage : public ServicesMapPage
{
public:
    QString track = "(50.1, 4.1),(50.2, 4.2)";
    // The same text whatever list is asked for, so a test can compare it directly with what a save
    // leaves in the state.
    QString getMyTracks(const TListView &, bool) override { return track; }
    // Starts with 9, while the options lines the tests put on a form start with 0, so a saved line
    // shows which of the two sources it came from.
    QString MaakOptiesVoorVexaFile(TFormMaps *) override { return "9|1|2|0|4|5|0|0|8|"; }
};

// The track text as GPX track points, from the document's track.
class ContainerFormats : public ServicesFormats
{
public:
    // Holds a reference to the fixture's state, which is declared before the services there and so
    // outlives this object.
    explicit ContainerFormats(FormVexaState &state) : state_(state) {}
    QString ConvertTracks(bool) override
    {
        // Reads the track from the state and not from an argument, so a save must have put it
        // there before asking for the conversion.
        QString points;
        // Splitting "(50.1, 4.1),(50.2, 4.2)" gives "(50.1, 4.1" and "50.2, 4.2)", each with one
        // stray bracket, hence the two removes below. Field 0 is the latitude, field 1 the
        // longitude, trimmed of the blank after the comma.
        for (const QString &point : state_.GPXTracks.split("),(")) {
            const QString pair = QString(point).remove('(').remove(')');
            points += "\r\n<trkpt lat=\"" + pair.section(',', 0, 0).trimmed() + "\" lon=\"" +
                      pair.section(',', 1, 1).trimmed() + "\"></trkpt>";
        }
        return points;
    }

private:
    FormVexaState &state_;
};

// The waypoints-or-track question answered as the test says.
class ContainerUi : public GpxImportUi
{
public:
    bool ctrl = false;
    enum { Cancel, Points, Track } answer = Cancel;
    // Counts the questions, so a test can also tell that none was asked.
    int asked = 0;
    bool CtrlHeld() override { return ctrl; }
    void AskOwnFilePointsOrTrack(FormVexaState &s) override
    {
        ++asked;
        // Cancel leaves both flags as they were; the importer can tell it from an answer only
        // because VexaPointsOrTrackSelected was not set.
        if (answer == Cancel)
            return;
        s.VexaPointsOrTrackSelected = 1;
        s.useVexaFileTrack = answer == Track ? 1 : 0;
    }
};

QStringList EntryNames(const QString &path)
{
    ZipArchive archive;
    // The marker keeps a file that does not open apart from an archive without entries when a
    // comparison fails.
    return archive.open(path) ? archive.entryNames() : QStringList({"(no archive)"});
}

QByteArray Entry(const QString &path, const QString &name)
{
    ZipArchive archive;
    // Stays empty when the archive does not open, so callers compare with content that is not
    // empty.
    QByteArray bytes;
    if (archive.open(path))
        archive.read(archive.find(name), &bytes);
    return bytes;
}

// An archive of entries stored as they are: quick to write for a thousand
// small entries, which the program's writer would each compress.
bool WriteStoredArchive(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int code = 0;
    // Truncating matters because the callers write the same file name again for each case; without
    // it, entries of the case before would remain.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const auto &[name, bytes] : entries) {
        // The last argument 0 means libzip neither copies nor frees the bytes. The loop variable
        // is a reference into the caller's list, so the buffers stay valid until zip_close reads
        // them.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0 || zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // libzip writes the file only on closing, so this result also tells whether the write itself
    // worked.
    return zip_close(archive) == 0;
}

// Every file below the folder, relative to it.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    // Hidden and system files are included so that leftover temporary files and, on Unix, dangling
    // links show up too. Folders are not listed, so an empty one goes unnoticed.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();)
        files += QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, and the tests compare whole lists.
    files.sort();
    return files;
}

// Gives each test its own temporary folder, a document that is the current form, and containers
// wired to the fakes above. Staging happens below data/TomTom/ in that folder, so a test can check
// that nothing stays behind there or lands elsewhere.
class OwnContainersTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FormVexaState state;
    Services services;
    ContainerUi ui;
    // Not owned: the services take over the object in SetUp, and this pointer only lets a test
    // look at its track.
    ContainerMapPage *page = nullptr;
    // Built from the three members above, so it has to be declared after them.
    OwnContainers containers{state, services, ui};
    // The 1 matches the slot grown in SetUp and the PerTab[1] in which the first test looks for
    // the saved track.
    TFormMaps doc{1};

    void SetUp() override
    {
        // Three characters, one for each byte of the mark in kUtf8Bom, and not the single
        // character U+FEFF.
        UTF8PreAmbule = QStringLiteral("\u00ef\u00bb\u00bf");
        // The closing slash is needed, since paths are made by appending straight to this text.
        PadDocCaption = folder.path() + "/data/";
        QDir().mkpath(PadDocCaption + "TomTom/Sounds");
        auto map = std::make_unique<ContainerMapPage>();
        // The pointer has to be taken before the move, which leaves the unique_ptr empty.
        page = map.get();
        services.MapPage.replace(std::move(map));
        services.Formats.replace(std::make_unique<ContainerFormats>(state));
        // The save calls get no form as an argument; the tests choose the form to save by setting
        // this pointer.
        state.CurrentFormMaps = &doc;
        state.growPerTabArrays(1);
    }
    void TearDown() override
    {
        // These are globals and would otherwise carry over into the next test in the same program.
        UTF8PreAmbule.clear();
        PadDocCaption.clear();
    }

    QString Path(const QString &name) const { return folder.path() + "/" + name; }
    // Follows the global, so it is right only between SetUp and TearDown.
    QString Staging() const { return PadDocCaption + "TomTom/"; }

    // A route of three points with notes, sounds, information and options.
    void Fill(TFormMaps &d)
    {
        // The last field differs on purpose: 0 and 7 are saved as they are, while the 1100 of the
        // final point is expected in the file as 2.
        const QStringList lines = {"500000|5200000|Home|0|", U("510000|5210000|Café Дом|7|"),
                                   "520000|5220000|End|1100|"};
        for (const QString &line : lines) {
            d.ListView1.Add().Caption = line;
            // The second list shows only the name, field 2 counted from 0: "Home" from the first
            // line.
            d.ListView2.Add().Caption = line.section('|', 2, 2);
        }
        // The empty note in the middle shows that notes keep their place: the second point must
        // still have a line of its own in the file.
        for (const char *note : {"first<br>second line", "", "last"})
            d.ListViewNotes.Add().Caption = note;
        // A sound and its warning distance are joined by a star. The second point has none, so the
        // numbers in sounds.txt and distances.txt must run 1, 3 and not 1, 2.
        for (const char *sound : {"bell.ogg*300", "", "Default*100"})
            d.ListViewSounds.Add().Caption = sound;
        d.MemoFileInfo.Text = "About this route\r\nline 2";
        d.lblMyOptions.Caption = "0|1|2|0|4|5|1|0|8|9|10|11|12|13|14|15|16|";
        d.lblMyOptions.Tag = 1;
        // Saved as the closing X of the itinerary entry and set again when that is read.
        d.lblReadOnly.Tag = 1;
        d.Auteur.Caption = "Jan";
        // The sound has to exist here for a save to pack it. Default gets no such file, and no
        // entry for it is expected.
        WriteBytes(PadDocCaption + "TomTom/Sounds/bell.ogg", "OggS bell");
    }
    bool Read(const QString &path, TFormMaps &into)
    {
        return containers.ImportVXR(path, into.ListView1, into.ListView2, &into);
    }
};

TEST_F(OwnContainersTest, ARouteFileHoldsItsEntriesInOrder)
{
    Fill(doc);
    ASSERT_TRUE(containers.SaveVXR(Path("trip.vxr"), false, false));
    const QString file = Path("trip.vxr");
    // The itinerary comes first and takes its name from the archive. The comparison is on the
    // whole list, so a changed order or an extra entry fails it.
    EXPECT_EQ(EntryNames(file), QStringList({"trip.vx_", "sounds.txt", "distances.txt", "bell.ogg",
                                             "fileinfo.txt", "track.txt", "waypointnotes.txt"}));
    // After the points come the quoted author, the options line and the closing letter. The
    // options are those of the form, not the page's line that starts with 9.
    EXPECT_EQ(Entry(file, "trip.vx_"),
              kUtf8Bom + U("500000|5200000|Home|0|\r\n510000|5210000|Café Дом|7|\r\n520000|5220000|End|2|\r\n"
                           "\"Jan\"\r\n0|1|2|0|4|5|1|0|8|9|10|11|12|13|14|15|16|\r\nX")
                             .toUtf8());
    EXPECT_EQ(Entry(file, "sounds.txt"), kUtf8Bom + "1_bell.ogg\r\n3_Default\r\n");
    EXPECT_EQ(Entry(file, "distances.txt"), kUtf8Bom + "1_300\r\n3_100\r\n");
    EXPECT_EQ(Entry(file, "bell.ogg"), "OggS bell");
    EXPECT_EQ(Entry(file, "fileinfo.txt"), kUtf8Bom + "About this route\r\nline 2");
    // The track's name comes from the file name, its creator from the author caption, and its
    // points have gone from the fake page through the state to the fake converter.
    EXPECT_EQ(Entry(file, "track.txt"),
              kUtf8Bom + "<creator>Jan</creator>\r\n<trk>\r\n<name>T-trip</name>\r\n"
                         "<trkseg>\r\n<trkpt lat=\"50.1\" lon=\"4.1\"></trkpt>\r\n"
                         "<trkpt lat=\"50.2\" lon=\"4.2\"></trkpt>\r\n</trkseg>\r\n</trk>");
    EXPECT_EQ(Entry(file, "waypointnotes.txt"), kUtf8Bom + "first<br>second line\r\n\r\nlast");
    // The track is also kept for the tab in its raw form, before the conversion to GPX.
    EXPECT_EQ(state.PerTab[1].myGPXTracks, page->track);
    EXPECT_EQ(FilesBelow(Staging()), QStringList({"Sounds/bell.ogg"})) << "staged files are removed";
}

TEST_F(OwnContainersTest, EverythingComesBackFromARouteFile)
{
    Fill(doc);
    ASSERT_TRUE(containers.SaveVXR(Path("trip.vxr"), false, false));
    TFormMaps back{2};
    ASSERT_TRUE(Read(Path("trip.vxr"), back));
    // Written out instead of compared with the document, because the last point went in with 1100
    // and comes back with 2.
    EXPECT_EQ(
        back.ListView1.Captions(),
        QStringList({"500000|5200000|Home|0|", U("510000|5210000|Café Дом|7|"), "520000|5220000|End|2|"}));
    EXPECT_EQ(back.ListView2.Captions(), QStringList({"Home", U("Café Дом"), "End"}));
    EXPECT_EQ(back.ListViewNotes.Captions(), doc.ListViewNotes.Captions());
    EXPECT_EQ(back.ListViewSounds.Captions(), doc.ListViewSounds.Captions());
    EXPECT_EQ(back.MemoFileInfo.Text, doc.MemoFileInfo.Text);
    EXPECT_EQ(back.lblMyOptions.Caption, doc.lblMyOptions.Caption);
    EXPECT_EQ(back.lblReadOnly.Tag, 1);
    EXPECT_EQ(back.Auteur.Caption, "Jan");
    // "Avoid toll roads" (field 6) is no travel mode.
    EXPECT_EQ(back.ImgRide.Tag, 0);
    EXPECT_EQ(back.ImgRide.Glyph, "Image1");
}

// Saves and reads one route for each mode. The last case shows that field 7 goes before field 8:
// with 2 and 1 the result is tag 3, not the 1 that field 8 alone gives.
TEST_F(OwnContainersTest, EachTravelModeComesBack)
{
    // Walking is field 7 of the options line, drive by field 8, counted from 0.
    const struct
    {
        const char *options;
        int tag;
        const char *glyph;
    } cases[] = {
        {"0|22|22|0|1|0|1|0|0|", 0, "Image1"}, {"0|22|22|0|1|0|0|0|1|", 1, "Image2"},
        {"0|22|22|0|1|0|0|1|0|", 2, "Image3"}, {"0|22|22|0|1|0|0|2|1|", 3, "Image6"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        // A fresh form each round, since Fill appends and would otherwise double the points.
        TFormMaps route{1};
        Fill(route);
        route.lblMyOptions.Caption = c.options;
        state.CurrentFormMaps = &route;
        ASSERT_TRUE(containers.SaveVXR(Path("mode.vxr"), false, false));
        TFormMaps back{2};
        ASSERT_TRUE(Read(Path("mode.vxr"), back));
        EXPECT_EQ(back.lblMyOptions.Caption, c.options);
        EXPECT_EQ(back.ImgRide.Tag, c.tag);
        EXPECT_EQ(back.ImgRide.Glyph, c.glyph);
    }
    // The routes of the loop are gone by now, so the state must not keep pointing at one.
    state.CurrentFormMaps = &doc;
}

// A colon or a backslash is an ordinary character in a Unix file name but looks like a drive or
// folder mark elsewhere. The stem must go into the entry name unchanged, and reading must still
// find that entry, also in the route file nested in a POI file.
TEST_F(OwnContainersTest, NamesWithColonsAndBackslashesOpenAgain)
{
    Fill(doc);
    for (const QString stem : {"Tour 10:30", "Ride\\back", "a:b\\c"}) {
        SCOPED_TRACE(stem.toStdString());
        ASSERT_TRUE(containers.SaveVXR(Path(stem + ".vxr"), false, false));
        EXPECT_EQ(EntryNames(Path(stem + ".vxr")).value(0), stem + ".vx_");
        TFormMaps route{2};
        ASSERT_TRUE(Read(Path(stem + ".vxr"), route));
        EXPECT_EQ(route.ListView2.Captions(), doc.ListView2.Captions());

        ASSERT_TRUE(containers.SaveVXP(Path(stem + ".vxp")));
        EXPECT_EQ(EntryNames(Path(stem + ".vxp")).value(0), stem + ".vxr");
        TFormMaps pois{3};
        ASSERT_TRUE(containers.ImportVXP(Path(stem + ".vxp"), pois.ListView1, pois.ListView2, &pois));
        EXPECT_EQ(pois.ListView2.Captions(), doc.ListView2.Captions());
    }
    // The staged entries went after reading.
    EXPECT_EQ(FilesBelow(folder.path() + "/data"), QStringList{"TomTom/Sounds/bell.ogg"});
}

// A route file may also be bare text with the same layout as the itinerary entry. The cases
// include short and unreadable options: "0|1|2|" has no field 7 or 8 and "x|y" are no numbers, and
// both give mode 0, while the caption still keeps the line as it was read.
TEST_F(OwnContainersTest, APlainTextRouteFileIsReadWithItsTrailer)
{
    const struct
    {
        const char *options;
        int tag;
        const char *glyph;
    } cases[] = {
        {"0|1|2|0|4|5|0|1|", 2, "Image3"},   {"0|1|2|0|4|5|0|2|1|", 3, "Image6"},
        {"0|1|2|0|4|5|0|0|1|", 1, "Image2"}, {"0|1|2|0|4|5|1|0|0|", 0, "Image1"},
        {"0|1|2|0|4|5|1|0|", 0, "Image1"},   {"0|1|2|", 0, "Image1"},
        {"0|1|2|0|4|5|0|x|y|", 0, "Image1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        // No byte order mark here, and a small x at the end, which must set the read-only tag just
        // as the capital X does.
        WriteBytes(Path("plain.vxr"),
                   QByteArray("500000|5200000|A|0|\r\n510000|5210000|B|1105|\r\n\"Piet\"\r\n") + c.options +
                       "\r\nx");
        TFormMaps back{2};
        ASSERT_TRUE(Read(Path("plain.vxr"), back));
        // Reading leaves the last field alone: 1105 stays 1105, unlike the 1100 that a save turns
        // into 2.
        EXPECT_EQ(back.ListView1.Captions(), QStringList({"500000|5200000|A|0|", "510000|5210000|B|1105|"}));
        EXPECT_EQ(back.Auteur.Caption, "Piet");
        EXPECT_EQ(back.lblReadOnly.Tag, 1);
        EXPECT_EQ(back.lblMyOptions.Caption, c.options);
        EXPECT_EQ(back.ImgRide.Tag, c.tag);
        EXPECT_EQ(back.ImgRide.Glyph, c.glyph);
    }
}

TEST_F(OwnContainersTest, SoundsWithoutDistancesWarnAt250Metres)
{
    // Of the four sound lines only the first counts: there is no point 9, x is no number and the
    // last line has none. So horn.mp3 lands on point 2, with 250 for want of a distances.txt, and
    // point 1 keeps an empty caption to hold the place.
    ASSERT_TRUE(
        WriteZipArchive(Path("s.vxr"), {{"s.vx_", "1|2|A|0|\r\n3|4|B|2|\r\n0|\r\nO"},
                                        {"sounds.txt", "2_horn.mp3\r\n9_far.ogg\r\nx_bad\r\n_none\r\n"}}));
    TFormMaps back{2};
    ASSERT_TRUE(Read(Path("s.vxr"), back));
    EXPECT_EQ(back.ListViewSounds.Captions(), QStringList({"", "horn.mp3*250"}));
}

TEST_F(OwnContainersTest, NoTrackWhenTheRouteIsNotCalculatedAndNoSoundsOrTrackInAPoiFile)
{
    Fill(doc);
    // Field 3 is now 1, where Fill has 0; that alone must keep the track out, as the page still
    // offers one.
    doc.lblMyOptions.Caption = "0|1|2|1|4|5|0|0|";
    ASSERT_TRUE(containers.SaveVXR(Path("flat.vxr"), false, false));
    EXPECT_FALSE(EntryNames(Path("flat.vxr")).contains("track.txt"));

    doc.ImagePOIreal.Picture = QImage(8, 8, QImage::Format_RGB888);
    doc.ImagePOIreal.Picture.fill(Qt::red);
    doc.lblMyOptions.Caption = "0|1|2|0|4|5|0|0|";
    ASSERT_TRUE(containers.SaveVXP(Path("shops.vxp")));
    EXPECT_EQ(EntryNames(Path("shops.vxp")), QStringList({"shops.vxr", "shops.bmp"}));
    // The route inside a POI file is itself an archive, so it is written out to be opened like any
    // other.
    WriteBytes(Path("inner.vxr"), Entry(Path("shops.vxp"), "shops.vxr"));
    EXPECT_EQ(EntryNames(Path("inner.vxr")), QStringList({"shops.vx_", "fileinfo.txt", "waypointnotes.txt"}));
    // Field 0 was 0 on the form and is written as 1 in a POI file; the other fields stay as they
    // are.
    EXPECT_TRUE(Entry(Path("inner.vxr"), "shops.vx_").contains("\r\n1|1|2|0|4|5|0|0|\r\nX"));
    EXPECT_EQ(FilesBelow(Staging()), QStringList({"Sounds/bell.ogg"}));
}

// The archive and the user's folder both hold an old.ogg, with different bytes, and old.mp3 exists
// only in the archive. So the bytes in the new file tell which source a save has used.
TEST_F(OwnContainersTest, ResavingKeepsTheFilesOwnSoundsAndLeavesTheUsersAlone)
{
    ASSERT_TRUE(WriteZipArchive(Path("old.vxr"), {{"old.vx_", "1|2|A|0|\r\n3|4|B|2|\r\n0|\r\nO"},
                                                  {"sounds.txt", "1_old.ogg\r\n2_old.mp3\r\n"},
                                                  {"old.ogg", "archived ogg"},
                                                  {"old.mp3", "archived mp3"}}));
    WriteBytes(Staging() + "Sounds/old.ogg", "the user's own");
    ASSERT_TRUE(Read(Path("old.vxr"), doc));
    // The document is named after the file it was read from, and then saved over that same file.
    state.SetDocumentName(doc, Path("old"), ".vxr");
    ASSERT_TRUE(containers.SaveVXR(Path("old.vxr"), false, false));
    EXPECT_EQ(Entry(Path("old.vxr"), "old.ogg"), "archived ogg");
    EXPECT_EQ(Entry(Path("old.vxr"), "old.mp3"), "archived mp3");
    EXPECT_EQ(ReadBytes(Staging() + "Sounds/old.ogg"), "the user's own");
    // The archive's sounds must not end up in the user's folder as a side effect of reading or
    // saving.
    EXPECT_FALSE(QFileInfo::exists(Staging() + "Sounds/old.mp3"));
}

// An icon of 45 by 45 is not shown: the form keeps the green picture it had. The red one is still
// remembered, and the next save must write it at full size instead of the one on show.
TEST_F(OwnContainersTest, APoiFileIconTooLargeToShowIsKept)
{
    QImage icon(45, 45, QImage::Format_RGB888);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(Path("icon.bmp"), "BMP"));
    ASSERT_TRUE(WriteZipArchive(
        Path("p.vxp"), {{"p.vxr", "1|2|Shop>0123|0|\r\n1|\r\nO"}, {"p.bmp", ReadBytes(Path("icon.bmp"))}}));
    doc.ImagePOIoriginal.Picture = QImage(16, 16, QImage::Format_RGB888);
    doc.ImagePOIoriginal.Picture.fill(Qt::green);
    ASSERT_TRUE(containers.ImportVXP(Path("p.vxp"), doc.ListView1, doc.ListView2, &doc));
    // The part of the name from the > on is dropped in the second list.
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"Shop"}));
    EXPECT_EQ(doc.ImagePOI.Picture.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(doc.ImagePOIreal.Tag, 1);
    EXPECT_EQ(state.ImageList3, QList<QImage>(4, doc.ImagePOI.Picture));
    EXPECT_FALSE(QFileInfo::exists(Staging() + "p.bmp"));
    EXPECT_FALSE(QFileInfo::exists(Staging() + "p.vxr"));

    ASSERT_TRUE(containers.SaveVXP(Path("again.vxp")));
    const QImage kept = QImage::fromData(Entry(Path("again.vxp"), "again.bmp"));
    EXPECT_EQ(kept.size(), QSize(45, 45));
    // The far corner, to show that the icon came through whole and not cropped or scaled down.
    EXPECT_EQ(kept.pixelColor(44, 44), QColor(Qt::red));
}

TEST_F(OwnContainersTest, APoiFileWithoutRouteIsNoPoiFile)
{
    ASSERT_TRUE(WriteZipArchive(Path("empty.vxp"), {{"p.bmp", "BM"}, {"readme.txt", "x"}}));
    // Has the signature of a zip entry but no archive behind it, so opening fails, whereas the
    // first file opens and merely lacks a route. That is why two different messages are expected.
    WriteBytes(Path("broken.vxp"), "PK\x03\x04 not really");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("not a valid POI file", 0).expectMessage("error has occurred", 0);
    EXPECT_FALSE(containers.ImportVXP(Path("empty.vxp"), doc.ListView1, doc.ListView2, &doc));
    EXPECT_FALSE(containers.ImportVXP(Path("broken.vxp"), doc.ListView1, doc.ListView2, &doc));
    EXPECT_TRUE(FilesBelow(Staging()).isEmpty());
    EXPECT_EQ(doc.ListView1.Count(), 0);
}

// One row of the table below: what the user does, how the import is called, and what must come of
// it.
struct ChoiceCase
{
    const char *what;
    bool ctrl;
    // The enum has no name, so its type can only be taken from the member.
    decltype(ContainerUi::answer) answer;
    // Whether a form is passed along; without one the question is not asked, even with Ctrl held.
    bool window;
    bool overlay;
    bool read;
    int asked;
    bool track; // the points come from the track
};

TEST_F(OwnContainersTest, TheTrackIsTakenWhenChosen)
{
    // Two points in the itinerary against three in the track, so the count alone tells which was
    // read.
    ASSERT_TRUE(WriteZipArchive(
        Path("t.vxr"),
        {{"t.vx_", "100000|5000000|A|0|\r\n200000|5000000|B|2|\r\n0|\r\nO"},
         {"track.txt", "<creator>Ann</creator><trk><trkseg>"
                       "<trkpt lat=\"50.5\" lon=\"4.5\"></trkpt><trkpt lat=\"50.6\" lon=\"4.6\"></trkpt>"
                       "<trkpt lat=\"50.7\" lon=\"4.7\"></trkpt></trkseg></trk>"}}));
    const ChoiceCase cases[] = {
        {"no Ctrl: the points", false, ContainerUi::Track, true, false, true, 0, false},
        {"Ctrl, points", true, ContainerUi::Points, true, false, true, 1, false},
        {"Ctrl, track", true, ContainerUi::Track, true, false, true, 1, true},
        {"Ctrl, Cancel", true, ContainerUi::Cancel, true, false, false, 1, false},
        {"no window: the points", true, ContainerUi::Track, false, false, true, 0, false},
        {"the overlay dialog: the track", false, ContainerUi::Cancel, false, true, true, 0, true},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.what);
        ui.ctrl = c.ctrl;
        ui.answer = c.answer;
        ui.asked = 0;
        state.CreatingFixedRoutes = c.overlay ? 1 : 0;
        TFormMaps back{2};
        EXPECT_EQ(
            containers.ImportVXR(Path("t.vxr"), back.ListView1, back.ListView2, c.window ? &back : nullptr),
            c.read);
        EXPECT_EQ(ui.asked, c.asked);
        // Were the flag left set, the next file would be read by its track without a question.
        EXPECT_EQ(state.useVexaFileTrack, 0) << "the choice holds for one reading";
        if (!c.read)
            continue;
        const QStringList lines = back.ListView1.Captions();
        // Longitude comes first, and both are in hundred-thousandths of a degree: lat 50.5 and lon
        // 4.5 become 450000|5050000.
        EXPECT_EQ(lines.first(), c.track ? "450000|5050000|WayPoint|0|" : "100000|5000000|A|0|");
        EXPECT_EQ(lines.size(), c.track ? 3 : 2);
        if (c.window) {
            // The author comes from the creator in the track; the itinerary here has no author
            // line, so the caption stays empty.
            EXPECT_EQ(back.Auteur.Caption, c.track ? "Ann" : "");
        }
    }
}

TEST_F(OwnContainersTest, HostileArchivesWriteNothingOutsideTheStagingFolder)
{
    const QString outside = Path("outside.txt");
    WriteBytes(outside, "untouched");
    QDir().mkpath(Staging());
    // A link waiting under the very name the itinerary is staged as. Writing through it would
    // change the file outside, so the test looks at that file's bytes afterwards.
    ASSERT_TRUE(QFile::link(outside, Staging() + "ok.vx_"));
    ASSERT_TRUE(
        WriteZipArchive(Path("evil.vxr"), {{"../x.vx_", "1|2|Evil|0|\r\n0|\r\nO"},
                                           {"/abs.bmp", "BM"},
                                           {"a/../../b.ogg", "sound"},
                                           {"ok.vx_", "1|2|A|0|\r\n3|4|B|2|\r\n0|\r\nO"},
                                           {"sounds.txt", "1_/etc/passwd\r\n2_..\\..\\secret.ogg\r\n"}}));
    ASSERT_TRUE(Read(Path("evil.vxr"), doc));
    // The entry ../x.vx_ comes first in the archive, so a reader that took it would show Evil
    // here.
    EXPECT_EQ(doc.ListView2.Captions(), QStringList({"A", "B"}));
    // Only the bare file name is kept, whether the path uses slashes or backslashes.
    EXPECT_EQ(doc.ListViewSounds.Captions(), QStringList({"passwd*250", "secret.ogg*250"}));
    EXPECT_EQ(ReadBytes(outside), "untouched");
    EXPECT_FALSE(QFileInfo(Staging() + "ok.vx_").exists()) << "the extracted entry goes after reading";
    // Looks below the whole temporary folder, so an entry that climbed out of the staging folder
    // would be listed as well.
    EXPECT_EQ(FilesBelow(folder.path()), QStringList({"evil.vxr", "outside.txt"}));

    ASSERT_TRUE(containers.SaveVXR(Path("next.vxr"), false, false));
    const QStringList entries = EntryNames(Path("next.vxr"));
    // The names stay in sounds.txt, but no entry is made for them, as there are no such files in
    // the sounds folder.
    EXPECT_FALSE(entries.contains("passwd"));
    EXPECT_FALSE(entries.contains("secret.ogg"));
    EXPECT_TRUE(Entry(Path("next.vxr"), "sounds.txt").endsWith("1_passwd\r\n2_secret.ogg\r\n"));
}

// Archives that expand far beyond what real files hold (made here, a few
// kilobytes each on disk) are refused as not valid before they cost time,
// memory or room in the data folder.
TEST_F(OwnContainersTest, RouteArchivesBeyondTheLimitsAreNotValid)
{
    // A route that is fine in itself, so that each case can only be refused for its size or its
    // number of entries.
    const QByteArray route = "1|2|A|0|\r\n3|4|B|2|\r\n0|\r\nO";
    const QByteArray nearlyTrack(kOwnTrackLimit - 1, 't');
    QList<QPair<QString, QByteArray>> many{{"b.vx_", route}};
    // With the itinerary this makes one entry more than the limit.
    for (int i = 0; i < kOwnRouteEntriesLimit; ++i)
        many.append({QStringLiteral("s%1.ogg").arg(i), "x"});
    const struct
    {
        const char *what;
        QList<QPair<QString, QByteArray>> entries;
    } cases[] = {
        {"an itinerary entry beyond its limit", {{"b.vx_", route + QByteArray(kOwnItineraryLimit, ' ')}}},
        {"notes beyond their limit", {{"b.vx_", route}, {"waypointnotes.txt", QByteArray(kOwnSideTextLimit + 1, 'n')}}},
        {"a track beyond its limit", {{"b.vx_", route}, {"track.txt", QByteArray(kOwnTrackLimit + 1, 't')}}},
        // Each within its limit, together beyond the archive's.
        {"entries beyond the archive's limit together",
         {{"b.vx_", route + QByteArray(kOwnItineraryLimit - route.size(), ' ')},
          {"track.txt", nearlyTrack},
          {"Track.txt", "<trk></trk>"}}},
        {"too many entries", many},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The padded cases need the compressing writer to stay small on disk; only the one with
        // many tiny entries goes to the storing one.
        ASSERT_TRUE(c.entries.size() > 100 ? WriteStoredArchive(Path("bomb.vxr"), c.entries)
                                           : WriteZipArchive(Path("bomb.vxr"), c.entries));
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This is not a valid Vexa File!", MsgBox::IdOk);
        TFormMaps back{2};
        EXPECT_FALSE(Read(Path("bomb.vxr"), back));
        EXPECT_EQ(back.ListView1.Count(), 0);
        // Shows that the refusal came before a track was taken into the state.
        EXPECT_TRUE(state.myVexaTrack.isEmpty());
        EXPECT_EQ(FilesBelow(Staging()), QStringList());
    }
}

// The same for POI files: first eight icons, each a byte over the icon limit, then one entry more
// than allowed. The nested route is a real one, so it cannot be the reason for the refusal.
TEST_F(OwnContainersTest, PoiArchivesBeyondTheLimitsAreNotValid)
{
    ASSERT_TRUE(WriteZipArchive(Path("inner.vxr"), {{"inner.vx_", "1|2|A|0|\r\n0|\r\nO"}}));
    const QByteArray inner = ReadBytes(Path("inner.vxr"));
    QList<QPair<QString, QByteArray>> icons{{"p.vxr", inner}};
    for (int i = 0; i < 8; ++i)
        icons.append({QStringLiteral("p%1.bmp").arg(i), QByteArray(kOwnPoiIconLimit + 1, 'B')});
    QList<QPair<QString, QByteArray>> many{{"p.vxr", inner}};
    for (int i = 0; i < kOwnPoiEntriesLimit; ++i)
        many.append({QStringLiteral("p%1.bmp").arg(i), "BM"});
    for (const auto &entries : {icons, many}) {
        ASSERT_TRUE(WriteZipArchive(Path("bomb.vxp"), entries));
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This is not a valid POI file", MsgBox::IdOk);
        TFormMaps back{2};
        EXPECT_FALSE(containers.ImportVXP(Path("bomb.vxp"), back.ListView1, back.ListView2, &back));
        EXPECT_EQ(FilesBelow(Staging()), QStringList());
    }
}

TEST_F(OwnContainersTest, AWriteThatFailsHalfwayLeavesTheOldFile)
{
    Fill(doc);
    WriteBytes(Path("keep/trip.vxr"), "the old archive");
    // A folder where a side file is staged.
    QDir().mkpath(Staging() + "waypointnotes.txt");
    EXPECT_FALSE(containers.SaveVXR(Path("keep/trip.vxr"), false, false));
    EXPECT_EQ(ReadBytes(Path("keep/trip.vxr")), "the old archive");
    EXPECT_EQ(FilesBelow(Staging()), QStringList({"Sounds/bell.ogg"}));
    // Removed so that the next failure can only come from the size limit.
    QDir().rmdir(Staging() + "waypointnotes.txt");

    {
        // Lives only inside this block, so the checks below run without the limit.
        FileSizeLimit full(300); // the disk fills up halfway
        EXPECT_FALSE(containers.SaveVXR(Path("keep/trip.vxr"), false, false));
        EXPECT_FALSE(containers.SaveVXP(Path("keep/trip.vxp")));
    }
    // No half-written archive or temporary file may stay beside the old one, and no trip.vxp may
    // appear, since there was none before.
    EXPECT_EQ(FilesBelow(Path("keep")), QStringList({"trip.vxr"}));
    EXPECT_EQ(ReadBytes(Path("keep/trip.vxr")), "the old archive");
    EXPECT_EQ(FilesBelow(Staging()), QStringList({"Sounds/bell.ogg"}));
}

// Uses no fixture, as AddToZip works on the paths it is given. The last argument true starts the
// archive anew, false adds to what is there.
TEST(AddToZip, AddsFilesUnderTheirBareNamesAndKmlAsDocKml)
{
    QTemporaryDir folder;
    const QString zip = folder.filePath("out.kmz");
    // The extension is in capitals, so the renaming to doc.kml must not depend on case.
    WriteBytes(folder.filePath("sub/Trip.KML"), "<kml/>");
    WriteBytes(folder.filePath("sub/a.txt"), "a");
    ASSERT_TRUE(AddToZip(zip, folder.filePath("sub/Trip.KML"), true));
    // The new name exists only in the archive; no renamed copy may be left beside the source.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("sub/doc.kml")));
    ASSERT_TRUE(AddToZip(zip, folder.filePath("sub/a.txt"), false));
    EXPECT_EQ(EntryNames(zip), QStringList({"doc.kml", "a.txt"}));
    EXPECT_EQ(Entry(zip, "doc.kml"), "<kml/>");
    ASSERT_TRUE(AddToZip(zip, folder.filePath("sub/a.txt"), true));
    EXPECT_EQ(EntryNames(zip), QStringList({"a.txt"}));
    // A missing source must be reported and leave the archive with the entry it had.
    EXPECT_FALSE(AddToZip(zip, folder.filePath("sub/missing.txt"), false));
    EXPECT_EQ(EntryNames(zip), QStringList({"a.txt"}));
}

} // namespace

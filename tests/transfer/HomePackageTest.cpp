// The TomTom HOME package: staged names, the archive and its table of
// contents in the download folder, the replace question, the failures, and
// the start of HOME.

#include "HomePackage.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "ZipArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The writers of the route-files service: the staged file gets a text of
// its own so the archive's entry can be recognised.
class HomeWriters : public ServicesRouteFiles
{
public:
    // The base call records the arguments that the tests look up in calls. The text is written
    // after it, so that it is what the file finally holds.
    void SaveITN(const QString &file, bool newFile, bool prepare) override
    {
        ServicesRouteFiles::SaveITN(file, newFile, prepare);
        // The name in the text makes the length predictable as well: for My trip.itn it is 24
        // bytes, the size expected in the table of contents.
        WriteBytes(file, "itinerary of " + QFileInfo(file).fileName().toUtf8());
    }
    // The result of the base is dropped and success reported, so the copy goes on to the packing.
    // The icon text matches neither the document's own icons nor its picture, so it would be
    // noticed if it got into a package.
    bool SavePOI(const QString &file, bool forceImage) override
    {
        ServicesRouteFiles::SavePOI(file, forceImage);
        WriteBytes(file, "pois");
        // The POI writer leaves its icons beside the file.
        WriteBytes(QFileInfo(file).path() + '/' + QFileInfo(file).completeBaseName() + ".bmp", "writer icon");
        return true;
    }
};

// HOME: a download folder (possibly missing) and a start that can fail.
class HomeProgram : public ServicesPOIs
{
public:
    QString folder;
    bool starts = true;
    QString GetHOMEDownLoadLocatie() override { return folder; }
    // The base records the argument even when the start is made to fail, so a test can check both.
    bool RunTTHOME(const QString &argument) override
    {
        ServicesPOIs::RunTTHOME(argument);
        return starts;
    }
};

// A file that cannot be opened gives a marker text, so it is not mistaken for one that is empty.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// One plain colour, so that a single pixel is enough to recognise the picture after it has been
// through a BMP file.
QImage HomeRed()
{
    QImage image(16, 16, QImage::Format_RGB888);
    image.fill(Qt::red);
    return image;
}

class HomePackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests and code append names directly to this path, so it must end with a slash.
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        QDir().mkpath(dir.path() + "/docs");
        // The blank in the folder name is there on purpose: it has to show up as %20 in the
        // Location of the table of contents.
        download = dir.path() + "/HOME downloads/";
        QDir().mkpath(download);
        auto writers = std::make_unique<HomeWriters>();
        // The plain pointer is taken before the move hands the object to services. It stays usable
        // as long as that service is not replaced again.
        files = writers.get();
        services.RouteFiles.replace(std::move(writers));
        auto program = std::make_unique<HomeProgram>();
        home = program.get();
        home->folder = download;
        services.POIs.replace(std::move(program));
        WriteMyProfileString("TTHOME", "Added", "0");
        // The current form, the active tab and its form all have to point to the same document.
        state.CurrentFormMaps = &doc;
        state.PageControl1.Pages.append(TTabSheet(1, &doc));
        state.PageControl1.ActivePageIndex = 0;
        state.PageControl1.Pages[0].Caption = "New route";
        doc.ImagePOI.Picture = HomeRed();
        // One point is needed in the list, since the copy turns down an empty one with a message.
        state.ListView1.Add().Caption = "Start";
    }
    // The path is a global that outlives this fixture, while its folder goes with the temporary
    // directory.
    void TearDown() override { PadDocCaption.clear(); }

    // The document: its path without extension ("" unnamed) and extension.
    void Document(const QString &path, const QString &extension)
    {
        state.SetDocumentName(doc, path, extension);
    }
    QString Docs(const QString &name) const { return dir.path() + "/docs/" + name; }
    // Lists only files directly in the data folder. The staged file lies one folder deeper and is
    // not counted, so an empty list means that no working file was left behind.
    QStringList DataLeft() const { return QDir(PadDocCaption).entryList(QDir::Files); }
    // The default of ? keeps a missing entry apart from an empty one.
    QString Added() const { return GetMyProfileString("TTHOME", "Added", "?"); }

    QTemporaryDir dir;
    QString download;
    ScriptedDialogs dialogs;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    HomeWriters *files = nullptr;
    HomeProgram *home = nullptr;
};

TEST(HomePackageNames, StagedAndArchiveNames)
{
    // A route is staged as .itn whatever its extension, but an .ITN keeps its capitals. Only the
    // last extension is separate, so a.b stays whole. Without a path the tab's caption gives the
    // name, with / and : turned into underscores: a/b:c becomes a_b_c.itn. The caption x in the
    // named cases shows that it is ignored there. Blanks survive in the staged name and become
    // underscores in the archive's.
    const struct
    {
        bool poi;
        const char *path, *extension, *caption, *staged, *archive;
    } cases[] = {
        {false, "/r/My trip", ".vxr", "x", "My trip.itn", "My_trip.zip"},
        {false, "/r/Alps", ".ITN", "x", "Alps.ITN", "Alps.zip"},
        {false, "/r/a.b", ".gpx", "x", "a.b.itn", "a.b.zip"},
        {false, "", "", "New route 2", "New route 2.itn", "New_route_2.zip"},
        {false, "", "", "a/b:c", "a_b_c.itn", "a_b_c.zip"},
        {true, "/p/Camp sites", ".ov2", "x", "Camp sites.ov2", "Camp_sites.zip"},
        {true, "", "", "POIs", "POIs.ov2", "POIs.zip"},
    };
    for (const auto &c : cases) {
        const QString staged = HomeStagedName(c.poi, c.path, c.extension, c.caption);
        EXPECT_EQ(staged, c.staged) << c.path << c.caption;
        EXPECT_EQ(HomeArchiveName(staged), c.archive) << c.path << c.caption;
    }
}

TEST_F(HomePackageTest, RouteWithABlankBecomesAPackageInItsOwnFolder)
{
    Document(Docs("My trip"), ".vxr");
    dialogs.expectMessage("The file has been copied to your TomTom HOME!", MsgBox::IdOk);
    M_TomTom_CopyHOMEClick(state, services);

    EXPECT_TRUE(files->calls.contains("SaveITN(" + PadDocCaption + "TomTom/My trip.itn, false, false)"))
        << files->calls.join('\n').toStdString();
    const QString folder = download + "Vexa/My_trip/";
    // Exactly these two files, so a stray working file in the package folder would fail the test
    // as well.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"My_trip.toc", "My_trip.zip"}));
    const QByteArray itn = "itinerary of My trip.itn";
    // Id and Name keep the blank, while the path uses the underscore form. Size is that of the
    // route file, not of the archive. The text is compared as bytes, so quotes, tabs and line ends
    // count.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TomTomToc version='1.0'>\r\n"
                                "\t<Itinerary>\r\n"
                                "\t\t<Id>My trip</Id>\r\n"
                                "\t\t<Version>1</Version>\r\n"
                                "\t\t<Name language=''>My trip</Name>\r\n"
                                "\t\t<targetdevice models=\"all\"/>\r\n"
                                "\t\t<Location>file://" +
                                QFile::encodeName(dir.path()).replace(" ", "%20") +
                                "/HOME%20downloads/Vexa/My_trip/My_trip.zip</Location>\r\n"
                                "\t\t<Size>" +
                                QByteArray::number(itn.size()) +
                                "</Size>\r\n"
                                "\t</Itinerary>\r\n"
                                "</TomTomToc>\r\n";
    EXPECT_EQ(ReadAll(folder + "My_trip.toc"), expected);

    ZipArchive zip;
    ASSERT_TRUE(zip.open(folder + "My_trip.zip"));
    EXPECT_EQ(zip.entryNames(), QStringList{"My trip.itn"});
    QByteArray entry;
    ASSERT_TRUE(zip.read(0, &entry));
    EXPECT_EQ(entry, itn);
    EXPECT_EQ(DataLeft(), QStringList());
    EXPECT_EQ(Added(), "1");
    // The whole pair is compared, so an hourglass that is shown twice or not taken away is
    // noticed.
    const QStringList hourglass = services.MainWindow->calls.filter("ShowHourglass");
    EXPECT_EQ(hourglass, QStringList({"ShowHourglass(true)", "ShowHourglass(false)"}));
}

// Names that are markup, quotes and letters outside ASCII: the table of
// contents stays well-formed UTF-8 and says the names as they are.
TEST_F(HomePackageTest, TableOfContentsEscapesNamesAndIsWellFormed)
{
    // Holds the five characters that XML escapes and one letter outside ASCII. In the file names
    // below only the blanks are replaced; quotes, brackets and the accent stay.
    const QString name = QString::fromUtf8("Tom & Jerry's <\"Caf\xC3\xA9\">");
    Document(Docs(name), ".itn");
    dialogs.expectMessage("has been copied", MsgBox::IdOk);
    M_TomTom_CopyHOMEClick(state, services);

    const QString folder = download + "Vexa/" + QString(name).replace(' ', '_') + '/';
    const QString toc = folder + QString(name).replace(' ', '_') + ".toc";
    const QByteArray bytes = ReadAll(toc);
    ASSERT_NE(bytes, "(missing)");
    EXPECT_TRUE(bytes.contains("Tom &amp; Jerry&apos;s &lt;&quot;Caf\xC3\xA9&quot;&gt;")) << bytes.constData();

    QXmlStreamReader xml(bytes);
    QString id, location;
    // Reading an element's text moves the reader to its end tag, so the second test in the same
    // round is simply false. The loop also ends at a malformed spot, which is why hasError is
    // asked afterwards.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == u"Id")
            id = xml.readElementText();
        if (xml.isStartElement() && xml.name() == u"Location")
            location = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(id, name);
    // The Location is turned back into a path, which shows that its percent encoding leads to the
    // real archive.
    EXPECT_EQ(QUrl(location).toLocalFile(), folder + QString(name).replace(' ', '_') + ".zip");

    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    // Comes after the other checks, so those are made even where the tool is not installed.
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    QProcess lint;
    lint.start(xmllint, {"--noout", toc});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
}

TEST_F(HomePackageTest, PoiListGetsItsIconsAndLeavesNoneInTheStagingFolder)
{
    // The round without icons has to come first, since the files written by the other one stay
    // beside the document.
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside);
        Document(Docs("Camp sites"), ".ov2");
        if (beside) {
            WriteBytes(Docs("Camp sites.bmp"), "own icon");
            WriteBytes(Docs("Camp sites_x2.bmp"), "own icon x2");
        }
        // Without this the second round would find the first archive and ask whether to replace
        // it, a question that is not queued here.
        QDir(download + "Vexa").removeRecursively();
        dialogs.expectMessage("has been copied", MsgBox::IdOk);
        M_TomTom_CopyHOMEClick(state, services);

        EXPECT_TRUE(files->calls.contains("SavePOI(" + PadDocCaption + "TomTom/Camp sites.ov2, true)"));
        ZipArchive zip;
        ASSERT_TRUE(zip.open(download + "Vexa/Camp_sites/Camp_sites.zip"));
        // The order matters for the reads below, which take the small icon from entry 1 and the
        // large one from entry 2.
        EXPECT_EQ(zip.entryNames(), QStringList({"Camp sites.ov2", "Camp sites.bmp", "Camp sites_x2.bmp"}));
        QByteArray small, large;
        ASSERT_TRUE(zip.read(1, &small));
        ASSERT_TRUE(zip.read(2, &large));
        if (beside) {
            EXPECT_EQ(small, "own icon");
            EXPECT_EQ(large, "own icon x2");
        } else {
            // With no icon files beside the list, both entries are made from the document's
            // picture. The x2 entry is 16 by 16 too, so it is not enlarged.
            for (const QByteArray &icon : {small, large}) {
                const QImage image = QImage::fromData(icon, "BMP");
                ASSERT_FALSE(image.isNull());
                EXPECT_EQ(image.size(), QSize(16, 16));
                EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::red));
            }
        }
        EXPECT_TRUE(ReadAll(download + "Vexa/Camp_sites/Camp_sites.toc").contains("\t<Poi>\r\n"));
        // The writer's bmp is gone from the staging folder while the staged list itself remains.
        EXPECT_EQ(QDir(PadDocCaption + "TomTom").entryList(QDir::Files), QStringList{"Camp sites.ov2"});
    }
}

// Names the POI file cannot hold are told before it is written; Cancel
// writes and copies nothing.
TEST_F(HomePackageTest, NamesThePoiFileCannotHoldAreToldFirst)
{
    Document(Docs("Camp sites"), ".ov2");
    doc.ListView1.Add().Caption = QString::fromUtf8("512345|5212345|Café 😀|0|");
    // The accented letter can be kept, and the emoji becomes one question mark although it takes
    // two UTF-16 units.
    const QString told = QString::fromUtf8("Café 😀 → Café ?");
    dialogs.expectMessage(told, MsgBox::IdCancel);
    M_TomTom_CopyHOMEClick(state, services);
    // Cancel comes before the writer is called, so not even a staged file is made.
    EXPECT_TRUE(files->calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(download + "Vexa"));

    // Nothing remembers the earlier answer: the same names are told again, and after OK the copy
    // runs to its end.
    dialogs.expectMessage(told, MsgBox::IdOk);
    dialogs.expectMessage("has been copied", MsgBox::IdOk);
    M_TomTom_CopyHOMEClick(state, services);
    EXPECT_TRUE(files->calls.contains("SavePOI(" + PadDocCaption + "TomTom/Camp sites.ov2, true)"));
}

// A second copy asks before it replaces: Yes replaces without counting as a
// new package, No copies nothing; the data folder is clean either way.
TEST_F(HomePackageTest, ReplacingAPackageAsksFirst)
{
    Document(Docs("Loop"), ".itn");
    const QString archive = download + "Vexa/Loop/Loop.zip";
    // Just the archive is put there, without a table of contents, so the archive alone is enough
    // to bring up the question.
    QDir().mkpath(download + "Vexa/Loop");
    for (const int answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer);
        // Written anew in each round, so that the content afterwards tells whether this round
        // replaced it.
        WriteBytes(archive, "earlier package");
        dialogs.expectMessage("This file name already exists on your TomTom HOME.\r\nDo you want to replace the file?",
                              answer);
        if (answer == MsgBox::IdYes)
            dialogs.expectMessage("has been copied", MsgBox::IdOk);
        M_TomTom_CopyHOMEClick(state, services);
        // Both sides are truth values: the old content must still be there exactly when the answer
        // was No.
        EXPECT_EQ(ReadAll(archive) == "earlier package", answer == MsgBox::IdNo);
        EXPECT_EQ(QFileInfo::exists(download + "Vexa/Loop/Loop.toc"), answer == MsgBox::IdYes);
        EXPECT_EQ(Added(), "0");
        EXPECT_EQ(DataLeft(), QStringList());
    }
}

TEST_F(HomePackageTest, FailuresAreShownAndChangeNothing)
{
    Document(Docs("Trip"), ".itn");
    // No download folder: nothing is packed, the staged file stays.
    home->folder = dir.path() + "/no such folder/";
    dialogs.expectMessage("An error has occurred trying to run TomTom HOME!", MsgBox::IdOk);
    M_TomTom_CopyHOMEClick(state, services);
    EXPECT_FALSE(QFileInfo::exists(download + "Vexa"));
    EXPECT_TRUE(QFileInfo::exists(PadDocCaption + "TomTom/Trip.itn"));
    EXPECT_EQ(DataLeft(), QStringList());

    // The table of contents cannot be placed (a folder holds its name).
    home->folder = download;
    // A file cannot take the place of a folder, so this makes the second half of the package fail.
    QDir().mkpath(download + "Vexa/Trip/Trip.toc");
    dialogs.expectMessage("An error occurred copying the file to your TomTom HOME!\r\n"
                          "The file could not be copied to your TomTom HOME.",
                          MsgBox::IdOk);
    M_TomTom_CopyHOMEClick(state, services);
    // The archive must not remain without its table of contents, so a failure of one has to undo
    // the other.
    EXPECT_FALSE(QFileInfo::exists(download + "Vexa/Trip/Trip.zip"));
    EXPECT_EQ(services.MainWindow->calls.filter("ShowHourglass").last(), "ShowHourglass(false)");
    EXPECT_EQ(Added(), "0");
    EXPECT_EQ(DataLeft(), QStringList());

    // An empty point list, and no document at all.
    state.ListView1.Clear();
    dialogs.expectMessage("You cannot copy an empty file to your TomTom HOME!", MsgBox::IdOk);
    M_TomTom_CopyHOMEClick(state, services);
    state.CurrentFormMaps = nullptr;
    // No message is queued for this call, as a copy without a document is expected to end
    // silently.
    M_TomTom_CopyHOMEClick(state, services);
    // A message that was queued but not shown would otherwise go unnoticed.
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(HomePackageTest, RunHomeImportsOnlyAfterANewPackage)
{
    // Only the value 1 gives the import argument -i. A start that works leaves 0 behind, also
    // where the entry was empty before; after a failed one the 1 stays, so the next start imports
    // again.
    const struct
    {
        const char *added;
        bool starts;
        const char *argument, *addedAfter;
    } cases[] = {
        {"1", true, "-i", "0"},
        {"0", true, "", "0"},
        {"", true, "", "0"},
        // A start that fails keeps the package waiting for the next one.
        {"1", false, "-i", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.added);
        WriteMyProfileString("TTHOME", "Added", c.added);
        home->starts = c.starts;
        // Cleared in each round, because the check below compares the whole list with a single
        // call.
        home->calls.clear();
        if (!c.starts)
            dialogs.expectMessage("An error has occurred trying to run TomTom HOME!", MsgBox::IdOk);
        M_TomTom_RunHOMEClick(services);
        EXPECT_EQ(home->calls, QStringList{QString("RunTTHOME(%1)").arg(c.argument)});
        EXPECT_EQ(Added(), c.addedAfter);
    }
}

} // namespace

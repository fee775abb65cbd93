// Motorcycle navigator tours: written with the stock picture, packed as the
// navigators read them (tar and xmllint as peers), read back through the file
// dispatch, tours of other programs with the import choice, and archives that
// are refused.
#include "ForeignTourPackage.h"
#include "FurtherFormatsFixture.h"

#include "TourArchive.h"
#include "TourPackage.h"

#include "ImportDialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "XmlLint.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

QString RunPeer(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The map service's country lookup, answering for the positions it knows.
class CountryLookup : public ServicesOnline
{
public:
    QMap<QString, QString> codes;
    QString GetMyCountryCode(const QString &position) override
    {
        record("GetMyCountryCode", position);
        return codes.value(position);
    }
};

class Tours : public FurtherFormats
{
protected:
    void SetUp() override
    {
        FurtherFormats::SetUp();
        UseDataFolder();
        ASSERT_TRUE(QFile::copy(VEXA_DATA_DIR "/bmw.png", data + "bmw.png"));
        ASSERT_TRUE(formats->BMWDirExists());
        state.SetDocumentEnding(doc, ".itn");
    }
    void TearDown() override
    {
        state.BMWPlaatje.clear();
        FurtherFormats::TearDown();
    }
    QStringList WorkFolder() const { return QDir(data + "BMW").entryList(QDir::Files | QDir::Hidden); }
    // The archive's entries unpacked by tar into a folder of their own.
    QString Unpack(const QString &archive)
    {
        const QString into = folder.filePath("unpacked");
        QDir(into).removeRecursively();
        QDir().mkpath(into);
        RunPeer("tar", {"-xzf", archive, "-C", into});
        return into + "/";
    }
    // A tour archive of the files made by the test, packed by tar.
    QString Pack(const QString &name, const QList<std::pair<QString, QByteArray>> &entries)
    {
        const QString from = folder.filePath("packing");
        QDir(from).removeRecursively();
        QDir().mkpath(from);
        QStringList names;
        for (const auto &[entry, bytes] : entries) {
            WriteBytes(from + "/" + entry, bytes);
            names << entry;
        }
        const QString archive = folder.filePath(name);
        RunPeer("tar", QStringList{"-czf", archive} + names, from);
        return archive;
    }
};

TEST_F(Tours, AnOwnTourIsPackedAsNavigatorsReadItAndReadBackWithoutAQuestion)
{
    Document({"1150000|4810000|Start & go|0|", "1151000|4811000|<Pass>|2|", "1152000|4812000|Inn|0|",
              "1153000|4813000|End|1|"});
    const QString path = folder.filePath("Alps tour.tar.gz");
    ASSERT_TRUE(formats->Write(FileFormatRow(".tar.gz"), path, {.madeBySystem = true}));
    EXPECT_EQ(WorkFolder(), QStringList()) << "nothing stays in the work folder";

    // tar lists exactly the two bare names; one gzip member.
    const QStringList listed = RunPeer("tar", {"-tzf", path}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(listed, (QStringList{"Alps tour.xml", "route.png"}));
    EXPECT_EQ(GzipMemberCount(ReadBytes(path), kTourArchiveMaxBytes), 1);
    const QString unpacked = Unpack(path);
    EXPECT_EQ(ReadBytes(unpacked + "route.png"), ReadBytes(data + "bmw.png")) << "the stock picture";
    const QByteArray xml = ReadBytes(unpacked + "Alps tour.xml");
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><DeliveryPackage "))
        << "no byte-order mark";
    EXPECT_FALSE(xml.contains('\n'));
    EXPECT_FALSE(xml.contains("/>"));
    EXPECT_TRUE(xml.contains("<Origin>Vexa</Origin>"));
    EXPECT_TRUE(xml.contains("<Reference>./route.png</Reference>"));
    EXPECT_TRUE(xml.contains("<StreetName>Start + go</StreetName>"));
    EXPECT_TRUE(xml.contains("<StreetName>&lt;Pass&gt;</StreetName>"));
    EXPECT_TRUE(xml.contains("<Latitude>48.10000</Latitude><Longitude>11.50000</Longitude>"));
    EXPECT_TRUE(xml.contains("<Length Unit=\"km\"></Length>"));
    EXPECT_EQ(xml.count("<Importance>always</Importance>"), 4);
    EXPECT_EQ(XmlLint(unpacked + "Alps tour.xml"), QString());

    ScriptedDialogs dialogs; // no question for an own tour
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    EXPECT_EQ(read.ListView2.Captions(), (QStringList{"Start + go", "<Pass>", "Inn", "End"}));
    EXPECT_EQ(Types(read.ListView1), (QStringList{"2:2", "0:0", "0:0", "2:2"}));
    EXPECT_EQ(read.ImageBMW.Tag, 1);
    EXPECT_EQ(formats->tours().Picture(read.Tag).size(), QSize(252, 172));
    EXPECT_EQ(WorkFolder(), QStringList());
}

TEST_F(Tours, ThePackageNamesTheCountryWhereTheTourStarts)
{
    auto lookup = std::make_unique<CountryLookup>();
    CountryLookup &countries = *lookup;
    countries.codes = {{"52.37000,4.89000", "nl"}, {"46.94000,7.44000", "CH"}, {"48.13000,11.57000", "de"},
                       {"40.70000,-74.00000", "us"}};
    services.Online.replace(std::move(lookup));
    const struct
    {
        const char *first, *country;
    } cases[] = {
        {"489000|5237000|Amsterdam|0|", "<CountryCode>NLD</CountryCode><Name Language_Code=\"DEU\">Niederlande</Name>"},
        {"744000|4694000|Bern|0|", "<CountryCode>CHE</CountryCode><Name Language_Code=\"DEU\">Schweiz</Name>"},
        {"1157000|4813000|Munich|0|", "<CountryCode>DEU</CountryCode><Name Language_Code=\"DEU\">Deutschland</Name>"},
        // No country the package can name, or no answer (offline): Germany, as before.
        {"-7400000|4070000|New York|0|", "<CountryCode>DEU</CountryCode>"},
        {"100000|100000|Sea|0|", "<CountryCode>DEU</CountryCode>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        Document({c.first, "500000|5000000|End|0|"});
        const QString path = folder.filePath("Tour.tar.gz");
        ASSERT_TRUE(formats->Write(FileFormatRow(".tar.gz"), path, {.madeBySystem = false}));
        const QByteArray xml = ReadBytes(Unpack(path) + "Tour.xml");
        EXPECT_TRUE(xml.contains(QByteArray("<Countries><Country>") + c.country)) << xml.toStdString();
        EXPECT_EQ(xml.count("<Country>"), 1);
    }
}

TEST_F(Tours, AnotherProgramsTourAsksForDestinationsOrAllPoints)
{
    const QString path = Pack("Foreign.tar.gz",
                              {{"Foreign.xml", ForeignPackage({{"Fish &amp; Chips", "always"},
                                                               {"Lake", "optional"},
                                                               {"Pass &lt;1&gt;", "always"},
                                                               {"Bridge", "optional"}})},
                               {"pic.jpg", "not shown"}});
    const struct
    {
        const char *choice; // the button pressed, nullptr: Cancel
        QStringList names;
        QStringList types;
    } cases[] = {
        {"RadioButton5", {"Fish & Chips", "Pass <1>"}, {"2:2", "2:2"}},
        {"RadioButton6", {"Fish & Chips", "Lake", "Pass <1>", "Bridge"}, {"2:2", "0:0", "2:2", "2:2"}},
        {nullptr, {}, {}},
    };
    for (const auto &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormImportGPX", [&](QObject *dialog) {
            auto *form = static_cast<TFormImportGPX *>(dialog);
            EXPECT_TRUE(form->RadioButton6->isChecked()) << "waypoints offered first";
            if (!c.choice) {
                form->Button2->click();
                return form->result();
            }
            form->findChild<QRadioButton *>(c.choice)->setChecked(true);
            form->Button1->click();
            return form->result();
        });
        TFormMaps read{2};
        EXPECT_EQ(Open(path, read.ListView1, read.ListView2, &read), c.choice != nullptr);
        EXPECT_EQ(read.ListView2.Captions(), c.names) << c.choice;
        EXPECT_EQ(Types(read.ListView1), c.types);
        EXPECT_EQ(read.ImageBMW.Tag, 0);
        EXPECT_EQ(WorkFolder(), QStringList());
    }
}

TEST_F(Tours, NumberedNamesAreWrittenWithoutTheirNumbersAndCriteriaComeFromTheSettings)
{
    state.AutoNumbering.Tag = 1;
    Document({"100000|5000000|1 Home|0|", "110000|5010000|2 Away 2 |0|"});
    state.ListView1.Clear();
    state.ListView1.Add().Caption = "1 Home";
    WriteMyProfileString("Options", "MAvoidHighways", "1");
    WriteMyProfileString("Options", "MAvoidTollRoads", "1");
    const QString path = folder.filePath("n.tar.gz");
    ASSERT_TRUE(formats->Write(FileFormatRow(".tar.gz"), path, {.madeBySystem = false}));
    const QByteArray xml = ReadBytes(Unpack(path) + "n.xml");
    EXPECT_TRUE(xml.contains("<StreetName>Home</StreetName>"));
    EXPECT_TRUE(xml.contains("<StreetName>Away 2 </StreetName>"));
    EXPECT_TRUE(xml.contains("<Criteria>3</Criteria>"));
    EXPECT_FALSE(xml.contains("<Origin>"));
    WriteMyProfileString("Options", "MAvoidHighways", "0");
    WriteMyProfileString("Options", "MAvoidTollRoads", "0");

    // An own route document keeps them in its options line.
    state.SetDocumentEnding(doc, ".vxr");
    doc.lblMyOptions.Caption = "0|0|0|0|0|1|0|";
    ASSERT_TRUE(formats->Write(FileFormatRow(".tar.gz"), path, {.madeBySystem = false}));
    EXPECT_TRUE(ReadBytes(Unpack(path) + "n.xml").contains("<Criteria>2</Criteria>"));
}

TEST_F(Tours, TheIdCountsLocalSecondsAndThreeDigitsBelowNine)
{
    const QDateTime secondDay(QDate(1970, 1, 2), QTime(0, 0));
    formats->tours().clock = [&] { return secondDay; };
    Document({"100000|5000000|A|0|", "110000|5010000|B|0|"});
    const QString path = folder.filePath("id.tar.gz");
    ASSERT_TRUE(formats->Write(FileFormatRow(".tar.gz"), path, {.madeBySystem = false}));
    const QByteArray xml = ReadBytes(Unpack(path) + "id.xml");
    EXPECT_TRUE(xml.contains("CreationTime=\"1970-01-02T00:00:00.000+01:00\""));
    const qsizetype at = xml.indexOf("<Id>");
    const QByteArray id = xml.mid(at + 4, xml.indexOf("</Id>", at) - at - 4);
    EXPECT_TRUE(id.startsWith("86400")) << id.toStdString();
    ASSERT_EQ(id.size(), 8);
    for (char digit : id.mid(5))
        EXPECT_TRUE(digit >= '0' && digit <= '8') << id.toStdString();
}

TEST_F(Tours, ThePackageIsFoundByItsEndingAndTheTourPictureKept)
{
    const QString path = Pack("Named.tar.gz", {{"Other Name.XML", ForeignPackage({{"A", "always"}, {"B", "always"}})},
                                               {"cover.png", ReadBytes(data + "bmw.png")}});
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormImportGPX", [](QObject *dialog) {
        static_cast<TFormImportGPX *>(dialog)->Button1->click();
        return static_cast<TFormImportGPX *>(dialog)->result();
    });
    TFormMaps read{1};
    state.CurrentFormMaps = &read;
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    EXPECT_EQ(read.ListView2.Captions(), (QStringList{"A", "B"}));
    EXPECT_EQ(state.BMWPlaatje, data + "BMW/cover.png");
    EXPECT_FALSE(formats->tours().Picture(read.Tag).isNull());

    // Written again, the tour carries its own picture under its own name.
    const QString again = folder.filePath("again.tar.gz");
    ASSERT_TRUE(formats->Write(FileFormatRow(".tar.gz"), again, {.madeBySystem = false}));
    const QString unpacked = Unpack(again);
    EXPECT_TRUE(ReadBytes(unpacked + "again.xml").contains("<Reference>./cover.png</Reference>"));
    EXPECT_TRUE(QFileInfo(unpacked + "cover.png").isFile());
    state.CurrentFormMaps = &doc;
}

TEST_F(Tours, HostileOrBrokenArchivesAreRefusedAndWriteNothingOutside)
{
    const QByteArray package = ForeignPackage({{"A", "always"}, {"B", "always"}});
    const QString three = Pack("three.tar.gz", {{"t.xml", package}, {"a.png", "x"}, {"b.txt", "y"}});
    // Made with Python's tarfile: names and kinds tar would not store.
    const QString evil = folder.filePath("evil.tar.gz");
    const QString link = folder.filePath("link.tar.gz");
    RunPeer("python3", {"-c",
                    "import io,sys,tarfile\n"
                    "def add(t,name,data=b'x',kind=tarfile.REGTYPE,target=''):\n"
                    "  i=tarfile.TarInfo(name);i.type=kind;i.linkname=target;i.size=len(data) if kind==tarfile.REGTYPE else 0\n"
                    "  t.addfile(i,io.BytesIO(data) if kind==tarfile.REGTYPE else None)\n"
                    "with tarfile.open(sys.argv[1],'w:gz',format=tarfile.USTAR_FORMAT) as t:\n"
                    "  add(t,'e.xml',sys.argv[3].encode());add(t,'../evil.png')\n"
                    "with tarfile.open(sys.argv[2],'w:gz',format=tarfile.USTAR_FORMAT) as t:\n"
                    "  add(t,'l.xml',sys.argv[3].encode());add(t,'l.png',kind=tarfile.SYMTYPE,target='/etc/passwd')\n",
                    evil, link, QString::fromUtf8(package)});
    const QString twoMembers = folder.filePath("two.tar.gz");
    const QString one = Pack("one.tar.gz", {{"o.xml", package}});
    WriteBytes(twoMembers, ReadBytes(one) + ReadBytes(one));
    const QString notGzip = File("plain.tar.gz", package);
    // An archive cut short is refused whole, with the same message.
    const QString cut = File("cut.tar.gz", ReadBytes(one).chopped(ReadBytes(one).size() / 3));

    for (const QString &path : {three, evil, link, twoMembers, notGzip, cut}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("An error has occurred trying to open the file:\r\n" + path, 1);
        TFormMaps read{2};
        EXPECT_FALSE(Open(path, read.ListView1, read.ListView2, &read)) << path.toStdString();
        EXPECT_EQ(read.ListView1.Count(), 0);
        EXPECT_EQ(WorkFolder(), QStringList()) << path.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(data + "evil.png"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("evil.png")));
}

TEST_F(Tours, APackingFailureIsReportedAndTheOldFileKept)
{
    Document({"100000|5000000|A|0|", "110000|5010000|B|0|"});
    // A name longer than a plain tar holds.
    const QString path = folder.filePath(QString(120, 'n') + ".tar.gz");
    WriteBytes(path, "old tour");
    EXPECT_FALSE(formats->Write(FileFormatRow(".tar.gz"), path, {.madeBySystem = false}));
    EXPECT_EQ(ReadBytes(path), "old tour");
    EXPECT_EQ(WorkFolder(), QStringList());
}

// The first Save as a tour of a document that was no tour: the real writer
// gives the package the origin marker and keeps every point, so the tour
// reads back whole and without a question.
TEST_F(Tours, TheFirstSaveAsATourWritesAnOwnTourThatReopensWithoutAQuestion)
{
    Document({"1150000|4810000|Start|4|", "1151000|4811000|Lake|0|", "1152000|4812000|Pass|2|",
              "1153000|4813000|End|2|"});
    ASSERT_EQ(doc.ImageBMW.Tag, 0);
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(folder.filePath("My Tour.tar.gz"), 13);
        files->M_File_SaveAsClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    const QString path = folder.filePath("MyTour.tar.gz");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(doc.ImageBMW.Tag, 1);
    const QByteArray xml = ReadBytes(Unpack(path) + "MyTour.xml");
    EXPECT_TRUE(xml.contains("<Origin>Vexa</Origin>"));
    EXPECT_EQ(xml.count("<Importance>always</Importance>"), 4);
    EXPECT_FALSE(xml.contains("optional"));

    ScriptedDialogs dialogs; // no Destinations-or-Waypoints question
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    EXPECT_EQ(read.ListView2.Captions(), (QStringList{"Start", "Lake", "Pass", "End"}));
    EXPECT_EQ(read.ImageBMW.Tag, 1);
}

// A write that fails leaves the document no tour, so the next try is the
// first again.
TEST_F(Tours, AFailedFirstSaveAsATourLeavesTheDocumentNoTour)
{
    Document({"100000|5000000|A|4|", "110000|5010000|B|2|"});
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(folder.filePath(QString(120, 'n') + ".tar.gz"), 13);
    dialogs.expectMessage("An error has occurred trying to save the file", MsgBox::IdOk);
    files->M_File_SaveAsClick(nullptr);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(doc.ImageBMW.Tag, 0);
}

// The blanks go from the typed name after the file dialog asked about it, so
// an existing file of the name without blanks is replaced only on Yes.
TEST_F(Tours, TheFirstTourAsksBeforeReplacingTheFileOfItsNameWithoutBlanks)
{
    const QString other = folder.filePath("MyTour.tar.gz");
    for (const int answer : {MsgBox::IdNo, MsgBox::IdYes}) {
        SCOPED_TRACE(answer);
        Document({"100000|5000000|A|4|", "110000|5010000|B|2|"});
        doc.ImageBMW.Tag = 0;
        WriteBytes(other, "another tour");
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(folder.filePath("My Tour.tar.gz"), 13);
        dialogs.expectMessage("\"" + other + "\" already exists", answer);
        files->M_File_SaveAsClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
        if (answer == MsgBox::IdNo) {
            EXPECT_EQ(ReadBytes(other), "another tour");
            EXPECT_EQ(doc.ImageBMW.Tag, 0);
        } else {
            EXPECT_TRUE(ReadBytes(Unpack(other) + "MyTour.xml").contains("<Origin>Vexa</Origin>"));
        }
    }
    // A typed name without blanks was asked about by the dialog itself.
    Document({"100000|5000000|A|4|", "110000|5010000|B|2|"});
    doc.ImageBMW.Tag = 0;
    WriteBytes(other, "another tour");
    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(other, 13);
    files->M_File_SaveAsClick(nullptr);
    EXPECT_TRUE(dialogs.messagesShown().isEmpty());
    EXPECT_NE(ReadBytes(other), "another tour");
}

} // namespace

/*
 * Checks how settings are stored and read back through the two back ends that RemovableDevice
 * selects: 0 for the registry, 1 for the Vexa.ini file in the data folder. The same profile calls
 * serve both, so BothBackEnds runs the shared rules once for each, while the SettingsTest cases
 * cover what differs, the raw registry helpers and the choice of the route folder. The back end is
 * a global that is consulted at each call, so a test can switch it midway, but a value written to
 * one is not in the other.
 */
#include "Settings.h"

#include "AppGlobals.h"
#include "IniFiles.h"
#include "Registry.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

using platform::Registry;

namespace {

// Each test starts with an empty registry, an empty data folder and the
// registry back end.
class SettingsTest : public ::testing::Test
{
protected:
    // A new fixture object is made for each test, so each gets its own folder, deleted after
    // TearDown.
    QTemporaryDir dataFolder;

    void SetUp() override
    {
        // The registry file and the documents folder outlive a fixture, so what an earlier test
        // left there must go first. PadDocCaption needs its closing slash because file names are
        // appended to it directly.
        QFile::remove(Registry::DefaultFilePath());
        QDir(Documents()).removeRecursively();
        RemovableDevice = 0;
        PadDocCaption = dataFolder.path() + "/";
    }
    void TearDown() override
    {
        // Both are globals, and the folder that PadDocCaption names is about to be deleted.
        RemovableDevice = 0;
        PadDocCaption.clear();
    }
    static QString Documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
    // Valid only after SetUp has filled PadDocCaption.
    QString PortableFile() const { return PadDocCaption + "Vexa.ini"; }
};

// The same rules for both back ends, where they agree.
class BothBackEnds : public SettingsTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // The base must run first: it sets RemovableDevice to 0 and would otherwise undo the
        // parameter.
        SettingsTest::SetUp();
        RemovableDevice = quint8(GetParam());
    }
};

TEST_P(BothBackEnds, NeverWrittenGivesTheDefaultAndValuesComeBackWhole)
{
    EXPECT_EQ(GetMyProfileString("Options", "Never", "def"), "def");
    EXPECT_EQ(GetMyProfileInt("Options", "Never", 42), 42);

    // 616 characters, some outside ASCII, so both a cut and a lossy encoding would show.
    const QString text = QString::fromUtf8("Route to Łódź — ") + QString(600, u'x');
    ASSERT_TRUE(WriteMyProfileString("Options", "Long", text));
    EXPECT_EQ(GetMyProfileString("options", "LONG", "def"), text); // past 254 and 519 characters
    // A shorter value must replace the longer one without leaving its tail behind.
    ASSERT_TRUE(WriteMyProfileString("Options", "Long", "short"));
    EXPECT_EQ(GetMyProfileString("Options", "Long", "def"), "short");
}

TEST_P(BothBackEnds, WholeNumbers)
{
    // The last number is the largest an int holds. The default 99 is not among the expected
    // values, so a failed reading cannot pass.
    const struct
    {
        const char *text;
        int expected;
    } cases[] = {{"12", 12}, {"-3", -3}, {"+7", 7}, {" 5", 5}, {"2147483647", 2147483647}};
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteMyProfileString("Map", "N", c.text));
        EXPECT_EQ(GetMyProfileInt("Map", "N", 99), c.expected) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, BothBackEnds, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param ? "Portable" : "Registry"; });

TEST_F(SettingsTest, RegistryStoresTextValuesUnderTheSectionKey)
{
    // The text is stored as UTF-16, low byte first, with a closing NUL: 7 characters and the NUL
    // make 16 bytes. The literal is split because "\0" followed by the digit 0 would be read as
    // one octal escape, and the size is given because the data holds NUL bytes.
    ASSERT_TRUE(WriteMyProfileString("Options", "Colour", "#0000ff"));
    const auto value = Registry::CurrentUser().QueryValue("SOFTWARE\\Vexa\\Options", "colour");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, Registry::RegSz);
    EXPECT_EQ(value->data, QByteArray("#\0"
                                      "0\0"
                                      "0\0"
                                      "0\0"
                                      "0\0"
                                      "f\0"
                                      "f\0"
                                      "\0\0",
                                      16));

    // Any value type is read as text up to its first NUL.
    Registry::CurrentUser().SetValue("Software\\Vexa\\Options", "Raw",
                                     {Registry::RegBinary, QByteArray("3\0"
                                                                      "4\0",
                                                                      4)});
    // The four bytes are the UTF-16 characters 3 and 4 with no closing NUL, so the end of the data
    // must end the text as well.
    EXPECT_EQ(GetMyProfileString("Options", "Raw", ""), "34");
    EXPECT_EQ(GetMyProfileInt("Options", "Raw", 0), 34);
}

TEST_F(SettingsTest, EmptyValueRemovesTheRegistrySettingButStaysInThePortableFile)
{
    // In the registry an empty text deletes the value, so the next read gives the default.
    // Deleting what is not there still reports success and creates no section key.
    ASSERT_TRUE(WriteMyProfileString("Main", "Name", "x"));
    ASSERT_TRUE(WriteMyProfileString("Main", "Name", ""));
    EXPECT_EQ(GetMyProfileString("Main", "Name", "def"), "def");
    EXPECT_FALSE(Registry::CurrentUser().QueryValue("Software\\Vexa\\Main", "Name"));
    EXPECT_TRUE(WriteMyProfileString("Main", "Name", ""));       // nothing left to remove
    EXPECT_TRUE(WriteMyProfileString("NoSuchSection", "K", "")); // no section key either
    EXPECT_FALSE(RegKeyExists("Software\\Vexa\\NoSuchSection"));

    RemovableDevice = 1;
    ASSERT_TRUE(WriteMyProfileString("Main", "Name", "x"));
    ASSERT_TRUE(WriteMyProfileString("Main", "Name", ""));
    // Here the key stays with an empty value, so the text is found and is empty rather than the
    // default.
    EXPECT_EQ(GetMyProfileString("Main", "Name", "def"), "");
    EXPECT_EQ(ReadBytes(PortableFile()), "[Main]\r\nName=\r\n");
    // As a number, the empty value does give the default, unlike "abc", which the portable file
    // reads as 0.
    EXPECT_EQ(GetMyProfileInt("Main", "Name", 8), 8);
}

TEST_F(SettingsTest, NumbersThatAreNoWholeNumber)
{
    // Registry: the default. Portable file: as the profile service reads them.
    const struct
    {
        // The registry takes a text only if all of it is a number that fits. The portable file
        // takes the leading digits, so "1.5" gives 1 and "abc" gives 0, and 2147483648 wraps round
        // to INT_MIN.
        const char *text;
        int registry, portable;
    } cases[] = {{"12abc", 99, 12}, {"abc", 99, 0}, {"1.5", 99, 1}, {"2147483648", 99, INT_MIN}};
    for (const auto &c : cases) {
        // The switch decides where both the write and the read go, so each back end needs its own
        // write.
        RemovableDevice = 0;
        ASSERT_TRUE(WriteMyProfileString("Map", "N", c.text));
        EXPECT_EQ(GetMyProfileInt("Map", "N", 99), c.registry) << c.text;
        RemovableDevice = 1;
        ASSERT_TRUE(WriteMyProfileString("Map", "N", c.text));
        EXPECT_EQ(GetMyProfileInt("Map", "N", 99), c.portable) << c.text;
    }
}

TEST_F(SettingsTest, PortableBackEndReadsTheUtf8FileOfAPortableInstallation)
{
    // Makes the file beforehand through the UTF-8 call, so the back end meets one that it did not
    // write itself.
    ASSERT_TRUE(
        WriteMyPrivateProfileStringUTF8("Names", "Home", QString::fromUtf8("Zürich ő"), PortableFile()));
    RemovableDevice = 1;
    EXPECT_EQ(GetMyProfileString("names", "home", ""), QString::fromUtf8("Zürich ő"));
    ASSERT_TRUE(WriteMyProfileString("Names", "Work", QString::fromUtf8("Łódź")));
    // The byte-order mark must survive a write through the general call, and so must the older
    // Home entry checked below.
    EXPECT_TRUE(ReadBytes(PortableFile()).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("Names", "Work", "", PortableFile()), QString::fromUtf8("Łódź"));
    EXPECT_EQ(GetMyProfileString("Names", "Home", ""), QString::fromUtf8("Zürich ő"));
}

TEST_F(SettingsTest, DamagedRegistryFileReadsAsDefaultsAndIsKeptAside)
{
    ASSERT_TRUE(WriteMyProfileString("Main", "A", "1"));
    const QString path = Registry::DefaultFilePath();
    // Keeps only the first 20 bytes, as if a write had been cut off.
    WriteBytes(path, ReadBytes(path).left(20));
    EXPECT_EQ(GetMyProfileString("Main", "A", "def"), "def");
    // Writing works again after the damage: a new registry file holds B, and the damaged one is
    // kept under another name.
    ASSERT_TRUE(WriteMyProfileString("Main", "B", "2"));
    EXPECT_EQ(GetMyProfileString("Main", "B", ""), "2");
    EXPECT_TRUE(QFile::exists(path + ".damaged"));
    // SetUp removes only the registry file itself, so this copy would stay for later tests.
    QFile::remove(path + ".damaged");
}

TEST_F(SettingsTest, DwordHelpers)
{
    EXPECT_EQ(Read_Reg_DWORD("Software\\Vexa", "Missing"), 0);
    // A missing value reads as 0, so storing 0 changes nothing and not even the key is made.
    EXPECT_TRUE(Write_Reg_DWORD("Software\\Test", "Zero", 0)); // equal already: nothing written
    EXPECT_FALSE(RegKeyExists("Software\\Test"));

    ASSERT_TRUE(Write_Reg_DWORD("Software\\Test", "Value", -2));
    EXPECT_TRUE(RegKeyExists("software\\test"));
    EXPECT_EQ(Read_Reg_DWORD("Software\\Test", "Value"), -2);
    // -2 is 0xFFFFFFFE, stored with its lowest byte first.
    EXPECT_EQ(Registry::CurrentUser().QueryValue("Software\\Test", "Value"),
              (Registry::Value{Registry::RegDword, QByteArray("\xFE\xFF\xFF\xFF", 4)}));

    Registry &reg = Registry::CurrentUser();
    reg.SetValue("Software\\Test", "Short", {Registry::RegBinary, QByteArray("\x01\x02", 2)});
    reg.SetValue("Software\\Test", "Long", {Registry::RegBinary, QByteArray("\x01\x02\x03\x04\x05", 5)});
    // Two bytes are filled up with zeros, 01 02 giving 0x0201; five bytes are too many for a DWORD
    // and read as 0.
    EXPECT_EQ(Read_Reg_DWORD("Software\\Test", "Short"), 0x0201);
    EXPECT_EQ(Read_Reg_DWORD("Software\\Test", "Long"), 0);
}

TEST_F(SettingsTest, RouteFolder)
{
    const QString docs = Documents();
    // The call also creates the folder it names, and a leading slash in the name makes no
    // difference.
    EXPECT_EQ(MaakMyDocLocatie(""), docs + "/Vexa");
    EXPECT_TRUE(QFileInfo(docs + "/Vexa").isDir());
    EXPECT_EQ(MaakMyDocLocatie("POI"), docs + "/Vexa/POI");
    EXPECT_EQ(MaakMyDocLocatie("/POI"), docs + "/Vexa/POI");
    EXPECT_TRUE(QFileInfo(docs + "/Vexa/POI").isDir());

    QTemporaryDir own;
    // A folder set by the user replaces the documents folder only while it exists; the missing
    // "gone" falls back to the documents.
    ASSERT_TRUE(WriteMyProfileString("Main", "VexaDocs", own.path()));
    EXPECT_EQ(MaakMyDocLocatie("POI"), own.path() + "/Vexa/POI");
    ASSERT_TRUE(WriteMyProfileString("Main", "VexaDocs", own.path() + "/gone/"));
    EXPECT_EQ(MaakMyDocLocatie("POI"), docs + "/Vexa/POI");

    RemovableDevice = 1;
    EXPECT_EQ(MaakMyDocLocatie("POI"), PadDocCaption + "VexaDocs/POI");
    EXPECT_TRUE(QFileInfo(PadDocCaption + "VexaDocs/POI").isDir());

    // A file of the same name keeps the folder from being made, and empty text reports that. The
    // POI call above has already created VexaDocs, which this write needs.
    WriteBytes(PadDocCaption + "VexaDocs/Blocked", "a file where a folder should be");
    EXPECT_EQ(MaakMyDocLocatie("Blocked"), "");
}

} // namespace

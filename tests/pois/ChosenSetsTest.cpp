// The chosen-sets file and the site logins: the base file and the rewrite of
// the earlier layout, sets written and read back, the complete selection,
// Clear all keeping "[Main]", and the passwords that leave "login.vxa".
#include "ChosenSets.h"
#include "SiteLogins.h"

#include "AppGlobals.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Every character is encoded, letters too, as "%" and two hex digits: "S" is 53, the space 20, "p"
// 70.
const QString kCams = "%53%70%65%65%64%20%63%61%6D%73"; // "Speed cams"

// Each test gets a fresh data folder and a password store in memory, so chosen sets and logins do
// not carry over from one test to the next.
class ChosenSetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PadDocCaption = dir.path() + "/";
        platform::InstallPasswordStore(SitePasswordUse(), platform::MakeMemoryPasswordStore());
    }
    // Runs before the fixture's members are destroyed, so the path is cleared while the folder
    // still exists.
    void TearDown() override
    {
        platform::InstallPasswordStore(SitePasswordUse(), nullptr);
        PadDocCaption.clear();
    }
    // The fields are download, site, image, query, file name and display name. Image and query
    // stay empty, and both names are the plain one, without the percent encoding.
    static ChosenSet Set(bool download, const QString &site, const QString &name)
    {
        return {download, site, "", "", name + ".ov2", name + ".ov2"};
    }

    QTemporaryDir dir{TestHome() + "/chosen-XXXXXX"};
};

TEST_F(ChosenSetsTest, TheBaseFileIsMadeOnceAndSetsAreReadBack)
{
    // True means that the file was written, false that its "[Main]" section was already there.
    EXPECT_TRUE(MaakBasisBestandDLPois());
    EXPECT_EQ(ReadBytes(ChosenSetsFile()), "[Main]\r\nDLPois=true\r\n");
    EXPECT_FALSE(MaakBasisBestandDLPois());

    const QString address = "https://a.example/sets/" + kCams + ".ov2";
    // The set's address becomes the section name, and the fields follow as keys in the order
    // compared below.
    ASSERT_TRUE(WriteChosenSet(address, {true, "https://a.example/", "https://a.example/i.bmp", "", kCams + ".ov2",
                                         "Speed cams.ov2"}));
    EXPECT_TRUE(ChosenSetTicked(address));
    EXPECT_TRUE(ReadBytes(ChosenSetsFile()).startsWith("[Main]\r\nDLPois=true\r\n[" + address.toLatin1() + "]\r\n"
                                                       "Download=1\r\nSite=https://a.example/\r\n"
                                                       "Image=https://a.example/i.bmp\r\nQuery=\r\n"));
    ASSERT_TRUE(SetChosenSetDownload(address, false));
    EXPECT_FALSE(ChosenSetTicked(address));
    // An address that was not recorded counts as unticked and is no error.
    EXPECT_FALSE(ChosenSetTicked("https://a.example/never.ov2"));
}

TEST_F(ChosenSetsTest, TheCompleteSelectionHoldsTheTickedSetsOfEverySiteSorted)
{
    // Written out of order on purpose: the rows come back sorted by their text, which is the name
    // followed by the site in brackets. "Cafes" is missing because it is not ticked, and the two
    // equal names are told apart by their sites.
    ASSERT_TRUE(WriteChosenSet("https://b.example/cams.ov2", Set(true, "https://b.example/", "Speed cams")));
    ASSERT_TRUE(WriteChosenSet("https://a.example/cams.ov2", Set(true, "https://a.example/", "Speed cams")));
    ASSERT_TRUE(WriteChosenSet("https://a.example/cafes.ov2", Set(false, "https://a.example/", "Cafes")));
    // The display name is empty, so the row falls back on the file name "Alps.ov2".
    ASSERT_TRUE(WriteChosenSet("https://a.example/alps.ov2", {true, "https://a.example/", "", "", "Alps.ov2", ""}));
    EXPECT_THAT(CompleteSelection(),
                ElementsAre(CompleteSelectionRow{"Alps.ov2 (https://a.example/)", "https://a.example/alps.ov2"},
                            CompleteSelectionRow{"Speed cams.ov2 (https://a.example/)", "https://a.example/cams.ov2"},
                            CompleteSelectionRow{"Speed cams.ov2 (https://b.example/)",
                                                 "https://b.example/cams.ov2"}));
}

// Clear all deleted the file; the next choice wrote its section into a new
// file without "[Main]", and the next start took that for the earlier
// layout and percent-encoded every set address a second time.
TEST_F(ChosenSetsTest, ClearAllKeepsMainSoTheNextStartLeavesTheAddressesAlone)
{
    // The name in the address is encoded already. A second pass would turn "%53" into "%25%35%33",
    // and the section would no longer match the set's address.
    const QString address = "https://a.example/sets/" + kCams + ".ov2";
    ASSERT_TRUE(WriteChosenSet(address, Set(true, "https://a.example/", "Speed cams")));
    // Clearing removes the sets but leaves "[Main]" in place, which is what marks the file as
    // having the present layout.
    ASSERT_TRUE(ClearChosenSets());
    EXPECT_TRUE(CompleteSelection().isEmpty());
    ASSERT_TRUE(WriteChosenSet(address, Set(false, "https://a.example/", "Speed cams")));
    EXPECT_FALSE(MaakBasisBestandDLPois()) << "no rewrite";
    EXPECT_TRUE(ReadBytes(ChosenSetsFile()).startsWith("[Main]\r\nDLPois=true\r\n[" + address.toLatin1() + "]"));

    // A section written into a missing file follows "[Main]" as well.
    QFile::remove(ChosenSetsFile());
    // Here the section is created by the tick alone, without WriteChosenSet, and "[Main]" must
    // still come first.
    ASSERT_TRUE(SetChosenSetDownload(address, true));
    EXPECT_FALSE(MaakBasisBestandDLPois());
    EXPECT_TRUE(ChosenSetTicked(address));
}

TEST_F(ChosenSetsTest, AFileOfTheEarlierLayoutIsRewrittenOnce)
{
    // "%E9" is "é" as a single Latin-1 byte; in UTF-8 it would be two bytes.
    const QString cafe = "%43%61%66%E9"; // "Café"
    // There is no "[Main]" and the names are plain, which marks the earlier layout. The second
    // section has a name with an escape in it and an image without a folder.
    WriteBytes(ChosenSetsFile(), "[http://www.example.org/pois/Speed cams.ov2]\r\n"
                                 "Download=1\r\n"
                                 "Site=http://www.example.org/\r\n"
                                 "Image=http://www.example.org/pois/Speed cams.bmp\r\n"
                                 "FileName=Speed cams.ov2\r\n"
                                 "[http://www.example.org/pois/Caf%E9.ov2]\r\n"
                                 "FileName=Caf%E9.ov2\r\n"
                                 "Image=logo.bmp\r\n"
                                 "Query=\r\n");
    EXPECT_TRUE(MaakBasisBestandDLPois());
    // Only the name between the last slash and the extension is encoded. In the section name "%E9"
    // is taken as three characters and becomes "%25%45%39", whereas FileName is decoded first and
    // so gives "%43%61%66%E9". A DisplayName line with the decoded name follows each FileName.
    const QString expected = "[Main]\r\nDLPois=true\r\n"
                             "[http://www.example.org/pois/" + kCams + ".ov2]\r\n"
                             "Download=1\r\n"
                             "Site=http://www.example.org/\r\n"
                             "Image=http://www.example.org/pois/" + kCams + ".bmp\r\n"
                             "FileName=" + kCams + ".ov2\r\n"
                             "DisplayName=Speed cams.ov2\r\n"
                             "[http://www.example.org/pois/%43%61%66%25%45%39.ov2]\r\n"
                             "FileName=" + cafe + ".ov2\r\n"
                             "DisplayName=" + QString::fromUtf8("Café") + ".ov2\r\n"
                             "Image=%6C%6F%67%6F.bmp\r\n"
                             "Query=\r\n";
    // Read as Latin-1, one byte per character, so the "é" of DisplayName must be the single byte
    // E9 in the file.
    EXPECT_EQ(QString::fromLatin1(ReadBytes(ChosenSetsFile())), expected);
    EXPECT_FALSE(MaakBasisBestandDLPois()) << "once";
}

TEST_F(ChosenSetsTest, PasswordsOfTheEarlierFormMoveIntoTheStoreAndLeaveTheFile)
{
    // User names are under "[LN]" and passwords under "[WW]", both keyed by the site's address.
    // The spaces around "two words" must go and the one inside must stay.
    WriteBytes(SiteLoginsFile(), "[LN]\r\nhttps://a.example/=rider\r\nhttps://b.example/=other\r\n"
                                 "[WW]\r\nhttps://a.example/=s3cret\r\nhttps://b.example/= two words \r\n"
                                 "[Other]\r\nkept=1\r\n");
    EXPECT_EQ(SitePassword("https://a.example/"), "s3cret");
    EXPECT_EQ(SitePassword("https://b.example/"), "two words");
    // Reading the passwords was enough to move them: "[WW]" is gone as a whole, and the sections
    // before and after it are untouched.
    EXPECT_EQ(ReadBytes(SiteLoginsFile()),
              "[LN]\r\nhttps://a.example/=rider\r\nhttps://b.example/=other\r\n[Other]\r\nkept=1\r\n");
    EXPECT_EQ(SiteUserName("https://a.example/"), "rider");

    ASSERT_TRUE(StoreSiteLogin("https://c.example/", "new", "pa55"));
    EXPECT_EQ(SiteUserName("https://c.example/"), "new");
    EXPECT_EQ(SitePassword("https://c.example/"), "pa55");
    // A new login splits in the same way: the user name goes into the file, the password into the
    // store alone.
    EXPECT_FALSE(ReadBytes(SiteLoginsFile()).contains("pa55"));
    EXPECT_FALSE(ReadBytes(SiteLoginsFile()).contains("[WW]"));
}

} // namespace

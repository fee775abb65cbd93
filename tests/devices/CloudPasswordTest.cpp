// Keeping the cloud account's password: the private file store, the take-over
// of the older scrambled forms, and the keyring where a session bus answers.

#include "CloudPassword.h"

#include "SecretStore.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs each test with a temporary data folder and a private file store, since the password
// functions work on global state: the installed store, PadDocCaption and the settings.
class CloudPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // File names are appended to this directly, so it must end with a slash.
        PadDocCaption = data.path() + "/";
        WriteMyProfileString("Main", "TomTomAccount", "rider@example.org");
        InstallCloudPasswordStore(platform::MakeFilePasswordStore(CloudPasswordUse()));
    }
    void TearDown() override
    {
        // The password has to be erased while a store is still installed, because the store is
        // what removes it. Clearing MDig afterwards keeps a scrambled value from being taken over
        // by the next test.
        SaveTTPW(QString());
        InstallCloudPasswordStore(nullptr);
        WriteMyProfileString("Options", "MDig", "");
    }
    QTemporaryDir data;
};

TEST_F(CloudPasswordTest, EveryKindOfCharacterComesBackFromThePrivateFile)
{
    const QString file = CloudPasswordFile();
    EXPECT_TRUE(file.startsWith(TestHome())) << file.toStdString();
    // Besides quoting and shell characters, the list has private-use and replacement characters, a
    // line break, and an emoji that takes two UTF-16 units. A store that trimmed, split or
    // re-encoded the text would fail on one of them.
    const QString passwords[] = {
        "plain",
        "with blanks and \"quotes\" & $(shell) ;|<>",
        QString::fromUtf8("äöüß éèê ñ øå €™ ĳ Ω Ж ע ع 中文 한국어 ｱ"),
        QString::fromUtf16(u"\u00A0\u2028\uE000\uFFFD\uFFFC"),
        QString::fromUtf8("🚲 emoji beyond the first plane"),
        "line\r\nbreak\tand tab",
    };
    for (const QString &password : passwords) {
        SaveTTPW(password);
        EXPECT_EQ(GetTTPW(), password);
        struct stat info{};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        // The mask includes the special bits, so the mode must be exactly read and write for the
        // owner.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    // Nothing of it in the settings or the data folder.
    EXPECT_EQ(GetMyProfileString("Options", "MDig", ""), "");
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::Files).isEmpty());
    SaveTTPW(QString());
    EXPECT_EQ(GetTTPW(), "");
    // Saving an empty password deletes the file instead of leaving an empty one.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(CloudPasswordTest, TheScrambledSettingIsTakenOverOnceAndErased)
{
    const QString password = QString::fromUtf8("Oud wachtwoord é!");
    const QString scrambled = ScrambleMDig(password);
    // Each UTF-16 unit becomes three characters, so these 17 give 51.
    EXPECT_EQ(scrambled.size(), password.size() * 3);
    EXPECT_EQ(UnscrambleMDig(scrambled), password);
    WriteMyProfileString("Options", "MDig", scrambled);
    EXPECT_EQ(GetTTPW(), password);
    EXPECT_EQ(GetMyProfileString("Options", "MDig", ""), "");
    // The setting is gone by now, so this second read shows that the first one moved the password
    // into the store.
    EXPECT_EQ(GetTTPW(), password);

    // The first has a length that is no multiple of three. The others have three characters, but a
    // letter, a sign or a blank among them, which a lenient number parser might accept.
    for (const char *broken : {"12", "1a3", "-12", "12 "})
        EXPECT_EQ(UnscrambleMDig(broken), "") << broken;
}

TEST_F(CloudPasswordTest, TheLegacyFileWinsIsTakenOverAndDeleted)
{
    WriteMyProfileString("Options", "MDig", ScrambleMDig("from the setting"));
    QFile legacy(PadDocCaption + "TTNC.vxa");
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    // Bytes after the password record must be ignored and not end up in the password.
    legacy.write(WriteLegacyPasswordFile("from the file") + QByteArray("\x01trailing bytes"));
    legacy.close();
    EXPECT_EQ(GetTTPW(), "from the file");
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TTNC.vxa"));
    // The setting that lost is erased too. Otherwise its outdated password could come back later.
    EXPECT_EQ(GetMyProfileString("Options", "MDig", ""), "");
    EXPECT_EQ(GetTTPW(), "from the file");
}

TEST_F(CloudPasswordTest, SavingErasesTheOlderForms)
{
    WriteMyProfileString("Options", "MDig", ScrambleMDig("old"));
    QFile legacy(PadDocCaption + "TTNC.vxa");
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.write(WriteLegacyPasswordFile("older"));
    legacy.close();
    // Both older forms have to go on saving, since a later read that took one over would replace
    // the new password.
    SaveTTPW("new");
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TTNC.vxa"));
    EXPECT_EQ(GetMyProfileString("Options", "MDig", ""), "");
    EXPECT_EQ(GetTTPW(), "new");
}

TEST_F(CloudPasswordTest, TheMemoryStoreKeepsItForTheRunOnly)
{
    InstallCloudPasswordStore(platform::MakeMemoryPasswordStore());
    SaveTTPW("portable");
    EXPECT_EQ(GetTTPW(), "portable");
    EXPECT_FALSE(QFile::exists(CloudPasswordFile()));
    // A new memory store plays the next start of the program, which finds no password.
    InstallCloudPasswordStore(platform::MakeMemoryPasswordStore());
    EXPECT_EQ(GetTTPW(), "");
}

// The user's keyring is only used where a test session says so: a test must
// not write into a real desktop's keyring. Run with VEXA_TEST_KEYRING=1 under
// a private session bus (dbus-run-session with a keyring daemon).
TEST_F(CloudPasswordTest, TheKeyringKeepsThePasswordWhereOneAnswers)
{
    // The variable is tested first, so without it the session bus is not even contacted.
    if (qEnvironmentVariable("VEXA_TEST_KEYRING") != "1" || !platform::SecretServiceAvailable())
        GTEST_SKIP() << "no test keyring on a session bus";
    InstallCloudPasswordStore(platform::MakeKeyringPasswordStore(CloudPasswordUse()));
    SaveTTPW(QString::fromUtf8("kéyring 🚲"));
    EXPECT_EQ(GetTTPW(), QString::fromUtf8("kéyring 🚲"));
    EXPECT_FALSE(QFile::exists(CloudPasswordFile()));
    // Removes the entry from the keyring again, where it would outlast the test run.
    SaveTTPW(QString());
    EXPECT_EQ(GetTTPW(), "");
}

} // namespace

/*
 * Checks a registry kept in a single file, with keys addressed by path and values held as a type
 * and raw bytes. Each test works on a path in its own temporary folder, and a second object on the
 * same path shows what really reached the file. Objects on one path must see each other's changes
 * at the next call and keep each other's values when they write. A damaged file reads as empty and
 * is set aside by the next write, but something that cannot be read at all blocks writing.
 */
#include "Registry.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Registry;

namespace {

// The members depend on each other in the order declared: path needs dir, and reg needs path. The
// "Vexa" folder does not exist at the start, so the first write has to make it.
class RegistryTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("Vexa/registry");
    Registry reg{path};

    static Registry::Value Text(const QString &text) { return {Registry::RegSz, Registry::TextData(text)}; }
};

TEST(RegistryData, TextAndDwordLayout)
{
    // Text is UTF-16 with the low byte first and a closing NUL of two bytes: two characters take 4
    // + 2 = 6 bytes, and empty text still takes 2.
    EXPECT_EQ(Registry::TextData("Aé"), QByteArray("A\0\xE9\0\0\0", 6));
    EXPECT_EQ(Registry::TextData(""), QByteArray(2, '\0'));
    // Reading ends at the first NUL character, so the "C" behind it is dropped.
    EXPECT_EQ(Registry::TextOf(QByteArray("A\0B\0\0\0C\0", 8)), "AB");
    EXPECT_EQ(Registry::TextOf(QByteArray("A\0B\0", 4)), "AB"); // no terminating NUL
    EXPECT_EQ(Registry::TextOf(QByteArray("A\0B", 3)), "AB");   // odd length
    EXPECT_EQ(Registry::DwordData(0x01020304), QByteArray("\x04\x03\x02\x01", 4));
}

TEST(RegistryDefault, LivesInTheUsersConfigFolder)
{
    EXPECT_EQ(Registry::DefaultFilePath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vexa/registry");
    EXPECT_EQ(Registry::CurrentUser().FilePath(), Registry::DefaultFilePath());
}

TEST_F(RegistryTest, MissingFileReadsAsEmptyAndReadingCreatesNothing)
{
    // The root counts as existing even without a file; any key below it does not.
    EXPECT_TRUE(reg.KeyExists(""));
    EXPECT_FALSE(reg.KeyExists("Software"));
    EXPECT_FALSE(reg.QueryValue("Software\\Vexa", "Path"));
    EXPECT_TRUE(reg.SubKeyNames("").isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RegistryTest, ValuesSurviveInTheFileAndNamesIgnoreCase)
{
    ASSERT_TRUE(reg.SetValue("Software\\Vexa\\Options", "Language", Text("Nederlands")));
    // Other case and forward slashes name the same value, so this replaces "Nederlands" and adds
    // no second key or value.
    ASSERT_TRUE(reg.SetValue("SOFTWARE/vexa/options", "LANGUAGE", Text("English")));
    ASSERT_TRUE(reg.SetValue("Software\\Vexa", "Count", {Registry::RegDword, Registry::DwordData(7)}));
    EXPECT_EQ(FileMode(path), 0600);

    // A new object has nothing in memory, so what it finds comes from the file.
    Registry again(path);
    EXPECT_EQ(again.QueryValue("software\\VEXA\\Options", "language"), Text("English"));
    EXPECT_EQ(again.QueryValue("Software\\Vexa", "count"),
              (Registry::Value{Registry::RegDword, Registry::DwordData(7)}));
    EXPECT_EQ(again.SubKeyNames(""), QStringList{"Software"});
    EXPECT_EQ(again.SubKeyNames("software"), QStringList{"Vexa"});
    EXPECT_EQ(again.SubKeyNames("Software\\Vexa"), QStringList{"Options"}); // first spelling kept
    EXPECT_EQ(again.ValueNames("Software\\Vexa\\Options"), QStringList{"Language"});
    // The root holds keys only; a value without a key is refused.
    EXPECT_FALSE(reg.SetValue("", "AtTheRoot", Text("x")));
}

TEST_F(RegistryTest, KeysAreCreatedOnWriteAndValuesRemovedOnDelete)
{
    // One call makes the missing parents A and A\B too.
    ASSERT_TRUE(reg.CreateKey("A\\B\\C"));
    EXPECT_TRUE(reg.KeyExists("a\\b"));
    ASSERT_TRUE(reg.SetValue("A\\B", "v", Text("1")));
    ASSERT_TRUE(reg.SetValue("A\\B\\C", "w", Text("2")));
    EXPECT_TRUE(reg.DeleteValue("A\\B", "V"));
    EXPECT_FALSE(reg.QueryValue("A\\B", "v"));
    EXPECT_TRUE(reg.KeyExists("A\\B"));
    // The result tells whether something was removed, so a second delete of the same value gives
    // false.
    EXPECT_FALSE(reg.DeleteValue("A\\B", "v"));
    EXPECT_FALSE(reg.DeleteValue("Nowhere", "v"));

    // Deleting a key takes its subkeys and their values along but leaves its parent.
    EXPECT_TRUE(reg.DeleteKey("a\\B"));
    EXPECT_FALSE(reg.KeyExists("A\\B\\C"));
    EXPECT_TRUE(reg.KeyExists("A"));
    EXPECT_FALSE(reg.DeleteKey(""));
    EXPECT_FALSE(Registry(path).KeyExists("A\\B"));
}

TEST_F(RegistryTest, ChangesByAnotherInstanceAreSeen)
{
    Registry other(path);
    ASSERT_TRUE(reg.SetValue("K", "v", Text("1")));
    EXPECT_EQ(other.QueryValue("K", "v"), Text("1"));
    // Old and new value are equally long, so a look at the file's size alone could miss this
    // change.
    ASSERT_TRUE(reg.SetValue("K", "v", Text("2")));
    EXPECT_EQ(other.QueryValue("K", "v"), Text("2"));
    // This writer must take in the current file before it writes, or "v" would be lost or fall
    // back to an older value.
    ASSERT_TRUE(other.SetValue("K", "w", Text("3")));
    EXPECT_EQ(reg.QueryValue("K", "w"), Text("3"));
    EXPECT_EQ(reg.QueryValue("K", "v"), Text("2")); // the other writer kept it
    QFile::remove(path);
    // The object has seen K before, but with the file gone its earlier contents no longer count.
    EXPECT_FALSE(reg.KeyExists("K"));
}

TEST_F(RegistryTest, DamagedFileReadsAsEmptyAndIsKeptAsideOnTheNextWrite)
{
    ASSERT_TRUE(reg.SetValue("Software\\Vexa\\Main", "Name", Text("route")));
    const QByteArray good = ReadBytes(path);

    QByteArray flipped = good;
    // One character changes and the length stays the same, so the damage has to be noticed from
    // the contents.
    flipped[flipped.indexOf("V ") + 2] = '2'; // the value's type changed behind our back
    // The line with the unknown version is 15 bytes long, just what mid(15) skips, so the file
    // keeps its length.
    const QByteArray cases[] = {
        good.left(good.size() - 10),       // cut off by a crash
        flipped,                           // altered
        QByteArray(good.size(), '\0'),     // zero-filled after a crash
        "VexaRegistry 9\n" + good.mid(15), // unknown version
        "garbage",
    };
    for (const QByteArray &damaged : cases) {
        SCOPED_TRACE(damaged.left(40).toStdString());
        // Also clears the ".damaged" copy of the round before, so that the name is free again.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.filePath("Vexa"));
        WriteBytes(path, damaged);
        Registry fresh(path);
        EXPECT_FALSE(fresh.KeyExists("Software"));
        EXPECT_FALSE(fresh.QueryValue("Software\\Vexa\\Main", "Name"));
        EXPECT_EQ(ReadBytes(path), damaged); // reading leaves it alone

        ASSERT_TRUE(fresh.SetValue("Software\\Vexa\\Main", "Other", Text("x")));
        EXPECT_EQ(ReadBytes(path + ".damaged"), damaged);
        EXPECT_EQ(Registry(path).QueryValue("Software\\Vexa\\Main", "Other"), Text("x"));
    }
}

TEST_F(RegistryTest, UnreadableFileIsNeverReplaced)
{
    // Unlike a damaged file, this cannot be read, so nobody knows what a write would destroy: the
    // write must fail and leave it in place.
    QDir().mkpath(path); // a folder where the file should be
    EXPECT_FALSE(reg.KeyExists("K"));
    EXPECT_FALSE(reg.SetValue("K", "v", Text("1")));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace

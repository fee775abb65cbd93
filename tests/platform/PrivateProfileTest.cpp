/*
 * Checks how entries of an INI file are read, written and deleted, down to the bytes left on disk.
 * Each test gets a fresh temporary folder and a path in it, puts exact bytes there, calls the
 * profile functions and compares either the value they give or the whole file. Reading is lenient
 * about case, blanks and encoding, while writing must leave alone what it was not asked to change.
 * A file that cannot be understood reads as empty and is moved aside only by the next write.
 */
#include "PrivateProfile.h"

#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Holds the folder and path of one test; the folder and what is in it go when the fixture ends.
class PrivateProfileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Must stay declared after dir, since members are made in the order declared and the path is
    // built from the folder's. This is only a name: no file exists until a test writes one.
    QString file = dir.filePath("test.ini");

    // No test file holds the value "DEF", so getting it back means that the entry was not found,
    // while an empty result means that it is there without a value.
    QString Get(const QString &section, const QString &key, const QString &def = "DEF")
    {
        return GetPrivateProfileString(section, key, def, file);
    }
};

TEST_F(PrivateProfileTest, ReadingRules)
{
    // One file holds the odd forms together: an entry before any section, CRLF and LF line ends
    // mixed, a section name that comes twice, and a last line without a break.
    WriteBytes(file, "top=before any section\r\n"
                     "[Main]\r\n"
                     "  Country = 31;32  \r\n"
                     "Quoted=\"  padded  \"\r\n"
                     "Single='x'\r\n"
                     "Half=\"x\r\n"
                     "Empty=\r\n"
                     "NoEquals\r\n"
                     "Url=http://a/b?c=d\r\n"
                     "; comment=not special\r\n"
                     "[ Other ]\n"
                     "Country=99\n"
                     "[main]\r\n"
                     "Late=second section of the name\r\n"
                     "[Last]\r\n"
                     "Tail=no line break");
    const struct
    {
        const char *section, *key, *expected;
    } cases[] = {
        {"main", "COUNTRY", "31;32"}, // case and blanks ignored
        {" Main ", " Country ", "31;32"},
        {"Main", "Quoted", "  padded  "}, // one pair of quotes removed
        {"Main", "Single", "x"},
        {"Main", "Half", "\"x"},
        {"Main", "Empty", ""}, // an empty entry is no missing one
        {"Main", "NoEquals", "DEF"},
        {"Main", "Url", "http://a/b?c=d"},
        {"Main", "; comment", "not special"},
        {"other", "country", "99"}, // LF-only lines
        {"Main", "Late", "DEF"},    // only the first section of a name counts
        {"Main", "top", "DEF"},
        {"Last", "Tail", "no line break"},
        {"Missing", "Country", "DEF"},
        {"", "top", "DEF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << "/" << c.key;
    // The last argument bounds the result in characters, and the default is cut as well: "31;32"
    // gives "31;" and "default" gives "def".
    EXPECT_EQ(GetPrivateProfileString("Main", "Country", "", file, 3), "31;");
    EXPECT_EQ(GetPrivateProfileString("Main", "Missing", "default", file, 3), "def");
    EXPECT_EQ(GetPrivateProfileString("Main", "Country", "d", dir.filePath("none.ini")), "d");
}

TEST_F(PrivateProfileTest, EncodingsAreRecognised)
{
    // The UTF-16 samples hold zero bytes, so their length of 20 is given; taken as plain C strings
    // they would end at the first zero.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\xE2\x82\xAC\xC5\x91\r\n"},
        {"UTF-8 without mark", "[S]\r\nk=\xC3\xA9\xE2\x82\xAC\xC5\x91\r\n"},
        {"UTF-16LE", QByteArray("\xFF\xFE[\0S\0]\0\n\0k\0=\0\xE9\0\xAC\x20\x51\x01", 20)},
        {"UTF-16BE", QByteArray("\xFE\xFF\0[\0S\0]\0\n\0k\0=\0\xE9\x20\xAC\x01\x51", 20)},
    };
    for (const auto &c : cases) {
        WriteBytes(file, c.bytes);
        EXPECT_EQ(Get("s", "K"), QString::fromUtf8("é€ő")) << c.name;
    }
    // In UTF-8, E9 opens a sequence of three bytes, but only one continuation byte follows before
    // the line break, so the text cannot be UTF-8.
    WriteBytes(file, "[S]\r\nk=\xE9\x80\r\n"); // not UTF-8: Windows-1252
    EXPECT_EQ(Get("S", "k"), QString::fromUtf8("é€"));
}

TEST_F(PrivateProfileTest, NumbersAreReadAsTheServiceReadsThem)
{
    // Digits count up to the first other character, so "12abc" gives 12 and "0x10" gives 0. Text
    // without a number gives 0 and not the default, which is for empty and missing entries.
    // 4294967297 is 2^32 + 1 and wraps to 1.
    WriteBytes(file, "[N]\r\na=12\r\nb=12abc\r\nc=abc\r\nd=-5\r\ne= +7 \r\nf=\r\ng=4294967297\r\nh=0x10\r\n");
    const struct
    {
        const char *key;
        // The result is unsigned, so -5 comes back as 4294967291 and the default -1 as 4294967295.
        quint32 expected;
    } cases[] = {
        {"a", 12},
        {"b", 12},
        {"c", 0},
        {"d", quint32(-5)},
        {"e", 7},
        {"f", quint32(-1)}, // empty: the default
        {"g", 1},           // modulo 2^32
        {"h", 0},           // decimal only
        {"missing", quint32(-1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPrivateProfileInt("n", c.key, -1, file), c.expected) << c.key;
}

TEST_F(PrivateProfileTest, WritingCreatesAndEditsInPlace)
{
    // Neither file nor section exists yet: the write makes both, with CRLF line ends and a file
    // only its owner can read.
    ASSERT_TRUE(WritePrivateProfileString("Options", "UTF8", "1", file));
    EXPECT_EQ(ReadBytes(file), "[Options]\r\nUTF8=1\r\n");
    EXPECT_EQ(FileMode(file), 0600);

    WriteBytes(file, "; my settings\r\n"
                     "[A]\r\n"
                     "One = 1\r\n"
                     "\r\n"
                     "[B]\n"
                     "x=1");
    // Only what follows the equals sign is replaced: "One = 1" becomes "One =first", with the
    // key's own spelling and the blank before the sign kept.
    ASSERT_TRUE(WritePrivateProfileString("a", "ONE", "first", file));
    // A new entry goes after the last filled line of its section, so the blank line that sets off
    // [B] stays below it.
    ASSERT_TRUE(WritePrivateProfileString("A", "Two", "", file));
    // The last line has no break, so one is added before "y=2"; without it both entries would run
    // together. New lines end in CRLF even where the section header ends in LF.
    ASSERT_TRUE(WritePrivateProfileString("B", "y", "2", file));
    ASSERT_TRUE(WritePrivateProfileString("New", "k", "v", file));
    EXPECT_EQ(ReadBytes(file), "; my settings\r\n"
                               "[A]\r\n"
                               "One =first\r\n"
                               "Two=\r\n"
                               "\r\n"
                               "[B]\n"
                               "x=1\r\n"
                               "y=2\r\n"
                               "[New]\r\n"
                               "k=v\r\n");
    EXPECT_EQ(Get("A", "Two"), "");
    // Without a bound in the call, a value of 5000 characters must come back uncut.
    const QString longValue(5000, u'x');
    ASSERT_TRUE(WritePrivateProfileString("A", "Long", longValue, file));
    EXPECT_EQ(Get("A", "Long"), longValue);
}

TEST_F(PrivateProfileTest, WritingKeepsTheEncodingAndLosesNoCharacter)
{
    // The value is given as UTF-8 and decoded before the call, while before and after are the
    // file's raw bytes. In the second case ő has no place in Windows-1252, so the whole file is
    // converted: the old é goes from E9 to C3 A9 and a mark is put in front.
    const struct
    {
        const char *name;
        QByteArray before, value, after;
    } cases[] = {
        {"Windows-1252 stays", "[S]\r\nk=\xE9\r\n", "\xE2\x82\xAC", "[S]\r\nk=\xE9\r\nv=\x80\r\n"},
        {"Windows-1252 that cannot hold the value becomes UTF-8", "[S]\r\nk=\xE9\r\n", "\xC5\x91",
         "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\nv=\xC5\x91\r\n"},
        {"UTF-8 with mark stays", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "\xC3\xA9",
         "\xEF\xBB\xBF[S]\r\nk=1\r\nv=\xC3\xA9\r\n"},
        {"UTF-8 without mark stays", "[S]\r\nk=\xC3\xA9\r\n", "\xC3\xA9",
         "[S]\r\nk=\xC3\xA9\r\nv=\xC3\xA9\r\n"},
        {"UTF-16LE stays", QByteArray("\xFF\xFE[\0S\0]\0", 8), "\xC5\x91",
         QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0v\0=\0\x51\x01\r\0\n\0", 22)},
    };
    for (const auto &c : cases) {
        WriteBytes(file, c.before);
        ASSERT_TRUE(WritePrivateProfileString("S", "v", QString::fromUtf8(c.value), file)) << c.name;
        // Reading the value back would not show a lost mark or a changed encoding, so the bytes
        // are compared.
        EXPECT_EQ(ReadBytes(file), c.after) << c.name;
    }
}

TEST_F(PrivateProfileTest, EntriesThatWouldNotReadBackAreRefused)
{
    WriteBytes(file, "[S]\r\nk=1\r\n");
    // Written as it stands, this value would read back as a new section [Main] with an entry of
    // its own.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "2\r\n[Main]\r\nVexaDocs=/", file));
    EXPECT_FALSE(WritePrivateProfileString("S\n[T]", "k", "2", file));
    // This line would be "a=b=2" and read back as key "a" with the value "b=2".
    EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "2", file));
    // A key in brackets would stand in the file like a section header.
    EXPECT_FALSE(WritePrivateProfileString("S", "[k]", "2", file));
    // Blanks around a key are ignored in reading, so nothing would be left of this name.
    EXPECT_FALSE(WritePrivateProfileString("S", " ", "2", file));
    EXPECT_EQ(ReadBytes(file), "[S]\r\nk=1\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "1", dir.filePath("no/such/folder.ini")));
}

TEST_F(PrivateProfileTest, DamagedFileReadsAsEmptyAndIsKeptAside)
{
    const QByteArray zeroed(64, '\0'); // what a crash can leave of a file
    // Five bytes: the mark, one whole character and half of the next, so the file ends inside a
    // 16-bit unit.
    const QByteArray oddUtf16("\xFF\xFE[\0S", 5);
    for (const QByteArray &damaged : {zeroed, oddUtf16, QByteArray("[S]\r\nk=1\0\0\0", 11)}) {
        // Frees the name for this round; a copy left by the round before could otherwise be
        // mistaken for this one's.
        QFile::remove(file + ".damaged");
        WriteBytes(file, damaged);
        // The third sample still shows a readable "k=1" before its zero bytes, yet nothing of it
        // is used: damage discards the file as a whole.
        EXPECT_EQ(Get("S", "k"), "DEF");
        EXPECT_EQ(ReadBytes(file), damaged);
        ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", file));
        EXPECT_EQ(ReadBytes(file + ".damaged"), damaged);
        // The new file holds just the entry written; nothing is carried over from the damaged one.
        EXPECT_EQ(ReadBytes(file), "[S]\r\nk=2\r\n");
    }
}

} // namespace

namespace {

TEST_F(PrivateProfileTest, DeletingASectionTakesEveryOneOfItsNameAndKeepsTheRest)
{
    // The section comes twice, the second time in other case and with blanks inside the brackets.
    // Reading would use only the first, but deleting must take both, or the second would come to
    // light afterwards.
    WriteBytes(file, "top=1\r\n"
                     "[POIsOnMap\\Speed]\r\n"
                     "Speed=/poi/Speed.ov2\r\n"
                     "\r\n"
                     "[Main]\r\n"
                     "Country=31\r\n"
                     "[ poisonmap\\speed ]\r\n"
                     "Late=x\r\n"
                     "[Last]\r\n"
                     "Tail=no line break");
    EXPECT_TRUE(DeletePrivateProfileSection("POIsOnMap\\Speed", file));
    // The blank line goes with its section, while the entry above all sections and the unfinished
    // last line stay byte for byte.
    EXPECT_EQ(ReadBytes(file), "top=1\r\n[Main]\r\nCountry=31\r\n[Last]\r\nTail=no line break");
    // Gone already, or no file at all: nothing to do.
    EXPECT_TRUE(DeletePrivateProfileSection("POIsOnMap\\Speed", file));
    EXPECT_TRUE(DeletePrivateProfileSection("Main", dir.filePath("missing.ini")));
    // Success on a missing file must not come from writing an empty one.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.ini")));
}

} // namespace

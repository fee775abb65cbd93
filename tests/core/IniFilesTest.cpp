#include "IniFiles.h"

#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QByteArray kBom = "\xEF\xBB\xBF";

// Every test uses files of its own folder, so the one-file cache of the UTF-8
// functions never holds a file of another test.
class IniFilesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString a = dir.filePath("a.ini");
    QString b = dir.filePath("b.ini");
};

TEST_F(IniFilesTest, Utf8Reader)
{
    const struct
    {
        QByteArray text;
        const char *section, *key, *expected;
    } cases[] = {
        {"[Main]\r\nCountry=31;32", "main", "COUNTRY", "31;32"},
        {kBom + "[Main]\r\nCountry=31;32\r\n", "Main", "Country", "31;32"},
        {"[Main]\r\nCountry = 31\r\n", "Main", "Country", "DEF"}, // "=" must follow the key
        {"[Main]\r\nKey= value \r\n", "Main", "Key", " value "},  // blanks kept
        {"[Main]\r\nKey=\r\n", "Main", "Key", ""},
        {"[Main]\r\n  Key=1\r\n", "Main", "Key", "DEF"}, // the key must begin its line
        {"[Main]\nA=1\rKey=lone breaks\n", "Main", "Key", "lone breaks"},
        {"[Main]\r\nA=1\r\n[Next]\r\nKey=2\r\n", "Main", "Key", "DEF"},
        {"[\xC3\x89t\xC3\xA9]\r\nKey=x\r\n", "\xC3\xA9t\xC3\xA9", "Key", "DEF"}, // only A-Z fold
        {"x=[Main]\r\nKey=inside a value\r\n", "Main", "Key", "inside a value"},
        {"[Main]\r\nKey=\xC5\x91\r\n", "Main", "Key", "\xC5\x91"},
        {" \r\n\t\r\n", "Main", "Key", "DEF"},
        {"", "Main", "Key", "DEF"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString file = dir.filePath(QString("r%1.ini").arg(n++));
        WriteBytes(file, c.text);
        EXPECT_EQ(GetMyPrivateProfileStringUTF8(QString::fromUtf8(c.section), c.key, "DEF", file),
                  QString::fromUtf8(c.expected))
            << c.text.toStdString();
    }
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("Main", "Key", "DEF", dir.filePath("missing.ini")), "DEF");
}

TEST_F(IniFilesTest, Utf8Writer)
{
    const struct
    {
        const char *name;
        QByteArray before;
        const char *section, *key, *value;
        QByteArray after;
    } cases[] = {
        {"empty file", "", "Options", "UTF8", "1", "[Options]\r\nUTF8=1\r\n"},
        {"replaced before a blank line", "[A]\r\nx=1\r\nKey=old\r\n\r\n[B]\r\ny=2\r\n", "a", "key", "new",
         "[A]\r\nx=1\r\nKey=new\r\n\r\n[B]\r\ny=2\r\n"},
        {"added at the end of a section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n"},
        {"added before the blank line", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"key only in a later section", "[A]\r\nx=1\r\n[B]\r\nk=2\r\n", "A", "k", "9",
         "[A]\r\nx=1\r\nk=9\r\n[B]\r\nk=2\r\n"},
        {"last line without a break", "[A]\r\nx=1", "A", "z", "3", "[A]\r\nx=1\r\nz=3\r\n"},
        {"last value without a break", "[A]\r\nx=1", "A", "x", "2", "[A]\r\nx=2"},
        {"new section after a break", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"new section without a break", "[A]\r\nx=1", "B", "y", "2", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"lone line breaks become CR LF", "[A]\nx=1\ry=2\n", "A", "y", "3", "[A]\r\nx=1\r\ny=3\r\n"},
        {"empty value", "[A]\r\nx=1\r\n", "A", "x", "", "[A]\r\nx=\r\n"},
        {"not UTF-8: read as Windows-1252", "[A]\r\nname=Caf\xE9\r\n", "A", "x", "\xE2\x82\xAC",
         "[A]\r\nname=Caf\xC3\xA9\r\nx=\xE2\x82\xAC\r\n"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString file = dir.filePath(QString("w%1.ini").arg(n++));
        if (!c.before.isEmpty())
            WriteBytes(file, c.before);
        ASSERT_TRUE(WriteMyPrivateProfileStringUTF8(c.section, c.key, QString::fromUtf8(c.value), file))
            << c.name;
        EXPECT_EQ(ReadBytes(file), kBom + c.after) << c.name;
    }
}

TEST_F(IniFilesTest, Utf8WriterOnAnotherFileStartsFromThatFile)
{
    WriteBytes(a, "[A]\r\nx=1\r\n");
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("A", "x", "", a), "1");
    ASSERT_TRUE(WriteMyPrivateProfileStringUTF8("B", "y", "2", b));
    EXPECT_EQ(ReadBytes(b), kBom + "[B]\r\ny=2\r\n");
    ASSERT_TRUE(WriteMyPrivateProfileStringUTF8("A", "z", "3", a));
    EXPECT_EQ(ReadBytes(a), kBom + "[A]\r\nx=1\r\nz=3\r\n");
}

TEST_F(IniFilesTest, Utf8CacheSeesChangesMadeByAnotherProgram)
{
    WriteBytes(a, "[A]\r\nx=1\r\n");
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("A", "x", "", a), "1");
    WriteBytes(a, "[A]\r\nx=22\r\ny=3\r\n"); // edited in place
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("A", "x", "", a), "22");

    ASSERT_TRUE(WriteMyPrivateProfileStringUTF8("A", "z", "4", a));
    WriteBytes(a + ".new", "[A]\r\nx=5\r\n");
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QFile::rename(a + ".new", a)); // replaced
    ASSERT_TRUE(WriteMyPrivateProfileStringUTF8("A", "w", "6", a));
    EXPECT_EQ(ReadBytes(a), kBom + "[A]\r\nx=5\r\nw=6\r\n");

    ASSERT_TRUE(QFile::remove(a));
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("A", "x", "gone", a), "gone");
    ASSERT_TRUE(WriteMyPrivateProfileStringUTF8("A", "v", "7", a));
    EXPECT_EQ(ReadBytes(a), kBom + "[A]\r\nv=7\r\n");
}

TEST_F(IniFilesTest, Utf8WriterRefusesWhatWouldNotReadBack)
{
    WriteBytes(a, "[A]\r\nx=1\r\n");
    EXPECT_FALSE(WriteMyPrivateProfileStringUTF8("A", "x", "1\r\n[Main]\r\ny=2", a));
    EXPECT_FALSE(WriteMyPrivateProfileStringUTF8("A\n", "x", "1", a));
    EXPECT_FALSE(WriteMyPrivateProfileStringUTF8("A", "x", "2", dir.filePath("no/such/folder.ini")));
    EXPECT_EQ(ReadBytes(a), "[A]\r\nx=1\r\n");
    EXPECT_EQ(GetMyPrivateProfileStringUTF8("A", "x", "", a), "1");
}

TEST_F(IniFilesTest, AnsiFamily)
{
    ASSERT_TRUE(WriteMyPrivateProfileStringANSI("POI", "Site", QString(300, u's'), a));
    EXPECT_EQ(GetMyPrivateProfileStringANSI("poi", "site", "", a), QString(259, u's'));
    EXPECT_EQ(GetMyPrivateProfileStringANSI("POI", "None", "def", a), "def");

    WriteBytes(b, "[N]\r\nok=2147483647\r\nneg=-1\r\nbig=2147483648\r\n");
    EXPECT_EQ(GetMyPrivateProfileIntANSI("N", "ok", 0, b), 2147483647);
    EXPECT_EQ(GetMyPrivateProfileIntANSI("N", "missing", 5, b), 5);
    EXPECT_THROW(GetMyPrivateProfileIntANSI("N", "neg", 0, b), std::range_error);
    EXPECT_THROW(GetMyPrivateProfileIntANSI("N", "big", 0, b), std::range_error);
}

} // namespace

#include "TextFiles.h"

#include "FileLineViews.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kTextBom = "\xEF\xBB\xBF";
const QString kPreamble = QString::fromLatin1("\xEF\xBB\xBF"); // the mark read in Windows-1252

class TextFilesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        PadDocCaption = dir.path() + "/";
        UTF8PreAmbule = kPreamble;
    }
    void TearDown() override
    {
        PadDocCaption.clear();
        UTF8PreAmbule.clear();
    }
    QString Fixture(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
};

// The lines a FileLineWalk gives, checked against its count.
QStringList WalkedLines(const QString &path)
{
    const FileLineWalk walk(path);
    QStringList lines;
    walk.forEach([&](QStringView line) {
        lines += line.toString();
        return true;
    });
    EXPECT_EQ(walk.lineCount(), lines.size()) << qPrintable(path);
    return lines;
}

QByteArray Utf16(const QString &text, bool littleEndian)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    }
    return out;
}

// How each reader decides a file's encoding. A UTF-8 file needs neither a
// byte-order mark nor a declaration: valid UTF-8 that holds a letter outside
// ASCII is read as UTF-8, also when it holds line breaks or other ASCII.
TEST_F(TextFilesTest, EncodingDecisions)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool force;
        bool utf8Encoded;
        QString text;  // OpenFileForText, without its final extra CR LF
        QString lines; // OpenFileForLines, as list text
    } cases[] = {
        {"a.txt", "\xC3\xA9\xC3\xA8", false, true, U("éè\r\n"), U("éè\r\n")},
        {"b.txt", "\xC3\xA9\xC3\xA8\r\n", false, true, U("éè\r\n"), U("éè\r\n")},
        {"c.txt",
         "Stra\xC3\x9F"
         "e 1\nCaf\xC3\xA9\n",
         false, true, U("Straße 1\r\nCafé\r\n"), U("Straße 1\r\nCafé\r\n")},
        {"d.txt", "caf\xE9\r\n", false, false, U("café\r\n"), U("café\r\n")},
        {"e.txt", "caf\xE9", true, false, U("café\r\n"), U("café\r\n")}, // forced, but no UTF-8
        {"f.txt", kTextBom + "caf\xC3\xA9", false, true, U("café\r\n"), U("café\r\n")},
        // UTF-16 is read by its byte-order mark, by every reader
        {"g.txt", Utf16(U("é\r\nΩ"), true), false, true, U("é\r\nΩ\r\n"), U("é\r\nΩ\r\n")},
        {"h.txt", Utf16(U("é"), false), false, true, U("é\r\n"), U("é\r\n")},
        // ".xml" and declarations change nothing that the bytes do not already decide
        {"i.XML", "<a>caf\xE9</a>", false, false, U("<a>café</a>\r\n"), U("<a>café</a>\r\n")},
        {"j.XML", "<a>caf\xC3\xA9</a>", false, true, U("<a>café</a>\r\n"), U("<a>café</a>\r\n")},
        {"k.xml", "<?xml encoding=\"UTF-8\"?><a/>", false, true, U("<?xml encoding=\"UTF-8\"?><a/>\r\n"),
         U("<?xml encoding=\"UTF-8\"?><a/>\r\n")},
        {"l.xml", "<?xml encoding='UTF-8'?>caf\xE9", false, false, U("<?xml encoding='UTF-8'?>café\r\n"),
         U("<?xml encoding='UTF-8'?>café\r\n")},
        {"m.txt", kTextBom, false, true, U(""), U("")},
        {"n.txt", "a\r\nb", false, false, U("a\r\nb\r\n"), U("a\r\nb\r\n")},
        {"o.txt", "a\rb\nc\r\n\r\n", false, false, U("a\r\nb\r\nc\r\n\r\n"), U("a\r\nb\r\nc\r\n\r\n")},
        {"p.txt", "", false, false, U(""), U("")},
    };
    for (const auto &c : cases) {
        const QString path = Fixture(c.name, c.bytes);
        EXPECT_EQ(IsUtf8Encoded(path), c.utf8Encoded) << c.name;
        EXPECT_EQ(OpenFileForText(path, c.force), c.text + "\r\n") << c.name;
        EXPECT_EQ(LinesText(OpenFileForLines(path)), c.lines) << c.name;
        EXPECT_EQ(WalkedLines(path), OpenFileForLines(path)) << c.name;
    }
}

// Every kind of line break of an ASCII file becomes CR LF, a CR LF pair one
// break, whatever the file declares.
TEST_F(TextFilesTest, AsciiLineBreaksBecomeCrLf)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString text; // OpenFileForText, without its final extra CR LF
    } cases[] = {
        {"q.txt", "\nx\r\r\ny\r", "\r\nx\r\n\r\ny\r\n"},
        {"r.txt", "\n\n\r\r", "\r\n\r\n\r\n\r\n"},
        {"s.kml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\tb</a>", "<?xml version=\"1.0\" "
                                                                      "encoding=\"UTF-8\"?>\r\n<a>\tb</a>\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OpenFileForText(Fixture(c.name, c.bytes), false), c.text + "\r\n") << c.name;
}

TEST_F(TextFilesTest, AFileOfOnlyAByteOrderMarkHoldsNoLines)
{
    const QString path = Fixture("bom.txt", kTextBom);
    EXPECT_TRUE(OpenFileForLines(path).isEmpty());
    // Before the marker is known, its reading in the ANSI code page is a line.
    UTF8PreAmbule.clear();
    EXPECT_EQ(OpenFileForLines(path), QStringList{kPreamble});
}

// A file of several megabytes is decoded a piece at a time: its lines are
// those of the whole text whatever falls on a piece's edge (every line here
// begins with the character a byte-order mark decodes to, each kind of line
// break comes, one line is longer than a piece), and a byte that is no UTF-8
// near the end still makes the whole file read in the ANSI code page.
// A file of several megabytes after a byte-order mark: lines that begin
// with `begin`, each kind of line break, one line longer than a piece, and
// `end` near the end.
QByteArray LargeLines(const QByteArray &begin, const QByteArray &end)
{
    QByteArray bytes = kTextBom;
    const char *const breaks[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
    for (int i = 0; bytes.size() < 3 * (1 << 20); ++i)
        bytes += begin + QByteArray::number(i) + QByteArray(i % 97, 'x') + breaks[i % 4];
    return bytes + QByteArray((1 << 20) + 5, 'y') + "\n" + end + "\r\nlast";
}

TEST_F(TextFilesTest, ALargeFileGivesTheLinesOfItsWholeText)
{
    const auto lines = LargeLines;
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool utf8Encoded;
    } cases[] = {
        {"ascii.txt", lines("a", "z"), true},
        {"utf8.txt", lines(kTextBom + "caf\xC3\xA9", "\xC3\xA9"), true},
        {"broken.txt", lines(kTextBom + "caf\xC3\xA9", "\xC3"), true},
        {"ansi.txt", lines("caf\xE9", "\xE9").mid(3), false},
    };
    for (const auto &c : cases) {
        const QString path = Fixture(c.name, c.bytes);
        const QStringList whole = OpenFileForLines(path);
        ASSERT_GT(whole.size(), 20000) << c.name;
        EXPECT_EQ(WalkedLines(path), whole) << c.name;
        EXPECT_EQ(FileLineWalk(path).utf8Encoded(), c.utf8Encoded) << c.name;
    }
    // The reading of the broken file is the ANSI code page's.
    EXPECT_TRUE(OpenFileForLines(Fixture("broken.txt", cases[2].bytes)).first().startsWith(kPreamble));
}

// The pieces of a file's text, joined, are the text OpenFileAsText gives,
// whatever the file's decoding: a large file comes in several pieces, each
// but the last ending with a line's CR LF (a byte that is no UTF-8 after a
// UTF-8 mark reads as a replacement character there, as in the whole text).
TEST_F(TextFilesTest, ALargeFileGivesItsWholeTextInPieces)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool pieces;
    } cases[] = {
        {"ascii.txt", LargeLines("a", "z").mid(3), true},
        {"marked.txt", LargeLines("a", "z"), true},
        {"utf8.txt", LargeLines(kTextBom + "caf\xC3\xA9", "\xC3\xA9"), true},
        {"broken.txt", LargeLines(kTextBom + "caf\xC3\xA9", "\xC3"), true},
        {"ansi.txt", LargeLines("caf\xE9", "\xE9").mid(3), true},
        {"utf16.txt", Utf16(U("caf\u00e9\nx\r"), true) + QByteArray(1 << 19, 'a'), false},
        {"small.txt", "caf\xE9\ra\r\n\n", false},
        {"empty.txt", "", false},
    };
    for (const auto &c : cases) {
        const QString path = Fixture(c.name, c.bytes);
        FileTextPieces pieces(path);
        EXPECT_EQ(pieces.byteCount(), c.bytes.size()) << c.name;
        EXPECT_EQ(pieces.lineCount(), OpenFileForLines(path).size()) << c.name;
        QString joined, piece;
        int count = 0;
        while (pieces.next(&piece)) {
            if (count++ > 0)
                EXPECT_TRUE(joined.endsWith(u"\r\n")) << c.name;
            joined += piece;
        }
        EXPECT_TRUE(piece.isEmpty()) << c.name;
        EXPECT_EQ(count > 1, c.pieces) << c.name;
        EXPECT_EQ(joined, OpenFileAsText(path)) << c.name;
    }
    EXPECT_TRUE(OpenFileAsText(Fixture("broken.txt", cases[3].bytes)).endsWith(u"\uFFFD\r\nlast\r\n\r\n"));
}

TEST(Utf8Detection, MemoryRule)
{
    const struct
    {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"", false},
        {"plain ASCII\r\n", false},
        {"\xC3\xA9", true},
        {"a\xC3\xA9\r\n", true},
        {"\xF0\x9F\x98\x80", true},
        {"caf\xE9", false},          // Windows-1252
        {"\xC3", false},             // cut off at the end
        {"\xC3\x28", false},         // no trail byte
        {"\xC0\x80", false},         // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsUTF8Memory(c.bytes.constData(), c.bytes.size()), c.utf8) << c.bytes.toHex().toStdString();

    const int lengths[][2] = {{0x41, 1}, {0xC3, 2}, {0xE2, 3}, {0xF0, 4}, {0x80, -1}, {0xF8, -1}, {0xFF, -1}};
    for (const auto &l : lengths)
        EXPECT_EQ(UTF8CharLength(quint8(l[0])), l[1]) << l[0];
    EXPECT_TRUE(UTF8IsTrailChar(0x80));
    EXPECT_TRUE(UTF8IsTrailChar(0xBF));
    EXPECT_FALSE(UTF8IsTrailChar(0xC0));
    EXPECT_FALSE(UTF8IsTrailChar(0x7F));
}

TEST_F(TextFilesTest, MissingAndUnreadableFiles)
{
    const QString missing = dir.filePath("none.txt");
    EXPECT_FALSE(IsUtf8Encoded(missing));
    EXPECT_THROW(OpenFileForText(missing), FileError);
    EXPECT_THROW(OpenFileForLines(missing), FileError);
    EXPECT_EQ(OpenFileForBinary(missing), QString());
    QDir(dir.path()).mkdir("folder");
    EXPECT_THROW(OpenFileForBinary(dir.filePath("folder")), FileError);
    EXPECT_THROW(OpenFileForText(dir.filePath("folder")), FileError);
}

TEST_F(TextFilesTest, EachVariantFillsItsOwnList)
{
    const QString one = Fixture("1.txt", "one\r\n");
    const QString two = Fixture("2.txt", "two\r\n");
    QStringList &first = OpenFileForLines(one);
    EXPECT_EQ(&first, &myFileOpenLines);
    EXPECT_EQ(&OpenFileForLines2(two), &myFileOpenLines2);
    EXPECT_EQ(&OpenFileForLines5(two), &myFileOpenLines5);
    EXPECT_EQ(first, QStringList{"one"});
    OpenFileForText3(two);
    OpenFileForText4(two);
    EXPECT_EQ(first, QStringList{"one"});
    EXPECT_EQ(myFileOpenLines3, QStringList{"two"});
    EXPECT_EQ(myFileOpenLines4, QStringList{"two"});
    OpenFileForText(two); // shares the list with OpenFileForLines
    EXPECT_EQ(first, QStringList{"two"});
}

TEST_F(TextFilesTest, BinaryFileGivesOneCharacterPerByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = OpenFileForBinary(Fixture("all.bin", all + all));
    ASSERT_EQ(text.size(), 512);
    for (int i = 0; i < 512; ++i)
        EXPECT_EQ(CharToInt(text.mid(i, 1)), i % 256) << i;
    EXPECT_EQ(CharToInt(text.mid(0x56, 4)), 0x59585756);
}

TEST_F(TextFilesTest, SaveInProperFormat)
{
    QFile::remove(platform::Registry::DefaultFilePath());
    const QString path = dir.filePath("out.txt");
    const QString text = U("Café Ω\nline");
    const struct
    {
        const char *setting; // Options/UTF8, nullptr = missing
        int mode;
        QByteArray bytes;
    } cases[] = {
        {nullptr, 1, kTextBom + "Caf\xC3\xA9 \xCE\xA9\nline"}, {nullptr, 2, "Caf\xE9 ?\nline"},
        {nullptr, 0, kTextBom + "Caf\xC3\xA9 \xCE\xA9\nline"}, {"0", 0, "Caf\xE9 ?\nline"},
        {"1", 0, kTextBom + "Caf\xC3\xA9 \xCE\xA9\nline"},
    };
    for (const auto &c : cases) {
        if (c.setting) {
            ASSERT_TRUE(WriteMyProfileString("Options", "UTF8", c.setting));
        }
        EXPECT_TRUE(SaveFileInProperFormat(path, text, c.mode)) << c.mode;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.mode << (c.setting ? c.setting : "-");
    }
    EXPECT_EQ(OpenFileForText(path), U("Café Ω\r\nline\r\n\r\n")) << "what was written reads back";
    EXPECT_FALSE(SaveFileInProperFormat(path, "x", 3));
    EXPECT_FALSE(SaveFileInProperFormat(dir.filePath("missing/out.txt"), "x", 1));
    QFile::remove(platform::Registry::DefaultFilePath());
}

// A write that fails part-way reports failure and keeps the old file, although
// a file of that name still exists afterwards.
TEST_F(TextFilesTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    const QString path = Fixture("route.itn", "old content");
    {
        FileSizeLimit fullDisk(4096);
        EXPECT_FALSE(SaveFileInProperFormat(path, QString(100000, u'x'), 2));
    }
    EXPECT_EQ(ReadBytes(path), "old content");
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"route.itn"});
}

TEST_F(TextFilesTest, Utf8PreambleMarker)
{
    UTF8PreAmbule.clear();
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("UTF8Code.txt\" cannot be found.", MsgBox::IdOk);
        EXPECT_EQ(GetUTF8PreAmbule(), kPreamble);
        EXPECT_TRUE(dialogs.messagesShown().value(0).startsWith("The file \"" + PadDocCaption));
    }
    Fixture("UTF8Code.txt", kTextBom + "UTF-8\r\nsecond line");
    EXPECT_EQ(GetUTF8PreAmbule(), kPreamble);
    Fixture("UTF8Code.txt", "\xE2\x80\x9A\xC3\x84\xC3\xB6\r\n"); // the mark as another code page shows it
    EXPECT_EQ(GetUTF8PreAmbule(), U("â€š"));
    EXPECT_EQ(UTF8PreAmbule, U("â€š"));
}

TEST(TextEncodings, StringNeedsUtf8)
{
    EXPECT_FALSE(isStringUTF8(U("Prix 5 € à Zürich")));
    EXPECT_FALSE(isStringUTF8(""));
    EXPECT_TRUE(isStringUTF8(U("Ωμέγα")));
    EXPECT_TRUE(isStringUTF8(U("Москва")));
}

TEST(TextEncodings, CodePageConversions)
{
    // Characters that stand for the bytes of UTF-8 become the text they encode.
    EXPECT_EQ(WideStringToUTF8String(U("CafÃ©"), 1252).toString(), U("Café"));
    EXPECT_EQ(WideStringToUTF8String(U("Caf\u00E9"), 1252).toString(), U("Caf\uFFFD"));
    EXPECT_EQ(WideStringToUTF8String(U("Ω"), CodePageString::Utf8).toString(), U("Ω"));
    // Composed characters are folded first, so they survive Windows-1252.
    EXPECT_EQ(WideStringToAnsiString(U("Cafe\u0301"), 1252).toString(), U("Café"));
    EXPECT_EQ(WideStringToAnsiString(U("Ω€"), 1252).bytes, QByteArray("?\x80"));
    EXPECT_TRUE(WideStringToAnsiString("", 1252).bytes.isEmpty());
    EXPECT_EQ(WideStringToUTF8String("", 1252).codePage, CodePageString::Utf8);
}

TEST(BinaryText, IntToCharAndBack)
{
    const QString c = IntToChar(0x7F123456);
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0].unicode(), 0x56);
    EXPECT_EQ(c[1].unicode(), 0x34);
    EXPECT_EQ(c[2].unicode(), 0x12);
    EXPECT_EQ(c[3].unicode(), 0x7F);
    const QString m2 = IntToChar(-2);
    EXPECT_EQ(m2[0].unicode(), 0xFE);
    EXPECT_EQ(m2[3].unicode(), 0xFF);
    EXPECT_EQ(IntToChar(0), QString(4, QChar(u'\0')));
    for (qint32 n : std::initializer_list<qint32>{0, 1, -1, -2, 127, 128, 255, 256, qint32(0x80808080),
                                                  INT32_MIN, INT32_MAX, 0x00819D8F})
        EXPECT_EQ(CharToInt(IntToChar(n)), n) << n;
}

TEST(BinaryText, CharToIntPadsShortTexts)
{
    EXPECT_EQ(CharToInt(QString(QChar(0x20AC))), 128); // euro sign is byte 0x80
    EXPECT_EQ(CharToInt(QString("\x01\x02")), 0x0201);
    EXPECT_EQ(CharToInt(""), 0);
}

TEST(XmlSection, ContentOfTheFirstElement)
{
    const char *gpx = "<gpx>\r\n<wpt lat=\"52.1\" lon=\"5.2\">\r\n  <name>A</name>\r\n</wpt>\r\n"
                      "<wpt lat=\"1\" lon=\"2\"><name>B</name></wpt>\r\n</gpx>";
    const struct
    {
        const char *tag;
        const char *text;
        const char *expected;
    } cases[] = {
        {"wpt", gpx, "lat=\"52.1\" lon=\"5.2\">  <name>A</name>"},
        {"WPT", gpx, "lat=\"52.1\" lon=\"5.2\">  <name>A</name>"},
        {"waypoint", "<waypoint id=\"3\"\r\n importance=\"1\" />", "id=\"3\" importance=\"1\""},
        {"wpt", "<wpt lat=\"1\"><name>A</name></wpt><br/>", "lat=\"1\"><name>A</name></wpt><br"},
        {"id", "<ID>\r\n 42 \r\n</id>", "42"},
        {"id", "<id>1</id><id x=\"2\"/>", "1"}, // both kinds: the first element counts
        {"id", "<id x=\"2\"/><id>1</id>", "x=\"2\""},
        {"id", "<id>42", ""},
        {"wpt", "<wpt lat=\"1\">", ""},
        {"id", "<idx>5</idx>", ""},
        {"name", gpx, "A"},
        {"rte", gpx, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetSection(c.tag, U(c.text)), U(c.expected)) << c.tag << " in " << c.text;
}

} // namespace

/*
 * Checks the packed page files that the map pages come from, and the archive reader that unpacks
 * them. The first tests read the installed archives and loose pages and compare their names,
 * markers and fields with the program's own lists. The later tests write small archives into a
 * temporary folder, some then altered byte by byte, and look at what opening, reading, extracting
 * and refreshing report and what they leave on disk. Each test works with its own reader and
 * folder, so their order does not matter. The last one reads in a child process, because it lowers
 * that process's memory limit.
 */
#include "BrowserRules.h"
#include "PageFiles.h"
#include "PageResources.h"
#include "ZipArchive.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

// Uses EXPECT because googletest's ASSERT only works in functions that return void; after a failed
// open the caller still gets a list, and its own comparison then fails too.
QStringList Entries(const QString &archive)
{
    ZipArchive zip;
    EXPECT_TRUE(zip.open(archive)) << qPrintable(archive);
    return zip.entryNames();
}

// The short circuit keeps read from running on an archive that did not open; the failure is
// recorded and data goes back empty.
QByteArray Entry(const QString &archive, const QString &name)
{
    ZipArchive zip;
    QByteArray data;
    EXPECT_TRUE(zip.open(archive) && zip.read(zip.find(name), &data)) << qPrintable(name);
    return data;
}

TEST(PageArchives, PageArchiveHoldsEveryUnpackedName)
{
    const QStringList entries = Entries(ShareFile("Vexa_6.vxa"));
    // Lists compare element by element, so the order of the entries in the archive must match as
    // well.
    EXPECT_EQ(entries, PageArchiveNames());
    EXPECT_EQ(PageArchiveNames().size(), 103);
    // Comparing the lists alone would accept a name that stands twice in both; the set drops
    // repeats, so 103 here means 103 different names.
    EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()).size(), 103);
}

TEST(PageArchives, ArrowAndMarkerArchives)
{
    QStringList arrows;
    // Steps of 3 from 0 to 117 give 40 names, dir_0.png to dir_117.png, in order of number:
    // dir_3.png comes before dir_12.png, which sorting by text would turn round.
    for (int n = 0; n < 120; n += 3)
        arrows << QString("dir_%1.png").arg(n);
    EXPECT_EQ(Entries(ShareFile("Vexa_dir.vxa")), arrows);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Entries(ShareFile(QString("Vexa_wp_%1.vxa").arg(k))), WaypointImageNames()) << k;
    // The sets differ from each other.
    EXPECT_NE(Entry(ShareFile("Vexa_wp_1.vxa"), "waypoint.png"),
              Entry(ShareFile("Vexa_wp_2.vxa"), "waypoint.png"));
}

TEST(PageArchives, TabTemplateCarriesTheMarkersThatTheProgramFills)
{
    // Latin-1 turns each byte into one character and cannot fail, which is enough to find plain
    // ASCII markers whatever else the page holds.
    const QString page = QString::fromLatin1(Entry(ShareFile("Vexa_6.vxa"), "Vexa.html"));
    // The markers are compared letter for letter, so a change of spacing or of the order of
    // attributes in the template fails here even if a browser would show the same page.
    for (const char *marker : {"var XXXXX;", R"(<script type="text/javascript" src="Vexa_Map.js"></script>)",
                               R"(<input type="text" size="20" name="maptype" id="maptype" value="" />)",
                               R"(body bgcolor="#EEEEEE")", "frmContent_1"})
        EXPECT_TRUE(page.contains(marker)) << marker;
    // The script in the archive carries the map library for the map mode.
    EXPECT_TRUE(Entry(ShareFile("Vexa_6.vxa"), "Vexa_Map.js").contains("window.vexaLoadLeaflet = function"));
}

TEST(PageArchives, SinglePagesCarryTheirInsertionTagAndVariables)
{
    // These two pages are loose files in the share folder, not entries of an archive, and so are
    // read directly.
    for (const char *name : {"Vexa_tracks_OSM.html", "Vexa_sv.html"}) {
        QFile file(ShareFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray page = file.readAll();
        EXPECT_TRUE(page.contains(R"(<form name="frmContent_1" id="frmContent_1">)")) << name;
        EXPECT_TRUE(page.contains("var XXXXX;")) << name;
    }
}

// Every field and form of the list is declared in its page, as the program's
// check expects: name="..." in the page text; and the program takes every
// page of the list for one of its own, which alone it writes to.
TEST(PageArchives, PagesDeclareEveryListedField)
{
    // Each line of the list has three words: the page, the kind of element and its name.
    QFile list(PageSource("fields.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    int count = 0;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(f.size(), 3) << qPrintable(line);
        QByteArray text;
        // Vexa.html is taken from the archive, since that copy is the one unpacked; each other
        // page named in the list is a file of its own.
        if (f[0] == "Vexa.html") {
            text = Entry(ShareFile("Vexa_6.vxa"), "Vexa.html");
        } else {
            QFile page(ShareFile(f[0]));
            ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << qPrintable(f[0]);
            text = page.readAll();
        }
        // The kind "form" asks for the whole start of a form tag, any other kind only for the name
        // attribute. The closing quote is part of the search, so a field "lat" is not found in a
        // page that only has "latitude".
        const QByteArray tag = (f[1] == "form" ? "<form name=\"" : "name=\"") + f[2].toUtf8() + "\"";
        EXPECT_TRUE(text.contains(tag)) << qPrintable(line);
        EXPECT_TRUE(IsChannelPage(QString::fromUtf8(text))) << qPrintable(f[0]);
        ++count;
    }
    // Without a lower bound, an empty list would pass the loop with nothing checked.
    EXPECT_GT(count, 100);
}

// The name alone is judged, nothing on disk. Both kinds of slash, a drive colon, a line break, the
// dot names and the empty name are refused; a space is allowed. "sub/x.txt" is refused though it
// would stay below the folder, because entries are unpacked flat.
TEST(ZipExtraction, PlainNamesOnly)
{
    struct Case
    {
        const char *name;
        bool safe;
    };
    for (const Case &c :
         {Case{"add.gif", true}, Case{"Vexa.html", true}, Case{"a b.txt", true}, Case{"../evil.txt", false},
          Case{"/etc/passwd", false}, Case{"sub/x.txt", false}, Case{"a\\b.txt", false}, Case{"..", false},
          Case{".", false}, Case{"", false}, Case{"C:x.txt", false}, Case{"a\nb", false}})
        EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST(ZipExtraction, RefusedEntriesWriteNothingOutsideTheFolder)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("test.vxa");
    // The sub folder exists beforehand, so that sub/inner.txt can be missing later only because it
    // was refused, not because its folder was absent.
    QDir(dir.path()).mkpath("target/sub");
    ASSERT_TRUE(WriteZipArchive(
        archive, {{"../evil.txt", "x"}, {"sub/inner.txt", "x"}, {"/abs.txt", "x"}, {"ok.txt", "fine"}}));
    ZipArchive zip;
    ASSERT_TRUE(zip.open(archive));
    const QString target = dir.filePath("target");
    QString error;
    // Seen from target this name leads to evil.txt in the temporary folder itself, which is where
    // the check below looks for it.
    EXPECT_FALSE(zip.extract(zip.find("../evil.txt"), target, &error));
    EXPECT_TRUE(error.contains("refused"));
    EXPECT_FALSE(zip.extract(zip.find("sub/inner.txt"), target));
    EXPECT_FALSE(zip.extract(zip.find("/abs.txt"), target));
    EXPECT_TRUE(zip.extract(zip.find("OK.TXT"), target)); // looked up in any letter case
    EXPECT_FALSE(QFile::exists(dir.filePath("evil.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("target/sub/inner.txt")));
    // The file gets the name stored in the archive, ok.txt, and not the spelling it was looked up
    // with.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{"ok.txt"});
}

TEST(ZipExtraction, ReplacesReadOnlyFilesAndNeverFollowsLinks)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("test.vxa");
    ASSERT_TRUE(WriteZipArchive(archive, {{"a.txt", "new"}, {"b.txt", "new"}}));
    QDir(dir.path()).mkpath("target");
    const QString a = dir.filePath("target/a.txt");
    {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Without write permission the old file cannot simply be opened and overwritten by an ordinary
    // user; extraction has to put a new file in its place.
    QFile::setPermissions(a, QFile::ReadOwner);
    const QString outside = dir.filePath("outside.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // Writing through this link would change outside.txt, so its "keep" must survive while b.txt
    // becomes an ordinary file.
    ASSERT_TRUE(QFile::link(outside, dir.filePath("target/b.txt")));
    ZipArchive zip;
    ASSERT_TRUE(zip.open(archive));
    EXPECT_TRUE(zip.extract(zip.find("a.txt"), dir.filePath("target")));
    EXPECT_TRUE(zip.extract(zip.find("b.txt"), dir.filePath("target")));
    QFile fa(a), fo(outside);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fo.open(QIODevice::ReadOnly));
    EXPECT_EQ(fa.readAll(), "new");
    EXPECT_EQ(fo.readAll(), "keep");
    EXPECT_FALSE(QFileInfo(dir.filePath("target/b.txt")).isSymLink());
}

// The start-up's unpacking writes only what differs: a file that holds the
// entry already stays the same file; any other, a link included, is replaced.
TEST(ZipExtraction, RefreshRewritesOnlyWhatDiffers)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("test.vxa");
    ASSERT_TRUE(WriteZipArchive(archive, {{"same.txt", "new"}, {"other.txt", "new"}, {"link.txt", "new"},
                                          {"missing.txt", "new"}}));
    const QString target = dir.filePath("target");
    QDir(dir.path()).mkpath("target");
    // The ASSERT leaves only this lambda, not the test, so a file that could not be written shows
    // up in the later checks too.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(target + "/same.txt", "new");
    write(target + "/other.txt", "old"); // the same size, other bytes
    const QString outside = dir.filePath("outside.txt");
    // The link's target already holds the entry's bytes. A comparison that followed the link would
    // find nothing to do, so only a look at the link itself gets it replaced.
    write(outside, "new");
    ASSERT_TRUE(QFile::link(outside, target + "/link.txt"));
    // lstat describes the link and not its target; a path that cannot be examined gives 0.
    const auto inode = [](const QString &path) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t sameBefore = inode(target + "/same.txt");
    const ino_t otherBefore = inode(target + "/other.txt");

    ZipArchive zip;
    ASSERT_TRUE(zip.open(archive));
    for (const QString &name : zip.entryNames())
        EXPECT_TRUE(zip.refresh(zip.find(name), target)) << qPrintable(name);

    EXPECT_EQ(inode(target + "/same.txt"), sameBefore) << "left as it was";
    // A different inode shows that a new file took the old one's place; writing into the old file
    // would have kept the number.
    EXPECT_NE(inode(target + "/other.txt"), otherBefore);
    EXPECT_FALSE(QFileInfo(target + "/link.txt").isSymLink());
    for (const char *name : {"same.txt", "other.txt", "link.txt", "missing.txt"}) {
        QFile f(target + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(f.readAll(), "new") << name;
    }
    // An index that is no entry is refused with false.
    EXPECT_FALSE(zip.refresh(-1, target));
}

TEST(ZipExtraction, DamagedArchivesAreReportedNotExtracted)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("test.vxa");
    QByteArray big(200000, 'a');
    // 7919 leaves 15 when divided by 26, so the letters run a, p, e, t and repeat after 26. The
    // largest product, about 1.58 thousand million, still fits an int.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char('a' + (i * 7919) % 26);
    ASSERT_TRUE(WriteZipArchive(archive, {{"big.txt", big}}));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Starting at 100 spares the local header at the front, and stopping before 400 is meant to
    // spare the directory at the end, which open needs. XOR with a value other than zero changes
    // each byte it touches.
    for (int i = 100; i < 400; ++i)
        bytes[i] = char(bytes[i] ^ 0x5A); // corrupt the compressed data
    // readAll left the position at the end; the altered bytes have the same length and so cover
    // the old ones completely.
    file.seek(0);
    file.write(bytes);
    file.close();
    ZipArchive zip;
    // Opening succeeds on the intact directory; the damage comes to light only when the entry is
    // unpacked, and then no partial file may stay behind.
    ASSERT_TRUE(zip.open(archive));
    QString error;
    EXPECT_FALSE(zip.extract(zip.find("big.txt"), dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("big.txt")));

    QFile junk(dir.filePath("junk.vxa"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Starts with the letters of a zip signature, but has no directory to read.
    junk.write("PK not really");
    junk.close();
    EXPECT_FALSE(zip.open(junk.fileName(), &error));
    EXPECT_FALSE(zip.open(dir.filePath("missing.vxa")));
}

// An archive is opened only when it is an ordinary file that ends where its
// size says: a FIFO would hold the opening up, a link to /dev/zero or to
// /proc/self/pagemap reads without end. Each is refused at once, saying why.
TEST(ZipExtraction, OnlyOrdinaryFilesThatGiveWhatTheirSizeSaysOpen)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.vxa");
    // Opening a FIFO for reading normally waits for a writer, so a reader that did not look at the
    // file type first would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.kmz");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString pagemap = dir.filePath("pagemap.vxr");
    // On Linux this counts as a regular file of size 0 that still gives data, so the file type
    // does not exclude it and the size has to be compared with what can be read.
    ASSERT_TRUE(QFile::link("/proc/self/pagemap", pagemap));
    const struct
    {
        QString path;
        const char *why;
    } cases[] = {{fifo, "not an ordinary file"},
                 {zero, "not an ordinary file"},
                 {pagemap, "its size does not match what it holds"}};
    for (const auto &c : cases) {
        ZipArchive zip;
        QString error;
        EXPECT_FALSE(zip.open(c.path, &error)) << qPrintable(c.path);
        EXPECT_EQ(error, c.path + ": " + c.why);
    }
}

// A one-entry archive whose entry declares `size` bytes in its local and
// central headers, whatever its compressed data gives.
QByteArray WithDeclaredSize(QByteArray zip, quint32 size)
{
    // Writes the size with its lowest byte first, as zip headers store it: 41 becomes 29 00 00 00
    // in hexadecimal. Only the first match of a signature is changed, which is why the archive
    // must have one entry; without a match nothing changes.
    auto patch = [&](const QByteArray &signature, int offset) {
        const qsizetype at = zip.indexOf(signature);
        if (at >= 0)
            for (int i = 0; i < 4; ++i)
                zip[at + offset + i] = char((size >> (8 * i)) & 0xFF);
    };
    // The uncompressed size stands 22 bytes into the local header and 24 bytes into the central
    // one. Both get the same value, so the headers agree with each other and only the data can
    // contradict them.
    patch(QByteArray("PK\x03\x04", 4), 22);
    patch(QByteArray("PK\x01\x02", 4), 24);
    return zip;
}

// The file name is fixed, so a second call with the same folder replaces the first archive.
QString ArchiveFile(const QTemporaryDir &dir, const QByteArray &content, quint32 declared)
{
    const QString path = dir.filePath("entry.vxa");
    EXPECT_TRUE(WriteZipArchive(path, {{"a.txt", content}}));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray patched = WithDeclaredSize(file.readAll(), declared);
    file.close();
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(patched);
    return path;
}

// The declared size is checked against the limit and against what the
// compressed bytes could give, and must match the data exactly.
TEST(ZipExtraction, DeclaredSizes)
{
    const QByteArray text = "a short text, a short text, a short text";
    // Deflate reaches at most about 1032 to 1, so a ratio check that is too strict would refuse
    // these zeros, although their size is true.
    const QByteArray zeros(4 * 1024 * 1024, '\0'); // close to deflate's highest ratio
    const quint32 limit = quint32(ZipArchive::MaxEntrySize);
    // The text has 40 bytes, so the rows declare 40, 41, 39 and 80000 for it. The limit itself
    // passes the size check and fails only against the data; one more is already too large, which
    // fixes the side the limit belongs to.
    struct Case
    {
        const char *name;
        QByteArray content;
        quint32 declared;
        const char *error; // nullptr: read whole
    } cases[] = {
        {"as written", text, quint32(text.size()), nullptr},
        {"highly compressed data", zeros, quint32(zeros.size()), nullptr},
        {"one byte short", text, quint32(text.size() + 1), "damaged entry"},
        {"one byte over", text, quint32(text.size() - 1), "damaged entry"},
        {"more than deflate can give", text, 2000 * quint32(text.size()), "damaged entry"},
        {"exactly the limit", text, limit, "damaged entry"},
        {"beyond the limit", text, limit + 1, "entry too large"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ZipArchive zip;
        ASSERT_TRUE(zip.open(ArchiveFile(dir, c.content, c.declared))) << c.name;
        // The old content shows that a failed read empties the buffer instead of leaving what was
        // there.
        QByteArray data = "old";
        QString error;
        EXPECT_EQ(zip.read(0, &data, &error), c.error == nullptr) << c.name;
        EXPECT_EQ(data, c.error ? QByteArray() : c.content) << c.name;
        EXPECT_EQ(error, c.error ? QString("a.txt: ") + c.error : QString()) << c.name;
    }
}

// Reads the single entry of the archive while the process's data may grow by
// far less than the entry claims; exits 0 when it was refused as damaged.
[[noreturn]] void ReadWithLittleMemory(const QString &path)
{
    QFile status("/proc/self/status");
    const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
    // Skips the 7 characters of the label; the rest of that line is a number and the unit kB, of
    // which the first word is kept.
    const qsizetype at = text.indexOf("VmData:") + 7;
    const QByteArray used = text.mid(at, text.indexOf('\n', at) - at).trimmed().split(' ').value(0);
    rlimit limit{};
    // Allows 64 MiB beyond what is in use now: 20000 kB in use gives 20480000 + 67108864 =
    // 87588864 bytes.
    limit.rlim_cur = rlim_t(used.toULongLong()) * 1024 + 64 * 1024 * 1024;
    limit.rlim_max = RLIM_INFINITY;
    setrlimit(RLIMIT_DATA, &limit);
    ZipArchive zip;
    QByteArray data;
    QString error;
    const bool refused = zip.open(path) && !zip.read(0, &data, &error) && error.contains("damaged");
    // Ends the child at once, without destructors or exit handlers that belong to the test program
    // it was forked from.
    std::_Exit(refused ? 0 : 1);
}

// A tiny archive that claims the largest allowed entry is refused without
// memory for that claim.
TEST(ZipExtractionDeathTest, ClaimedSizeCostsNoMemory)
{
    QTemporaryDir dir;
    const QString path = ArchiveFile(dir, "tiny", quint32(ZipArchive::MaxEntrySize));
    // EXPECT_EXIT runs the call in a child process, so the lowered limit never reaches the other
    // tests. Code 0 means the archive opened and its entry was refused as damaged; running out of
    // memory would end the child differently.
    EXPECT_EXIT(ReadWithLittleMemory(path), testing::ExitedWithCode(0), "");
}

} // namespace

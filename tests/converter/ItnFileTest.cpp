/*
 * Checks how an ITN file name is built from a GPX name and a list number, and how CItnFile puts a
 * file on disk. The file tests work in folders under TestHome(), read results back byte for byte
 * and list the folders to see what was left behind. A CItnFile is used in the order Open,
 * WritePoint, Close, and the target changes only once Close has succeeded.
 */
#include "ItnFile.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder of its own for each test.
std::string Folder(const char *name)
{
    const QString path = TestHome() + "/" + name;
    QDir().mkpath(path);
    return path.toStdString();
}

QStringList Entries(const std::string &folder)
{
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would also
    // show up.
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// List 0 adds no number; a positive list number goes before the base name, not before the folders.
// Only a dot in the base name starts an extension, so the one in ../v1.2 stays.
TEST(ItnName, Table)
{
    struct Case
    {
        const char *gpx;
        int list;
        const char *itn;
    } cases[] = {
        {"myroute.gpx", 0, "myroute.itn"},
        {"myroute", 0, "myroute.itn"},
        {"a.b.gpx", 0, "a.b.itn"},
        {"trip.gpx", 1, "1-trip.itn"},
        {"trip.gpx", 2, "2-trip.itn"},
        {"/home/me/Routes/trip.gpx", 3, "/home/me/Routes/3-trip.itn"},
        {"../v1.2/trip", 12, "../v1.2/12-trip.itn"},
        {"trip.", 0, "trip.itn"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItnName(c.gpx, c.list), c.itn) << c.gpx << " " << c.list;
}

TEST(CItnFile, WritesNumberedLinesWithCrLf)
{
    const std::string name = Folder("lines") + "/trip.itn";
    CItnFile file;
    ASSERT_TRUE(file.Open(name));
    file.WritePoint({490000, 5250000});
    file.WritePoint({-12, -345});
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(name), "490000|5250000|TT-1|0|\r\n-12|-345|TT-2|0|\r\n");

    // A new file gets the permissions of any plainly created file.
    const std::string plain = Folder("lines") + "/plain";
    // The unnamed stream is closed at the end of this statement, so the file exists before stat
    // looks at it.
    std::ofstream(plain) << "x";
    struct stat made, expected;
    ASSERT_EQ(::stat(name.c_str(), &made), 0);
    ASSERT_EQ(::stat(plain.c_str(), &expected), 0);
    // Comparing with a plain neighbour makes the check hold under any umask.
    EXPECT_EQ(made.st_mode & 0777, expected.st_mode & 0777);
}

TEST(CItnFile, ReplacesWholeFilesOnly)
{
    const std::string folder = Folder("replace");
    const std::string name = folder + "/trip.itn";
    std::ofstream(name, std::ios::binary) << "old";
    {
        // Leaving this scope without Close must drop the new content and leave no extra file.
        CItnFile unfinished;
        ASSERT_TRUE(unfinished.Open(name));
        unfinished.WritePoint({1, 2});
        EXPECT_EQ(ReadAll(name), "old"); // nothing of the new file shows while it is written
    }
    EXPECT_EQ(ReadAll(name), "old");
    EXPECT_EQ(Entries(folder), QStringList{"trip.itn"});

    // Closing without any point still replaces the old file, with an empty one.
    CItnFile file;
    ASSERT_TRUE(file.Open(name));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(name), "");
    EXPECT_EQ(Entries(folder), QStringList{"trip.itn"});
}

TEST(CItnFile, RefusesWhatCannotBeCreated)
{
    const std::string folder = Folder("refuse");
    QDir().mkpath(QString::fromStdString(folder + "/taken.itn"));
    const std::string deep = folder + "/" + std::string(200, 'd') + "/" + std::string(200, 'e');
    QDir().mkpath(QString::fromStdString(deep));
    // The slash takes one byte and the n's fill the rest, so the whole path is exactly
    // kMaxNameLength bytes. Two long folders are used because common file systems limit a single
    // name to 255 bytes.
    const std::string longest = deep + "/" + std::string(CItnFile::kMaxNameLength - deep.size() - 1, 'n');
    const std::string names[] = {
        folder + "/taken.itn",        // a folder of that name
        folder + "/missing/trip.itn", // no such folder
        longest + "n",                // one byte too long
    };
    for (const std::string &name : names) {
        CItnFile file;
        EXPECT_FALSE(file.Open(name)) << name;
        EXPECT_FALSE(file.Close()) << name;
    }
    EXPECT_EQ(Entries(folder).size(), 2); // taken.itn and the deep folder
    EXPECT_TRUE(Entries(deep).isEmpty());

    CItnFile file;
    ASSERT_EQ(longest.size(), CItnFile::kMaxNameLength);
    EXPECT_TRUE(file.Open(longest));
    EXPECT_TRUE(file.Close());
}

} // namespace

/*
 * Checks the text of a desktop entry's Exec value, the complete link file built around such a
 * value, and the marking of open descriptors as close-on-exec. The first two belong together:
 * quoting tried alone in the table returns in the written file under a second layer of escaping.
 * The last works on live descriptors of the test process itself.
 */
#include "Shell.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace platform;

namespace {

TEST(Shell, ExecValuesKeepEveryArgumentIntact)
{
    struct Case
    {
        const char *program;
        QStringList arguments;
        // A percent sign opens a field code in an Exec value, so it is doubled, and an empty
        // argument needs its quotes or it would vanish.
        const char *exec;
    } cases[] = {
        {"/usr/bin/vexa", {"/pois"}, "/usr/bin/vexa /pois"},
        {"/opt/my app/vexa", {}, "\"/opt/my app/vexa\""},
        {"vexa", {"say \"hi\""}, "vexa \"say \\\"hi\\\"\""},
        {"vexa", {"50%"}, "vexa 50%%"},
        {"vexa",
         {"$HOME", "back\\slash", "`cmd`", ""},
         "vexa \"\\$HOME\" \"back\\\\slash\" \"\\`cmd\\`\" \"\""},
        {"vexa", {"a;b", "x|y", "*.itn"}, "vexa \"a;b\" \"x|y\" \"*.itn\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DesktopExecValue(c.program, c.arguments), c.exec) << c.exec;
}

TEST(Shell, LinkFileIsADesktopEntry)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("My Tool.desktop");
    ShellLink link;
    link.target = "/opt/vexa/vexa";
    // A raw line break would end the Comment key early, so it must reach the file as a backslash
    // and an n.
    link.description = "Two\nlines";
    link.workingFolder = "/opt/vexa/";
    link.arguments = {"C:\\x"};
    ASSERT_TRUE(WriteShellLink(file, link));
    EXPECT_EQ(ReadBytes(file), "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=My Tool\n"
                               "Comment=Two\\nlines\n"
                               "Exec=/opt/vexa/vexa \"C:\\\\\\\\x\"\n" // the backslash quoted, then escaped
                               "Path=/opt/vexa/\n"
                               "Terminal=false\n");
}

} // namespace

// A program started next inherits no descriptor but the standard three.
TEST(Shell, DescriptorsAreKeptFromChildren)
{
    int pair[2];
    ASSERT_EQ(::pipe(pair), 0);
    // Read before the call, so the comparison holds whatever flags the test runner handed down.
    const int inherited = ::fcntl(STDERR_FILENO, F_GETFD);
    // pipe() leaves close-on-exec unset, so both ends start out inheritable and only this call can
    // set the flag.
    platform::KeepDescriptorsFromChildren();
    for (int fd : pair)
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
    EXPECT_EQ(::fcntl(STDERR_FILENO, F_GETFD), inherited);
    ::close(pair[0]);
    ::close(pair[1]);
}

#include "Shell.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Shell, ExecValuesKeepEveryArgumentIntact)
{
    struct Case
    {
        const char *program;
        QStringList arguments;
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

// Libraries opened when first needed: the message when one is missing or
// lacks a function, and the sound module found beside the program or said
// missing or broken.
#include "LoadedLibrary.h"
#include "SoundModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

TEST(LoadedLibraryTest, FunctionsAreSetOnlyWhenTheLibraryHasThemAll)
{
    const struct
    {
        const char *soname;
        const char *second; // the function looked up after strlen
        const char *error;  // part of the message; empty when loaded
    } cases[] = {
        {"libc.so.6", "strcmp", ""},
        {"libc.so.6", "vexa_no_such_function", "lacks the function vexa_no_such_function"},
        {"libvexa-no-such-library.so.1", "strcmp", "libvexa-no-such-library.so.1 could not be loaded"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.second);
        decltype(&std::strlen) length = nullptr;
        void *second = nullptr;
        const LoadedLibrary library(c.soname, {{FunctionSlot(length), "strlen"}, {&second, c.second}});
        EXPECT_EQ(library.loaded(), *c.error == '\0');
        EXPECT_TRUE(library.error().contains(QLatin1String(c.error))) << library.error().toStdString();
        if (library.loaded()) {
            ASSERT_NE(length, nullptr);
            EXPECT_EQ(length("four"), 4u);
            EXPECT_NE(second, nullptr);
        } else {
            EXPECT_EQ(length, nullptr);
            EXPECT_EQ(second, nullptr);
        }
    }
}

// Its player plays in tests/pois (QtAudioPlayerTest), which needs a window
// system's application object.
TEST(SoundModuleTest, TheModuleBesideTheProgramLoads)
{
    QString why;
    EXPECT_NE(LoadSoundModule(SoundModuleFolders(QCoreApplication::applicationFilePath()), &why), nullptr)
        << why.toStdString();
}

TEST(SoundModuleTest, AMissingOrBrokenModuleIsSaid)
{
    QTemporaryDir empty, broken;
    QFile file(broken.filePath(QString::fromLatin1(kSoundModuleFile)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    const struct
    {
        QString folder;
        const char *said;
    } cases[] = {
        {empty.path(), "The sound library libvexa_sound.so was not found beside the program."},
        {broken.path(), "could not be loaded"},
    };
    for (const auto &c : cases) {
        QString why;
        EXPECT_EQ(LoadSoundModule({c.folder}, &why), nullptr);
        EXPECT_TRUE(why.contains(QLatin1String(c.said))) << why.toStdString();
    }
}

} // namespace

/*
 * Checks the hand-over between two running copies of the program, which goes through files in the
 * folder named by the global PadDocCaption. The writing side leaves numbered _FILE_n.txt files and
 * a _RESTORE_.TXT there; a pick-up reads them back and turns their text into calls on the services
 * and the window. The fixture points PadDocCaption at a temporary folder, so a test can play both
 * sides and then compare the folder's entries, the services' call lists and the window's log. A
 * pick-up also depends on the busy flag and the pending start-up path in the shared state.
 */
#include "HandOver.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>

namespace {

// The main window as a pick-up sees it; every call is logged.
class RecordingWindow : public HandOverWindow
{
public:
    void setTimer1Enabled(bool on) override { log.append(on ? "Timer1 on" : "Timer1 off"); }
    void restoreRequested() override { log.append("restore"); }
    bool PageControl1Visible() const override { return tabsVisible; }
    void M_Extra_TIMClick(QObject *sender) override
    {
        log.append("M_Extra_TIMClick(" + sender->objectName() + ")");
    }
    // Makes an object on the first request and returns the same one afterwards. It carries the
    // requested name, which is how the log can show which sender M_Extra_TIMClick was given.
    QObject *component(const QString &name) override
    {
        // This must be a reference: the object made below is stored in the map through it, and the
        // map keeps it alive after the return.
        auto &object = components[name];
        if (!object) {
            object = std::make_unique<QObject>();
            object->setObjectName(name);
        }
        return object.get();
    }

    QStringList log;
    bool tabsVisible = true;
    std::map<QString, std::unique_ptr<QObject>> components;
};

class HandOverTest : public ::testing::Test
{
protected:
    // PadDocCaption is a global, so the old value is kept for TearDown. The slash at the end is
    // needed because Path only joins strings.
    void SetUp() override
    {
        saved = PadDocCaption;
        PadDocCaption = data.path() + "/";
    }
    void TearDown() override { PadDocCaption = saved; }

    // Follows the current PadDocCaption, so a test that changes the global also changes where Put
    // and Exists look.
    QString Path(const QString &name) const { return PadDocCaption + name; }
    void Put(const QString &name, const QByteArray &bytes) { WriteBytes(Path(name), bytes); }
    bool Exists(const QString &name) const { return QFile::exists(Path(name)); }

    // What the services were asked, in the order of the services.
    QStringList ServiceCalls() const
    {
        // The lists are joined service by service, so the result does not show the order of calls
        // between two services. Calls on MainWindow are not part of it.
        return services.RouteFiles->calls + services.Devices->calls + services.Preferences->calls;
    }
    void PickUp() { OpenThisFile(state, services, window); }

    QTemporaryDir data;
    QString saved;
    FormVexaState state;
    Services services;
    RecordingWindow window;
};

TEST_F(HandOverTest, WriterTakesTheSmallestFreeNumberAndWritesOneUtf8Line)
{
    // Number 1 is taken, so the two writes must land on 2 and 3. The folder listing below also
    // proves that no .tmp file stays behind.
    Put("_FILE_1.txt", "taken\r\n");
    ASSERT_TRUE(IndicateFile2Open("/routes/Straße Ωmega 東京.itn"));
    ASSERT_TRUE(IndicateFile2Open("/library"));

    EXPECT_EQ(ReadBytes(Path("_FILE_2.txt")), QString("/routes/Straße Ωmega 東京.itn\r\n").toUtf8());
    EXPECT_EQ(ReadBytes(Path("_FILE_3.txt")), "/library\r\n");
    EXPECT_EQ(FolderEntries(data.path()), QStringList({"_FILE_1.txt", "_FILE_2.txt", "_FILE_3.txt"}));
}

TEST_F(HandOverTest, WriterPassesOverANumberAnotherWriterIsWritingButReusesOneLeftByADeadWriter)
{
    // A fresh _FILE_1.tmp claims number 1 although no _FILE_1.txt exists, so "a" goes to number 2
    // and the claim stays untouched.
    Put("_FILE_1.tmp", "");
    ASSERT_TRUE(IndicateFile2Open("a"));
    EXPECT_TRUE(Exists("_FILE_2.txt"));
    EXPECT_TRUE(Exists("_FILE_1.tmp"));

    // Qt sets a file time only on an open file. Moved back 60 seconds, the claim counts as
    // abandoned: "b" gets number 1 and the .tmp file is gone.
    QFile left(Path("_FILE_1.tmp"));
    ASSERT_TRUE(left.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        left.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    left.close();
    ASSERT_TRUE(IndicateFile2Open("b"));
    EXPECT_EQ(ReadBytes(Path("_FILE_1.txt")), "b\r\n");
    EXPECT_FALSE(Exists("_FILE_1.tmp"));
}

TEST_F(HandOverTest, SecondInstanceWritesTheRestoreRequestAndItsTextOnce)
{
    ASSERT_TRUE(HandOverToRunningInstance("/library"));
    EXPECT_EQ(ReadBytes(Path("_RESTORE_.TXT")), "Restore\r\n");
    EXPECT_EQ(ReadBytes(Path("_FILE_1.txt")), "/library\r\n");
    EXPECT_EQ(FolderEntries(data.path()), QStringList({"_FILE_1.txt", "_RESTORE_.TXT"}));

    // An empty text asks only for the restore, so no _FILE_2.txt may appear.
    ASSERT_TRUE(HandOverToRunningInstance(""));
    EXPECT_EQ(FolderEntries(data.path()), QStringList({"_FILE_1.txt", "_RESTORE_.TXT"}));
}

TEST_F(HandOverTest, SecondInstanceGivesUpWithAMessageWhenTheDataFolderTakesNothing)
{
    // A plain file where a folder is expected makes every write below it fail, whatever rights the
    // test's user has. Put has to run before PadDocCaption changes, because both use the global.
    Put("blocked", "a file where the data folder should be");
    PadDocCaption = Path("blocked/");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("already running", MsgBox::IdOk);

    HandOverAndTell("/routes/a.itn", 0);
    // The message must name the folder, so that the user can see where writing failed.
    EXPECT_TRUE(dialogs.messagesShown().constFirst().contains(PadDocCaption));
    EXPECT_FALSE(IndicateFile2Open("/routes/a.itn", 0));
}

struct PickUpCase
{
    const char *label;
    const char *content;
    bool tabsVisible;
    QStringList serviceCalls;
    QStringList windowCalls; // between switching Timer1 off and on
};

// GoogleTest finds this function by the argument's type and prints the label in its reports
// instead of the raw bytes of the struct.
void PrintTo(const PickUpCase &c, std::ostream *out)
{
    *out << c.label;
}

class PickUpTest : public HandOverTest, public ::testing::WithParamInterface<PickUpCase>
{
};

TEST_P(PickUpTest, OpensThePathOrRunsTheSwitch)
{
    const PickUpCase &c = GetParam();
    Put("_FILE_1.txt", c.content);
    window.tabsVisible = c.tabsVisible;

    PickUp();
    EXPECT_EQ(ServiceCalls(), c.serviceCalls);
    // The whole log is compared, so Timer1 goes off before anything else and on again last. For
    // "tim" it reads Timer1 off, M_Extra_TIMClick(M_Extra_TIM), Timer1 on.
    EXPECT_EQ(window.log, QStringList{"Timer1 off"} + c.windowCalls + QStringList{"Timer1 on"});
    // The file is used up in every case, also when it is empty or holds a switch that leads to no
    // call.
    EXPECT_FALSE(Exists("_FILE_1.txt"));
    EXPECT_EQ(state.BusyOpeningFileOnCommandLine, 0);
}

// Only the first line counts, without blanks or tabs at its ends, and switches match in any case.
// The byte E9 followed by a dot is not valid UTF-8, which makes the code page case different from
// the Ωmega one. The editor switch is listed here without tabs; with tabs visible it has its own
// test below.
INSTANTIATE_TEST_SUITE_P(
    Lines, PickUpTest,
    ::testing::Values(
        PickUpCase{"path",
                   "/home/me/Routes/Alps 1.itn\r\n",
                   true,
                   {"BestandOpenenInTab(/home/me/Routes/Alps 1.itn)"},
                   {}},
        PickUpCase{"trimmedFirstLine",
                   "  /routes/Straße Ωmega.gpx \t\r\nsecond line\r\n",
                   true,
                   {"BestandOpenenInTab(/routes/Straße Ωmega.gpx)"},
                   {}},
        // A file from elsewhere in the Windows code page still opens.
        PickUpCase{
            "windowsCodePage", "/routes/Caf\xe9.itn\r\n", true, {"BestandOpenenInTab(/routes/Café.itn)"}, {}},
        PickUpCase{"libraryInCapitals", "/LIBRARY\r\n", true, {"M_File_LibraryClick(M_File_Library)"}, {}},
        PickUpCase{"pois", "/pois\r\n", true, {"M_TomTom_POI_InstallClick(M_TomTom_POI_Install)"}, {}},
        PickUpCase{"tim", "/Tim\r\n", true, {}, {"M_Extra_TIMClick(M_Extra_TIM)"}},
        PickUpCase{"langeditWithoutTabs", "/langedit\r\n", false, {"ShowFormLangEdit()"}, {}},
        PickUpCase{"otherSwitch", "/GoOn\r\n", true, {}, {}}, PickUpCase{"empty", "", true, {}, {}}));

TEST_F(HandOverTest, TheEditorHandedOverWhileFilesAreOpenSaysWhyItDoesNotOpen)
{
    // The same switch as in langeditWithoutTabs, now with tabs visible: a message replaces the
    // ShowFormLangEdit call, and the file is still removed so that the message does not come back
    // at each pick-up.
    Put("_FILE_1.txt", "/langedit\r\n");
    window.tabsVisible = true;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("cannot open while files are open", MsgBox::IdOk);

    PickUp();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(ServiceCalls(), QStringList());
    EXPECT_FALSE(Exists("_FILE_1.txt"));
}

TEST_F(HandOverTest, OneFilePerPickUpInNumberOrderAndNoneAbove101)
{
    // Written in the order 3, 1, 2, so that the expected order a, b, c can only come from the
    // numbers and not from the time of writing.
    Put("_FILE_3.txt", "/routes/c.itn\r\n");
    Put("_FILE_1.txt", "/routes/a.itn\r\n");
    Put("_FILE_2.txt", "/routes/b.itn\r\n");
    Put("_FILE_102.txt", "/routes/never.itn\r\n");

    // Three pick-ups use up the three files. The fourth shows that number 102 is left alone even
    // when nothing else is waiting.
    for (int i = 0; i < 4; ++i)
        PickUp();
    EXPECT_EQ(ServiceCalls(),
              QStringList({"BestandOpenenInTab(/routes/a.itn)", "BestandOpenenInTab(/routes/b.itn)",
                           "BestandOpenenInTab(/routes/c.itn)"}));
    EXPECT_EQ(FolderEntries(data.path()), QStringList{"_FILE_102.txt"});
}

TEST_F(HandOverTest, RestoreRequestIsReadOnlyWithAHandOverFile)
{
    Put("_RESTORE_.TXT", "Restore\r\n");
    PickUp();
    // An empty log means that not even Timer1 was touched: without a numbered file the pick-up
    // ends before it starts any work.
    EXPECT_TRUE(window.log.isEmpty());
    EXPECT_TRUE(Exists("_RESTORE_.TXT"));

    // Three lines lead to two restores, which fits a match by exact case that passes over
    // "restore".
    Put("_RESTORE_.TXT", "Restore\r\nrestore\r\nRestore\r\n");
    Put("_FILE_1.txt", "/routes/a.itn\r\n");
    PickUp();
    EXPECT_EQ(window.log, QStringList({"Timer1 off", "restore", "restore", "Timer1 on"}));
    EXPECT_TRUE(FolderEntries(data.path()).isEmpty());
}

TEST_F(HandOverTest, NothingIsPickedUpWhileBusyOrWhileTheOwnCommandLineIsPending)
{
    Put("_FILE_1.txt", "/routes/a.itn\r\n");
    // Each of the two conditions is tried alone: first the busy flag, then a pending start-up path
    // with the flag back at 0. The file has to survive both.
    state.BusyOpeningFileOnCommandLine = 1;
    PickUp();
    state.BusyOpeningFileOnCommandLine = 0;
    state.BestandOpstartenCaption = "/routes/own.itn";
    PickUp();
    EXPECT_TRUE(ServiceCalls().isEmpty());
    EXPECT_TRUE(Exists("_FILE_1.txt"));

    // With both conditions gone the same file is opened, so the earlier attempts delayed it and
    // did not lose it.
    state.BestandOpstartenCaption.clear();
    PickUp();
    EXPECT_EQ(ServiceCalls(), QStringList{"BestandOpenenInTab(/routes/a.itn)"});
}

class FailingRouteFiles : public ServicesRouteFiles
{
public:
    bool BestandOpenenInTab(const QString &) override { throw std::runtime_error("cannot open"); }
};

TEST_F(HandOverTest, AFailedOpeningLeavesTheTimerOnAndThePickUpFree)
{
    services.RouteFiles.replace(std::make_unique<FailingRouteFiles>());
    Put("_FILE_1.txt", "/routes/a.itn\r\n");
    // The exception reaches the caller, yet the busy flag and Timer1 must be back as they were;
    // otherwise no later pick-up would run.
    EXPECT_THROW(PickUp(), std::runtime_error);
    EXPECT_EQ(state.BusyOpeningFileOnCommandLine, 0);
    EXPECT_EQ(window.log.constLast(), "Timer1 on");

    // Pick-ups go by number, so a _FILE_1.txt still present would be opened first. Seeing only
    // b.itn proves that the failed file was already used up.
    services.RouteFiles.replace(std::make_unique<ServicesRouteFiles>());
    Put("_FILE_2.txt", "/routes/b.itn\r\n");
    PickUp();
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"BestandOpenenInTab(/routes/b.itn)"});
}

// A handed-over file opens in a new tab whose map page would keep the
// keyboard, so the menus' Alt keys reached nothing: the point list takes it.
class OpeningRouteFiles : public ServicesRouteFiles
{
public:
    bool opens = true;
    bool BestandOpenenInTab(const QString &path) override
    {
        // The base class still logs the call; only the answer is replaced.
        ServicesRouteFiles::BestandOpenenInTab(path);
        return opens;
    }
};

TEST_F(HandOverTest, AHandedOverFileThatOpensGivesTheKeyboardToThePointList)
{
    auto files = std::make_unique<OpeningRouteFiles>();
    // The pointer is taken before the move. The services own the object from then on, and it stays
    // valid until RouteFiles is replaced again.
    OpeningRouteFiles *opening = files.get();
    services.RouteFiles.replace(std::move(files));
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        opening->opens = opens;
        // Without this, the FocusPointList() entry of the first pass would still be there in the
        // second, which expects none.
        services.MainWindow->calls.clear();
        Put("_FILE_1.txt", "/routes/a.itn\r\n");
        PickUp();
        EXPECT_EQ(services.MainWindow->calls.contains("FocusPointList()"), opens);
    }
}

TEST_F(HandOverTest, AnUnreadableHandOverFileDoesNotHoldUpTheNext)
{
    // A folder under the file's name exists but cannot be read as a file. The same pick-up has to
    // go on to number 2 and not stop at it.
    ASSERT_TRUE(QDir(data.path()).mkdir("_FILE_1.txt"));
    Put("_FILE_2.txt", "/routes/b.itn\r\n");
    PickUp();
    EXPECT_EQ(ServiceCalls(), QStringList{"BestandOpenenInTab(/routes/b.itn)"});
    EXPECT_EQ(state.BusyOpeningFileOnCommandLine, 0);
}

// Any name survives the hand-over whole: also one holding a line break
// (which a plain line would cut into a second file) or blanks at its ends
// (which the reader of a plain line trims).
TEST_F(HandOverTest, WrittenAndPickedUpThePathArrivesUnchanged)
{
    const QString paths[] = {
        "/home/me/Маршруты/Straße 東京 \"quoted\".itn",
        "/home/me/x.itn\nrest.itn",
        "/home/me/x.itn\r\n/etc/other.itn",
        "/home/me/trip.itn ",
        " starts with a blank.itn",
        "/home/me/100% sure\t.gpx",
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        // Both logs are emptied for each path, because the checks below compare them whole.
        services.RouteFiles->calls.clear();
        window.log.clear();
        ASSERT_TRUE(HandOverToRunningInstance(path));
        PickUp();
        EXPECT_EQ(services.RouteFiles->calls, QStringList{"BestandOpenenInTab(" + path + ")"});
        EXPECT_EQ(window.log, QStringList({"Timer1 off", "restore", "Timer1 on"}));
        // An empty folder also means that the next path starts again at number 1 with a new
        // restore request.
        EXPECT_TRUE(FolderEntries(data.path()).isEmpty());
    }
}

TEST_F(HandOverTest, TheCommandLineFileOpensOnceTheLoopRuns)
{
    Put("Route.itn", "1|2|A|2|");
    OpenStartUpFile(state, services, window, Path("Route.itn"));
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"BestandOpenenInTab(" + Path("Route.itn") + ")"});
    EXPECT_EQ(state.BestandOpstartenTag, 1);
    // Only the last two entries are compared, so whatever the window logged earlier does not
    // matter here.
    EXPECT_EQ(window.log.mid(window.log.size() - 2), (QStringList{"Timer1 off", "Timer1 on"}));

    // A path that names no file is dropped: no tab, no message; the empty
    // document still follows (the Tag stays 0).
    services.RouteFiles->calls.clear();
    // The successful opening above set the Tag to 1. It goes back to 0 so that the check below
    // shows the dropped path leaves it alone.
    state.BestandOpstartenTag = 0;
    OpenStartUpFile(state, services, window, Path("gone.itn"));
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
    EXPECT_EQ(state.BestandOpstartenTag, 0);

    // A switch left over (the first run runs none) is dropped without a word.
    services.RouteFiles->calls.clear();
    OpenStartUpFile(state, services, window, "/library");
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
}

} // namespace

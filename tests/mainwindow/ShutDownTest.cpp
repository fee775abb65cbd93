// The close of the main window: the close request with its save questions,
// and the close handler's clean-up of the data folder and its settings.
#include "ShutDownFixture.h"

#include "ShutDown.h"

#include "BackupCheck.h"
#include "Dialogs.h"
#include "PageResources.h"
#include "RouteFilesServices.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "UpdateDownload.h"

namespace {

class Close : public DocumentsFixture
{
protected:
    void SetUp() override
    {
        // Goes first because it puts TabsMainWindow into services; a timer tag set before it would
        // stay with the window that is replaced.
        DocumentsFixture::SetUp();
        // The program runs: the start-up check for a backup is over.
        services.MainWindow->SetTimerTag("TimerBackup", BackupCheck::Over);
    }
    void TearDown() override
    {
        // The download state and FilesToDelete are not members of the fixture, so they would carry
        // over into the next test; a left-over InstallRequested would make its close request fail.
        CurrentUpdateDownload().SetDoUpdate(UpdateState::Idle);
        FilesToDelete.clear();
        DocumentsFixture::TearDown();
    }
    // The route files' own save question in place of the plain files.
    void RealSaveQuestion()
    {
        // After this the fixture's files pointer no longer names the service in use, so a test
        // checks the questions through ScriptedDialogs and not through files->saveQuestions.
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
    }
    // The document differs from the file it was read from.
    void Change(int n)
    {
        // Tab wrote one and the same line to ListView1 and ListViewOriginal; changing only the
        // first makes them differ, and the mark in PerTab goes with it. The tab needs at least one
        // point.
        Doc(n).ListView1.Items(0).Caption = "1|2|Changed|4|";
        state.PerTab[n].myDataGewijzigd = 1;
    }
    // The number of the active tab, or 0 when no tab is active.
    int Active()
    {
        const TTabSheet *sheet = state.PageControl1.ActivePage();
        return sheet ? sheet->Tag : 0;
    }
};

// Of the four tabs a, c and d are changed, and d is shown before the close. No at the first
// question lets the close go on, Cancel at the second stops it at c: that tab is now the active
// and current one, and all four are still there.
TEST_F(Close, NoThenCancelKeepsTheProgramRunningWithTheSecondTabActive)
{
    const int first = Tab("/r/a.itn", {"A"});
    Tab("/r/b.itn", {"B"});
    const int second = Tab("/r/c.itn", {"C"});
    const int last = Tab("/r/d.itn", {"D"});
    Change(first);
    Change(second);
    Change(last);
    tabs.ShowTab(last);
    RealSaveQuestion();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("has been changed", MsgBox::IdNo)
        .expectMessage("has been changed", MsgBox::IdCancel);

    EXPECT_FALSE(FormCloseQuery(state, services));
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(Active(), second);
    EXPECT_EQ(state.CurrentFormMaps, &Doc(second));
    EXPECT_TRUE(polling.running) << "the timers run again";
    EXPECT_EQ(Numbers().size(), 4);
}

TEST_F(Close, ARoundTripBeingSetUpAsksOnlyAboutThePointsPlacedForIt)
{
    // Closing succeeds unless the question is answered with Cancel, and with no point placed no
    // question comes at all.
    const struct
    {
        const char *name;
        QStringList points;
        int answer; // to the save question; 0: none comes
        bool closes;
    } cases[] = {
        {"nothing placed yet", {}, 0, true},
        {"the start placed, not kept", {"Start"}, MsgBox::IdNo, true},
        {"the start placed, Cancel", {"Start"}, MsgBox::IdCancel, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int other = Tab("/r/a.itn", {"A"});
        const int trip = Tab("", c.points);
        state.PerTab[trip].myDataGewijzigd = 0; // the set-up marks its start as no change
        // With the marks of the tab and of the whole state both at 0, the question in the "Start"
        // cases can't come from a change mark; it comes from the point placed during the set-up.
        state.DataGewijzigd = 0;
        state.CreatingTouristicRoute = 1;
        RealSaveQuestion();
        // The checks below search these records, so calls of the case before must not be found
        // there.
        window->calls.clear();
        view.calls.clear();
        ScriptedDialogs dialogs; // any other question fails the test
        if (c.answer != 0)
            dialogs.expectMessage("has been changed", c.answer);

        EXPECT_EQ(FormCloseQuery(state, services), c.closes);
        EXPECT_EQ(Numbers().contains(trip), !c.closes) << "the round trip's document";
        EXPECT_EQ(state.CreatingTouristicRoute, c.closes ? 0 : 1) << "Cancel goes back to the set-up";
        // The space after the number keeps tab 1 from matching tab 10. The last call counts, since
        // the tab may be shown during the close and hidden again on Cancel.
        const QStringList shown = view.calls.filter(QString("SetTabVisible %1 ").arg(other));
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), QString("SetTabVisible %1 %2").arg(other).arg(c.closes))
            << "the other tab shows once the round trip ends, and hides again when it goes on";
        EXPECT_TRUE(window->calls.contains(c.closes ? "EnableEnvironment(true, false)"
                                                    : "EnableEnvironment(false, true)"));
        // Clean up for the next case.
        state.CreatingTouristicRoute = 0;
        // Numbers() returns a list of its own, so tabs can be removed inside the loop. PerTab
        // belongs to the state and outlives the tab, hence the cleared mark.
        for (int n : Numbers()) {
            state.PerTab[n].myDataGewijzigd = 0;
            tabs.RemoveTab(n);
        }
    }
}

// The same close request is refused while the installation is requested, with the timer for the
// download enabled, and granted once the state is back to Idle.
TEST_F(Close, AnAcceptedUpdateRefusesTheCloseAndStartsItsDownload)
{
    Tab("/r/a.itn", {"A"});
    CurrentUpdateDownload().SetDoUpdate(UpdateState::InstallRequested);
    EXPECT_FALSE(FormCloseQuery(state, services));
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerDoUpdateNow"));

    CurrentUpdateDownload().SetDoUpdate(UpdateState::Idle);
    EXPECT_TRUE(FormCloseQuery(state, services)) << "after the installer started the window closes";
}

TEST_F(Close, AMaximisedMapIsRestoredBeforeItsPlaceIsStored)
{
    const int n = Tab("/r/a.itn", {"A"});
    Doc(n).SpeedButton2.Tag = 1;
    EXPECT_TRUE(FormCloseQuery(state, services));
    EXPECT_TRUE(files->calls.contains("M_File_MaximizeClick(nil)")) << files->calls.join("; ").toStdString();
    EXPECT_TRUE(services.MapPage->calls.contains("SaveMapLocation()"));
}

// A backup the start-up check still offers (the check has not looked yet,
// its question stands or was put off, Yes is reopening its documents)
// survives the close, with every copy: the next start offers it again.
TEST_F(Close, ABackupTheStartUpCheckStillOffersSurvivesTheClose)
{
    Tab("", {});
    // Only the timer's tag changes between the passes. With the tag Over, which SetUp gives, the
    // same two files are deleted, as the next test shows.
    for (const int check : {BackupCheck::Due, BackupCheck::Running, BackupCheck::PutOff}) {
        SCOPED_TRACE(check);
        Write(Data("VEXA_RESTORE_.VXA"), "0\r\n");
        Write(Data("XRESX_0.itn"), "1|2|A|4|\r\n");
        services.MainWindow->SetTimerTag("TimerBackup", check);
        FormClose(state, services, 250, 300);
        EXPECT_TRUE(QFileInfo::exists(Data("VEXA_RESTORE_.VXA")));
        EXPECT_TRUE(QFileInfo::exists(Data("XRESX_0.itn")));
    }
}

TEST_F(Close, TheCloseHandlerDeletesTheListedFilesAndKeepsTheUsers)
{
    const int one = Tab("/r/a.itn", {"A"});
    // File names such as "Vexa_1.html" and "Route1.kml" in the table carry this tab's number, so
    // the table holds only if the first tab is 1.
    ASSERT_EQ(one, 1);
    // One name lies inside the data folder, the other leads out of it; only the first may be
    // deleted.
    FilesToDelete = QStringList{"arrows/up.png", "../outside.txt"};
    // Set before the table, which copies the path. This file goes although it lies outside the
    // data folder.
    state.MailBestand1 = root.filePath("mail/attachment.itn");
    state.myState = 2;
    state.myStateL = 10, state.myStateT = 20, state.myStateW = 800, state.myStateH = 600;
    // The name files hides the fixture's LineFiles pointer in this test. Vexa_57.html goes though
    // no tab 57 is open, but Vexa_101.html stays, and so does Route2.kml. A folder whose name
    // begins like a backup copy keeps its contents.
    const struct
    {
        QString path;
        bool gone;
    } files[] = {
        {Data("Route1.kml"), true},
        {Data("Vexa_1.html"), true},
        {Data("PoiImage_1.bmp"), true},
        {Data("wpts_1.txt"), true},
        {Data("Vexa_57.html"), true},
        {Data("data_100.txt"), true},
        {Data("optlang_3.txt"), true},
        {Data("PrintInfo.html"), true},
        {Data("description.html"), true},
        {Data("noserverfound.html"), true},
        {Data("VEXA_RESTORE_.VXA"), true},
        {Data("XRESX_0.itn"), true},
        {Data("XRESX_0POI.bmp"), true},
        {Data("VideoIndex.vxa"), true},
        {Data("Tip/a/b.html"), true},
        {Data("WPD/list.txt"), true},
        {Data("arrows/up.png"), true},
        {state.MailBestand1, true},
        {Data("trip.itn"), false},
        {Data("Route2.kml"), false},
        {Data("Vexa_101.html"), false},
        {Data("XRESX_dir/keep.txt"), false},
        {root.filePath("outside.txt"), false},
    };
    for (const auto &f : files)
        Write(f.path, "x");

    FormClose(state, services, 250, 300);

    // The two values must differ: a file with gone set may not exist, one without it must.
    for (const auto &f : files)
        EXPECT_NE(QFileInfo::exists(f.path), f.gone) << f.path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Data("Tip")));
    EXPECT_FALSE(QFileInfo::exists(Data("WPD")));
    // The splitter places are the two numbers given to FormClose; the other five values come from
    // the myState fields set above.
    const std::pair<const char *, const char *> settings[] = {
        {"ListSplitH", "250"},  {"ListSplitV", "300"},   {"WindowLeft", "10"}, {"WindowTop", "20"},
        {"WindowWidth", "800"}, {"WindowHeight", "600"}, {"WindowState", "2"},
    };
    for (const auto &[key, value] : settings)
        EXPECT_EQ(GetMyProfileString("Main", key, ""), value) << key;
    EXPECT_TRUE(services.Navigator->calls.contains("FreeUsbWatcher()"));
    EXPECT_TRUE(services.POIs->calls.contains("ReleaseAudio()"));
    EXPECT_TRUE(services.Planning->calls.contains("RemoveTIMFiles()"));
}

TEST_F(Close, TheDropWindowIsClosedAndNothingIsAskedWhileResetting)
{
    state.lblDragDrop.Tag = 1;
    FormClose(state, services, 0, 0);
    EXPECT_TRUE(services.Library->calls.contains("CloseFormDragDrop()"));

    // The tab is marked as changed, so a normal close would ask about it; CloseAndReset alone
    // keeps the question away. LineFiles is still in place here, so a question would show in its
    // saveQuestions.
    const int n = Tab("/r/a.itn", {"A"});
    state.PerTab[n].myDataGewijzigd = 1;
    state.CloseAndReset = 1;
    EXPECT_TRUE(FormCloseQuery(state, services));
    EXPECT_TRUE(files->saveQuestions.isEmpty());
}

} // namespace

// The import windows offscreen: the import choice in each layout, the
// progress window, the route-or-track picker and the GPX version question,
// and the reader asking through them.
#include "ImportDialogs.h"
#include "GpxReader.h"
#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test sets up a form through fields of the shared state, drives its widgets directly, then
// checks the answers in that same state or in the stored options.
class ImportDialogs : public ::testing::Test
{
protected:
    FormVexaState state;
    // The test framework builds a new fixture, and so a new state, for each test, but the settings
    // live in a file that outlasts it. Removing the file first keeps one test's answers out of the
    // next one's "unset" checks.
    void SetUp() override { QFile::remove(platform::Registry::DefaultFilePath()); }
    // The default "unset" separates a key that was not written from one written as "0"; the tests
    // rely on that difference.
    QString Setting(const char *key) { return GetMyProfileString("Options", key, "unset"); }
};

TEST_F(ImportDialogs, EachLayoutShowsItsChoicesAndWritesItsAnswers)
{
    struct Case
    {
        int layout;
        // One digit per button in order, so "00111" means RadioButton5, 6 and 7 are shown and 3
        // and 4 are hidden.
        const char *visible; // of RadioButton3..7, "1" shown
        bool cancel;         // Cancel enabled
        const char *click;   // the button checked before OK
        bool always;
        const char *answer;  // F, R or T
        // In these rows only layouts 2 and 5 store something: "0" when the always box is off,
        // otherwise a number for the answer, "1" for F and "3" for T. Layouts 1, 3 and 4 leave the
        // key unset.
        const char *setting; // OpenRouteTypeFromFile afterwards
    } cases[] = {
        {1, "11000", true, "RadioButton4", false, "T", "unset"},
        {2, "00111", true, "RadioButton6", false, "R", "0"},
        {2, "00111", true, "RadioButton7", true, "T", "3"},
        {5, "00111", true, "RadioButton5", true, "F", "1"},
        {3, "00110", true, "RadioButton6", false, "R", "unset"},
        {4, "00101", false, "RadioButton7", false, "T", "unset"},
    };
    for (const Case &c : cases) {
        // The rows share one fixture, so SetUp does not run between them. Without this, the "1"
        // stored by the layout 5 row would still be there when the layout 3 row expects "unset".
        QFile::remove(platform::Registry::DefaultFilePath());
        // The three flags are joined into one string below, so a T left from the first row could
        // turn the second row's "R" into "RT".
        state.ImportFavorites = state.ImportRoutePoints = state.ImportTrackPoints = 0;
        // The tag has to be set before the form is built, because the buttons are checked straight
        // after construction.
        state.lblImportGPX.Tag = c.layout;
        TFormImportGPX form(state);
        QString visible;
        for (QRadioButton *button :
             {form.RadioButton3, form.RadioButton4, form.RadioButton5, form.RadioButton6, form.RadioButton7})
            visible += button->isVisibleTo(&form) ? "1" : "0";
        EXPECT_EQ(visible, QString(c.visible)) << c.layout;
        EXPECT_EQ(form.Button2->isEnabled(), c.cancel) << c.layout;
        form.findChild<QRadioButton *>(c.click)->setChecked(true);
        form.CheckBoxAlwaysTheSame->setChecked(c.always);
        // click() runs the connected slots before it returns, so state, settings and result can be
        // read at once without an event loop.
        form.Button1->click();
        const QString answer = QString(state.ImportFavorites ? "F" : "") +
                               (state.ImportRoutePoints ? "R" : "") + (state.ImportTrackPoints ? "T" : "");
        EXPECT_EQ(answer, c.answer) << c.layout << " " << c.click;
        EXPECT_EQ(Setting("OpenRouteTypeFromFile"), c.setting) << c.layout;
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Answering also puts the tag back to 0, so a layout request counts for one window only.
        EXPECT_EQ(state.lblImportGPX.Tag, 0);
    }
}

TEST_F(ImportDialogs, TheFirstLayoutEnablesTheKindsTheFileHolds)
{
    state.lblImportGPX.Tag = 1;
    state.CanImportFavorites = 1;
    state.CanImportRoutePoints = 0;
    TFormImportGPX form(state);
    // In this layout the first pair of buttons governs the second. With RadioButton4 checked,
    // RadioButton1 stays disabled although favorites can be imported; RadioButton3 then enables
    // it, while RadioButton2 stays off because CanImportRoutePoints is 0.
    form.RadioButton4->setChecked(true);
    EXPECT_FALSE(form.RadioButton1->isEnabled());
    form.RadioButton3->setChecked(true);
    EXPECT_TRUE(form.RadioButton1->isEnabled());
    EXPECT_FALSE(form.RadioButton2->isEnabled());
    form.RadioButton1->setChecked(true);
    form.Button1->click();
    EXPECT_EQ(state.ImportFavorites, 1);
    EXPECT_EQ(state.ImportRoutePoints, 0);
}

TEST_F(ImportDialogs, DestinationsCaptionsAndTheLibrarysFileName)
{
    state.lblImportGPX.Tag = 3;
    state.LibActive = 1;
    state.MyCopyFile = "Alps.gpx";
    TFormImportGPX form(state);
    EXPECT_EQ(form.RadioButton5->text(), "&Destinations");
    EXPECT_EQ(form.RadioButton6->text(), "&Waypoints");
    EXPECT_EQ(form.windowTitle(), "Alps.gpx");
}

TEST_F(ImportDialogs, ClosingWithoutOkWritesNothing)
{
    // Layout 4 has no Cancel; its title-bar close answers as Cancel would.
    state.lblImportGPX.Tag = 4;
    TFormImportGPX form(state);
    // A choice is made first, so the zero checked below proves that closing discards it.
    form.RadioButton5->setChecked(true);
    form.show();
    form.close();
    EXPECT_EQ(state.ImportFavorites, 0);
    EXPECT_EQ(state.lblImportGPX.Tag, 0);
    EXPECT_EQ(Setting("OpenRouteTypeFromFile"), "unset");
}

TEST_F(ImportDialogs, CancelInTheProgressWindowLeavesItToTheReader)
{
    // A stop request left from an earlier import must not end the new one, so building the window
    // clears it.
    state.StopImport.Tag = 1;
    // The QPointer becomes null if the window is destroyed elsewhere, which keeps the delete at
    // the end valid in either case.
    QPointer<TFormImport> form = new TFormImport(state);
    EXPECT_EQ(state.StopImport.Tag, 0);
    EXPECT_EQ(state.BusyImporting, 1);
    form->show();
    form->SetCount(12);
    EXPECT_EQ(form->Label2->text(), "12");
    // The button only raises the stop flag. The window stays up until Finish() is called, so the
    // import can wind down first.
    form->Button1->click();
    EXPECT_EQ(state.StopImport.Tag, 1);
    EXPECT_TRUE(form->isVisible());
    // Cleared again so that the next check proves Escape raised the flag, not the earlier click.
    state.StopImport.Tag = 0;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &escape);
    EXPECT_EQ(state.StopImport.Tag, 1);
    form->close(); // the title bar: a stop as well
    EXPECT_TRUE(form->isVisible());
    form->Finish();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(state.BusyImporting, 0);
    delete form;
}

TEST_F(ImportDialogs, ThePickerNeedsASelection)
{
    TFormImportTracksGDB form(state);
    // The names are sorted for display, giving Alpha, Mid, Zeta, and the first row is preselected.
    form.SetNames({"Zeta", "Alpha", "Mid"});
    EXPECT_EQ(form.ListBox1->item(0)->text(), "Alpha");
    EXPECT_EQ(form.ListBox1->currentRow(), 0);
    EXPECT_TRUE(form.Button3->isHidden());
    // clearSelection() drops the selection but leaves the current row in place, so OK has to test
    // the selection and not currentRow().
    form.ListBox1->clearSelection();
    form.Button1->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(state.GeselecteerdeRoute.isEmpty());
    // Sent while nothing is selected; the double click that is accepted comes after row 2, "Zeta",
    // has been selected.
    emit form.ListBox1->itemDoubleClicked(form.ListBox1->item(2));
    form.ListBox1->setCurrentRow(2);
    emit form.ListBox1->itemDoubleClicked(form.ListBox1->item(2));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(state.GeselecteerdeRoute, "Zeta");
    EXPECT_EQ(state.GeselecteerdeTracks, "Zeta");

    TFormImportTracksGDB all(state);
    all.OfferOneRoute();
    EXPECT_FALSE(all.Button3->isHidden());
    all.Button3->click();
    EXPECT_EQ(state.CreateOneRTE, 1);
}

TEST_F(ImportDialogs, TheGpxVersionQuestion)
{
    {
        // The blocks run in order on one settings file, which is not removed between them. The
        // "unset" checks therefore hold only while the blocks that write those keys come later.
        TFormGPXFormat form;
        form.Button2->click();
        EXPECT_EQ(Setting("GpxFormatSelected"), "unset");
    }
    {
        TFormGPXFormat form;
        form.RadioButton1->click();
        EXPECT_TRUE(form.CheckBox1->isEnabled());
        EXPECT_FALSE(form.CheckBox2->isEnabled());
        form.CheckBox1->setChecked(true);
        form.Button1->click();
        EXPECT_EQ(Setting("GpxFormatSelectedNew"), "0");
        EXPECT_EQ(Setting("GpxFormatAsk"), "0");
        EXPECT_EQ(Setting("GpxFormatSelected"), "1");
        EXPECT_EQ(Setting("GPXNewFormatOnly"), "unset");
    }
    {
        TFormGPXFormat form;
        form.CheckBox1->setChecked(true);
        // Choosing the other version clears the box that belongs to the first one, so a tick made
        // before the switch is not stored.
        form.RadioButton2->click();
        EXPECT_FALSE(form.CheckBox1->isChecked());
        form.CheckBox2->setChecked(true);
        form.Button1->click();
        EXPECT_EQ(Setting("GpxFormatSelectedNew"), "1");
        EXPECT_EQ(Setting("GPXNewFormatOnly"), "1");
        // Expecting "0" rather than "unset" shows that the opposite option is written out too.
        EXPECT_EQ(Setting("GPXOldFormatOnly"), "0");
    }
}

// The reader asks through the windows: the choice, the picker and the
// progress window, and gives the main window back.
TEST_F(ImportDialogs, TheReaderAsksThroughTheWindows)
{
    QTemporaryDir folder;
    Services services;
    services.MainWindow->SetTimerEnabled("Timer1", true);
    QtGpxImportUi ui(state, services);
    bool openPart = false;
    TFormMaps doc(1);
    const QString path = folder.path() + "/two.gpx";
    // One waypoint, two routes and no track: the track choice is disabled, and two routes make the
    // picker necessary. B stands before A in the file, so the sorting shows.
    WriteBytes(path, "<?xml version=\"1.0\"?><gpx version=\"1.1\">"
                     "<wpt lat=\"1\" lon=\"1\"><name>fav</name></wpt>"
                     "<rte><name>B</name><rtept lat=\"2\" lon=\"2\"><name>b</name></rtept></rte>"
                     "<rte><name>A</name><rtept lat=\"3\" lon=\"3\"><name>a</name></rtept></rte></gpx>");
    ScriptedDialogs dialogs;
    // The handlers are registered before the import starts, because ImportGPX opens the windows
    // itself and returns only after they are answered.
    dialogs.expectModal("FormImportGPX", [&](QObject *dialog) {
        auto *form = static_cast<TFormImportGPX *>(dialog);
        EXPECT_TRUE(form->RadioButton6->isChecked());
        EXPECT_FALSE(form->RadioButton7->isEnabled());
        form->Button1->click();
        return form->result();
    });
    dialogs.expectModal("FormImportTracksGDB", [&](QObject *dialog) {
        auto *form = static_cast<TFormImportTracksGDB *>(dialog);
        EXPECT_EQ(form->windowTitle(), "Route");
        EXPECT_FALSE(form->Button3->isHidden());
        form->ListBox1->setCurrentRow(0); // "A", sorted first
        form->Button1->click();
        return form->result();
    });
    GpxReader reader(state, openPart, ui);
    ASSERT_TRUE(reader.ImportGPX(path, doc.ListView1, doc.ListView2, &doc, true));
    // Only the chosen route's point arrives; picking B would have given "b".
    EXPECT_EQ(doc.ListView2.Captions(), QStringList{"a"});
    EXPECT_EQ(state.BusyImporting, 0);
    EXPECT_TRUE(services.MainWindow->TimerEnabled("Timer1"));
    EXPECT_TRUE(services.MainWindow->calls.contains("EnableEnvironment(true, false)"));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// The readers of the further formats reach the same windows through the
// route files.
TEST_F(ImportDialogs, TheRouteFilesLendTheWindowsToOtherReaders)
{
    Services services;
    RouteFilesServices files(state, services);
    // A leftover answer, which must be back at 0 by the time the window opens, as the handler
    // checks.
    state.ImportFavorites = 1;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormImportGPX", [&](QObject *dialog) {
        auto *form = static_cast<TFormImportGPX *>(dialog);
        EXPECT_EQ(state.ImportFavorites, 0);
        EXPECT_TRUE(form->RadioButton7->isHidden());
        EXPECT_TRUE(form->RadioButton6->isChecked());
        EXPECT_FALSE(form->RadioButton5->isEnabled());
        form->Button1->click();
        return form->result();
    });
    dialogs.expectModal("FormImportTracksGDB", [&](QObject *dialog) {
        auto *form = static_cast<TFormImportTracksGDB *>(dialog);
        EXPECT_EQ(form->windowTitle(), "Tracks");
        EXPECT_TRUE(form->Button3->isHidden());
        // {"b", "a"} is sorted to a, b, so row 1 is "b".
        form->ListBox1->setCurrentRow(1);
        form->Button1->click();
        return form->result();
    });
    TImportChoice choice;
    choice.layout = 3;
    choice.routePoints = true;
    files.ShowFormImportGPX(choice);
    EXPECT_EQ(state.ImportRoutePoints, 1);
    EXPECT_EQ(state.lblImportGPX.Tag, 0);
    files.ShowFormImportTracksGDB("Tracks", {"b", "a"}, false);
    EXPECT_EQ(state.GeselecteerdeTracks, "b");

    files.ImportProgressShow();
    // value(0) gives null for an empty list and the cast passes that on, so the assertion stops
    // the test before the pointer is used.
    auto *progress = dynamic_cast<TFormImport *>(QApplication::topLevelWidgets().value(0));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    files.ImportProgressCount(7);
    EXPECT_EQ(progress->Label2->text(), "7");
    progress->Button1->click();
    EXPECT_EQ(state.StopImport.Tag, 1);
    files.ImportProgressClose();
    EXPECT_EQ(state.BusyImporting, 0);
    // No event loop runs in between, so the window has to be destroyed by the close call itself;
    // progress must not be used after it.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

} // namespace

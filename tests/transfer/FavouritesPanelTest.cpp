// The favourites panel on real files and real list widgets: the selection
// rules, the in-place rename, notes and info tips, the removal, the adding of
// points, and the copy to a navigator over the network (its favourites file
// read back by GPSBabel) and to the cloud account.

#include "FavouritesPanel.h"
#include "FavouritesText.h"
#include "TransferTestKit.h"
#include "ui/FormFavoriteNotes.h"

#include "RouteFilesServices.h"

#include "ScriptedDialogs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMap>
#include <QScreen>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The navigators: one over the network whose favourites file is a folder's,
// and the cloud account as a list of favourites.
class PanelNavigator : public ServicesNavigator
{
public:
    // What ZoekTomTom reports as found, which decides the route of a copy: the tests use "NAV" for
    // the network navigator, "NA4" and "N4A" for the cloud account and "E:" for a device that is
    // refused.
    QString token = "NAV";
    int garmin = 0;
    // Local folder that plays the navigator's file store; the NAV3 methods look up names in it.
    QString poiStore;
    // Content of the first file last sent by NAV3_CopyFilesTo. It stays empty as long as nothing
    // was sent, which the tests use to prove that no copy took place.
    QByteArray uploaded;
    bool connected = true;
    // The account's favourites: name → "lat|lon".
    QMap<QString, QString> cloud;
    // False makes just one upload fail, because Nav4_FAV_Upload sets it back to true.
    bool uploadOk = true;

    QString ZoekTomTom(bool a, bool b, bool c, bool d, bool e) override
    {
        // The base call keeps the entry in the call list that the tests filter; without it a check
        // for "not called" would pass for the wrong reason.
        ServicesNavigator::ZoekTomTom(a, b, c, d, e);
        return token;
    }
    int CurrentGarminMode() override { return garmin; }
    bool NAV3_FileExists(const QString &name, bool) override { return QFile::exists(poiStore + "/" + name); }
    bool NAV3_CopyFileFrom(const QString &name, const QString &local) override
    {
        // QFile::copy does not overwrite, so an older local file would make the copy fail.
        QFile::remove(local);
        return QFile::copy(poiStore + "/" + name, local);
    }
    bool NAV3_CopyFilesTo(const QStringList &files, bool) override
    {
        // The bytes are taken during the call, so the checks do not depend on the local file still
        // being there afterwards.
        uploaded = ReadBytes(files.value(0));
        return true;
    }
    bool Nav4_IsConnected(bool) override { return connected; }
    bool Nav4_FAV_Exists(const QString &name) override { return cloud.contains(name); }
    // Builds the account's list as one string, in name order with ids from 1. A at 9.00000|9.00000
    // alone gives ":::A***1***9.00000***9.00000:::", and two neighbours have six colons between
    // them.
    bool Nav4_FAV_ReadList(QString *list) override
    {
        list->clear();
        int id = 1;
        for (auto it = cloud.begin(); it != cloud.end(); ++it) {
            const QStringList latLon = it.value().split('|');
            *list += ":::" + it.key() + "***" + QString::number(id++) + "***" + latLon.value(0) + "***" +
                     latLon.value(1) + ":::";
        }
        return true;
    }
    bool Nav4_FAV_Delete(const QString &name) override
    {
        ServicesNavigator::Nav4_FAV_Delete(name);
        // False when the account has no favourite of that name, as nothing was removed.
        return cloud.remove(name) > 0;
    }
    bool Nav4_FAV_Upload(const QString &name, const QString &lat, const QString &lon, bool login) override
    {
        // Recorded before the failure check, so a refused upload still shows in CloudCalls.
        ServicesNavigator::Nav4_FAV_Upload(name, lat, lon, login);
        if (!uploadOk) {
            uploadOk = true; // the next upload (putting the old one back) works
            return false;
        }
        // The map holds one entry per name, so an upload under an existing name replaces its
        // position.
        cloud[name] = lat + "|" + lon;
        return true;
    }
    // Keeps only the calls that change the account, in call order; the lookups and list reads are
    // left out.
    QStringList CloudCalls() const { return calls.filter(QRegularExpression("^Nav4_FAV_(Upload|Delete)")); }
};

class FavouritesPanelTest : public ::testing::Test, public TransferFixture
{
protected:
    void SetUp() override
    {
        nav = UseNavigator<PanelNavigator, RouteFilesServices>();
        nav->poiStore = dir.path() + "/nav";
        QDir().mkpath(nav->poiStore);
        // Removal asks first unless a test sets this to 0.
        state.ConfirmDelete = 1;
        state.PageControl1.Visible = true;
        form = std::make_unique<TFormMaps>(1);
        // The state gets a plain pointer while the fixture keeps ownership.
        state.CurrentFormMaps = form.get();
    }
    // Clears that pointer before the form is destroyed together with the fixture, so the state
    // never points to a deleted form.
    void TearDown() override { state.CurrentFormMaps = nullptr; }

    // Fills the active set's file and loads it as the program would. The set name is read here, so
    // a test that wants another set must write MFavSet first; with no name set, Default is used.
    void StartWith(const QStringList &lines)
    {
        const QString set = GetMyProfileString("Options", "MFavSet", "");
        WriteBytes(Set(set.isEmpty() ? "Default" : set), FavFile(lines));
        FavouritesStore(state, services).FavorietenBestand();
    }
    // Replaces the selection and has the panel react to it once. The tag is quiet while the rows
    // change, so half-made selections have no effect, and it must be 0 again before the last call
    // or the buttons would not follow.
    void Select(std::initializer_list<int> rows)
    {
        panel.SetListTag(FavouritesPanel::kTagQuiet);
        window->ListView2.clearSelection();
        for (int row : rows)
            window->ListView2.topLevelItem(row)->setSelected(true);
        panel.SetListTag(0);
        panel.ListView2SelectItem();
    }
    QStringList Lines(const QString &path) { return Favourites::FavouriteLines(OpenFileForLines(path)); }
    // Turns on mirroring to the cloud account, which the panel takes from these two profile values
    // together.
    void SyncOn()
    {
        WriteMyProfileString("Main", "SyncFavs", "1");
        WriteMyProfileString("Main", "Nav4Only", "1");
    }
    // The page commands written to the current document.
    QStringList PageCommands() const
    {
        return services.MapPage->calls.filter("SetPageField(object, thisaction");
    }

    PanelNavigator *nav = nullptr;
    std::unique_ptr<TFormMaps> form;
    // Bound to the state and services of the base class, which are constructed before it.
    FavouritesPanel panel{state, services};
};

// Fields are latitude, longitude, name and note, each closed by a bar. Home has an empty note and
// Work has "desk". The names are already in list order, so row 0 is Home and row 1 is Work.
const QStringList kTwo = {"52.00000|4.00000|Home||", "51.00000|5.00000|Work|desk|"};

// --- Selection ---------------------------------------------------------------

struct SelectCase
{
    const char *title;
    QList<int> rows;
    bool sync;
    int garmin;
    // List tag during the selection: 0 for the user's own, 100 for one reported by the map, and
    // the quiet value to suppress the reaction.
    int tag;
    int readOnly;
    // FavButton0/1 (one row), FavButton2 (remove), FavButton4 (copy)
    bool one, remove, copy;
    QStringList pageCommands;
    bool popUpClosed;
};

class FavouritesSelectTest : public FavouritesPanelTest, public ::testing::WithParamInterface<SelectCase>
{
};

TEST_P(FavouritesSelectTest, ButtonsAndMapFollowTheSelection)
{
    const SelectCase &c = GetParam();
    StartWith({"1.00000|1.00000|A||", "2.00000|2.00000|B||", "3.00000|3.00000|C||"});
    if (c.sync)
        SyncOn();
    nav->garmin = c.garmin;
    form->lblReadOnly.Tag = c.readOnly;
    // Set before the rows are selected, so that everything the selection triggers sees the same
    // tag.
    panel.SetListTag(c.tag);
    for (int row : c.rows)
        window->ListView2.topLevelItem(row)->setSelected(true);
    panel.ListView2SelectItem();

    if (c.tag != FavouritesPanel::kTagQuiet) {
        EXPECT_EQ(window->enabled("FavButton0"), c.one);
        EXPECT_EQ(window->enabled("FavButton1"), c.one);
        EXPECT_EQ(window->enabled("FavButton2"), c.remove);
        EXPECT_EQ(window->enabled("FavButton4"), c.copy);
    } else {
        EXPECT_FALSE(window->enabled("FavButton2"))
            << "a quiet selection leaves the buttons as the load set them";
    }
    QStringList commands;
    // Keeps the third argument and drops the closing bracket: a call ending in ", selectFAV_1)"
    // becomes "selectFAV_1".
    for (const QString &call : PageCommands())
        commands << call.section(", ", 2).chopped(1);
    EXPECT_EQ(commands, c.pageCommands);
    // Counted exactly, so closing the pop-up twice fails as well.
    EXPECT_EQ(services.Editing->calls.filter("M_Waypoint_ClosePopUpClick").size(), c.popUpClosed ? 1 : 0);
}

// One selected row is sent to the map by its index from 0; none or several close the pop-up
// instead. Sync or a Garmin mode takes away only the copy button. A read-only map or a selection
// that came from the map keeps the buttons but sends nothing, which avoids an echo back to the
// page.
INSTANTIATE_TEST_SUITE_P(
    Cases, FavouritesSelectTest,
    ::testing::Values(
        SelectCase{"one_row", {1}, false, 0, 0, 0, true, true, true, {"selectFAV_1"}, false},
        SelectCase{"two_rows", {0, 2}, false, 0, 0, 0, false, true, true, {}, true},
        SelectCase{"none", {}, false, 0, 0, 0, false, false, false, {}, true},
        SelectCase{"sync_on_no_copy", {1}, true, 0, 0, 0, true, true, false, {"selectFAV_1"}, false},
        SelectCase{"garmin_no_copy", {0}, false, 1, 0, 0, true, true, false, {"selectFAV_0"}, false},
        SelectCase{"read_only_map", {0}, false, 0, 0, 1, true, true, true, {}, false},
        SelectCase{"reported_by_map", {2}, false, 0, 100, 0, true, true, true, {}, false},
        SelectCase{"quiet", {2}, false, 0, 1, 0, false, false, false, {}, false}),
    [](const auto &info) { return std::string(info.param.title); });

TEST_F(FavouritesPanelTest, MapReportedRowIsSelectedWithoutASelectionSentBack)
{
    StartWith(kTwo);
    EXPECT_TRUE(panel.SelectFavouriteRow(1));
    // With two rows the valid indexes are 0 and 1. The refused call must leave row 1 selected.
    EXPECT_FALSE(panel.SelectFavouriteRow(2));
    EXPECT_THAT(panel.SelectedRows(), ElementsAre(1));
    EXPECT_TRUE(window->enabled("FavButton1"));
    EXPECT_TRUE(PageCommands().isEmpty());
    // The tag is back to normal afterwards; otherwise the user's next selection would be treated
    // as one from the map.
    EXPECT_EQ(panel.ListTag(), 0);
}

// --- Rename ------------------------------------------------------------------

struct RenameCase
{
    const char *title;
    QString typed;
    bool refused;
    // Names in the list and lines in the file once the edit has ended.
    QStringList rows;
    QStringList lines;
};

class FavouritesRenameTest : public FavouritesPanelTest, public ::testing::WithParamInterface<RenameCase>
{
};

TEST_P(FavouritesRenameTest, NameIsCheckedAgainstTheOtherRowsAndWritten)
{
    const RenameCase &c = GetParam();
    StartWith(kTwo);
    Select({0});
    // Starting an edit locks the page control and switches the clipboard mode. ListView2Edited has
    // to undo all of it, also when the name is refused or empty.
    panel.ListView2Editing(0);
    EXPECT_EQ(state.busyEditing, 1);
    EXPECT_FALSE(state.PageControl1.Enabled);
    {
        ScriptedDialogs dialogs;
        if (c.refused)
            dialogs.expectMessage("This name already exists", MsgBox::IdOk);
        // The result tells whether row 0 got a new name, so it is false for a refused or empty
        // one.
        EXPECT_EQ(panel.ListView2Edited(0, c.typed), c.rows.value(0) != "Home");
    }
    EXPECT_EQ(state.busyEditing, 0);
    EXPECT_TRUE(state.PageControl1.Enabled);
    EXPECT_EQ(window->rows(), c.rows);
    EXPECT_EQ(Lines(Working()), c.lines);
    // The working file and the set's own file must both get the change, or the next load of the
    // set would bring the old name back.
    EXPECT_EQ(Lines(Set("Default")), c.lines);
    EXPECT_EQ(panel.LineOf(0), c.lines.value(0));
    EXPECT_THAT(services.Editing->calls.filter("SetClipBoardMode"),
                ElementsAre("SetClipBoardMode(1)", "SetClipBoardMode(0)"));
}

// Names are compared trimmed and without regard to case, but not with the row being edited: "HOME"
// is fine for Home, while " work " clashes with Work. A bar or a line break would damage the
// one-line format, so they become "_" and a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, FavouritesRenameTest,
    ::testing::Values(RenameCase{"own_name_other_case",
                                 "HOME",
                                 false,
                                 {"HOME", "Work"},
                                 {"52.00000|4.00000|HOME||", "51.00000|5.00000|Work|desk|"}},
                      RenameCase{"other_row_with_blanks", " work ", true, {"Home", "Work"}, kTwo},
                      RenameCase{"bar_becomes_underscore",
                                 "a|b",
                                 false,
                                 {"a_b", "Work"},
                                 {"52.00000|4.00000|a_b||", "51.00000|5.00000|Work|desk|"}},
                      RenameCase{"line_break_becomes_blank",
                                 "Sweet\nhome",
                                 false,
                                 {"Sweet home", "Work"},
                                 {"52.00000|4.00000|Sweet home||", "51.00000|5.00000|Work|desk|"}},
                      RenameCase{"empty_keeps_the_old_name", "  ", false, {"Home", "Work"}, kTwo}),
    [](const auto &info) { return std::string(info.param.title); });

TEST_F(FavouritesPanelTest, RenameOnTheAccountPutsTheOldNameBackWhenTheUploadFails)
{
    SyncOn();
    StartWith(kTwo);
    // Filled after the load, so the account holds just this favourite when the rename starts.
    nav->cloud = {{"Home", "52.00000|4.00000"}};
    panel.ListView2Editing(0);
    panel.ListView2Edited(0, "House");
    // A rename on the account is a delete followed by an upload under the new name, with the
    // position unchanged.
    EXPECT_THAT(nav->CloudCalls(),
                ElementsAre("Nav4_FAV_Delete(Home)", "Nav4_FAV_Upload(House, 52.00000, 4.00000, false)"));
    EXPECT_EQ(nav->cloud.keys(), QStringList{"House"});

    nav->calls.clear();
    // House is deleted, the upload of Cottage fails, and the upload that puts House back succeeds
    // because the flag resets itself.
    nav->uploadOk = false;
    panel.ListView2Editing(0);
    panel.ListView2Edited(0, "Cottage");
    EXPECT_EQ(nav->cloud.keys(), QStringList{"House"}) << "the account keeps the favourite";
    EXPECT_EQ(window->rows().value(0), "Cottage") << "the local rename stands";
}

// --- Notes and info tips -------------------------------------------------------

TEST_F(FavouritesPanelTest, TwoLineNoteWithABarIsStoredJoinedAndTippedAsTwoLines)
{
    StartWith(kTwo);
    Select({1});
    EXPECT_EQ(FavouritesPanel::NoteOf(panel.LineOf(1)), "desk");
    ScriptedDialogs dialogs;
    // The callback plays the user while the dialog is open: it checks what the dialog shows, types
    // a note and returns the dialog's result.
    dialogs.expectModal("FormFavoriteNotes", [](QObject *dialog) {
        auto *notes = static_cast<TFormFavoriteNotes *>(dialog);
        EXPECT_EQ(notes->Label1->text(), "Work");
        EXPECT_EQ(notes->Memo1->toPlainText(), "desk");
        // Holds both characters that a stored line cannot carry: the bar becomes "_" and the line
        // break becomes "<br>".
        notes->Memo1->setPlainText("first a|b\nsecond");
        return int(QDialog::Accepted);
    });
    panel.ListView2DblClick();
    const QString line = "51.00000|5.00000|Work|first a_b<br>second|";
    EXPECT_EQ(Lines(Working()), QStringList({"52.00000|4.00000|Home||", line}));
    EXPECT_EQ(Lines(Set("Default")), Lines(Working()));
    // The tip turns "<br>" back into a line break, but the replaced bar stays "_".
    EXPECT_EQ(panel.ListView2InfoTip(1), "first a_b\r\nsecond");
    EXPECT_EQ(panel.ListView2InfoTip(0), "");
    EXPECT_TRUE(PageCommands().filter("reload").isEmpty()) << "map pages are not told";
    EXPECT_TRUE(nav->CloudCalls().isEmpty());
}

TEST_F(FavouritesPanelTest, CancelledNotesChangeNothing)
{
    StartWith(kTwo);
    Select({1});
    // Taken after the selection, so a difference can only come from the dialog.
    const QByteArray before = ReadBytes(Working());
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormFavoriteNotes", [](QObject *dialog) {
        static_cast<TFormFavoriteNotes *>(dialog)->Memo1->setPlainText("changed");
        return int(QDialog::Rejected);
    });
    // The button opens the same notes dialog as the double click.
    panel.FavButton0Click();
    EXPECT_EQ(ReadBytes(Working()), before);
}

TEST(FormFavoriteNotesTest, CtrlSAcceptsEscCancelsAndTheDialogStaysOnScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    } keys[] = {{Qt::Key_S, Qt::ControlModifier, QDialog::Accepted}, {Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected}};
    for (const auto &k : keys) {
        // Asks for a position 3 pixels above the lower edge, where the dialog does not fit. It
        // must move up while its left side stays at 5.
        TFormFavoriteNotes dialog("Work", "one\ntwo", QPoint(screen.left() + 5, screen.bottom() - 3));
        EXPECT_LE(dialog.geometry().bottom(), screen.bottom());
        EXPECT_EQ(dialog.x(), screen.left() + 5);
        // Three letters, one line break and three letters put the end at position 7.
        EXPECT_EQ(dialog.Memo1->textCursor().position(), 7) << "caret at the end";
        // Neither Accepted nor Rejected, so a key that does not close the dialog is noticed.
        int finished = -1;
        QObject::connect(&dialog, &QDialog::finished, [&finished](int result) { finished = result; });
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        // Sent to the editor, which has the focus while someone types; the dialog must still get
        // to act on the key.
        QCoreApplication::sendEvent(dialog.Memo1, &press);
        EXPECT_EQ(finished, k.result);
        // Neither key may leave a trace in the text.
        EXPECT_EQ(dialog.NoteText(), "one\ntwo");
    }
}

// --- Remove --------------------------------------------------------------------

TEST_F(FavouritesPanelTest, RemoveAsksAsConfiguredAndTakesOneLinePerRow)
{
    // Only the cloud account's mirror keeps two favourites of one name.
    const QString same = "1.00000|1.00000|Twin||";
    // Must come before StartWith, which takes the name of the file to fill from it.
    WriteMyProfileString("Options", "MFavSet", "TomTom MyDrive");
    StartWith({same, same, "2.00000|2.00000|Other||"});
    // The list is sorted by name although the file starts with the twins. The test stops if this
    // differs, because the row numbers below rely on it.
    ASSERT_THAT(window->rows(), ElementsAre("Other", "Twin", "Twin"));
    Select({1, 2});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("remove the selected favorites?", MsgBox::IdNo);
        panel.FavButton2Click();
    }
    EXPECT_EQ(Lines(Working()).size(), 3);

    state.ConfirmDelete = 0;
    SyncOn();
    // Works on the selection that is still there after the No above.
    panel.FavButton2Click(); // no question
    EXPECT_THAT(Lines(Working()), ElementsAre("2.00000|2.00000|Other||"));
    EXPECT_EQ(Lines(Set("TomTom MyDrive")), Lines(Working()));
    EXPECT_THAT(window->rows(), ElementsAre("Other"));
    // One delete per row, even with equal names. The account is empty here, so both deletes report
    // failure and the local removal goes through all the same.
    EXPECT_THAT(nav->CloudCalls(), ElementsAre("Nav4_FAV_Delete(Twin)", "Nav4_FAV_Delete(Twin)"));
}

// --- Add -----------------------------------------------------------------------

TEST_F(FavouritesPanelTest, AddingSelectedPointsStoresNewOnesAndUploadsOnlyThose)
{
    SyncOn();
    StartWith({"52.00000|4.00000|Castle||"});
    // Route points have longitude first, in hundred-thousandths of a degree: 500000|5100000 is
    // stored as latitude 51.00000 and longitude 5.00000, the reverse order of a favourite.
    for (const auto &[line, note] :
         {std::pair{"400000|5200000|Castle|0|", ""}, std::pair{"500000|5100000|Mill|0|", ""},
          std::pair{"600000|5000000|Skipped|0|", ""}}) {
        // The point, its note and its row in the visible list belong together by index, so each
        // round adds one to all three lists.
        form->ListView1.Add().Caption = line;
        form->ListViewNotes.Add().Caption = note;
        state.ListView1.Add().Selected = true;
    }
    // Only this point is left out by the selection; Castle is left out because it is already a
    // favourite.
    state.ListView1.Items(2).Selected = false;
    panel.ButtonAddFavClick();
    EXPECT_THAT(Lines(Working()), ElementsAre("52.00000|4.00000|Castle||", "51.00000|5.00000|Mill||"));
    EXPECT_THAT(nav->CloudCalls(), ElementsAre("Nav4_FAV_Upload(Mill, 51.00000, 5.00000, false)"));
    EXPECT_THAT(window->rows(), ElementsAre("Castle", "Mill"));
}

TEST_F(FavouritesPanelTest, WaypointMenuAddGoesToTheDeviceAndLeavesTheListAlone)
{
    StartWith({});
    form->ListView1.Add().Caption = "400000|5200000|3 Castle|0|";
    state.ListView1.Add().Selected = true;
    // With this numbering setting the leading number is dropped from the name, so "3 Castle"
    // becomes Castle.
    state.AutoNumbering.Tag = 2;
    nav->token = "NA4";
    panel.M_Waypoint_AddToFavoritesClick();
    EXPECT_THAT(nav->CloudCalls(), ElementsAre("Nav4_FAV_Upload(Castle, 52.00000, 4.00000, false)"));
    // Without sync the favourite goes only to the device, not to the local set.
    EXPECT_TRUE(Lines(Working()).isEmpty());

    SyncOn(); // now it works like the add button
    // Forgets the first round, so the check below sees only the second one.
    nav->calls.clear();
    panel.M_Waypoint_AddToFavoritesClick();
    EXPECT_THAT(Lines(Working()), ElementsAre("52.00000|4.00000|Castle||"));
    // With sync on the target is already known, so no navigator is searched for.
    EXPECT_TRUE(nav->calls.filter("ZoekTomTom").isEmpty());
}

// --- Copy ----------------------------------------------------------------------

TEST_F(FavouritesPanelTest, CopyToTheNetworkNavigatorTakesOneFavourite)
{
    StartWith({"52.10000|4.20000|Mill|a note|", "-51.00000|-3.50000|South||"});
    // PoiRecord takes longitude first: this is latitude 2 and longitude 1, as the GPSBabel listing
    // below confirms.
    WriteBytes(nav->poiStore + "/Favorites.ov2", DeviceFavourites::PoiRecord(100000, 200000, "Old"));
    Select({0, 1});
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Only one favorite at a time", MsgBox::IdOk);
        panel.FavButton4Click();
    }
    EXPECT_TRUE(nav->uploaded.isEmpty());

    Select({1});
    panel.FavButton4Click();
    // The new record comes after the one already on the navigator, which must survive the copy.
    // South also covers negative coordinates.
    EXPECT_EQ(nav->uploaded, DeviceFavourites::PoiRecord(100000, 200000, "Old") +
                                 DeviceFavourites::PoiRecord(-350000, -5100000, "South"));
    const QString file = dir.path() + "/check.ov2";
    WriteBytes(file, nav->uploaded);
    // An independent program reads the file, so an error in PoiRecord cannot hide behind the
    // comparison above, which uses it on both sides.
    EXPECT_EQ(BabelLines("tomtom", file),
              QStringList({"No,Latitude,Longitude,Name", "1,2.000000,1.000000,\"Old\"",
                           "2,-51.000000,-3.500000,\"South\""}));
}

TEST_F(FavouritesPanelTest, CopyToAnOtherDeviceIsNoLongerSupported)
{
    StartWith(kTwo);
    Select({0});
    nav->token = "E:";
    ScriptedDialogs dialogs;
    dialogs.expectMessage("no longer supported", MsgBox::IdOk);
    panel.FavButton4Click();
    // The receive timer has to be running after a refused copy too.
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerReceiveData"));
}

TEST_F(FavouritesPanelTest, CloudCopyAsksBeforeReplacingAndSkipsOnNo)
{
    StartWith({"1.00000|1.00000|A||", "2.00000|2.00000|B||", "3.00000|3.00000|C||"});
    nav->token = "NA4";
    nav->cloud = {{"A", "9.00000|9.00000"}};
    Select({0, 1});
    ScriptedDialogs dialogs;
    // No skips just this favourite; B is still copied and the closing message still appears.
    dialogs.expectMessage("already exists", MsgBox::IdNo);
    dialogs.expectMessage("has been copied", MsgBox::IdOk);
    panel.FavButton4Click();
    // The question ends with a blank line and the name it is about.
    EXPECT_TRUE(dialogs.messagesShown().value(0).endsWith("\r\n\r\nA"));
    EXPECT_EQ(nav->cloud.value("A"), "9.00000|9.00000") << "skipped";
    EXPECT_EQ(nav->cloud.value("B"), "2.00000|2.00000");
    // One step for each of the two favourites, then a last call one past the total.
    EXPECT_THAT(services.MainWindow->calls.filter("SetBusyProgress"),
                ElementsAre("SetBusyProgress(1, 2)", "SetBusyProgress(2, 2)", "SetBusyProgress(3, 2)"));
}

TEST_F(FavouritesPanelTest, CloudReplaceThatFailsBringsTheOldFavouriteBack)
{
    StartWith({"1.00000|1.00000|A||", "2.00000|2.00000|B||"});
    nav->token = "N4A";
    nav->cloud = {{"A", "9.00000|9.00000"}};
    // The upload of the new A fails and the next one, which restores the old A, works.
    nav->uploadOk = false;
    Select({0, 1});
    ScriptedDialogs dialogs;
    dialogs.expectMessage("already exists", MsgBox::IdYes);
    dialogs.expectMessage("could not be copied", MsgBox::IdOk);
    panel.FavButton4Click();
    EXPECT_EQ(nav->cloud.value("A"), "9.00000|9.00000");
    // An upload of B would have succeeded by now, so its absence proves that it was not tried.
    EXPECT_FALSE(nav->cloud.contains("B")) << "the loop ends at the failure";
}

TEST_F(FavouritesPanelTest, CloudCopyWithoutAConnectionSaysSo)
{
    StartWith(kTwo);
    nav->token = "NA4";
    nav->connected = false;
    Select({0});
    ScriptedDialogs dialogs;
    dialogs.expectMessage("could not be copied", MsgBox::IdOk);
    panel.FavButton4Click();
    // Without a connection nothing on the account may be deleted or uploaded.
    EXPECT_TRUE(nav->CloudCalls().isEmpty());
}

// --- Sets dialog ---------------------------------------------------------------

class SetsDevices : public ServicesDevices
{
public:
    FormVexaState *state = nullptr;
    // Plays a dialog in which the user picks Trips: it sets the button's tag and stores the new
    // set name before it returns, so the panel finds both when it goes on.
    bool ShowFormSelFavSet() override
    {
        ServicesDevices::ShowFormSelFavSet();
        state->FavButton3.Tag = 1;
        WriteMyProfileString("Options", "MFavSet", "Trips");
        return true;
    }
};

TEST_F(FavouritesPanelTest, SetsDialogThatChangedTheSetReloadsTheList)
{
    StartWith(kTwo);
    WriteBytes(Set("Trips"), FavFile({"3.00000|3.00000|Lake||"}));
    auto devices = std::make_unique<SetsDevices>();
    // Set before the move below, after which this pointer is empty.
    devices->state = &state;
    services.Devices.replace(std::move(devices));
    panel.FavButton3Click();
    EXPECT_THAT(window->rows(), ElementsAre("Lake"));
    // The caption follows the set as well; "&" marks the letter for the keyboard shortcut.
    EXPECT_EQ(window->Label2.text(), "F&avorites (Trips):");
}

} // namespace

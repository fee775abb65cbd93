// The main window's control state without a window: the commands each kind
// of document can take, the point-list layout, the whole window around long
// operations, the reset to an empty document and the route-size checks.
#include "ControlState.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stands in for the window. With `allBuilt` on, every command counts as built; with it off, only
// the names in `built` do. Component knows M_File alone and gives nullptr for any other name, so
// code under test that asks for another component gets nothing.
class FakeView : public ControlStateView
{
public:
    bool allBuilt = true;
    QSet<QString> built;
    // Menu_Weergeven asks for a translation when it switches the layout, so this count tells the
    // layout tests how many switches took place.
    int translations = 0;
    QObject fileMenu;

    // The object name is what the split test finds in the recorded call
    // "M_File_SplitClick(M_File)"; without it the sender could not be recognised there.
    FakeView() { fileMenu.setObjectName("M_File"); }
    bool IsBuilt(const QString &name) const override { return allBuilt || built.contains(name); }
    void Translate() override { ++translations; }
    QObject *Component(const QString &name) override { return name == "M_File" ? &fileMenu : nullptr; }
};

// Put in with services.Navigator.replace to turn Garmin mode on; the size check and the reaction
// to an overrun both take another path then.
class GarminNavigator : public ServicesNavigator
{
public:
    int CurrentGarminMode() override { return 1; }
};

// Makes the search window count as shown, which is the condition for EnableEnvironment to pass its
// change on to it. The calls are still recorded by the base class.
class ShownSearch : public ServicesPlanning
{
public:
    bool FormSearchShown() override { return true; }
};

// Records the split with the mark it ran under.
class SplitFiles : public ServicesRouteFiles
{
public:
    // Keeps a reference, so the state has to outlive this object. In the fixture it does: `state`
    // is declared before `services`, which owns the replacement, and members are destroyed in
    // reverse order.
    explicit SplitFiles(const FormVexaState &state) : state_(state) {}
    void M_File_SplitClick(QObject *sender) override
    {
        // The base class records the call. The mark has to be read in here, because it is back at
        // 0 by the time ActieBijTeGrootBestand returns.
        ServicesRouteFiles::M_File_SplitClick(sender);
        markDuringSplit = state_.VraagOverslaan;
    }
    // Stays -1 when no split was asked for, so a call that never came differs from one that ran
    // with the mark at 0.
    int markDuringSplit = -1;

private:
    const FormVexaState &state_;
};

// Each test gets new members, but the settings live in a file that outlasts them; SetUp therefore
// clears that file as well.
class ControlState : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    FakeView view;
    // Number 1 is the tab's number throughout: Open puts the form on TTabSheet 1, and the reset
    // test looks at PerTab[1].
    TFormMaps form{1};

    void SetUp() override
    {
        // Settings written by one test would otherwise decide the outcome of the next. A file that
        // is not there makes the removal return false, which does no harm.
        QFile::remove(platform::Registry::DefaultFilePath());
        state.DefaultExt1 = ".itn";
        state.DefaultExt2 = ".ov2";
        // The cap that the size check puts on MaxWayPoints: a setting of 300 still rejects 256
        // points.
        state.CurrentMaxWayPoints = 255;
        // While this is set the size check passes every document, so the overrun tests need it at
        // 0.
        state.BusyOpeningApp = 0;
        // Has to come before any use of PerTab[1], which the reset test fills and reads.
        state.growPerTabArrays(1);
    }

    // A document of the extension open in the only tab, with rows in the
    // visible list of which the first `selected` are selected.
    void Open(const QString &extension, int rows = 3, int selected = 0)
    {
        // The page list is replaced, not extended, so a second Open in the same test still leaves
        // one tab. The form itself is reused: its tags, among them the lock labels and
        // lblSizeWarningDone, keep their values until a test sets them.
        state.PageControl1.Visible = true;
        state.PageControl1.Pages = {TTabSheet(1, &form)};
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &form;
        state.SetDocumentEnding(form, extension);
        state.ListView1.Clear();
        for (int i = 0; i < rows; ++i) {
            TListItem &row = state.ListView1.Add();
            row.Caption = QString("Point %1").arg(i + 1);
            // Selects from the top: with `selected` 1 only row 0 is chosen, with 0 none is, and
            // with a number above `rows` all are.
            row.Selected = i < selected;
        }
    }
    // The document holds this many points.
    void Points(int count)
    {
        // This is the document's own list, not the visible state.ListView1 that Open fills. The
        // size check goes by this one: with three visible rows and 256 points here it reports an
        // overrun.
        form.ListView1.Clear();
        for (int i = 0; i < count; ++i)
            form.ListView1.Add();
    }
    // As the callers run it: the per-point commands are on with a selection.
    void Refresh() { EnDisAble(state, view, state.ListView1.SelCount() > 0); }
    static void Set(const QString &section, const QString &key, const QString &value)
    {
        // ASSERT_TRUE returns from the function it stands in, which must return void. A failed
        // write is therefore recorded as a fatal failure, but the calling test runs on.
        ASSERT_TRUE(WriteMyProfileString(section, key, value));
    }
};

// --- Commands by document kind and selection -------------------------------

TEST_F(ControlState, NoTabDisablesEveryDocumentCommandWhateverTheSelection)
{
    Open(".vxr", 3, 1);
    // The tab goes away after Open, so the row stays selected and Refresh still passes true for
    // the per-point commands. Only the absent document can turn the commands off.
    state.PageControl1.Visible = false;
    state.CurrentFormMaps = nullptr;
    Refresh();
    for (const StateControl *c : {&state.M_File_Save,
                                  &state.M_File_SaveAs,
                                  &state.M_File_Convert1,
                                  &state.M_File_Convert2,
                                  &state.M_File_AlwaysAsANSI,
                                  &state.M_File_Properties,
                                  &state.M_File_XML,
                                  &state.M_File_Size,
                                  &state.M_File_Sort,
                                  &state.M_Waypoint_SearchInList,
                                  &state.M_Waypoint_Add_FromPicture,
                                  &state.M_Waypoint_Add,
                                  &state.M_Waypoint_SearchOnMap,
                                  &state.M_Waypoint_Turn,
                                  &state.ButtonAddFromPic,
                                  &state.BitBtn1_,
                                  &state.SpeedButtonSkip,
                                  &state.SpeedButtonMakeNotes,
                                  &state.M_TomTom_Copy,
                                  &state.M_Extra_Send,
                                  &state.M_Extra_Optimize,
                                  &state.M_Extra_GoogleSite})
        EXPECT_FALSE(c->Enabled);
}

TEST_F(ControlState, DocumentKindAndSelectionChooseTheCommands)
{
    // The two locks differ in the table: a read-only document can still be copied and sent, a
    // preview cannot. Both turn off notes, swaps, skip and reverse, and leave sound, rename and
    // cut on.
    enum Lock { None, ReadOnly, Preview };
    const struct
    {
        const char *extension;
        int selected;
        Lock lock;
        // One flag can stand for several controls: `swaps` for the HW and TR buttons, `reverse`
        // for M_Waypoint_Turn, BitBtn1_ and M_Extra_Optimize, `sound` and `copy` for two each.
        // With two points selected in a .vxr, reverse, copy, send and cut stay on; with none
        // selected, cut goes too.
        bool notes, sound, swaps, skip, reverse, copy, send, rename, cut;
    } cases[] = {
        {".gpx", 1, None, true, false, true, true, true, true, true, true, true},
        {".vxr", 1, None, true, true, true, true, true, true, true, true, true},
        {".itn", 1, None, false, false, true, true, true, true, true, true, true},
        // Several points: only the commands for many points stay.
        {".vxr", 2, None, false, false, false, false, true, true, true, false, true},
        {".vxr", 0, None, false, false, false, false, true, true, true, false, false},
        {".vxr", 1, ReadOnly, false, true, false, false, false, true, true, true, true},
        {".vxr", 1, Preview, false, true, false, false, false, false, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QString("%1 selected %2 lock %3").arg(c.extension).arg(c.selected).arg(c.lock).toStdString());
        Open(c.extension, 3, c.selected);
        // Both tags are written for every case, because the form is shared and a lock from the
        // case before would otherwise remain.
        form.lblReadOnly.Tag = c.lock == ReadOnly;
        form.lblPreview.Tag = c.lock == Preview;
        Refresh();
        EXPECT_EQ(state.SpeedButtonMakeNotes.Enabled, c.notes);
        EXPECT_EQ(state.SpeedButtonSound.Enabled, c.sound);
        EXPECT_EQ(state.M_Waypoint_Sound.Enabled, c.sound);
        EXPECT_EQ(state.SpeedButtonHW.Enabled, c.swaps);
        EXPECT_EQ(state.SpeedButtonTR.Enabled, c.swaps);
        EXPECT_EQ(state.SpeedButtonSkip.Enabled, c.skip);
        EXPECT_EQ(state.M_Waypoint_Turn.Enabled, c.reverse);
        EXPECT_EQ(state.BitBtn1_.Enabled, c.reverse);
        EXPECT_EQ(state.M_Extra_Optimize.Enabled, c.reverse);
        EXPECT_EQ(state.M_TomTom_Copy.Enabled, c.copy);
        EXPECT_EQ(state.M_TomTom_CopyHOME.Enabled, c.copy);
        EXPECT_EQ(state.M_Extra_Send.Enabled, c.send);
        EXPECT_EQ(state.M_Waypoint_Rename.Enabled, c.rename);
        EXPECT_EQ(state.M_Waypoint_Cut.Enabled, c.cut);
        // Saving is on in every row of the table, whatever the selection and even under a lock.
        EXPECT_TRUE(state.M_File_Save.Enabled);
    }
}

TEST_F(ControlState, SkippedLegsKeepTheAvoidSwapsOff)
{
    Open(".vxr", 3, 1);
    // A .vxr with one selected point has both swaps on in the table above, so the pressed skip
    // button is what turns them off here.
    state.SpeedButtonSkip.Down = true;
    Refresh();
    EXPECT_FALSE(state.SpeedButtonHW.Enabled);
    EXPECT_FALSE(state.SpeedButtonTR.Enabled);
}

TEST_F(ControlState, CopyItemsFollowTheCopyButton)
{
    Open(".itn", 3, 1);
    // With this button off, both copy items go off although one point is selected and the .itn
    // kind allows copying. Saving the active route does not depend on it.
    state.SpeedButton15.Enabled = false;
    Refresh();
    EXPECT_FALSE(state.M_TomTom_Copy.Enabled);
    EXPECT_FALSE(state.M_TomTom_Tracks_Copy.Enabled);
    EXPECT_TRUE(state.M_TomTom_RouteActive_Save.Enabled);
}

TEST_F(ControlState, ACommandNotBuiltStaysDisabledWhateverTheRuleSays)
{
    view.allBuilt = false;
    // Of the commands checked below, notes and cut would be on for a .vxr with one selected point;
    // they stay off because their names are missing here.
    view.built = {"M_File_Save", "SpeedButtonSound"};
    Open(".vxr", 3, 1);
    Refresh();
    EXPECT_TRUE(state.M_File_Save.Enabled);
    EXPECT_TRUE(state.SpeedButtonSound.Enabled);
    EXPECT_FALSE(state.M_File_SaveAs.Enabled);
    EXPECT_FALSE(state.SpeedButtonMakeNotes.Enabled);
    EXPECT_FALSE(state.M_Waypoint_Cut.Enabled);
    // The panel is not in `built` either, yet it gets its hand cursor: the built check limits
    // commands, not the other controls that the refresh touches.
    EXPECT_EQ(state.PanelLat.Cursor, crHandPoint) << "not a command";
}

TEST_F(ControlState, TheCentreButtonNamesTheOneSelectedPoint)
{
    Open(".itn", 3, 1);
    state.PanelLat.Caption = "N 52";
    state.Label10.Caption = "+31";
    Refresh();
    EXPECT_TRUE(form.SpeedButton19.Enabled);
    // The name in the hint is the caption Open gave the first row. When the selection is not
    // exactly one point, the hint falls back to "O".
    EXPECT_EQ(form.SpeedButton19.Hint, "-> (Point 1) <-");
    EXPECT_EQ(state.PanelLat.Caption, "N 52");
    EXPECT_EQ(state.Image4.Cursor, crHandPoint);

    // Row 0 is still selected, so two points are now. No single position can be shown, and the
    // coordinate texts that survived the first refresh are cleared.
    state.ListView1.Items(1).Selected = true;
    Refresh();
    EXPECT_FALSE(form.SpeedButton19.Enabled);
    EXPECT_EQ(form.SpeedButton19.Hint, "-> O <-");
    EXPECT_TRUE(state.PanelLat.Caption.isEmpty());
    EXPECT_TRUE(state.Label10.Caption.isEmpty());
    EXPECT_EQ(state.Image4.Cursor, crDefault);
}

// --- The point-list layout -------------------------------------------------

TEST_F(ControlState, RouteAndPoiListsSwitchTheLayoutOncePerChange)
{
    Open(".itn");
    Menu_Weergeven(state, view);
    EXPECT_EQ(view.translations, 0) << "the route layout is on screen already";
    // Kept so that the return from the POI layout can be compared with it; the switch has to be
    // fully reversible.
    const int routeTop = state.ButtonAddFromPic.Top;
    EXPECT_EQ(routeTop, state.SpeedButtonSkip.Top + 30);

    Open(".ov2");
    Menu_Weergeven(state, view);
    EXPECT_EQ(view.translations, 1);
    // The positions form a chain: ButtonAddFav lies 25 below Button3_ and ButtonAddFromPic 30
    // below that, so 55 in all. Moving an upper button has to move those under it.
    EXPECT_EQ(state.ButtonAddFromPic.Top, state.ButtonAddFav.Top + 30);
    EXPECT_EQ(state.ButtonAddFav.Top, state.Button3_.Top + 25);
    EXPECT_FALSE(state.MarkW1.Visible);
    EXPECT_FALSE(state.SpeedButtonSkip.Visible);
    EXPECT_FALSE(state.M_File_Size.Visible);
    EXPECT_TRUE(state.PanelPhone.Visible);
    EXPECT_TRUE(state.M_Waypoint_Image.Visible);
    EXPECT_TRUE(state.M_File_Sort.Visible);
    EXPECT_TRUE(state.M_File_Sort.Enabled);
    EXPECT_FALSE(state.M_File_Reduce.Enabled);

    const int poiTop = state.ButtonAddFromPic.Top;
    Open(".ov2");
    Menu_Weergeven(state, view);
    EXPECT_EQ(view.translations, 1) << "two POI lists in a row change nothing";
    EXPECT_EQ(state.ButtonAddFromPic.Top, poiTop);

    Open(".itn");
    Menu_Weergeven(state, view);
    EXPECT_EQ(view.translations, 2);
    EXPECT_EQ(state.ButtonAddFromPic.Top, routeTop);
    EXPECT_TRUE(state.MarkW1.Visible);
    EXPECT_FALSE(state.PanelPhone.Visible);
    EXPECT_FALSE(state.M_File_Sort.Visible);
    EXPECT_FALSE(state.M_File_Sort.Enabled);
    EXPECT_TRUE(state.M_File_Reduce.Enabled);
}

TEST_F(ControlState, OpenStreetMapHasNoTollRoadSwap)
{
    state.UseOSM = 1;
    Open(".itn");
    Menu_Weergeven(state, view);
    EXPECT_FALSE(state.SpeedButtonTR.Visible);
    // The hidden swap leaves no gap: the skip button moves up to 25 below SpeedButtonHW, and the
    // picture button follows at 30 below it, so 55 below SpeedButtonHW.
    EXPECT_EQ(state.SpeedButtonSkip.Top, state.SpeedButtonHW.Top + 25);
    EXPECT_EQ(state.ButtonAddFromPic.Top, state.SpeedButtonSkip.Top + 30);
}

TEST_F(ControlState, OziRoutesRestrictTheMarks)
{
    // Upper case on purpose: the kind has to be recognised whatever the case of the extension.
    Open(".RT2", 3, 1);
    Refresh();
    EXPECT_FALSE(state.MarkB1.Enabled);
    EXPECT_FALSE(state.M_Waypoint_Mark.Enabled);
    EXPECT_TRUE(state.MarkW1.Enabled);
    EXPECT_EQ(state.MarkB1.Tag, 1);
    EXPECT_EQ(state.MarkW1.Tag, 0) << "the waypoint button's click still marks";
    EXPECT_EQ(state.MarkW1.Hint, "Regular waypoint");
    EXPECT_TRUE(state.MarkB1.Hint.isEmpty());
    // In Qt a null QString is empty too, so isEmpty alone could not tell an empty hint that was
    // set from one that was never given.
    EXPECT_FALSE(state.MarkB1.Hint.isNull()) << "an empty hint is shown, not left alone";

    Open(".itn", 3, 1);
    // Opening another kind has to undo everything the Ozi route changed: tags, hints and enabled
    // state.
    Refresh();
    EXPECT_EQ(state.MarkB1.Tag, 0);
    EXPECT_EQ(state.MarkW1.Hint, "Waypoint");
    EXPECT_EQ(state.MarkB1.Hint, "Destination");
    EXPECT_TRUE(state.MarkB1.Enabled);

    Open(".rte", 3, 1);
    Refresh();
    EXPECT_FALSE(state.MarkW1.Enabled);
    EXPECT_FALSE(state.MarkB1.Enabled);
    EXPECT_FALSE(state.M_Waypoint_Mark.Enabled);
}

// --- The whole window ------------------------------------------------------

TEST_F(ControlState, EnableEnvironmentKeepsTabsAndListsForTheMapOnly)
{
    // The last argument keeps the tabs and the list usable while the rest of the window is off.
    EnableEnvironment(state, services, false, true);
    EXPECT_EQ(state.EnvironmentEnabled, 0);
    EXPECT_TRUE(state.PageControl1.Enabled);
    EXPECT_TRUE(state.PanelList.Enabled);
    for (const StateControl *c :
         {&state.PanelButtons, &state.Splitter1, &state.Splitter2, &state.M_File, &state.M_Help})
        EXPECT_FALSE(c->Enabled);

    // The environment is off already, but the call must still take effect: it now takes away the
    // tabs and list that the call before had left on.
    EnableEnvironment(state, services, false, false);
    EXPECT_FALSE(state.PageControl1.Enabled);
    EXPECT_FALSE(state.PanelList.Enabled);

    // While a touristic route is being made, the tabs and list stay on even though the last
    // argument does not ask for it.
    state.CreatingTouristicRoute = 1;
    EnableEnvironment(state, services, false, false);
    EXPECT_TRUE(state.PageControl1.Enabled);
    EXPECT_TRUE(state.PanelList.Enabled);

    EnableEnvironment(state, services, true, false);
    EXPECT_EQ(state.EnvironmentEnabled, 1);
    EXPECT_TRUE(state.PanelButtons.Enabled);
    EXPECT_TRUE(state.M_File.Enabled);
}

TEST_F(ControlState, PoiInstallationButtonsItDisabledStayDisabled)
{
    StateControl list, install, closeButton, panel;
    closeButton.Enabled = false; // the installation window's own choice
    POIInstallationControls controls{{&list}, {}, {&install, &closeButton}, {&panel}};
    services.POIs->RegisterInstallationControls(&controls);
    // Marks an installation as running; only then does EnableEnvironment touch the registered
    // controls.
    state.LabelTomTom.Tag = 1;

    EnableEnvironment(state, services, false, false);
    EXPECT_FALSE(list.Enabled);
    EXPECT_FALSE(install.Enabled);
    EXPECT_FALSE(panel.Enabled);
    EnableEnvironment(state, services, true, false);
    EXPECT_TRUE(list.Enabled);
    EXPECT_TRUE(install.Enabled);
    EXPECT_TRUE(panel.Enabled);
    // It was off before the window was disabled, so enabling must not turn it on. Only controls
    // that the disabling itself switched off come back.
    EXPECT_FALSE(closeButton.Enabled);
    EXPECT_EQ(install.Tag, 0);

    state.LabelTomTom.Tag = 0; // no installation running: the window is left alone
    EnableEnvironment(state, services, false, false);
    EXPECT_TRUE(install.Enabled);
}

TEST_F(ControlState, TheSearchWindowFollowsWhileItShows)
{
    // Has to be in place before the first call. The new object starts with no recorded calls, so
    // the list compared below holds just these two.
    services.Planning.replace(std::make_unique<ShownSearch>());
    EnableEnvironment(state, services, false, false);
    EnableEnvironment(state, services, true, false);
    EXPECT_EQ(services.Planning->calls, QStringList({"EnableFormSearch(false)", "EnableFormSearch(true)"}));
}

TEST_F(ControlState, ThePauseEnablesTheWindowAgainWhenTheOperationFails)
{
    try {
        // Disables the window when constructed and enables it when destroyed. It has to stand
        // inside the try block: the throw then destroys it before the handler runs, and the second
        // call is on record by the check after the handler.
        const EnvironmentPause pause(services);
        EXPECT_EQ(services.MainWindow->calls, QStringList{"EnableEnvironment(false, false)"});
        throw std::runtime_error("operation failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(services.MainWindow->calls,
              QStringList({"EnableEnvironment(false, false)", "EnableEnvironment(true, false)"}));
}

// --- The reset -------------------------------------------------------------

TEST_F(ControlState, TheResetEmptiesTheDocumentState)
{
    Open(".gpx", 2, 1);
    // This setting is read as a number: "1" gives miles, while "yes" further down is not a number
    // and gives kilometres.
    Set("Options", "MDisplayMiles", "1");
    Set("Options", "StartWithPOI", "1");
    // From here every piece of state that the reset must clear gets a value other than its empty
    // one; a field left at its default would pass unnoticed.
    state.PerTab[1].myDataGewijzigd = 1;
    state.PerTab[1].myGPXTracks = "(1, 2)";
    form.ImagePOIreal.Tag = 1;
    form.ImagePOIoriginal.Picture = QImage(4, 4, QImage::Format_RGB32);
    // A QImage made from a size and a format has undefined pixels. Filling it gives the
    // comparisons of the copied pictures a fixed content.
    form.ImagePOIoriginal.Picture.fill(Qt::red);
    state.DataGewijzigd = 1;
    state.myUTF8Formaat = 1;
    state.M_Waypoint_Undo.Enabled = state.SpeedButton9.Enabled = true;

    ZetOmgevingOpNul(state, view, true);
    EXPECT_EQ(state.CurrentFormMaps, &form);
    EXPECT_EQ(state.ListView1.Count(), 0);
    EXPECT_EQ(state.lblDistance.Caption, "0 miles");
    EXPECT_EQ(state.NewDocumentEnding, ".ov2");
    EXPECT_EQ(state.M_File_Convert1.Tag, 1);
    EXPECT_FALSE(state.M_File_Convert1.Visible);
    EXPECT_TRUE(state.M_File_Convert2.Visible);
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 0);
    EXPECT_TRUE(state.PerTab[1].myGPXTracks.isEmpty());
    EXPECT_EQ(form.ImagePOIreal.Tag, 0);
    EXPECT_EQ(form.ImagePOI.Picture, form.ImagePOIoriginal.Picture);
    // The list is rebuilt with four copies of the original POI picture, so no icon of the former
    // document stays in it.
    EXPECT_EQ(state.ImageList3, QList<QImage>(4, form.ImagePOIoriginal.Picture));
    EXPECT_FALSE(state.M_Waypoint_Undo.Enabled);
    EXPECT_FALSE(state.SpeedButton9.Enabled);
    EXPECT_EQ(state.myUTF8Formaat, 0);
    EXPECT_FALSE(state.M_Waypoint_Cut.Enabled);

    // The second reset runs on the state left by the first and has to bring back what that one
    // hid: with .itn as the new ending, M_File_Convert1 is visible again.
    Set("Options", "MDisplayMiles", "yes");
    Set("Options", "StartWithPOI", "0");
    ZetOmgevingOpNul(state, view, true);
    EXPECT_EQ(state.lblDistance.Caption, "0 km");
    EXPECT_EQ(state.NewDocumentEnding, ".itn");
    EXPECT_TRUE(state.M_File_Convert1.Visible);
}

// --- The route-size check --------------------------------------------------

TEST_F(ControlState, TheLimitComesFromTheSettingsCappedByTheServer)
{
    // Other than .gpx, the limit is MaxWayPoints, but at most 255: "100" rejects 101, and "300",
    // "0" and "-3" all reject 256. For .gpx it is MaxWayPointsG without that cap, so "300" accepts
    // 300 and rejects 301, unless `force` is on, when 256 is too many. With "0" a .gpx of 251 is
    // rejected, and with no setting 250 is accepted.
    const struct
    {
        const char *maxWayPoints; // nullptr: not set
        const char *maxWayPointsG;
        const char *extension;
        bool force;
        int points;
        bool within;
    } cases[] = {
        {"0", nullptr, ".itn", false, 255, true},    {"0", nullptr, ".itn", false, 256, false},
        {"-3", nullptr, ".itn", false, 256, false},  {"300", nullptr, ".itn", false, 256, false},
        {"100", nullptr, ".itn", false, 100, true},  {"100", nullptr, ".itn", false, 101, false},
        {"lots", nullptr, ".itn", false, 255, true}, {nullptr, "300", ".GPX", false, 300, true},
        {nullptr, "300", ".gpx", false, 301, false}, {nullptr, "300", ".gpx", true, 256, false},
        {nullptr, "0", ".gpx", false, 251, false},   {nullptr, nullptr, ".gpx", false, 250, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3 %4 %5")
                         .arg(c.maxWayPoints, c.maxWayPointsG, c.extension)
                         .arg(c.force)
                         .arg(c.points)
                         .toStdString());
        // An empty value removes the setting.
        Set("Options", "MaxWayPoints", c.maxWayPoints ? c.maxWayPoints : "");
        // Both settings are written for every case, so a value from the case before cannot remain.
        Set("Options", "MaxWayPointsG", c.maxWayPointsG ? c.maxWayPointsG : "");
        Open(c.extension);
        Points(c.points);
        // An overrun in the case before leaves this at 1, and the check would then pass the next
        // overrun as already reported.
        form.lblSizeWarningDone.Tag = 0;
        EXPECT_EQ(BestandsGrootteOK(state, services, c.force), c.within);
    }
}

TEST_F(ControlState, AnOverrunIsReportedOnceUntilTheDocumentFitsAgain)
{
    Set("Options", "MaxWayPoints", "10");
    Open(".itn");
    Points(11);
    EXPECT_FALSE(BestandsGrootteOK(state, services, false));
    EXPECT_EQ(form.lblSizeWarningDone.Tag, 1);
    // Still 11 points against a limit of 10, but the tag says the overrun was reported, so the
    // answer is true. True therefore means that nothing needs doing, not that the document fits.
    EXPECT_TRUE(BestandsGrootteOK(state, services, false));
    // Exactly the limit counts as fitting. This check clears the tag, and so the 12 points further
    // down are reported again.
    Points(10);
    EXPECT_TRUE(BestandsGrootteOK(state, services, false));
    EXPECT_EQ(form.lblSizeWarningDone.Tag, 0);
    Points(12);
    EXPECT_FALSE(BestandsGrootteOK(state, services, false));
}

TEST_F(ControlState, NoCheckInTheLibraryInGarminModeWithoutDocumentOrDuringStartUp)
{
    Set("Options", "MaxWayPoints", "10");
    Open(".itn");
    Points(11);
    state.LibActive = 1;
    EXPECT_TRUE(BestandsGrootteOK(state, services, false));
    // Each exception is switched off before the next is tried, so each is shown to be enough
    // alone. The Garmin navigator comes last because it stays in place.
    state.LibActive = 0;
    state.BusyOpeningApp = 1;
    EXPECT_TRUE(BestandsGrootteOK(state, services, false));
    state.BusyOpeningApp = 0;
    services.Navigator.replace(std::make_unique<GarminNavigator>());
    EXPECT_TRUE(BestandsGrootteOK(state, services, false));
    // A skipped check must not count as a report; otherwise the first real overrun afterwards
    // would pass in silence.
    EXPECT_EQ(form.lblSizeWarningDone.Tag, 0);
}

// --- The reaction to an overrun --------------------------------------------

TEST_F(ControlState, TheReactionFollowsTheSettingAndTheDocumentKind)
{
    // LargeFile chooses the reaction: "1" lets the route pass, "2" warns, "3" asks about a split,
    // and "7" stops without a message. The warning names TomTom for .itn, found even with spaces
    // and capitals around it, and GPS for .freshroute. A .gpx gets its warning only with `always`
    // on.
    const struct
    {
        const char *largeFile;
        const char *extension;
        bool always;
        const char *message; // nullptr: no message
        int answer;
        bool stop;
    } cases[] = {
        {"1", ".itn", true, nullptr, 0, false},
        {"2", ".itn", false, "in Google Maps,\r\nbut not in your TomTom!", 0, true},
        {"2", ".freshroute", false, "in Google Maps,\r\nbut not in your GPS!", 0, true},
        {"2", " .ITN ", false, "your TomTom", 0, true},
        {"2", ".gpx", false, nullptr, 0, false},
        {"2", ".vxr", false, nullptr, 0, false},
        {"2", ".gpx", true, "To use this route in your GPS,", 0, true},
        {"3", ".itn", false, "Do you want to split the route?", MsgBox::IdNo, true},
        {"7", ".itn", false, nullptr, 0, true},
        {"many", ".itn", false, "Google Maps", 0, true}, // not a number: the default, a warning
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.largeFile, c.extension).arg(c.always).toStdString());
        Set("Options", "LargeFile", c.largeFile);
        Open(c.extension);
        // Made anew in each pass, so a message that one case left unanswered cannot serve the
        // next.
        ScriptedDialogs dialogs;
        if (c.message)
            dialogs.expectMessage(c.message, c.answer);
        EXPECT_EQ(ActieBijTeGrootBestand(state, services, view, c.always), c.stop);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    // Holds for all the cases together, the question answered No among them: none of them may
    // start a split.
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
}

TEST_F(ControlState, YesSplitsTheRouteWithoutItsOwnCheck)
{
    auto files = std::make_unique<SplitFiles>(state);
    // The plain pointer is taken before the move, which hands ownership to the services. It stays
    // valid because RouteFiles is not replaced again in this test.
    SplitFiles *split = files.get();
    services.RouteFiles.replace(std::move(files));
    Set("Options", "LargeFile", "3");
    Open(".itn");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("split the route", MsgBox::IdYes);
    EXPECT_TRUE(ActieBijTeGrootBestand(state, services, view, false));
    EXPECT_EQ(split->calls, QStringList{"M_File_SplitClick(M_File)"});
    // The mark is up only while the split runs, so that the split does not start its own size
    // check; afterwards it has to be 0, or later checks would be skipped as well.
    EXPECT_EQ(split->markDuringSplit, 1);
    EXPECT_EQ(state.VraagOverslaan, 0);
}

TEST_F(ControlState, NoReactionForAnyRouteNavigatorOrANewGarminDocument)
{
    Set("Options", "LargeFile", "2");
    Open(".itn");
    ScriptedDialogs dialogs; // no message expected
    // A warning would be due for this .itn with LargeFile at "2", even more so with `always` on,
    // so the false comes from this setting alone.
    Set("Main", "Nav4Only", "1");
    EXPECT_FALSE(ActieBijTeGrootBestand(state, services, view, true));
    // Taken back so that the Garmin case below has to stand on its own.
    Set("Main", "Nav4Only", "0");

    services.Navigator.replace(std::make_unique<GarminNavigator>());
    EXPECT_FALSE(ActieBijTeGrootBestand(state, services, view, true));

    // With the library active the Garmin exception no longer holds, and the overrun stops the
    // operation again.
    state.LibActive = 1;
    EXPECT_TRUE(ActieBijTeGrootBestand(state, services, view, true));
}

// Letter case does not matter in the search. "Google EARTH" becomes "Google Maps" while the later
// "earth" stays. TomTom is kept for .itn and becomes GPS everywhere for other kinds. Matches are
// taken from the left without overlap: "tomtomtom" gives "GPS" and a remaining "tom".
TEST(SizeWarningText, RewritesTheWarningForTheDocument)
{
    const struct
    {
        const char *message, *extension, *expected;
    } cases[] = {
        {"Google EARTH and earth; TomTom", ".itn", "Google Maps and earth; TomTom"},
        {"Google Earth, tomtom and TOMTOM", ".gpx", "Google Maps, GPS and GPS"},
        {"a tomtomtom", ".vxr", "a GPStom"},
        {"no such words", ".gpx", "no such words"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SizeWarningText(c.message, c.extension), c.expected) << c.message;
}

} // namespace

// The map tool bar, date panel, map choice, zoom bar and road-works warning,
// on a document whose page is answered by the field-channel stand-in.

#include "document/MapToolBar.h"
#include "document/FormWarning.h"

#include "FakePages.h"
#include "PrintWindowStandIn.h"
#include "ScriptedDialogs.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "Settings.h"

#include <QCheckBox>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A missing key reads as "(none)", so a test can tell an option that was never written from one
// stored as "0" or empty.
QString OptionText(const char *key)
{
    return GetMyProfileString(QStringLiteral("Options"), QLatin1String(key), QStringLiteral("(none)"));
}

// Answering true tells the tool bar to leave the calculation out; the call is recorded like those
// of the other services.
class SkippingMapPage : public ServicesMapPage
{
public:
    bool SkipCalculation(TFormMaps *window) override
    {
        record("SkipCalculation", window);
        return true;
    }
};

// Document 1 sits on the first tab with a page that logs each write as "1:field=value". The tests
// click through bar and then compare that log, the stored options and the controls of doc. bar is
// built from state, services and doc, so it must stay declared after them.
class MapBar : public ::testing::Test
{
protected:
    FakePages pages;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    MapToolBar bar{state, services, doc};

    void SetUp() override
    {
        // Options are kept in a file that outlives a test. Without this, a value stored by one
        // test would change the defaults the next one starts from.
        QFile::remove(platform::Registry::DefaultFilePath());
        services.Online.replace(std::make_unique<PrintWindowStandIn>());
        doc.Chromium1 = FakePages::Page(1);
        state.CurrentFormMaps = &doc;
        // Per-tab data is indexed by document number, so document 1 needs two entries, 0 and 1.
        state.PerTab.growTo(2);
        state.PageControl1.Pages.append(TTabSheet(1, &doc));
        // This number comes back as "myGroupMax=23" when closures are respected again; while road
        // works are ignored the page gets 2 instead.
        state.WP_GROUPMAX_GOO = 23;
    }

    // Each line is a row's bar-separated caption. The selected numbers count from 0 and refer to
    // the list after the lines have been added.
    void AddRows(const QStringList &lines, const QList<int> &selected)
    {
        for (const QString &line : lines)
            doc.ListView1.Add().Caption = line;
        for (int row : selected)
            doc.ListView1.Items(row).Selected = true;
    }
};

// click wraps the handler with its arguments, such as the button being down or up. writes is the
// complete log expected from it, in order, and control merely names the case when it fails.
struct CommandCase
{
    const char *control;
    std::function<void(MapToolBar &)> click;
    QStringList writes;
};

TEST_F(MapBar, EachControlWritesItsFieldsThenItsCommand)
{
    // The roadbook commands send the system's decimal sign, so the expected text is taken from the
    // same locale and the test holds on any machine.
    const QString separator = QLocale::system().decimalPoint();
    const CommandCase cases[] = {
        {"SpeedButton3", [](MapToolBar &b) { b.SpeedButton3Click(); }, {"1:thisaction=displayall"}},
        {"SpeedButton4",
         [](MapToolBar &b) { b.SpeedButton4Click(); },
         {"1:pbarpos=-1", "1:thisaction=calculate"}},
        {"SpeedButton6", [](MapToolBar &b) { b.SpeedButton6Click(); }, {"1:thisaction=stopcalculate"}},
        {"SpeedButton8", [](MapToolBar &b) { b.SpeedButton8Click(); }, {"1:thisaction=btn_go"}},
        {"SpeedButton11", [](MapToolBar &b) { b.SpeedButton11Click(); }, {"1:thisaction=btn_pause"}},
        {"SpeedButton12", [](MapToolBar &b) { b.SpeedButton12Click(); }, {"1:thisaction=btn_stop"}},
        {"SpeedButton13", [](MapToolBar &b) { b.SpeedButton13Click(); }, {"1:thisaction=btn_back"}},
        {"SpeedButton14", [](MapToolBar &b) { b.SpeedButton14Click(); }, {"1:thisaction=btn_fwd"}},
        {"SpeedButton7",
         [](MapToolBar &b) { b.SpeedButton7Click(); },
         {"1:decimalseparator=" + separator, "1:thisaction=btn_roadbook"}},
        {"SpeedButton9",
         [](MapToolBar &b) { b.SpeedButton9Click(); },
         {"1:decimalseparator=" + separator, "1:thisaction=btn_printroadbook"}},
        {"SpeedButton10", [](MapToolBar &b) { b.SpeedButton10Click(); }, {"1:thisaction=btn_printmap"}},
        {"SpeedButton17 down", [](MapToolBar &b) { b.SpeedButton17Click(true); }, {"1:popuphide=1"}},
        {"SpeedButton17 up", [](MapToolBar &b) { b.SpeedButton17Click(false); }, {"1:popuphide=0"}},
        {"SpeedButtonOtherRoutes down",
         [](MapToolBar &b) { b.SpeedButtonOtherRoutesClick(true); },
         {"1:thisaction=hideOtherTracks"}},
        {"SpeedButtonOtherRoutes up",
         [](MapToolBar &b) { b.SpeedButtonOtherRoutesClick(false); },
         {"1:thisaction=displayOtherTracks"}},
        {"ImgRide", [](MapToolBar &b) { b.ImgRideClick(); }, {"1:thisaction=ridedrive"}},
        {"SpeedButton22 down", [](MapToolBar &b) { b.SpeedButton22Click(true); }, {"1:thisaction=season_1"}},
        {"SpeedButton22 up",
         [](MapToolBar &b) { b.SpeedButton22Click(false); },
         {"1:myGroupMax=23", "1:thisaction=season_0"}},
        {"SpeedButton26 up",
         [](MapToolBar &b) { b.SpeedButton26Click(false, false); },
         {"1:myGroupMax=23", "1:thisaction=ignoreRoadWorks_0"}},
    };
    for (const CommandCase &c : cases) {
        // The cases share one tool bar, so button states carry over from case to case and just the
        // log starts afresh.
        pages.log.clear();
        c.click(bar);
        EXPECT_EQ(pages.log, c.writes) << c.control;
    }
}

TEST_F(MapBar, SettingsAndButtonStatesFollowTheToolBar)
{
    bar.SpeedButton17Click(true);
    EXPECT_EQ(GetMyProfileString("Map", "PopUpHide", ""), "1");
    EXPECT_EQ(doc.SpeedButton17.Glyph, "ImageSH2");

    // Seasonal closures released also release road works.
    doc.SpeedButton26.Down = true;
    // One click stores both options as "0"; had either not been written, OptionText would give
    // "(none)".
    bar.SpeedButton22Click(false);
    EXPECT_FALSE(doc.SpeedButton26.Down);
    EXPECT_EQ(OptionText("MIgnoreRoadWorks2"), "0");
    EXPECT_EQ(OptionText("MIgnoreDate"), "0");

    // The travel mode swaps between motorbike and car in every window; a
    // walking document changes nothing.
    TFormMaps other(2);
    // Other windows are reached through the tab pages, so the second document must be on a tab to
    // follow the change.
    state.PageControl1.Pages.append(TTabSheet(2, &other));
    bar.ImgRideClick();
    EXPECT_EQ(doc.ImgRide.Tag, 1);
    EXPECT_EQ(other.ImgRide.Glyph, "Image2");
    EXPECT_EQ(OptionText("DriveBy"), "1");
    doc.ImgRide.Tag = 2;
    pages.log.clear();
    bar.ImgRideClick();
    EXPECT_EQ(doc.ImgRide.Tag, 2);
    EXPECT_TRUE(pages.log.isEmpty());

    // Centre goes to the first selected row.
    AddRows({"1|2|a|0|", "3|4|b|0|", "5|6|c|0|"}, {2});
    pages.log.clear();
    bar.SpeedButton19Click();
    // Rows count from 0 in the command too, so the third row is sent as 2.
    EXPECT_EQ(pages.log, QStringList{"1:thisaction=waypointcenter_2"});
}

TEST_F(MapBar, CalculationSkippedForSizeOnlyMarksTheButton)
{
    // The service has to be swapped before the click, because the handler asks it whether to skip.
    // The log then stays empty: not even the "pbarpos" field that normally precedes the command is
    // written.
    services.MapPage.replace(std::make_unique<SkippingMapPage>());
    bar.SpeedButton4Click();
    EXPECT_EQ(doc.SpeedButton4.Tag, 1);
    EXPECT_TRUE(pages.log.isEmpty());
}

TEST_F(MapBar, CalculateSelectedNeedsTwoRowsAndSendsThemInListOrder)
{
    // Captions hold whole numbers in units of 1/100000. The page gets the second number first,
    // both with five decimals, then the fourth field, and no name: "512345|-100|First|2|" becomes
    // "-0.00100|5.12345|2|".
    AddRows({"512345|-100|First|2|", "600000|5200000|Second|0|", "-7|8|Third|105|"}, {0});
    bar.SpeedButton5Click();
    EXPECT_TRUE(pages.log.isEmpty());

    // Row 0 is still selected, so this makes two. Row 1 between them is not selected and must not
    // appear in the text sent.
    doc.ListView1.Items(2).Selected = true;
    bar.SpeedButton5Click();
    // The rows travel between two lines of underscores, and the content has to be in place before
    // "calcselected" is written.
    EXPECT_EQ(pages.log, QStringList({"1:frmContent_2=_____\r\n-0.00100|5.12345|2|\r\n"
                                      "0.00008|-0.00007|105|\r\n_____\r\n",
                                      "1:tmpRouteSelected=go", "1:thisaction=calcselected"}));
}

TEST_F(MapBar, OffRoadAsksFirstAndEmptiesTheTrack)
{
    AddRows({"1|2|a|0|", "3|4|b|0|"}, {});
    // The track is held twice, for the current document and for its tab. Yes must empty both and
    // mark both as changed, or the old track could return from the other copy.
    state.GPXTracks = "track";
    state.PerTab[1].myGPXTracks = "track";
    {
        // The dialog script lives in a block of its own, so the answers for one click cannot serve
        // the next.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Switch to \"off road\" mode", MsgBox::IdNo);
        bar.SpeedButton18Click(true);
    }
    // No puts the button back to the mode still in force. Going off road that means up; going back
    // on road, further down, it means down.
    EXPECT_FALSE(doc.SpeedButton18.Down);
    EXPECT_TRUE(pages.log.isEmpty());
    EXPECT_EQ(state.GPXTracks, "track");

    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Switch to \"off road\" mode", MsgBox::IdYes);
        bar.SpeedButton18Click(true);
    }
    EXPECT_TRUE(doc.SpeedButton18.Down);
    EXPECT_EQ(pages.log, QStringList({"1:offroad=1", "1:thisaction=recalcOR"}));
    EXPECT_EQ(OptionText("MOffRoad"), "1");
    EXPECT_TRUE(state.GPXTracks.isEmpty());
    EXPECT_TRUE(state.PerTab[1].myGPXTracks.isEmpty());
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);

    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("to \"on road\" mode", MsgBox::IdNo);
        bar.SpeedButton18Click(false);
    }
    EXPECT_TRUE(doc.SpeedButton18.Down) << "No leaves the button down";
}

// Answers the road-works warning as a user would click it.
std::function<int(QObject *)> AnswerWarning(bool tickBox, bool chooseReturn, bool ok)
{
    // The answer runs later, when the dialog opens, so the three choices are captured by value;
    // references to the parameters would be dead by then.
    return [=](QObject *dialog) {
        auto *form = qobject_cast<TFormWarning *>(dialog);
        EXPECT_NE(form, nullptr);
        // The box is ticked before Return is chosen, because the test needs to see that Return
        // clears a tick already made.
        if (tickBox)
            form->CheckBox1->click();
        if (chooseReturn)
            form->RadioButton2->click();
        if (ok)
            form->Button1->click();
        else
            form->Button2->click();
        return form->result();
    };
}

TEST_F(MapBar, RoadWorksWarningDecidesWhetherTheOptionGoesOn)
{
    // The tool bar shows the warning through this hook, here with the real form. The outcome comes
    // back in the Tag of lblWarning: 0 for Return or Cancel, 1 for Continue, 2 for Continue with
    // the box ticked.
    bar.ShowRoadWorksWarning = [this] { ShowFormWarning(doc, nullptr); };
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormWarning", AnswerWarning(true, true, true));
        bar.SpeedButton26Click(true, false);
    }
    EXPECT_EQ(doc.lblWarning.Tag, 0) << "Return clears the ticked box";
    EXPECT_FALSE(doc.SpeedButton26.Down);
    EXPECT_TRUE(pages.log.isEmpty());

    {
        ScriptedDialogs dialogs;
        // Ticking the box counts for nothing unless the dialog is confirmed: Cancel gives 0 as
        // well.
        dialogs.expectModal("FormWarning", AnswerWarning(true, false, false));
        bar.SpeedButton26Click(true, false);
    }
    EXPECT_EQ(doc.lblWarning.Tag, 0) << "Cancel";
    EXPECT_TRUE(pages.log.isEmpty());

    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormWarning", AnswerWarning(true, false, true));
        bar.SpeedButton26Click(true, false);
    }
    // The ticked box is stored as warning option "0", which keeps the warning away from now on.
    // Ignoring road works also presses the seasonal button.
    EXPECT_EQ(doc.lblWarning.Tag, 2);
    EXPECT_EQ(OptionText("MIgnoreRoadWorksWarning"), "0");
    EXPECT_TRUE(doc.SpeedButton26.Down);
    EXPECT_TRUE(doc.SpeedButton22.Down);
    EXPECT_EQ(pages.log, QStringList({"1:myGroupMax=2", "1:thisaction=ignoreRoadWorks_1"}));

    // Not again, unless Ctrl is held; plain Continue shows it again later.
    {
        // The first click comes before any dialog is expected, so it must open none. The second
        // argument of the next click is the Ctrl key, which brings the warning back.
        ScriptedDialogs dialogs;
        bar.SpeedButton26Click(true, false);
        dialogs.expectModal("FormWarning", AnswerWarning(false, false, true));
        bar.SpeedButton26Click(true, true);
    }
    EXPECT_EQ(doc.lblWarning.Tag, 1);
    EXPECT_EQ(OptionText("MIgnoreRoadWorksWarning"), "1");
}

TEST_F(MapBar, DateBeforeTodayIsRefusedAndMonthAndDayArePadded)
{
    // Today is passed in, so the result does not depend on the clock of the machine.
    const QDate today(2031, 2, 20);
    doc.DateTimePicker1.Tag = 1;
    doc.DateTimePicker1Date = today;
    bar.SpeedButton23Click(today);
    // Today itself is accepted; the refusal starts with the day before. The date is sent as year,
    // month and day without separators.
    EXPECT_EQ(pages.log, QStringList({"1:myGroupMax=23", "1:thisaction=season_20310220"}));
    EXPECT_TRUE(doc.SpeedButton24.Down);
    EXPECT_EQ(doc.SpeedButton24.Tag, 1);
    EXPECT_FALSE(doc.PanelDate2.Visible);

    pages.log.clear();
    doc.DateTimePicker1Date = today.addDays(-1);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("not possible to enter a date in the past", MsgBox::IdOk);
        bar.SpeedButton23Click(today);
    }
    EXPECT_TRUE(pages.log.isEmpty());
    // A refused date is replaced by today, so the reopened panel starts from a date that can be
    // accepted.
    EXPECT_EQ(doc.DateTimePicker1Date, today);
    EXPECT_TRUE(doc.PanelDate2.Visible) << "the date panel opens again";

    // 5 March must be sent as 0305; unpadded it would be 2031305, one digit for the month and one
    // for the day.
    doc.DateTimePicker1Date = QDate(2031, 3, 5);
    bar.SpeedButton23Click(today);
    EXPECT_EQ(pages.log.last(), "1:thisaction=season_20310305");

    // Either other date button ends the date in force.
    bar.SpeedButton22Click(true);
    EXPECT_FALSE(doc.SpeedButton24.Down);
    EXPECT_EQ(doc.SpeedButton24.Tag, 0);
}

TEST_F(MapBar, ZoomBarMovesInStepsAndStaysOnTheTrack)
{
    MapToolBarInitialState(state, doc);
    EXPECT_EQ(bar.ZoomStep(), 10);
    // A click moves one step and a double click two: 0 to 10, then 10 to 30. On a track of 210
    // pixels, 30 is 14.3 percent, shown as 14%. The page gets the new position, not the distance
    // moved.
    bar.ImagePlusClick();
    bar.ImagePlusDblClick();
    EXPECT_EQ(doc.LabelZFactor.Tag, 30);
    EXPECT_EQ(doc.LabelPercentage.Caption, "14%");
    EXPECT_EQ(pages.log, QStringList({"1:thisaction=zoomfactor=10", "1:thisaction=zoomfactor=30"}));

    // Thirty double clicks ask for 600 pixels more, far past the end, so the position has to stop
    // at 210.
    for (int i = 0; i < 30; ++i)
        bar.ImagePlusDblClick();
    EXPECT_EQ(doc.LabelZFactor.Tag, 210);
    EXPECT_EQ(doc.LabelPercentage.Caption, "100%");

    // A click on the track moves one pixel towards the mouse.
    bar.LabelClickClick(5);
    EXPECT_EQ(doc.LabelZFactor.Tag, 209);
    bar.LabelClickDblClick(209);
    EXPECT_EQ(doc.LabelZFactor.Tag, 210);

    // Dragging follows the mouse and stops at the left end.
    bar.ImageSliderMouseDown(200);
    bar.ImageSliderMouseMove(150);
    EXPECT_EQ(doc.LabelZFactor.Tag, 160);
    bar.ImageSliderMouseMove(-500);
    EXPECT_EQ(doc.LabelZFactor.Tag, 0);
    bar.ImageSliderMouseUp();
    pages.log.clear();
    bar.ImageSliderMouseMove(100);
    EXPECT_TRUE(pages.log.isEmpty());
    bar.ImageMinusDblClick();
    EXPECT_EQ(doc.LabelZFactor.Tag, 0);
}

// A map's name stands before the first bar. The lines mix the cases the list has to sort out:
// "google" in either letter case, at the start or further on, the "OSM" prefix, an empty line and
// a line without a bar.
const QStringList kMapLines = {
    "OpenStreetMap|osm|19|", "google Roads|g|1|", "OSMGoogle Maps|og|1|", "Google Hybrid|gh|1|x|y", "",
    "Topo Google|t|1|",      "no bar line",       "Google Terrain|gt|1|"};

// An empty mapName stands for no map chosen yet; itemIndex is the position in items expected to be
// selected.
struct MapListCase
{
    bool useOSM;
    QString mapName;
    QStringList items;
    int itemIndex;
};

TEST(MapChoiceList, ProviderDecidesTheNamesAndTheSelection)
{
    // Names that begin with "google", in any letter case, belong to Google; the rest go to
    // OpenStreetMap, with a leading "OSM" cut off. The empty line is dropped, but the line without
    // a bar leaves an empty name at its place after "Topo Google".
    const MapListCase cases[] = {
        {false, "", {"google Roads", "Google Hybrid", "Google Terrain"}, 0},
        {false, "Google Terrain", {"google Roads", "Google Hybrid", "Google Terrain"}, 2},
        {true, "", {"OpenStreetMap", "Google Maps", "Topo Google", ""}, 0},
        {true, "Topo Google", {"OpenStreetMap", "Google Maps", "Topo Google", ""}, 2},
    };
    for (const MapListCase &c : cases) {
        const MapChoice choice = MapChoiceFromList(kMapLines, c.useOSM, c.mapName);
        EXPECT_EQ(choice.Items, c.items) << c.useOSM << " " << c.mapName.toStdString();
        EXPECT_EQ(choice.ItemIndex, c.itemIndex) << c.useOSM << " " << c.mapName.toStdString();
    }
    // OpenStreetMap without a map free of "google" selects none.
    EXPECT_EQ(MapChoiceFromList({"OSMGoogle Maps|x|1|"}, true, "").ItemIndex, -1);
}

TEST_F(MapBar, MapChoiceSendsTheLayersOfItsLine)
{
    doc.MemoMaps.Text = kMapLines.join("\r\n") + "\r\n";
    bar.ComboBoxMapClick("Google Hybrid");
    EXPECT_TRUE(pages.log.isEmpty()) << "nothing while the window is made";

    // Tag 1 is what MapToolBarInitialState leaves behind, and choices count from then on. A map
    // that was really sent raises it to 2.
    doc.ComboBoxMap.Tag = 1;
    bar.ComboBoxMapClick("Google Hybrid");
    // The second field of the line goes to tile1. All that follows the third field goes to tile2
    // with its bar kept, hence "x|y".
    EXPECT_EQ(pages.log,
              QStringList({"1:tile1=gh", "1:tile2=x|y", "1:maptype=google1", "1:thisaction=switchmap"}));
    EXPECT_EQ(doc.ComboBoxMap.Tag, 2);

    // A map without a tile address cannot be shown here: the user is told
    // and the page keeps the map it shows.
    pages.log.clear();
    state.UseOSM = 1;
    doc.ComboBoxMap.Tag = 1;
    // Two ways to have no address: "Unknown" is on no line, and "Google Maps" has a line whose
    // address is empty. Both return false and leave the Tag at 1.
    for (const char *name : {"Unknown", "Google Maps"}) {
        doc.MemoMaps.Text = "Google Maps|||\r\n";
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QString("\"%1\" is not available in this version.").arg(name), MsgBox::IdOk);
        EXPECT_FALSE(bar.ComboBoxMapClick(name));
    }
    EXPECT_TRUE(pages.log.isEmpty()) << pages.log.join(", ").toStdString();
    EXPECT_EQ(doc.ComboBoxMap.Tag, 1);
}

TEST_F(MapBar, InitialStateFollowsTheSettings)
{
    // The options must be stored before the call, since the initial state is read from them at
    // that moment.
    WriteMyProfileString("Options", "MWalk", "2");
    WriteMyProfileString("Options", "OtherRoutesOnMap", "0");
    WriteMyProfileString("Options", "MIgnoreRoadWorks2", "1");
    doc.SpeedButton10.Left = 200;
    doc.SpeedButton10.Width = 25;
    doc.PanelButtonsOnTop.Width = 320;
    MapToolBarInitialState(state, doc);
    EXPECT_EQ(doc.PanelButtonsOnTop.Width, 320) << "Google keeps the date buttons";
    // MWalk 2 gives Tag 3, apart from the 0 and 1 that ImgRideClick swaps. DriveBy counts once
    // MWalk is back at 0.
    EXPECT_EQ(doc.ImgRide.Tag, 3);
    EXPECT_EQ(doc.ImgRide.Glyph, "Image6");
    EXPECT_EQ(doc.ImgRide.Cursor, crDefault);
    EXPECT_FALSE(doc.SpeedButtonOtherRoutes.Enabled);
    EXPECT_TRUE(doc.SpeedButton26.Down);
    EXPECT_TRUE(doc.SpeedButton22.Down) << "seasonal closures default to ignored";
    EXPECT_EQ(doc.ComboBoxMap.Tag, 1);

    WriteMyProfileString("Options", "MWalk", "0");
    WriteMyProfileString("Options", "DriveBy", "7");
    state.UseOSM = 1;
    MapToolBarInitialState(state, doc);
    EXPECT_EQ(doc.ImgRide.Tag, 0) << "DriveBy outside 0..1 counts as 0";
    EXPECT_FALSE(doc.PanelDate.Visible);
    // The road-works option is still stored as "1", yet the button stays up because OpenStreetMap
    // is in use.
    EXPECT_FALSE(doc.SpeedButton26.Down);
    // Print map starts at 200 and is 25 wide, so 200 + 25 + 12 = 237; under Google the width of
    // 320 was left alone.
    EXPECT_EQ(doc.PanelButtonsOnTop.Width, 237) << "ends 12 pixels right of print map";
}

// routePage is the value expected in SelectRoutePrefs after the click, checked apart from which
// preferences open.
struct PreferencesCase
{
    const char *ext;
    bool preview, readOnly;
    DocumentPreferences opens;
    int routePage;
};

TEST_F(MapBar, PreferencesButtonOpensTheDocumentsPreferences)
{
    // A ".vxr" document opens the route preferences when it is neither a preview nor read-only.
    // ".ITN" opens the general ones but still sets the page number to 1.
    const PreferencesCase cases[] = {
        {".vxr", false, false, DocumentPreferences::Route, 0},
        {".vxr", false, true, DocumentPreferences::General, 0},
        {".vxr", true, false, DocumentPreferences::General, 0},
        {".ov2", false, false, DocumentPreferences::General, 0},
        {".ITN", false, false, DocumentPreferences::General, 1},
    };
    for (const PreferencesCase &c : cases) {
        state.SetDocumentEnding(doc, c.ext);
        doc.lblPreview.Tag = c.preview ? 1 : 0;
        doc.lblReadOnly.Tag = c.readOnly ? 1 : 0;
        // Set back before each click, so the value checked below comes from this case and not from
        // an earlier one.
        state.SelectRoutePrefs = 0;
        EXPECT_EQ(bar.SpeedButton25Click(), c.opens) << c.ext << c.preview << c.readOnly;
        EXPECT_EQ(state.SelectRoutePrefs, c.routePage) << c.ext;
    }
}

// The Tag of the button carries the state: 0 at rest, 1 with the mouse over the enabled button, 2
// after a right click. While the mouse is over it, the bar's tab menu is off so that a right click
// reaches the button.
TEST_F(MapBar, PrintMapButtonTakesTheRightButtonFromTheTopBar)
{
    // Disabled, the button leaves the bar its tab menu and prints nothing.
    bar.SpeedButton10MouseEnter();
    EXPECT_TRUE(doc.Panel1TabMenu);
    bar.SpeedButton10MouseLeave();
    EXPECT_EQ(doc.SpeedButton10.Tag, 0);

    doc.SpeedButton10.Enabled = true;
    bar.SpeedButton10MouseEnter();
    EXPECT_FALSE(doc.Panel1TabMenu);
    EXPECT_EQ(doc.SpeedButton10.Tag, 1);
    // The argument tells whether the right button was released. The left one does nothing here,
    // since the ordinary click handler prints for it and the map would otherwise be printed twice.
    bar.SpeedButton10MouseUp(false);
    EXPECT_TRUE(pages.log.isEmpty()) << "the left button is a plain click";
    bar.SpeedButton10MouseUp(true);
    EXPECT_EQ(doc.SpeedButton10.Tag, 2) << "the next printed map goes without markers";
    EXPECT_EQ(pages.log, QStringList{"1:thisaction=btn_printmap"});
    bar.SpeedButton10MouseLeave();
    EXPECT_TRUE(doc.Panel1TabMenu);
    EXPECT_EQ(doc.SpeedButton10.Tag, 2) << "leaving keeps the mark for the page event";
}

} // namespace

/*
 * Works out which controls of the main window are enabled, shown, moved or relabelled, and writes
 * the result into the StateControl members of FormVexaState, which the functions here share.
 * EnDisAble applies the rules that depend on a selected point and then runs Menu_Weergeven, which
 * applies the document rules on top, so for a control that both set the later write wins.
 * ZetOmgevingOpNul resets the document fields first and then goes through the same chain with the
 * point commands off. The size checks work apart from this: BestandsGrootteOK compares the point
 * count with a limit, and ActieBijTeGrootBestand carries out the reaction chosen in the settings.
 */
#include "ControlState.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "document/DocumentWindow.h"
#include "Services.h"

#include "MapPageFiles.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"
#include "Settings.h"
#include "WaypointListServices.h"

#include <QScopedValueRollback>

namespace {

// The server's limit when the server configuration gave none.
constexpr int kServerMaxWayPoints = 255;
// The limit for GPX documents when the setting is missing or below 1.
constexpr int kDefaultMaxWayPointsG = 250;

// The height of a button of the point-list column, and the gap before the
// button that ends it.
constexpr int kButtonStep = 25;
constexpr int kLastButtonGap = 30;

using S = FormVexaState;

// The component name and the member pointer come from the same token, so they cannot drift apart.
// ShowsEnabled is added to every entry, which is why an entry with 0 still has its enabled state
// shown.
#define CONTROL(name, shows)                                                                                 \
    {                                                                                                        \
#name, &S::name, ShowsEnabled | (shows)                                                              \
    }

const unsigned Cmd = IsCommand;
// The column buttons carry ShowsTop because the layout code moves buttons up and down. ColumnShown
// adds Visible, which SwitchLayout writes for the buttons listed with it.
const unsigned ColumnButton = IsCommand | ShowsTop;
const unsigned ColumnShown = IsCommand | ShowsTop | ShowsVisible;

// Puts the "is it built" test between a rule and the control, so a command without a handler stays
// disabled whatever the rule says. It holds references only, so an instance must not outlive the
// state and the view it was given.
class Rules
{
public:
    Rules(FormVexaState &FormVexa, ControlStateView &view) : FormVexa_(FormVexa), view_(view) {}

    // Enabled := on; a command only while it is built.
    void enable(StateControl &control, bool on) { control.Enabled = on && built(control); }
    // Each call overwrites Enabled instead of combining it with the earlier value. Broad
    // permissions therefore have to come first and the exceptions after them.
    void enable(std::initializer_list<StateControl *> controls, bool on)
    {
        for (StateControl *control : controls)
            enable(*control, on);
    }

private:
    // Finds the table entry by comparing addresses, so the control must be a member of the very
    // FormVexaState this object was made with; a copy of the control would not be recognised.
    bool built(const StateControl &control) const
    {
        for (const MainWindowControl &entry : MainWindowControls()) {
            if (&(FormVexa_.*entry.control) == &control)
                return !(entry.shows & IsCommand) || view_.IsBuilt(QLatin1String(entry.name));
        }
        // A control that is not in the table counts as built. A new command must be entered there
        // with IsCommand, or it is enabled without its handler being checked.
        return true;
    }

    FormVexaState &FormVexa_;
    ControlStateView &view_;
};

// Writes Visible without asking whether the command is built, so an unbuilt command can be on
// screen but disabled.
void ShowAll(std::initializer_list<StateControl *> controls, bool shown)
{
    for (StateControl *control : controls)
        control->Visible = shown;
}

// The coordinate panels and their arrows take a hand while a point can be
// moved through them.
void SetCursors(FormVexaState &FormVexa, TCursor cursor)
{
    for (StateControl *control : {&FormVexa.PanelLat, &FormVexa.PanelLon, &FormVexa.Image2, &FormVexa.Image3,
                                  &FormVexa.Image4, &FormVexa.Image5})
        control->Cursor = cursor;
}

// Expects the ending in lower case with its dot, as both callers prepare it: ".GPX" would not
// match.
bool TakesNotes(const QString &extension)
{
    return extension == u".vxr" || extension == u".vxp" || extension == u".gpx";
}

// The point-list buttons in the form of a POI list or of a route.
void SwitchLayout(FormVexaState &F, Rules &rules, ControlStateView &view, bool poi)
{
    // These belong to routes, the next group to POI lists. The Visible of MarkW1 also serves as
    // the record of which layout is on screen: Menu_Weergeven reads it to decide whether to
    // switch, so it must change together with the rest.
    ShowAll({&F.SpeedButtonSound, &F.M_Waypoint_Sound, &F.MarkW1, &F.MarkB1, &F.SpeedButtonHW, &F.SpeedButtonTR,
          &F.SpeedButtonSkip, &F.BitBtn1_, &F.M_Waypoint_Turn, &F.N9, &F.M_Waypoint_Mark, &F.M_Waypoint_First,
          &F.M_File_Size},
         !poi);
    ShowAll({&F.PanelPhone, &F.M_Waypoint_Image, &F.M_File_Sort}, poi);
    F.SpeedButtonMakeNotes.Visible = true;
    rules.enable(F.M_File_Sort, poi);
    rules.enable(F.M_File_Reduce, !poi);
    F.Label10.Caption.clear();
    // Each Top is built on the one before, so the order of these lines matters. For a POI list
    // with SpeedButtonMakeNotes at 100, Button3_ goes to 125, ButtonAddFav to 150 and
    // ButtonAddFromPic to 180.
    F.Button3_.Top = F.SpeedButtonMakeNotes.Top + kButtonStep;
    F.ButtonAddFav.Top = F.Button3_.Top + kButtonStep;
    // In a POI list SpeedButtonSkip is hidden, so the last button follows ButtonAddFav instead.
    // For a route Menu_Weergeven works this position out again once it has placed SpeedButtonSkip.
    F.ButtonAddFromPic.Top = (poi ? F.ButtonAddFav.Top : F.SpeedButtonSkip.Top) + kLastButtonGap;
    view.Translate();
}

// SizeWarningText later swaps the words "Earth" and "TomTom" in this text, so a new wording has to
// keep them for the swaps to take effect.
QString TooManyPointsMessage()
{
    return GetText(QStringLiteral("Messages"), QStringLiteral("M4"),
                   QStringLiteral("This route contains too many waypoints!____"
                                  "You can use this route in Google Earth,__"
                                  "but not in your TomTom!____"
                                  "To use this route in your TomTom,__"
                                  "you have to remove one or more waypoints__"
                                  "until this message no longer appears.__"
                                  "(Other options are splitting the route or reducing the number of "
                                  "waypoints from the \u2018File\u2019 menu.)"));
}

} // namespace

// The list is built on the first call and then kept, so the returned reference stays valid. Rules
// searches it for each control it enables, and the order of the entries has no influence on the
// result.
const QList<MainWindowControl> &MainWindowControls()
{
    static const QList<MainWindowControl> controls = {
        // Tool buttons.
        CONTROL(SpeedButton3, Cmd),
        CONTROL(SpeedButton4, Cmd),
        CONTROL(SpeedButton9, Cmd),
        CONTROL(SpeedButton14, Cmd),
        CONTROL(SpeedButton15, Cmd),
        CONTROL(SpeedButton16, Cmd),
        CONTROL(SpeedButton17, Cmd),
        // The point-list column.
        CONTROL(PanelListButtons, 0),
        CONTROL(UpDown1_, ColumnButton),
        CONTROL(UpDown2_, ColumnButton),
        CONTROL(Button5_, ColumnButton),
        CONTROL(SpeedButtonMakeNotes, ColumnShown),
        CONTROL(Button3_, ColumnButton),
        CONTROL(ButtonAddFav, ColumnButton),
        CONTROL(BitBtn1_, ColumnShown),
        CONTROL(SpeedButtonSound, ColumnShown),
        CONTROL(MarkW1, ColumnShown | ShowsHint),
        CONTROL(MarkB1, ColumnShown | ShowsHint),
        CONTROL(SpeedButtonHW, ColumnShown),
        CONTROL(SpeedButtonTR, ColumnShown),
        CONTROL(SpeedButtonSkip, ColumnShown),
        CONTROL(ButtonAddFromPic, ColumnButton),
        // Coordinates, phone and distance.
        CONTROL(PanelLat, ShowsCursor | ShowsCaption),
        CONTROL(PanelLon, ShowsCursor | ShowsCaption),
        CONTROL(Image2, ShowsCursor),
        CONTROL(Image3, ShowsCursor),
        CONTROL(Image4, ShowsCursor),
        CONTROL(Image5, ShowsCursor),
        CONTROL(PanelPhone, ShowsVisible),
        CONTROL(PhoneButton, Cmd),
        CONTROL(lblDistance, ShowsVisible | ShowsCaption),
        // File menu.
        CONTROL(M_File_Save, Cmd),
        CONTROL(M_File_SaveAs, Cmd),
        CONTROL(M_File_Convert1, Cmd | ShowsVisible),
        CONTROL(M_File_Convert2, Cmd | ShowsVisible),
        CONTROL(M_File_AlwaysAsANSI, Cmd),
        CONTROL(M_File_Properties, Cmd),
        CONTROL(M_File_XML, Cmd),
        CONTROL(M_File_Size, Cmd | ShowsVisible),
        CONTROL(M_File_Sort, Cmd | ShowsVisible),
        CONTROL(M_File_Reduce, Cmd),
        CONTROL(M_File_Split, Cmd),
        CONTROL(M_File_Expand, Cmd),
        // Waypoint menu.
        CONTROL(M_Waypoint_Undo, Cmd),
        CONTROL(M_Waypoint_Redo, Cmd),
        CONTROL(M_Waypoint_Cut, Cmd),
        CONTROL(M_Waypoint_Copy, Cmd),
        CONTROL(M_Waypoint_Add, Cmd),
        CONTROL(M_Waypoint_Add_FromPicture, Cmd),
        CONTROL(M_Waypoint_Remove, Cmd),
        CONTROL(M_Waypoint_Rename, Cmd),
        CONTROL(M_Waypoint_Edit, Cmd),
        CONTROL(M_Waypoint_AddToFavorites, Cmd),
        CONTROL(M_Waypoint_Moveup, Cmd),
        CONTROL(M_Waypoint_Movedown, Cmd),
        CONTROL(M_Waypoint_Turn, Cmd | ShowsVisible),
        CONTROL(N9, ShowsVisible),
        CONTROL(M_Waypoint_Mark, Cmd | ShowsVisible),
        CONTROL(M_Waypoint_First, Cmd | ShowsVisible),
        CONTROL(M_Waypoint_Sound, Cmd | ShowsVisible),
        CONTROL(M_Waypoint_Image, Cmd | ShowsVisible),
        CONTROL(M_Waypoint_ShowSelected, Cmd),
        CONTROL(M_Waypoint_SearchInList, Cmd),
        CONTROL(M_Waypoint_SearchOnMap, Cmd),
        CONTROL(M_Waypoint_Retrieve, Cmd),
        // TomTom, View and Tools menus.
        CONTROL(M_TomTom_Copy, Cmd),
        CONTROL(M_TomTom_RouteActive_Save, Cmd),
        CONTROL(M_TomTom_Tracks_Copy, Cmd),
        CONTROL(M_TomTom_CopyHOME, Cmd),
        CONTROL(M_Extra_GoogleSite, Cmd),
        CONTROL(M_Extra_Send, Cmd),
        CONTROL(M_Extra_Optimize, Cmd),
        // The parts a long operation disables.
        CONTROL(PanelButtons, 0),
        CONTROL(PanelList, 0),
        CONTROL(Splitter1, 0),
        CONTROL(Splitter2, 0),
        CONTROL(M_File, 0),
        CONTROL(M_Waypoint, 0),
        // The device menu gives way to the intercom menu while an intercom
        // navigator is attached.
        CONTROL(M_TomTom, ShowsVisible),
        CONTROL(M_Interphone, ShowsVisible),
        CONTROL(M_View, 0),
        CONTROL(M_Extra, 0),
        CONTROL(M_Help, 0),
    };
    return controls;
}

#undef CONTROL

// The per-point rules must be written before Menu_Weergeven runs. The other way round, they would
// switch on again what a preview, a read-only document or a missing selection has just switched
// off.
void EnDisAble(FormVexaState &F, ControlStateView &view, bool on)
{
    Rules rules(F, view);
    const QString extension = F.ActiveEnding().toLower();
    rules.enable({&F.SpeedButton16,
                  &F.SpeedButton17,
                  &F.M_Waypoint_Cut,
                  &F.M_Waypoint_Copy,
                  &F.M_Waypoint_Moveup,
                  &F.M_Waypoint_Movedown,
                  &F.M_Waypoint_Rename,
                  &F.M_Waypoint_AddToFavorites,
                  &F.M_Waypoint_Remove,
                  &F.M_Waypoint_Edit,
                  &F.M_Waypoint_Mark,
                  &F.M_Waypoint_First,
                  &F.M_Waypoint_ShowSelected,
                  &F.UpDown1_,
                  &F.UpDown2_,
                  &F.Button3_,
                  &F.Button5_,
                  &F.PhoneButton,
                  &F.ButtonAddFav,
                  &F.MarkW1,
                  &F.MarkB1,
                  &F.SpeedButtonSkip},
                 on);
    // Menu_Weergeven sets this button once more, going by the open document instead of the
    // selected point, and then withdraws it unless exactly one point is selected.
    rules.enable(F.SpeedButtonMakeNotes, on && TakesNotes(extension));
    // Menu_Weergeven only ever switches these two off, so this is the place where they come on.
    rules.enable({&F.SpeedButtonSound, &F.M_Waypoint_Sound}, on && extension == u".vxr");
    const TFormMaps *form = F.CurrentFormMaps;
    // A Tag of 1 on either label marks the document as locked. Without a current form nothing
    // counts as locked.
    const bool locked = form && (form->lblReadOnly.Tag == 1 || form->lblPreview.Tag == 1);
    // Both buttons are also off while SpeedButtonSkip is pressed down. Menu_Weergeven does not
    // switch them on, so a change of that button shows here only after another EnDisAble.
    rules.enable({&F.SpeedButtonHW, &F.SpeedButtonTR}, on && !F.SpeedButtonSkip.Down && !locked);
    // Has to come before Menu_Weergeven, which puts the default pointer back when the selection is
    // not exactly one point.
    SetCursors(F, on ? crHandPoint : crDefault);
    Menu_Weergeven(F, view);
}

// Can also be run on its own, but it does not restore everything it withdraws: Button5_,
// PhoneButton and the rename and edit commands, for example, are only switched off here and need
// EnDisAble to come on again. The blocks go from general permission to exceptions, so their order
// matters.
void Menu_Weergeven(FormVexaState &F, ControlStateView &view)
{
    Rules rules(F, view);
    // The visibility of the tab control stands for "a document is open"; the current form is
    // tested separately because it can be null.
    const bool open = F.PageControl1.Visible;
    const QString extension = F.ActiveEnding().toLower();
    TFormMaps *form = F.CurrentFormMaps;

    // 1-3. Document commands.
    rules.enable({&F.M_File_Save, &F.M_File_SaveAs, &F.M_File_Convert1, &F.M_File_Convert2,
                  &F.M_File_AlwaysAsANSI, &F.M_File_Properties, &F.M_File_XML, &F.M_File_Size, &F.M_File_Sort,
                  &F.M_Waypoint_SearchInList, &F.M_Waypoint_Add_FromPicture, &F.M_Waypoint_Add,
                  &F.M_Waypoint_SearchOnMap, &F.M_Waypoint_Turn, &F.ButtonAddFromPic, &F.BitBtn1_,
                  &F.SpeedButtonSkip},
                 open);
    rules.enable(F.SpeedButtonMakeNotes, open && TakesNotes(extension));
    // SpeedButton15 is only read here, so its state must be up to date before this function runs.
    rules.enable({&F.M_TomTom_Copy, &F.M_TomTom_Tracks_Copy}, open && F.SpeedButton15.Enabled);
    rules.enable({&F.M_TomTom_RouteActive_Save, &F.M_TomTom_CopyHOME, &F.M_Extra_Send, &F.M_Extra_Optimize},
                 open);

    // What a preview or a read-only document cannot take.
    if (form) {
        // A named list keeps its array of pointers alive until the end of this block, so it can
        // serve both the preview and the read-only case.
        const std::initializer_list<StateControl *> changes = {
            &F.M_Waypoint_Turn, &F.BitBtn1_,      &F.SpeedButtonSkip, &F.SpeedButtonMakeNotes,
            &F.SpeedButtonHW,   &F.SpeedButtonTR, &F.M_Extra_Optimize};
        // A preview loses the editing commands and also those that copy, save or send the
        // document. A read-only document loses only the editing commands.
        if (form->lblPreview.Tag == 1) {
            rules.enable(changes, false);
            rules.enable({&F.M_TomTom_Copy, &F.M_TomTom_Tracks_Copy, &F.M_TomTom_RouteActive_Save,
                          &F.M_TomTom_CopyHOME, &F.M_Extra_Send},
                         false);
        }
        // Not an else: both tags may be set, and the restrictions then add up.
        if (form->lblReadOnly.Tag == 1)
            rules.enable(changes, false);
    }

    // The web-site command needs an open document.
    rules.enable(F.M_Extra_GoogleSite, open);

    // The selected point.
    if (F.ListView1.SelCount() == 1) {
        if (form) {
            form->SpeedButton19.Enabled = true;
            // With a selected point captioned "Paris" the hint reads "-> (Paris) <-".
            form->SpeedButton19.Hint = QStringLiteral("-> (") +
                                       F.ListView1.Items(F.ListView1.ItemIndex()).Caption +
                                       QStringLiteral(") <-");
        }
    } else {
        // No selection and a selection of several points both end up here, since these commands
        // and the coordinate fields work on exactly one point.
        if (form) {
            form->SpeedButton19.Enabled = false;
            form->SpeedButton19.Hint = QStringLiteral("-> O <-");
        }
        // SpeedButtonSkip and SpeedButtonMakeNotes may have been switched on above for the open
        // document, so this withdrawal has to follow that step.
        rules.enable({&F.SpeedButtonSound, &F.M_Waypoint_Sound, &F.Button5_, &F.SpeedButtonMakeNotes,
                      &F.SpeedButtonHW, &F.SpeedButtonTR, &F.SpeedButtonSkip, &F.PhoneButton,
                      &F.M_Waypoint_Rename, &F.M_Waypoint_AddToFavorites, &F.M_Waypoint_Edit,
                      &F.M_Waypoint_First},
                     false);
        SetCursors(F, crDefault);
        F.PanelLat.Caption.clear();
        F.PanelLon.Caption.clear();
        F.Label10.Caption.clear();
    }

    // The button layout, switched only when the other kind is on screen.
    const bool poi = IsFileOfPOI(F.ActiveEnding());
    // MarkW1 is visible only in the route layout. If poi and its visibility are equal, the wrong
    // layout is showing: a POI list with MarkW1 visible, or a route with it hidden. When they
    // differ, the switch and its new translation are skipped.
    if (poi == F.MarkW1.Visible)
        SwitchLayout(F, rules, view, poi);
    if (!poi) {
        // Done on each call and not only on a layout switch, so that a change of UseOSM takes
        // effect. With SpeedButtonHW at 200 and UseOSM at 1, SpeedButtonTR is hidden,
        // SpeedButtonSkip moves up to 225 and ButtonAddFromPic to 255.
        if (F.UseOSM == 1) {
            F.SpeedButtonTR.Visible = false;
            F.SpeedButtonSkip.Top = F.SpeedButtonHW.Top + kButtonStep;
        } else {
            F.SpeedButtonTR.Visible = F.SpeedButtonHW.Visible;
            F.SpeedButtonSkip.Top = F.SpeedButtonTR.Top + kButtonStep;
        }
        F.ButtonAddFromPic.Top = F.SpeedButtonSkip.Top + kLastButtonGap;
    }

    // An Ozi ".rt2" route knows regular waypoints only. The Ozi form of
    // the mark buttons is remembered in the Tag of MarkB1, which the ".rt2"
    // form disables: the Tag of MarkW1 is the hand-over of the Shift press to
    // the click, and a form flag there would swallow every waypoint mark.
    if (extension == u".rt2") {
        // Repeated on each call because EnDisAble may just have enabled MarkB1 and
        // M_Waypoint_Mark. The hints below change only on the first call for such a route, when
        // the Tag is still 0.
        rules.enable({&F.MarkB1, &F.M_Waypoint_Mark}, false);
        if (F.MarkB1.Tag == 0) {
            F.MarkB1.Tag = 1;
            F.MarkW1.Hint =
                GetText(QStringLiteral("Strings"), QStringLiteral("S33"), QStringLiteral("Regular waypoint"));
            F.MarkB1.Hint = QLatin1String("");
        }
    } else if (F.MarkB1.Tag == 1) {
        // The first call after leaving an ".rt2" route brings the normal hints back. It does not
        // enable the mark buttons; that is left to EnDisAble.
        F.MarkB1.Tag = 0;
        F.MarkW1.Hint =
            GetText(QStringLiteral("Form1"), QStringLiteral("MarkW1.Hint"), QStringLiteral("Waypoint"));
        F.MarkB1.Hint =
            GetText(QStringLiteral("Form1"), QStringLiteral("MarkB1.Hint"), QStringLiteral("Destination"));
    }
    // An Ozi ".rte" route has no marks at all.
    if (extension == u".rte")
        rules.enable({&F.MarkW1, &F.MarkB1, &F.M_Waypoint_Mark}, false);
}

// A call with on false is meant to be followed by one with on true: the second call brings back
// the push buttons that the first one marked.
void EnableEnvironment(FormVexaState &F, Services &services, bool on, bool exceptMap)
{
    F.EnvironmentEnabled = on ? 1 : 0;
    F.PanelButtons.Enabled = on;
    F.PanelList.Enabled = on;
    F.PageControl1.Enabled = on;
    // Makes a difference only when on is false. PanelButtons and the menus stay disabled even
    // then.
    if (F.CreatingTouristicRoute == 1 || exceptMap) {
        F.PageControl1.Enabled = true;
        F.PanelList.Enabled = true;
    }
    // Written directly and not through Rules, because the table does not mark these parts as
    // commands and there is no handler to check.
    for (StateControl *control : {&F.Splitter1, &F.Splitter2, &F.M_File, &F.M_Waypoint, &F.M_TomTom,
                                  &F.M_Interphone, &F.M_View, &F.M_Extra, &F.M_Help})
        control->Enabled = on;

    if (F.LabelTomTom.Tag == 1) {
        // The installation window may not exist, in which case there is nothing to switch.
        if (POIInstallationControls *window = services.POIs->InstallationControls()) {
            for (const QList<StateControl *> *group :
                 {&window->ListBoxes, &window->BitmapButtons, &window->Panels}) {
                for (StateControl *control : *group)
                    control->Enabled = on;
            }
            // Only the buttons switched off here are switched on again.
            for (StateControl *button : window->PushButtons) {
                // The Tag remembers who disabled the button. One that was already off gets no mark
                // and so stays off when the operation ends. A second call with on false changes
                // nothing, because the marked buttons are disabled by then and are passed over.
                if (!on && button->Enabled) {
                    button->Enabled = false;
                    button->Tag = 1;
                } else if (on && button->Tag == 1) {
                    button->Enabled = true;
                    button->Tag = 0;
                }
            }
        }
    }
    if (services.Planning->FormSearchShown())
        services.Planning->EnableFormSearch(on);
}

void ZetOmgevingOpNul(FormVexaState &F, ControlStateView &view, bool clearLists)
{
    Rules rules(F, view);
    TFormMaps *form = GetCurrentFormMaps(F);
    // Refreshed before anything else, because EnDisAble and Menu_Weergeven read the form from this
    // member.
    F.CurrentFormMaps = form;
    F.M_File_Reduce.Enabled = false;
    if (form) {
        // The Tag of the form is its index into PerTab. It is checked against both ends of the
        // list, so a form without a matching entry is passed over.
        const int n = form->Tag;
        if (n >= 0 && n < F.PerTab.length())
            F.PerTab[n].myDataGewijzigd = 0;
        form->ImagePOIreal.Tag = 0;
    }
    // SpeedButton3 keeps this value, while M_File_Save is decided again by Menu_Weergeven
    // according to whether a document is open.
    rules.enable({&F.SpeedButton3, &F.M_File_Save}, true);
    // With clearLists false the points and the distance stay, but the change flags, the ending and
    // the commands are still reset.
    if (clearLists) {
        F.ListView1.Clear();
        F.lblDistance.Caption = ZeroDistanceText(QStringLiteral("km"));
        F.saveCurrentDistance.clear();
    }
    // The ending is settled before EnDisAble runs, since the rules and the button layout there go
    // by the active ending. StartWithPOI may still replace it below.
    F.SetNewDocumentEnding(F.DefaultExt1);
    F.DataGewijzigd = 0;
    ForgetRoadGeometry(F, form);
    F.PanelLat.Caption.clear();
    F.PanelLon.Caption.clear();

    // Exactly one of the two convert commands is visible after the reset. The Tag of
    // M_File_Convert1 records which: 0 when it is the first, 1 when it is the second.
    F.M_File_Convert1.Tag = 0;
    F.M_File_Convert1.Visible = true;
    F.M_File_Convert2.Visible = false;
    if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("StartWithPOI"), 0) == 1) {
        F.SetNewDocumentEnding(F.DefaultExt2);
        F.M_File_Convert1.Tag = 1;
        F.M_File_Convert1.Visible = false;
        F.M_File_Convert2.Visible = true;
    }
    EnDisAble(F, view, false);

    if (form) {
        // QImage shares its pixels until one copy is changed, so handing the original to both
        // pictures and four list entries costs little.
        const QImage &original = form->ImagePOIoriginal.Picture;
        form->ImagePOIreal.Picture = original;
        form->ImagePOI.Picture = original;
        F.ImageList3 = QList<QImage>(4, original);
    }
    for (StateControl *control : {&F.SpeedButton9, &F.SpeedButton4, &F.M_Waypoint_Undo, &F.M_Waypoint_Redo})
        control->Enabled = false;
    F.myUTF8Formaat = 0;
}

// Reports an overrun once and notes that in the Tag of lblSizeWarningDone. With a limit of 250, a
// route that grows to 260 points gives false the first time and true after that, until a check
// finds it at 250 or fewer and clears the note. A result of true is therefore no proof that the
// route fits.
bool BestandsGrootteOK(FormVexaState &F, Services &services, bool forceProperFormat)
{
    TFormMaps *form = F.CurrentFormMaps;
    // The test for a missing form must stay ahead of the code below, which uses the form without
    // asking again.
    if (F.LibActive == 1 || services.Navigator->CurrentGarminMode() != 0 || !form || F.BusyOpeningApp == 1)
        return true;
    // The limit is the navigator's for a route; a POI list has none.
    if (IsDocumentOfPOI(*form))
        return true;

    const int server = F.CurrentMaxWayPoints >= 1 ? F.CurrentMaxWayPoints : kServerMaxWayPoints;
    int routeLimit = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPoints"), server);
    // The setting can lower the server's limit but not raise it. With a server limit of 100, a
    // setting of 48 gives 48, while 0 or 300 gives 100.
    if (routeLimit < 1 || routeLimit > server)
        routeLimit = server;
    int limit = routeLimit;
    if (form->Identity.lowerEnding() == u".gpx") {
        // Not capped by the server: GPX documents go to other programs too.
        limit = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPointsG"),
                                kDefaultMaxWayPointsG);
        if (limit < 1)
            limit = kDefaultMaxWayPointsG;
    }
    // A GPX document then has to meet the route limit as well. With 200 points, a GPX limit of 250
    // and a route limit of 100, it passes without the flag and fails with it.
    if (forceProperFormat)
        limit = routeLimit;

    if (form->ListView1.Count() <= limit) {
        form->lblSizeWarningDone.Tag = 0;
        return true;
    }
    if (form->lblSizeWarningDone.Tag == 1)
        return true;
    form->lblSizeWarningDone.Tag = 1;
    return false;
}

QString SizeWarningText(const QString &message, const QString &extension)
{
    QString text = message;
    // Finds the first "earth" in any case, and only that one is replaced. The 5 below is the
    // length of the word, so "Google Earth" becomes "Google Maps".
    const qsizetype earth = text.indexOf(QLatin1String("earth"), 0, Qt::CaseInsensitive);
    if (earth >= 0)
        text.replace(earth, 5, QStringLiteral("Maps"));
    // One pass from left to right: the word put in is never searched again.
    if (extension != u".itn")
        text.replace(QLatin1String("tomtom"), QLatin1String("GPS"), Qt::CaseInsensitive);
    return text;
}

// The early returns are not alike: an active LibActive stops the caller with true, while the three
// tests after it let the caller go on with false. Nothing is counted here, so the caller must have
// found the overrun first.
bool ActieBijTeGrootBestand(FormVexaState &F, Services &services, ControlStateView &view, bool always)
{
    if (F.LibActive == 1)
        return true;
    if (services.Navigator->CurrentGarminMode() != 0 && F.ActiveBaseName().isEmpty())
        return false;
    const QString extension = F.ActiveEnding().trimmed().toLower();
    // Without always, only these two endings lead to a reaction; other documents go on unchanged.
    if (!always && extension != u".itn" && extension != u".freshroute")
        return false;
    if (GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("Nav4Only"), 0) == 1)
        return false;

    // A missing setting counts as 2, a message followed by a stop. 1 goes on silently, 3 offers to
    // split the route, and any other value stops without a message.
    switch (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("LargeFile"), 2)) {
    case 1:
        return false;
    case 2:
        myMessageBox(SizeWarningText(TooManyPointsMessage(), extension), MsgBox::IconInformation);
        return true;
    case 3: {
        const QString question = GetText(
            QStringLiteral("Questions"), QStringLiteral("Q5"),
            QStringLiteral("This route contains to many waypoints!____Do you want to split the route?"));
        if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconWarning) == MsgBox::IdYes) {
            // The flag is 1 only during the split and gets its former value back at the end of
            // this block, however the block is left.
            const QScopedValueRollback<quint8> skipOwnCheck(F.VraagOverslaan, 1);
            services.RouteFiles->M_File_SplitClick(view.Component(QStringLiteral("M_File")));
        }
        // Reached for both answers: after "yes" the split has been started from here, and after
        // "no" the caller must stop as well.
        return true;
    }
    default:
        return true;
    }
}

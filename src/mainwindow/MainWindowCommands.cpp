/*
 * Runs commands of the main window that change settings and shared state or hand the work to a
 * service. The mark buttons work in two steps: MarkW1MouseDown handles a left press with Shift and
 * remembers the button, and Mark then uses up the click that follows instead of marking again.
 * Switching the device family or the map provider changes the setting and the running state
 * together, so that the next start agrees with what is seen now.
 */
#include "MainWindowCommands.h"

#include "ControlState.h"
#include "FormVexaState.h"
#include "OverlayMenus.h"
#include "Services.h"

#include "ControlTag.h"
#include "Dialogs.h"
#include "Settings.h"

#include <QAction>

namespace {

const QString kTimerAdvertize = QStringLiteral("TimerAdvertize");

} // namespace

// DefaultExt1 is for routes and DefaultExt2 for POI lists. The setting goes first and counts as 1
// when missing, giving the program's own formats; otherwise DefaultMode 1 gives the Garmin pair
// and any other value the TomTom pair. It must be called again after DefaultMode changes.
void SetDefaultExtensions(FormVexaState &FormVexa)
{
    if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("VexaFileTypeDefault"), 1) == 1) {
        FormVexa.DefaultExt1 = QStringLiteral(".vxr");
        FormVexa.DefaultExt2 = QStringLiteral(".vxp");
    } else if (FormVexa.DefaultMode == 1) {
        FormVexa.DefaultExt1 = QStringLiteral(".gpx");
        FormVexa.DefaultExt2 = QStringLiteral(".gpi");
    } else {
        FormVexa.DefaultExt1 = QStringLiteral(".itn");
        FormVexa.DefaultExt2 = QStringLiteral(".ov2");
    }
}

MainWindowCommands::MainWindowCommands(FormVexaState &state, Services &services, ControlStateView &view)
    : state_(state), services_(services), view_(view)
{
}

// --- Mark buttons -----------------------------------------------------------

bool MainWindowCommands::Mark(QObject *sender, int kind)
{
    // True tells the caller that the click belonged to a Shift press and is used up; false means
    // that it was passed on as a normal mark. Kind 0 comes from MarkW1 and kind 2 from MarkB1.
    if (sender && sender == visitedPress_) {
        visitedPress_ = nullptr;
        // The press already marked the points. The hand-over it left in
        // MarkW1's Tag is settled here, since this click reaches no marking:
        // one point shows the pressed kind, several release both buttons.
        FormVexaState &F = state_;
        // A Shift press on MarkB1 with one point arrives here with Tag 1 and kind 2, so MarkB1
        // goes down and MarkW1 comes up.
        if (F.MarkW1.Tag == 1) {
            F.MarkW1.Down = F.M_Waypoint_Mark_W1.Checked = kind == 0;
            F.MarkB1.Down = F.M_Waypoint_Mark_B1.Checked = kind == 2;
        } else if (F.MarkW1.Tag >= 2) {
            F.MarkW1.Down = F.MarkB1.Down = false;
            F.M_Waypoint_Mark_W1.Checked = F.M_Waypoint_Mark_B1.Checked = false;
        }
        // Values below 1 are no hand-over and stay as they are.
        if (F.MarkW1.Tag >= 1)
            F.MarkW1.Tag = 0;
        return true;
    }
    // Forgets a press whose click never came, for example one released outside the button, so that
    // it cannot use up a later click.
    visitedPress_ = nullptr;
    services_.Planning->WaypointOrDestinationToVisit(kind);
    return false;
}

bool MainWindowCommands::MarkW1Click(QObject *sender)
{
    return Mark(sender, 0);
}

bool MainWindowCommands::MarkB1Click(QObject *sender)
{
    return Mark(sender, 2);
}

void MainWindowCommands::MarkW1MouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    // Any other press clears the memory too, so the plain click that follows it is handled
    // normally.
    if (button != Qt::LeftButton || !shift.testFlag(Qt::ShiftModifier)) {
        visitedPress_ = nullptr;
        return;
    }
    visitedPress_ = sender;
    services_.Planning->WaypointOrDestinationVisited(sender);
}

// --- Advertising button and Cancel ------------------------------------------

void MainWindowCommands::btnAdvertizeClick(QObject *)
{
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("ButtonInternalAd1"), QStringLiteral("0"));
    services_.MainWindow->SetTimerEnabled(kTimerAdvertize, false);
    // Written before the library command runs, so the value is in place when the library opens.
    WriteMyProfileString(QStringLiteral("Library"), QStringLiteral("RoutesPreviewForce"),
                         QStringLiteral("1"));
    services_.RouteFiles->M_File_LibraryClick(view_.Component(QStringLiteral("M_File_Library")));
}

void MainWindowCommands::btnAdvertizeMouseEnter(QObject *)
{
    services_.MainWindow->SetTimerEnabled(kTimerAdvertize, false);
}

void MainWindowCommands::btnAdvertizeMouseLeave(QObject *)
{
    services_.MainWindow->SetTimerEnabled(kTimerAdvertize, true);
}

void MainWindowCommands::btnCancelClick(QObject *sender)
{
    // Nothing is stopped here: the Tag is only a mark that running work has to look at. Without a
    // sender the button is found by its name.
    SetTag(sender ? sender : view_.Component(QStringLiteral("btnCancel")), 1);
}

// --- Tips -------------------------------------------------------------------

void MainWindowCommands::M_View_TipsClick(QObject *)
{
    const bool document = state_.CurrentFormMaps != nullptr;
    for (const char *name : {"M_View_Tips_Find", "M_View_Tips_New"}) {
        // Both items need an open document and also have to pass IsBuilt.
        if (auto *item = qobject_cast<QAction *>(view_.Component(QLatin1String(name))))
            item->setEnabled(document && view_.IsBuilt(QLatin1String(name)));
    }
    if (auto *display = qobject_cast<QAction *>(view_.Component(QStringLiteral("M_View_Tips_Display"))))
        display->setChecked(GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("UseTips"), 1) == 1);
}

void MainWindowCommands::M_View_Tips_DisplayClick(QObject *)
{
    auto *display = qobject_cast<QAction *>(view_.Component(QStringLiteral("M_View_Tips_Display")));
    if (!display)
        return;
    // The new value is the opposite of the tick in the menu, not of the stored setting;
    // M_View_TipsClick brings the tick into line with the setting.
    const bool on = !display->isChecked();
    display->setChecked(on);
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("UseTips"),
                         on ? QStringLiteral("1") : QStringLiteral("0"));
    // Comes after the write, so that a map reading the setting during the refresh finds the new
    // value.
    RefreshMapsWithNewOptions(state_, services_);
}

void MainWindowCommands::M_View_Tips_FindClick(QObject *)
{
    services_.Online->ShowFormVexaTips();
}

// --- Hidden keys ------------------------------------------------------------

void MainWindowCommands::M_File_SwitchClick(QObject *sender)
{
    // The device wizard has set the family itself before it runs this.
    if (!sender || sender->objectName() != u"FormDeviceSelect") {
        // The dialog answers through this Tag. The -1 set here, or anything else but 0 and 1,
        // leaves family, extensions and texts unchanged.
        state_.lblSwitchMode.Tag = -1;
        services_.Devices->ShowFormSwitch();
        const int chosen = state_.lblSwitchMode.Tag;
        if (chosen != 0 && chosen != 1)
            return;
        state_.DefaultMode = chosen;
        WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("DefaultMode"),
                             QString::number(chosen));
    }
    SetDefaultExtensions(state_);
    view_.Translate();
}

void MainWindowCommands::M_File_Switch_Google_OSMClick(QObject *)
{
    // Only maps opened from now on take the other provider: an open map keeps
    // the page it was made with, so no open document is told.
    QString message;
    // UseGMaps in the settings is the reverse of UseOSM in the state: "1" goes with 0. WP_GROUPMAX
    // has to change in the same step, because each provider has its own value for it.
    if (state_.UseOSM == 1) {
        WriteMyProfileString(QStringLiteral("Google"), QStringLiteral("UseGMaps"), QStringLiteral("1"));
        state_.UseOSM = 0;
        state_.WP_GROUPMAX = state_.WP_GROUPMAX_GOO;
        message = QStringLiteral("Google Maps will be used when opening new maps.");
    } else {
        WriteMyProfileString(QStringLiteral("Google"), QStringLiteral("UseGMaps"), QStringLiteral("0"));
        state_.UseOSM = 1;
        state_.WP_GROUPMAX = state_.WP_GROUPMAX_OSM;
        message = QStringLiteral("Open Street Maps will be used when opening new maps.");
    }
    myMessageBox(message, MsgBox::Ok | MsgBox::IconInformation);
}

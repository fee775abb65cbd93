#include "PageEventPump.h"

#include "Browser.h"
#include "BrowserRules.h"
#include "MapEnvironment.h"
#include "MapPageFiles.h"
#include "PageChannel.h"
#include "PageData.h"

#include "BackupCheck.h"
#include "FormVexaState.h"
#include "InetFile.h"
#include "Services.h"

#include "Dialogs.h"
#include "FileFormats.h"
#include "Language.h"
#include "NumberText.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QFile>
#include <QPointer>
#include <QUrl>

#include <exception>
#include <optional>

namespace {

const QString kPump = QStringLiteral("TimerReceiveData");
const QString kWatchdog = QStringLiteral("TimerEnvironment");
const QString kErrorCount = QStringLiteral("TimerErrorCount");
const QString kBackup = QStringLiteral("TimerBackup");
const QString kHousekeeping = QStringLiteral("Timer1");
const QString kPumpOptions = QStringLiteral("Options");
constexpr int kMaxSliderOffset = 10000;

// The pump's busy marks, its timer's Tag and the state's running tick,
// while it reads the page.
class PumpBusy
{
public:
    PumpBusy(FormVexaState &FormVexa, ServicesMainWindow &window) : FormVexa_(FormVexa), window_(window)
    {
        window_.SetTimerTag(kPump, 1);
        FormVexa_.PumpTickRunning = 1;
    }
    ~PumpBusy()
    {
        FormVexa_.PumpTickRunning = 0;
        window_.SetTimerTag(kPump, 0);
    }
    PumpBusy(const PumpBusy &) = delete;
    PumpBusy &operator=(const PumpBusy &) = delete;

private:
    FormVexaState &FormVexa_;
    ServicesMainWindow &window_;
};

// Thrown to end the tick: the document guard failed, or a value from the
// page was malformed (its event is dropped).
struct EndTick
{
};

// The current document's page during one tick. Every access takes the
// current document afresh and checks the document guard, since each read
// pumps messages and the user may switch tabs or close the document meanwhile.
class PumpPage final : public MapEventPage
{
public:
    explicit PumpPage(FormVexaState &FormVexa) : FormVexa_(FormVexa) {}

    TFormMaps &Form()
    {
        if (!AllowedToReadMapContent(FormVexa_))
            throw EndTick{};
        return *FormVexa_.CurrentFormMaps;
    }
    QString Read(const QString &field) override { return myGetFieldValue(Form().MapPage(), field); }
    void Write(const QString &field, const QString &text) override
    {
        mySetFieldValue(Form().MapPage(), field, text);
    }
    void Clear(const QString &field) { Write(field, QString()); }
    // The tick read every field, and whether a field it read asks for the
    // next tick whatever the page reports (a job whose Escape key is
    // watched, the new-tip mode).
    bool ranThrough = false;
    bool keepTicking = false;
    // The tick ended after a step that takes a tick of its own (the
    // calculation state, the backup of the open documents): the rest of the
    // page's events wait for the next tick, which then follows at once.
    bool stepTaken = false;
    // What the tick wrote into "myCtrlDown".
    bool ctrlWritten = false;
    // Reads an event field and clears it when the page reported something.
    QString Take(const QString &field)
    {
        const QString value = Read(field);
        if (!value.isEmpty())
            Clear(field);
        return value;
    }

private:
    FormVexaState &FormVexa_;
};

// A row index from the page that must name a row of the document; the event
// is dropped and the tick ends otherwise.
int RowIndex(const QString &text, int rowCount)
{
    const std::optional<int> row = StrictInt(text);
    if (!row || *row < 0 || *row >= rowCount)
        throw EndTick{};
    return *row;
}

QString Before(const QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

QString After(const QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.mid(at + 1);
}

QString DocumentExtension(const FormVexaState &FormVexa, const TFormMaps &form)
{
    if (form.Tag > 0 && form.Tag < FormVexa.PerTab.length())
        return form.Identity.ending;
    return FormVexa.ActiveEnding();
}

// The row actions of edit records that name an existing row, and the one
// that may also name the place after the last row (an insertion).
bool EditRecordFits(const QString &record, int rowCount)
{
    const QStringList fields = record.split(u'|');
    const int row = IntOr(fields.value(0), -1);
    const int action = IntOr(fields.value(1), -1);
    switch (action) {
    case 1: case 2: case 18: case 28: case 29:
        return row >= 0 && row < rowCount;
    case 10:
        return row >= 0 && row <= rowCount;
    default:
        return true; // the handler reads no row of the document
    }
}

// --- The tick's handlers ------------------------------------------------

// What the handlers of one tick share.
struct Tick
{
    FormVexaState &FormVexa;
    Services &services;
    PumpPage &page;
    // "myButtonsField2" as the tick found it: the page without a map is told
    // apart before the clicked link, the calculation state is applied after it.
    QString calculationState;

    ServicesMainWindow &window() const { return *services.MainWindow; }
    ServicesMapEvents &events() const { return *services.MapEvents; }
};

// Where the tick goes after a handler: on to the next field, or it ends
// and the rest of the page's events wait for the next tick.
enum class Next { Field, Tick };

// The start-up check for a backup of the open documents, once per run
// (BackupCheck.h): until it is over no backup replaces the one it offers with
// the start's empty tab. Only the user's No deletes the backup; Escape, the
// close button and a termination put the question off, and a reopen cut off
// by a termination leaves it whole: the next start asks again.
Next CheckForBackupAtStart(Tick &t, const QString &)
{
    ServicesMainWindow &window = t.window();
    if (BackupCheckState(window) != BackupCheck::Due)
        return Next::Field;
    t.page.stepTaken = true;
    if (!QFile::exists(PadDocCaption + QLatin1String(kBackupFileName))) {
        window.SetTimerTag(kBackup, BackupCheck::Over);
        return Next::Tick;
    }
    window.SetTimerTag(kBackup, BackupCheck::Running);
    const int answer = myMessageBox(
        GetText(QStringLiteral("Questions"), QStringLiteral("Q53"),
                QStringLiteral("It looks like Vexa did not close properly last time.__Do you want Vexa to try "
                               "to reopen the files that were open at the time?")),
        MsgBox::YesNo | MsgBox::IconQuestion | MsgBox::EscapePutsOff);
    if (ProgramEndRequested() || (answer != MsgBox::IdYes && answer != MsgBox::IdNo)) {
        window.SetTimerTag(kBackup, BackupCheck::PutOff);
        return Next::Tick;
    }
    if (answer == MsgBox::IdYes) {
        t.FormVexa.BestandOpstartenCaption.clear();
        // With the automatic backup on, the backup is rewritten anyway.
        window.ReOpenOldFiles(GetMyProfileInt(kPumpOptions, QStringLiteral("BackupIntervalActive"), 1) != 1);
        if (ProgramEndRequested())
            return Next::Tick;
    } else {
        // The backup file and its copies; nothing else of the data folder.
        window.DeleteBackupFiles();
    }
    // The first backup follows one interval after the check.
    window.SetTimerTag(kBackup, BackupCheck::Over);
    window.SetTimerEnabled(kBackup, false);
    window.SetTimerEnabled(kBackup, true);
    return Next::Tick;
}

// A restart asked for the backed-up documents: they are reopened at once.
Next ReopenDocumentsAfterRestart(Tick &t, const QString &)
{
    if (t.FormVexa.RestartOldFiles != 1)
        return Next::Field;
    t.FormVexa.RestartOldFiles = 0;
    t.window().SetTimerTag(kBackup, BackupCheck::Running);
    t.window().ReOpenOldFiles(true);
    if (!ProgramEndRequested())
        t.window().SetTimerTag(kBackup, BackupCheck::Over);
    t.page.stepTaken = true;
    return Next::Tick;
}

// The page has (re)loaded: it gets points, options, texts and favourites
// again (the hand-over clears the field).
Next HandOverDocument(Tick &t, const QString &)
{
    RouteEnDataWeergevenOpDeKaart(t.FormVexa, t.page.Form());
    return Next::Field;
}

// A page without a map says "none" and is read no further; any other value
// is a calculation-state record, applied once the clicked link is opened.
Next StopOnPageWithoutMap(Tick &t, const QString &value)
{
    if (value.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
        t.calculationState = value;
        return Next::Field;
    }
    // The page's echo of the list's selection is never read here: the list
    // takes selections again.
    if (t.FormVexa.ListView1.Tag == 2)
        t.FormVexa.ListView1.Tag = 0;
    return Next::Tick;
}

// A link the user clicked on the map: the web browser opens it (the page
// itself never leaves for it).
Next OpenClickedLink(Tick &, const QString &link)
{
    OpenLinkFromPage(link);
    return Next::Field;
}

// The calculation state of "myButtonsField2" (as the tick found it): the
// watchdog stops, the window is given back and the result buttons follow.
Next ApplyCalculationStateAndFreeWindow(Tick &t, const QString &)
{
    if (t.calculationState.isEmpty())
        return Next::Field;
    ServicesMainWindow &window = t.window();
    t.page.Clear(QStringLiteral("myButtonsField2"));
    window.SetTimerTag(kWatchdog, 0);
    window.SetTimerEnabled(kWatchdog, false);
    if (t.FormVexa.CreatingTouristicRoute != 1)
        window.EnableEnvironment(true, false);
    window.FocusPointList();
    ApplyCalculationState(t.FormVexa, t.page.Form(), t.calculationState, false);
    t.page.stepTaken = true;
    return Next::Tick;
}

Next ApplyButtonsState(Tick &t, const QString &record)
{
    ApplyCalculationState(t.FormVexa, t.page.Form(), record, true);
    t.page.stepTaken = true;
    return Next::Tick;
}

// The loading cover goes and the other tabs' routes are drawn on the page.
void TakeCoverAway(FormVexaState &FormVexa, Services &services, PumpPage &page)
{
    page.Clear(QStringLiteral("panelWait"));
    TFormMaps &form = page.Form();
    form.PanelWait.Visible = false;
    form.TimerPanelWait.Enabled = false;
    // A rebuilt page had them with its document.
    if (form.Tag >= 0 && form.Tag < FormVexa.PerTab.length() &&
        std::exchange(FormVexa.PerTab[form.Tag].myOtherRoutesHandedOver, false))
        return;
    if (FormVexa.CreatingTouristicRoute != 1 && FormVexa.lblTIM.Tag != 2)
        services.MapPage->GetTracksIfAvailable(&form, QString(), true, false);
}

// The page has loaded and painted the hand-over ("panelWait" is "1").
Next TakeCoverAwayOncePainted(Tick &t, const QString &value)
{
    if (value == QLatin1String("1"))
        TakeCoverAway(t.FormVexa, t.services, t.page);
    return Next::Field;
}

// The other tabs' routes asked to be drawn again, once the map has finished
// zooming.
Next RepaintOtherRoutesAfterZoom(Tick &t, const QString &)
{
    if (t.FormVexa.doRepaintOtherTracks == 1 && t.page.Read(QStringLiteral("readyzooming")).isEmpty()) {
        t.FormVexa.doRepaintOtherTracks = 0;
        t.services.MapPage->GetTracksIfAvailable(&t.page.Form(), QString(), true, false);
    }
    return Next::Field;
}

// The Ctrl key, for clicks on the map.
Next TellCtrlKey(Tick &t, const QString &)
{
    t.page.ctrlWritten = t.window().CtrlPressed();
    t.page.Write(QStringLiteral("myCtrlDown"), t.page.ctrlWritten ? QStringLiteral("1") : QStringLiteral("0"));
    return Next::Field;
}

// Other page errors are shown; a failed map provider script reloads the
// document, at most once a TimerErrorCount period.
Next ShowErrorOrReloadProvider(Tick &t, const QString &text)
{
    ServicesMainWindow &window = t.window();
    TFormMaps &form = t.page.Form();
    if (!text.toLower().contains(QLatin1String("google"))) {
        myMessageBox(QStringLiteral("ERROR:\r\n\r\n") + text, MsgBox::IconInformation);
        return Next::Tick;
    }
    const DocumentIdentity &identity = form.Identity;
    const QString name = identity.unnamed() ? QString() : identity.baseName + identity.ending;
    window.EnableEnvironment(true, false);
    // The close waits for a running pump tick to end: this one lets it go.
    // The document window is gone afterwards.
    window.SetTimerTag(kPump, 0);
    const bool closed = window.CloseDocument(&form);
    window.SetTimerTag(kPump, 1);
    window.SetTimerEnabled(kErrorCount, true);
    // A close the user stopped at the save question keeps the document: there
    // is nothing to reload.
    if (!closed || window.TimerTag(kErrorCount) >= 1)
        return Next::Tick;
    window.SetTimerTag(kErrorCount, window.TimerTag(kErrorCount) + 1);
    if (name.isEmpty())
        t.services.RouteFiles->M_File_NewClick(nullptr);
    else
        t.services.RouteFiles->BestandOpenenInTab(name);
    return Next::Tick;
}

// An edit half done leaves the document's lists out of step: the rest waits.
Next StopWhileEditHalfDone(Tick &t, const QString &)
{
    const TFormMaps &form = t.page.Form();
    if (form.ListView1.Count() != form.ListView2.Count() || form.ListView1.Count() != form.ListViewNotes.Count())
        return Next::Tick;
    return Next::Field;
}

// A message of the page, in the program's message box (not over the
// library, which shows its own).
Next ShowPageMessage(Tick &t, const QString &)
{
    const QString form = QStringLiteral("frmMessagebox");
    if (const QString message = myGetFormValue(t.page.Form().MapPage(), form); !message.isEmpty()) {
        mySetFormValue(t.page.Form().MapPage(), form, QString());
        if (t.FormVexa.LibActive != 1)
            myMessageBox(message, MsgBox::IconInformation);
    }
    return Next::Field;
}

// The place page of a map provider's place, in the user's web browser.
// A field whose value the program's map events take as it stands.
template <void (ServicesMapEvents::*Event)(MapEventPage &, const QString &)>
Next Tell(Tick &t, const QString &value)
{
    (t.events().*Event)(t.page, value);
    return Next::Field;
}

Next OpenPlacePage(Tick &, const QString &placeId)
{
    ShellOpen(MapProviderWebMapPrefix() + QStringLiteral("/place/?q=place_id:") +
              QString::fromLatin1(QUrl::toPercentEncoding(placeId)));
    return Next::Field;
}

// "route_<name>|_|_|<coordinates>".
Next PermanentRoutePopup(Tick &t, const QString &value)
{
    t.FormVexa.myLatLng = value;
    const QPoint mouse = t.window().CursorPos();
    if (t.FormVexa.AllowRightClick != 1)
        return Next::Field;
    const QString route = After(value, u'_');
    const qsizetype mark = route.indexOf(QLatin1String("|_|_|"));
    const QString name = mark < 0 ? route : route.left(mark);
    const QString coordinates = mark < 0 ? QString() : route.mid(mark + 5);
    t.page.Write(QStringLiteral("myFixedRoute2"), FixedRouteCoordinates(coordinates));
    TFormMaps &form = t.page.Form();
    form.M_PopRoute_Name.Caption = name;
    form.M_PopRoute_Name.Visible = true;
    // Only a video route has a video to go to.
    form.M_PopRoute_Video.Visible = name.startsWith(QLatin1String("[VR] "));
    form.PopupMenuPermanentRoute.Tag = 0;
    t.window().PopupMapMenu(QStringLiteral("PopupMenuPermanentRoute"), mouse);
    return Next::Field;
}

// "tab_<tab number>|_|_|<coordinates>".
Next OtherRoutePopup(Tick &t, const QString &value)
{
    t.FormVexa.myLatLng = value;
    const QPoint mouse = t.window().CursorPos();
    if (t.FormVexa.AllowRightClick != 1)
        return Next::Field;
    const QString rest = After(value, u'_');
    int tab = IntOr(Before(rest, u'|'), 0);
    // Only a tab that is still open has a route to offer.
    if (tab > 0 && t.FormVexa.PageControl1.IndexOfTab(tab) < 0)
        tab = 0;
    const qsizetype mark = rest.indexOf(QLatin1String("|_|_|"));
    const QString coordinates = mark < 0 ? QString() : rest.mid(mark + 5);
    TFormMaps &form = t.page.Form();
    form.M_PopRoute_Video.Visible = false;
    form.PopupMenuPermanentRoute.Tag = tab;
    t.page.Write(QStringLiteral("myFixedRoute2"), FixedRouteCoordinates(coordinates));
    if (tab > 0) {
        t.page.Form().M_PopRoute_Name.Visible = false;
        t.window().PopupMapMenu(QStringLiteral("PopupMenuPermanentRoute"), mouse);
    }
    return Next::Field;
}

// A favourite clicked on the map; a value that names no favourite is dropped.
Next SelectFavourite(Tick &t, const QString &value)
{
    const std::optional<int> row = StrictInt(value);
    if (!row || *row < 0)
        return Next::Tick;
    t.events().SelFavorite(t.page, *row);
    return Next::Field;
}

// The scale ruler of the map with the open map provider.
Next SetScaleRuler(Tick &t, const QString &)
{
    if (t.FormVexa.UseOSM == 1) {
        if (const QString v = t.page.Take(QStringLiteral("RulerOSM")); !v.isEmpty())
            RulerInstellen(t.FormVexa, v);
    }
    return Next::Field;
}

// A page that does not answer gets no further reads.
Next StopOnSilentPage(Tick &t, const QString &)
{
    return t.page.Read(QStringLiteral("latlonzoom")).isEmpty() ? Next::Tick : Next::Field;
}

bool ElevationDataUsed()
{
    return GetMyProfileInt(kPumpOptions, QStringLiteral("useElevationData"), 0) == 1;
}

// The elevation profile is drawn again when the page asks, and its button
// needs two points.
Next RepaintElevationProfile(Tick &t, const QString &)
{
    if (!ElevationDataUsed() || !t.page.Form().PanelElevation.Visible)
        return Next::Field;
    PumpPage &page = t.page;
    if (!page.Take(QStringLiteral("repaint_elevation")).isEmpty()) {
        page.Write(QStringLiteral("elevation_shown"), QStringLiteral("0"));
        if (page.Form().PanelElevation.Tag == 1) {
            QString data = page.Read(QStringLiteral("tracks_elevation"));
            if (data.isEmpty())
                data = page.Read(QStringLiteral("wp_elevation"));
            t.services.MapPage->PaintMyTracksElevation(&page.Form(), data);
        }
    }
    TFormMaps &form = page.Form();
    if (form.ListView1.Count() > 1) {
        form.btnElevation.Enabled = true;
    } else {
        if (form.PanelElevation.Tag == 1)
            t.window().btnElevationClick(&form);
        form.btnElevation.Enabled = false;
    }
    return Next::Field;
}

// A changed number of points asks the page for their elevations once it
// holds them all.
Next AskElevationsOncePointsAreIn(Tick &t, const QString &)
{
    if (!ElevationDataUsed())
        return Next::Field;
    if (!t.page.Take(QStringLiteral("numberofwaypointschanged")).isEmpty())
        t.FormVexa.FindElevationData = 1;
    if (t.FormVexa.FindElevationData == 1) {
        const int points = IntOr(t.page.Read(QStringLiteral("numberofwaypoints")), 0);
        if (points == t.page.Form().ListView1.Count()) {
            t.FormVexa.FindElevationData = 0;
            t.page.Write(QStringLiteral("thisaction"), QStringLiteral("TR_Elevation"));
        }
    }
    return Next::Field;
}

// The route's distance (with its time) below the map, on the tab and in the
// main window; the elevation profile is rebuilt with it.
Next ShowDistance(Tick &t, const QString &distance)
{
    FormVexaState &FormVexa = t.FormVexa;
    const QString time = t.page.Read(QStringLiteral("routeTime"));
    const QString text = time.isEmpty() ? distance : u'[' + time + QStringLiteral("] \t\t") + distance;
    TFormMaps &form = t.page.Form();
    form.Label7.Caption = text;
    TTabSheet *active = FormVexa.PageControl1.ActivePage();
    if (active && active->Tag == form.Tag) {
        FormVexa.lblDistance.Caption = text;
        FormVexa.saveCurrentDistance = form.Label7.Caption;
        // A name of more than one word shows the distance after it; the
        // name itself stays whole, it is the document's on its tab.
        if (active->Caption.contains(u' ')) {
            active->Distance = text;
            t.window().SetTabCaption(active->Tag, active->Caption);
        }
    }
    if (ElevationDataUsed() && form.PanelElevation.Tag == 1) {
        for (StateControl *control : {&form.imgElevation, &form.CheckBox1, &form.CheckBox1a, &form.CheckBox2})
            control->Visible = false;
        t.window().ShowHourglass(true);
        FormVexa.FindElevationData = 1; // the profile is rebuilt once the page holds all points
    }
    return Next::Field;
}

// A move of points in the list has reached the page.
Next EndListMove(Tick &t, const QString &)
{
    t.FormVexa.UpDown2_.Tag = 0;
    t.FormVexa.UpDown1_.Tag = 0;
    return Next::Field;
}

Next RemoveFromMap(Tick &t, const QString &)
{
    t.events().StartRemoving(t.page);
    return Next::Field;
}

// "<row>|<name>": a rename begun on the map; a rename that did not go
// through ends the tick.
Next RenameFromMap(Tick &t, const QString &value)
{
    const int row = RowIndex(Before(value, u'|'), t.page.Form().ListView1.Count());
    return t.events().StartRenaming(t.page, row, After(value, u'|')) ? Next::Field : Next::Tick;
}

// The progress of a long job of the page, with Escape to stop it; the
// next tick follows while it runs.
Next ShowProgress(Tick &t, const QString &position)
{
    t.page.keepTicking = true;
    ServicesMainWindow &window = t.window();
    PumpPage &page = t.page;
    const QString esc = QStringLiteral("pbarposEsc");
    if (position != QLatin1String("-1") && page.Read(esc) == QLatin1String("1")) {
        // Escape is armed now: a press made before does not count.
        page.Write(esc, QStringLiteral("2"));
        window.EscapePressed();
    }
    if (page.Read(esc) == QLatin1String("2") && window.EscapePressed())
        page.Write(QStringLiteral("pbarposStop"), QStringLiteral("1"));

    // A malformed or negative position counts as the end of the job.
    int value = IntOr(position, -1);
    if (value < 0)
        value = -1;
    if (value == -1) {
        page.Clear(QStringLiteral("pbarpos"));
        TFormMaps &form = page.Form();
        form.ProgressBarWP.Position = 0;
        form.PanelProgressBar.Visible = false;
        window.EnableEnvironment(true, false);
        window.ShowHourglass(false);
    } else {
        TFormMaps &form = page.Form();
        form.ProgressBarWP.Position = std::min(value, form.ProgressBarWP.Max);
        form.PanelProgressBar.Visible = true;
    }
    return Next::Field;
}

// The speed while the route is driven on the map; "0" when the drive ends.
Next ShowDrivingSpeed(Tick &t, const QString &value)
{
    QString speed = value;
    TFormMaps &form = t.page.Form();
    if (speed != QLatin1String("0")) {
        if (!form.lblSpeed.Visible) {
            form.lblClickOnMap.Visible = false;
            form.lblSpeed.Visible = form.lblRemTime.Visible = true;
        }
    } else {
        form.lblSpeed.Visible = form.lblRemTime.Visible = false;
        form.lblClickOnMap.Visible = true;
        speed.clear();
    }
    form.lblSpeed.Caption = speed;
    return Next::Field;
}

// The remaining time beside the speed, while the route is driven.
Next ShowRemainingTime(Tick &t, const QString &)
{
    if (t.page.Form().lblSpeed.Visible) {
        const QString remaining = t.page.Read(QStringLiteral("remainingtime"));
        t.page.Form().lblRemTime.Caption = remaining;
    }
    return Next::Field;
}

Next AllowRightClick(Tick &t, const QString &value)
{
    t.FormVexa.AllowRightClick = value == QLatin1String("1") ? 1 : 0;
    return Next::Field;
}

// A right click on the map: its menu, where the page allows it.
Next RightClickMenu(Tick &t, const QString &position)
{
    t.services.Planning->StopNewTip();
    t.FormVexa.myLatLng = position;
    const QPoint mouse = t.window().CursorPos();
    if (t.FormVexa.AllowRightClick == 1)
        t.window().PopupMapMenu(QStringLiteral("PopupMenuRightMouseClick"), mouse);
    t.FormVexa.myTPoint = mouse;
    return Next::Tick;
}

// The map has finished redrawing: its cover goes.
Next HideRedrawCover(Tick &t, const QString &value)
{
    if (value == QLatin1String("1")) {
        t.page.Clear(QStringLiteral("readyzooming"));
        TFormMaps &form = t.page.Form();
        form.TimerHideBrowser.Enabled = false;
        form.PanelHideBrowser.Visible = false;
    }
    return Next::Field;
}

Next OpenStreetView(Tick &t, const QString &position)
{
    t.events().StreetView1(t.page, position);
    return Next::Tick;
}

Next ShowVideoRoute(Tick &t, const QString &name)
{
    ShowVideoRouteInLibrary(t.services, name);
    return Next::Tick;
}

// This route on the other tabs' maps: only compared and stored here.
Next ShareRouteWithOtherTabs(Tick &t, const QString &)
{
    FormVexaState &FormVexa = t.FormVexa;
    if (FormVexa.CreatingTouristicRoute == 1 || FormVexa.ClosingMap == 1 || FormVexa.lblTIM.Tag == 2)
        return Next::Field;
    const TTabSheet *active = FormVexa.PageControl1.ActivePage();
    if (!active)
        return Next::Field;
    const int tab = active->Tag;
    FormVexa.theseTracks.growTo(tab);
    if (GetMyProfileInt(kPumpOptions, QStringLiteral("OtherRoutesOnMap"), 1) == 1) {
        const QString tracks = t.page.Read(QStringLiteral("separatedtracks"));
        if (tracks != FormVexa.theseTracks[tab]) {
            FormVexa.theseTracks[tab] = tracks;
            t.services.MapPage->GetTracksIfAvailable(&t.page.Form(), tracks, false, false);
        }
    }
    return Next::Field;
}

// A favourite named on the page: its position and the name the user gave,
// "lat,lng|name", in one value; one without a name is dropped.
Next NewFavourite(Tick &t, const QString &value)
{
    const qsizetype bar = value.indexOf(u'|');
    if (bar < 0 || bar + 1 == value.size())
        return Next::Field;
    t.events().NewVexaFavorite(t.page, value.left(bar), value.mid(bar + 1));
    return Next::Tick;
}

// A new tip: "2" with its position ends the tick; any other value is the
// new-tip mode, which keeps the ticks coming.
Next NewTip(Tick &t, const QString &value)
{
    if (value == QLatin1String("2")) {
        t.page.Clear(QStringLiteral("prepnewtip"));
        const QString position = t.page.Take(QStringLiteral("rightclickpos2"));
        t.events().PrepNewTip(t.page, value, position);
        return Next::Tick;
    }
    t.page.keepTicking = true;
    t.events().PrepNewTip(t.page, value, QString());
    return Next::Field;
}

// A click the page could not serve.
Next Beep(Tick &t, const QString &)
{
    t.window().Beep();
    return Next::Field;
}

// The hits of a map search, in the search-results window.
Next ShowSearchResults(Tick &t, const QString &hits)
{
    t.page.Clear(QStringLiteral("searchaction"));
    t.events().SearchResults(t.page, hits);
    return Next::Tick;
}

// Keys pressed in the map, as the program's shortcuts.
Next RunShortcut(Tick &t, const QString &keys)
{
    t.window().ActivateShortCut(keys);
    return Next::Tick;
}

// "<row>|<how>": a point chosen on the map.
Next SelectPointFromMap(Tick &t, const QString &value)
{
    const int row = RowIndex(Before(value, u'|'), t.page.Form().ListView1.Count());
    t.events().SelectThisWP(t.page, row, After(value, u'|'));
    return Next::Field;
}

// A marker clicked. Even a value that names no row may be the page's echo
// of the list's own selection: it goes on as -1.
Next MarkerClicked(Tick &t, const QString &value)
{
    const int row = IntOr(value, -1);
    t.events().SelWaypoint(t.page, row >= 0 && row < t.page.Form().ListView1.Count() ? row : -1);
    return Next::Field;
}

Next ShowZoomBar(Tick &t, const QString &value)
{
    t.page.Form().PanelZoom.Visible = value == QLatin1String("1");
    return Next::Field;
}

Next RepairZoom(Tick &t, const QString &value)
{
    t.page.Write(QStringLiteral("thisaction"), QStringLiteral("doZoomRepair_") + value);
    return Next::Field;
}

// The zoom slider follows the map. The slider's offset on its track: a value
// no track can have counts as malformed.
Next FollowZoomFactor(Tick &t, const QString &value)
{
    int offset = IntOr(value, 0);
    if (offset < 0 || offset > kMaxSliderOffset)
        offset = 0;
    TFormMaps &form = t.page.Form();
    ZoomAfrondenVanuitJavaScript(offset, form.LabelZFactor, form.ImageSlider, form.LabelZoom, form.LabelPercentage);
    return Next::Field;
}

// A point about to be dragged.
Next PreparePointDrag(Tick &t, const QString &value)
{
    t.events().PrepSelWaypoint(t.page, RowIndex(value, t.page.Form().ListView1.Count()));
    return Next::Field;
}

// A tip recommended, with its title and label.
Next RecommendTip(Tick &t, const QString &value)
{
    const QString title = t.page.Take(QStringLiteral("recommendtitle"));
    const QString label = t.page.Take(QStringLiteral("recommendlabel"));
    t.events().RecommendTip(t.page, value, title, label);
    return Next::Field;
}

// A place to stay booked, with its name.
Next BookHotel(Tick &t, const QString &value)
{
    const QString name = t.page.Take(QStringLiteral("bookmyhotel_name"));
    t.events().BookMyHotel(t.page, value, name);
    return Next::Field;
}

// The page asks a name while an earlier look-up still runs ("1").
Next ExplainNameLookUpRunning(Tick &t, const QString &value)
{
    if (value != QLatin1String("1"))
        return Next::Field;
    t.page.Clear(QStringLiteral("gettingAddress"));
    FormVexaState &FormVexa = t.FormVexa;
    const QString wait = GetText(QStringLiteral("Messages"), QStringLiteral("M75"),
                                 QStringLiteral("Please wait. Still searching for a name for the previous point."));
    if (FormVexa.UseOSM == 1) {
        myMessageBox(wait, MsgBox::IconInformation);
        return Next::Field;
    }
    const QString apis =
        GetText(QStringLiteral("Questions"), QStringLiteral("Q42"),
                QStringLiteral("If you cannot continue after this message, check whether you have activated enough "
                               "APIs in your Google account.____Do you now want to see an impression of the APIs "
                               "that must be activated?"));
    if (myMessageBox(wait + QStringLiteral("\r\n\r\n") + apis, MsgBox::YesNo | MsgBox::IconQuestion) !=
        MsgBox::IdYes)
        return Next::Field;
    const QString base = FormVexa.lblInternetPagina.Caption;
    // Only https, or http on this machine.
    if (IsAcceptableConfiguredAddress(QUrl(base, QUrl::StrictMode)))
        ShellOpen(base + FormVexa.InfoMoreAPIs);
    else
        qWarning("Website base %s refused: only https, or http on this machine", qPrintable(base));
    return Next::Field;
}

// The page asks ("0") whether it runs inside the program.
Next SayRunningInProgram(Tick &t, const QString &value)
{
    if (value == QLatin1String("0"))
        t.page.Write(QStringLiteral("runningInProgram"), QStringLiteral("1"));
    return Next::Field;
}

// Edit, favourite and command records.
Next ApplySaveData(Tick &t, const QString &value)
{
    ServicesMapEvents &events = t.events();
    PumpPage &page = t.page;
    switch (ClassifySaveData(value)) {
    case SaveDataKind::Dropped:
        break;
    case SaveDataKind::WholeList:
        events.WholeListRecord(page, value);
        break;
    case SaveDataKind::Command:
        if (value.startsWith(QLatin1String("0|20|")))
            RowIndex(value.mid(5).chopped(1), page.Form().ListView1.Count());
        events.CommandRecord(page, value);
        break;
    case SaveDataKind::Edit:
        if (EditRecordFits(value, page.Form().ListView1.Count()))
            events.EditRecord(page, value);
        break;
    }
    return Next::Field;
}

// --- The tick: one row per field, in the order the tick reads them -------

// How the tick reads a row's field before its handler runs.
enum class Reading {
    Take, // reads and clears it; the handler runs when the page reported something
    Look, // reads it and leaves it; the handler runs when it holds something
    Own,  // the handler runs on every tick and reads what it needs itself (a
          // field read only under a condition, or one that matters empty
          // too), takes what a row before it kept, or is a step of the
          // program's own (no field)
};

struct FieldHandler
{
    const char *field; // the page field the handler serves
    Reading reading;
    Next (*handle)(Tick &, const QString &value);
};

// The order is behaviour: a handler that ends the tick leaves the rows
// after it to the next tick, the guards (a page without a map, an edit half
// done, a page that does not answer) keep the rest from being read, and the
// steps of the program's own come where their page must be ready for them.
// The edit records come last, once everything they may refer to is in.
constexpr const char *kProgramStep = nullptr; // a step of the program's own
const FieldHandler kFieldHandlers[] = {
    {"mapLoaded", Reading::Look, HandOverDocument},
    {"myButtonsField2", Reading::Look, StopOnPageWithoutMap},
    {"openlink", Reading::Take, OpenClickedLink},
    {"myButtonsField2", Reading::Own, ApplyCalculationStateAndFreeWindow},
    {"myButtonsField", Reading::Take, ApplyButtonsState},
    {kProgramStep, Reading::Own, ReopenDocumentsAfterRestart},
    {kProgramStep, Reading::Own, CheckForBackupAtStart},
    {"panelWait", Reading::Look, TakeCoverAwayOncePainted},
    {"readyzooming", Reading::Own, RepaintOtherRoutesAfterZoom},
    {"myCtrlDown", Reading::Own, TellCtrlKey},
    {"myError", Reading::Take, ShowErrorOrReloadProvider},
    {kProgramStep, Reading::Own, StopWhileEditHalfDone},
    {"frmMessagebox", Reading::Own, ShowPageMessage},
    {"link2GooglePOI", Reading::Take, OpenPlacePage},
    {"addToFavs", Reading::Take, Tell<&ServicesMapEvents::AddToFavs>},
    {"addToGooglePOIs", Reading::Take, Tell<&ServicesMapEvents::AddToGooglePOIs>},
    {"myFixedRoute", Reading::Take, PermanentRoutePopup},
    {"myOtherRoute", Reading::Take, OtherRoutePopup},
    {"selfavorite", Reading::Take, SelectFavourite},
    {"RulerOSM", Reading::Own, SetScaleRuler},
    {"latlonzoom", Reading::Own, StopOnSilentPage},
    {"repaint_elevation", Reading::Own, RepaintElevationProfile},
    {"numberofwaypointschanged", Reading::Own, AskElevationsOncePointsAreIn},
    {"mydistance", Reading::Take, ShowDistance},
    {"moveInListDone", Reading::Take, EndListMove},
    {"startremoving", Reading::Take, RemoveFromMap},
    {"startrenaming", Reading::Take, RenameFromMap},
    {"pbarpos", Reading::Look, ShowProgress},
    {"myspeed", Reading::Take, ShowDrivingSpeed},
    {"remainingtime", Reading::Own, ShowRemainingTime},
    {"allowrightclick", Reading::Take, AllowRightClick},
    {"rightclickpos", Reading::Take, RightClickMenu},
    {"readyzooming", Reading::Look, HideRedrawCover},
    {"streetview1", Reading::Take, OpenStreetView},
    {"gotoVideoRoutes", Reading::Take, ShowVideoRoute},
    {"separatedtracks", Reading::Own, ShareRouteWithOtherTabs},
    {"namedfavorite", Reading::Take, NewFavourite},
    {"prepnewtip", Reading::Look, NewTip},
    {"mybeep", Reading::Take, Beep},
    {"searchresults", Reading::Take, ShowSearchResults},
    {"shortcuts", Reading::Take, RunShortcut},
    {"selectthiswp", Reading::Take, SelectPointFromMap},
    {"selwaypoint", Reading::Take, MarkerClicked},
    {"enhancedZoomBar", Reading::Take, ShowZoomBar},
    {"zoomrepair", Reading::Take, RepairZoom},
    {"myZoomFactor", Reading::Look, FollowZoomFactor},
    {"homeiconpos", Reading::Take, Tell<&ServicesMapEvents::HomeIconPos>},
    {"workiconpos", Reading::Take, Tell<&ServicesMapEvents::WorkIconPos>},
    {"hidehomeorwork", Reading::Take, Tell<&ServicesMapEvents::HideHomeOrWork>},
    {"prepselwaypoint", Reading::Take, PreparePointDrag},
    {"removehomeorwork", Reading::Take, Tell<&ServicesMapEvents::RemoveHomeOrWork>},
    {"hotelbooksite", Reading::Take, Tell<&ServicesMapEvents::HotelBookSite>},
    {"recommendtip", Reading::Take, RecommendTip},
    {"myhotel", Reading::Take, Tell<&ServicesMapEvents::MyHotel>},
    {"bookmyhotel", Reading::Take, BookHotel},
    {"findvexatip", Reading::Take, Tell<&ServicesMapEvents::FindVexaTip>},
    {"gettingAddress", Reading::Look, ExplainNameLookUpRunning},
    {"runningInProgram", Reading::Look, SayRunningInProgram},
    {"savedata", Reading::Take, ApplySaveData},
};

// The fields of one tick, row by row; a handler that ends the tick, or an
// EndTick thrown, ends it.
void ReadPageEvents(FormVexaState &FormVexa, Services &services, PumpPage &page)
{
    Tick tick{FormVexa, services, page, {}};
    for (const FieldHandler &row : kFieldHandlers) {
        QString value;
        if (row.reading != Reading::Own) {
            const QString field = QString::fromLatin1(row.field);
            value = row.reading == Reading::Take ? page.Take(field) : page.Read(field);
            if (value.isEmpty())
                continue;
        }
        if (row.handle(tick, value) == Next::Tick)
            return;
    }
    page.ranThrough = true;
}

// The last tick that read every field and found nothing that needs the
// next one: the page it read, the page's count of change reports when the
// tick began, and what it wrote into "myCtrlDown".
struct QuietPage
{
    QPointer<ChromiumBrowser> page;
    int changes = -1;
    bool ctrl = false;
};
QuietPage g_quiet;

// A tick would find nothing new: the page has not said that it changed a
// value since such a tick read it, the Ctrl key is as that tick wrote it,
// and no work of the program's own waits for a tick. Only a page that says
// when it changes (it has said so at least once) is left alone.
bool NothingNewOnPage(const FormVexaState &FormVexa, ServicesMainWindow &window, ChromiumBrowser *browser,
                      bool ctrl)
{
    const int changes = PageChangeReports(browser);
    return changes > 0 && g_quiet.page == browser && g_quiet.changes == changes && g_quiet.ctrl == ctrl &&
           FormVexa.RestartOldFiles != 1 && window.TimerTag(kBackup) != 0 && FormVexa.doRepaintOtherTracks != 1 &&
           FormVexa.FindElevationData != 1;
}

} // namespace

SaveDataKind ClassifySaveData(const QString &value)
{
    if (!value.endsWith(u'|'))
        return SaveDataKind::Dropped;
    if (value.startsWith(QLatin1String("0|7|")))
        return SaveDataKind::WholeList;
    for (const char *code : {"19", "24", "16", "6", "8", "23", "22", "20"}) {
        if (value.startsWith(QStringLiteral("0|") + QLatin1String(code) + u'|'))
            return SaveDataKind::Command;
    }
    return SaveDataKind::Edit;
}

void ApplyCalculationState(const FormVexaState &FormVexa, TFormMaps &form, const QString &record,
                           bool fromButtonsField)
{
    auto begins = [&](const char *code) { return record.startsWith(QLatin1String(code)); };
    auto resultButtons = [&](bool on) {
        for (StateControl *button : {&form.SpeedButton8, &form.SpeedButton11, &form.SpeedButton12, &form.SpeedButton13,
                                     &form.SpeedButton14, &form.SpeedButton7, &form.SpeedButton9, &form.SpeedButton10})
            button->Enabled = on;
    };
    if (begins("0|20|") || (fromButtonsField && begins("0|30|"))) {
        form.ImgRide.Enabled = true;
        resultButtons(true);
        form.lblCalc.Tag = 1;
    } else if (begins("0|28|")) {
        // The page calculates the route: its results wait for the legs, and
        // a redraw meanwhile calculates it again.
        form.ImgRide.Enabled = true;
        resultButtons(false);
        form.lblCalc.Tag = 1;
    } else if (begins("0|40|") || (fromButtonsField && begins("0|50|"))) {
        form.SpeedButton10.Enabled = true;
    } else if (begins("0|18|")) {
        // A POI list has no route to calculate: its buttons stay as they are.
        if (!IsPoiEnding(DocumentExtension(FormVexa, form).toLower())) {
            form.ImgRide.Enabled = true;
            resultButtons(false);
            form.lblCalc.Tag = 0;
        }
    } else if (begins("0|17|") || begins("0|21|") || (fromButtonsField && begins("0|31|"))) {
        resultButtons(false);
        form.lblCalc.Tag = 0;
        form.ImgRide.Enabled = true;
    }
}

QString FixedRouteCoordinates(const QString &coordinates)
{
    QString text = coordinates;
    text.remove(QStringLiteral("latLng"), Qt::CaseInsensitive);
    if (text.size() >= 2)
        text = text.mid(1, text.size() - 2);
    else
        text.clear();
    text.remove(u' ');
    text.replace(QLatin1String("),("), QLatin1String("|"));
    return text;
}

namespace {

// One tick's reading of the current page; true when it ended after a step
// that takes a tick of its own.
bool ReadPageOnce(FormVexaState &FormVexa, Services &services)
{
    ServicesMainWindow &window = *services.MainWindow;
    // The polling timers rest for the whole tick: a question, the rename
    // dialog, Save as or a print window opened by an event, and every wait
    // for a page, leave the housekeeping and the next tick until it ends.
    ProcessMessagesPause pause;
    bool stepTaken = false;
    try {
        if (!window.WindowEnabled() || !FormVexa.PageControl1.Visible || !AllowedToReadMapContent(FormVexa))
            return false;
        ChromiumBrowser *browser = FormVexa.CurrentFormMaps->MapPage();
        if (!IsPageVerified(browser))
            return false;
        // A page with nothing new is not woken.
        if (NothingNewOnPage(FormVexa, window, browser, window.CtrlPressed()))
            return false;
        g_quiet = QuietPage{};
        const int changes = PageChangeReports(browser);
        PumpPage page(FormVexa);
        ReadPageEvents(FormVexa, services, page);
        stepTaken = page.stepTaken;
        // Only a page that says when it changes (never one that a stand-in
        // answers for) is left alone later.
        if (changes > 0 && page.ranThrough && !page.keepTicking && AllowedToReadMapContent(FormVexa) &&
            FormVexa.CurrentFormMaps->MapPage() == browser)
            g_quiet = QuietPage{browser, changes, page.ctrlWritten};
    } catch (const EndTick &) {
    } catch (const std::exception &error) {
        // A tick that fails ends quietly; the next one starts afresh.
        qWarning("Page event pump: %s", error.what());
    } catch (...) {
        qWarning("Page event pump: unknown error");
    }
    return stepTaken;
}

} // namespace

void TimerReceiveDataTimer(FormVexaState &FormVexa, Services &services)
{
    ServicesMainWindow &window = *services.MainWindow;
    if (FormBusyActive == 1 || FormVexa.BusyImporting == 1 || FormVexa.PumpTickRunning == 1 ||
        window.TimerTag(kPump) == 1)
        return;
    PumpBusy busy(FormVexa, window);
    // The pause is over when the next tick is asked for.
    if (ReadPageOnce(FormVexa, services))
        window.TickTimerSoon(kPump);
}

bool PageReported(FormVexaState &FormVexa, Services &services, TFormMaps *form, const QString &field)
{
    ServicesMainWindow &window = *services.MainWindow;
    // Only where a tick would run now: no other tick, busy dialog, import or
    // nested wait is running, and the page is the current document's.
    if (FormBusyActive == 1 || FormVexa.BusyImporting == 1 || FormVexa.PumpTickRunning == 1 ||
        window.TimerTag(kPump) == 1 || ProcessMessagesPauseDepth() > 0 || !window.WindowEnabled())
        return false;
    if (!form || form != FormVexa.CurrentFormMaps || !FormVexa.PageControl1.Visible ||
        !AllowedToReadMapContent(FormVexa))
        return true;
    ChromiumBrowser *browser = form->MapPage();
    // A file being opened hands its page over itself: its opener stops the
    // housekeeping timer while the page loads. Asked before the pause below,
    // which stops the polling timers for its own length.
    const bool opening = !window.TimerEnabled(kHousekeeping);
    PumpBusy busy(FormVexa, window);
    ProcessMessagesPause pause;
    try {
        if (field == QLatin1String("mapLoaded")) {
            // The hand-over (as HandOverDocument on a tick) verifies the
            // page itself. A report that a hand-over answered already is not
            // answered twice.
            if (opening)
                return false;
            if (PageReportedMapLoadedSinceHandOver(browser))
                RouteEnDataWeergevenOpDeKaart(FormVexa, *form);
        } else if (field == QLatin1String("panelWait") && IsPageVerified(browser)) {
            // Answered only once the page gave its field back: a read that a
            // busy machine let run out is tried again (or left to the next
            // tick), never taken for a page with nothing to say.
            const std::optional<QString> cover = myTryGetFieldValue(browser, field);
            if (!cover)
                return false;
            if (*cover == QLatin1String("1")) {
                PumpPage page(FormVexa);
                TakeCoverAway(FormVexa, services, page);
            }
        }
    } catch (const EndTick &) {
    } catch (const std::exception &error) {
        qWarning("Page report %s: %s", qPrintable(field), error.what());
    }
    return true;
}

void ShowVideoRouteInLibrary(Services &services, const QString &name)
{
    const QString library = QStringLiteral("Library");
    WriteMyProfileString(library, QStringLiteral("RoutesPreviewForce"), QStringLiteral("1"));
    WriteMyProfileString(library, QStringLiteral("RoutesPreviewForceName"), name);
    services.RouteFiles->M_File_LibraryClick(nullptr);
}

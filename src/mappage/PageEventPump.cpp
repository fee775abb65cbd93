#include "PageEventPump.h"

#include "Browser.h"
#include "BrowserRules.h"
#include "MapEnvironment.h"
#include "MapPageFiles.h"
#include "PageChannel.h"
#include "PageData.h"

#include "FormVexaState.h"
#include "InetFile.h"
#include "Services.h"

#include "Dialogs.h"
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

// Thrown to end the tick: the document guard failed, or a row ends the tick
// (its event is handled, or it was dropped as malformed).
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
    // What row 8 wrote into "myCtrlDown".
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
        return FormVexa.PerTab[form.Tag].myExtNameCaption;
    return ExtNameCaption;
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

// --- Rows of the tick ---------------------------------------------------

// The start-up check for a backup of the open documents, once per run. The
// backup timer's Tag is 0 until the check, 2 while it asks and reopens, and
// 1 once it is over: only then may the timer write a backup, which would
// otherwise replace the one the question offers with the start's empty tab.
void BackupCheck(FormVexaState &FormVexa, Services &services)
{
    ServicesMainWindow &window = *services.MainWindow;
    const QString backup = PadDocCaption + QStringLiteral("VEXA_RESTORE_.VXA");
    if (!QFile::exists(backup)) {
        window.SetTimerTag(kBackup, 1);
        return;
    }
    window.SetTimerTag(kBackup, 2);
    const int answer = myMessageBox(
        GetText(QStringLiteral("Questions"), QStringLiteral("Q53"),
                QStringLiteral("It looks like Vexa did not close properly last time.__Do you want Vexa to try "
                               "to reopen the files that were open at the time?")),
        MsgBox::YesNo | MsgBox::IconQuestion);
    if (answer == MsgBox::IdYes) {
        FormVexa.BestandOpstartenCaption.clear();
        // With the automatic backup on, the backup is rewritten anyway.
        window.ReOpenOldFiles(GetMyProfileInt(kPumpOptions, QStringLiteral("BackupIntervalActive"), 1) != 1);
    } else {
        // The backup file and its copies; nothing else of the data folder.
        window.DeleteBackupFiles();
    }
    // The first backup follows one interval after the check.
    window.SetTimerTag(kBackup, 1);
    window.SetTimerEnabled(kBackup, false);
    window.SetTimerEnabled(kBackup, true);
}

// "myError": other page errors are shown; a failed map provider script
// reloads the document, at most once a TimerErrorCount period.
void PageError(FormVexaState &FormVexa, Services &services, TFormMaps &form, const QString &text)
{
    ServicesMainWindow &window = *services.MainWindow;
    if (!text.toLower().contains(QLatin1String("google"))) {
        myMessageBox(QStringLiteral("ERROR:\r\n\r\n") + text, MsgBox::IconInformation);
        return;
    }
    const int n = form.Tag;
    QString name = n >= 0 && n < myBestandsNaamCaption.length() ? myBestandsNaamCaption[n] : QString();
    if (!name.isEmpty() && n < FormVexa.PerTab.length())
        name += FormVexa.PerTab[n].myExtNameCaption;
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
        return;
    window.SetTimerTag(kErrorCount, window.TimerTag(kErrorCount) + 1);
    if (name.isEmpty())
        services.RouteFiles->M_File_NewClick(nullptr);
    else
        services.RouteFiles->BestandOpenenInTab(name);
}

// The place page of a map provider's place, in the user's web browser.
void OpenPlacePage(const QString &placeId)
{
    ShellOpen(MapProviderWebMapPrefix() + QStringLiteral("/place/?q=place_id:") +
              QString::fromLatin1(QUrl::toPercentEncoding(placeId)));
}

// "myFixedRoute": "route_<name>|_|_|<coordinates>".
void PermanentRoutePopup(FormVexaState &FormVexa, Services &services, PumpPage &page, const QString &value)
{
    FormVexa.myLatLng = value;
    const QPoint mouse = services.MainWindow->CursorPos();
    if (FormVexa.AllowRightClick != 1)
        return;
    const QString route = After(value, u'_');
    const qsizetype mark = route.indexOf(QLatin1String("|_|_|"));
    const QString name = mark < 0 ? route : route.left(mark);
    const QString coordinates = mark < 0 ? QString() : route.mid(mark + 5);
    page.Write(QStringLiteral("myFixedRoute2"), FixedRouteCoordinates(coordinates));
    TFormMaps &form = page.Form();
    form.M_PopRoute_Name.Caption = name;
    form.M_PopRoute_Name.Visible = true;
    // Only a video route has a video to go to.
    form.M_PopRoute_Video.Visible = name.startsWith(QLatin1String("[VR] "));
    form.PopupMenuPermanentRoute.Tag = 0;
    services.MainWindow->PopupMapMenu(QStringLiteral("PopupMenuPermanentRoute"), mouse);
}

// "myOtherRoute": "tab_<tab number>|_|_|<coordinates>".
void OtherRoutePopup(FormVexaState &FormVexa, Services &services, PumpPage &page, const QString &value)
{
    FormVexa.myLatLng = value;
    const QPoint mouse = services.MainWindow->CursorPos();
    if (FormVexa.AllowRightClick != 1)
        return;
    const QString rest = After(value, u'_');
    int tab = IntOr(Before(rest, u'|'), 0);
    // Only a tab that is still open has a route to offer.
    if (tab > 0 && FormVexa.PageControl1.IndexOfTab(tab) < 0)
        tab = 0;
    const qsizetype mark = rest.indexOf(QLatin1String("|_|_|"));
    const QString coordinates = mark < 0 ? QString() : rest.mid(mark + 5);
    TFormMaps &form = page.Form();
    form.M_PopRoute_Video.Visible = false;
    form.PopupMenuPermanentRoute.Tag = tab;
    page.Write(QStringLiteral("myFixedRoute2"), FixedRouteCoordinates(coordinates));
    if (tab > 0) {
        page.Form().M_PopRoute_Name.Visible = false;
        services.MainWindow->PopupMapMenu(QStringLiteral("PopupMenuPermanentRoute"), mouse);
    }
}

void ElevationUpkeep(FormVexaState &FormVexa, Services &services, PumpPage &page)
{
    if (page.Form().PanelElevation.Visible) {
        if (!page.Take(QStringLiteral("repaint_elevation")).isEmpty()) {
            page.Write(QStringLiteral("elevation_shown"), QStringLiteral("0"));
            if (page.Form().PanelElevation.Tag == 1) {
                QString data = page.Read(QStringLiteral("tracks_elevation"));
                if (data.isEmpty())
                    data = page.Read(QStringLiteral("wp_elevation"));
                services.MapPage->PaintMyTracksElevation(&page.Form(), data);
            }
        }
        TFormMaps &form = page.Form();
        if (form.ListView1.Count() > 1) {
            form.btnElevation.Enabled = true;
        } else {
            if (form.PanelElevation.Tag == 1)
                services.MainWindow->btnElevationClick(&form);
            form.btnElevation.Enabled = false;
        }
    }
    if (!page.Take(QStringLiteral("numberofwaypointschanged")).isEmpty())
        FormVexa.FindElevationData = 1;
    if (FormVexa.FindElevationData == 1) {
        const int points = IntOr(page.Read(QStringLiteral("numberofwaypoints")), 0);
        if (points == page.Form().ListView1.Count()) {
            FormVexa.FindElevationData = 0;
            page.Write(QStringLiteral("thisaction"), QStringLiteral("TR_Elevation"));
        }
    }
}

void DistanceDisplay(FormVexaState &FormVexa, Services &services, PumpPage &page, const QString &distance)
{
    const QString time = page.Read(QStringLiteral("routeTime"));
    const QString text =
        time.isEmpty() ? distance : u'[' + time + QStringLiteral("] \t\t") + distance;
    TFormMaps &form = page.Form();
    form.Label7.Caption = text;
    TTabSheet *active = FormVexa.PageControl1.ActivePage();
    if (active && active->Tag == form.Tag) {
        FormVexa.lblDistance.Caption = text;
        FormVexa.saveCurrentDistance = form.Label7.Caption;
        // A name of more than one word shows the distance after it; the
        // name itself stays whole, it is the document's on its tab.
        if (active->Caption.contains(u' ')) {
            active->Distance = text;
            services.MainWindow->SetTabCaption(active->Tag, active->Caption);
        }
    }
    if (GetMyProfileInt(kPumpOptions, QStringLiteral("useElevationData"), 0) == 1 && form.PanelElevation.Tag == 1) {
        for (StateControl *control : {&form.imgElevation, &form.CheckBox1, &form.CheckBox1a, &form.CheckBox2})
            control->Visible = false;
        services.MainWindow->ShowHourglass(true);
        FormVexa.FindElevationData = 1; // the profile is rebuilt once the page holds all points
    }
}

void ProgressBar(Services &services, PumpPage &page, const QString &position)
{
    ServicesMainWindow &window = *services.MainWindow;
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
}

void NavigationDisplay(PumpPage &page)
{
    QString speed = page.Take(QStringLiteral("myspeed"));
    if (!speed.isEmpty()) {
        TFormMaps &form = page.Form();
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
    }
    if (page.Form().lblSpeed.Visible) {
        const QString remaining = page.Read(QStringLiteral("remainingtime"));
        page.Form().lblRemTime.Caption = remaining;
    }
}

void StillLookingUpName(FormVexaState &FormVexa)
{
    const QString wait = GetText(QStringLiteral("Messages"), QStringLiteral("M75"),
                                 QStringLiteral("Please wait. Still searching for a name for the previous point."));
    if (FormVexa.UseOSM == 1) {
        myMessageBox(wait, MsgBox::IconInformation);
        return;
    }
    const QString apis =
        GetText(QStringLiteral("Questions"), QStringLiteral("Q42"),
                QStringLiteral("If you cannot continue after this message, check whether you have activated enough "
                               "APIs in your Google account.____Do you now want to see an impression of the APIs "
                               "that must be activated?"));
    if (myMessageBox(wait + QStringLiteral("\r\n\r\n") + apis, MsgBox::YesNo | MsgBox::IconQuestion) !=
        MsgBox::IdYes)
        return;
    const QString base = FormVexa.lblInternetPagina.Caption;
    // Only https, or http on this machine.
    if (IsAcceptableConfiguredAddress(QUrl(base, QUrl::StrictMode)))
        ShellOpen(base + FormVexa.InfoMoreAPIs);
    else
        qWarning("Website base %s refused: only https, or http on this machine", qPrintable(base));
}

void SaveData(Services &services, PumpPage &page, const QString &value)
{
    ServicesMapEvents &events = *services.MapEvents;
    switch (ClassifySaveData(value)) {
    case SaveDataKind::Dropped:
        return;
    case SaveDataKind::WholeList:
        events.WholeListRecord(page, value);
        return;
    case SaveDataKind::Command:
        if (value.startsWith(QLatin1String("0|20|")))
            RowIndex(value.mid(5).chopped(1), page.Form().ListView1.Count());
        events.CommandRecord(page, value);
        return;
    case SaveDataKind::Edit:
        if (EditRecordFits(value, page.Form().ListView1.Count()))
            events.EditRecord(page, value);
        return;
    }
}

// The loading cover goes and the other tabs' routes are drawn on the page.
void TakeCoverAway(FormVexaState &FormVexa, Services &services, PumpPage &page)
{
    page.Clear(QStringLiteral("panelWait"));
    TFormMaps &form = page.Form();
    form.PanelWait.Visible = false;
    form.TimerPanelWait.Enabled = false;
    if (FormVexa.CreatingTouristicRoute != 1 && FormVexa.lblTIM.Tag != 2)
        services.MapPage->GetTracksIfAvailable(&form, QString(), true, false);
}

// Row 6: the page has loaded and painted the hand-over ("panelWait" is "1").
void PageFinishedLoading(FormVexaState &FormVexa, Services &services, PumpPage &page)
{
    if (page.Read(QStringLiteral("panelWait")) == QLatin1String("1"))
        TakeCoverAway(FormVexa, services, page);
}

// The fields of one tick, in their fixed order. Returning or throwing EndTick
// ends the tick.
void ReadPageEvents(FormVexaState &FormVexa, Services &services, PumpPage &page)
{
    ServicesMainWindow &window = *services.MainWindow;
    ServicesMapEvents &events = *services.MapEvents;

    // The page has (re)loaded: it gets points, options, texts and
    // favourites again (the hand-over clears the field).
    if (!page.Read(QStringLiteral("mapLoaded")).isEmpty())
        RouteEnDataWeergevenOpDeKaart(FormVexa, page.Form());


    // 2, 3. A page without a map says "none"; calculation-state records.
    const QString buttons2 = page.Read(QStringLiteral("myButtonsField2"));
    if (buttons2.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        // The page's echo of the list's selection is never read here: the
        // list takes selections again.
        if (FormVexa.ListView1.Tag == 2)
            FormVexa.ListView1.Tag = 0;
        return;
    }
    // A link the user clicked on the map: the web browser opens it (the page
    // itself never leaves for it).
    if (const QString link = page.Take(QStringLiteral("openlink")); !link.isEmpty())
        OpenLinkFromPage(link);

    if (!buttons2.isEmpty()) {
        page.Clear(QStringLiteral("myButtonsField2"));
        window.SetTimerTag(kWatchdog, 0);
        window.SetTimerEnabled(kWatchdog, false);
        if (FormVexa.CreatingTouristicRoute != 1)
            window.EnableEnvironment(true, false);
        window.FocusPointList();
        ApplyCalculationState(FormVexa, page.Form(), buttons2, false);
        page.stepTaken = true;
        return;
    }
    const QString buttons = page.Take(QStringLiteral("myButtonsField"));
    if (!buttons.isEmpty()) {
        ApplyCalculationState(FormVexa, page.Form(), buttons, true);
        page.stepTaken = true;
        return;
    }

    // 4, 5. The backup of the open documents.
    if (FormVexa.RestartOldFiles == 1) {
        FormVexa.RestartOldFiles = 0;
        window.ReOpenOldFiles(true);
        window.SetTimerTag(kBackup, 1);
        page.stepTaken = true;
        return;
    }
    if (window.TimerTag(kBackup) == 0) {
        BackupCheck(FormVexa, services);
        page.stepTaken = true;
        return;
    }

    // 6, 7. The page has loaded; the map has finished zooming.
    PageFinishedLoading(FormVexa, services, page);
    if (FormVexa.doRepaintOtherTracks == 1 && page.Read(QStringLiteral("readyzooming")).isEmpty()) {
        FormVexa.doRepaintOtherTracks = 0;
        services.MapPage->GetTracksIfAvailable(&page.Form(), QString(), true, false);
    }

    // The Ctrl key, for clicks on the map.
    page.ctrlWritten = window.CtrlPressed();
    page.Write(QStringLiteral("myCtrlDown"), page.ctrlWritten ? QStringLiteral("1") : QStringLiteral("0"));

    // Page errors.
    if (const QString error = page.Take(QStringLiteral("myError")); !error.isEmpty()) {
        PageError(FormVexa, services, page.Form(), error);
        return;
    }

    // An edit half done leaves the document's lists out of step.
    {
        const TFormMaps &form = page.Form();
        if (form.ListView1.Count() != form.ListView2.Count() || form.ListView1.Count() != form.ListViewNotes.Count())
            return;
    }

    // 11, 12. Messages of the page; a place page.
    if (const QString message = myGetFormValue(page.Form().MapPage(), QStringLiteral("frmMessagebox"));
        !message.isEmpty()) {
        mySetFormValue(page.Form().MapPage(), QStringLiteral("frmMessagebox"), QString());
        if (FormVexa.LibActive != 1)
            myMessageBox(message, MsgBox::IconInformation);
    }
    if (const QString place = page.Take(QStringLiteral("link2GooglePOI")); !place.isEmpty())
        OpenPlacePage(place);

    // 13, 14. Favourites.
    if (const QString v = page.Take(QStringLiteral("addToFavs")); !v.isEmpty())
        events.AddToFavs(page, v);
    if (const QString v = page.Take(QStringLiteral("addToGooglePOIs")); !v.isEmpty())
        events.AddToGooglePOIs(page, v);

    // 15, 16. Route pop-ups.
    if (const QString v = page.Take(QStringLiteral("myFixedRoute")); !v.isEmpty())
        PermanentRoutePopup(FormVexa, services, page, v);
    if (const QString v = page.Take(QStringLiteral("myOtherRoute")); !v.isEmpty())
        OtherRoutePopup(FormVexa, services, page, v);

    // A favourite clicked.
    if (const QString v = page.Take(QStringLiteral("selfavorite")); !v.isEmpty()) {
        const std::optional<int> row = StrictInt(v);
        if (!row || *row < 0)
            throw EndTick{};
        events.SelFavorite(page, *row);
    }

    // The scale ruler.
    if (FormVexa.UseOSM == 1) {
        if (const QString v = page.Take(QStringLiteral("RulerOSM")); !v.isEmpty())
            RulerInstellen(FormVexa, v);
    }

    // A page that does not answer gets no further reads.
    if (page.Read(QStringLiteral("latlonzoom")).isEmpty())
        return;

    // 20, 21, 22. Elevation, distance, moves from the list.
    if (GetMyProfileInt(kPumpOptions, QStringLiteral("useElevationData"), 0) == 1)
        ElevationUpkeep(FormVexa, services, page);
    if (const QString v = page.Take(QStringLiteral("mydistance")); !v.isEmpty())
        DistanceDisplay(FormVexa, services, page, v);
    if (!page.Take(QStringLiteral("moveInListDone")).isEmpty()) {
        FormVexa.UpDown2_.Tag = 0;
        FormVexa.UpDown1_.Tag = 0;
    }

    // 23, 24. Remove and rename from the map.
    if (!page.Take(QStringLiteral("startremoving")).isEmpty())
        events.StartRemoving(page);
    if (const QString v = page.Take(QStringLiteral("startrenaming")); !v.isEmpty()) {
        const int row = RowIndex(Before(v, u'|'), page.Form().ListView1.Count());
        if (!events.StartRenaming(page, row, After(v, u'|')))
            return;
    }

    // 25, 26. Progress of a long job of the page; driving the route.
    if (const QString v = page.Read(QStringLiteral("pbarpos")); !v.isEmpty()) {
        page.keepTicking = true;
        ProgressBar(services, page, v);
    }
    NavigationDisplay(page);

    // 27, 28. Right-click menus.
    if (const QString v = page.Take(QStringLiteral("allowrightclick")); !v.isEmpty())
        FormVexa.AllowRightClick = v == QLatin1String("1") ? 1 : 0;
    if (const QString v = page.Take(QStringLiteral("rightclickpos")); !v.isEmpty()) {
        services.Planning->StopNewTip();
        FormVexa.myLatLng = v;
        const QPoint mouse = window.CursorPos();
        if (FormVexa.AllowRightClick == 1)
            window.PopupMapMenu(QStringLiteral("PopupMenuRightMouseClick"), mouse);
        FormVexa.myTPoint = mouse;
        return;
    }

    // The map has finished redrawing.
    if (page.Read(QStringLiteral("readyzooming")) == QLatin1String("1")) {
        page.Clear(QStringLiteral("readyzooming"));
        TFormMaps &form = page.Form();
        form.TimerHideBrowser.Enabled = false;
        form.PanelHideBrowser.Visible = false;
    }

    // 30, 31. Street view; a video route in the route library.
    if (const QString v = page.Take(QStringLiteral("streetview1")); !v.isEmpty()) {
        events.StreetView1(page, v);
        return;
    }
    if (const QString v = page.Take(QStringLiteral("gotoVideoRoutes")); !v.isEmpty()) {
        ShowVideoRouteInLibrary(services, v);
        return;
    }

    // This route on the other tabs' maps: only compared and stored here.
    if (FormVexa.CreatingTouristicRoute != 1 && FormVexa.ClosingMap != 1 && FormVexa.lblTIM.Tag != 2) {
        if (const TTabSheet *active = FormVexa.PageControl1.ActivePage()) {
            const int tab = active->Tag;
            FormVexa.theseTracks.growTo(tab);
            if (GetMyProfileInt(kPumpOptions, QStringLiteral("OtherRoutesOnMap"), 1) == 1) {
                const QString tracks = page.Read(QStringLiteral("separatedtracks"));
                if (tracks != FormVexa.theseTracks[tab]) {
                    FormVexa.theseTracks[tab] = tracks;
                    services.MapPage->GetTracksIfAvailable(&page.Form(), tracks, false, false);
                }
            }
        }
    }

    // 33, 34. A new favourite; a new tip.
    if (const QString position = page.Read(QStringLiteral("newvexafavorite")); !position.isEmpty()) {
        // The name follows the position; until it is there both wait.
        if (const QString name = page.Read(QStringLiteral("rightclickname")); !name.isEmpty()) {
            page.Clear(QStringLiteral("newvexafavorite"));
            page.Clear(QStringLiteral("rightclickname"));
            events.NewVexaFavorite(page, position, name);
            return;
        }
    }
    if (const QString v = page.Read(QStringLiteral("prepnewtip")); !v.isEmpty()) {
        if (v == QLatin1String("2")) {
            page.Clear(QStringLiteral("prepnewtip"));
            const QString position = page.Take(QStringLiteral("rightclickpos2"));
            events.PrepNewTip(page, v, position);
            return;
        }
        page.keepTicking = true;
        events.PrepNewTip(page, v, QString());
    }

    // 35, 36, 37. A click the page could not serve; search hits; keys.
    if (!page.Take(QStringLiteral("mybeep")).isEmpty())
        window.Beep();
    if (const QString hits = page.Take(QStringLiteral("searchresults")); !hits.isEmpty()) {
        page.Clear(QStringLiteral("searchaction"));
        events.SearchResults(page, hits);
        return;
    }
    if (const QString keys = page.Take(QStringLiteral("shortcuts")); !keys.isEmpty()) {
        window.ActivateShortCut(keys);
        return;
    }

    // 38, 39. Selections on the map.
    if (const QString v = page.Take(QStringLiteral("selectthiswp")); !v.isEmpty()) {
        const int row = RowIndex(Before(v, u'|'), page.Form().ListView1.Count());
        events.SelectThisWP(page, row, After(v, u'|'));
    }
    if (const QString v = page.Take(QStringLiteral("selwaypoint")); !v.isEmpty()) {
        // Even a value that names no row may be the page's echo of the
        // list's own selection: it goes on as -1.
        const int row = IntOr(v, -1);
        events.SelWaypoint(page, row >= 0 && row < page.Form().ListView1.Count() ? row : -1);
    }

    // 40, 41, 42. The zoom bar.
    if (const QString v = page.Take(QStringLiteral("enhancedZoomBar")); !v.isEmpty())
        page.Form().PanelZoom.Visible = v == QLatin1String("1");
    if (const QString v = page.Take(QStringLiteral("zoomrepair")); !v.isEmpty())
        page.Write(QStringLiteral("thisaction"), QStringLiteral("doZoomRepair_") + v);
    if (const QString v = page.Read(QStringLiteral("myZoomFactor")); !v.isEmpty()) {
        // The slider's offset on its track: a value no track can have counts
        // as malformed.
        int offset = IntOr(v, 0);
        if (offset < 0 || offset > kMaxSliderOffset)
            offset = 0;
        TFormMaps &form = page.Form();
        ZoomAfrondenVanuitJavaScript(offset, form.LabelZFactor, form.ImageSlider, form.LabelZoom,
                                     form.LabelPercentage);
    }

    // Home and work; a point about to be dragged.
    if (const QString v = page.Take(QStringLiteral("homeiconpos")); !v.isEmpty())
        events.HomeIconPos(page, v);
    if (const QString v = page.Take(QStringLiteral("workiconpos")); !v.isEmpty())
        events.WorkIconPos(page, v);
    if (const QString v = page.Take(QStringLiteral("hidehomeorwork")); !v.isEmpty())
        events.HideHomeOrWork(page, v);
    if (const QString v = page.Take(QStringLiteral("prepselwaypoint")); !v.isEmpty())
        events.PrepSelWaypoint(page, RowIndex(v, page.Form().ListView1.Count()));
    if (const QString v = page.Take(QStringLiteral("removehomeorwork")); !v.isEmpty())
        events.RemoveHomeOrWork(page, v);

    // Hotels and tips.
    if (const QString v = page.Take(QStringLiteral("hotelbooksite")); !v.isEmpty())
        events.HotelBookSite(page, v);
    if (const QString v = page.Take(QStringLiteral("recommendtip")); !v.isEmpty()) {
        const QString title = page.Take(QStringLiteral("recommendtitle"));
        const QString label = page.Take(QStringLiteral("recommendlabel"));
        events.RecommendTip(page, v, title, label);
    }
    if (const QString v = page.Take(QStringLiteral("myhotel")); !v.isEmpty())
        events.MyHotel(page, v);
    if (const QString v = page.Take(QStringLiteral("bookmyhotel")); !v.isEmpty()) {
        const QString name = page.Take(QStringLiteral("bookmyhotel_name"));
        events.BookMyHotel(page, v, name);
    }
    if (const QString v = page.Take(QStringLiteral("findvexatip")); !v.isEmpty())
        events.FindVexaTip(page, v);

    // 53, 54. A name look-up still running; the page asks whether it runs
    // inside the program.
    if (page.Read(QStringLiteral("gettingAddress")) == QLatin1String("1")) {
        page.Clear(QStringLiteral("gettingAddress"));
        StillLookingUpName(FormVexa);
    }
    if (page.Read(QStringLiteral("runningInProgram")) == QLatin1String("0"))
        page.Write(QStringLiteral("runningInProgram"), QStringLiteral("1"));

    // Edit, favourite and command records, always last.
    if (const QString v = page.Take(QStringLiteral("savedata")); !v.isEmpty())
        SaveData(services, page, v);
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
    } else if (begins("0|40|") || (fromButtonsField && begins("0|50|"))) {
        form.SpeedButton10.Enabled = true;
    } else if (begins("0|18|")) {
        // A POI list has no route to calculate: its buttons stay as they are.
        static const QStringList poiEndings = {".ov2", ".gpi", ".vxp", ".csv"};
        if (!poiEndings.contains(DocumentExtension(FormVexa, form).toLower())) {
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
            // Row 1: the hand-over verifies the page itself. A report that
            // a hand-over answered already is not answered twice.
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

/*
 * Works out how the items of a tools menu look and carries out its commands, from placing points
 * on roads and looking up their names to preferences, tourist information and starting Google
 * Earth. The handlers share one FormVexaState and reach the rest of the program through Services.
 * Dialogs answer mostly through Tag fields and similar flags in that state, so a handler clears
 * the flag, shows the dialog and then reads it. Commands that change the points take an undo step
 * before they mark the document modified, and long work is passed to the map page or run under a
 * busy window.
 */
#include "ToolsMenu.h"

#include "DeviceDialogServices.h"
#include "FormBusy.h"
#include "FormVexaState.h"
#include "NumberingScope.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "DataFolder.h"
#include "DeviceKinds.h"
#include "Dialogs.h"
#include "DriveTable.h"
#include "Housekeeping.h"
#include "InetFile.h"
#include "MapPageFiles.h"
#include "Language.h"
#include "OsWrappers.h"
#include "OverlayFiles.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "UndoActions.h"

#include "TextFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QStorageInfo>

#include <algorithm>

namespace {

// A document is open when the tab strip shows one.
bool ToolsDocumentOpen(const FormVexaState &F)
{
    // A true result also tells the caller that F.CurrentFormMaps is not null;
    // M_Extra_GoogleSiteClick uses the pointer on that ground alone.
    return F.PageControl1.Visible && F.CurrentFormMaps;
}

// Sets both the flag of the document in view and the one kept for its tab. form.Tag is used
// directly as the index into PerTab, so it must be a valid one.
void ToolsMarkModified(FormVexaState &F, const TFormMaps &form)
{
    F.DataGewijzigd = 1;
    F.PerTab[form.Tag].myDataGewijzigd = 1;
}

} // namespace

// Only reads the state, and works without a document: each use of form stands behind a test of
// form itself or of open.
ToolsMenuState M_ExtraState(const FormVexaState &F, const QString &optionsCaption)
{
    ToolsMenuState s;
    const TFormMaps *form = F.CurrentFormMaps;
    const bool open = ToolsDocumentOpen(F);
    const bool poi = form && IsDocumentOfPOI(*form);

    // Without a document poi is false, so the item is shown but disabled; only a POI document
    // hides it.
    s.iPhoneVisible = !poi;
    s.iPhoneEnabled = !poi && form;

    s.optionsVxrCaption =
        optionsCaption + QStringLiteral(" (") +
        GetText(QStringLiteral("Strings"), QStringLiteral("S118"), QStringLiteral("Current route")) + u')';
    s.optionsVxrVisible = form && TabExtName(*form).toLower() == QLatin1String(".vxr");
    // optionsVxrVisible can be true only when form is set, so it has to stay first: it guards the
    // two reads through form behind it.
    s.optionsVxrEnabled =
        s.optionsVxrVisible && open && form->lblPreview.Tag != 1 && form->lblReadOnly.Tag != 1;

    s.placeOnRoadsCaption = GetText(QStringLiteral("FormOptions"), QStringLiteral("CheckBox19"),
                                    QStringLiteral("&Place waypoints exactly on roads"), false);
    s.placeOnRoadsEnabled = open && !form->SpeedButton18.Down && !poi;
    s.findNamesEnabled = open && !poi;
    s.googleApiKeyEnabled = true;
    s.optimizeEnabled = open;
    return s;
}

// Only starts the work: the map page gets the action and the function returns. On true the
// hourglass is still on and the environment still disabled; on false nothing in the document was
// changed.
bool M_Extra_PlaceOnRoadsClick(FormVexaState &F, Services &S)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    // One less than the number of points, so 5 points give 4 steps. With no point or a single one
    // this is 0, and the command stops before an undo step is taken.
    const int n = qMax(0, form->ListView1.Count() - 1);
    if (n == 0 || !S.Editing->MaakUndoPunt(UNDO_RENAME))
        return false;
    form->ProgressBarWP.Max = n;
    form->ProgressBarWP.Position = 0;
    if (form->ListView1.Count() > F.WP_GROUPMAX)
        form->PanelProgressBar.Visible = true;
    F.ListView1.setItemIndex(-1);
    S.MainWindow->ShowHourglass(true);
    S.MainWindow->EnableEnvironment(false, false);
    ToolsMarkModified(F, *form);
    S.MapPage->SetPageField(form, QStringLiteral("thisaction"), QStringLiteral("placeonroads"));
    return true;
}

// The bar separates the fields of a point line, so one inside a name would shift the fields after
// it. "A|B" becomes "A_B", and line breaks and tabs become spaces.
QString NameForPointLine(const QString &name)
{
    QString out = name;
    out.replace(u'|', u'_');
    for (QChar &c : out)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return out;
}

// The QPointer turns null when the form is destroyed, so the methods test it before each use
// instead of relying on an earlier Range().
struct BusyNameLookup::Window
{
    QPointer<TFormBusy> form;
};

BusyNameLookup::BusyNameLookup() : window_(std::make_unique<Window>()) {}

// Closes the window also when the lookup is left without a call of Done().
BusyNameLookup::~BusyNameLookup()
{
    if (window_->form)
        window_->form->close();
}

TFormBusy *BusyNameLookup::window() const
{
    return window_->form;
}

bool BusyNameLookup::HasService()
{
    return !GeocoderAddress().isEmpty();
}

bool BusyNameLookup::Connected()
{
    return IsInternetConnected();
}

// Events are handled first, because a click on the cancel button cannot arrive while the caller's
// loop runs. A missing window counts as cancelled, so Range() has to come before the first call.
bool BusyNameLookup::Cancelled()
{
    QApplication::processEvents();
    return !window_->form || window_->form->Button1->Tag == 1;
}

QString BusyNameLookup::GetName(const QString &lat, const QString &lon, const QString &defaultName)
{
    return window_->form ? window_->form->GetName(lat, lon, defaultName) : defaultName;
}

// The first call builds and shows the window; a later one finds it and only resets the bar.
void BusyNameLookup::Range(int maximum)
{
    if (!window_->form) {
        HideCancelButton = false;
        auto *w = new TFormBusy;
        window_->form = w;
        // bottom() is the last pixel row inside the bar, hence the 1 before the gap of 8. A bar at
        // y 40 with height 20 has its bottom at 59, which puts the button at 68.
        w->Button1->move(w->Button1->x(), w->ProgressBar1->geometry().bottom() + 1 + 8);
        w->Button1->show();
        w->resize(w->width(), w->Button1->geometry().bottom() + 1 + 8);
        w->show();
        // Paints at once, since the caller may go straight into a lookup without returning to the
        // event loop.
        w->repaint();
    }
    window_->form->ProgressBar1->setRange(0, maximum);
    // Starts at 1 so that the bar counts the point in progress. With 3 points it shows 1, 2 and 3;
    // the last Advance() asks for 4, which QProgressBar ignores as out of range.
    window_->form->ProgressBar1->setValue(1);
}

void BusyNameLookup::Done()
{
    if (window_->form)
        window_->form->close();
}

void BusyNameLookup::Advance()
{
    if (window_->form)
        window_->form->ProgressBar1->setValue(window_->form->ProgressBar1->value() + 1);
}

// Works in two passes: the first collects one answer per point in found, the second writes them
// into the lists. Returns true when all points were asked, even if no name came back, and false
// when it stopped earlier or got no undo step.
bool M_Extra_FindNamesClick(FormVexaState &F, Services &S, NameLookup &names)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form || form->ListView1.Count() == 0)
        return false;
    if (!names.HasService()) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("NoAddressService"),
                             QStringLiteral("No address service is set up, so Vexa cannot look up the names of "
                                            "places.____Enter the address of an address service in the "
                                            "Preferences, on the Map page under \"Address service\".")),
                     MsgBox::IconInformation);
        return false;
    }
    if (!names.Connected()) {
        // The names service cannot answer: every point keeps its name.
        myMessageBox(NoConnectionText(), MsgBox::IconInformation);
        return false;
    }

    // The names are asked first: the document changes (with its undo step)
    // only when at least one was found, and a cancel leaves it as it was.
    QStringList found;
    bool cancelled = false, any = false;
    {
        // Both guards last for this block only, so they have ended before the busy window closes
        // and a message box can appear.
        ProcessMessagesPause pause;
        EnvironmentPause environment(S);
        names.Range(form->ListView1.Count());
        for (int i = 0; i < form->ListView1.Count(); ++i) {
            if (names.Cancelled()) {
                cancelled = true;
                break;
            }
            const QString line = form->ListView1.Items(i).Caption;
            // The first field is the longitude and the second the latitude. For "5.1|52.3|Home|4|"
            // the bars are at 3 and 8, so GetName receives "52.3" as lat and "5.1" as lon.
            const qsizetype bar1 = line.indexOf(u'|');
            const qsizetype bar2 = bar1 < 0 ? -1 : line.indexOf(u'|', bar1 + 1);
            // No point line, or no name found (the page's empty answer): the
            // point stays as it was.
            const QString name = bar2 < 0 ? QString()
                                          : NameForPointLine(names.GetName(line.mid(bar1 + 1, bar2 - bar1 - 1),
                                                                           line.left(bar1), QString()));
            // Each point gets an entry, an empty one when it has no name, so that index i in found
            // stays the row number for the second pass. A name of blanks only counts as none.
            found.append(name.trimmed().isEmpty() ? QString() : name);
            any = any || !found.last().isEmpty();
            names.Advance();
        }
    }
    names.Done();
    if (cancelled)
        return false;
    if (!any) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("NoNamesFound"),
                             QStringLiteral("No names were found for these points.")),
                     MsgBox::IconInformation);
        return true;
    }

    // The undo step must hold the old names, so it comes before the first caption is changed;
    // without it the names found are dropped.
    if (!S.Editing->MaakUndoPunt(UNDO_RENAME))
        return false;
    ToolsMarkModified(F, *form);
    NumberingScope numbering(F, *S.Editing, false);
    for (int i = 0; i < found.size() && i < form->ListView1.Count(); ++i) {
        if (found[i].isEmpty())
            continue;
        const QString line = form->ListView1.Items(i).Caption;
        // Everything after the second bar is replaced: "5.1|52.3|Home|4|" with the name "Dam"
        // becomes "5.1|52.3|Dam|0|". A name in found means that the row had both bars when it was
        // looked up.
        const qsizetype bar2 = line.indexOf(u'|', line.indexOf(u'|') + 1);
        form->ListView1.Items(i).Caption = line.left(bar2 + 1) + found[i] + QStringLiteral("|0|");
        // These two lists hold the bare name, not the point line. Each has its own length check
        // because it may have fewer rows than the document's list.
        if (i < form->ListView2.Count())
            form->ListView2.Items(i).Caption = found[i];
        if (i < F.ListView1.Count())
            F.ListView1.Items(i).Caption = found[i];
    }
    numbering.End();
    S.MapPage->RepaintMap(form, 2, form->lblCalc.Tag);
    return true;
}

// Flips the caller's check mark and stores it, even without a document; only the message to the
// map page needs one.
void M_Extra_HomeWorkClick(FormVexaState &F, Services &S, bool home, bool &checked)
{
    const QString key = home ? QStringLiteral("Home") : QStringLiteral("Work");
    checked = !checked;
    WriteMyProfileString(QStringLiteral("Map"), key, checked ? QStringLiteral("1") : QStringLiteral("0"));
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return;
    const QString position =
        GetMyProfileString(QStringLiteral("Map"), key + QStringLiteral("Pos"), QStringLiteral("0,0"));
    // With home switched on and a stored position of "1,2" the page gets "showhome_true|1,2".
    // Without a stored position the part after the bar is "0,0".
    const QString command = (home ? QStringLiteral("showhome_") : QStringLiteral("showwork_")) +
                            (checked ? QStringLiteral("true|") : QStringLiteral("false|"));
    S.MapPage->SetPageField(form, QStringLiteral("thisaction"), command + position);
    // Only the current page has been given the command, so the forms of the other tabs are marked.
    // The loop marks the current one too, which is why its Tag is cleared after it and not before.
    for (TTabSheet &sheet : F.PageControl1.Pages)
        if (sheet.Form)
            sheet.Form->lblHomeWork.Tag = 1;
    form->lblHomeWork.Tag = 0;
}

namespace {

// A folder can carry the execute permission as well, so the path must also be a regular file.
bool ToolsIsExecutable(const QString &path)
{
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() && file.isExecutable();
}

// Looks at the file name only, not at the folders, and in lower case, so "Google-Earth-Pro" passes
// too.
bool ToolsIsGoogleEarth(const QString &path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    return name.contains(QLatin1String("google-earth-pro")) || name.contains(QLatin1String("googleearth"));
}

} // namespace

// Tries the stored location, then a search below programFolder and, only with force, a question to
// the user. The result is left in F.PlekGoogle.Caption, empty when nothing was found; a new find
// is stored so that the next call ends at the first step.
void WaarIsGE(FormVexaState &F, bool force, const QString &programFolder)
{
    const QString section = QStringLiteral("Google"), key = QStringLiteral("Location");
    F.PlekGoogle.Caption.clear();
    const QString stored = GetMyProfileString(section, key, QString());
    if (ToolsIsExecutable(stored)) {
        F.PlekGoogle.Caption = stored;
        return;
    }
    // A stored path that cannot be run is wiped here, so that it does not remain when the search
    // finds nothing.
    WriteMyProfileString(section, key, QString());

    QString start = programFolder;
    if (!start.isEmpty() && !start.endsWith(u'/'))
        start += u'/';
    // Narrows the search when it can: "/opt" has become "/opt/" above, and turns into
    // "/opt/google/" if that folder exists.
    if (!start.isEmpty() && QFileInfo(start + QStringLiteral("google")).isDir())
        start += QStringLiteral("google/");
    if (!start.isEmpty()) {
        // The first executable file wins, and the second mask is tried only when the first gave
        // none. The inner break leaves just the list of files, so the caption is tested again to
        // leave this loop.
        for (const char *mask : {"google-earth-pro", "googleearth"}) {
            QStringList found;
            FindFiles(&found, start, QLatin1String(mask));
            for (const QString &file : std::as_const(found))
                if (ToolsIsExecutable(file)) {
                    F.PlekGoogle.Caption = file;
                    break;
                }
            if (!F.PlekGoogle.Caption.isEmpty())
                break;
        }
    }

    if (F.PlekGoogle.Caption.isEmpty()) {
        if (!force)
            return;
        myMessageBox(
            GetText(QStringLiteral("Messages"), QStringLiteral("M31"),
                    QStringLiteral("In the next Dialog Box, enter the location of Google Earth\r\n(full "
                                   "path, including the program file).")),
            MsgBox::IconInformation);
        FileDialogRequest request;
        request.caption =
            GetText(QStringLiteral("Strings"), QStringLiteral("S5"), QStringLiteral("Find Google Earth"));
        request.folder = programFolder;
        request.filter =
            GetText(QStringLiteral("Strings"), QStringLiteral("S4"), QStringLiteral("Applications|*"));
        const FileDialogAnswer answer = ShowFileDialog(request);
        // A cancelled dialog, a file with another name and one that cannot be run all leave the
        // caption empty, without a message.
        if (answer.chosen() && ToolsIsGoogleEarth(answer.path()) && ToolsIsExecutable(answer.path()))
            F.PlekGoogle.Caption = answer.path();
    }
    if (!F.PlekGoogle.Caption.isEmpty())
        WriteMyProfileString(section, key, F.PlekGoogle.Caption);
}

void WaarIsGE(FormVexaState &F, bool force)
{
    WaarIsGE(F, force, SpecialDirectory(Csidl::ProgramFiles));
}

// Makes the texts to choose from, such as "/media/a (STICK)". Navigators are collected apart and
// put last, as in "/media/b (NAV, navigator)".
QStringList InstallToUsbDrives(const QList<UsbVolume> &volumes, const QString &dataVolumeRoot)
{
    QStringList lines, navigators;
    const QString navigatorWord =
        GetText(QStringLiteral("FormInstall2USB"), QStringLiteral("Navigator"), QStringLiteral("navigator"));
    for (const UsbVolume &v : volumes) {
        // The roots are compared as plain text, so both must be spelled alike: "/media/a/" would
        // not match "/media/a".
        if (!v.removable || !v.hasMedium || v.mountPoint == dataVolumeRoot)
            continue;
        if (v.navigator)
            navigators.append(v.mountPoint + QStringLiteral(" (") + v.label + QStringLiteral(", ") +
                              navigatorWord + u')');
        else
            lines.append(v.mountPoint + QStringLiteral(" (") + v.label + u')');
    }
    return lines + navigators;
}

// Joins two sources: the program's drive table comes first, and the system's mounted volumes add
// only roots the table did not have.
QList<UsbVolume> MountedUsbVolumes()
{
    QList<UsbVolume> volumes;
    // The drives of the device layer, simulated ones (VEXA_DRIVES, which
    // then stands for the whole mount table) and the folders of
    // Options/DriveRoots included.
    DriveTable &drives = DriveTable::Instance();
    drives.Refresh();
    for (const Drive &drive : drives.Drives()) {
        const bool medium = !drive.noMedium && drives.HasMedium(drive.letter);
        // The values follow the order of the fields in UsbVolume, so a change there must be made
        // here as well. The navigator check comes last in its condition and is skipped for fixed
        // drives and empty ones.
        volumes.append({drive.root, drive.label.isEmpty() ? drive.token() : drive.label, drive.removable,
                        medium, drive.removable && medium && IsNavigatorVolume(drive.root)});
    }
    if (qEnvironmentVariableIsSet("VEXA_DRIVES"))
        return volumes;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        // Both sides go through cleanPath, which drops a trailing slash, so "/media/a/" and
        // "/media/a" count as one volume.
        const QString root = QDir::cleanPath(s.rootPath());
        if (std::any_of(volumes.cbegin(), volumes.cend(),
                        [&root](const UsbVolume &v) { return QDir::cleanPath(v.mountPoint) == root; }))
            continue;
        const bool removable = IsRemovableBlockDevice(s.device());
        const bool medium = s.isValid() && s.isReady();
        volumes.append({s.rootPath(), s.displayName(), removable, medium,
                        removable && medium && IsNavigatorVolume(s.rootPath())});
    }
    return volumes;
}

// Opens a new tab, hides the others, waits for its map page and then lets the page and the view go
// on with the round trip. Started means only that this has begun; the other results tell why it
// did not.
RoundTripStart M_Extra_RoutesClick(FormVexaState &F, Services &S, HousekeepingView &view, int waitMs)
{
    // The file name is joined on directly, so PadDocCaption has to end in a slash.
    const QString page = PadDocCaption + (F.UseOSM == 1 ? QStringLiteral("Vexa_routes_OSM.html")
                                                        : QStringLiteral("Vexa_routes_GOO.html"));
    if (!QFileInfo(page).isFile())
        return RoundTripStart::NoPage;
    const CommandWait wait("M_Extra_Routes");
    if (wait.Refused())
        return RoundTripStart::Cancelled;
    if (!IsInternetConnected()) {
        if (wait.Cancelled())
            return RoundTripStart::Cancelled;
        myMessageBox(NoConnectionText(), MsgBox::IconInformation);
        return RoundTripStart::Offline;
    }
    // The tags of the tabs are noted before File > New runs. Afterwards a current form whose Tag
    // is among them is an old one, which shows that no tab was added.
    QList<int> others;
    for (const TTabSheet &sheet : F.PageControl1.Pages)
        others.append(sheet.Tag);
    S.RouteFiles->M_File_NewClick(S.MainWindow->Component(QStringLiteral("M_File_New")));
    TFormMaps *form = F.CurrentFormMaps;
    // File > New gave up (or was busy already): there is no new tab to use.
    if (!form || others.contains(form->Tag))
        return wait.Cancelled() ? RoundTripStart::Cancelled : RoundTripStart::BrowserTimeout;
    // The round trip does not go on in a document of the second default type, so a new tab of that
    // type is converted first.
    if (TabExtName(*form) == F.DefaultExt2)
        S.RouteFiles->M_File_Convert1Click(S.MainWindow->Component(QStringLiteral("M_File_Convert1")));

    // Serves both ways: it hides the earlier tabs now and brings them back when the page does not
    // get ready.
    auto showOthers = [&](bool visible) {
        for (int tab : std::as_const(others)) {
            S.MainWindow->SetCloseGlyphVisible(tab, visible);
            S.MainWindow->SetTabVisible(tab, visible);
        }
    };
    showOthers(false);

    // A negative waitMs takes the time from the settings, in seconds. The lower limit of 1 turns a
    // setting of 0 into 1000 ms.
    if (waitMs < 0)
        waitMs = std::max(1, GetMyProfileInt(QStringLiteral("Options"),
                                             QStringLiteral("TouristicPageWaitSeconds"), 30)) *
                 1000;
    bool ready;
    {
        ProcessMessagesPause pause;
        ready = WaitUntil([form] { return form->Chromium1 && form->Chromium1->Tag > 0; }, waitMs);
    }
    // Undoes the preparation: the old tabs return before the new one is removed, and the
    // environment is enabled again. A cancel is reported as such even if the page did get ready.
    if (!ready || wait.Cancelled()) {
        showOthers(true);
        S.MainWindow->RemoveTab(form->Tag);
        S.MainWindow->EnableEnvironment(true, false);
        return wait.Cancelled() ? RoundTripStart::Cancelled : RoundTripStart::BrowserTimeout;
    }
    // From here on the other tabs stay hidden when the function returns, and
    // CreatingTouristicRoute is set only on this path.
    S.MainWindow->EnableEnvironment(false, true);
    view.SetPageField(form, QStringLiteral("busyTouristicRoutes"), QStringLiteral("1"));
    view.RestartTouristicSetUp();
    F.CreatingTouristicRoute = 1;
    return RoundTripStart::Started;
}

// --- Preferences

namespace {

QString ToolsOption(const char *key, const char *defaultValue)
{
    return GetMyProfileString(QStringLiteral("Options"), QLatin1String(key), QLatin1String(defaultValue));
}

int ToolsOptionInt(const char *key, int defaultValue)
{
    return GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), defaultValue);
}

// The icon set the settings ask for, 0 when its archive is missing from the
// data folder (or the set is unknown).
int ToolsWaypointIconSet()
{
    const int set = ToolsOptionInt("MWaypoints", 0);
    if (set < 1 || set > 3)
        return 0;
    // The number in the file name is one higher than the set: set 1 is in Vexa_wp_2.vxa and set 3
    // in Vexa_wp_4.vxa.
    const QString archive = PadDocCaption + QStringLiteral("Vexa_wp_%1.vxa").arg(set + 1);
    return QFileInfo(archive).isFile() ? set : 0;
}

} // namespace

// Shows the preferences and applies what was chosen. The dialog writes the settings itself, so
// they are read again afterwards; its flags tell whether the favourites or other options changed.
void M_Extra_OptionsClick(FormVexaState &F, Services &S, OptionsWindow &window, int pauseMs)
{
    F.OldZoom = ToolsOptionInt("MapSize", 2);
    // Kept from before the dialog, because the file size is checked at the end only when this
    // setting has changed.
    const QString largeFile = ToolsOption("LargeFile", "2");
    F.lblOptionsChanged.Tag = 0;
    F.FavButton3.Tag = 0;
    S.Preferences->ShowFormOptions();

    // First half of a handshake with M_Extra_OptionsVXRClick: 1 asks for the route options, and 2
    // tells that function to come back here when its window closes. It sets 0 before it does,
    // which ends the round.
    if (F.lblRunRouteOptions.Tag == 1) {
        MySleep(pauseMs);
        F.lblRunRouteOptions.Tag = 2;
        M_Extra_OptionsVXRClick(F, S, window, pauseMs);
        return;
    }

    const int focused = F.ListView1.ItemFocused();
    F.lblGetDataFromEarth.Tag = GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("RecMin"), 0);
    const int displayFavourites = ToolsOptionInt("MDisplayFav", 1);
    // Acts only when the panel differs from the setting, which saves a needless resize. A value
    // other than 0 or 1 leaves the panel as it is.
    if (displayFavourites == 0 && window.FavouritesVisible()) {
        window.ShowFavourites(false);
        S.MainWindow->FormResize();
    } else if (displayFavourites == 1 && !window.FavouritesVisible()) {
        window.ShowFavourites(true);
        S.MainWindow->FormResize();
    }
    if (F.FavButton3.Tag == 1) {
        S.Devices->FavorietenBestand();
        S.Devices->FavorietenOpnieuwInlezen();
    }
    // The steps above run after every visit to the dialog; those below only when it reported a
    // change.
    if (F.lblOptionsChanged.Tag == 0)
        return;

    // The coordinate form first, so that the selected point's panels show
    // the chosen form at once, not at the next selection or edit.
    const int dms = ToolsOptionInt("DisplayDMS", 0);
    if (F.CurrentFormMaps)
        S.MapPage->SetPageField(F.CurrentFormMaps, QStringLiteral("DMS"), QString::number(dms));
    F.PanelLat.Tag = dms;
    if (F.ListView1.SelCount() == 1)
        S.Editing->Knoppen_Weergeven(F.ListView1.ItemIndex());
    const bool applyNow = ToolsOptionInt("ApplyNewOptionsAtOnce", 1) == 1;
    S.MapPage->CreateArrows();
    S.MapPage->UnzipWaypointsImages(ToolsWaypointIconSet());

    F.Hints = QString::number(ToolsOptionInt("ShowHints", 1));
    const QString creator = GetMyProfileString(QStringLiteral("Names"), F.CurrentUser.Caption, QString());
    // Without a user or a stored name for that user the present creator is kept.
    if (!F.CurrentUser.Caption.isEmpty() && !creator.isEmpty())
        F.CurrentCreator.Caption = creator;
    F.NaamErbij.Tag = ToolsOptionInt("AddName", 1) != 0 ? 1 : 0;

    const int numbering = ToolsOptionInt("AutoNumber", 0);
    // A value outside 0 to 2 is ignored and the old mode stays. An unchanged mode only numbers
    // again, while a new one is stored first and then carried to all.
    if (numbering >= 0 && numbering <= 2) {
        if (F.AutoNumbering.Tag == numbering) {
            S.Editing->DoAutoNumbering(false, false);
        } else {
            F.AutoNumbering.Tag = numbering;
            S.Editing->AutoNumberingToAll();
        }
    }

    F.DefaultMode = ToolsOptionInt("DefaultMode", 0);
    if (F.DefaultMode != 0 && F.DefaultMode != 1)
        F.DefaultMode = 0;
    // DefaultMode decides the pair of extensions only when the program's own file types are not
    // the default.
    if (ToolsOptionInt("VexaFileTypeDefault", 1) == 1) {
        F.DefaultExt1 = QStringLiteral(".vxr");
        F.DefaultExt2 = QStringLiteral(".vxp");
    } else if (F.DefaultMode == 1) {
        F.DefaultExt1 = QStringLiteral(".gpx");
        F.DefaultExt2 = QStringLiteral(".gpi");
    } else {
        F.DefaultExt1 = QStringLiteral(".itn");
        F.DefaultExt2 = QStringLiteral(".ov2");
    }

    const bool open = ToolsDocumentOpen(F);
    if (!open)
        S.MainWindow->ZetOmgevingOpNul(true);
    S.MainWindow->FormResize();
    // The row was noted before the steps above could move the list; a negative value means that no
    // row had the focus.
    if (focused >= 0)
        S.MainWindow->MakePointVisible(focused);
    F.NewZoom = ToolsOptionInt("MapSize", 2);

    if (applyNow) {
        // Marks the form of every tab, so that tabs out of view carry the note too; the call below
        // applies the options at once only with a document open.
        for (TTabSheet &sheet : F.PageControl1.Pages)
            if (sheet.Form)
                sheet.Form->lblNewOptions.Tag = 1;
        if (open)
            S.MapPage->ApplyNewOptionsNow();
    }
    // The size check comes last in the condition, so it runs only for an open document and a
    // changed limit.
    if (ToolsOption("LargeFile", "2") != largeFile && open && !S.MainWindow->BestandsGrootteOK(false))
        S.MainWindow->ActieBijTeGrootBestand(false);
    S.Online->IsNewMessageAvailable();
}

// Uses the same dialog as the general preferences. VexaFileOpts is 1 only while it is open, so
// that the next ordinary opening is not taken for this one.
void M_Extra_OptionsVXRClick(FormVexaState &F, Services &S, OptionsWindow &window, int pauseMs)
{
    F.Button2Tag = 0;
    F.VexaFileOpts = 1;
    S.Preferences->ShowFormOptions();
    F.VexaFileOpts = 0;
    // The document is reloaded and marked modified only when the dialog left 1 here; any other way
    // of closing it changes nothing.
    if (F.Button2Tag == 1) {
        F.Button2Tag = 0;
        if (TFormMaps *form = F.CurrentFormMaps) {
            S.MapPage->OpenMap(form, -1);
            ToolsMarkModified(F, *form);
        }
    }
    // Second half of the handshake: the general preferences sent the user here, so they open
    // again. The flag is cleared first, or the two windows would keep calling each other.
    if (F.lblRunRouteOptions.Tag == 2) {
        MySleep(pauseMs);
        F.lblRunRouteOptions.Tag = 0;
        M_Extra_OptionsClick(F, S, window, pauseMs);
    }
}

// --- Map key, optimisation, tourist information

void M_Extra_GoogleAPIKeyClick(Services &S)
{
    S.Preferences->ShowFormGoogleAPI();
}

// Returns true once the optimisation has been handed to the planning service, which says nothing
// about its result. jobWindow may be empty; if given, it gets true before the work and false after
// it.
bool M_Extra_OptimizeClick(FormVexaState &F, Services &S, const std::function<bool()> &online,
                           QWidget *mainWindow, const std::function<void(bool)> &jobWindow)
{
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    // An empty online function counts as no connection.
    if (!online || !online()) {
        myMessageBox(NoConnectionText(), MsgBox::IconInformation);
        return false;
    }
    if (jobWindow)
        jobWindow(true);
    S.Planning->PrepareOptimize(mainWindow, &form->ListView1);
    if (jobWindow)
        jobWindow(false);
    return true;
}

// Shows the tourist information dialog and puts the chosen set on the map. lblTIM.Tag is 2 when
// the user wants to go on, and each way out sets it back to 0.
void M_Extra_TIMClick(FormVexaState &F, Services &S)
{
    F.lblTIM.Tag = 0;
    S.POIs->ShowFormTIM();
    if (F.lblTIM.Tag != 2) {
        F.lblTIM.Tag = 0;
        return;
    }
    const QStringList files = S.POIs->TIMBestanden();
    // One preview at a time: the previous one closes.
    for (TTabSheet &sheet : F.PageControl1.Pages) {
        if (sheet.Form && sheet.Form->Tag == sheet.Tag && sheet.Form->lblPreview.Tag == 1) {
            S.MainWindow->CloseDocument(sheet.Form);
            // The loop ends here because closing a document can change the very list of pages it
            // walks through.
            break;
        }
    }
    if (files.isEmpty()) {
        F.lblTIM.Tag = 0;
        return;
    }

    S.MainWindow->ShowHourglass(true);
    // Swaps the last four characters for the new ending, so "/d/Paris.ov2" gives "/d/Paris.tim".
    // qMin keeps chopped() within its limits for a name shorter than four.
    F.lblTIM.Caption = files.last().chopped(qMin<qsizetype>(4, files.last().size())) + QStringLiteral(".tim");
    QStringList names;
    QString route;
    // The case of the ending does not matter and other endings are passed over. If the set has
    // several .itn files, the last one becomes the route.
    for (const QString &file : files) {
        const QString ending = file.right(4).toLower();
        if (ending == u".ov2") {
            S.POIs->ReadMyPOIS(file, nullptr, nullptr, false, true);
            names.append(PoiOverlayName(file));
        } else if (ending == u".itn") {
            route = file;
        }
    }
    // The set's list names what the maps show of it; an old list goes.
    const QString list = TouristInfoPoiOverlayList();
    if (names.isEmpty())
        QFile::remove(list);
    else
        WriteOverlayNameList(list, names);
    S.MainWindow->ShowHourglass(false);
    // A set without a route shows its POIs only.
    if (!route.isEmpty() && S.RouteFiles->BestandOpenenInTab(route) && F.CurrentFormMaps) {
        // Set after the file has opened, since only then is the current form the new one. The mark
        // lets the next call find this preview and close it.
        F.CurrentFormMaps->lblPreview.Tag = 1;
        S.MapPage->EnableMapEnvironment(false, false);
    }
    F.lblTIM.Tag = 0;
}

// --- Device selection

void M_TomTom_DeviceSelectClick(FormVexaState &F, Services &S)
{
    // The wizard itself opens on the brand page the item's Tag asks for.
    F.ShowNextDevWin = 0;
    S.Devices->ShowFormDeviceSelect();
    if (F.ShowNextDevWin != 1)
        return;
    // The second window needs a learned device list. Without one the request is dropped and the
    // flag returns to 0.
    F.ShowNextDevWin = AnyLearnedDeviceList() ? 1 : 0;
    if (F.ShowNextDevWin == 1)
        S.Devices->ShowFormDeviceSelect2();
}

// --- Library, web map, Google Earth, portable installation

void M_Extra_DownloadClick(Services &S, QObject *sender)
{
    S.RouteFiles->M_File_LibraryClick(sender);
}

void M_Extra_GoogleSiteClick(FormVexaState &F, Services &S)
{
    if (ToolsDocumentOpen(F))
        S.Online->GoToGoogleSite(&F.CurrentFormMaps->ListView1);
}

// Searches for the program only when no location is known, and may then ask the user. If there is
// still none, it offers a repair through the preferences.
void M_Extra_GoogleClick(FormVexaState &F, Services &S, const QString &programFolder)
{
    if (F.PlekGoogle.Caption.isEmpty())
        WaarIsGE(F, true, programFolder);
    if (!F.PlekGoogle.Caption.isEmpty()) {
        // With points in the list a KML file is written and opened in the program; an empty list
        // just starts the program.
        if (F.ListView1.Count() > 0)
            S.Formats->Write(FileFormatRow(".kml"), QString(), {.startGoogleEarth = true});
        else
            S.Formats->RunGoogleEarth(F.PlekGoogle.Caption);
        return;
    }
    const int answer = myMessageBox(
        GetText(QStringLiteral("Questions"), QStringLiteral("Q1"),
                QStringLiteral("Google Earth has not been installed yet or the installation has been "
                               "damaged.____Fortunately, in most cases a damaged installation can be "
                               "repaired.____Do you want to do this now?")),
        MsgBox::YesNo | MsgBox::IconQuestion);
    if (answer == MsgBox::IdYes)
        S.Preferences->Button3Click(nullptr);
}

void M_Extra_GoogleClick(FormVexaState &F, Services &S)
{
    M_Extra_GoogleClick(F, S, SpecialDirectory(Csidl::ProgramFiles));
}

// rootPath() gives the mount point that holds the data folder, which InstallToUsbDrives compares
// with that of each volume.
void M_Extra_USBClick(Services &S, const QList<UsbVolume> &volumes)
{
    // The data folder's own volume cannot take the installation.
    S.Preferences->ShowFormInstall2USB(InstallToUsbDrives(volumes, QStorageInfo(PadDocCaption).rootPath()));
}

// The road from a file name to a filled document tab.
#include "RouteFilesServices.h"

#include "FileTypes.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Language.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "StageLog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

const QString kTimer1 = QStringLiteral("Timer1");
const QString kTimerCheckUpdate = QStringLiteral("TimerCheckUpdate");

bool HourglassShowing()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// The update check stays idle while a file opens; every way out ends that.
class UpdateCheckIdle
{
public:
    explicit UpdateCheckIdle(ServicesMainWindow &window) : window_(window)
    {
        window_.SetTimerTag(kTimerCheckUpdate, 1);
    }
    ~UpdateCheckIdle() { window_.SetTimerTag(kTimerCheckUpdate, 0); }
    UpdateCheckIdle(const UpdateCheckIdle &) = delete;
    UpdateCheckIdle &operator=(const UpdateCheckIdle &) = delete;

private:
    ServicesMainWindow &window_;
};

// The hourglass of an open that runs; it goes on every way out.
class Hourglass
{
public:
    Hourglass(ServicesMainWindow &window, bool &opening) : window_(window), opening_(opening)
    {
        opening_ = true;
        NoteHourglassScope(true);
        window_.ShowHourglass(true);
    }
    ~Hourglass() { reset(); }
    void reset()
    {
        if (!opening_)
            return;
        opening_ = false;
        NoteHourglassScope(false);
        window_.ShowHourglass(false);
    }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    ServicesMainWindow &window_;
    bool &opening_;
};

QString NewFileCaption()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S8"), QStringLiteral("New File"));
}

// The name shown on the tab and the ending recorded for it.
struct TTitle
{
    QString Titel;
    QString Ext;
};

TTitle TitleOf(const QString &Naam)
{
    const FileNameParts parts = SplitFileName(QFileInfo(Naam).fileName());
    return {parts.base, parts.ending.toLower()};
}

// --- The steps of BestandOpenenInTab

// A second start hands its command over through the name "_runvexa_.itn":
// the window comes to the front (with a new document when none is open).
// True when the name was that hand-over.
bool TakeHandOverName(FormVexaState &state, Services &services, const QString &Naam)
{
    if (QFileInfo(Naam).fileName().toLower() != u"_runvexa_.itn" ||
        GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("OptionsDone"), 0) != 1)
        return false;
    ServicesMainWindow &window = *services.MainWindow;
    state.BestandOpstartenTag = 1;
    if (!state.PageControl1.Visible) {
        window.SetTimerEnabled(kTimer1, false);
        services.RouteFiles->M_File_NewClick(nullptr);
        window.SetTimerEnabled(kTimer1, true);
    }
    window.BringToFront(state.myWS);
    return true;
}

// The tab that shows the file already, or 0, whatever road led to the file
// (the same file under another path is the same file). A tab that holds one
// part of a GPX file is matched after reading instead; the waypoints of a
// file that holds nothing else are the whole file. A temporary copy (a
// download, an attachment) is open in the tab opened from it, which shows its
// staged copy under another name.
int TabShowingFile(FormVexaState &state, const QString &Naam)
{
    for (const TTabSheet &sheet : std::as_const(state.PageControl1.Pages)) {
        const TFormMaps *shown = sheet.Form;
        if (!shown)
            continue;
        const StateMemo &gpx = shown->MemoGpxContent;
        const bool part = gpx.Tag != 0 && !(gpx.Tag == 1 && gpx.Text.isEmpty());
        if (!part && (SameFile(shown->Identity.file(), Naam) || SameFile(shown->OpenedCopy, Naam)))
            return sheet.Tag;
    }
    return 0;
}

// The unchanged "New File" start tab that gives way to the file, or -1.
int UnchangedStartTab(const FormVexaState &state)
{
    if (state.PageControl1.Pages.size() != 1 || state.LibActiveCopy != 0)
        return -1;
    const TTabSheet &only = state.PageControl1.Pages.first();
    if (state.PerTab[only.Tag].myDataGewijzigd == 0 && only.Caption.startsWith(NewFileCaption()))
        return only.Tag;
    return -1;
}

// Another tab that shows the same part of the same GPX file as the new
// document, or -1. A part's file is its label; a document of a file's only
// part (its waypoints, say) has none and is the file of its own tab.
int TabOfSameGpxPart(FormVexaState &state, const TFormMaps &form, const QString &Naam, bool gpxPart)
{
    const int kind = form.MemoGpxContent.Tag;
    if (OpenableEnding(Naam) != u".gpx" || kind == 0)
        return -1;
    const auto fileOf = [](const TTabSheet &sheet) {
        const QString &part = sheet.Form->LabelGpxFileName.Caption;
        if (!part.isEmpty())
            return part;
        const DocumentIdentity &identity = sheet.Form->Identity;
        return identity.baseName + identity.ending;
    };
    const QString file = gpxPart ? form.LabelGpxFileName.Caption : Naam;
    for (const TTabSheet &sheet : std::as_const(state.PageControl1.Pages)) {
        const TFormMaps *other = sheet.Form;
        if (!other || other == &form || other->MemoGpxContent.Tag != kind ||
            fileOf(sheet).compare(file, Qt::CaseInsensitive) != 0 ||
            other->LabelGpxPartName.Caption != form.LabelGpxPartName.Caption)
            continue;
        return sheet.Tag;
    }
    return -1;
}

// Where the document came from: Save writes back there.
void NoteOrigin(TFormMaps &form, const TFileOrigin &origin)
{
    if (origin.FileInTempFolder)
        form.lblSaveDisabled.Tag = 1;
    const std::pair<const QString *, DeviceKind> origins[] = {{&origin.SetPDA, DeviceKind::Handheld},
                                                              {&origin.SetWPD, DeviceKind::Portable},
                                                              {&origin.SetAND, DeviceKind::PhoneApp},
                                                              {&origin.SetNAV, DeviceKind::Network},
                                                              {&origin.SetNA4, DeviceKind::CloudAccount}};
    for (const auto &[where, kind] : origins) {
        if (!where->isEmpty())
            FormVexaState::SetDocumentOrigin(form, {kind, *where, true});
    }
}

// The tab's caption: the file's title, for a part of a GPX file the part.
QString TabCaption(FormVexaState &state, const QString &titel, const StateMemo &gpx, bool gpxPart)
{
    if (gpxPart && gpx.Tag == 1)
        return titel + QStringLiteral(" (") +
               GetText(QStringLiteral("Strings"), QStringLiteral("S126"), QStringLiteral("Favorites")) + u')';
    if (gpxPart && (gpx.Tag == 2 || gpx.Tag == 3))
        return Tab_GPX_Titel(state, titel);
    return titel;
}

// A file of a foreign kind becomes a new, unnamed document of the default
// kind, so Save asks for a name. Its tab still shows the file it came from,
// ending included, and Save as offers that file's folder and name.
void MakeImportedDocument(FormVexaState &state, ServicesMainWindow &window, TFormMaps &form, int n,
                          const QString &Naam)
{
    state.DataGewijzigd = state.PerTab[n].myDataGewijzigd = 1;
    window.SetTabCaption(n, QFileInfo(Naam).fileName());
    form.ConvertFileName.Tag = 2;
    form.ConvertFileName.Caption = form.Identity.baseName;
    const bool poi = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("StartWithPOI"), 0) == 1;
    state.SetDocumentName(form, QString(),
                          poi || state.ImportFavorites == 1 ? state.DefaultExt2 : state.DefaultExt1);
}

// The copy staged in the data folder for a file that is refused goes again.
void DropStagedCopy(const QString &Naam, const QString &asked)
{
    if (Naam != asked && Naam.startsWith(PadDocCaption + QStringLiteral("TomTom/")))
        QFile::remove(Naam);
}

// A document opened from a navigator's memory notes the device and the path
// there that Save writes back to.
void NoteSourceOnDevice(const FormVexaState &state, TFormMaps &form)
{
    if (state.mySourceFile.isEmpty())
        return;
    const qsizetype blank = state.mySourceFile.indexOf(u' ');
    form.lblMyDevice.Caption = blank < 0 ? state.mySourceFile : state.mySourceFile.left(blank);
    form.lblMyDevPath.Caption = blank < 0 ? QString() : state.mySourceFile.mid(blank + 1);
}

} // namespace

bool RouteFilesServices::BestandOpenenInTab(const QString &path)
{
    ServicesMainWindow &window = *services_.MainWindow;
    UpdateCheckIdle idle(window);
    QString Naam = path;

    if (TakeHandOverName(state_, services_, Naam))
        return false;

    // An open that runs finishes first. One asked for from inside a running
    // open (its waits run the event loop) could only wait for itself.
    if (opening_)
        return false;
    {
        ProcessMessagesPause pause;
        WaitUntil([] { return !HourglassShowing(); }, HourglassHeldBeneath() ? 0 : BusyCursorWaitMs());
    }
    Hourglass hourglass(window, opening_);

    // Already open: that tab comes to the front.
    if (const int shown = TabShowingFile(state_, Naam); shown > 0) {
        window.ShowTab(shown);
        return true;
    }

    if (!BestandOpenenCheck(Naam))
        return false;
    CheckSize = false;
    const int r = UnchangedStartTab(state_);
    const QString asked = Naam;
    Naam = LookupTempFolder(state_, services_, Naam, Origin);
    if (Naam.isEmpty())
        return false;
    int n = -1;
    TFormMaps *form = ReadIntoNewTab(Naam, asked, n);
    if (!form)
        return false;
    const bool navigonRoute = navigonRouteRead;
    StageLog(QStringLiteral("tab %1 file read, %2 points").arg(n).arg(form->ListView1.Count()));
    StateMemo &gpx = form->MemoGpxContent;
    const bool gpxPart = gpx.Tag > 0 && !gpx.Text.isEmpty();
    if (gpxPart)
        form->LabelGpxFileName.Caption = Naam;

    // The same part of the same GPX file shows once.
    if (const int found = TabOfSameGpxPart(state_, *form, Naam, gpxPart); found >= 0) {
        window.RemoveTab(n);
        window.ShowTab(found);
        window.SetTimerEnabled(kTimer1, true);
        return true;
    }

    NameOpenedDocument(*form, n, Naam, asked, navigonRoute, gpxPart);
    ShowOpenedDocument(*form, n);

    services_.MapPage->OpenMap(form, -1);

    // Opening the page runs the event loop: the tab may have gone meanwhile.
    form = state_.PageControl1.FormOfTab(n);
    if (!Import) {
        state_.DataGewijzigd = 0;
        state_.PerTab[n].myDataGewijzigd = 0;
    }
    window.BringToFront(0);
    hourglass.reset();

    // A document reopened from the backup was checked when it was opened.
    if (CheckSize && form && state_.ReopeningBackup == 0) {
        form->lblSizeWarningDone.Tag = 0;
        if (!window.BestandsGrootteOK(false))
            window.ActieBijTeGrootBestand(false);
    }
    // The start tab goes only when it is still unchanged: an edit taken while
    // the open ran (its waits run the event loop) keeps it.
    if (r >= 0 && r < state_.PerTab.length() && state_.PerTab[r].myDataGewijzigd == 0 &&
        state_.PageControl1.IndexOfTab(r) >= 0)
        window.RemoveTab(r);
    window.SetTimerEnabled(kTimer1, true);

    if (Naam.toLower().contains(u"-vexaroute-.ov2"))
        ConvertRouteKeptAsPoi(n);

    form = state_.PageControl1.FormOfTab(n);
    if (!form)
        return false;
    if (services_.Navigator->IsFileOnWPD(Naam))
        NoteSourceOnDevice(state_, *form);
    const bool shown = services_.MapPage->RouteEnDataWeergevenOpDeKaart(*form);
    // Handing the page its data runs the event loop: the tab may have gone.
    if (TFormMaps *opened = state_.PageControl1.FormOfTab(n))
        SelectFirstRow(*opened);
    return shown;
}

TFormMaps *RouteFilesServices::ReadIntoNewTab(const QString &Naam, const QString &asked, int &n)
{
    ServicesMainWindow &window = *services_.MainWindow;
    window.SetTimerEnabled(kTimer1, false);
    n = window.AddTab(false);
    window.SetTimerEnabled(kTimer1, false);
    TFormMaps *form = state_.PageControl1.FormOfTab(n);
    if (!form) {
        DropStagedCopy(Naam, asked);
        window.SetTimerEnabled(kTimer1, true);
        return nullptr;
    }
    form->Auteur.Caption.clear();
    StageLog(QStringLiteral("tab %1 created").arg(n));

    navigonRouteRead = false;
    bool read = false;
    {
        // Points left out are told for the file the user opened, not for
        // its copy staged in the data folder.
        FileReading reading(*this, asked);
        read = BestandOpenen(Naam, &form->ListView1, &form->ListView2, form);
    }
    if (!read) {
        window.RemoveTab(n);
        if (state_.CreateOneRTE != 1)
            DropStagedCopy(Naam, asked);
        // A GPX file whose routes were to be joined is joined by the
        // housekeeping tick.
        if (state_.CreateOneRTE == 1)
            state_.BestandAlsnogOpenen = Naam;
        window.SetTimerEnabled(kTimer1, true);
        return nullptr;
    }
    return form;
}

void RouteFilesServices::NameOpenedDocument(TFormMaps &form, int n, const QString &Naam, const QString &asked,
                                            bool navigonRoute, bool gpxPart)
{
    ServicesMainWindow &window = *services_.MainWindow;
    if (Naam != asked)
        form.OpenedCopy = asked;
    NoteOrigin(form, Origin);

    TTitle title = TitleOf(Naam);
    if (navigonRoute)
        title.Ext = QStringLiteral(".rt3"); // Save writes the Navigon form under the same name
    window.SetTabCaption(n, TabCaption(state_, title.Titel, form.MemoGpxContent, gpxPart));

    state_.SetDocumentName(form, QFileInfo(Naam).path() + u'/' + title.Titel, title.Ext);

    if (Import)
        MakeImportedDocument(state_, window, form, n, Naam);
}

void RouteFilesServices::ShowOpenedDocument(TFormMaps &form, int n)
{
    ServicesMainWindow &window = *services_.MainWindow;
    WaypointInDezeTaal(state_.ActiveEnding(), false);
    if (!Import && state_.lblTIM.Tag != 2)
        window.WriteRecentFilesMenu();

    window.EnDisAble(false);
    form.ListViewOriginal.Clear();
    for (int i = 0; i < form.ListView1.Count(); ++i)
        form.ListViewOriginal.Add() = form.ListView1.Items(i);
    services_.Editing->DoAutoNumbering(true, true);

    form.lblNoSizeCheck.Tag = 1;
    const int index = state_.PageControl1.IndexOfTab(n);
    if (index >= 0)
        window.ActivateTab(&state_.PageControl1.Pages[index]);
    form.lblNoSizeCheck.Tag = 0;
    window.FocusPointList();
}

void RouteFilesServices::ConvertRouteKeptAsPoi(int n)
{
    state_.ConvertVexaRouteTracks = 1;
    services_.RouteFiles->M_File_Convert1Click(nullptr);
    state_.DataGewijzigd = 0;
    state_.PerTab[n].myDataGewijzigd = 0;
    state_.ConvertVexaRouteTracks = 0;
}

void RouteFilesServices::SelectFirstRow(TFormMaps &form)
{
    TListView &list = state_.ListView1;
    if (state_.CurrentFormMaps != &form || list.Count() == 0)
        return;
    // Whatever the lists carried, one row is selected: Home, F2 and the
    // arrow keys start from it, in the list and on the map alike.
    for (TListView *rows : {&list, &form.ListView1, &form.ListView2, &form.ListViewNotes}) {
        for (int i = 0; i < rows->Count(); ++i)
            rows->Items(i).Selected = i == 0;
    }
    list.setItemFocused(0);
    state_.List1Sel = 0;
    services_.Editing->ListView1SelectItem(0, true);
    // The map is not asked to select the point too: its answer would come
    // back after a click the user makes at once, and undo that click.
    services_.MainWindow->SetTimerEnabled(QStringLiteral("TimerSelect"), false);
    services_.MainWindow->FocusPointList();
}

#include "SaveCommands.h"

#include "BusyScope.h"
#include "FileMenu.h"
#include "FileMessages.h"
#include "FormatCode.h"
#include "ItineraryFile.h"
#include "RouteFilesServices.h"

#include "FileFormats.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "Dialogs.h"
#include "DriveWriteTest.h"
#include "FileEnding.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "WaypointListServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

bool SaveIsPoiEnding(const QString &ending)
{
    return IsFileOfPOI(ending.toLower());
}

QString SaveFolderOf(const QString &path)
{
    return QFileInfo(path).path();
}

// The file a writer makes for a name: the Navigon route recorded as ".rt3"
// is written as ".rte".
QString WrittenFileOf(const QString &name, const QString &ending)
{
    const QString written = FileEnding(ending);
    return written == ending ? name : name.left(name.size() - ending.size()) + written;
}

// A file of a name the file dialog did not ask about is replaced only when
// the user says so.
bool ReplaceAllowed(const QString &name)
{
    if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
        return true;
    return myMessageBox(QStringLiteral("\"%1\" already exists.\r\nDo you want to replace it?").arg(name),
                        MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

// A copy of a file over another, replaced only by a complete copy; a drive
// path ("E:\ITN\a.itn") is the file on that drive.
bool SaveCopyOver(const QString &source, const QString &target)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(source, &bytes, MaxOpenFileBytes()) != platform::ReadResult::Read)
        return false;
    const QString local = LocalPathOf(target);
    return !local.isEmpty() && platform::WriteFileAtomically(local, bytes, platform::NewFile::Document);
}

} // namespace

QString BuiltInSaveFilter()
{
    return FileDialogFilter(FileDialogKind::Save);
}

int SaveAsPresetIndex(const QString &ext, bool named, bool vexaDefault, bool garminMode)
{
    const QString e = ext.toLower();
    int index;
    if (vexaDefault)
        index = e == u".vxp" ? 2 : 1;
    else if (garminMode)
        index = e == u".gpi" ? 6 : 5;
    else
        index = e == u".ov2" ? 4 : 3;
    if (named) {
        const QStringList endings = SaveEndings();
        if (const qsizetype at = endings.indexOf(e); at >= 0)
            return int(at) + 1;
    }
    return index;
}

void SplitSavedName(const QString &fileName, QString *base, QString *extension)
{
    FileNameParts parts = SplitFileName(QFileInfo(fileName).fileName());
    *base = std::move(parts.base);
    *extension = std::move(parts.ending);
}

SaveCommands::SaveCommands(FormVexaState &state, Services &services, RouteFilesServices &files)
    : state_(state), services_(services), files_(files)
{
    activeRouteSender_.setObjectName(QStringLiteral("M_TomTom_RouteActive_Save"));
}

bool SaveCommands::EmptyList(TFormMaps &form)
{
    if (form.ListView1.Count() > 0)
        return false;
    if (SaveIsPoiEnding(form.Identity.ending))
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M1_"),
                             QStringLiteral("You cannot save an empty list!")),
                     MsgBox::IconInformation);
    else
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M1"),
                             QStringLiteral("You cannot save an empty route!")),
                     MsgBox::IconInformation);
    return true;
}

bool SaveCommands::AskOwnFormat(TFormMaps &form, const QString &name)
{
    const QString last4 = name.right(4).toLower();
    if (SaveIsPoiEnding(last4) || last4 == u".vxr" || !fileNeedsVexaFormat(state_) ||
        form.lblSwapSaveWarning.Tag == 2)
        return false;
    form.lblSwapSaveWarning.Tag = 2;
    const QString question = GetText(
        QStringLiteral("Questions"), QStringLiteral("Q49"),
        QStringLiteral("ATTENTION: the changes made will only be kept if the route is saved in the Vexa format "
                       "(*.vxr).____If you let Vexa copy the route to your navigation device, you can do that "
                       "without any problems.____Do you want to do that now?"));
    return myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

bool SaveCommands::WriteItinerary(TFormMaps &form, const QString &name, bool newFile, QObject *sender,
                                  bool sizeCheck)
{
    return WriteItineraryFile(state_, services_, form, name, newFile, sender, sizeCheck);
}

SaveCommands::Write SaveCommands::WriteByEnding(TFormMaps &form, const QString &name, const QString &extension,
                                                bool newFile, QObject *sender, bool backup)
{
    TakeWriteFailure(); // what an earlier write said is not this one's reason
    const FileFormat *format = FileFormatOf(extension);
    const FormatCode *code = FormatCodeOf(extension);
    // A further format's writer not built yet has told the user so.
    ServicesFormats &formats = *services_.Formats;
    const bool further = !format || format->further;
    if (further)
        formats.TakeNotAvailable();
    if (!format || !code || !code->write)
        return Write::Failed;
    FormatWriting writing{state_, services_, form, name, newFile, sender, backup, *format};
    const Write result = code->write(writing);
    if (further && result == Write::Failed && formats.TakeNotAvailable())
        return Write::NotAvailable;
    return result;
}

bool SaveCommands::Written(Write result, const QString &place)
{
    switch (result) {
    case Write::Written:
        return true;
    case Write::Cancelled:
        // Nothing written, nothing said; the writer may have left the
        // window off for its caller.
        services_.MainWindow->EnableEnvironment(true, false);
        return false;
    case Write::NotAvailable:
        return false;
    case Write::Failed:
        break;
    }
    ShowWriteFailure(place);
    return false;
}

bool SaveCommands::WriteBack(TFormMaps &form, const QString &name)
{
    ServicesNavigator &nav = *services_.Navigator;
    // The place of a kind of device Save writes back to; nullptr for none.
    const auto writeBackTo = [&form](DeviceKind kind) -> const DocumentOriginPlace * {
        const DocumentOriginPlace *place = form.Identity.originOf(kind);
        return place && place->writesBack ? place : nullptr;
    };
    const DocumentOriginPlace *handheld = writeBackTo(DeviceKind::Handheld);
    if (handheld) {
        EnvironmentPause pause(services_);
        const QString target = handheld->path;
        if (nav.PDA_FileExists(target) && !nav.PDA_CopyFile(name, target)) {
            ShowWriteFailure(target);
            return false;
        }
    }
    if (const DocumentOriginPlace *account = writeBackTo(DeviceKind::CloudAccount)) {
        EnvironmentPause pause(services_);
        const QString item = account->path;
        // After a failed upload the item is gone from the account: upload
        // again without asking whether it exists.
        const bool retry = form.Nav4UploadPending.Tag == 1;
        if (retry || nav.Nav4_FileExists(item)) {
            if (!retry)
                nav.Nav4_Delete(item);
            if (!nav.Nav4_Upload(name, false)) {
                form.Nav4UploadPending.Tag = 1;
                ShowWriteFailure(item);
                return false;
            }
            form.Nav4UploadPending.Tag = 0;
        }
    }
    if (const DocumentOriginPlace *network = writeBackTo(DeviceKind::Network)) {
        EnvironmentPause pause(services_);
        const QString item = network->path;
        if (nav.NAV3_FileExists(item, false) && !nav.NAV3_CopyFilesTo({name}, true)) {
            ShowWriteFailure(item);
            return false;
        }
    }
    if (const DocumentOriginPlace *phone = writeBackTo(DeviceKind::PhoneApp)) {
        EnvironmentPause pause(services_);
        const QString target = phone->path;
        if (nav.WPD_FileExists(state_.lblDevIdCaption, target) &&
            !nav.WPD_CopyFile(state_.lblDevIdCaption, name, target)) {
            ShowWriteFailure(target);
            return false;
        }
    }
    if (const DocumentOriginPlace *portable = writeBackTo(DeviceKind::Portable)) {
        EnvironmentPause pause(services_);
        const QString target = portable->path;
        // A Garmin takes GPX 1.1 with its extensions.
        if (form.Identity.lowerEnding() == u".gpx" &&
            !services_.RouteFiles->SaveDocumentGPX(form, ServicesRouteFiles::GpxSave::Newer, name, false, false)) {
            ShowWriteFailure(name);
            return false;
        }
        if (nav.WPD_FileExists(lblGarminCaption, target) && !nav.WPD_CopyFile(lblGarminCaption, name, target)) {
            ShowWriteFailure(target);
            return false;
        }
    }
    if (form.OpenITNasVXR.Tag == 1) {
        // The itinerary the own route file was made from gets the route
        // again, with its sounds; a copy that fails is told.
        EnvironmentPause pause(services_);
        const QString b1 = PadDocCaption + QStringLiteral("TomTom/") +
                           QFileInfo(form.Identity.baseName).fileName() + QStringLiteral(".itn");
        platform::MakeFolder(SaveFolderOf(b1), platform::NewFile::Private);
        WriteItinerary(form, b1, false, nullptr, false);
        if (handheld) {
            const QString caption = handheld->path;
            const QString b2 = caption.left(caption.size() - 4) + QStringLiteral(".itn");
            if (!nav.PDA_CopyFile(b1, b2)) {
                ShowWriteFailure(b2);
                return false;
            }
            state_.SpareVXR = 1;
            services_.POIs->AddSounds(DeviceToken(DeviceKind::Handheld), QStringLiteral("ITN"), b1, b2,
                                      false);
        } else {
            const QString b2 = form.OpenITNasVXR.Caption;
            // The backup named that itinerary too.
            if (form.lblRestored.Tag == 1 && !RestoredFileAllowed(form, LocalPathOf(b2)))
                return false;
            if (!SaveCopyOver(b1, b2)) {
                ShowWriteFailure(b2);
                return false;
            }
            state_.SpareVXR = 1;
            services_.POIs->AddSounds(QStringLiteral("COM"), QStringLiteral("ITN"), b1, b2, false);
        }
        state_.SpareVXR = 0;
    }
    if (nav.IsFileOnWPD(name)) {
        EnvironmentPause pause(services_);
        if (!nav.WPD_CopyFile(form.lblMyDevice.Caption, name, form.lblMyDevPath.Caption)) {
            ShowWriteFailure(QFileInfo(name).fileName());
            return false;
        }
    }
    return true;
}

bool SaveCommands::OverThinnedFileAllowed(TFormMaps &form, const QString &name)
{
    if (form.lblThinned.Tag <= 0 || name.compare(form.lblThinned.Caption, Qt::CaseInsensitive) != 0)
        return true;
    return AskSaveOverThinnedFile(name, form.lblThinned.Tag, form.ListView1.Count());
}

bool SaveCommands::RestoredFileAllowed(TFormMaps &form, const QString &file)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return true; // a new file, or one the writer reports it cannot write
    if (!S_ISREG(st.st_mode)) {
        NoteFileWriteFailure(file, S_ISLNK(st.st_mode) ? RestoredThroughLinkText() : NotOrdinaryFileText());
        ShowWriteFailure(file);
        return false;
    }
    return files_.ReadsAsPoints(file, form.ListViewOriginal.Captions()) || ReplaceAllowed(file);
}

void SaveCommands::FileNowHoldsDocument(TFormMaps &form, const QString &name)
{
    form.lblRestored.Tag = 0;
    if (name.compare(form.lblThinned.Caption, Qt::CaseInsensitive) == 0) {
        form.lblThinned.Tag = 0;
        form.lblThinned.Caption.clear();
    }
}

void SaveCommands::M_File_SaveClick(QObject *sender)
{
    OneSaveAtATime(&SaveCommands::Save, sender);
}

void SaveCommands::M_File_SaveAsClick(QObject *sender)
{
    OneSaveAtATime(&SaveCommands::SaveAs, sender);
}

void SaveCommands::OneSaveAtATime(void (SaveCommands::*save)(QObject *), QObject *sender)
{
    // A save that waits (for the address service, a device) lets the
    // window's events through under its busy window; a save asked for
    // meanwhile is ignored, so the saves cannot finish in reverse order.
    if (state_.BusySaving == 1)
        return;
    state_.BusySaving = 1;
    const auto done = qScopeGuard([this] { state_.BusySaving = 0; });
    (this->*save)(sender);
}

void SaveCommands::Save(QObject *sender)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    const int n = form->Tag;
    state_.growPerTabArrays(n);
    const bool backup = state_.MM_File_Save.Tag == 1;
    const DocumentIdentity &identity = form->Identity;
    const QString name = identity.baseName + identity.ending;
    if (!backup) {
        if (form->lblActiveRoute.Tag == 1) {
            // The tab of the navigator's active route goes back to it; the
            // copy marks the document saved once the navigator has it.
            state_.GeenTweedeOpdracht = 0;
            services_.Devices->M_TomTom_CopyClick(&activeRouteSender_);
            return;
        }
        if (identity.unnamed() || form->lblSaveDisabled.Tag == 1) {
            SaveAs(sender);
            return;
        }
        if (EmptyList(*form))
            return;
        if (!OverThinnedFileAllowed(*form, name) ||
            (form->lblRestored.Tag == 1 &&
             !RestoredFileAllowed(*form, WrittenFileOf(name, identity.lowerEnding())))) {
            SaveAs(sender);
            return;
        }
        if (!ProbeerSchijf(SaveFolderOf(name), QString()))
            return;
        if (AskOwnFormat(*form, name)) {
            state_.OpslaanIndexAlsVXR = 1;
            SaveAs(sender);
            return;
        }
    } else if (identity.unnamed()) {
        return;
    }
    const QString ending = identity.lowerEnding();
    if (!backup && !AskBeforeNamesChange(state_, *form, WrittenFileOf(name, ending), ending))
        return;

    BusyScope hourglass(*services_.MainWindow);
    const Write result = WriteByEnding(*form, name, ending, false, sender, backup);
    if (backup)
        return;
    if (!Written(result, name))
        return;
    if (!WriteBack(*form, name))
        return;
    FileNowHoldsDocument(*form, name);
    state_.DataGewijzigd = 0;
    state_.PerTab[n].myDataGewijzigd = 0;
    form->ListViewOriginal.Clear();
    for (int i = 0; i < form->ListView1.Count(); ++i)
        form->ListViewOriginal.Add().Caption = form->ListView1.Items(i).Caption;
}

namespace {

// A first tour's name loses its blanks; the dialog asked about the typed
// name, so a file of the new name is replaced only when the user says so.
bool FirstTourName(QString &name)
{
    const QFileInfo typed(name);
    name = typed.path() + u'/' + typed.fileName().remove(u' ');
    return name == typed.filePath() || ReplaceAllowed(name);
}

} // namespace

// What a cancelled or failed write must give back.
struct SaveCommands::SaveAsUndo
{
    int n;
    StateLabel gpxFormat;
    StateMemo gpxContent;
    QString gpxPart, gpxFile;
    StateLabel ownOptions, readOnly, layout;
    TListView sounds;
    StateControl soundButton, soundItem;
    int tabIndex;
    QString oldTabCaption;
};

void SaveCommands::SaveAs(QObject *sender)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    const int n = form->Tag;
    state_.growPerTabArrays(n);
    const QString e0 = form->Identity.ending;
    if (EmptyList(*form))
        return;
    const bool p0 = SaveIsPoiEnding(e0);
    const bool o0 = e0.toLower() == u".vxr" || e0.toLower() == u".vxp";

    QString name, ending;
    if (!AskSaveAsName(*form, SaveAsRequest(*form, e0, p0), name, ending))
        return;
    BusyScope hourglass(*services_.MainWindow);
    OfferToReduceItinerary(*form, e0, name, sender);
    // A document's first tour is named without blanks.
    const bool firstTour = ending == u".tar.gz" && form->ImageBMW.Tag == 0;
    if (firstTour && !FirstTourName(name))
        return;
    if (!AskBeforeNamesChange(state_, *form, WrittenFileOf(name, ending), ending, false))
        return;

    const SaveAsUndo undo = RememberBeforeSaveAs(*form, n);
    const bool freshOwnOptions = PrepareForSaveAs(*form, undo, e0, name, ending, o0, p0);
    // The tour mark goes before the write: the writer gives an own tour its
    // origin marker and keeps every point, so the tour reads back whole and
    // without a question. The document itself stays as it is: the tour's
    // forms of names ("+" for "&") and point kinds are the file's alone.
    if (firstTour)
        form->ImageBMW.Tag = 1;
    const Write result = WriteByEnding(*form, name, ending, true, sender, false);
    if (result != Write::Written) {
        if (firstTour)
            form->ImageBMW.Tag = 0;
        GiveBackAfterSaveAs(*form, undo);
        Written(result, name);
        return;
    }
    const QString low = DocumentSavedAs(*form, undo, name, ending, p0, freshOwnOptions).toLower();
    ShowRideModeOfOptions(*form, low);
    FinishSaveAs(*form, n, name, low, o0);
}

// The file dialog's folder, name and type for Save as of the document.
FileDialogRequest SaveCommands::SaveAsRequest(TFormMaps &form, const QString &e0, bool p0)
{
    const QString &baseName = form.Identity.baseName;
    const bool named = !form.Identity.unnamed();
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.filter = GetText(QStringLiteral("Strings"), QStringLiteral("S28"), BuiltInSaveFilter(), false);
    request.caption = GetText(QStringLiteral("Strings"), QStringLiteral("S9"), QStringLiteral("Save File"), true);
    request.defaultSuffix = QStringLiteral("itn");
    if (named) {
        request.folder = SaveFolderOf(baseName);
        request.fileName = QFileInfo(baseName).fileName();
    } else if (form.ConvertFileName.Tag != 0) {
        request.folder = SaveFolderOf(form.ConvertFileName.Caption);
        request.fileName = QFileInfo(form.ConvertFileName.Caption).fileName();
    }
    // A new document, and one whose file the program keeps in its data folder
    // (the sample route, a file fetched from a page), starts where the user
    // saved last or else where File > Open does: never in the data folder
    // beside the backups.
    const QString dataFolder = QDir::cleanPath(PadDocCaption) + u'/';
    if (request.folder.isEmpty() ||
        (!PadDocCaption.isEmpty() && (QDir::cleanPath(request.folder) + u'/').startsWith(dataFolder))) {
        const QString last = GetMyProfileString(QStringLiteral("Dialog"), QStringLiteral("SavePath"), QString());
        request.folder = !last.isEmpty() && QFileInfo(last).isDir() ? last : DialogStartFolder(state_);
    }
    const bool vexaDefault =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("VexaFileTypeDefault"), 1) == 1;
    const bool garmin = services_.Navigator->CurrentGarminMode() != 0;
    const int preset = SaveAsPresetIndex(e0, named || form.ConvertFileName.Tag == 1, vexaDefault, garmin);
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("IndexSave"), QString::number(preset));
    request.filterIndex = GetMyProfileInt(QStringLiteral("Dialog"), QStringLiteral("IndexSave"),
                                          vexaDefault ? 1 : (garmin ? 5 : 3));
    if (form.lblSaveDisabled.Tag == 1)
        request.folder.clear();
    // An intercom navigator takes its routes as KML.
    if (state_.lblInterphone.Tag >= 1 && !named && e0.toLower() != u".vxr")
        request.filterIndex = 7;
    if (!p0) {
        // A point type whose last digit is above 5 is kept only by the own
        // route file.
        for (int i = 0; i < form.ListView1.Count(); ++i) {
            const QString line = form.ListView1.Items(i).Caption;
            if (line.size() >= 2 && line.endsWith(u'|') && line.at(line.size() - 2).isDigit() &&
                line.at(line.size() - 2).digitValue() > 5) {
                request.filterIndex = 1;
                break;
            }
        }
    }
    if (state_.OpslaanIndexAlsVXR == 1) {
        state_.OpslaanIndexAlsVXR = 0;
        request.filterIndex = 1;
    }
    if (services_.Navigator->IsFileOnWPD(baseName + e0))
        request.folder = state_.VexaDocLocatie;
    return request;
}

// Asks the name to save as (again after the own-format question) and picks
// its writer's ending; false when the user cancels or the place cannot be
// written.
bool SaveCommands::AskSaveAsName(TFormMaps &form, FileDialogRequest request, QString &name, QString &ending)
{
    FileDialogAnswer answer;
    for (;;) {
        answer = ShowFileDialog(request);
        if (!answer.chosen())
            return false;
        name = answer.path();
        if (!AskOwnFormat(form, name))
            break;
        request.filterIndex = 1;
        request.fileName = QFileInfo(name).fileName();
    }
    if (QFileInfo(name).isDir()) {
        NoteFileWriteFailure(name, QString::fromLocal8Bit(std::strerror(EISDIR)));
        ShowWriteFailure(name);
        return false;
    }
    const QString local = services_.Navigator->NewNameInCaseFromWPD(name);
    if (!local.isEmpty())
        name = local;
    if (services_.Navigator->IsFileOnWPD(name) && !state_.mySourceFile.isEmpty()) {
        form.lblMyDevice.Caption = state_.mySourceFile.section(u' ', 0, 0);
        form.lblMyDevPath.Caption = state_.mySourceFile.section(u' ', 1);
    }
    // The writer is the one of the typed name's ending whenever a writer
    // knows that ending, whatever type is chosen; only a name whose ending
    // none knows gets the chosen type's. The program's dialog adds it before
    // it asks about replacing a file; a file of a name it did not ask about
    // is replaced only when the user says so.
    const QStringList saveEndings = SaveEndings();
    ending = SaveEndingOfName(name, answer.filterIndex);
    if (ending.isEmpty()) {
        ending = answer.filterIndex >= 1 && answer.filterIndex <= saveEndings.size()
                     ? saveEndings.at(answer.filterIndex - 1)
                     : QStringLiteral(".itn");
        name += FileEnding(ending);
        if (!ReplaceAllowed(name))
            return false;
    }
    // A type whose recorded ending is none of a real file's (the Navigon
    // route, ".rt3") records its own.
    if (const QString file = FileEnding(ending); file != ending)
        name = name.chopped(file.size()) + ending;
    if (!OverThinnedFileAllowed(form, name))
        return false;
    // The file is not removed first: the writers replace it only with a
    // complete new one.
    if (!ProbeerSchijf(SaveFolderOf(name), name))
        return false;
    return true;
}

// An itinerary written from a document with more points than the navigator
// takes offers to reduce them.
void SaveCommands::OfferToReduceItinerary(TFormMaps &form, const QString &e0, const QString &name,
                                          QObject *sender)
{
    const QString e1 = name.right(4).toLower();
    int most = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPoints"), state_.CurrentMaxWayPoints);
    if (most < 1 || most > state_.CurrentMaxWayPoints)
        most = state_.CurrentMaxWayPoints;
    if (e0.toLower() != e1 && form.ListView1.Count() > most && e0.toLower() != u".itn" &&
        e0.toLower() != u".vxr" && e1 == u".itn") {
        QString question = GetText(QStringLiteral("Questions"), QStringLiteral("Q36"),
                                   QStringLiteral("This route contains too many waypoints!____Do you want to reduce "
                                                  "the number of waypoints in your itinerary to the maximum number "
                                                  "(100)?"),
                                   false);
        if (const qsizetype at = question.indexOf(QStringLiteral("100")); at >= 0)
            question.replace(at, 3, QString::number(most));
        if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes)
            services_.RouteFiles->M_File_ReduceClick(sender);
    }
}

// Notes what a save as may change before the write.
SaveCommands::SaveAsUndo SaveCommands::RememberBeforeSaveAs(TFormMaps &form, int n)
{
    const int tabIndex = state_.PageControl1.IndexOfTab(n);
    return {n,
            form.lblGPXFormat,
            form.MemoGpxContent,
            form.LabelGpxPartName.Caption,
            form.LabelGpxFileName.Caption,
            form.lblMyOptions,
            form.lblReadOnly,
            form.lblFileLayout,
            form.ListViewSounds,
            state_.SpeedButtonSound,
            state_.M_Waypoint_Sound,
            tabIndex,
            tabIndex < 0 ? QString() : state_.PageControl1.Pages[tabIndex].Caption};
}

// The caption of the saved document's tab, as it stood when the save began.
void SaveCommands::SetSavedTabCaption(const SaveAsUndo &undo, const QString &caption)
{
    if (undo.tabIndex < 0)
        return;
    state_.PageControl1.Pages[undo.tabIndex].Caption = caption;
    services_.MainWindow->SetTabCaption(undo.n, caption);
}

// Clears what the new file must not carry over from the old one; true when
// the document starts from fresh own options.
bool SaveCommands::PrepareForSaveAs(TFormMaps &form, const SaveAsUndo &undo, const QString &e0,
                                    const QString &name, const QString &ending, bool o0, bool p0)
{
    // What the new file must not carry over: the layout its old file was
    // read in (Save as writes the chosen type's own).
    form.lblFileLayout.Tag = 0;
    if (e0.toLower() != ending) {
        // Point sounds live only in the own route file.
        form.ListViewSounds.Clear();
        state_.SpeedButtonSound.Glyph = QStringLiteral("ImageSounds1");
        state_.SpeedButtonSound.Enabled = false;
        state_.M_Waypoint_Sound.Enabled = false;
    }
    // An own POI file saved in an own format starts from fresh options and is
    // no longer read-only; so does any document saved as an own POI file.
    const bool freshOwnOptions = ending == u".vxp" || (ending == u".vxr" && o0 && p0);
    if (freshOwnOptions)
        form.lblMyOptions.Caption.clear();
    if ((ending == u".vxr" || ending == u".vxp") && o0 && p0)
        form.lblReadOnly.Tag = 0;
    if (ending == u".gpx") {
        // A new GPX file of its own: a POI list becomes its waypoint part, a
        // route or track part the whole file.
        form.MemoGpxContent.Text.clear();
        form.LabelGpxPartName.Caption.clear();
        if (p0)
            form.MemoGpxContent.Tag = 1;
        if (form.MemoGpxContent.Tag == 2 || form.MemoGpxContent.Tag == 3) {
            // A route or track part becomes a file of its own, captioned so.
            form.MemoGpxContent.Tag = 0;
            form.LabelGpxFileName.Caption.clear();
            SetSavedTabCaption(undo, Tab_GPX_Titel(state_, name));
        }
        form.lblGPXFormat.Tag = 0;
    }
    return freshOwnOptions;
}

// After a write that did not happen the document is as it was before.
void SaveCommands::GiveBackAfterSaveAs(TFormMaps &form, const SaveAsUndo &undo)
{
    form.lblGPXFormat = undo.gpxFormat;
    form.MemoGpxContent = undo.gpxContent;
    form.LabelGpxPartName.Caption = undo.gpxPart;
    form.LabelGpxFileName.Caption = undo.gpxFile;
    form.lblMyOptions = undo.ownOptions;
    form.lblReadOnly = undo.readOnly;
    form.lblFileLayout = undo.layout;
    form.ListViewSounds = undo.sounds;
    state_.SpeedButtonSound = undo.soundButton;
    state_.M_Waypoint_Sound = undo.soundItem;
    if (undo.tabIndex >= 0 && state_.PageControl1.Pages[undo.tabIndex].Caption != undo.oldTabCaption)
        SetSavedTabCaption(undo, undo.oldTabCaption);
}

// The document now is what was written: its name, tab, recent files and
// marks; returns the ending it now goes by.
QString SaveCommands::DocumentSavedAs(TFormMaps &form, const SaveAsUndo &undo, const QString &name,
                                      const QString &ending, bool p0, bool freshOwnOptions)
{
    const int n = undo.n;
    FileNowHoldsDocument(form, name);
    if (freshOwnOptions) {
        services_.MapPage->EnableMapEnvironment(true, false);
        form.lblClickOnMap.Visible = true;
        form.SpeedButtonSearch.Enabled = true;
        state_.M_Waypoint_SearchOnMap.Enabled = true;
    }
    if (ending != u".gpx") {
        form.lblGPXFormat.Tag = 0;
        form.MemoGpxContent.Text.clear();
        form.MemoGpxContent.Tag = 0;
        form.LabelGpxPartName.Caption.clear();
        form.LabelGpxFileName.Caption.clear();
    }

    QString base, e2;
    SplitSavedName(name, &base, &e2);
    // A recorded ending that is none of its file's (".rt3") stays recorded.
    if (FileEnding(ending) != ending)
        e2 = ending;
    if (SaveIsPoiEnding(e2) != p0) {
        services_.MapPage->SetPageField(&form, QStringLiteral("mapmayrepaint"), QStringLiteral("0"));
        state_.WaitForUpdatingOptions = 1;
        QObject saveAs;
        saveAs.setObjectName(QStringLiteral("M_File_SaveAs"));
        services_.RouteFiles->M_File_Convert1Click(&saveAs);
    }
    SetSavedTabCaption(undo, base);
    state_.SetDocumentName(form, SaveFolderOf(name) + u'/' + base, e2);
    if (const int index = state_.PageControl1.IndexOfTab(n); index >= 0)
        services_.MainWindow->ActivateTab(&state_.PageControl1.Pages[index]);
    form.ListViewOriginal.Clear();
    for (int i = 0; i < form.ListView1.Count(); ++i)
        form.ListViewOriginal.Add().Caption = form.ListView1.Items(i).Caption;
    services_.MainWindow->WriteRecentFilesMenu();
    if (!form.Identity.baseName.toLower().startsWith((PadDocCaption + QStringLiteral("tomtom/")).toLower()))
        WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("SavePath"), SaveFolderOf(name));
    state_.M_File_Save.Enabled = true;
    form.lblSaveDisabled.Tag = 0;
    state_.SpeedButton3.Enabled = true;
    services_.Editing->DoAutoNumbering(true, false);
    return e2;
}

// The travel-mode icon of the options the document now goes by (low: its
// ending in lower case).
void SaveCommands::ShowRideModeOfOptions(TFormMaps &form, const QString &low)
{
    int walk, driveBy;
    if ((low == u".vxr" || low == u".vxp") && !form.lblMyOptions.Caption.isEmpty()) {
        walk = form.lblMyOptions.Caption.section(u'|', 7, 7).toInt();
        driveBy = form.lblMyOptions.Caption.section(u'|', 8, 8).toInt();
    } else {
        walk = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MWalk"), 0);
        driveBy = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("DriveBy"), 0);
    }
    if (driveBy < 0 || driveBy > 1)
        driveBy = 0;
    static const char *const kRideImages[] = {"Image1", "Image2", "Image3", "Image6"};
    const int ride = walk == 1 ? 2 : walk == 2 ? 3 : driveBy == 1 ? 1 : 0;
    form.ImgRide.Tag = ride;
    form.ImgRide.Glyph = QLatin1String(kRideImages[ride]);
    form.ImgRide.Cursor = ride >= 2 ? crDefault : crHandPoint;
}

// The document forgets where it came from, goes back to the navigator it is
// on, and takes the options of its new type.
void SaveCommands::FinishSaveAs(TFormMaps &form, int n, const QString &name, const QString &low, bool o0)
{
    form.ConvertFileName = StateLabel();
    for (const DeviceKind kind :
         {DeviceKind::Portable, DeviceKind::Handheld, DeviceKind::Network, DeviceKind::CloudAccount}) {
        if (form.Identity.originOf(kind))
            FormVexaState::SetDocumentOrigin(form, {kind, QString(), false});
    }
    form.Nav4UploadPending.Tag = 0;

    if (services_.Navigator->IsFileOnWPD(name)) {
        EnvironmentPause pause(services_);
        if (!services_.Navigator->WPD_CopyFile(form.lblMyDevice.Caption, name, form.lblMyDevPath.Caption)) {
            ShowWriteFailure(QFileInfo(form.Identity.baseName + form.Identity.ending).fileName());
            return;
        }
    }
    state_.DataGewijzigd = 0;
    state_.PerTab[n].myDataGewijzigd = 0;

    if (low == u".vxr" || low == u".vxp") {
        form.lblMyOptions.Tag = 1;
        if (form.lblMyOptions.Caption.isEmpty())
            form.lblMyOptions.Caption = services_.MapPage->MaakOptiesVoorVexaFile(&form);
    } else if (o0) {
        // The global options replace the file's own.
        form.lblReadOnly.Tag = 0;
        form.lblMyOptions.Tag = 0;
        form.lblMyOptions.Caption.clear();
        form.lblNewOptions.Tag = 1;
        services_.MainWindow->SetTimerEnabled(QStringLiteral("TimerUpdateOptions"), true);
    }
}

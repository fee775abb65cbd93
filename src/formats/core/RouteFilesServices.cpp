/*
 * Carries out the opening, checking, importing and saving of route and POI files, mostly by
 * handing each call to a free function or to a helper object that shares the same state. Opening
 * goes from the checks to a lookup by file ending, whose table entry supplies the reader that
 * fills the two lists of point lines and names. The import methods wrap their work in a reading
 * object, and the outermost reading supplies the file name used in messages. CheckSize, Import and
 * OpenPartOfGPX are members set along the way, so a later step depends on the earlier one having
 * run for the same file.
 */
#include "RouteFilesServices.h"

#include "FileMessages.h"
#include "FileTypes.h"
#include "FormatCode.h"
#include "GpxReader.h"
#include "ImportDialogs.h"
#include "ItineraryFile.h"
#include "PoiFile.h"
#include "PointsOnEarth.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Language.h"
#include "Settings.h"
#include "TextFiles.h"
#include "WaypointListServices.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace {

// Marks the main window busy with opening a file while it lives: drops are
// ignored meanwhile. Cleared on every way out, failures included.
class BusyOpening
{
public:
    explicit BusyOpening(FormVexaState &state) : state_(state) { state_.BusyOpeningFile = 1; }
    ~BusyOpening() { state_.BusyOpeningFile = 0; }
    // A copy would clear the flag when it ended, while the first guard was still in use.
    BusyOpening(const BusyOpening &) = delete;
    BusyOpening &operator=(const BusyOpening &) = delete;

private:
    FormVexaState &state_;
};

} // namespace

// containers_ is handed *gpxUi_, so gpxUi_ must be declared before it in the class: members are
// initialised in the order of their declaration, not in the order of this list.
RouteFilesServices::RouteFilesServices(FormVexaState &state, Services &services)
    : state_(state), services_(services), gpxUi_(std::make_unique<QtGpxImportUi>(state, services)),
      gpxWriter_(state, services), fileMenu_(std::make_unique<FileMenu>(state, services)),
      containers_(std::make_unique<OwnContainers>(state, services, *gpxUi_)),
      save_(std::make_unique<SaveCommands>(state, services, *this)),
      size_(std::make_unique<SizeCommands>(state, services)),
      readings_(std::make_unique<PointsOffTheEarthReadings>(state))
{
}

// Destroying the unique_ptr members needs their complete types, which are known at this point.
RouteFilesServices::~RouteFilesServices() = default;

bool RouteFilesServices::ImportGPX(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex,
                                   bool DoSelect)
{
    // Stays alive until the reader has returned, because the return expression is evaluated before
    // local objects are destroyed.
    FileReading reading(*this, Naam);
    GpxReader reader(state_, OpenPartOfGPX, *gpxUi_);
    return reader.ImportGPX(Naam, L1, L2, FormIndex, DoSelect);
}

bool RouteFilesServices::ImportGPXHD(const QString &sourcePath, const QString &targetPath)
{
    // The leading :: picks the free function. Without it the name would find this member again and
    // the call would never end. The other methods here that share a name with a free function need
    // it for the same reason.
    return ::ImportGPXHD(sourcePath, targetPath);
}

bool RouteFilesServices::GeldigBestandsType(const QString &path)
{
    return ::GeldigBestandsType(path);
}

bool RouteFilesServices::ReadableFileCheck(const QString &path)
{
    return CheckReadableFile(path);
}

bool RouteFilesServices::PointOnEarth(QStringView lat, QStringView lon)
{
    // Counts into the same state_ as the readers that call the free function directly, so one
    // total covers both.
    return ::PointOnEarth(state_, lat, lon);
}

// Each call needs a matching ReadingEnds. Without it the depth stays above 0, later readings count
// as nested ones, and the points left out are not told.
void RouteFilesServices::ReadingBegins(const QString &file)
{
    readings_->Begins(file);
}

void RouteFilesServices::ReadingEnds()
{
    readings_->Ends();
}

// Stops at the first check that fails. Import and OpenPartOfGPX are set before the type is judged,
// so they change even when the file is then refused as unsupported.
bool RouteFilesServices::BestandOpenenCheck(const QString &Naam)
{
    if (!ReadableFileCheck(Naam))
        return false;
    QFile file(Naam);
    // A trial opening only: it finds out early whether the file can be opened, and the handle is
    // closed again before a reader opens the file itself.
    if (!file.open(QIODevice::ReadOnly)) {
        ShowOpenError(Naam);
        return false;
    }
    file.close();
    Import = IsImportedType(OpenableEnding(Naam));
    // A value set before this check is lost here. ImportGPX hands the member to its reader, so
    // whoever wants only a part has to set it afterwards.
    OpenPartOfGPX = false;
    if (!::GeldigBestandsType(Naam)) {
        ShowUnsupportedType();
        return false;
    }
    ReadOnlyHiddenFile(Naam);
    return true;
}

// Fills L1 and L2 from the file and returns true only when a reader succeeded. False does not
// always mean an error: a text list handed to the add-manually command also ends with false,
// because the two lists were not filled.
bool RouteFilesServices::BestandOpenen(const QString &Naam, TListView *L1, TListView *L2, TFormMaps *Form)
{
    BusyOpening busy(state_);
    FileReading reading(*this, Naam);
    // Cleared first, so that every early return leaves no size check pending from a former file.
    CheckSize = false;
    // With a document window a .txt file skips this branch and goes through the ordinary checks
    // and the format lookup.
    if (OpenableEnding(Naam) == u".txt" && !Form) {
        // A plain list of places: the add-manually command geocodes its lines.
        try {
            state_.FileContent = OpenFileForText(Naam, false);
        } catch (const FileError &) {
            ShowOpenError(Naam);
            return false;
        }
        // The guard would clear the flag only after the command had returned, and drops would be
        // ignored for as long as it ran.
        state_.BusyOpeningFile = 0;
        services_.Editing->M_Waypoint_Add_ManuallyClick(nullptr);
        return false;
    }
    // The file check stands first, so its messages appear and its members are set even when a list
    // is missing.
    if (!BestandOpenenCheck(Naam) || !L1 || !L2)
        return false;
    if (!ReadByEnding(Naam, *L1, *L2, Form))
        return false;
    // Notes that the reader itself filled in are kept. If it left none, a file with 3 points gets
    // 3 blank notes.
    if (Form && Form->ListViewNotes.Count() == 0) {
        // The notes stay aligned with the points.
        for (int i = 0; i < L1->Count(); ++i)
            Form->ListViewNotes.Add();
    }
    return true;
}

// The ending has to be known to both tables, and its code entry needs a read function; otherwise
// the result is false without a message from here. For a format without a size limit CheckSize
// keeps the value it had, which is false when the call comes from BestandOpenen.
bool RouteFilesServices::ReadByEnding(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form)
{
    const QString ending = OpenableEnding(Naam);
    const FileFormat *format = FileFormatOf(ending);
    const FormatCode *code = FormatCodeOf(ending);
    if (!format || !code || !code->read)
        return false;
    FormatReading reading{*this, state_, services_, Naam, L1, L2, Form, *format};
    const bool read = code->read(reading);
    // Route-size checks apply to the formats whose files are routes of a
    // navigator with a point limit.
    if (format->sizeLimited)
        CheckSize = read;
    return read;
}

namespace {

// Whether two point lines stand at the same place, up to a format's rounding.
bool SamePlace(const QString &line, const QString &other)
{
    constexpr qint64 kRounding = 5; // in hundred-thousandths of a degree
    TPointLine a, b;
    if (!ReadPointLine(line, &a) || !ReadPointLine(other, &b))
        return false;
    // A coordinate that is not a whole number leaves its flag false, and the lines then count as
    // different. The limit is inclusive: longitudes 512345 and 512350 differ by 5 and match, while
    // 512345 and 512351 do not. Names and the other fields are not compared.
    bool ok[4] = {};
    const qint64 lon = a.Lon.toLongLong(&ok[0]) - b.Lon.toLongLong(&ok[1]);
    const qint64 lat = a.Lat.toLongLong(&ok[2]) - b.Lat.toLongLong(&ok[3]);
    return ok[0] && ok[1] && ok[2] && ok[3] && qAbs(lon) <= kRounding && qAbs(lat) <= kRounding;
}

} // namespace

// Reads the file into lists of its own, without a window, and tells whether it gives the same
// number of points as the lines, each at the same place and in the same order.
bool RouteFilesServices::ReadsAsPoints(const QString &Naam, const QStringList &lines)
{
    if (!::GeldigBestandsType(Naam))
        return false;
    // ReadByEnding may change CheckSize, and a reader may change navigonRouteRead. Both get their
    // old values back on every return, so this trial does not disturb the file that is really
    // open.
    const QScopedValueRollback<bool> checkSize(CheckSize), navigon(navigonRouteRead);
    QuietDialogs quiet;
    BusyOpening busy(state_);
    FileReading reading(*this, Naam);
    TListView L1, L2;
    // The equal count is also what keeps lines.at(i) within its range in the loop below.
    if (!ReadByEnding(Naam, L1, L2, nullptr) || L1.Count() != lines.size())
        return false;
    for (int i = 0; i < L1.Count(); ++i) {
        if (!SamePlace(L1.Items(i).Caption, lines.at(i)))
            return false;
    }
    return true;
}

void RouteFilesServices::TellWhatTheReadingLeftOut(const QString &Naam, const GpxReader &reader,
                                                   TFormMaps &Form)
{
    // Cleared before anything else, so a complete reading does not keep the mark of an earlier
    // thinned one.
    Form.lblThinned.Tag = 0;
    Form.lblThinned.Caption.clear();
    // Told for the file the user opened, not for its copy staged in the data
    // folder (a download, an attachment).
    const QString &opened = readings_->file().isEmpty() ? Naam : readings_->file();
    // Independent of the thinning below: a file can be both incomplete and thinned, and then both
    // messages appear.
    if (!reader.complete)
        ShowGpxIncomplete(opened, reader.pointsKept);
    if (reader.pointsKept >= reader.pointsInFile)
        return;
    // Save must not put the kept points over the file's without asking.
    Form.lblThinned.Tag = reader.pointsInFile;
    // Holds the path that was read, even where the message names the file the user opened.
    Form.lblThinned.Caption = Naam;
    int maximum = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPointsG"), 250);
    // A stored 0 or negative number falls back to 250, while a stored 100 is used as it is.
    if (maximum < 1)
        maximum = 250;
    ShowGpxThinned(opened, reader.pointsInFile, reader.pointsKept, maximum);
}

// Asks about unsaved changes before a document closes. IdYes means that nothing is left to save,
// IdNo that the user gives the changes up, and IdCancel that the document should stay open.
int RouteFilesServices::SaveCurrentFile(TFormMaps *Form)
{
    if (!Form)
        return MsgBox::IdYes;
    const int n = Form->Tag;
    if (state_.PerTab[n].myDataGewijzigd == 0)
        return MsgBox::IdYes;
    const DocumentIdentity &identity = Form->Identity;
    const QString ending = identity.lowerEnding();
    // Own route and POI files carry notes, sounds and options that the point
    // lines do not show: equal lines do not make them unchanged.
    const bool ownFile = ending == u".vxr" || ending == u".vxp";
    // Catches changes that cancel each other out: with the undo position at 0 and the lines equal
    // to the original ones there is nothing to ask. An unnamed document does not take this way
    // out.
    if (!identity.unnamed() && !ownFile && state_.PerTab[n].myUndoActions.UndoPos == 0 &&
        Form->ListView1.Captions() == Form->ListViewOriginal.Captions())
        return MsgBox::IdYes;
    // Values other than 0 and 1 are treated as nothing to ask about.
    if (state_.PerTab[n].myDataGewijzigd != 1)
        return MsgBox::IdYes;

    services_.Editing->M_Waypoint_ClosePopUpClick(nullptr);
    const bool poi = IsFileOfPOI(identity.ending);
    const QString question =
        poi ? GetText(QStringLiteral("Questions"), QStringLiteral("Q4_"),
                      QStringLiteral("The list of POIs has been changed. Do you wish to save the list before "
                                     "closing?"))
            : GetText(QStringLiteral("Questions"), QStringLiteral("Q4"),
                      QStringLiteral("The list of waypoints has been changed. Do you wish to save the list "
                                     "before closing?"));
    // Several changed documents are asked about one after another: each
    // question names its document as its tab does.
    const int page = state_.PageControl1.IndexOfTab(n);
    // A document without a tab gives an empty name, and the question is then shown without a
    // heading.
    const QString name = page < 0 ? QString() : state_.PageControl1.Pages.at(page).Caption;
    switch (myMessageBox(name.isEmpty() ? question : name + QStringLiteral("\n\n") + question,
                         MsgBox::YesNoCancel | MsgBox::IconQuestion)) {
    case MsgBox::IdYes:
        break;
    case MsgBox::IdNo:
        return MsgBox::IdNo;
    // Any answer but Yes or No counts as a cancel, so the changes are not given up by accident.
    default:
        return MsgBox::IdCancel;
    }
    // Tested only after the user chose to save. An empty list cannot be saved, so the closing is
    // called off.
    if (Form->ListView1.Count() == 0) {
        myMessageBox(ending == state_.DefaultExt2.toLower()
                         ? GetText(QStringLiteral("Messages"), QStringLiteral("M1_"),
                                   QStringLiteral("You cannot save an empty list!"))
                         : GetText(QStringLiteral("Messages"), QStringLiteral("M1"),
                                   QStringLiteral("You cannot save an empty route!")),
                     MsgBox::IconInformation);
        return MsgBox::IdCancel;
    }
    services_.RouteFiles->M_File_SaveClick(nullptr);
    // The save command returns nothing, so its outcome is read from the change flag: still 1 means
    // that the changes were not saved, and closing is called off.
    return state_.PerTab[n].myDataGewijzigd == 1 ? MsgBox::IdCancel : MsgBox::IdYes;
}

QString RouteFilesServices::NaamVanAuteur(TFormMaps &document, bool newFile)
{
    return ::NaamVanAuteur(state_, &document, newFile);
}

// A FileError ends here as a warning. The method returns nothing, so the caller does not learn of
// the failure.
void RouteFilesServices::SaveITN(const QString &file, bool newFile, bool prepareForOwnRoute)
{
    try {
        ::SaveITN(state_, state_.CurrentFormMaps, file, newFile, prepareForOwnRoute);
    } catch (const FileError &error) {
        myMessageBox(QString::fromUtf8(error.what()), MsgBox::IconWarning);
    }
}

// The GPX writers write the document handed, with the options the main
// window's controls hold; the commands without a document write the current
// one.
bool RouteFilesServices::SaveDocumentGPX(TFormMaps &document, GpxSave kind, const QString &file, bool newFile,
                                         bool ignoreTracks)
{
    const GpxWriteOptions options = GpxWriteOptionsOf(state_);
    switch (kind) {
    case GpxSave::Whole:
        return gpxWriter_.SaveGPX(document, options, file, newFile, ignoreTracks);
    case GpxSave::Newer:
        return gpxWriter_.SaveGPX_New(document, options, file, newFile, ignoreTracks);
    case GpxSave::WaypointPart:
        // The waypoint part has no use for newFile and ignoreTracks, which is why SaveGPX_WPT can
        // pass false for both.
        return gpxWriter_.SaveGPX_WPT(document, options, file);
    }
    // Reached only when kind matches none of the cases.
    return false;
}

bool RouteFilesServices::SaveGPX(const QString &file, bool newFile, bool ignoreTracks)
{
    TFormMaps *doc = state_.CurrentFormMaps;
    return doc && SaveDocumentGPX(*doc, GpxSave::Whole, file, newFile, ignoreTracks);
}

bool RouteFilesServices::SaveGPX_New(const QString &file, bool newFile, bool ignoreTracks)
{
    TFormMaps *doc = state_.CurrentFormMaps;
    return doc && SaveDocumentGPX(*doc, GpxSave::Newer, file, newFile, ignoreTracks);
}

bool RouteFilesServices::SaveGPX_WPT(const QString &file)
{
    TFormMaps *doc = state_.CurrentFormMaps;
    return doc && SaveDocumentGPX(*doc, GpxSave::WaypointPart, file, false, false);
}

bool RouteFilesServices::SaveGPX_TomTom(const QString &file, bool newFile, bool useTracks)
{
    TFormMaps *doc = state_.CurrentFormMaps;
    return doc && gpxWriter_.SaveGPX_TomTom(*doc, GpxWriteOptionsOf(state_), file, newFile, useTracks);
}

void RouteFilesServices::ReduceTracksForTomTom()
{
    gpxWriter_.ReduceTracksForTomTom();
}

bool RouteFilesServices::SaveGPX_TrackOnly(const QString &fileName, const QString &trackText)
{
    return gpxWriter_.SaveGPX_TrackOnly(fileName, trackText);
}

bool RouteFilesServices::SaveFAVsInGPX(const QString &fileName)
{
    return gpxWriter_.SaveFAVsInGPX(fileName);
}

bool RouteFilesServices::SavePOI(const QString &file, bool forceImage)
{
    // Without a current document the result is false and no file is written.
    return ::SavePOI(state_, state_.CurrentFormMaps, file, forceImage);
}

bool RouteFilesServices::SaveVXR(const QString &file, bool newFile, bool ownPOIFile)
{
    return containers_->SaveVXR(file, newFile, ownPOIFile);
}

bool RouteFilesServices::SaveVXP(const QString &file)
{
    return containers_->SaveVXP(file);
}

bool RouteFilesServices::ImportITN(const QString &file, TListView &lines, TListView &names, TFormMaps *window)
{
    FileReading reading(*this, file);
    return ::ImportITN(state_, file, lines, names, window, false);
}

bool RouteFilesServices::ImportVXR(const QString &file, TListView &lines, TListView &names)
{
    FileReading reading(*this, file);
    return containers_->ImportVXR(file, lines, names, nullptr);
}

// Reads a file of points into names and lines, which are emptied first and stay empty when the
// result is false. An ending not listed below is read as a POI file.
bool RouteFilesServices::ImportPOI2(const QString &file, QStringList *names, QStringList *lines,
                                    TFormMaps *window)
{
    FileReading reading(*this, file);
    names->clear();
    lines->clear();
    const QString ending = file.right(4).toLower();
    // A POI file goes straight into the lists; the others through rows.
    if (ending != u".gpi" && ending != u".vxp" && ending != u".csv")
        return ImportPOILines(state_, file, lines, names, window);
    TListView L1, L2;
    bool read = false;
    if (ending == u".gpi")
        read = services_.Formats->Read(FileFormatRow(".gpi"), file, &L1, &L2, window);
    else if (ending == u".vxp")
        read = containers_->ImportVXP(file, L1, L2, window);
    else
        read = services_.Formats->Read(FileFormatRow(".csv"), file, &L1, &L2, window);
    if (!read)
        return false;
    // Keeps names and lines in pairs: 5 lines with 4 names give 4 of each.
    const int rows = std::min(L1.Count(), L2.Count());
    lines->reserve(rows);
    names->reserve(rows);
    for (int i = 0; i < rows; ++i) {
        // The rows belong to the local lists, which end with this call, so their texts can be
        // moved instead of copied.
        lines->append(std::move(L1.Items(i).Caption));
        names->append(std::move(L2.Items(i).Caption));
    }
    return true;
}

QStringList RouteFilesServices::UnpackPoiContainerBitmaps(const QString &container, const QString &folder)
{
    return ::UnpackPoiContainerBitmaps(container, folder);
}

void RouteFilesServices::PlaatjeOpenenBijPOI(const QString &fileName, TFormMaps *window)
{
    ::PlaatjeOpenenBijPOI(state_, fileName, window);
}

bool RouteFilesServices::PlaatjeOpslaanBijPOI(TFormMaps *document, const QString &fileName, bool force)
{
    // Without a document this gives true, since there is no icon to write, whereas SavePOI gives
    // false.
    return ::PlaatjeOpslaanBijPOI(state_, document, fileName, force);
}

void RouteFilesServices::M_File_SaveClick(QObject *sender)
{
    save_->M_File_SaveClick(sender);
}

void RouteFilesServices::M_File_SaveAsClick(QObject *sender)
{
    save_->M_File_SaveAsClick(sender);
}

void RouteFilesServices::M_File_ReduceClick(QObject *sender)
{
    size_->M_File_ReduceClick(sender);
}

void RouteFilesServices::M_File_SizeClick(QObject *sender)
{
    size_->M_File_SizeClick(sender);
}

void RouteFilesServices::M_File_ExpandClick(QObject *sender)
{
    size_->M_File_ExpandClick(sender);
}

void RouteFilesServices::M_File_SortClick(QObject *sender)
{
    size_->M_File_SortClick(sender);
}

void RouteFilesServices::M_File_SplitClick(QObject *sender)
{
    size_->M_File_SplitClick(sender);
}

void RouteFilesServices::ShowFormImportGPXForCapture()
{
    // A KML text from the clipboard: no favourites; waypoints when it has
    // placemarks, track points when it has a track.
    TFormImportGPX dialog(state_);
    const bool placemarks = state_.CanImportRoutePoints == 1;
    const bool track = state_.CanImportTrackPoints == 1;
    dialog.RadioButton1->setEnabled(false);
    dialog.RadioButton2->setEnabled(placemarks);
    dialog.RadioButton4->setEnabled(track);
    dialog.CheckBox2->setEnabled(state_.CanImportFavorites == 1 || placemarks);
    if (placemarks) {
        dialog.RadioButton3->setChecked(true);
        dialog.RadioButton2->setChecked(true);
    }
    // Has to follow the placemarks block, because it reads RadioButton3, which that block may just
    // have checked.
    if (track)
        dialog.RadioButton4->setChecked(!dialog.RadioButton3->isChecked());
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

// The progress calls go to the same gpxUi_ object that the GPX reader and containers_ were given.
void RouteFilesServices::ImportProgressShow()
{
    gpxUi_->ProgressShow();
}

void RouteFilesServices::ImportProgressCount(int count)
{
    gpxUi_->ProgressCount(count);
}

void RouteFilesServices::ImportProgressClose()
{
    gpxUi_->ProgressClose();
}

bool RouteFilesServices::ImportCtrlHeld()
{
    return gpxUi_->CtrlHeld();
}

void RouteFilesServices::ShowFormImportGPX(const TImportChoice &choice)
{
    // The answers of an earlier question are wiped before the new one is asked, so they cannot
    // pass for its result.
    state_.ImportFavorites = state_.ImportRoutePoints = state_.ImportTrackPoints = 0;
    state_.lblImportGPX.Tag = choice.layout;
    TGpxKindChoice kinds;
    kinds.favourites = choice.favourites;
    kinds.routePoints = choice.routePoints;
    kinds.trackPoints = choice.trackPoints;
    // Any preselection other than favourites or route points becomes track points.
    kinds.preselected = choice.preselected == TImportChoice::Favourites    ? TGpxKindChoice::Favourites
                        : choice.preselected == TImportChoice::RoutePoints ? TGpxKindChoice::RoutePoints
                                                                           : TGpxKindChoice::TrackPoints;
    gpxUi_->AskImportKind(state_, kinds);
}

// Unlike ShowFormImportGPX, this clears no earlier answers before asking.
void RouteFilesServices::ShowFormImportTracksGDB(const QString &caption, const QStringList &names,
                                                 bool offerAll)
{
    gpxUi_->PickContainer(state_, caption, names, offerAll);
}

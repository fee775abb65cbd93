/*
 * Turns the current document into a tour archive and reads such an archive back into a document's
 * two lists. Saving collects the point lines as tour points, writes the package text into the
 * folder BMWPad, packs it with the picture and copies the archive's bytes to the target. Importing
 * runs the other way: copy, unpack, test the text, read the points, add them to the lists. Both
 * begin with BMWDirExists, which sets BMWPad, and both leave the removal of their work files to a
 * local WorkFiles object. Pictures and start countries are kept by tab number between calls.
 */
#include "TourFiles.h"

#include "FormatFrame.h"
#include "TourArchive.h"
#include "TourPackage.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// The fixed false lets a caller report and leave in one return statement.
bool ShowOpenError(const QString &Naam)
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M47"),
                         QStringLiteral("An error has occurred trying to open the file:")) +
                     QStringLiteral("\r\n") + Naam,
                 MsgBox::IconInformation);
    return false;
}

// 1 only for a value of 1; anything else avoids nothing.
int AvoidFlag(const QString &value)
{
    // Blanks around the digit do not matter, but "01", "true" and an empty text give 0.
    return value.trimmed() == u'1' ? 1 : 0;
}

// Criteria: 2 for avoiding highways plus 1 for avoiding toll roads. An own
// route document keeps both in its options line (fields 5 and 6), any other
// document goes by the settings.
int TourCriteria(const TFormMaps &form)
{
    int highways, tolls;
    if (form.Identity.lowerEnding() == u".vxr") {
        // With "1" in field 5 and "0" in field 6 the result is 2 * 1 + 0 = 2. A line too short to
        // have a field counts it as 0.
        const QStringList fields = form.lblMyOptions.Caption.split(u'|');
        highways = fields.size() > 5 ? AvoidFlag(fields[5]) : 0;
        tolls = fields.size() > 6 ? AvoidFlag(fields[6]) : 0;
    } else {
        highways = AvoidFlag(QString::number(GetMyProfileInt("Options", "MAvoidHighways", 0)));
        tolls = AvoidFlag(QString::number(GetMyProfileInt("Options", "MAvoidTollRoads", 0)));
    }
    return 2 * highways + tolls;
}

// Removes the files when it goes.
class WorkFiles
{
public:
    // Runs on every return after the object is made, and when an exception passes through. A file
    // that must stay has to be taken out of the list first.
    ~WorkFiles()
    {
        for (const QString &file : files)
            if (!file.isEmpty())
                platform::RemoveLeftover(file);
    }
    QStringList files;
};

} // namespace

TourFiles::TourFiles(FormatFrame &frame) : frame_(frame) {}

bool TourFiles::BMWDirExists()
{
    // The result of making the folder is not looked at; the test on disk afterwards decides, so a
    // folder that was already there counts as well.
    BMWPad = PadDocCaption + QStringLiteral("BMW/");
    platform::MakeFolder(BMWPad, platform::NewFile::Private);
    return QFileInfo(BMWPad).isDir();
}

bool TourFiles::SaveBMW(TFormMaps *form, const QString &Naam, bool madeByVexa)
{
    FormVexaState &state = frame_.FormVexa;
    if (!form || !BMWDirExists())
        return false;
    const QString title = TourBaseName(QFileInfo(Naam).fileName());

    // Names numbered by the program are written without their numbers.
    const TListView &names = form->ListView2;
    // Decided once for the whole document by its first name: unless that starts with "1 ", no name
    // is changed.
    const bool stripNumbers = state.AutoNumbering.Tag >= 1 && names.Count() > 0 &&
                              names.Items(0).Caption.startsWith(QLatin1StringView("1 "));
    QList<TourPoint> points;
    points.reserve(form->ListView1.Count());
    for (int i = 0; i < form->ListView1.Count(); ++i) {
        QString line = form->ListView1.Items(i).Caption;
        if (stripNumbers) {
            // The separator belongs to the search text, so a number goes only from the start of a
            // field. In the third row "|3 Castle" becomes "|Castle"; a number that differs from
            // the row's stays.
            const QString prefix = u'|' + QString::number(i + 1) + u' ';
            if (const qsizetype at = line.indexOf(prefix); at >= 0)
                line.replace(at, prefix.size(), QStringLiteral("|"));
        }
        TPointLine point;
        // A line that cannot be read as a point is skipped, so the package numbers the points read
        // and not the rows.
        if (ReadPointLine(line, &point))
            points.append({point.Lon, point.Lat, point.Name, point.Type});
    }

    TourWriting tour;
    tour.title = title;
    tour.own = form->ImageBMW.Tag == 1 || madeByVexa;
    tour.criteria = TourCriteria(*form);
    // The clock is read once, so that the id and the creation day agree even around midnight.
    const QDateTime now = clock();
    tour.id = TourId(now);
    tour.creationDay = now.date();
    // The country where the tour starts, as the address service names it;
    // without an answer (offline, or a backup before any) the package keeps
    // Germany.
    if (!points.isEmpty()) {
        const QString position = TomTom2Google(points.first().lat) + u',' + TomTom2Google(points.first().lon);
        // The result can be ignored because both fields stay untouched for an empty or unknown
        // code.
        TourCountryOf(StartCountry(form->Tag, position), &tour.countryCode, &tour.countryName);
    }

    // The picture: the tour's own, else the stock picture as "route.png".
    QString &picture = state.BMWPlaatje;
    // The reference is to BMWPlaatje itself, so a path set or cleared here outlives the save. The
    // file at that path is removed after each save or import, so it is written anew from the image
    // kept for the tab.
    if (!picture.isEmpty()) {
        if (const QImage image = pictures_.value(form->Tag); !image.isNull())
            image.save(picture);
    } else if (const QString stock = PadDocCaption + QStringLiteral("bmw.png"); QFileInfo(stock).isFile()) {
        picture = BMWPad + QStringLiteral("route.png");
        // QFile::copy does not overwrite, so a leftover file of that name would make it fail.
        QFile::remove(picture);
        if (QFile::copy(stock, picture)) {
            // Loaded now because the file goes at the end of this save; the next one writes it
            // from memory.
            pictures_[form->Tag].load(picture);
            state.growPerTabArrays(form->Tag);
            state.PerTab[form->Tag].myBMWPlaatje = picture;
        } else {
            picture.clear();
        }
    }
    tour.pictureName = picture.isEmpty() ? QStringLiteral("route.png") : QFileInfo(picture).fileName();

    const QString package = BMWPad + title + QStringLiteral(".xml");
    const QString archive = BMWPad + title + QStringLiteral(".tar.gz");
    WorkFiles work;
    work.files = {package, archive, picture};
    // The order counts: UTF8FileNoCode cuts three bytes from the file just saved, and only the
    // shortened file may be packed. The first failure stops the chain.
    if (!SaveFileInProperFormat(package, DeliveryPackageText(tour, points), 1) || !UTF8FileNoCode(package) ||
        !CreateTARGZ(package, picture))
        return false;
    if (QFileInfo(Naam).absoluteFilePath() == QFileInfo(archive).absoluteFilePath()) {
        // Here the packed archive is the target itself, so it must leave the list or it would be
        // deleted on return.
        work.files.removeAll(archive);
        return true;
    }
    QByteArray bytes;
    return platform::ReadWholeFile(archive, &bytes, MaxOpenFileBytes()) == platform::ReadResult::Read &&
           WriteFormatFile(Naam, bytes);
}

QString TourFiles::StartCountry(int tabNumber, const QString &position)
{
    // An answer counts only for the same position text, so moving the start leads to a new lookup.
    if (const auto known = countries_.constFind(tabNumber);
        known != countries_.cend() && known->position == position)
        return known->code;
    // The backup runs unasked every minute: it would tell the service where
    // the tour goes each time, and hold the window up when no answer comes.
    FormVexaState &state = frame_.FormVexa;
    if (state.MM_File_Save.Tag == 1)
        return {};
    QString code;
    {
        // The lookup waits with the window's events running: the busy window
        // shows and the window is off meanwhile, unless the caller (the
        // navigator copy) has done so already.
        std::optional<BusyMessageScope> busy;
        std::optional<EnvironmentPause> pause;
        // When both scopes are made, they end with the block in reverse order: first the pause,
        // then the busy window.
        if (FormBusyActive == 0) {
            busy.emplace(state, *frame_.services.MainWindow);
            pause.emplace(frame_.services);
        }
        code = frame_.services.Online->GetMyCountryCode(position);
    }
    // An empty answer is not kept, so the next save asks again.
    if (!code.isEmpty())
        countries_.insert(tabNumber, {position, code});
    return code;
}

bool TourFiles::ImportBMW(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    FormVexaState &state = frame_.FormVexa;
    // The folder comes last in the chain, so a file that cannot be opened creates none.
    if (!QFileInfo(Naam).isFile() || !QFile(Naam).open(QIODevice::ReadOnly) || !BMWDirExists())
        return ShowOpenError(Naam);

    // Unpacked from a copy in the work folder, never from the file itself.
    QString copy = BMWPad + QFileInfo(Naam).fileName();
    // Without another name the copy would be the user's own file, which WorkFiles would then
    // delete.
    if (QFileInfo(Naam).absoluteFilePath() == QFileInfo(copy).absoluteFilePath())
        copy = BMWPad + QStringLiteral("reading-") + QFileInfo(Naam).fileName();
    const QString package = TourBaseName(copy) + QStringLiteral(".xml");
    QString picture;
    WorkFiles work;
    work.files = {copy, package};
    QByteArray bytes;
    if (platform::ReadSmallFile(Naam, kTourArchiveMaxBytes, &bytes) != platform::ReadResult::Read ||
        !platform::WriteFileAtomically(copy, bytes, nullptr, platform::LinkAtTarget::Replace))
        return ShowOpenError(Naam);
    const bool unpacked = OpenTARGZ(copy, &picture);
    // Added before the result is tested, so a path handed back with a failure is cleared too.
    work.files.append(picture);
    if (!unpacked)
        return ShowOpenError(Naam);

    QString text;
    try {
        // A read error leaves the text empty, and the test below then refuses it with M21.
        text = OpenFileAsText(package);
    } catch (const FileError &) {
    }
    if (!LooksLikeDeliveryPackage(text))
        return RefuseFile(FormatMessage::M21);
    if (FormIndex)
        FormIndex->ImageBMW.Tag = 0;
    if (!HoldsDeliveryPackage(text))
        return RefuseFile(FormatMessage::M21);
    bool own = false;
    const QList<TourPointRead> read = ReadTourPoints(text, &own);
    if (FormIndex && own)
        FormIndex->ImageBMW.Tag = 1;

    // From here on the old points are gone, also when the choice below is cancelled.
    L1.Clear();
    L2.Clear();
    if (FormIndex) {
        pictures_.remove(FormIndex->Tag);
        state.BMWPlaatje.clear();
    }
    if (!own && state.ReopeningBackup == 1) {
        // A backup's copy of another program's tour: all its points, unasked.
        state.ImportFavorites = 0;
        state.ImportRoutePoints = 1;
    } else if (!own) {
        // Layout 3: destinations (the points of importance "always") or
        // waypoints (all points), waypoints first.
        state.ImportFavorites = state.ImportRoutePoints = 0;
        TImportChoice choice;
        choice.layout = 3;
        choice.favourites = choice.routePoints = true;
        choice.preselected = TImportChoice::RoutePoints;
        frame_.services.RouteFiles->ShowFormImportGPX(choice);
        if (state.ImportFavorites == 0 && state.ImportRoutePoints == 0)
            return false;
    }
    if (FormIndex) {
        if (!picture.isEmpty()) {
            state.BMWPlaatje = picture;
            // The image must be loaded before WorkFiles removes the file; the path stays as the
            // place for the next save.
            pictures_[FormIndex->Tag].load(picture);
        }
        state.growPerTabArrays(FormIndex->Tag);
        state.PerTab[FormIndex->Tag].myBMWPlaatje = state.BMWPlaatje;
    }

    bool cancelled = false;
    {
        ImportProgress progress(frame_);
        for (const TourPointRead &point : read) {
            if (!progress.Next()) {
                cancelled = true;
                break;
            }
            // With destinations only, an "always" point gets type 2 and others are skipped; with
            // all points the others get type 0. In an own tour each point gets 0.
            int type = 0;
            if (!own) {
                if (point.importance.compare(QLatin1StringView("always"), Qt::CaseInsensitive) == 0)
                    type = 2;
                else if (state.ImportRoutePoints == 0)
                    continue;
            }
            AddImportedPoint(frame_, L1, L2, FormIndex, ImportCoordinate(point.longitude),
                             ImportCoordinate(point.latitude), CleanImportName(point.name), QString::number(type),
                             type);
        }
    }
    if (L1.Count() == 0)
        return cancelled ? false : RefuseFile(FormatMessage::M22);
    // These are the first and last points taken, not those of the archive. After a cancel the
    // points added so far stay and are treated alike.
    MakePointDestination(L1, L2, 0);
    MakeLastPointDestination(L1, L2);
    return !cancelled;
}

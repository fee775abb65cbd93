#include "MapRequests.h"

#include "Browser.h"
#include "BrowserRules.h"
#include "MapPageFiles.h"
#include "PageChannel.h"
#include "PageEventPump.h"

#include "BusyTexts.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "Coordinates.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "NumberText.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QUrl>
#include <QVariant>

namespace {

const QString kReqFavSeparator = QStringLiteral("_____");
const QString kReqCrLf = QStringLiteral("\r\n");
// The page's point markers; renamed to their parked names the page does not
// find, the map is drawn without markers.
const char *const kReqMarkerFiles[] = {"waypoint.png", "waypoint_blue.png", "waypoint_first.png",
                                       "waypoint_last.png", "waypoint_new.png"};
// How often the map print looks at its temporary tab's page while it waits.
constexpr int kReqPrintPollMs = 200;
// The window shows the page's frame without its controls a moment after the
// page has painted it: the map print looks at the window this often, up to
// this long (a map with nothing to hide never changes).
constexpr int kReqPrintFramePollMs = 50;
constexpr int kReqPrintFrameWaitMs = 2000;

// A position of the page ("lat,lng" or "lat, lng") as two plain decimal
// numbers within range.
bool ReqLatLon(const QString &value, QString *lat, QString *lon)
{
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0)
        return false;
    *lat = value.left(comma).trimmed();
    *lon = value.mid(comma + 1).trimmed();
    return IsDecimalLatLon(*lat, *lon);
}

// Five decimals, as the program stores positions.
QString ReqFiveDecimals(const QString &degrees)
{
    return TomTom2Google(Google2TomTom(degrees));
}

QString ReqMarkerPath(const char *name, bool parked)
{
    QString file = QString::fromLatin1(name);
    if (parked)
        file[0] = u'x';
    return PadDocCaption + file;
}

void ReqReportFileError(const FileError &error)
{
    myMessageBox(QString::fromUtf8(error.what()), MsgBox::IconWarning);
}

// Replaces the file with the text, UTF-8 with byte-order mark; throws
// FileError naming the file when it could not be written (the old file then
// stays as it was).
void ReqSaveUtf8(const QString &path, const QString &text)
{
    if (!SaveFileInProperFormat(path, text, 1))
        throw FileError(path, QStringLiteral("Cannot create file"));
}

// The lines of a file; none for a missing one.
QStringList ReqLinesOf(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    return OpenFileForLines(path);
}

} // namespace

// --- Texts of the page ---------------------------------------------------

bool SplitFavouriteValue(const QString &value, QString *lat, QString *lon, QString *name)
{
    const qsizetype first = value.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : value.indexOf(u',', first + 1);
    if (second < 0)
        return false;
    *lat = value.left(first).trimmed();
    *lon = value.mid(first + 1, second - first - 1).trimmed();
    *name = value.mid(second + 1);
    return true;
}

QString FavouriteLineName(const QString &name)
{
    QString text = name;
    text.replace(u'|', u'_');
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString FavouritesWithAdded(const QStringList &lines, const QString &line)
{
    QStringList kept;
    // Only a line that is the frame is one; a name may hold "_____".
    for (const QString &l : lines) {
        if (l != kReqFavSeparator)
            kept.append(l);
    }
    kept.append(line);
    return kReqFavSeparator + kReqCrLf + kept.join(kReqCrLf) + kReqCrLf + kReqFavSeparator;
}

bool FavouritesWithout(const QStringList &lines, const QString &key, QStringList *kept)
{
    kept->clear();
    bool removed = false;
    for (const QString &l : lines) {
        if (l.isEmpty())
            continue;
        if (!removed && l == key) {
            removed = true;
            continue;
        }
        kept->append(l);
    }
    return removed;
}

QString BookingAddress(QString address, const QString &bookingHost, const QString &partnerId)
{
    address.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    if (bookingHost.isEmpty() || !address.contains(bookingHost, Qt::CaseInsensitive))
        return address;
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(partnerId));
    const qsizetype aid = address.indexOf(QLatin1String("aid="), 0, Qt::CaseInsensitive);
    const bool addId = aid < 0;
    if (!addId) {
        const qsizetype end = address.indexOf(u'&', aid);
        address.replace(aid, (end < 0 ? address.size() : end) - aid, QStringLiteral("aid=") + id);
    }
    if (address.contains(QLatin1String("searchresults.html"), Qt::CaseInsensitive)) {
        if (addId)
            address += QStringLiteral("?aid=") + id;
        address += QStringLiteral("&radius=10&order=distance");
    } else if (addId) {
        address += QStringLiteral("?aid=") + id;
    }
    return address;
}

QString DecodeTipText(QString text)
{
    text.replace(QLatin1String("*_*_*"), kReqCrLf);
    text.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    text.replace(QLatin1String("&quot;"), QLatin1String("\""), Qt::CaseInsensitive);
    text.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    text.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    return text;
}

TSearchResultsFill ReadSearchResults(const QString &hits)
{
    QStringList parts = hits.split(u'|');
    // Every item is closed by "|": the text after the last one is none.
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    TSearchResultsFill fill;
    fill.caption = parts.value(0);
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
        fill.names.append(parts[i]);
        fill.positions.append(parts[i + 1]);
    }
    return fill;
}

QString ClipboardPosition(const QString &pointLine, bool dms)
{
    const QStringList fields = pointLine.split(u'|');
    const QString lon = TomTom2Google(fields.value(0));
    const QString lat = TomTom2Google(fields.value(1));
    if (dms)
        return ConvertToDMS(lat, 0) + QStringLiteral(", ") + ConvertToDMS(lon, 1);
    return lat + u',' + lon;
}

QStringList SoundsOfNumber(const QStringList &files, int number)
{
    const QString first = QString::number(number);
    QStringList sounds;
    for (const QString &file : files) {
        if (file.right(4).toLower() == QLatin1String(".ogg") && QFileInfo(file).fileName().left(1) == first)
            sounds.append(file);
    }
    return sounds;
}

bool MarkerPosition(const QString &value, QString *lat, QString *lon)
{
    if (value.size() < 2)
        return false;
    if (!ReqLatLon(value.mid(1, value.size() - 2).trimmed(), lat, lon))
        return false;
    *lat = ReqFiveDecimals(*lat);
    *lon = ReqFiveDecimals(*lon);
    return true;
}

// --- The events ----------------------------------------------------------

MapRequestEvents::MapRequestEvents(FormVexaState &state, Services &services)
    : MapEditEvents(state, services), vexa_(state), svc_(services)
{
}

bool MapRequestEvents::Numbering() const
{
    const int mode = vexa_.AutoNumbering.Tag;
    return mode == 2 ||
           (mode == 1 && vexa_.CurrentFormMaps && !IsDocumentOfPOI(*vexa_.CurrentFormMaps));
}

// A favourite from the map goes to the favourites store, which drops a
// leading position number; where numbering applies the name gets a dummy one,
// so a name that begins with a number keeps it.
void MapRequestEvents::StoreFavourite(const QString &lat, const QString &lon, const QString &name,
                                      const QString &dummyNumber)
{
    const QString stored = (Numbering() ? dummyNumber : QString()) + FavouriteLineName(name);
    const QString line =
        Google2TomTom(lon) + u'|' + Google2TomTom(lat) + u'|' + stored + QStringLiteral("|0|");
    // The store shows the new list in the favourites list and on every map.
    const QString added = svc_.Devices->Add2FavFile(line, QString());
    if (!added.isEmpty() && GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("SyncFavs"), 0) == 1 &&
        GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("Nav4Only"), 0) == 1)
        svc_.Navigator->Nav4_FAV_Upload(added, ReqFiveDecimals(lat), ReqFiveDecimals(lon), false);
}

void MapRequestEvents::AddToFavs(MapEventPage &, const QString &value)
{
    QString lat, lon, name;
    if (!SplitFavouriteValue(value, &lat, &lon, &name) || !IsDecimalLatLon(lat, lon))
        return;
    StoreFavourite(lat, lon, name, QStringLiteral("0 "));
}

void MapRequestEvents::NewVexaFavorite(MapEventPage &, const QString &position, const QString &name)
{
    QString lat, lon;
    if (!ReqLatLon(position, &lat, &lon))
        return;
    StoreFavourite(lat, lon, name, QStringLiteral("1 "));
}

void MapRequestEvents::AddToGooglePOIs(MapEventPage &, const QString &value)
{
    QString lat, lon, name;
    if (!SplitFavouriteValue(value, &lat, &lon, &name) || !IsDecimalLatLon(lat, lon))
        return;
    const QString path = PadDocCaption + QStringLiteral("Google POIs.vxl");
    try {
        QStringList lines = ReqLinesOf(path);
        if (lines.isEmpty())
            lines = {kReqFavSeparator, kReqFavSeparator};
        lines.insert(1, lat + u'|' + lon + u'|' + FavouriteLineName(name) + u'|');
        ReqSaveUtf8(path, lines.join(kReqCrLf));
    } catch (const FileError &error) {
        ReqReportFileError(error);
        return;
    }
    // Only when this set is the one the favourites list shows.
    const QObject *label = svc_.MainWindow->Component(QStringLiteral("Label2"));
    if (label && label->property("text").toString().contains(QLatin1String("(Google POIs)"))) {
        svc_.Devices->FavorietenBestand();
        svc_.Devices->FavorietenOpnieuwInlezen();
    }
}

void MapRequestEvents::SelFavorite(MapEventPage &, int row)
{
    // A row the list does not have drops the request.
    svc_.Devices->SelectFavouriteRow(row);
}

bool MapRequestEvents::WriteFavourites(const QString &text)
{
    const QString path = PadDocCaption + QStringLiteral("favorites.txt");
    try {
        ReqSaveUtf8(path, text);
        // The active set follows the working file.
        if (!vexa_.mySetOfFav.isEmpty()) {
            QByteArray bytes;
            QString error;
            if (platform::ReadWholeFile(path, &bytes) != platform::ReadResult::Read ||
                !platform::WriteFileAtomically(vexa_.mySetOfFav, bytes, &error))
                throw FileError(vexa_.mySetOfFav, QStringLiteral("Cannot create file"));
        }
    } catch (const FileError &error) {
        ReqReportFileError(error);
        return false;
    }
    return true;
}

void MapRequestEvents::EditRecord(MapEventPage &page, const QString &text)
{
    const std::optional<TEditRecord> r = ReadEditRecord(text);
    if (!r || (r->action != 11 && r->action != 12 && r->action != 26)) {
        MapEditEvents::EditRecord(page, text);
        return;
    }
    if (r->action == 26) {
        svc_.Devices->FavButton2Click();
        return;
    }
    // The position as the page sent it, in decimal degrees.
    const QStringList fields = text.split(u'|');
    const QString lon = fields.value(2).trimmed();
    const QString lat = fields.value(3).trimmed();
    if (!IsDecimalLatLon(lat, lon))
        return;
    const QString name = FavouriteLineName(r->name);
    const QString path = PadDocCaption + QStringLiteral("favorites.txt");
    QStringList lines;
    try {
        lines = ReqLinesOf(path);
    } catch (const FileError &error) {
        ReqReportFileError(error);
        return;
    }
    if (r->action == 11) {
        if (!WriteFavourites(FavouritesWithAdded(lines, lat + u'|' + lon + u'|' + name + u'|')))
            return;
        svc_.Devices->FavorietenBestand();
        svc_.Devices->SelectFavouritesNamed(name);
        svc_.Devices->FavorietenOpnieuwInlezen();
        return;
    }
    const QString key = ReqFiveDecimals(lat) + u'|' + ReqFiveDecimals(lon) + u'|' + name + u'|';
    QStringList kept;
    if (!FavouritesWithout(lines, key, &kept) || !WriteFavourites(kept.join(kReqCrLf)))
        return;
    svc_.Devices->FavorietenBestand();
    svc_.Devices->FavorietenOpnieuwInlezen();
}

void MapRequestEvents::MarkerPlaced(const QString &value, bool home)
{
    QString lat, lon;
    if (!MarkerPosition(value, &lat, &lon))
        return;
    const QString map = QStringLiteral("Map");
    const QString name = home ? GetMyProfileString(map, QStringLiteral("HomeName"),
                                                   GetText(QStringLiteral("Strings"), QStringLiteral("S121"),
                                                           QStringLiteral("Home")))
                              : GetMyProfileString(map, QStringLiteral("WorkName"),
                                                   GetText(QStringLiteral("Strings"), QStringLiteral("S122"),
                                                           QStringLiteral("Work")));
    WriteMyProfileString(map, home ? QStringLiteral("HomePos") : QStringLiteral("WorkPos"), lat + u',' + lon);
    if (home)
        svc_.Navigator->Nav4_FAV_setHOME(name, lat, lon);
    else
        svc_.Navigator->Nav4_FAV_setWORK(name, lat, lon);
    // The other pages get the place when their tab is next shown; this one
    // shows the marker already.
    for (const TTabSheet &sheet : vexa_.PageControl1.Pages) {
        if (sheet.Form)
            sheet.Form->lblHomeWork.Tag = 1;
    }
    if (vexa_.CurrentFormMaps)
        vexa_.CurrentFormMaps->lblHomeWork.Tag = 0;
}

void MapRequestEvents::HomeIconPos(MapEventPage &, const QString &value)
{
    MarkerPlaced(value, true);
}

void MapRequestEvents::WorkIconPos(MapEventPage &, const QString &value)
{
    MarkerPlaced(value, false);
}

void MapRequestEvents::HideHomeOrWork(MapEventPage &, const QString &value)
{
    if (value == QLatin1String("1"))
        svc_.MainWindow->M_Extra_HomeClick();
    else
        svc_.MainWindow->M_Extra_WorkClick();
}

void MapRequestEvents::RemoveHomeOrWork(MapEventPage &, const QString &value)
{
    if (svc_.Devices->DeleteHomeOrWork(value) <= 0)
        return;
    const bool home = value == QLatin1String("1");
    if (home)
        svc_.MainWindow->M_Extra_HomeClick();
    else
        svc_.MainWindow->M_Extra_WorkClick();
    const QString place = home ? QStringLiteral("Home") : QStringLiteral("Work");
    for (const char *suffix : {"", "Pos", "Name", "FromMyDrive"})
        WriteMyProfileString(QStringLiteral("Map"), place + QLatin1String(suffix), QString());
    svc_.Devices->ReadHomeAndWork();
}

// --- Command records -------------------------------------------------------

void MapRequestEvents::CommandRecord(MapEventPage &, const QString &text)
{
    // "0|" code "|" argument, closed by "|".
    const qsizetype codeEnd = text.indexOf(u'|', 2);
    if (!text.startsWith(QLatin1String("0|")) || codeEnd < 0 || !text.endsWith(u'|'))
        return;
    const QString code = text.mid(2, codeEnd - 2);
    const QString rest = text.mid(codeEnd + 1);
    const QString argument = rest.isEmpty() ? QString() : rest.left(rest.lastIndexOf(u'|'));
    if (code == QLatin1String("19")) {
        const int number = IntOr(argument, 0);
        for (const QString &sound : SoundsOfNumber(svc_.POIs->TIMBestanden(), number))
            svc_.POIs->Afspelen(sound, number);
    } else if (code == QLatin1String("24")) {
        svc_.MainWindow->SetTimerTag(QStringLiteral("TimerGeluidAfspelen"), 0);
        svc_.POIs->Afspelen(QString(), -1);
    } else if (code == QLatin1String("16")) {
        PrintMap();
    } else if (code == QLatin1String("6")) {
        if (svc_.Online->PrintWindowAvailable(ServicesOnline::PrintCommand::Print))
            svc_.Online->ShowFormPrintRoute(true, false);
    } else if (code == QLatin1String("8")) {
        if (svc_.Online->PrintWindowAvailable(ServicesOnline::PrintCommand::RoadBook))
            svc_.Online->ShowFormPrintRoute(false, false);
    } else if (code == QLatin1String("23")) {
        if (vexa_.CurrentFormMaps)
            vexa_.CurrentFormMaps->SpeedButton21.Enabled = true;
    } else if (code == QLatin1String("22")) {
        StreetViewFullScreen(rest);
    } else if (code == QLatin1String("20")) {
        CopyPosition(argument);
    }
}

void MapRequestEvents::CopyPosition(const QString &argument)
{
    bool ok = false;
    const int row = argument.toInt(&ok);
    const TFormMaps *form = vexa_.CurrentFormMaps;
    if (!ok || !form || row < 0 || row >= form->ListView1.Count())
        return;
    const bool dms = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("DisplayDMS"), 0) == 1;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(ClipboardPosition(form->ListView1.Items(row).Caption, dms));
}

void MapRequestEvents::StreetViewFullScreen(const QString &argument)
{
    const QString path = PadDocCaption + QStringLiteral("SVData.txt");
    if (!SaveFileInProperFormat(path, QStringLiteral("*|") + argument + QStringLiteral("*|") + kReqCrLf, 2)) {
        ReqReportFileError(FileError(path, QStringLiteral("Cannot create file")));
        return;
    }
    const auto removeData = qScopeGuard([&] { DeleteFileIfExists(path); });
    // The window disables the main window while it shows.
    svc_.MainWindow->ShowStreetView();
}

// --- Map print -------------------------------------------------------------

// The picture of the document's map, saved as "VexaPrintRoute.bmp" for the
// print window; false (reported) when there is none to save.
TFormMaps *MapRequestEvents::PrintTab(int tab) const
{
    const int index = vexa_.PageControl1.IndexOfTab(tab);
    return index < 0 ? nullptr : vexa_.PageControl1.Pages[index].Form;
}

bool MapRequestEvents::WaitForPrintTab(int tab, const std::function<bool(TFormMaps &)> &ready)
{
    // The pump is busy with the print request, so the wait reads the page's
    // fields itself. The tab is looked up afresh at each look, since the
    // user may close it meanwhile.
    QElapsedTimer sinceLook;
    bool gone = false;
    const bool done = WaitUntil(
        [&] {
            if (gone)
                return true;
            if (sinceLook.isValid() && sinceLook.elapsed() < kReqPrintPollMs)
                return false;
            sinceLook.start();
            TFormMaps *form = PrintTab(tab);
            gone = !form;
            return gone || ready(*form);
        },
        printWaitMs);
    return done && !gone;
}

bool MapRequestEvents::PreparePrintBuffer(int tab)
{
    const QString path = PadDocCaption + QStringLiteral("VexaPrintRoute.bmp");
    // A picture of an earlier print must not pass for this one.
    DeleteFileIfExists(path);
    // The controls on the map (zoom buttons, the insert choice, the note on
    // missing tiles) are no part of the print: the page hides them and says
    // when the map without them is painted. A page that does not say so in
    // time is taken as it stands.
    QImage shown;
    if (TFormMaps *form = PrintTab(tab)) {
        if (QWidget *host = form->CEFWindowParent1)
            shown = host->grab().toImage();
        mySetFieldValue(form->MapPage(), QStringLiteral("thisaction"), QStringLiteral("printmap_1"));
    }
    WaitForPrintTab(tab, [](TFormMaps &form) {
        return myGetFieldValue(form.MapPage(), QStringLiteral("printready")) == QLatin1String("1");
    });
    // The picture is taken once the window shows the map without its
    // controls: a grab at once may still hold the frame before.
    QImage picture;
    QElapsedTimer sinceLook;
    WaitUntil(
        [&] {
            if (sinceLook.isValid() && sinceLook.elapsed() < kReqPrintFramePollMs)
                return false;
            sinceLook.start();
            TFormMaps *form = PrintTab(tab);
            QWidget *host = form ? form->CEFWindowParent1 : nullptr;
            picture = host ? host->grab().toImage() : QImage();
            return picture.isNull() || picture != shown;
        },
        kReqPrintFrameWaitMs);
    if (TFormMaps *form = PrintTab(tab))
        mySetFieldValue(form->MapPage(), QStringLiteral("thisaction"), QStringLiteral("printmap_0"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (picture.isNull() || !picture.save(&buffer, "BMP") ||
        !platform::WriteFileAtomically(path, bytes, &error)) {
        ReqReportFileError(FileError(path, QStringLiteral("Cannot create file")));
        return false;
    }
    return true;
}

void MapRequestEvents::PrintMap()
{
    TFormMaps *form = vexa_.CurrentFormMaps;
    if (!form)
        return;
    const bool withoutMarkers = form->SpeedButton10.Tag == 2;
    if (withoutMarkers)
        form->SpeedButton10.Tag = 0;
    // Nothing is prepared for a print window that is not there.
    if (!svc_.Online->PrintWindowAvailable(ServicesOnline::PrintCommand::PrintMap))
        return;
    if (withoutMarkers) {
        PrintMapWithoutMarkers();
        return;
    }
    if (PreparePrintBuffer(form->Tag))
        svc_.Online->ShowFormPrintRoute(false, true);
}

void MapRequestEvents::PrintMapWithoutMarkers()
{
    // Parks the marker files; they come back on every way out.
    for (const char *marker : kReqMarkerFiles) {
        DeleteFileIfExists(ReqMarkerPath(marker, true));
        QFile::rename(ReqMarkerPath(marker, false), ReqMarkerPath(marker, true));
    }
    const auto markersBack = qScopeGuard([&] {
        for (const char *marker : kReqMarkerFiles)
            QFile::rename(ReqMarkerPath(marker, true), ReqMarkerPath(marker, false));
        svc_.MainWindow->ReadRecentFilesMenu();
    });

    const QString itinerary = PadDocCaption + QStringLiteral("VexaPrintRoute.itn");
    svc_.RouteFiles->SaveITN(itinerary, true, false);
    const auto removeItinerary = qScopeGuard([&] { DeleteFileIfExists(itinerary); });
    const TFormMaps *before = vexa_.CurrentFormMaps;
    if (!svc_.RouteFiles->BestandOpenenInTab(itinerary) || !vexa_.CurrentFormMaps ||
        vexa_.CurrentFormMaps == before)
        return;
    const int tab = vexa_.CurrentFormMaps->Tag;
    auto removeTab = qScopeGuard([&] { svc_.MainWindow->RemoveTab(tab); });

    // The temporary page's readiness signals: the calculation state that
    // enables its print button, then the end of its loading cover.
    const bool ready =
        WaitForPrintTab(tab, [&](TFormMaps &form) {
            const QString state = myGetFieldValue(form.MapPage(), QStringLiteral("myButtonsField2"));
            if (!state.isEmpty() && state.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
                mySetFieldValue(form.MapPage(), QStringLiteral("myButtonsField2"), QString());
                ApplyCalculationState(vexa_, form, state, false);
            }
            return form.SpeedButton10.Enabled;
        }) &&
        WaitForPrintTab(tab, [&](TFormMaps &form) {
            if (myGetFieldValue(form.MapPage(), QStringLiteral("panelWait")) != QLatin1String("1"))
                return false;
            mySetFieldValue(form.MapPage(), QStringLiteral("panelWait"), QString());
            form.PanelWait.Visible = false;
            form.TimerPanelWait.Enabled = false;
            return true;
        });
    DeleteFileIfExists(itinerary);
    if (!ready || !PrintTab(tab)) {
        myMessageBox(QStringLiteral("The map could not be prepared for printing."), MsgBox::IconWarning);
        return;
    }
    const bool pictured = PreparePrintBuffer(tab);
    removeTab.dismiss();
    svc_.MainWindow->RemoveTab(tab);
    if (pictured)
        svc_.Online->ShowFormPrintRoute(false, true);
}

// --- Field requests --------------------------------------------------------

void MapRequestEvents::StreetView1(MapEventPage &, const QString &position)
{
    QString lat, lon;
    if (!ReqLatLon(position, &lat, &lon))
        return;
    ShellOpen(MapProviderWebMapPrefix() + QStringLiteral("?q=&layer=c&cbll=") + lat + u',' + lon);
}

void MapRequestEvents::PrepNewTip(MapEventPage &, const QString &value, const QString &position)
{
    if (value == QLatin1String("1")) {
        // The user left the map: the new-tip mode ends.
        if (!svc_.MainWindow->IsForegroundWindow() || vexa_.ModalWindowActive == 1)
            svc_.Planning->StopNewTip();
        return;
    }
    if (value != QLatin1String("2"))
        return;
    svc_.Planning->StopNewTip();
    vexa_.myLatLng = position;
    vexa_.myTPoint = svc_.MainWindow->CursorPos();
    svc_.MainWindow->Map_M_NewVexaTipClick();
}

void MapRequestEvents::SearchResults(MapEventPage &page, const QString &hits)
{
    svc_.Planning->ShowFormSearchResults(ReadSearchResults(hits));
    // What the user chose in the window: "searchaction" was cleared before it
    // opened.
    if (!page.Read(QStringLiteral("searchaction")).isEmpty())
        page.Write(QStringLiteral("thisaction"), QStringLiteral("show_search_result"));
}

void MapRequestEvents::HotelBookSite(MapEventPage &, const QString &address)
{
    const QString host = QUrl(vexa_.BookingComURL).host();
    const QString page = BookingAddress(address, host, vexa_.BookingComAID);
    if (!ShellOpen(page))
        SayWebPageNotOpened(page);
}

void MapRequestEvents::RecommendTip(MapEventPage &, const QString &tip, const QString &title,
                                    const QString &label)
{
    svc_.Online->ShowFormRecommendationAt(svc_.MainWindow->CursorPos(), DecodeTipText(tip), title, label);
}

void MapRequestEvents::MyHotel(MapEventPage &, const QString &hotel)
{
    if (svc_.POIs->ShowFormHotel(hotel))
        svc_.Online->BoekHotel(QString());
}

void MapRequestEvents::BookMyHotel(MapEventPage &, const QString &position, const QString &name)
{
    svc_.MainWindow->ShowBusyMsgSaying(BusyHotelsText());
    const auto closeBusy = qScopeGuard([&] { svc_.MainWindow->ShowBusyMsg(false); });
    svc_.Online->BookThisHotel(position, name);
}

void MapRequestEvents::FindVexaTip(MapEventPage &, const QString &position)
{
    QString shown = position;
    if (vexa_.PanelLat.Tag == 1) {
        const qsizetype comma = position.indexOf(u',');
        const QString lat = (comma < 0 ? position : position.left(comma)).trimmed();
        const QString lon = (comma < 0 ? QString() : position.mid(comma + 1)).trimmed();
        shown = ConvertToDMS(lat, 0) + QStringLiteral(", ") + ConvertToDMS(lon, 1);
    }
    svc_.Online->ShowFormVexaTipsAt(position, shown);
}

/*
 * Shows one row of the route library on the preview page's map and fetches its country and
 * description. Display gets the row's file; ReadThisFile or GetCountry then fills ListView2 with
 * the point lines, stores the local path in lastFile_ and settles paintMap. DisplayOnMap comes
 * after them because it sends the lines of ListView2 to the page and PoiIcon works from lastFile_.
 * Describe stands apart from this path: it writes a small page of its own and returns its path.
 */
#include "LibraryPreview.h"

#include "LibraryPages.h"
#include "RouteLibrary.h"

#include "FieldPage.h"
#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "FileFormats.h"
#include "InetFile.h"
#include "LibraryFiles.h"
#include "OsWrappers.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "ZipArchive.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

#include <system_error>

namespace {

// Expects a path whose ending has four characters with its dot: "Tour.ov2" with ".bmp" gives
// "Tour.bmp".
QString WithEnding(const QString &path, const char *ending)
{
    return path.left(path.size() - 4) + QLatin1String(ending);
}

// Defined by exclusion, so a layer added later counts as a device until it is named here. Drive
// rows are read straight from their path, like computer rows.
bool IsDeviceRow(const LibraryRow &row)
{
    return row.layer != LibraryLayer::Website && row.layer != LibraryLayer::Computer &&
           row.layer != LibraryLayer::Drive;
}

// Appends to the list without clearing it; ReadFile has emptied both lists before it calls this.
void CopyLines(const QStringList &from, TListView &to)
{
    to.Reserve(int(from.size()));
    for (const QString &line : from)
        to.Add().Caption = line;
}

QStringList Lines(const TListView &list)
{
    QStringList lines;
    lines.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        lines.append(list.Items(i).Caption);
    return lines;
}

} // namespace

LibraryPreview::LibraryPreview(FormVexaState &state, Services &services, RouteLibrary &library)
    : state_(state), services_(services), library_(library)
{
}

// --- Display ----------------------------------------------------------------

bool LibraryPreview::Display(int index)
{
    if (index < 0 || index >= library_.rows.size())
        return false;
    // A copy, because rows is written to below while row is still in use.
    const LibraryRow row = library_.rows.at(index);
    if (row.layer == LibraryLayer::Website) {
        QString file;
        // True from Display means that the map was addressed, not that the file was readable:
        // after a failed read DisplayOnMap still runs and puts the page in its "basic" state.
        if (PadDocCaption.isEmpty() || !library_.DownloadWebFile(row, PadDocCaption, &file))
            return false;
        paintMap = ReadThisFile(row, file);
        DisplayOnMap(&row, paintMap);
        return true;
    }
    if (!RowFileExists(row))
        return false;
    // A device file that cannot be fetched is treated as gone: the map stays
    // as it was.
    if (IsDeviceRow(row)) {
        QString fetched;
        if (library_.FetchDeviceFile(row, &fetched).isEmpty())
            return false;
    }
    // With a known country the file is only read. Otherwise GetCountry reads it as part of the
    // lookup and sets paintMap itself, so ReadThisFile is not needed on that path.
    if (row.country != UnknownCountry()) {
        paintMap = ReadThisFile(row, row.path);
        DisplayOnMap(&row, paintMap);
        return true;
    }
    library_.rows[index].country = GetCountry(row, row.path);
    DisplayOnMap(&row, paintMap);
    return true;
}

bool LibraryPreview::RowFileExists(const LibraryRow &row)
{
    ServicesNavigator &nav = *services_.Navigator;
    switch (row.layer) {
    case LibraryLayer::Website:
        // Not checked here: for a website row the download in Display shows whether the file is
        // there.
        return true;
    case LibraryLayer::Handheld:
        return nav.PDA_FileExists(row.path.mid(3));
    case LibraryLayer::GarminMtp:
        return nav.WPD_FileExists(lblGarminCaption, row.path);
    case LibraryLayer::PhoneApp:
        return nav.WPD_FileExists(state_.lblDevIdCaption, row.path);
    case LibraryLayer::Network:
        return nav.NAV3_FileExists(row.path, false);
    case LibraryLayer::Cloud:
        return nav.Nav4_FileExists(row.path);
    case LibraryLayer::Computer:
    case LibraryLayer::Drive:
        break;
    }
    // Reached by computer and drive rows only; a folder of that name does not count as the file.
    return QFileInfo(row.path).isFile();
}

QString LibraryPreview::FetchRowFile(const LibraryRow &row)
{
    if (!IsDeviceRow(row))
        return row.path;
    QString target;
    // The local path comes back through target, while the return value of FetchDeviceFile only
    // tells success from failure. Callers take an empty path as "not fetched".
    return library_.FetchDeviceFile(row, &target).isEmpty() ? QString() : target;
}

// --- Reading ----------------------------------------------------------------

LibraryPreview::Read LibraryPreview::ReadFile(const QString &file, bool clearTracks)
{
    ListView2.Clear();
    ListView3.Clear();
    const QString ending = file.right(4).toLower();
    static const QStringList endings{".vxr", ".vxp", ".ov2", ".gpi", ".csv", ".itn", ".gpx", ".kml", ".kmz"};
    // Tested before the file is looked at, so an ending the preview cannot read gives Empty rather
    // than Failed. ReadThisFile accepts Empty, GetCountry does not.
    if (!endings.contains(ending))
        return Read::Empty;
    // The same check as File > Open: a huge file would hold the window up
    // for minutes and take gigabytes.
    if (!services_.RouteFiles->ReadableFileCheck(file))
        return Read::Failed;
    bool read = false;
    if (ending == u".vxr") {
        read = services_.RouteFiles->ImportVXR(file, ListView2, ListView3);
    } else if (IsPoiEnding(ending)) {
        QStringList names, lines;
        read = services_.RouteFiles->ImportPOI2(file, &names, &lines, nullptr);
        CopyLines(lines, ListView2);
        CopyLines(names, ListView3);
    } else if (ending == u".itn") {
        read = services_.RouteFiles->ImportITN(file, ListView2, ListView3, nullptr);
    } else if (ending == u".gpx") {
        // ReadThisFile asks for this reset, GetCountry does not. A failed import sets the value to
        // 0 in both cases.
        if (clearTracks)
            state_.myTracksRead = 0;
        read = services_.RouteFiles->ImportGPX(file, ListView2, ListView3, nullptr, false);
        if (!read)
            state_.myTracksRead = 0;
    } else if (ending == u".kml") {
        read = services_.Formats->Read(FileFormatRow(".kml"), file, &ListView2, &ListView3, nullptr) == 1;
    } else if (ending == u".kmz") {
        read = services_.Formats->Read(FileFormatRow(".kmz"), file, &ListView2, &ListView3, nullptr) == 1;
    } else {
        return Read::Empty;
    }
    // An import that succeeds without yielding a point counts as failed, so Points guarantees that
    // ListView2 has a first item.
    if (!read || ListView2.Count() == 0)
        return Read::Failed;
    return Read::Points;
}

bool LibraryPreview::ReadThisFile(const LibraryRow &row, const QString &file)
{
    ListView2.Clear();
    ListView3.Clear();
    // For a device row the file argument is ignored and the fetched local copy is read. The path
    // is kept because PoiIcon later looks for the picture in or beside this file.
    lastFile_ = IsDeviceRow(row) ? FetchRowFile(row) : file;
    if (lastFile_.isEmpty())
        return false;
    // Empty passes as valid here: the page then gets point data without points instead of the
    // "basic" action.
    return ReadFile(lastFile_, true) != Read::Failed;
}

// --- The map ----------------------------------------------------------------

QString LibraryPreview::PoiIcon(const LibraryRow &row)
{
    // An empty result means no icon; DisplayOnMap then clears the page's "image" field and does
    // not wait for it.
    if (PadDocCaption.isEmpty() || lastFile_.isEmpty())
        return {};
    const QString kind = row.type.toLower();
    QByteArray bytes;
    QString name;
    // A "vxp" file is opened as a zip archive that carries its own bitmap; the other kinds take
    // theirs from outside the file.
    if (kind == u"vxp") {
        const QString extracted = ExtractBMPFromZip(lastFile_, PadDocCaption + QStringLiteral("TomTom/"));
        if (extracted.isEmpty())
            return {};
        if (platform::ReadSmallFile(extracted, 16 * 1024 * 1024, &bytes) != platform::ReadResult::Read)
            return {};
        name = QFileInfo(lastFile_).fileName();
    } else {
        // The picture beside the file (fetched with it from a device), else
        // the current POI icon.
        const QString beside = WithEnding(lastFile_, ".bmp");
        const QImage current = state_.CurrentFormMaps ? state_.CurrentFormMaps->ImagePOI.Picture : QImage();
        bytes = PoiIconFileBytes(beside, current);
        name = QFileInfo(beside).fileName();
    }
    if (bytes.isEmpty() || name.isEmpty() || !platform::WriteFileAtomically(PadDocCaption + name, bytes))
        return {};
    return name;
}

void LibraryPreview::DisplayOnMap(const LibraryRow *row, bool validFile)
{
    // Set again only at the very end, so it stays empty when there is no page or nothing valid to
    // show.
    shownName.clear();
    if (!page)
        return;
    if (!validFile || !row) {
        page->mySetFieldValue(QStringLiteral("thisaction"), QStringLiteral("basic"));
        return;
    }
    const QString kind = row->type.toLower();
    QString icon;
    if (kind == u"vxp" || kind == u"ov2" || kind == u"gpi") {
        page->mySetFieldValue(QStringLiteral("wpImage"), QStringLiteral("0"));
        page->mySetFieldValue(QStringLiteral("type"), QStringLiteral("1"));
        icon = PoiIcon(*row);
        page->mySetFieldValue(QStringLiteral("image"), icon);
    } else {
        page->mySetFieldValue(QStringLiteral("wpImage"),
                              QString::number(GetMyProfileInt(QStringLiteral("Options"),
                                                              QStringLiteral("MWaypoints"), 0)));
        page->mySetFieldValue(QStringLiteral("type"), QStringLiteral("0"));
    }

    QStringList lines = Lines(ListView2);
    if (state_.myTracksRead == 1)
        state_.myTracksRead = 0;
    // Length and count are taken from the full list before the thinning changes it. A track of 40
    // km with 900 points is cut to 40 points; one of 8 km is left whole.
    if (ThinPreviewPoints(lines, PreviewMaximum(PreviewKilometres(lines), int(lines.size()))))
        QApplication::beep();
    page->mySetFieldValue(QStringLiteral("frmContent_1"), PreviewPageData(lines));
    // Set after the points, type and icon, so that these are in place when the page sees the
    // action.
    page->mySetFieldValue(QStringLiteral("thisaction"), QStringLiteral("Vexa_libs.txt"));

    // The page clears "image" once it has the icon; the copy goes then, or
    // when the page does not answer within the bound.
    if (!icon.isEmpty()) {
        ProcessMessagesPause pause;
        const int seconds = GetMyProfileInt(QStringLiteral("Library"), QStringLiteral("ImageWaitSeconds"), 10);
        // A page that has gone ends the wait too. The bound is in milliseconds: the default of 10
        // seconds gives 10000, and a negative setting counts as 0.
        WaitUntil([this] { return !page || page->myGetFieldValue(QStringLiteral("image")).isEmpty(); },
                  std::max(0, seconds) * 1000);
        platform::RemoveLeftover(PadDocCaption + icon);
    }
    shownName = row->name;
}

// --- Country ----------------------------------------------------------------

QString LibraryPreview::GetCountry(const LibraryRow &row, const QString &file)
{
    ListView2.Clear();
    ListView3.Clear();
    // Stays false on each early return, so Display shows no points for a file that could not be
    // fetched or read.
    paintMap = false;
    const QString unknown = UnknownCountry();
    lastFile_ = IsDeviceRow(row) ? FetchRowFile(row) : file;
    if (lastFile_.isEmpty() || ReadFile(lastFile_, false) != Read::Points)
        return unknown;
    TPointLine first;
    // The first point alone decides the country, even for a route that crosses a border.
    if (!ReadPointLine(ListView2.Items(0).Caption, &first))
        return unknown;
    const QString position = TomTom2Google(first.Lat) + u',' + TomTom2Google(first.Lon);
    const QString place = services_.Online->GetMyCountryName(position);
    // Set whatever the lookup answered: the points are readable, so the map can be drawn even if
    // the country stays unknown.
    paintMap = true;
    return CountryFromPlace(place, unknown);
}

QString LibraryPreview::ExtractBMPFromZip(const QString &zipFile, const QString &zipTo)
{
    ZipArchive zip;
    // The order matters: the target folder is made only once the archive has been opened.
    if (QFileInfo(zipFile).isFile() && zip.open(zipFile) &&
        platform::MakeFolder(zipTo, platform::NewFile::Private)) {
        const QStringList names = zip.entryNames();
        for (int i = 0; i < names.size(); ++i) {
            // Links are passed over and the search goes on. The first real bitmap entry decides:
            // if its name is refused or it cannot be extracted, no later one is tried.
            if (!names.at(i).endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) || zip.isLink(i))
                continue;
            if (IsSafeEntryName(names.at(i)) && zip.extract(i, zipTo))
                return QDir(zipTo).filePath(names.at(i));
            break;
        }
    }
    zip.close();
    // Every failure above ends here, from a missing archive to one without a bitmap, and gives the
    // same message and an empty path.
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M22"),
                         QStringLiteral("This file does not have a valid format\r\nor it does not contain any "
                                        "useful data!")),
                 MsgBox::IconInformation);
    return {};
}

// --- Description ------------------------------------------------------------

QString LibraryPreview::Describe(const LibraryRow &row)
{
    const QString base = state_.lblInternetPagina.Caption;
    if (base.isEmpty() || PadDocCaption.isEmpty())
        return {};
    const QString pageName = GetThisCountry(row.country);
    // The page name comes from the row's country and becomes part of a local path, so it must pass
    // as a plain file name first.
    const QString safeName = LibrarySafeFileName(pageName + QStringLiteral(".html"));
    const QString language = GetMyProfileString(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en"));
    if (safeName.isEmpty() || PrivateRunFolder().isEmpty())
        return {};
    const QString local = QDir(PrivateRunFolder()).filePath(safeName);
    // For language "en" and the country "Great Britain" the address ends in
    // "download/en_britain.html".
    const QString address = base + QStringLiteral("download/") +
                            QString::fromLatin1(QUrl::toPercentEncoding(language + u'_' + pageName)) +
                            QStringLiteral(".html");
    // A system error during the download is treated like a refused one: there is no description to
    // show, and nothing reaches the caller as an exception.
    try {
        if (!TFormOptionsBase::GetInetFile(address, local, true, SmallFileLimit))
            return {};
    } catch (const std::system_error &) {
        return {};
    }
    // One country page serves many routes, so the row's name picks out the part that belongs to
    // this route.
    const QString description = ExtractDescription(OpenFileForText(local), row.name);
    if (description.isEmpty())
        return {};
    const QString target = PadDocCaption + QStringLiteral("description.html");
    if (!platform::WriteFileAtomically(target, QByteArray("\xEF\xBB\xBF") + DescriptionHtml(description).toUtf8()))
        return {};
    return target;
}

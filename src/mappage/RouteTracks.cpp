#include "RouteTracks.h"

#include "Colours.h"
#include "MapEnvironment.h"
#include "MapPageFiles.h"
#include "OptionsLine.h"
#include "PageChannel.h"
#include "PageData.h"
#include "TrackWindow.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "Coordinates.h"
#include "NumberText.h"
#include "OverlayFiles.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QStringConverter>

#include <optional>

int TrackWindowTimeoutMs = kTrackWindowTimeoutMs;

namespace {

const QString kOptionsSection = QStringLiteral("Options");
const QString kLineBreak = QStringLiteral("\r\n");
const QString kBegin = QStringLiteral("*BEGIN_TRACKS*");
const QString kEnd = QStringLiteral("*END_TRACKS*");

TrackWindowRunner &Runner()
{
    static TrackWindowRunner runner;
    return runner;
}

// Decimal degrees of an integer-form coordinate; empty when it is no number,
// so nothing but digits, "-" and "." ever reaches the page.
QString Degrees(const QString &integerForm)
{
    qint32 value = 0;
    if (!ReadInt32Text(TrimBlanks(integerForm), &value))
        return QString();
    return TomTom2Google(QString::number(value));
}

// The text of a page file: UTF-8 (or UTF-16) by its byte-order mark, else the
// ANSI code page. Nothing when it cannot be read.
std::optional<QString> ReadPageText(const QString &fileName)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(fileName, &bytes, MaxOpenFileBytes()) != platform::ReadResult::Read)
        return std::nullopt;
    if (const auto encoding = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*encoding)(bytes);
    return AnsiToString(bytes);
}

// The document windows of the tab strip: each sheet's window whose name is
// "formmaps_" and the sheet's Tag. A visit waits for a page's answer, and
// meanwhile a tab may open or close (a file handed over, the start's empty
// document making room): the strip is walked as it was, and each sheet is
// visited only while it is still open with the same window.
template <typename Visit> void ForEachDocumentWindow(FormVexaState &FormVexa, Visit visit)
{
    const QList<TTabSheet> sheets = FormVexa.PageControl1.Pages;
    for (const TTabSheet &was : sheets) {
        const int index = FormVexa.PageControl1.IndexOfTab(was.Tag);
        if (index < 0)
            continue;
        TTabSheet sheet = FormVexa.PageControl1.Pages[index];
        if (sheet.Form && sheet.Form == was.Form &&
            sheet.Form->Name().toLower() == QStringLiteral("formmaps_") + QString::number(sheet.Tag))
            visit(sheet);
    }
}

// The document window whose point list is list; nullptr for a list of none.
TFormMaps *DocumentOfList(FormVexaState &FormVexa, const TListView &list)
{
    TFormMaps *owner = nullptr;
    ForEachDocumentWindow(FormVexa, [&](TTabSheet &sheet) {
        if (&sheet.Form->ListView1 == &list)
            owner = sheet.Form;
    });
    return owner;
}

// The document window of the active tab, as GetCurrentFormMaps finds it but
// without making it the current one.
TFormMaps *ShownDocument(FormVexaState &FormVexa)
{
    const TTabSheet *sheet = FormVexa.PageControl1.Visible ? FormVexa.PageControl1.ActivePage() : nullptr;
    if (!sheet || !sheet->Form ||
        sheet->Form->Name().toLower() != QStringLiteral("formmaps_") + QString::number(sheet->Tag))
        return nullptr;
    return sheet->Form;
}

void ClearTrack(FormVexaState &FormVexa)
{
    ForgetRoadGeometry(FormVexa, nullptr);
}

} // namespace

QString TrackRequest(const TListView &list)
{
    const QString frame = QStringLiteral("_____");
    QString request = frame + kLineBreak;
    request += QString::number(GetMyProfileInt(kOptionsSection, QStringLiteral("MWalk"), 0)) + u'|' +
               QString::number(GetMyProfileInt(kOptionsSection, QStringLiteral("MAvoidHighways"), 0)) + u'|' +
               QString::number(GetMyProfileInt(kOptionsSection, QStringLiteral("MAvoidTollRoads"), 0)) + u'|' + kLineBreak;
    request.reserve(request.size() + list.Count() * 28);
    for (int i = 0; i < list.Count(); ++i) {
        TPointLine point;
        const QString &line = list.Items(i).Caption;
        const bool read = ReadPointLine(line, &point);
        const int type = GetWPTypeFromWP(line);
        request += (read ? Degrees(point.Lat) : QString()) + u'|' + (read ? Degrees(point.Lon) : QString()) +
                   u'|' + QString::number(type < 0 ? 0 : type) + u'|' + kLineBreak;
    }
    return request + frame + kLineBreak;
}

bool InsertTrackRequest(QString *pageText, const QString &request)
{
    const QString tag = QString::fromLatin1(kTrackRequestTag);
    const qsizetype at = pageText->indexOf(tag);
    if (at < 0)
        return false;
    pageText->insert(at + tag.size(), request);
    return true;
}

QString TrackPageStem(const FormVexaState &FormVexa)
{
    return FormVexa.UseOSM == 1 ? QStringLiteral("Vexa_tracks_OSM") : QStringLiteral("Vexa_tracks_GOO");
}

void SetTrackWindowRunner(TrackWindowRunner runner)
{
    Runner() = std::move(runner);
}

QString getMyTracks(FormVexaState &FormVexa, Services &services, const TListView &list, bool force)
{
    QString result;
    // Tracks are wanted, or the caller (or the route-wide mark) forces them.
    if (!force && FormVexa.ForceMyTracks != 1 && GetMyProfileInt(kOptionsSection, QStringLiteral("UseTracks"), 1) == 0)
        return result;
    // Too large to calculate, or nothing to calculate. The document is
    // the one whose list this is (the backup writes documents that are not
    // shown), else the one shown; the current document stays as it is.
    TFormMaps *current = DocumentOfList(FormVexa, list);
    if (!current)
        current = ShownDocument(FormVexa);
    if (SkipCalculation(FormVexa, current) || list.Count() < 2)
        return result;
    // The document's page may have calculated it already.
    if (current) {
        if (current->SpeedButton18.Down)
            return result;
        if (&list == &current->ListView1) {
            ChromiumBrowser *page = current->MapPage();
            const QString separated = myGetFieldValue(page, QStringLiteral("separatedtracks"));
            if (!separated.isEmpty()) {
                FormVexa.MySeparatedTracks = separated;
                FormVexa.TracksZoeken = 0;
                FormVexa.GPXTracks = separated.left(separated.size() - 1);
                FormVexa.ElevationTracks = myGetFieldValue(page, QStringLiteral("tracks_elevation"));
                FormVexa.ElevationWaypoints = myGetFieldValue(page, QStringLiteral("wp_elevation"));
                return FormVexa.GPXTracks;
            }
        }
    }
    // The backup of the open documents saves without tracks.
    if (FormVexa.MM_File_Save.Tag == 1)
        return result;
    // The provider's track page; without one, or without its form tag,
    // there is no track and no window.
    const std::optional<QString> page = ReadPageText(PadDocCaption + TrackPageStem(FormVexa) + ".html");
    if (!page)
        return result;
    if (!page->contains(QString::fromLatin1(kTrackRequestTag))) {
        ClearTrack(FormVexa);
        return result;
    }
    // The track window computes the track.
    FormVexa.TrackData2Use = TrackRequest(list);
    FormVexa.ProgressBar1Max = list.Count();
    if (Runner())
        Runner()(FormVexa, services);
    else
        RunTrackWindow(FormVexa, services);
    // The search is over.
    FormVexa.TracksZoeken = 0;
    return FormVexa.GPXTracks;
}

QString PrepareTrackPage(FormVexaState &FormVexa)
{
    const QString stem = TrackPageStem(FormVexa);
    std::optional<QString> text = ReadPageText(PadDocCaption + stem + ".html");
    if (!text || !InsertTrackRequest(&*text, FormVexa.TrackData2Use))
        return QString();
    if (!SaveFileInProperFormat(PadDocCaption + stem + "2.html", *text, 1))
        return QString();
    const bool google = FormVexa.UseOSM != 1;
    if (google)
        FormVexa.LibActive = 1;
    QString local;
    try {
        local = Vexa_file_local(FormVexa, stem + '2');
    } catch (...) {
        local.clear();
    }
    if (google)
        FormVexa.LibActive = 0;
    return local;
}

void SearchForTracks(FormVexaState &FormVexa, TrackWindowPoll &window)
{
    // Page reads pump messages: no second poll meanwhile.
    window.SetTimer2(false);
    if (FormVexa.TracksZoeken != 1) {
        window.SetTimer2(true);
        return;
    }
    ChromiumBrowser *page = window.TrackPage();
    bool ok = false;
    const int done = myGetFieldValue(page, QStringLiteral("GPXNum")).trimmed().toInt(&ok);
    window.SetProgress(ok ? done : 0);
    MySleep(100);
    if (myGetFieldValue(page, QStringLiteral("savetracks")) != QLatin1String("0|7|")) {
        window.SetTimer2(true);
        return;
    }
    // Cancelled meanwhile.
    if (FormVexa.TracksZoeken == 2) {
        ClearTrack(FormVexa);
        return;
    }
    FormVexa.TracksZoeken = 0;
    const QString tracks = myGetFieldValue(page, QStringLiteral("GPXtracks"));
    const qsizetype begin = tracks.indexOf(kBegin);
    if (begin >= 0) {
        const qsizetype from = begin + kBegin.size();
        const qsizetype end = tracks.indexOf(kEnd, from);
        FormVexa.GPXTracks = end < 0 ? QString() : tracks.mid(from, end - from);
        FormVexa.ElevationTracks = myGetFieldValue(page, QStringLiteral("tracks_elevation"));
        FormVexa.ElevationWaypoints = myGetFieldValue(page, QStringLiteral("wp_elevation"));
    } else {
        ClearTrack(FormVexa);
    }
    FormVexa.MySeparatedTracks = myGetFieldValue(page, QStringLiteral("separatedtracks"));
    FormVexa.TracksZoeken = 2;
    window.SetTimer2(true);
}

namespace {
bool OtherRoutesShown(const FormVexaState &FormVexa)
{
    return GetMyProfileInt(kOptionsSection, QStringLiteral("OtherRoutesOnMap"), 1) != 0 &&
           FormVexa.PageControl1.Visible;
}
} // namespace

std::optional<QString> OtherTabsRoutes(FormVexaState &FormVexa, TFormMaps *form)
{
    if (!form || !OtherRoutesShown(FormVexa))
        return std::nullopt;
    QString all;
    ForEachDocumentWindow(FormVexa, [&](TTabSheet &sheet) {
        if (sheet.Form == form)
            return;
        // The page of a tab not shown may have been let go: its route is
        // the one its page showed when its tab was left.
        ChromiumBrowser *page = sheet.Form->MapPage();
        const std::optional<QString> left = TracksOfPageLetGo(page);
        const QString separated = left ? *left : myGetFieldValue(page, QStringLiteral("separatedtracks"));
        if (!separated.isEmpty())
            all += QString::number(sheet.Tag) + u'*' + separated + u'|';
    });
    return all;
}

bool GetTracksIfAvailable(FormVexaState &FormVexa, TFormMaps *form, QString track, bool newMap, bool newColour)
{
    if (!form || !OtherRoutesShown(FormVexa))
        return false;
    if (track.isEmpty())
        track = myGetFieldValue(form->MapPage(), QStringLiteral("separatedtracks"));
    const QString action = QStringLiteral("otherTrack_") + QString::number(form->Tag);
    ForEachDocumentWindow(FormVexa, [&](TTabSheet &sheet) {
        if (sheet.Form == form)
            return;
        ChromiumBrowser *other = sheet.Form->MapPage();
        const QString own = QString::number(sheet.Form->Tag);
        mySetFieldValue(other, QStringLiteral("trackFromOtherTab"),
                        track.isEmpty() ? own + QStringLiteral("**") : own + u'*' + track);
        mySetFieldValue(other, QStringLiteral("thisaction"), action);
    });
    if (newMap) {
        const QString all = OtherTabsRoutes(FormVexa, form).value_or(QString());
        ChromiumBrowser *own = form->MapPage();
        mySetFieldValue(own, QStringLiteral("tracksFromAllTabs"), all);
        if (newColour) {
            mySetFieldValue(own, QStringLiteral("myOtherRouteColor"),
                            GetMyProfileString(kOptionsSection, QStringLiteral("OtherRoutesColor"),
                                               QLatin1String(DefaultOtherRoutesColor)));
            mySetFieldValue(own, QStringLiteral("myOtherRouteBrightness"),
                            QString::number(GetMyProfileInt(kOptionsSection, QStringLiteral("OtherRoutesBrightness"), 5)));
            mySetFieldValue(own, QStringLiteral("myOtherRouteWeight"),
                            QString::number(GetMyProfileInt(kOptionsSection, QStringLiteral("OtherRoutesWeight"), 5)));
            mySetFieldValue(own, QStringLiteral("thisaction"), QStringLiteral("allOtherTracksWithNewColor"));
        } else {
            mySetFieldValue(own, QStringLiteral("thisaction"), QStringLiteral("allOtherTracks"));
        }
    }
    return true;
}

void RemoveOtherTracks(FormVexaState &FormVexa, TFormMaps *form)
{
    if (!form || !FormVexa.PageControl1.Visible)
        return;
    const QString action = QStringLiteral("removeTrack_") + QString::number(form->Tag);
    ForEachDocumentWindow(FormVexa, [&](TTabSheet &sheet) {
        if (sheet.Form != form)
            mySetFieldValue(sheet.Form->MapPage(), QStringLiteral("thisaction"), action);
    });
}

void repaintPermanentRoutes(FormVexaState &FormVexa)
{
    TFormMaps *current = FormVexa.CurrentFormMaps;
    if (!FormVexa.PageControl1.Visible || !current)
        return;
    current->lblPermanentRoutes.Tag = 0;
    ChromiumBrowser *page = current->MapPage();
    if (GetMyProfileInt(kOptionsSection, QStringLiteral("MTracksDisplay"), 1) != 1) {
        mySetFieldValue(page, QStringLiteral("permanentroutes"), QString());
        mySetFieldValue(page, QStringLiteral("thisaction"), QStringLiteral("redoPermanentRoutes_0"));
        return;
    }
    // The folder is made when missing; a name holding "|" would split in
    // two on the page, so it is left out.
    QString names;
    for (const QString &name : OverlayTrackNames()) {
        if (!name.contains(u'|'))
            names += name + u'|';
    }
    mySetFieldValue(page, QStringLiteral("tracksColor"),
                    GetMyProfileString(kOptionsSection, QStringLiteral("TracksColor"), QStringLiteral("#000000")));
    mySetFieldValue(page, QStringLiteral("tracksBrightness"),
                    QString::number(GetMyProfileInt(kOptionsSection, QStringLiteral("TracksBrightness"), 5)));
    getAllPermanentTracks(FormVexa);
    mySetFormValue(page, QStringLiteral("frmContent_PRF"), FormVexa.allPermanentTracksContent);
    mySetFieldValue(page, QStringLiteral("permanentroutes"), names);
    mySetFormValue(page, QStringLiteral("frmContent_RouteColors"), RouteColors());
    mySetFieldValue(page, QStringLiteral("thisaction"), QStringLiteral("redoPermanentRoutes_1"));
}

#include "PageData.h"

#include "Browser.h"
#include "MapEnvironment.h"
#include "NewOptions.h"
#include "OptionsLine.h"
#include "PageChannel.h"

#include "PointLine.h"
#include "RouteTracks.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Extra.h"
#include "OverlayFiles.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "StageLog.h"
#include "TextFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

const QLatin1String kCrLf("\r\n");
const QLatin1String kFrame("_____");
// The hand-over asks the page every 25 ms whether it is ready: points reach
// a page soon after it reports "mapLoaded". Each question is one channel
// exchange, bounded as every other one.
constexpr int kPagePollMs = 25;

// A name as one field of one line: the markup entities turned into their
// characters and every line break into a blank, so the name cannot end its
// line early.
QString PageName(const QString &name)
{
    QString text = BijzondereTekensOmZetten(name, true);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString PointLines(const TFormMaps &form)
{
    QString data = kFrame + kCrLf;
    for (int i = 0; i < form.ListView1.Count(); ++i) {
        const int type = GetWPTypeFromWP(form.ListView1.Items(i).Caption);
        data += TomTom2Google(myLatFromWP) + u'|' + TomTom2Google(myLonFromWP) + u'|' +
                PageName(myNameFromWP) + u'|' + QString::number(type) + u'|' + kCrLf;
    }
    return data + kFrame;
}

// The picture an overlay's points are drawn with, as the page reaches it
// from the data folder: the overlay's PNG, else its bitmap; empty when it
// has neither.
QString OverlayIcon(const QString &folder, const QString &name)
{
    for (const QLatin1String ending : {QLatin1String(".png"), QLatin1String(".bmp")}) {
        const QString file = folder + name + u'/' + name + ending;
        if (QFileInfo::exists(file))
            return QDir(PadDocCaption).relativeFilePath(file);
    }
    return {};
}

// One overlay block a name of the list: a line break, "=====" and the
// overlay's icon with a line break when it has one, the overlay's text
// ending in exactly one line break, and "_____". Names without a text are
// skipped; a missing list adds nothing.
QString OverlayBlocks(const QString &listFile, const QString &folder)
{
    QString blocks;
    for (const QString &name : ReadOverlayNameList(listFile)) {
        const QString file = folder + name + QStringLiteral(".txt");
        if (!QFile::exists(file))
            continue;
        QString text = OpenFileForText(file);
        if (!text.endsWith(kCrLf))
            text += kCrLf;
        else if (text.endsWith(kCrLf + kCrLf))
            text.chop(2);
        const QString icon = OverlayIcon(folder, name);
        blocks += kCrLf;
        if (!icon.isEmpty())
            blocks += QStringLiteral("=====") + icon + kCrLf;
        blocks += text + kFrame;
    }
    return blocks;
}

bool SettingOn(const char *key)
{
    return GetMyProfileInt(QStringLiteral("Options"), QLatin1String(key), 1) == 1;
}

// The window still shows the tab it was opened for.
bool StillOpen(const FormVexaState &FormVexa, const TFormMaps *form, int tabNumber)
{
    const int index = FormVexa.PageControl1.IndexOfTab(tabNumber);
    return index >= 0 && FormVexa.PageControl1.Pages[index].Form == form;
}

} // namespace

QString getAllPermanentTracks(FormVexaState &FormVexa)
{
    FormVexa.allPermanentTracksContent.clear();
    const QStringList names = OverlayTrackNames();
    if (!QDir(OverlayTracksFolder()).exists())
        return {};
    QString line;
    for (const QString &name : names) {
        line += name + u'|';
        FormVexa.allPermanentTracksContent +=
            QStringLiteral("^^^^") + name + QStringLiteral("~~") +
            OpenFileForText(OverlayTracksFolder() + name + QStringLiteral(".txt"));
    }
    if (!names.isEmpty())
        FormVexa.allPermanentTracksContent += QStringLiteral("^^^^");
    return kCrLf + kFrame + kCrLf + QStringLiteral("+++++") + kCrLf + line + kCrLf +
           QStringLiteral("+_+_+end") + kCrLf;
}

void MaakDataBestand(FormVexaState &FormVexa, const TFormMaps &form)
{
    const int n = form.Tag;
    FormVexa.growPerTabArrays(n);

    QString data = PointLines(form);
    const QString pois = OverlayPoisFolder();
    if (SettingOn("MPOIsDisplay"))
        data += OverlayBlocks(UserPoiOverlayList(), pois);
    data += OverlayBlocks(ServerPoiOverlayList(), pois);
    if (FormVexa.lblTIM.Tag == 2)
        data += OverlayBlocks(TouristInfoPoiOverlayList(), PoiOverlaysFolder(PoiOverlayPlace::TouristInfo));

    FormVexa.allPermanentTracksContent.clear();
    if (SettingOn("MTracksDisplay"))
        data += getAllPermanentTracks(FormVexa);
    if (!data.endsWith(kCrLf))
        data += kCrLf;
    FormVexa.PerTab[n].NewFileContent = data;
}

void RepaintMap(FormVexaState &FormVexa, Services &services, TFormMaps &form, int mode, int calculate)
{
    TFormMaps *current = FormVexa.CurrentFormMaps;
    if (current) {
        current->TimerHideBrowser.Enabled = true;
        current->PanelHideBrowser.Visible = true;
    }
    MaakOptTaalBestand(FormVexa, services, form, calculate);
    MaakDataBestand(FormVexa, form);

    ChromiumBrowser *page = current ? current->MapPage() : nullptr;
    auto write = [&](const char *field, const QString &text) {
        mySetFieldValue(page, QLatin1String(field), text);
    };
    write("mycalc", QString::number(calculate));

    const int n = form.Tag;
    TTabEntries &entries = FormVexa.PerTab[n];
    if (mode == REPAINT_WORLD) {
        write("mylat", QStringLiteral("0"));
        write("mylon", QStringLiteral("0"));
        write("myzoom", QStringLiteral("2"));
        write("thisaction", QStringLiteral("repaintmap"));
    } else if (mode == REPAINT_OPTIONS) {
        write("thisaction", QStringLiteral("repaintmapwithoptions"));
    } else if (mode == REPAINT_KEEP_VIEW || mode == REPAINT_KEEP_VIEW_PASTE) {
        if (entries.myLats.isEmpty() && IsPageVerified(page)) {
            TMapView view;
            if (ParseLatLonZoom(myGetFieldValue(page, QStringLiteral("latlonzoom")), &view)) {
                entries.myLats = view.lat;
                entries.myLons = view.lon;
                entries.myZooms = view.zoom;
            }
        }
        const bool given = !entries.myLats.isEmpty();
        write("mylat", given ? entries.myLats : QStringLiteral("0"));
        write("mylon", given ? entries.myLons : QStringLiteral("0"));
        write("myzoom", given ? entries.myZooms : QStringLiteral("2"));
        write("thisaction", mode == REPAINT_KEEP_VIEW_PASTE
                                ? QStringLiteral("repaintmapwithdisplayafterpaste")
                                : QStringLiteral("repaintmapwithdisplay"));
        FormVexa.doRepaintOtherTracks = 1;
    }

    for (int tab = 0; tab < FormVexa.PerTab.length(); ++tab) {
        FormVexa.PerTab[tab].myLats.clear();
        FormVexa.PerTab[tab].myLons.clear();
        FormVexa.PerTab[tab].myZooms.clear();
    }
}

namespace {
// The pages of tabs not shown that keep their document, the one left last
// first.
QList<QPointer<ChromiumBrowser>> &KeptHiddenPages()
{
    static QList<QPointer<ChromiumBrowser>> pages;
    return pages;
}

// Lets the hidden pages beyond the ones kept go, the one left longest ago
// first.
void LetGoBeyondKept(QList<QPointer<ChromiumBrowser>> &kept)
{
    while (kept.size() > kKeptHiddenPages) {
        if (ChromiumBrowser *older = kept.takeLast()) {
            // The other tabs draw its route as it shows it now.
            older->leftTracks = myGetFieldValue(older, QStringLiteral("separatedtracks"));
            older->letGo();
        }
    }
}

// A page that took its document while its tab was not shown joins the
// hidden pages as the one left longest ago; when its tab shows, it comes
// back at the view and selection a fresh hand-over gives, as it would have
// shown then.
void HideLatePage(ChromiumBrowser *page)
{
    QList<QPointer<ChromiumBrowser>> &kept = KeptHiddenPages();
    kept.removeAll(nullptr);
    if (!page || page->isVisible() || page->letGone() || kept.contains(page))
        return;
    page->leftSelection = -1;
    page->leftView.clear();
    page->leftInsertMode.clear();
    kept.append(page);
    LetGoBeyondKept(kept);
}
} // namespace

bool RouteEnDataWeergevenOpDeKaart(FormVexaState &FormVexa, TFormMaps &form,
                                   const std::optional<QString> &otherRoutes)
{
    ProcessMessagesPause pause;
    TFormMaps *const window = &form;
    const int n = form.Tag;
    // The window may close while the waits below run the event loop: it is
    // looked up again before every use.
    auto page = [&]() -> ChromiumBrowser * {
        return StillOpen(FormVexa, window, n) ? window->MapPage() : nullptr;
    };

    QElapsedTimer clock;
    clock.start();
    for (;;) {
        ChromiumBrowser *browser = page();
        if (!browser)
            return false;
        if (IsPageVerified(browser) || IsHtmlLoaded(browser)) {
            StageLog(QStringLiteral("tab %1 page verified").arg(n));
            break;
        }
        // After a termination signal every pause ends at once: the loop
        // ends too rather than spin to its bound.
        if (clock.elapsed() >= kPageReadyWaitMs || WaitsEndForProgramEnd())
            return false;
        MySleep(kPagePollMs);
    }
    clock.restart();
    int reports = 0;
    for (;;) {
        ChromiumBrowser *browser = page();
        if (!browser)
            return false;
        // Taken before the read: a report that comes while it runs is not missed.
        reports = PageMapLoadedReports(browser);
        // A report the last hand-over has not answered means the field is
        // set; otherwise the page is asked.
        if (PageReportedMapLoadedSinceHandOver(browser) ||
            !myGetFieldValue(browser, QStringLiteral("mapLoaded")).isEmpty()) {
            StageLog(QStringLiteral("tab %1 mapLoaded").arg(n));
            break;
        }
        if (clock.elapsed() >= kMapLoadedWaitMs || WaitsEndForProgramEnd())
            return false;
        // The page's console report of "mapLoaded" ends the pause at once.
        WaitUntil([&] { return PageMapLoadedReports(page()) != reports; }, kPagePollMs);
    }

    const QString favourites = PadDocCaption + QStringLiteral("favorites.txt");
    const QString favouritesText = QFile::exists(favourites) ? OpenFileForText(favourites) : QString();
    if (!StillOpen(FormVexa, window, n))
        return false;
    // One script for the whole hand-over, the command last.
    QList<ChannelWrite> writes{{QStringLiteral("mapLoaded"), 0, QString()}};
    if (otherRoutes)
        writes += QList<ChannelWrite>{{QStringLiteral("tracksFromAllTabs"), 0, *otherRoutes},
                                      {QStringLiteral("thisaction"), 0, QStringLiteral("allOtherTracks")}};
    writes += QList<ChannelWrite>{
        {QStringLiteral("myOpts"), 0, FormVexa.FinalOptionsLine},
        {QStringLiteral("myStrings"), 0, FormVexa.FinalStringsLine},
        {QStringLiteral("frmContent_1"), 1, FormVexa.PerTab[n].NewFileContent},
        {QStringLiteral("frmContent_Fav"), 1, favouritesText},
        {QStringLiteral("frmContent_PRF"), 1, FormVexa.allPermanentTracksContent},
        {QStringLiteral("frmContent_Tip"), 1, FormVexa.allTipsContent},
        {QStringLiteral("frmContent_RouteColors"), 1, RouteColors()},
        {QStringLiteral("thisaction"), 0, QStringLiteral("opt_str_wpt")},
    };
    MarkPageHandedOver(page(), reports);
    // The other tabs' routes follow the hand-over once the page reports it
    // drawn, unless they come with it.
    FormVexa.PerTab[n].myOtherRoutesHandedOver = otherRoutes.has_value();
    const bool handed = mySetValues(page(), writes);
    StageLog(QStringLiteral("tab %1 handed over").arg(n));
    // A tab the user left while its page still loaded (other files opened
    // meanwhile) was not counted among the hidden pages then: it is now,
    // once what opens it has finished with it, unless shown meanwhile.
    if (handed && FormVexa.CurrentFormMaps != window)
        QTimer::singleShot(0, [late = QPointer<ChromiumBrowser>(page())] { HideLatePage(late); });
    return handed;
}


void LeaveTabPage(TFormMaps &form)
{
    ChromiumBrowser *page = form.MapPage();
    QList<QPointer<ChromiumBrowser>> &kept = KeptHiddenPages();
    kept.removeAll(nullptr);
    if (!page || page->letGone() || page->Tag <= 0 || !page->hasDocument())
        return;
    // The selection the page shows is the tab's own (the window's list may
    // show the next tab's points already): the row the user last picked when
    // it is selected, else the first selected one.
    const TListView &list = form.ListView1;
    const int focused = list.Tag;
    page->leftSelection = focused >= 0 && focused < list.Count() && list.Items(focused).Selected
                              ? focused
                              : list.ItemIndex();
    page->leftView = myGetFieldValue(page, QStringLiteral("latlonzoom"));
    page->leftInsertMode = myGetFieldValue(page, QStringLiteral("insertmode"));
    kept.removeAll(page);
    kept.prepend(page);
    LetGoBeyondKept(kept);
}

bool WakeTabPage(TFormMaps &form)
{
    ChromiumBrowser *page = form.MapPage();
    if (!page)
        return false;
    KeptHiddenPages().removeAll(page);
    if (!page->wake())
        return false;
    page->rebuildDue = true;
    return true;
}

bool RebuildTabPage(FormVexaState &FormVexa, Services &services, TFormMaps &form)
{
    ChromiumBrowser *page = form.MapPage();
    if (!page || !std::exchange(page->rebuildDue, false))
        return false;
    const int n = form.Tag;
    FormVexa.growPerTabArrays(n);
    // Settings changed while the tab was hidden: the hand-over carries
    // them, rather than a second drawing of the page after it.
    const bool newOptions = NewOptionsDue(form);
    if (newOptions)
        TakeNewOptionsBeforeHandOver(FormVexa, form);
    TTabEntries &entries = FormVexa.PerTab[n];
    TMapView view;
    if (ParseLatLonZoom(page->leftView, &view)) {
        entries.myLats = view.lat;
        entries.myLons = view.lon;
        entries.myZooms = view.zoom;
        entries.myViewGiven = true;
    }
    // As when the document was opened: the calculation as the user set it.
    MaakOptTaalBestand(FormVexa, services, form, -1);
    entries.myViewGiven = false;
    entries.myLats.clear();
    entries.myLons.clear();
    entries.myZooms.clear();
    MaakDataBestand(FormVexa, form);
    // The map shows once, whole: the other tabs' routes come with the
    // document rather than after the page reports it drawn (one more change
    // on the screen).
    std::optional<QString> others;
    if (FormVexa.CurrentFormMaps == &form && FormVexa.CreatingTouristicRoute != 1 && FormVexa.lblTIM.Tag != 2)
        others = OtherTabsRoutes(FormVexa, &form);
    QPointer<ChromiumBrowser> alive(page);
    if (!RouteEnDataWeergevenOpDeKaart(FormVexa, form, others) || !alive)
        return false;
    // The scale ruler of the view the document took, with the map rather
    // than at the page event pump's next tick.
    if (FormVexa.CurrentFormMaps == &form && FormVexa.UseOSM == 1) {
        const QString ruler = myGetFieldValue(page, QStringLiteral("RulerOSM"));
        if (!alive)
            return false;
        if (!ruler.isEmpty())
            RulerInstellen(FormVexa, ruler);
    }
    if (newOptions)
        TakeNewOptionsAfterHandOver(FormVexa, services, form);
    // Where a point double-clicked onto the map goes: the rows selected, as
    // a selection in the list tells the page, and the choice made on the map.
    const TListView &rows = form.ListView2;
    const int selected = rows.SelCount();
    mySetValues(page, {{QStringLiteral("inserthere"), 0,
                        QString::number(selected == 1 ? rows.ItemIndex() : selected > 1 ? -2 : -1)},
                       {QStringLiteral("firstselwp"), 0, QString::number(rows.ItemIndex())},
                       {QStringLiteral("insertmode"), 0, page->leftInsertMode}});
    const int row = page->leftSelection;
    if (row >= 0 && row < form.ListView1.Count() && FormVexa.CurrentFormMaps == &form) {
        // The page echoes the selection, which the list knows as its own;
        // the map stays at the view the user left.
        FormVexa.ListView1.Tag = 2;
        if (!mySetFieldValue(page, QStringLiteral("thisaction"), QStringLiteral("reselectWP_") + QString::number(row)))
            FormVexa.ListView1.Tag = 0;
    }
    StageLog(QStringLiteral("tab %1 page rebuilt").arg(n));
    return true;
}

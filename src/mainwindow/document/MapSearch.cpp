/*
 * Carries out the commands of the map's search panel, its right-click menu and the menu of a drawn
 * route. Input comes from the document model or from values the page holds, such as "streetview2".
 * Results leave as page fields written through Field, or as calls to the planning, editing, main
 * window and route file services. Where a command needs other fields, they are written before
 * "thisaction". The Tags of SearchPanel and SearchCombo carry state from one handler to the next.
 */
#include "MapSearch.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "PageChannel.h"
#include "PageEventPump.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "Extra.h"
#include "InetFile.h"
#include "ProcessMessages.h"
#include "Language.h"
#include "SafeFile.h"
#include "SearchHistory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The internet-cache folder, made when missing.
QString SearchRouteCacheFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    platform::MakeFolder(folder, platform::NewFile::Private);
    // The trailing slash lets callers append a plain file name directly.
    return folder + u'/';
}

} // namespace

NewTipStep NewTipTick(int timerTag, const QPoint &mouse, const QRect &host)
{
    NewTipStep step;
    step.Tag = timerTag;
    // The edges count as inside: with a host 800 wide, both x 0 and x 800 pass.
    const bool inside =
        mouse.x() >= 0 && mouse.y() >= 0 && mouse.x() <= host.width() && mouse.y() <= host.height();
    if (inside) {
        if (timerTag != 1) {
            step.Tag = 1;
            step.BringToFront = true;
        }
        step.ShowPanel = true;
        // The host's place turns map coordinates into window coordinates: a host at (50, 80) and a
        // pointer at (100, 200) put the panel at (160, 300).
        step.PanelAt = QPoint(host.left() + mouse.x() + 10, host.top() + mouse.y() + 20);
    } else if (timerTag == 1) {
        // Only a pointer that was inside before (Tag 1) ends the mode by leaving; with Tag 0 a
        // pointer still outside changes nothing.
        step.Stop = true;
    }
    return step;
}

MapSearch::MapSearch(FormVexaState &state, Services &services, TFormMaps &doc)
    : F(state), S(services), doc_(doc)
{
}

bool MapSearch::Field(const QString &name, const QString &text)
{
    return mySetFieldValue(doc_.MapPage(), name, text);
}

// --- The search panel

bool MapSearch::MayOpenOnHover(bool mainWindowForeground, bool listSearchActive) const
{
    return mainWindowForeground && !S.Planning->FormSearchShown() && doc_.SearchPanel.Tag != 1 &&
           !listSearchActive;
}

bool MapSearch::OpenSearchPanel()
{
    if (S.Planning->FormSearchShown()) {
        S.Planning->ShowFormSearch();
        return false;
    }
    doc_.SearchComboItems = LoadSearchHistory();
    // An empty history needs its own case, because first() must not be called on an empty list.
    doc_.SearchComboText = doc_.SearchComboItems.isEmpty() ? QString() : doc_.SearchComboItems.first();
    doc_.SearchPanel.Visible = true;
    return true;
}

void MapSearch::SearchButtonOKClick()
{
    const QString text = SearchHistoryLine(doc_.SearchComboText);
    const QStringList history = SearchHistoryAfter(doc_.SearchComboItems, text);
    // The list in memory changes only after a successful save, so the panel does not show a line
    // that was not stored.
    if (!text.isEmpty() && SaveSearchHistory(history))
        doc_.SearchComboItems = history;

    // The page gets the text twice: as the name of the new point, and in its ProperDMS form as the
    // place to fly to.
    const QString name = SearchPlaceText(text);
    const QString search = ProperDMS(name);
    if (IsPageVerified(doc_.MapPage())) {
        Field(QStringLiteral("flytoheretext"), search);
        Field(QStringLiteral("newpointname"), name);
        // The command goes last, so that both fields are in place when the page sees it.
        Field(QStringLiteral("thisaction"), QStringLiteral("btn_search"));
    }
    // The panel closes even when the page is not verified and the search was not sent.
    SearchButtonCancelClick();
}

void MapSearch::SearchButtonCancelClick()
{
    // Without this Tag, a pointer resting on the search button could open the panel again at once.
    doc_.SearchPanel.Tag = 1;
    doc_.SearchPanel.Visible = false;
    doc_.SearchCombo.Tag = 0;
    // The keyboard goes back to the point list when it can take it.
    S.MainWindow->FocusPointList();
}

void MapSearch::SearchComboEnter()
{
    S.Editing->SetClipBoardMode(1);
}

void MapSearch::SearchComboExit()
{
    S.Editing->SetClipBoardMode(0);
}

void MapSearch::SearchComboKeyPress()
{
    // Tag 1 marks typed text; choosing an entry, closing the panel or opening the search window
    // sets it back to 0.
    doc_.SearchCombo.Tag = 1;
}

void MapSearch::SearchComboSelect()
{
    doc_.SearchCombo.Tag = 0;
}

void MapSearch::Image12Click()
{
    doc_.SearchComboItems.clear();
    ClearSearchHistory();
}

void MapSearch::Image5Click()
{
    doc_.SearchCombo.Tag = 0;
    // Read before ShowFormSearch, which can change the answer. The panel's Tag is set only when
    // this click is what brought the window up.
    const bool shown = S.Planning->FormSearchShown();
    S.Planning->ShowFormSearch();
    if (!shown)
        doc_.SearchPanel.Tag = 1;
}

// --- The right-click menu

void MapSearch::PopupMenuRightMouseClickPopup()
{
    doc_.Map_M_TrafficInfo.Visible = F.UseOSM != 1;
    // Any text other than "0" checks the item, an empty one included.
    doc_.Map_M_TrafficInfo.Checked = myGetFieldValue(doc_.MapPage(), QStringLiteral("trafficlayer")) != u"0";
}

void MapSearch::Map_M_StreetviewClick()
{
    Field(QStringLiteral("streetview1"), myGetFieldValue(doc_.MapPage(), QStringLiteral("streetview2")));
}

void MapSearch::Map_M_NewVexaFavoriteClick()
{
    Field(QStringLiteral("newvexafavorite"), myGetFieldValue(doc_.MapPage(), QStringLiteral("streetview2")));
}

void MapSearch::Map_M_FindVexaTipsClick()
{
    // The clicked place "lat,lng" as the tips request takes it: "lat, lng".
    const QString place = myGetFieldValue(doc_.MapPage(), QStringLiteral("streetview2"));
    const qsizetype comma = place.indexOf(u',');
    // There must be text before the comma, so an empty value sends nothing. "52.1,5.2" goes out as
    // "52.1, 5.2".
    if (comma > 0)
        Field(QStringLiteral("findvexatip"), place.left(comma).trimmed() + QStringLiteral(", ") +
                                                 place.mid(comma + 1).trimmed());
}

void MapSearch::Map_M_AddFromPicClick()
{
    S.Editing->M_Waypoint_Add_FromPictureClick(nullptr);
}

void MapSearch::Map_M_TrafficInfoClick()
{
    // The map page has no traffic layer to show in this version: the user is
    // told, and the item stays unchecked as the page's "trafficlayer" says.
    doc_.Map_M_TrafficInfo.Checked = false;
    ReportFeatureNotAvailable(QStringLiteral("Display traffic information"));
}

// --- The route menu

void MapSearch::M_PopRoute_DisplayClick()
{
    Field(QStringLiteral("thisaction"), QStringLiteral("ZoomToDisplayFixedRoute"));
}

void MapSearch::M_PopRoute_VideoClick()
{
    QString name = doc_.M_PopRoute_Name.Caption;
    // A caption can hold "&" as a shortcut mark. It must go before the prefix is cut, or the count
    // of five characters would be off: "[VR] Alps" gives "Alps".
    name.remove(u'&');
    ShowVideoRouteInLibrary(S, name.mid(5));
}

bool MapSearch::DownloadAndOpen(const QString &fileName)
{
    // The name comes from the page: one plain file name inside the cache
    // folder, and percent-encoded in the address.
    const QString local = MakeValidFileName(fileName);
    // An empty name, "." or ".." would lead to a folder instead of a file.
    if (local.isEmpty() || local == u"." || local == u"..")
        return false;
    const QString path = SearchRouteCacheFolder() + local;
    const QString address = F.lblInternetPagina.Caption + QStringLiteral("routes/download/") +
                            QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    bool loaded = false;
    {
        // The busy sign shows while the route comes; its Cancel ends it.
        const CommandWait wait("MapSearchRoute");
        if (wait.Refused())
            return false;
        try {
            loaded = TFormOptionsBase::GetInetFile(address, path, true, RouteFileLimit);
        } catch (const std::exception &) {
            // A thrown error counts as a failed download, so the caller can go on to its next name
            // or its message.
            loaded = false;
        }
    }
    // The wait ended with its block, so the busy sign is gone before the route is opened.
    if (!loaded)
        return false;
    S.RouteFiles->BestandOpenenInTab(path);
    return true;
}

void MapSearch::M_PopRoute_OpenClick()
{
    const int tab = doc_.PopupMenuPermanentRoute.Tag;
    if (tab > 0) {
        for (TTabSheet &sheet : F.PageControl1.Pages) {
            // Tag and form name must both match: tab 3 needs a form named "formmaps_3", in any
            // case of letters.
            if (sheet.Tag == tab && sheet.Form &&
                sheet.Form->Name().toLower() == QStringLiteral("formmaps_") + QString::number(tab)) {
                S.MainWindow->ActivateTab(&sheet);
                return;
            }
        }
        // No open tab matches, for example because it was closed meanwhile; the command ends
        // without trying a download.
        return;
    }
    QString name = doc_.M_PopRoute_Name.Caption;
    name.remove(u'&');
    if (name.startsWith(u"[VR] ")) {
        // The track passes through a temporary file, because BestandOpenenInTab takes a path. The
        // file is removed below whether or not it opened.
        const QString path = SearchRouteCacheFolder() +
                             MakeValidFileName(GetText(QStringLiteral("Strings"), QStringLiteral("S8"),
                                                       QStringLiteral("New File"))) +
                             QStringLiteral(".gpx");
        const QString track = myGetFieldValue(doc_.MapPage(), QStringLiteral("myFixedRoute2"));
        if (S.RouteFiles->SaveGPX_TrackOnly(path, track) && S.RouteFiles->BestandOpenenInTab(path)) {
            if (F.CurrentFormMaps)
                F.SetDocumentEnding(*F.CurrentFormMaps, F.DefaultExt1);
            else
                F.SetNewDocumentEnding(F.DefaultExt1);
        }
        QFile::remove(path);
        return;
    }
    name = name.mid(5);
    // With UseOSM 1 the OSM variant goes first: "Alps" asks for "Alps OSM.vxr", and for "Alps.vxr"
    // only when that fails.
    if (F.UseOSM == 1 && DownloadAndOpen(name + QStringLiteral(" OSM.vxr")))
        return;
    if (DownloadAndOpen(name + QStringLiteral(".vxr")))
        return;
    myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S82"),
                         QStringLiteral("Cannot download data from internet!")),
                 MsgBox::IconInformation);
}

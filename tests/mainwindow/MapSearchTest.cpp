// The map search panel and the map's pop-up menus, on a document whose page
// is answered by the field-channel stand-in; routes come from a local server.

#include "document/MapSearch.h"

#include "FakePages.h"
#include "ScriptedDialogs.h"
#include "TestHttpServer.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so the test
// that expects the history to be gone checks its existence instead.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// NewTipTick gets its memory from the caller: the first argument is the Tag of the tick before. A
// pointer outside the map is ignored while that is 0 and ends the mode once it is 1.
TEST(NewTip, PanelFollowsThePointerOverTheMapAndLeavingEndsTheMode)
{
    const QRect host(30, 40, 500, 400);
    NewTipStep step = NewTipTick(0, QPoint(-5, 10), host);
    EXPECT_FALSE(step.ShowPanel);
    EXPECT_FALSE(step.Stop) << "not yet over the map";

    // The pointer is relative to the host: (100, 50) plus the host's corner (30, 40) is (130, 90),
    // and the panel sits 10 right and 20 below that, at (140, 110).
    step = NewTipTick(0, QPoint(100, 50), host);
    EXPECT_EQ(step.Tag, 1);
    EXPECT_TRUE(step.BringToFront);
    EXPECT_EQ(step.PanelAt, QPoint(140, 110));
    // (500, 400) equals the host's width and height and still counts as over the map; 501 is the
    // first column outside. The panel is brought to the front on the first tick over the map, not
    // again here.
    step = NewTipTick(1, QPoint(500, 400), host);
    EXPECT_FALSE(step.BringToFront);
    EXPECT_TRUE(step.ShowPanel);

    EXPECT_TRUE(NewTipTick(1, QPoint(501, 10), host).Stop);
}

// Page 1 logs what the panel does to it: a write as "1:field=value", a read as "1:field?". The
// member search is built from state, services and doc, so it has to be declared after them.
class Search : public ::testing::Test
{
protected:
    QTemporaryDir dataFolder;
    FakePages pages;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    MapSearch search{state, services, doc};

    void SetUp() override
    {
        // The history path is this text with the file name put straight behind it, so the closing
        // slash is needed. The temporary folder gives each test an empty history.
        PadDocCaption = dataFolder.path() + "/";
        doc.Chromium1 = FakePages::Page(1);
        state.CurrentFormMaps = &doc;
    }
    QString HistoryFile() const { return PadDocCaption + "search.vxa"; }
};

TEST_F(Search, SearchWritesTheHistoryAndTheVerifiedPage)
{
    ASSERT_TRUE(SaveFileInProperFormat(HistoryFile(), "Paris\r\nRome\r\n", 1));
    ASSERT_TRUE(search.OpenSearchPanel());
    EXPECT_EQ(doc.SearchComboItems, QStringList({"Paris", "Rome"}));
    EXPECT_TRUE(doc.SearchPanel.Visible);

    // The line break becomes a space and the outer blanks go. The history keeps "pc: 1234 AB",
    // while the page gets "1234 AB" without the prefix, in both fields and ahead of the command.
    doc.SearchComboText = "  pc: 1234\nAB ";
    search.SearchButtonOKClick();
    EXPECT_EQ(pages.log,
              QStringList({"1:flytoheretext=1234 AB", "1:newpointname=1234 AB", "1:thisaction=btn_search"}));
    // The new term goes above the older ones, behind a UTF-8 byte order mark and with CRLF line
    // ends.
    const QByteArray written = "\xEF\xBB\xBFpc: 1234 AB\r\nParis\r\nRome\r\n";
    EXPECT_EQ(FileBytes(HistoryFile()), written);
    EXPECT_FALSE(doc.SearchPanel.Visible);
    EXPECT_EQ(doc.SearchPanel.Tag, 1);
    EXPECT_EQ(services.MainWindow->calls.last(), "FocusPointList()") << "the point list takes the keyboard";

    // An empty search still goes to the page but leaves the history alone.
    pages.log.clear();
    ASSERT_TRUE(search.OpenSearchPanel());
    doc.SearchComboText = "   ";
    search.SearchButtonOKClick();
    EXPECT_EQ(pages.log.last(), "1:thisaction=btn_search");
    EXPECT_EQ(FileBytes(HistoryFile()), written);

    // A document without a map page gets nothing; the panel still closes.
    pages.log.clear();
    // Rome was the last term in the history, so finding it first below shows that the term is
    // recorded even when no page can be searched.
    doc.Chromium1 = nullptr;
    search.OpenSearchPanel();
    doc.SearchComboText = "Rome";
    search.SearchButtonOKClick();
    EXPECT_TRUE(pages.log.isEmpty());
    EXPECT_FALSE(doc.SearchPanel.Visible);
    EXPECT_EQ(doc.SearchComboItems.first(), "Rome");

    // Clearing has to remove both copies of the history, the file and the list in the box.
    search.Image12Click();
    EXPECT_FALSE(QFile::exists(HistoryFile()));
    EXPECT_TRUE(doc.SearchComboItems.isEmpty());
}

TEST_F(Search, HoverOpensOnlyWhenNothingElseHasTheUser)
{
    EXPECT_TRUE(search.MayOpenOnHover(true, false));
    EXPECT_FALSE(search.MayOpenOnHover(false, false));
    EXPECT_FALSE(search.MayOpenOnHover(true, true));
    // The call after this has the same arguments as the first, accepted one, so the refusal comes
    // from what Cancel leaves behind.
    search.SearchButtonCancelClick();
    EXPECT_FALSE(search.MayOpenOnHover(true, false)) << "closed by the user";
}

TEST_F(Search, RightClickMenuWritesTheClickedPlace)
{
    // These are the page's replies to field reads: "0" leaves the traffic item unchecked, and
    // streetview2 holds the clicked place.
    pages.answer(1, "trafficlayer", {QString("0")});
    pages.answer(1, "streetview2", {QString("52.1,4.3")});
    state.UseOSM = 1;
    search.PopupMenuRightMouseClickPopup();
    EXPECT_FALSE(doc.Map_M_TrafficInfo.Visible);
    EXPECT_TRUE(doc.Map_M_NewVexaTip.Enabled);
    state.UseOSM = 0;
    search.PopupMenuRightMouseClickPopup();
    EXPECT_TRUE(doc.Map_M_TrafficInfo.Visible);
    EXPECT_FALSE(doc.Map_M_TrafficInfo.Checked);

    pages.log.clear();
    search.Map_M_StreetviewClick();
    search.Map_M_NewVexaFavoriteClick();
    search.Map_M_FindVexaTipsClick();
    // The place is read from the page again for each click, not kept from when the menu opened.
    // findvexatip gets it with a blank after the comma, the other two as it was read.
    EXPECT_EQ(pages.log, QStringList({"1:streetview2?", "1:streetview1=52.1,4.3", "1:streetview2?",
                                      "1:newvexafavorite=52.1,4.3", "1:streetview2?", "1:findvexatip=52.1, 4.3"}));

    // No traffic layer can be shown in this version: the user is told each
    // time, the page is left alone and the item stays unchecked.
    pages.log.clear();
    for (int click = 0; click < 2; ++click) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("\"Display traffic information\" is not available in this version.", MsgBox::IdOk);
        search.Map_M_TrafficInfoClick();
        EXPECT_FALSE(doc.Map_M_TrafficInfo.Checked);
    }
    EXPECT_TRUE(pages.log.isEmpty()) << pages.log.join(", ").toStdString();
    search.Map_M_AddFromPicClick();
    EXPECT_EQ(services.Editing->calls.last(), "M_Waypoint_Add_FromPictureClick(nil)");
}

class RouteMenu : public Search
{
protected:
    TestHttpServer server;
    QString CacheFolder() const { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base one must be called here or doc
        // has no page.
        Search::SetUp();
        state.lblInternetPagina.Caption = server.url("/site/");
    }
};

TEST_F(RouteMenu, OpenOnAnOpenTabSwitchesTabsWithoutDownloading)
{
    TFormMaps other(3);
    state.PageControl1.Pages = {TTabSheet(1, &doc), TTabSheet(3, &other)};
    // The Tag names the window that already holds the route; 3 matches the second tab sheet.
    doc.PopupMenuPermanentRoute.Tag = 3;
    search.M_PopRoute_OpenClick();
    EXPECT_EQ(services.MainWindow->calls, QStringList{"ActivateTab(3)"});
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(RouteMenu, DownloadsTheOsmRouteThenThePlainOneThenGivesUp)
{
    state.UseOSM = 1;
    // The route name is the caption without its first five characters and without the menu's "&",
    // which leaves "Alps Co".
    doc.M_PopRoute_Name.Caption = "Rout:&Alps Co";
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Cannot download data from internet!", MsgBox::IdOk);
        search.M_PopRoute_OpenClick();
    }
    QStringList asked;
    for (const auto &request : server.requests())
        asked.append(QString::fromLatin1(request.target));
    // Repeated requests for one address are allowed; what counts is that the OSM name is tried
    // before the plain one.
    asked.removeDuplicates();
    EXPECT_EQ(asked, QStringList({"/site/routes/download/Alps%20Co%20OSM.vxr",
                                  "/site/routes/download/Alps%20Co.vxr"}));
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());

    // Just the plain name is served, so the OSM request still fails and the fallback supplies the
    // file. The path is given here decoded, unlike the targets above.
    server.route("/site/routes/download/Alps Co.vxr", TestHttpServer::Response::ok("route"));
    search.M_PopRoute_OpenClick();
    EXPECT_TRUE(QFile::exists(CacheFolder() + "/Alps Co.vxr"));
    EXPECT_EQ(services.RouteFiles->calls,
              QStringList{"BestandOpenenInTab(" + CacheFolder() + "/Alps Co.vxr)"});
}

TEST_F(RouteMenu, RouteNameFromThePageStaysInTheCacheFolder)
{
    server.fallback([](const TestHttpServer::Request &) { return TestHttpServer::Response::ok("route"); });
    // The slashes in "../../x" become %2F in the address and "_" in the file name, so the download
    // lands directly in the cache folder and not two levels up.
    doc.M_PopRoute_Name.Caption = "Route../../x";
    search.M_PopRoute_OpenClick();
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().last().target, "/site/routes/download/..%2F..%2Fx.vxr");
    const QString opened = QDir::cleanPath(CacheFolder() + "/.._.._x.vxr");
    EXPECT_TRUE(QFile::exists(opened));
    EXPECT_FALSE(QFile::exists(QDir::cleanPath(CacheFolder() + "/../../x.vxr")));
}

} // namespace

// The tips of the data server fetched from a stand-in on 127.0.0.1 into a
// data folder of the test's own, and the end of the map's new-tip mode.
#include "OverlayTips.h"
#include "ToolsServices.h"

#include "OverlayFiles.h"
#include "Settings.h"

#include "DataServerTest.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Each test sets routes on the local server, starts a download with Run, and then compares what
// came out: the files in the tip folder, the text in state.allTipsContent, the calls recorded by
// the main window and the requests the server received. Routes have to be set before Run, and
// setting one again for the same path replaces the answer for the next Run. The last test needs no
// server and checks only the calls that StopNewTip makes.
class OverlayTipsTest : public DataServerTest
{
protected:
    // A kind archive on the server, built from name, content pairs.
    void Archive(const QString &kind, const QList<QPair<QString, QByteArray>> &entries)
    {
        server.route("/vexadata/Vexa_Tip_" + kind + ".vxa", Response::ok(Zip(entries), "application/zip"));
    }
    void Run() { planning.DownloadOverlayFiles(); }
    // Latin-1 turns every byte into one character, so line ends and stray bytes take part in the
    // comparison.
    QString Tip(const QString &file) const { return QString::fromLatin1(ReadBytes(TipFolder() + file)); }

    // Tests change state after this is built, such as ServerAvailable, and count on the next call
    // seeing it.
    ToolsServices planning{state, services};
};

TEST_F(OverlayTipsTest, KindArchiveListsItsTipsExtractsEveryEntryAndShowsTheItem)
{
    // Padding, an empty line and a line of spaces: only two kinds may come out, with their names
    // trimmed.
    server.route("/vexadata/Vexa_Tip.vxa", Response::ok("  Cafes \r\n\r\n   \r\nEmpty kind\r\n"));
    // A.txt opens with a UTF-8 byte order mark and mixes LF with CR. In allTipsContent the mark is
    // gone and each line ends in CR LF.
    Archive("Cafes",
            {{"A.txt", "\xEF\xBB\xBFLine 1\nLine 2\rName A\n52.1,4.2"}, {"pic.png", "png"}, {"B.txt", "b"}});
    Archive("Empty kind", {{"only.png", "png"}});
    Run();

    EXPECT_EQ(Tip("read.txt"), "*****\r\nCafes\r\nEmpty kind\r\n*****");
    EXPECT_EQ(Tip("Cafes/read.txt"), "*****\r\nA\r\nB\r\n*****");
    EXPECT_EQ(FolderEntries(TipFolder() + "Cafes"), (QStringList{"A.txt", "B.txt", "pic.png", "read.txt"}));
    EXPECT_EQ(Tip("Empty kind/read.txt"), "*****\r\n*****");
    // The .txt entries become tips, headed by their name without the extension; pic.png is
    // unpacked but not listed. A kind without tips keeps its header.
    EXPECT_EQ(state.allTipsContent,
              "^^^^^Cafes^_^_^\r\nA\r\nLine 1\r\nLine 2\r\nName A\r\n52.1,4.2\r\nB\r\nb\r\n^^^^^"
              "Empty kind^_^_^\r\n^^^^^");
    EXPECT_EQ(services.MainWindow->calls,
              (QStringList{"SetMenuVisible(M_View_Tips, false)", "SetMenuVisible(M_View_Tips, true)"}));
    const QList<TestHttpServer::Request> asked = server.requestsFor("/vexadata/Vexa_Tip_Empty kind.vxa");
    // The loop below would pass on an empty list, so at least one request is required first.
    ASSERT_FALSE(asked.isEmpty());
    for (const TestHttpServer::Request &request : asked)
        EXPECT_EQ(request.target, "/vexadata/Vexa_Tip_Empty%20kind.vxa");
}

TEST_F(OverlayTipsTest, OnlyTheFirstKindsOfALongListAreFetched)
{
    WriteMyProfileString("Options", "MaxTipListEntries", "2");
    // The guard runs however the test ends, so the limit of 2 is not left in the settings.
    const auto restored = qScopeGuard([] { WriteMyProfileString("Options", "MaxTipListEntries", ""); });
    server.route("/vexadata/Vexa_Tip.vxa", Response::ok("A\r\nB\r\nC\r\nD\r\n"));
    for (const char *kind : {"A", "B", "C", "D"})
        Archive(kind, {{"Tip.txt", "tip"}});
    Run();
    EXPECT_EQ(Tip("read.txt"), "*****\r\nA\r\nB\r\n*****");
    // C and D do have archives on the server, so the lack of requests comes from the limit.
    EXPECT_TRUE(server.requestsFor("/vexadata/Vexa_Tip_C.vxa").isEmpty());
    EXPECT_TRUE(server.requestsFor("/vexadata/Vexa_Tip_D.vxa").isEmpty());
}

// A kind the server's list no longer names goes with its archive and its
// tips; a new copy of a kind's archive takes the place of what the old one
// gave; a list that could not be had removes nothing.
TEST_F(OverlayTipsTest, WhatTheListNoLongerNamesAndWhatANewCopyNoLongerHoldsGo)
{
    server.route("/vexadata/Vexa_Tip.vxa", Response::ok("Views\r\nFood\r\n"));
    Archive("Views", {{"Lookout.txt", "tip"}, {"Old.txt", "old"}});
    Archive("Food", {{"Inn.txt", "tip"}});
    Run();
    // Without these two checks the later ones for removed files would also pass if nothing had
    // ever been unpacked.
    ASSERT_TRUE(QFileInfo::exists(TipFolder() + "Food/Inn.txt"));
    ASSERT_TRUE(QFileInfo::exists(TipFolder() + "Views/Old.txt"));

    server.route("/vexadata/Vexa_Tip.vxa", Response::ok("Views\r\n"));
    Archive("Views", {{"Lookout.txt", "tip"}, {"New.txt", "new"}});
    Run();
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "Vexa_Tip_Food.vxa"));
    EXPECT_FALSE(QFileInfo::exists(TipFolder() + "Food"));
    EXPECT_EQ(FolderEntries(TipFolder() + "Views"), (QStringList{"Lookout.txt", "New.txt", "read.txt"}));

    // A failed list differs from one that names no kinds: the Views archive has to survive it.
    server.route("/vexadata/Vexa_Tip.vxa", Response::withStatus(500));
    Run();
    EXPECT_TRUE(QFileInfo::exists(PadDocCaption + "Vexa_Tip_Views.vxa"));
}

TEST_F(OverlayTipsTest, ErrorPageForTheKindsGivesNoKinds)
{
    // The error body is text, so reading it as a list would yield a kind named after the HTML
    // line.
    server.route("/vexadata/Vexa_Tip.vxa", Response::withStatus(404, "<html>Not here</html>"));
    Run();
    EXPECT_EQ(Tip("read.txt"), "*****\r\n*****");
    EXPECT_EQ(state.allTipsContent, "^^^^^");
    EXPECT_EQ(FolderEntries(TipFolder()), QStringList{"read.txt"});
    EXPECT_EQ(services.MainWindow->calls, QStringList{"SetMenuVisible(M_View_Tips, false)"});
}

TEST_F(OverlayTipsTest, WithoutAnAnsweringServerNothingIsFetched)
{
    state.ServerAvailable = 0;
    Run();
    EXPECT_TRUE(state.allTipsContent.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
    // Not even the folder is made, whereas the 404 case still writes an empty read.txt.
    EXPECT_FALSE(QDir(TipFolder()).exists());
    EXPECT_TRUE(services.MainWindow->calls.isEmpty());
}

TEST_F(OverlayTipsTest, HostileKindsAndEntriesWriteNothingOutsideTheirFolder)
{
    server.route("/vexadata/Vexa_Tip.vxa", Response::ok("../x\r\na/b\r\nGood\r\n"));
    // Routed so that a request for this kind would be answered; the count at the end shows that
    // none was made.
    server.route("/vexadata/Vexa_Tip_../x.vxa", Response::ok("not asked"));
    // Only ok.txt may be written. READ.txt differs from the generated list only in case, so it
    // would overwrite that list where file names ignore case.
    Archive("Good", {{"a/b.txt", "sub"},
                     {"../up.txt", "up"},
                     {"/tmp/abs.txt", "abs"},
                     {"ok.txt", "ok"},
                     {"Vexa.ini", "settings"},
                     {"READ.txt", "*****\r\nforged\r\n*****"}});
    Run();

    EXPECT_EQ(Tip("read.txt"), "*****\r\nGood\r\n*****");
    EXPECT_EQ(Tip("Good/read.txt"), "*****\r\nok\r\n*****");
    EXPECT_EQ(FolderEntries(TipFolder() + "Good"), (QStringList{"ok.txt", "read.txt"}));
    EXPECT_EQ(FolderEntries(TipFolder()), (QStringList{"Good", "read.txt"}));
    // Beside the archives only the record of what was unpacked.
    EXPECT_EQ(FolderEntries(PadDocCaption),
              (QStringList{"Tip", "Unpacked.txt", "Vexa_Tip.vxa", "Vexa_Tip_Good.vxa"}));
    qsizetype tipRequests = 0;
    for (const TestHttpServer::Request &request : server.requests())
        tipRequests += request.path.startsWith("/vexadata/Vexa_Tip") ? 1 : 0;
    EXPECT_EQ(tipRequests, 2) << "one request each for the list and the one good kind";
}

TEST_F(OverlayTipsTest, FailedKindFetchListsNoTipsAndMissingTipFilesAreSkipped)
{
    // Tips of an earlier run stay in the folder, but are no longer listed.
    WriteBytes(TipFolder() + "Gone/old.txt", "old");
    // Gone is listed but has no archive on the server, so its fetch fails while Kept succeeds.
    server.route("/vexadata/Vexa_Tip.vxa", Response::ok("Gone\r\nKept\r\n"));
    Archive("Kept", {{"A.txt", "a"}, {"B.txt", "b"}});
    Run();
    EXPECT_EQ(Tip("Gone/read.txt"), "*****\r\n*****");
    EXPECT_TRUE(QFile::exists(TipFolder() + "Gone/old.txt"));

    // The user deleted a tip: it is left out.
    ASSERT_TRUE(QFile::remove(TipFolder() + "Kept/A.txt"));
    // The list in read.txt still names A, so the missing file itself has to be noticed.
    EXPECT_EQ(GetTips(TipFolder() + "Kept/read.txt", "Kept"), "B\r\nb\r\n");
    EXPECT_EQ(AllTipsContent(), "^^^^^Gone^_^_^\r\n^^^^^Kept^_^_^\r\nB\r\nb\r\n^^^^^");
}

TEST_F(OverlayTipsTest, StopNewTipEmptiesTheFieldAndEndsTheModeOfTheCurrentDocument)
{
    // Drops calls recorded earlier, so that only those of StopNewTip are compared.
    services.MapPage->calls.clear();
    planning.StopNewTip();
    EXPECT_TRUE(services.MapPage->calls.isEmpty()) << "no document: nothing happens";
    EXPECT_TRUE(services.MainWindow->calls.isEmpty());

    TFormMaps document;
    state.CurrentFormMaps = &document;
    planning.StopNewTip();
    // The empty last argument is the text that clears the field.
    EXPECT_EQ(services.MapPage->calls, QStringList{"SetPageField(object, prepnewtip, )"});
    EXPECT_EQ(services.MainWindow->calls, QStringList{"EndNewTipMode(object)"});
}

} // namespace

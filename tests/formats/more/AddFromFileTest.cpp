// Points added from a track or GPX file mark the document modified; a file
// read into scratch lists leaves it as it was.
#include "AddFromFile.h"
#include "FormatsServices.h"

#include "PointDocumentFixture.h"

#include "RouteFilesServices.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Each test starts from a document that already holds one point, with real route file and format
// services in place and a local server answering the probe address.
class AddFromFile : public PointDocument
{
protected:
    QTemporaryDir folder;
    TestHttpServer server;

    void SetUp() override
    {
        PointDocument::SetUp();
        services.RouteFiles.replace(std::make_unique<RouteFilesServices>(state, services));
        services.Formats.replace(std::make_unique<FormatsServices>(state, services));
        server.route("/probe", TestHttpServer::Response::withStatus(200));
        // The variable belongs to the whole process, so TearDown has to unset it or later tests
        // would inherit the address of a server that is gone.
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
        Options({{"InsertOrAdd", "0"}, {"AskList", "0"}});
        ASSERT_TRUE(AddThisItem(state, -1, "A", MakePointLine("1", "2", "A", 2), false));
    }
    void TearDown() override
    {
        qunsetenv("VEXA_PROBE_URL");
        PointDocument::TearDown();
    }
    // Writes the bytes into the fixture's temporary folder and returns the full path, ready to
    // hand to a reader or a file dialog.
    QString File(const QString &name, const QByteArray &bytes)
    {
        WriteBytes(folder.filePath(name), bytes);
        return folder.filePath(name);
    }
};

TEST_F(AddFromFile, AddingMarksTheDocumentAndScratchReadingDoesNot)
{
    // Six header lines, four of them empty, come before the two track points.
    const QString track =
        File("t.plt", "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n\r\n\r\n\r\n\r\n"
                      "52.1,4.5,0,-777,0,d,t\r\n52.2,4.6,0,-777,0,d,t\r\n");
    const QString gpx = File("r.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\"><rte>"
                                      "<rtept lat=\"52.1\" lon=\"4.5\"><name>x</name></rtept>"
                                      "<rtept lat=\"52.2\" lon=\"4.6\"><name>y</name></rtept></rte></gpx>");
    for (const QString &path : {track, gpx}) {
        SCOPED_TRACE(path.toStdString());
        // Cleared on every pass, otherwise the mark left by the track would let the GPX pass
        // succeed without setting its own.
        state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 0;
        TListView lines, names;
        ASSERT_TRUE(services.RouteFiles->BestandOpenen(path, &lines, &names, nullptr));
        EXPECT_EQ(lines.Count(), 2);
        EXPECT_EQ(state.DataGewijzigd, 0);

        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(path, 1);
        dialogs.expectModal("FormAddFromFile", [](QObject *d) {
            auto *dialog = static_cast<TFormAddFromFile *>(d);
            // Both rows are selected before the click, so each file contributes its two points.
            dialog->ListView1->selectAll();
            dialog->Button1->click();
            return 1;
        });
        ASSERT_TRUE(AddPointsFromFile(state, services));
        EXPECT_EQ(state.DataGewijzigd, 1);
        EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 1);
    }
    // One point from SetUp plus two from each file makes 5; scratch reads that leaked into the
    // document would raise it to 9.
    EXPECT_EQ(doc.ListView1.Count(), 5);
}

} // namespace

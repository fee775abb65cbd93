// The address service on the user's roads, on the real main window with the
// program's own services and the map page in its stub mode, the service being
// the repository's stand-in server (scripts/stand-in-server, the places of
// server/geocoder/places.json): a place typed into the map's search panel,
// and Tools > Try to find proper names for waypoints.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "RoutingStandIn.h"

#include "Browser.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "StandInServer.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

class AddressService : public ProgramOnStubPage
{
protected:
    StandInServer standIn{VEXA_SERVER_FOLDER};

    void SetUp() override
    {
        const QString error = standIn.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ProgramOnStubPage::SetUp();
        // The names page, as the program's start puts it into the data folder.
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_names.html", PadDocCaption + "Vexa_names.html"));
    }
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        WriteMyProfileString("Options", "GeocoderAddress", "");
    }

    // Opens a route of these point lines in a tab, its pages asking the
    // stand-in's address service (none with service false).
    int OpenRoute(const QByteArray &lines, bool service = true)
    {
        return OpenRoute(lines, service ? standIn.url() + "/geocoder/search" : "");
    }
    // The same with the service at this address, from a file of this name.
    int OpenRoute(const QByteArray &lines, const QString &service, const QString &name = "Tour.itn")
    {
        WriteMyProfileString("Options", "GeocoderAddress", service);
        const QString file = documents.filePath(name);
        WriteBytes(file, lines);
        int tab = 0;
        return Open(file, &tab) ? tab : 0;
    }
    QVariantMap PageState() { return RunScript(state.CurrentFormMaps->Chromium1, "window.vexaTest.state()").toMap(); }
    bool CentredAt(double lat, double lng)
    {
        return WaitUntil(
            [&] {
                const QVariantMap centre = PageState().value("center").toMap();
                return qAbs(centre.value("lat").toDouble() - lat) < 1e-6 &&
                       qAbs(centre.value("lng").toDouble() - lng) < 1e-6;
            },
            kWaitMs);
    }
    // The user opens the map's search panel, types the text and presses Enter.
    void SearchOnTheMap(const QString &text)
    {
        auto *button = window->findChild<QWidget *>("SpeedButtonSearch");
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        auto *combo = window->findChild<QComboBox *>("SearchCombo");
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return combo->isVisible() && combo->hasFocus(); }, kWaitMs));
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    }
    QStringList Names() const { return state.CurrentFormMaps->ListView2.Captions(); }
    // The user opens the menu and chooses the item.
    void Choose(const char *menu, const char *item)
    {
        auto *opened = window->findChild<QMenu *>(menu);
        ASSERT_NE(opened, nullptr);
        emit opened->aboutToShow();
        auto *chosen = window->findChild<QAction *>(item);
        ASSERT_TRUE(chosen && chosen->isEnabled()) << item;
        chosen->trigger();
    }
};

// A position in degrees, minutes and seconds and a place with one hit centre
// the map; a place with several hits opens the results window, whose
// "Display all" shows them all; a place nobody knows is told.
TEST_F(AddressService, TheMapSearchFindsPositionsAndPlaceNames)
{
    ASSERT_GT(OpenRoute("430000|5210000|Start|0|\r\n450000|5230000|End|2|\r\n"), 0);
    TFormMaps &doc = *state.CurrentFormMaps;

    SearchOnTheMap(QString::fromUtf8("N52\u00b0 30' 0\" E4\u00b0 15' 0\""));
    EXPECT_TRUE(CentredAt(52.5, 4.25));

    SearchOnTheMap("Utrecht");
    EXPECT_TRUE(CentredAt(52.0907, 5.1214));
    EXPECT_EQ(PageState().value("layers").toMap().value("search").toList().size(), 1);

    QStringList shown;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormSearchResults", [&](QObject *object) {
        auto *results = static_cast<QDialog *>(object);
        auto *list = results->findChild<QListWidget *>("CheckListBox1");
        for (int i = 0; list && i < list->count(); ++i)
            shown << list->item(i)->text();
        shown << results->windowTitle();
        results->findChild<QPushButton *>("Button3")->click(); // Display all
        return results->result();
    });
    SearchOnTheMap("paris");
    ASSERT_TRUE(Pump([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, QStringList({QString::fromUtf8("Place Charles de Gaulle, Paris, \u00cele-de-France, France"),
                                  "Paris, Lamar County, Texas, United States",
                                  "Paris, Henry County, Tennessee, United States", "Search: paris"}));
    ASSERT_TRUE(WaitUntil([&] { return PageState().value("layers").toMap().value("searchresults").toList().size() == 3; },
                          kWaitMs));

    dialogs.expectMessage("Sorry, we were unable to find that address.", MsgBox::IdOk);
    SearchOnTheMap("Atlantis");
    ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); }));
    EXPECT_EQ(doc.ListView1.Count(), 2) << "a search adds no point";
}

// Names come from the address service at the detail chosen under "How to
// display locations"; a point it knows no place for keeps its name. With no
// service, or no name found, the document is neither changed nor marked
// modified, and no undo step is taken.
TEST_F(AddressService, FindNamesNamesThePointsTheServiceKnows)
{
    const QByteArray route = "489320|5237310|Start|0|\r\n300000|5350000|Sea|0|\r\n512140|5209070|End|2|\r\n";
    WriteMyProfileString("Options", "NameDetails", "1");
    const int tab = OpenRoute(route);
    ASSERT_GT(tab, 0);
    const int undoBefore = state.UndoAction.UndoPos;
    Choose("M_Extra", "M_Extra_FindNames");
    EXPECT_EQ(Names(), QStringList({"Dam 1", "Sea", "Domplein 29"}));
    EXPECT_EQ(state.CurrentFormMaps->ListView1.Items(0).Caption, "489320|5237310|Dam 1|0|");
    EXPECT_EQ(state.PerTab[tab].myDataGewijzigd, 1);
    EXPECT_EQ(state.UndoAction.UndoPos, undoBefore + 1);
    WriteMyProfileString("Options", "NameDetails", "0");
}

TEST_F(AddressService, FindNamesWithoutANameChangesNothing)
{
    const struct
    {
        bool service;
        const char *message;
    } cases[] = {{true, "No names were found for these points."},
                 {false, "No address service is set up, so Vexa cannot look up the names of places."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const int tab = OpenRoute("300000|5350000|Sea|0|\r\n310000|5360000|More sea|2|\r\n", c.service);
        ASSERT_GT(tab, 0);
        const int undoBefore = state.UndoAction.UndoPos;
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(c.message, MsgBox::IdOk);
            Choose("M_Extra", "M_Extra_FindNames");
        }
        EXPECT_EQ(Names(), QStringList({"Sea", "More sea"}));
        EXPECT_EQ(state.PerTab[tab].myDataGewijzigd, 0);
        EXPECT_EQ(state.DataGewijzigd, 0);
        EXPECT_EQ(state.UndoAction.UndoPos, undoBefore);
    }
}

// The service's answer is read up to its bound (1 MiB): a longer one counts
// as no answer, whether it announces its length or not, and names nothing.
TEST_F(AddressService, AnAnswerBeyondItsBoundNamesNothing)
{
    const QByteArray place = R"({"address":{"road":"Damrak","house_number":"1"}})";
    const struct
    {
        const char *what;
        int padding; // blanks after the answer
        bool announced;
        bool named;
    } cases[] = {
        {"a short answer", 1000, true, true},
        {"a long answer", 2 << 20, true, false},
        {"a long answer without its length", 2 << 20, false, false},
    };
    TestHttpServer service;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestHttpServer::Response answer =
            TestHttpServer::Response::ok(place + QByteArray(c.padding, ' '), "application/json")
                .header("Access-Control-Allow-Origin", "*");
        answer.chunked = !c.announced;
        answer.pieceSize = c.announced ? 0 : 65536;
        service.route("/geocoder/reverse", answer);
        // A file of its own: the tab of an earlier case is not opened again.
        const int tab = OpenRoute("489320|5237310|Start|0|\r\n512140|5209070|End|2|\r\n",
                                  service.url("/geocoder/search"), QString(c.what) + ".itn");
        ASSERT_GT(tab, 0);
        ScriptedDialogs dialogs;
        if (!c.named)
            dialogs.expectMessage("No names were found for these points.", MsgBox::IdOk);
        Choose("M_Extra", "M_Extra_FindNames");
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(Names(), c.named ? QStringList({"Damrak", "Damrak"}) : QStringList({"Start", "End"}));
    }
}

// The points File > Size > Expand adds along the road get their names from
// the address service too (the converter's shaping points are named on the
// same road). The routing stand-in answers each leg with three points
// between its ends.
TEST_F(AddressService, ExpandNamesThePointsItAddsAlongTheRoad)
{
    TestHttpServer router;
    router.fallback(RoutingStandIn([](const QPointF &from, const QPointF &to) {
        QJsonArray line;
        for (int k = 0; k <= 4; ++k) {
            const QPointF p = from + (to - from) * k / 4;
            line.append(QJsonArray{p.x(), p.y()});
        }
        return line;
    }));
    state.strMyRoute = router.url("/");
    state.CurrentMaxWayPoints = 255; // as the server configuration gives it
    ASSERT_GT(OpenRoute("489320|5237310|Start|0|\r\n495000|5240000|End|2|\r\n"), 0);
    TFormMaps &doc = *state.CurrentFormMaps;
    ASSERT_TRUE(Pump([&] { return doc.SpeedButton7.Enabled; }));

    ScriptedDialogs dialogs;
    dialogs.expectModal("FormMaxWaypoints", [](QObject *object) {
        auto *dialog = static_cast<QDialog *>(object);
        auto *count = dialog->findChild<QComboBox *>("ComboBox1");
        count->setCurrentIndex(count->findText("4"));
        dialog->findChild<QPushButton *>("Button1")->click();
        return dialog->result();
    });
    Choose("M_File_Size", "M_File_Expand");
    ASSERT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(Names(), QStringList({"Start", "Dam", "Dam", "End"}));
}

} // namespace

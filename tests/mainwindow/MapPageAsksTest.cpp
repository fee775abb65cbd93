// What the map page asks of the program, on the real main window with the
// program's own services and the map page in its stub mode, each road started
// as the user starts it: a video route's video (its sign on the map, and the
// route menu's item), street view opened in the map area, the sounds of a
// tourist-information preview, and a tip found with the tips window.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "WebBrowserStandIn.h"

#include "AudioPlayer.h"
#include "OverlayTips.h"
#include "POIsServices.h"
#include "ui/FormLibrary.h"

#include "Browser.h"
#include "Dialogs.h"
#include "FieldPage.h"
#include "ScriptedDialogs.h"
#include "StandInServer.h"
#include "Settings.h"
#include "TestFiles.h"
#include "ZipArchive.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

namespace {

// The sound output, recorded.
class RecordingPlayer : public AudioPlayer
{
public:
    explicit RecordingPlayer(QStringList &log) : log_(log) {}
    void play(const QString &file) override { log_ << "play " + QFileInfo(file).fileName(); }
    void stop() override { log_ << "stop"; }

private:
    QStringList &log_;
};

class MapPageAsks : public ProgramOnStubPage
{
protected:
    QStringList sounds;

    void Rewire() override
    {
        services.POIs.replace(std::make_unique<POIsServices>(
            state, services, QString(), [this] { return std::make_unique<RecordingPlayer>(sounds); }));
    }
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        WriteMyProfileString("Options", "SVinMap", "");
    }
    int OpenRoute()
    {
        const QString file = documents.filePath("Tour.itn");
        WriteBytes(file, "430000|5210000|Start|0|\r\n450000|5230000|End|2|\r\n");
        int tab = 0;
        return Open(file, &tab) ? tab : 0;
    }
    QVariant Page(const QString &script) { return RunScript(state.CurrentFormMaps->Chromium1, script); }
    int Layer(const char *key)
    {
        return Page(QString("(window.vexaTest.state().layers.%1 || []).length").arg(key)).toInt();
    }
    bool LayerDrawn(const char *key, int count)
    {
        return WaitUntil([&] { return Layer(key) == count; }, kWaitMs);
    }
    void ClickLayer(const char *key) { Page(QString("window.vexaTest.clickLayer('%1', 0)").arg(key)); }
    // The user chooses the item of a menu the program popped up.
    void ChooseFromPopup(const char *menu, const char *item)
    {
        QMenu *popup = nullptr;
        ASSERT_TRUE(Pump([&] {
            popup = window->findChild<QMenu *>(menu);
            return popup && popup->isVisible();
        })) << menu << " never popped up";
        auto *chosen = popup->findChild<QAction *>(item);
        ASSERT_TRUE(chosen && chosen->isVisible() && chosen->isEnabled()) << item;
        popup->hide();
        chosen->trigger();
    }
    // The user opens the main window's menu and chooses the item.
    void Choose(const char *menu, const char *item)
    {
        auto *opened = window->findChild<QMenu *>(menu);
        ASSERT_NE(opened, nullptr) << menu;
        emit opened->aboutToShow();
        auto *action = window->findChild<QAction *>(item);
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
    }
};

// A POI file (".ov2") of one point.
QByteArray Ov2(double lat, double lng, const QByteArray &name)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8(2) << qint32(13 + name.size() + 1) << qint32(qRound(lng * 1e5)) << qint32(qRound(lat * 1e5));
    out.writeRawData(name.constData(), int(name.size()) + 1);
    return bytes;
}

// A video route among the overlay routes has a video sign on the map, and
// the route menu of its line offers its video; both open the route library
// on its page of routes with video, at that route: the stand-in data
// server's page shows the video routes with their previews, not an error.
TEST_F(MapPageAsks, AVideoRouteLeadsToItsVideoFromTheMap)
{
    StandInServer standIn{VEXA_SERVER_FOLDER};
    const QString error = standIn.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    state.lblInternetPagina.Caption = standIn.url() + "/krux/";
    QDir().mkpath(PadDocCaption + "DPTracks");
    WriteBytes(PadDocCaption + "DPTracks/[VR] Eifel lap.txt",
               "\xEF\xBB\xBF+++++\r\n50.335*6.947|50.34*6.96|50.345*6.955|\r\n[VR] Eifel lap\r\n+_+_+end");
    ASSERT_GT(OpenRoute(), 0);
    ASSERT_TRUE(LayerDrawn("permanent", 1));
    ASSERT_TRUE(LayerDrawn("videoroutes", 1)) << "the video route has its sign";

    const std::function<void()> roads[] = {
        [&] { ClickLayer("videoroutes"); },
        [&] {
            ClickLayer("permanent");
            ChooseFromPopup("PopupMenuPermanentRoute", "M_PopRoute_Video");
        },
    };
    for (const auto &road : roads) {
        QString page, address, shown;
        QStringList routes;
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormLibrary", [&](QObject *object) {
            auto *library = static_cast<TFormLibrary *>(object);
            library->show(); // the library fills its pages as it shows
            page = library->PageControl1->currentWidget()->objectName();
            // The address the routes page is given, and what it shows.
            auto *view = library->routesPage() ? qobject_cast<QWebEngineView *>(library->routesPage()->view())
                                               : nullptr;
            const auto *browser = view ? qobject_cast<ChromiumBrowser *>(view->page()) : nullptr;
            address = browser ? browser->DefaultUrl : QString();
            const auto run = [view](const char *script) { return view ? RunScript(view->page(), script) : QVariant(); };
            // Once the server's page has loaded.
            WaitUntil([&] { return run("location.protocol + ' ' + document.readyState").toString() == "http: complete"; },
                      kWaitMs);
            shown = run("document.body ? document.body.innerText : ''").toString();
            routes = run("Array.prototype.map.call(document.querySelectorAll('.route'), function (r) {"
                         " var preview = r.querySelector('img.preview');"
                         " return r.id + (preview && preview.naturalWidth > 0 ? ' with its preview' : '') +"
                         " (r.matches(':target') ? ' (shown)' : ''); })")
                         .toStringList();
            library->hide();
            return 0;
        });
        road();
        ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); })) << "the library opens";
        EXPECT_EQ(page, "TabSheet4") << "the page of routes with video";
        EXPECT_TRUE(address.endsWith("#Eifel%20lap")) << address.toStdString();
        EXPECT_EQ(routes, QStringList({"Dolomites ride with its preview", "Eifel lap with its preview (shown)"}))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains("Error")) << shown.toStdString();
    }
}

// With "Open Street View in map area" the street view chosen in the map's
// right-click menu opens the full-screen street-view window at the clicked
// place, and not the web browser.
TEST_F(MapPageAsks, StreetViewOpensInTheMapAreaWhenTheUserChoseSo)
{
    ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_sv.html", PadDocCaption + "Vexa_sv.html"));
    WriteMyProfileString("Options", "SVinMap", "1");
    WebBrowserStandIn browser;
    ASSERT_GT(OpenRoute(), 0);

    QString data;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormStreetViewFullScreen", [&](QObject *) {
        data = QString::fromLatin1(ReadBytes(PadDocCaption + "SVData.txt"));
        return 0;
    });
    Page("window.vexaTest.rightclick(48.5, 7.25)");
    ChooseFromPopup("PopupMenuRightMouseClick", "Map_M_Streetview");
    ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); })) << "the street-view window opens";
    EXPECT_EQ(data, "*|48.50000|7.25000|*|\r\n");
    EXPECT_FALSE(QFile::exists(PadDocCaption + "SVData.txt"));
    EXPECT_TRUE(browser.opened.isEmpty()) << browser.opened.join(' ').toStdString();
}

// In the preview of a tourist-information set (Tools > Tourist information,
// its Preview page), a POI of the set's POI file "1 Castles" plays the set's
// sound 1 and stops it from its pop-up.
TEST_F(MapPageAsks, ATouristInformationPoiPlaysAndStopsItsSound)
{
    const QString archive = documents.filePath("Ardennes.tiz");
    ASSERT_TRUE(WriteZipArchive(archive, {{"1 Castles.ov2", Ov2(50.1, 5.7, "Bouillon")},
                                          {"1 Castles.ogg", "OggS"},
                                          {"Tour.itn", "570000|5010000|Start|4|\r\n580000|5020000|End|2|\r\n"},
                                          {"Ardennes.tim", "1 Castles.ov2\r\n1 Castles.ogg\r\nTour.itn\r\n"}}));
    pages.server.route("/tim/Ardennes.tiz", TestHttpServer::Response::ok(ReadBytes(archive), "application/zip"));
    state.lblInternetPagina.Caption = pages.server.url("/");

    ScriptedDialogs dialogs;
    dialogs.expectModal("FormTIM", [](QObject *object) {
        auto *tabs = object->findChild<QTabWidget *>("PageControl1");
        tabs->setCurrentIndex(2);
        auto *sets = tabs->currentWidget()->findChild<QListWidget *>("ListBox1");
        sets->setCurrentRow(0);
        tabs->currentWidget()->findChild<QPushButton *>("Button5")->click();
        return static_cast<QDialog *>(object)->result();
    });
    Choose("M_Extra", "M_Extra_TIM");
    ASSERT_TRUE(dialogs.allConsumed());
    ASSERT_TRUE(state.CurrentFormMaps && state.CurrentFormMaps->lblPreview.Tag == 1) << "the preview tab";
    // The preview's page runs as any other (its search button stays off).
    ASSERT_TRUE(Pump([&] { return Layer("pois") == 1; }));

    ClickLayer("pois");
    ASSERT_TRUE(Page("window.vexaTest.popupText()").toString().startsWith("Bouillon"));
    ASSERT_TRUE(Page("window.vexaTest.popupButton('Play sound')").toBool());
    ASSERT_TRUE(Pump([&] { return sounds.contains("play 1 Castles.ogg"); }));
    EXPECT_EQ(state.BezigMetGeluidAfspelen, 1);
    sounds.clear();
    ASSERT_TRUE(Page("window.vexaTest.popupButton('Stop sound')").toBool());
    ASSERT_TRUE(Pump([&] { return state.BezigMetGeluidAfspelen == 0; }));
    EXPECT_TRUE(sounds.contains("stop"));
    EXPECT_FALSE(sounds.join(' ').contains("play"));
}

// A tip found with View > Vexa tips > Find is the overlay's tip: a click on
// it opens the tip's window with its text.
TEST_F(MapPageAsks, ATipFoundWithTheTipsWindowOpensItsTextLikeTheOverlays)
{
    WriteBytes(PadDocCaption + "Tip/read.txt", "*****\r\nHotels\r\n*****\r\n");
    WriteBytes(PadDocCaption + "Tip/Hotels/read.txt", "Twin Peaks Inn\r\n");
    WriteBytes(PadDocCaption + "Tip/Hotels/Twin Peaks Inn.txt",
               "Our tip\r\nHotels\r\nTwin Peaks Inn\r\n52.15,4.35\r\nQuiet rooms by the lake\r\n"
               "https://info.example/x\r\nhttps://book.example/x\r\n");
    state.allTipsContent = AllTipsContent(); // as the start-up's tip download leaves it
    ASSERT_GT(OpenRoute(), 0);
    ASSERT_TRUE(LayerDrawn("tips", 1)) << "the tips overlay";

    ScriptedDialogs dialogs;
    dialogs.expectModal("FormVexaTips", [](QObject *object) {
        auto *list = object->findChild<QListWidget *>("ListBox1");
        const QList<QListWidgetItem *> found = list->findItems("Twin Peaks Inn", Qt::MatchExactly);
        if (found.isEmpty())
            return 0;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        return 0;
    });
    Choose("M_View_Tips", "M_View_Tips_Find");
    ASSERT_TRUE(dialogs.allConsumed());
    ASSERT_TRUE(LayerDrawn("tip", 1)) << "the tip is shown on the map";

    QString text;
    dialogs.expectModal("FormRecommendation", [&](QObject *object) {
        text = object->findChild<QPlainTextEdit *>("Memo1")->toPlainText();
        return 0;
    });
    ClickLayer("tip");
    ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); })) << "the tip's window opens";
    EXPECT_TRUE(text.contains("Quiet rooms by the lake")) << text.toStdString();
}

} // namespace


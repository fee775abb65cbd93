// The route's settings act on the map: the real main window with the
// program's own services and the map page in its stub mode, each setting
// changed as the user changes it (the Preferences, Ctrl+I, the map bar, the
// map's right-click menu) and the drawn map and its reports checked.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "document/FormMapsWindow.h"
#include "ui/FormOptions.h"

#include "FieldPage.h"
#include "OptionsTable.h"

#include "Browser.h"
#include "Dialogs.h"
#include "PageChannel.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

class RouteSettings : public ProgramOnStubPage
{
protected:
    // The routing service: no route (legs are drawn straight), and the
    // nearest road of any place at kRoad.
    TestHttpServer routing;
    static constexpr double kRoadLat = 52.31234, kRoadLng = 4.61234;

    void SetUp() override
    {
        ProgramOnStubPage::SetUp();
        if (HasFatalFailure())
            return;
        routing.fallback([](const TestHttpServer::Request &request) {
            auto answer = request.path.contains("/nearest/")
                              ? TestHttpServer::Response::ok(QString(R"({"code":"Ok","waypoints":[{"location":[%1,%2]}]})")
                                                                 .arg(kRoadLng, 0, 'f', 5)
                                                                 .arg(kRoadLat, 0, 'f', 5)
                                                                 .toUtf8(),
                                                             "application/json")
                              : TestHttpServer::Response::withStatus(500);
            return answer.header("Access-Control-Allow-Origin", "*");
        });
        state.strMyRoute = routing.url("/osrm?");
        // The Preferences were opened before: they show the stored settings.
        WriteMyProfileString("Main", "OptionsDone", "1");
        // The list of maps, as the installation puts it in the data folder.
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", PadDocCaption + "Vexa_ShowMap.vxa"));
        const QString file = documents.filePath("Tour.itn");
        WriteBytes(file, "430000|5210000|Start|0|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n");
        ASSERT_TRUE(Open(file, &tab));
        ASSERT_TRUE(Calculated());
    }

    int tab = 0;
    TFormMaps &Doc() const { return *state.CurrentFormMaps; }
    ChromiumBrowser *Page() const { return state.CurrentFormMaps->Chromium1; }

    QVariantMap PageState() { return RunScript(Page(), "window.vexaTest.state()").toMap(); }
    // The page has its legs and nothing left to do, and the program knows
    // the route is calculated (a repaint carries that on).
    bool Calculated()
    {
        return Pump([&] {
            const QVariantMap s = PageState();
            return s.value("legs").toList().size() == Doc().ListView1.Count() - 1 && !s.value("busy").toBool() &&
                   Doc().lblCalc.Tag == 1 && Doc().SpeedButton7.Enabled;
        });
    }
    // Field k of the options line the page works with.
    QString PageOption(int k) { return PageState().value("options").toString().split('|').value(k); }
    QVariantMap Leg(int k) { return PageState().value("layers").toMap().value("route").toList().value(k).toMap(); }
    void Run(const QString &script) { RunScript(Page(), "window.vexaTest." + script); }

    // The Preferences as the user opens them from the menu: change() sets
    // the dialog's controls, then OK.
    void Preferences(const std::function<void(TFormOptions &)> &change)
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormOptions", [&](QObject *window) {
            auto *form = static_cast<TFormOptions *>(window);
            change(*form);
            form->Button1->click();
            return form->result();
        });
        QAction *item = window->findChild<QAction *>("M_Extra_Options");
        EXPECT_NE(item, nullptr);
        if (item)
            item->trigger();
    }
    template <typename W> static W *Control(TFormOptions &form, const char *name)
    {
        W *w = form.findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The page has taken the options line of the settings: field k is value.
    bool PageTakes(int k, const QString &value)
    {
        const bool ok = Pump([&] { return PageOption(k) == value; }) && Calculated();
        return ok;
    }
    QToolButton *MapButton(const char *name) const
    {
        auto *button = window->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(button, nullptr) << name;
        if (button)
            button->setEnabled(true);
        return button;
    }
    // The road book the map's road-book button brings, as its window writes it.
    QString RoadBook()
    {
        ScriptedDialogs dialogs;
        QString book;
        bool shown = false;
        dialogs.expectModal("FormPrintRoute", [&](QObject *) {
            book = QString::fromUtf8(ReadBytes(PadDocCaption + "VexaPrintRoute.html"));
            shown = true;
            return 0;
        });
        Doc().SpeedButton7.Enabled = true;
        MapButton("SpeedButton7")->click();
        EXPECT_TRUE(Pump([&] { return shown; }));
        return book;
    }
};

// The speed of the Preferences ("Racing") makes the route's time, the road
// book's times and the ride-along's pace faster; "Applies to: Road book" off
// leaves the road book at the routing service's times.
TEST_F(RouteSettings, TheSpeedActsOnTheRouteTimeTheRoadBookAndTheRideAlong)
{
    // Two straight legs of 13 km, reckoned at 70 km/h: 22 minutes. The road
    // book writes its numbers with the system's decimal separator.
    const QString separator = QLocale::system().decimalPoint();
    const auto measure = [&](int km, int tenth, const char *time) {
        return QString("%1%2%3 km., %4").arg(km).arg(separator).arg(tenth).arg(time);
    };
    ASSERT_TRUE(Pump([&] { return state.lblDistance.Caption.startsWith("[0:22]"); }))
        << state.lblDistance.Caption.toStdString();
    EXPECT_TRUE(RoadBook().contains(measure(26, 1, "0:22"))) << "the route's total in the road book";

    Preferences([](TFormOptions &form) {
        auto *speed = Control<QComboBox>(form, "ComboBox2");
        speed->setCurrentIndex(4); // Racing
        emit speed->activated(4);
    });
    ASSERT_TRUE(PageTakes(12, "10"));
    EXPECT_TRUE(Pump([&] { return state.lblDistance.Caption.startsWith("[0:16]"); }))
        << state.lblDistance.Caption.toStdString();
    const QString book = RoadBook();
    EXPECT_TRUE(book.contains(measure(13, 0, "0:08"))) << "a leg";
    EXPECT_TRUE(book.contains(measure(26, 1, "0:16"))) << "the route's total";

    // The ride-along goes at the route's pace at that speed.
    MapButton("SpeedButton8")->click();
    EXPECT_TRUE(Pump([&] { return Doc().lblSpeed.Caption == "98 km/h"; })) << Doc().lblSpeed.Caption.toStdString();
    // The window shows the whole text.
    auto *speed = window->findChild<QLabel *>("lblSpeed");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(Pump([&] { return speed->isVisible() && speed->text() == "98 km/h"; }));
    EXPECT_GE(speed->width(), speed->sizeHint().width());
    MapButton("SpeedButton12")->click();
    EXPECT_TRUE(Pump([&] { return !Doc().lblSpeed.Visible; }));

    // The speed no longer applies to the road book.
    Preferences([](TFormOptions &form) { Control<QCheckBox>(form, "CheckBox28")->setChecked(false); });
    ASSERT_TRUE(PageTakes(20, "0"));
    EXPECT_TRUE(RoadBook().contains(measure(26, 1, "0:22")));
    EXPECT_TRUE(state.lblDistance.Caption.startsWith("[0:16]")) << "the route's time keeps the speed";
}

// Draggable route lines (on out of the box): a leg pulled to a place gets a
// point there and a click on it adds none; Ctrl+I switches to the other way,
// where a click on a leg inserts. A leg tells what it measures while the
// route information is on.
TEST_F(RouteSettings, CtrlISwitchesBetweenPullingAndClickingALegAndTheLegTellsItsLength)
{
    EXPECT_TRUE(Leg(1).value("draggable").toBool());
    EXPECT_EQ(Leg(1).value("title").toString(), "From here to the next waypoint: 13.0 km., 0:11\nDrag to change route");
    Run("clickLayer('route', 1, 52.225, 4.45)");
    Run("dragLayer('route', 0, 52.15, 4.35)");
    ASSERT_TRUE(Pump([&] { return Doc().ListView1.Count() == 4; }));
    EXPECT_TRUE(Doc().ListView1.Items(1).Caption.startsWith("435000|5215000|")) << "the pulled leg's new point";
    ASSERT_TRUE(Calculated());
    EXPECT_EQ(Doc().ListView1.Count(), 4) << "the click added none";

    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(GetMyProfileString("Options", "MDraggableRouteLines", ""), "0");
    ASSERT_TRUE(PageTakes(33, "0"));
    EXPECT_FALSE(Leg(2).value("draggable").toBool());
    EXPECT_TRUE(Leg(2).value("title").toString().endsWith("Click here to insert a waypoint"));
    Run("clickLayer('route', 2, 52.225, 4.45)");
    ASSERT_TRUE(Pump([&] { return Doc().ListView1.Count() == 5; }));
    EXPECT_TRUE(Doc().ListView1.Items(3).Caption.startsWith("445000|5222500|"));
    ASSERT_TRUE(Calculated());

    // Route information off in the Preferences: the leg only says how it takes a point.
    Preferences([](TFormOptions &form) { Control<QCheckBox>(form, "CheckBox22")->setChecked(false); });
    ASSERT_TRUE(PageTakes(13, "0"));
    EXPECT_EQ(Leg(0).value("title").toString(), "Click here to insert a waypoint");
}

// A double-clicked point goes onto the nearest road the routing service
// names while "Place waypoints exactly on roads" is on, and stays where it was
// put once the user turned it off.
TEST_F(RouteSettings, ADoubleClickedPointGoesOntoTheRoadWhileTheSettingIsOn)
{
    Run("dblclick(52.3, 4.6)");
    ASSERT_TRUE(Pump([&] { return Doc().ListView1.Count() == 4; }));
    EXPECT_TRUE(Doc().ListView1.Items(3).Caption.startsWith("461234|5231234|")) << "on the road";
    EXPECT_FALSE(routing.requestsFor("/osrm/nearest/v1/driving/4.60000,52.30000").isEmpty());
    ASSERT_TRUE(Calculated());

    Preferences([](TFormOptions &form) { Control<QCheckBox>(form, "CheckBox19")->setChecked(false); });
    ASSERT_TRUE(PageTakes(10, "0"));
    Run("dblclick(52.4, 4.7)");
    ASSERT_TRUE(Pump([&] { return Doc().ListView1.Count() == 5; }));
    EXPECT_TRUE(Doc().ListView1.Items(4).Caption.startsWith("470000|5240000|")) << "where it was put";
}

// What this version cannot show is told, and the map stays as it is: a
// provider's map chosen in the map bar, the traffic information of the
// map's right-click menu; the Preferences keep the traffic and the
// provider's POIs switched off.
TEST_F(RouteSettings, MapsAndLayersThatCannotBeShownAreToldAndTheMapStays)
{
    // The provider's own maps are listed in the map bar of a document opened
    // while that provider is chosen.
    state.UseOSM = 0;
    const QString file = documents.filePath("Other.itn");
    WriteBytes(file, "430000|5210000|Start|0|\r\n450000|5230000|End|2|\r\n");
    ASSERT_TRUE(Open(file, &tab));
    ASSERT_TRUE(Calculated());
    QWidget *document = window->findChild<TFormMapsWindow *>(QStringLiteral("FormMaps_%1").arg(tab));
    ASSERT_NE(document, nullptr);
    auto *maps = document->findChild<QComboBox *>("ComboBoxMap");
    ASSERT_NE(maps, nullptr);
    const QString shown = maps->currentText();
    const int google = maps->findText("Google Hybrid");
    ASSERT_GE(google, 0) << maps->count();
    ASSERT_NE(maps->currentIndex(), google);
    const QString tiles = PageState().value("tiles").toStringList().join('|');
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("\"Google Hybrid\" is not available in this version.", MsgBox::IdOk);
        maps->setCurrentIndex(google);
        emit maps->activated(google);
        EXPECT_EQ(maps->currentText(), shown) << "the choice goes back to the map in view";
    }
    ASSERT_TRUE(Calculated());
    EXPECT_EQ(PageState().value("tiles").toStringList().join('|'), tiles);

    // The right-click menu's traffic information (offered with this provider).
    QAction *traffic = document->findChild<QAction *>("Map_M_TrafficInfo");
    ASSERT_NE(traffic, nullptr);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("\"Display traffic information\" is not available in this version.", MsgBox::IdOk);
        traffic->trigger();
    }
    EXPECT_FALSE(traffic->isChecked());
    EXPECT_EQ(myGetFieldValue(Page(), "trafficlayer"), "0");

    Preferences([](TFormOptions &form) {
        for (const char *name : {"CheckBox48", "CheckBox6"})
            EXPECT_FALSE(Control<QCheckBox>(form, name)->isEnabled()) << name;
    });
}

// The map preview of the Preferences, on its real pages: opened, it shows
// the place of the map in view; a Google map chosen there is said not to be
// shown in this version, at the same place.
TEST_F(RouteSettings, ThePreferencesPreviewShowsThePlaceAndSaysAGoogleMapCannotBeShown)
{
    for (const char *name : {"Vexa_ShowMap_OSM.html", "Vexa_ShowMap_GOO.html"})
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + '/' + name, PadDocCaption + name));
    WriteMyProfileString("Google", "APIKey", "key");
    const QString place = QString("|%1|%2|%3")
                              .arg(myGetFieldValue(Page(), "curlat").toDouble())
                              .arg(myGetFieldValue(Page(), "curlng").toDouble())
                              .arg(myGetFieldValue(Page(), "curzoom"));
    const auto pick = [](QComboBox *box, const QString &text) {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    // What a preview page shows once it shows what is expected (or at the
    // end of the wait).
    const auto shownOn = [](FieldPage *page, const std::function<bool(const QString &)> &expected) {
        QString shown;
        WaitUntil(
            [&] {
                shown = page ? page->myGetFieldValue("shown") : QString();
                return expected(shown);
            },
            kWaitMs);
        return shown;
    };
    QString tileMap, google;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormOptions", [&](QObject *window) {
        auto &form = *static_cast<TFormOptions *>(window);
        form.PageControl1->setCurrentIndex(PageMap);
        form.btnMap->click();
        tileMap = shownOn(form.Chromium1.get(), [&](const QString &shown) { return shown.endsWith(place); });
        pick(form.ComboBoxMapType, "Google Maps");
        pick(form.ComboBoxMap, "Google Hybrid");
        google = shownOn(form.Chromium2.get(), [](const QString &shown) { return shown.startsWith("2|"); });
        form.Button2->click();
        return form.result();
    });
    dialogs.expectMessage("will not affect maps that are already open", MsgBox::IdOk);
    window->findChild<QAction *>("M_Extra_Options")->trigger();
    EXPECT_TRUE(tileMap.startsWith("0|") && tileMap.endsWith(place)) << tileMap.toStdString();
    EXPECT_EQ(google, "2|" + place + "|not available");
}

} // namespace

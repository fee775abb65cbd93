// Roads that start on the map page and end in the program, on the real main
// window with the program's own services and the map page in its stub mode:
// the hotel buttons of a place to stay, the home and work markers, the print
// button of a route that is not calculated, and the repaint after Save as
// turned a route into a POI list.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "WebBrowserStandIn.h"

#include "Housekeeping.h"
#include "document/OpenDocumentsBackup.h"

#include "Browser.h"
#include "BusyWindowWatch.h"
#include "PageChannel.h"
#include "Dialogs.h"
#include "OsWrappers.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtEndian>

#include <functional>
#include <tuple>

namespace {

class MapPageRoads : public ProgramOnStubPage
{
protected:
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        for (const char *key : {"Home", "HomeName", "HomePos", "Work", "WorkName", "WorkPos"})
            WriteMyProfileString("Map", key, "");
        WriteMyProfileString("Options", "MCalculate", "");
    }
    // Opens a route of three points in a tab; its tab number.
    int OpenRoute(const QString &name)
    {
        const QString file = documents.filePath(name);
        WriteBytes(file, "430000|5210000|Start|0|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n");
        int tab = 0;
        return Open(file, &tab) ? tab : 0;
    }
    QVariant Page(const QString &script) { return RunScript(state.CurrentFormMaps->Chromium1, script); }
    int Layer(const char *key)
    {
        return Page(QString("(window.vexaTest.state().layers.%1 || []).length").arg(key)).toInt();
    }
    // The "Biker hotels" overlay of the data folder, with one place to stay.
    void HotelOverlay()
    {
        WriteBytes(PadDocCaption + "DPPois2.vxa", "Biker hotels\r\n");
        QDir().mkpath(PadDocCaption + "DPPois");
        WriteBytes(PadDocCaption + "DPPois/Biker hotels.txt",
                   "*****Biker hotels\r\n52.11|4.31|Alpenrose|\r\n*_*_*end");
    }
    // Presses a button of the place to stay's pop-up on the map.
    bool PressHotelButton(const QString &label)
    {
        Page("window.vexaTest.openLayerPopup('pois', 0)");
        return Page("window.vexaTest.popupButton('" + label + "')").toBool();
    }
};

// Without a booking site (the stand-in's data file named none) both hotel
// buttons tell the user so, where they did nothing at all.
TEST_F(MapPageRoads, TheHotelButtonsSayThatNoBookingSiteIsSetUp)
{
    HotelOverlay();
    state.BookingComURL.clear();
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ASSERT_TRUE(WaitUntil([&] { return Layer("pois") == 1; }, kWaitMs));

    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("No web site is set up for this page", MsgBox::IdOk);
        ASSERT_TRUE(PressHotelButton("Book this hotel"));
        ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); }));
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormHotel", [](QObject *window) {
            window->findChild<QPushButton *>("Button1")->click();
            return static_cast<QDialog *>(window)->result();
        });
        dialogs.expectMessage("No web site is set up for this page", MsgBox::IdOk);
        ASSERT_TRUE(PressHotelButton("Find hotels near here"));
        ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); }));
    }
}

// With a booking site the hotel's own page opens in the web browser, and the
// hotel search around the place opens the site's search page.
TEST_F(MapPageRoads, TheHotelButtonsOpenTheBookingSitesPages)
{
    HotelOverlay();
    pages.server.route("/hotel/alpenrose.html", TestHttpServer::Response::ok("the hotel's page"));
    state.BookingComURL = pages.server.url("/hotel/");
    state.BookingComAID = "77";
    WebBrowserStandIn browser;
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ASSERT_TRUE(WaitUntil([&] { return Layer("pois") == 1; }, kWaitMs));

    BusyWindowWatch busy;
    ASSERT_TRUE(PressHotelButton("Book this hotel"));
    ASSERT_TRUE(Pump([&] { return !browser.opened.isEmpty(); }));
    EXPECT_EQ(browser.opened, QStringList{pages.server.url("/hotel/alpenrose.html") + "?aid=77"});
    // The busy window of the look-up says what it waits for.
    EXPECT_EQ(busy.shown, QStringList{"Looking up hotels..."});

    ScriptedDialogs dialogs;
    dialogs.expectModal("FormHotel", [](QObject *window) {
        window->findChild<QPushButton *>("Button1")->click();
        return static_cast<QDialog *>(window)->result();
    });
    ASSERT_TRUE(PressHotelButton("Find hotels near here"));
    ASSERT_TRUE(Pump([&] { return browser.opened.size() == 2; }));
    EXPECT_TRUE(browser.opened[1].startsWith(pages.server.url("/searchresults.html?aid=77")))
        << browser.opened[1].toStdString();
    EXPECT_TRUE(browser.opened[1].contains("52.11")) << browser.opened[1].toStdString();
}

// The home and work markers are titled with the names the user gave them.
TEST_F(MapPageRoads, TheHomeAndWorkMarkersCarryTheirOwnNames)
{
    WriteMyProfileString("Map", "Home", "1");
    WriteMyProfileString("Map", "HomeName", "Casa Mia");
    WriteMyProfileString("Map", "HomePos", "52.15,4.35");
    WriteMyProfileString("Map", "Work", "1");
    WriteMyProfileString("Map", "WorkName", "Workshop");
    WriteMyProfileString("Map", "WorkPos", "52.25,4.45");
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ASSERT_TRUE(WaitUntil([&] { return Layer("homework") == 2; }, kWaitMs));

    Page("window.vexaTest.openLayerPopup('homework', 0)");
    EXPECT_TRUE(Page("window.vexaTest.popupText()").toString().startsWith("Casa Mia"))
        << Page("window.vexaTest.popupText()").toString().toStdString();
    Page("window.vexaTest.openLayerPopup('homework', 1)");
    EXPECT_TRUE(Page("window.vexaTest.popupText()").toString().startsWith("Workshop"))
        << Page("window.vexaTest.popupText()").toString().toStdString();
}

// A route drawn without calculating its legs can still have its map printed.
TEST_F(MapPageRoads, AMapOfARouteThatIsNotCalculatedCanBePrinted)
{
    WriteMyProfileString("Options", "MCalculate", "0");
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    TFormMaps &doc = *state.CurrentFormMaps;
    EXPECT_TRUE(Pump([&] { return doc.SpeedButton10.Enabled; }));
    EXPECT_FALSE(doc.SpeedButton7.Enabled) << "the road book needs the calculated legs";
}

// The map's print button with a point selected in the list, so that the map
// offers its insert choice and shows the point's pop-up: the picture the
// print window prints shows the map and its attribution without the controls
// on it (the insert choice, the pop-up, the zoom buttons, the note on missing
// tiles; the stub map has no map library,
// so the test puts those of the library on the page as the library's map
// shows them), and the controls are back on the map afterwards.
TEST_F(MapPageRoads, ThePrintedMapCarriesNoMapControls)
{
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    TFormMaps &doc = *state.CurrentFormMaps;
    ASSERT_TRUE(Pump([&] { return doc.SpeedButton10.Enabled; }));
    QTreeWidget *list = window->ListView1;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    const QString choice = "document.getElementById('vexaInsertMode')";
    const auto choiceShown = [&] {
        return Page("getComputedStyle(" + choice + ").display + getComputedStyle(" + choice + ").visibility")
                   .toString() == "blockvisible";
    };
    ASSERT_TRUE(Pump(choiceShown)) << "the insert choice shows while a point is selected";
    const auto placeOf = [&](const QString &element) {
        const QVariantMap r = Page("(function (r) { return {x: r.left, y: r.top, w: r.width, h: r.height}; })(" +
                                   element + ".getBoundingClientRect())")
                                  .toMap();
        return QRect(qRound(r["x"].toDouble()), qRound(r["y"].toDouble()), qRound(r["w"].toDouble()),
                     qRound(r["h"].toDouble()));
    };
    struct Shown
    {
        const char *what;
        QString element;
        bool printed;
    };
    // The selected point's pop-up with its buttons stands over the route.
    ASSERT_TRUE(Pump([&] { return Page("window.vexaTest.state().popup !== null").toBool(); }));
    QList<Shown> shown{{"insert choice", choice, false},
                       {"selected point's pop-up", "document.querySelector('.vexa-popup')", false}};
    int top = 100;
    for (const auto &[what, kind, printed] : {std::tuple{"zoom buttons", "leaflet-control-zoom", false},
                                              std::tuple{"note on missing tiles", "vexa-tile-notice", false},
                                              std::tuple{"attribution", "leaflet-control-attribution", true}}) {
        Page(QString("(function () { var e = document.createElement('div'); e.className = '%1';"
                     " e.style.cssText = 'position: absolute; z-index: 1000; left: 10px; top: %2px; width: 40px;"
                     " height: 20px; background: #c00000;'; document.body.appendChild(e); })()")
                 .arg(kind)
                 .arg(top));
        shown.append({what, QString("document.querySelector('.%1')").arg(kind), printed});
        top += 40;
    }

    QImage printed;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormPrintRoute", [&](QObject *) {
        printed = QImage(PadDocCaption + "VexaPrintRoute.bmp");
        return 0;
    });
    auto *print = doc.CEFWindowParent1->parentWidget()->findChild<QAbstractButton *>("SpeedButton10");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(Pump([&] { return print->isEnabled(); }));
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); }));
    ASSERT_FALSE(printed.isNull());
    // The map's own colour (the stub map draws no tiles), taken from the
    // middle of the picture.
    const QRgb map = printed.pixel(printed.width() / 2, printed.height() / 2);
    for (const Shown &s : shown) {
        SCOPED_TRACE(s.what);
        const QRect place = placeOf(s.element);
        ASSERT_FALSE(place.isEmpty());
        ASSERT_TRUE(printed.rect().contains(place));
        int other = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                other += printed.pixel(x, y) != map;
        if (s.printed)
            EXPECT_EQ(other, place.width() * place.height()) << "it is printed";
        else
            EXPECT_EQ(other, 0) << "pixels of it on the printed map";
        EXPECT_EQ(Page("getComputedStyle(" + s.element + ").visibility").toString(), "visible")
            << "back on the map after the print";
    }
}

// The map printed from the map's print button: the print window prints the
// picture (the print dialog answered with a PDF file) and closes once the
// print is done, rather than stay over the main window and take its keys.
TEST_F(MapPageRoads, ThePrintWindowClosesOnceTheMapIsPrinted)
{
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    TFormMaps &doc = *state.CurrentFormMaps;
    auto *print = doc.CEFWindowParent1->parentWidget()->findChild<QAbstractButton *>("SpeedButton10");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(Pump([&] { return print->isEnabled(); }));
    const QString pdf = documents.filePath("map.pdf");
    bool closed = false;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormPrintRoute", [&](QObject *object) {
        // The window runs as the program runs it; one still open at the
        // bound is closed, so that the test goes on.
        auto *printWindow = static_cast<QDialog *>(object);
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, printWindow, [&] { printWindow->reject(); });
        bound.start(kWaitMs);
        const int result = printWindow->exec();
        closed = bound.isActive();
        return result;
    });
    dialogs.expectModal("PrintDialog", [pdf](QObject *dialog) {
        QPrinter *printer = qobject_cast<QPrintDialog *>(dialog)->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(print, Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); }));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(closed) << "the print window closes once the map is printed";
}

// A route restored after a crash (its backup written, its tab closed and
// opened again by the restore), whose page still calculates its legs when
// the start's downloads end and redraw the maps: a double click on its map
// adds a point, and the map draws the leg to it, as on any other tab. The
// route lies in the user's folder, or in the web cache where the Library's
// routes page downloads a route.
TEST_F(MapPageRoads, ADoubleClickOnARestoredRouteDrawsTheLegToItsNewPoint)
{
    for (const QString &folder : {documents.path(), SpecialDirectory(Csidl::InternetCache)}) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/Dolomites ride.itn";
        WriteBytes(file, "430000|5210000|Start|0|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n");
        int tab = 0;
        ASSERT_TRUE(Open(file, &tab));
        CollectDataFromCurrentSituation(state, services);
        services.MainWindow->RemoveTab(tab);
        ASSERT_TRUE(state.PageControl1.Pages.isEmpty());
        services.MainWindow->ReOpenOldFiles(true);
        ASSERT_NE(state.CurrentFormMaps, nullptr);
        TFormMaps &doc = *state.CurrentFormMaps;
        // The page's first word on its calculation gives the window back; the
        // downloads end before the next one, and the maps are drawn again.
        ASSERT_TRUE(Pump([&] { return state.EnvironmentEnabled == 1; }));
        state.StartDownloadsDue = 1;
        StartDownloads(state, services);
        const auto legsDrawn = [&](int legs) {
            const QVariantMap page = Page("window.vexaTest.state()").toMap();
            return myGetFieldValue(doc.MapPage(), "mapLoaded").isEmpty() &&
                   page["legs"].toList().size() == legs && !page["busy"].toBool() &&
                   page["layers"].toMap()["route"].toList().size() == legs;
        };
        ASSERT_TRUE(Pump([&] { return legsDrawn(2); })) << "the restored route is drawn";

        Page("window.vexaTest.dblclick(52.4, 4.6)");
        ASSERT_TRUE(Pump([&] { return doc.ListView1.Count() == 4; }));
        EXPECT_TRUE(Pump([&] { return legsDrawn(3); })) << "the leg to the new point";
        services.MainWindow->RemoveTab(doc.Tag);
    }
}

// An OV2 file of one POI.
QByteArray Ov2Of(const QByteArray &name)
{
    QByteArray record(13, '\0');
    record[0] = 2;
    qToLittleEndian<qint32>(qint32(record.size() + name.size() + 1), record.data() + 1);
    qToLittleEndian<qint32>(430000, record.data() + 5);
    qToLittleEndian<qint32>(5210000, record.data() + 9);
    return record + name + '\0';
}

// An icon bitmap as navigators take it: a red square on magenta, the
// transparent colour of icon bitmaps.
QByteArray KeyedBitmap(int side)
{
    QImage picture(side, side, QImage::Format_RGB888);
    picture.fill(QColor(255, 0, 255));
    for (int y = side / 4; y < side * 3 / 4; ++y)
        for (int x = side / 4; x < side * 3 / 4; ++x)
            picture.setPixelColor(x, y, Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// A POI list opened in a tab: the picture its map draws the POIs with is
// one of the program's own files of its data folder, whatever the umask.
TEST_F(MapPageRoads, ThePictureOfAPoiListsMapIsTheProgramsOwnFile)
{
    const UmaskScope umask(022);
    const QString file = documents.filePath("Cafes.ov2");
    WriteBytes(file, Ov2Of("Cafe"));
    int tab = 0;
    ASSERT_TRUE(Open(file, &tab));
    const QString picture = PadDocCaption + QString("PoiImage_%1.bmp").arg(tab);
    ASSERT_TRUE(QFile::exists(picture));
    EXPECT_EQ(FileMode(picture), 0600);
}

// A POI list's icon on the map and in the point list shows the transparent
// colour of its bitmap see-through around its symbol: the default icon, one
// beside the file and one the user chooses with the Image command alike.
TEST_F(MapPageRoads, APoiListsIconIsSeeThroughWhereItsBitmapIsMagenta)
{
    WriteBytes(documents.filePath("Cafes.ov2"), Ov2Of("Cafe"));
    WriteBytes(documents.filePath("Bars.ov2"), Ov2Of("Bar"));
    WriteBytes(documents.filePath("Bars.bmp"), KeyedBitmap(16));
    WriteBytes(documents.filePath("Chosen.bmp"), KeyedBitmap(20));
    const QString transparent = "0,0,0,0";
    // The top left pixel and the middle of the icon of the first point, as
    // the map and the point list show them.
    auto expectShown = [&](const char *what, int side, const QString &middle) {
        SCOPED_TRACE(what);
        QString address;
        ASSERT_TRUE(Pump([&] {
            const QVariantMap marker = Page("(window.vexaTest.state().layers.points || [])[0] || {}").toMap();
            address = marker.value("icon").toString();
            return marker.value("size").toList().value(0).toInt() == side;
        }));
        EXPECT_EQ(PixelsOnPage(state.CurrentFormMaps->Chromium1, address, {{0, 0}, {side / 2, side / 2}}),
                  QStringList({transparent, middle}));
        auto *list = window->findChild<QTreeWidget *>("ListView1");
        ASSERT_TRUE(list && list->topLevelItemCount() == 1);
        const QImage row = list->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
        EXPECT_EQ(row.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(row.pixelColor(8, 8).alpha(), 255);
    };
    int tab = 0;
    ASSERT_TRUE(Open(documents.filePath("Cafes.ov2"), &tab));
    expectShown("the default icon", 22, "255,255,255,255");
    ASSERT_TRUE(Open(documents.filePath("Bars.ov2"), &tab));
    expectShown("the icon beside the file", 16, "255,0,0,255");

    ScriptedDialogs dialogs;
    dialogs.expectFileDialog(documents.filePath("Chosen.bmp"));
    auto *image = qobject_cast<QAction *>(window->component("M_Waypoint_Image"));
    ASSERT_TRUE(image);
    image->trigger();
    ASSERT_TRUE(dialogs.allConsumed());
    expectShown("the icon chosen", 20, "255,0,0,255");
    // The icon the navigator takes beside the POI file keeps the magenta.
    EXPECT_EQ(ReadBytes(state.CurrentFormMaps->Identity.baseName + ".bmp"), KeyedBitmap(20));
}

// Save as from the program's own route file to a POI list (F12, the real
// Save-as dialog): the page says when it may be repainted, and the program's
// wait for that ends at its first look instead of running into its fallback.
TEST_F(MapPageRoads, AfterSaveAsFromAnOwnRouteToAPoiListThePageSaysItMayBeRepainted)
{
    ASSERT_GT(OpenRoute("Tour.itn"), 0);
    ScriptedDialogs dialogs;
    dialogs.answerAnyMessage(MsgBox::IdOk);
    dialogs.expectFileDialog(documents.filePath("Tour.vxr"), 1);
    QTest::keyClick(window.get(), Qt::Key_F12);
    ASSERT_TRUE(QFileInfo::exists(documents.filePath("Tour.vxr")));
    ASSERT_FALSE(services.MainWindow->TimerEnabled("TimerUpdateOptions"));

    dialogs.expectFileDialog(documents.filePath("Tour.ov2"), 4);
    QTest::keyClick(window.get(), Qt::Key_F12);
    ASSERT_TRUE(QFileInfo::exists(documents.filePath("Tour.ov2")));
    ASSERT_EQ(state.WaitForUpdatingOptions, 1);
    ASSERT_TRUE(services.MainWindow->TimerEnabled("TimerUpdateOptions"));

    // The timer's ticks, each once the page says it may be repainted (the
    // converted document may come on a page loaded afresh): the wait ends at
    // once, where it ran into its fallback after 30 ticks.
    int ticks = 0;
    while (services.MainWindow->TimerEnabled("TimerUpdateOptions") && ticks < 30) {
        ASSERT_TRUE(WaitUntil(
            [&] { return myGetFieldValue(state.CurrentFormMaps->Chromium1, "mapmayrepaint") == "1"; }, kWaitMs))
            << "the page never said it may be repainted";
        services.RouteFiles->TimerUpdateOptionsTimer();
        ++ticks;
    }
    EXPECT_LE(ticks, 2);
}

} // namespace


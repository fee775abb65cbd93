// The map follows its look settings as the user changes them, on the real
// main window with the program's own services and the map page in its stub
// mode: the brightness of the route line (Preferences), of the other tabs'
// routes (the other-routes dialog of the Preferences) and of the itinerary
// overlays (View > Itineraries...), the clusters of the POI files (View >
// Points of Interest...) and of a large document (Preferences).
#include "PageScript.h"
#include "ProgramOnStubPage.h"

#include "Browser.h"
#include "OverlayFiles.h"
#include "PageResources.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "ZipArchive.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <functional>

namespace {

class MapLook : public ProgramOnStubPage
{
public: // tables of cases reach the fixture
    // Opens an itinerary of `count` points (three by default) in a tab; its
    // tab number.
    int OpenRoute(const QString &name, int count = 3)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += QByteArray::number(430000 + 10 * i + 10000 * (i % 3)) + '|' +
                    QByteArray::number(5210000 + 10 * (i / 3)) + "|P" + QByteArray::number(i) + '|' +
                    (i == count - 1 ? "2" : "0") + "|\r\n";
        const QString file = documents.filePath(name);
        WriteBytes(file, text);
        int tab = 0;
        return Open(file, &tab) ? tab : 0;
    }
    // A value of the current page's stub map, by a script over its state `s`.
    QVariant Page(const QString &expression)
    {
        return RunScript(state.CurrentFormMaps->Chromium1,
                         "(function (s) { return " + expression + "; })(window.vexaTest.state())");
    }
    // Waits until the expression gives the value; false (with the last value
    // in the test's output) when it never does.
    bool PageShows(const QString &expression, const QVariant &value)
    {
        QVariant last;
        const bool shown = WaitUntil(
            [&] {
                services.MapPage->TimerReceiveDataTimer();
                last = Page(expression);
                return last == value;
            },
            kWaitMs);
        if (!shown)
            ADD_FAILURE() << expression.toStdString() << " is " << last.toString().toStdString() << ", not "
                          << value.toString().toStdString();
        return shown;
    }
    void Trigger(const char *item)
    {
        QAction *action = window->findChild<QAction *>(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // The Preferences, played by `play` and closed with OK; `within` expects
    // the windows they open.
    void Preferences(const std::function<void(QObject *)> &play, ScriptedDialogs &dialogs,
                     const std::function<void()> &within = {})
    {
        // The list of maps the Preferences show, as the installation puts it
        // in the data folder.
        const QString maps = PadDocCaption + "Vexa_ShowMap.vxa";
        if (!QFile::exists(maps))
            ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", maps));
        dialogs.expectModal("FormOptions", [play](QObject *form) {
            play(form);
            form->findChild<QPushButton *>("Button1")->click();
            return 1;
        });
        if (within)
            within();
        Trigger("M_Extra_Options");
    }
    // The colour dialog answered with the colour, as the user's OK does.
    static void ChooseColour(ScriptedDialogs &dialogs, const QColor &colour)
    {
        dialogs.expectModal("ColorDialog1", [colour](QObject *dialog) {
            auto *colours = static_cast<QColorDialog *>(dialog);
            colours->setCurrentColor(colour);
            colours->accept();
            return int(QDialog::Accepted);
        });
    }
    // The colours of a picture in the data folder, each with its count; the
    // transparent pixels left out.
    static QMap<QRgb, int> Colours(const QString &name)
    {
        QMap<QRgb, int> colours;
        const QImage picture = QImage(PadDocCaption + name).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) == 255)
                    ++colours[picture.pixel(x, y) | 0xFF000000];
        return colours;
    }
    // The colour of most of a picture's pixels.
    static QColor MainColour(const QString &name)
    {
        const QMap<QRgb, int> colours = Colours(name);
        QRgb most = 0;
        int count = 0;
        for (auto it = colours.cbegin(); it != colours.cend(); ++it)
            if (it.value() > count) {
                most = it.key();
                count = it.value();
            }
        return count > 0 ? QColor::fromRgb(most) : QColor();
    }
};

// Each brightness changes the lines it is for: the overlay routes and the
// other tabs' routes are their colour lightened once a step below 10, the
// route line is as opaque as its brightness says.
TEST_F(MapLook, EachBrightnessChangesTheLinesItIsFor)
{
    ASSERT_TRUE(QDir().mkpath(OverlayTracksFolder()));
    ASSERT_TRUE(WriteOverlayTrack("Ride", {"Ride", "52.1*4.3|52.2*4.4|52.3*4.2|"}));
    const int tour = OpenRoute("Tour.itn");
    ASSERT_GT(tour, 0);
    ASSERT_GT(OpenRoute("Other.itn"), 0);

    const struct Row
    {
        const char *what, *value, *atFive, *atTen;
        std::function<void(MapLook &, ScriptedDialogs &)> toTen;
    } rows[] = {
        {"route line", "s.layers.route[0].opacity", "0.49", "1",
         [](MapLook &t, ScriptedDialogs &d) {
             t.Preferences([](QObject *form) { form->findChild<QScrollBar *>("ScrollBar2")->setValue(10); },
                           d);
         }},
        {"other tabs' routes", "s.layers.others[0].colour", "#60b1b1", "#008080",
         [](MapLook &t, ScriptedDialogs &d) {
             t.Preferences([](QObject *form) { form->findChild<QPushButton *>("Button13")->click(); }, d,
                           [&d] {
                               d.expectModal("FormOtherRoutesColor", [](QObject *dialog) {
                                   dialog->findChild<QScrollBar *>("ScrollBarColor")->setValue(10);
                                   dialog->findChild<QPushButton *>("Button1")->click();
                                   return 1;
                               });
                           });
         }},
        {"itinerary overlays", "s.layers.permanent[0].colour", "#606060", "#000000",
         [](MapLook &t, ScriptedDialogs &d) {
             d.expectModal("FormTracksDisplay", [](QObject *dialog) {
                 dialog->findChild<QScrollBar *>("ScrollBarColor")->setValue(10);
                 dialog->findChild<QPushButton *>("Button1")->click();
                 return 1;
             });
             t.Trigger("M_Extra_Overlays_Routes");
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(PageShows(QString("String(%1)").arg(row.value), QString(row.atFive)));
        ScriptedDialogs dialogs;
        row.toTen(*this, dialogs);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(PageShows(QString("String(%1)").arg(row.value), QString(row.atTen)));
    }
}

// The POIs of a POI file shown on every map are grouped while the "Display
// POI files" window says so: a group is a box with its count while the
// clusters are visible, the density sets how near points must lie to be
// grouped, a click on a group zooms in on it, and without clustering every
// POI is drawn.
TEST_F(MapLook, TheDisplayPoiFilesWindowGroupsThePoisOnTheMap)
{
    PoiOverlay cafes{"Cafes", {}};
    for (int i = 0; i < 60; ++i)
        cafes.pois.append({5215000 + 300 * (i / 10), 440000 + 300 * (i % 10), QString("Cafe %1").arg(i)});
    ASSERT_TRUE(WritePoiOverlay(cafes));
    ASSERT_TRUE(AddToOverlayNameList(UserPoiOverlayList(), "Cafes"));
    ASSERT_GT(OpenRoute("Tour.itn"), 0);

    const QString drawn = "s.layers.pois.reduce(function (n, i) { return n + (i.cluster || 1); }, 0)";
    const QString items = "s.layers.pois.length";
    const QString boxes = "s.layers.pois.filter(function (i) { return i.cluster; })"
                          ".every(function (i) { return i.label === String(i.cluster); })";
    ASSERT_TRUE(PageShows(drawn, 60));
    EXPECT_LT(Page(items).toInt(), 60) << "grouped by default";
    EXPECT_FALSE(Page("s.layers.pois.some(function (i) { return 'label' in i; })").toBool())
        << "the groups are not drawn as boxes by default";

    // The user changes the window's clustering settings and closes it.
    const auto display = [&](const std::function<void(QObject *)> &play) {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormPOIsDisplay", [&](QObject *dialog) {
            play(dialog);
            dialog->findChild<QPushButton *>("Button1")->click();
            return 1;
        });
        Trigger("M_Extra_Overlays_POI");
        EXPECT_TRUE(dialogs.allConsumed());
    };
    const auto check = [](const char *name) {
        return [name](QObject *dialog) { dialog->findChild<QCheckBox *>(name)->click(); };
    };
    const auto density = [](int value) {
        return [value](QObject *dialog) { dialog->findChild<QScrollBar *>("ScrollBar1")->setValue(value); };
    };

    display(check("CheckBox2"));
    ASSERT_TRUE(
        PageShows(QString("s.layers.pois.some(function (i) { return i.cluster; }) && ") + boxes, true));
    display(density(1));
    ASSERT_TRUE(PageShows(QString("s.layers.pois.length <= %1 && ").arg(Page(items).toInt()) + boxes, true));
    const int sparse = Page(items).toInt();
    // A click on a group zooms in on its POIs; the user then zooms back out.
    const QVariantMap at = Page("s").toMap();
    RunScript(state.CurrentFormMaps->Chromium1,
              "vexaTest.clickLayer('pois', vexaTest.state().layers.pois.findIndex(function (i) { return "
              "i.cluster; }))");
    EXPECT_GT(Page("s.zoom").toInt(), at.value("zoom").toInt());
    const QVariantMap centre = at.value("center").toMap();
    RunScript(state.CurrentFormMaps->Chromium1, QString("vexaTest.setView(%1, %2, %3)")
                                                    .arg(centre.value("lat").toDouble(), 0, 'f', 6)
                                                    .arg(centre.value("lng").toDouble(), 0, 'f', 6)
                                                    .arg(at.value("zoom").toInt()));
    display(density(15));
    ASSERT_TRUE(PageShows(QString("s.layers.pois.length > %1").arg(sparse), true));
    EXPECT_EQ(Page(drawn).toInt(), 60);

    display(check("CheckBox1"));
    EXPECT_TRUE(PageShows(QString("s.layers.pois.length === 60 && ") + drawn + " === 60", true));
}

// A large document's points are grouped while the Preferences' "With large
// files use clustering" is on, and drawn each as a dot once it is off.
TEST_F(MapLook, ThePreferencesGroupTheLargeDocumentsPoints)
{
    WriteMyProfileString("Options", "LargeFile", "1");
    WriteMyProfileString("Options", "MCalculate", "0");
    ASSERT_GT(OpenRoute("Big.itn", 1500), 0);
    const QString drawn = "s.layers.points.reduce(function (n, i) { return n + (i.cluster || 1); }, 0)";
    ASSERT_TRUE(PageShows(drawn, 1500));
    EXPECT_TRUE(Page("s.layers.points.some(function (i) { return i.cluster > 1; })").toBool());

    // The point the user picks in the list leaves its group, with its pop-up.
    QTreeWidget *list = window->ListView1;
    ASSERT_TRUE(WaitUntil([&] { return list->topLevelItemCount() == 1500; }, kWaitMs));
    list->scrollToItem(list->topLevelItem(700));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(700)).center());
    EXPECT_TRUE(PageShows(
        "s.layers.points.some(function (i) { return i.selected && !i.cluster && i.title === 'P700'; })"
        " && s.popup.layer === 'points'",
        true));

    ScriptedDialogs dialogs;
    Preferences([](QObject *form) { form->findChild<QCheckBox *>("CheckBox42")->click(); }, dialogs);
    EXPECT_TRUE(PageShows("s.layers.points.length === 1500 && s.layers.points.every(function (i) "
                          "{ return i.kind === 'dot'; })",
                          true));
}

// The direction arrows of the maps take the route colour the user chooses
// in the Preferences at OK (the start makes them only when they are
// missing): the arrows the start made in the default blue turn green.
TEST_F(MapLook, TheArrowsTakeTheRouteColourThePreferencesChoose)
{
    ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_dir.vxa", PadDocCaption + "Vexa_dir.vxa"));
    // The arrows as the start made them, in the default colour.
    PageResourceContext start;
    start.PadDocCaption = PadDocCaption;
    CreateArrows(start);
    const QStringList arrows{"arrows/dir_0.gif", "arrows/dir_60.gif"};
    for (const QString &arrow : arrows) {
        const QColor blue = MainColour(arrow);
        ASSERT_TRUE(blue.blue() > blue.red() && blue.blue() > blue.green())
            << arrow.toStdString() << " " << blue.name().toStdString();
    }
    ScriptedDialogs dialogs;
    Preferences([](QObject *form) { form->findChild<QAbstractButton *>("Button4")->click(); }, dialogs,
                [&dialogs] { ChooseColour(dialogs, QColor(0, 128, 0)); });
    ASSERT_TRUE(dialogs.allConsumed());
    ASSERT_EQ(GetMyProfileString("Options", "RouteColor", ""), "#008000");
    for (const QString &arrow : arrows) {
        SCOPED_TRACE(arrow.toStdString());
        const QMap<QRgb, int> colours = Colours(arrow);
        ASSERT_FALSE(colours.isEmpty());
        for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
            const QColor c = QColor::fromRgb(it.key());
            EXPECT_TRUE(c.green() > c.red() && c.green() > c.blue())
                << c.name().toStdString() << " is not green";
        }
    }
}

// The other routes' icon takes the colour the user chooses in the other
// routes' colour dialog of the Preferences, at its OK.
TEST_F(MapLook, TheOtherRoutesIconTakesTheColourTheDialogChooses)
{
    ASSERT_TRUE(QFile::exists(PadDocCaption + "iconothertracks.png"));
    ScriptedDialogs dialogs;
    Preferences([](QObject *form) { form->findChild<QPushButton *>("Button13")->click(); }, dialogs,
                [&dialogs] {
                    dialogs.expectModal("FormOtherRoutesColor", [&dialogs](QObject *dialog) {
                        ChooseColour(dialogs, QColor(200, 0, 0));
                        dialog->findChild<QPushButton *>("Button3")->click();
                        dialog->findChild<QPushButton *>("Button1")->click();
                        return 1;
                    });
                });
    ASSERT_TRUE(dialogs.allConsumed());
    const QColor icon = MainColour("iconothertracks.gif");
    ASSERT_TRUE(icon.isValid()) << "the icon is made";
    EXPECT_TRUE(icon.red() > icon.green() && icon.red() > icon.blue()) << icon.name().toStdString();
}

// The marker pictures the Preferences choose (here the first run's choice,
// "Numbered") are in the data folder for the maps at once, as the next start
// unpacks them, so the markers look the same in the first run and the next.
TEST_F(MapLook, TheMarkerPicturesThePreferencesChooseAreTheMapsAtOnce)
{
    for (int set = 1; set <= 4; ++set) {
        const QString archive = QString("Vexa_wp_%1.vxa").arg(set);
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/" + archive, PadDocCaption + archive));
    }
    ScriptedDialogs dialogs;
    Preferences([](QObject *) {}, dialogs);
    ASSERT_TRUE(dialogs.allConsumed());
    const int chosen = GetMyProfileInt("Options", "MWaypoints", 0);
    ASSERT_EQ(chosen, 2);
    ZipArchive archive;
    ASSERT_TRUE(archive.open(PadDocCaption + QString("Vexa_wp_%1.vxa").arg(chosen + 1)));
    for (const QString &name : WaypointImageNames()) {
        SCOPED_TRACE(name.toStdString());
        QByteArray picture;
        ASSERT_TRUE(archive.read(archive.find(name), &picture));
        EXPECT_TRUE(ReadBytes(PadDocCaption + name) == picture) << "the picture of the set chosen";
    }
}

} // namespace

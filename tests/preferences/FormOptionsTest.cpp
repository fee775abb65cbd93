// The Preferences dialog offscreen, in a private test home, over both
// settings back ends: the first run, the settings table, the keys moved or
// cleared once, the device mode, the home location, the per-route mode and
// the pages that other windows fill.
#include "FieldPage.h"
#include "MapAndDeviceLists.h"
#include "PreferencesPages.h"
#include "PreferencesServices.h"
#include "ui/MapDialogs.h"
#include "ui/FormOptions.h"

#include "FormVexaState.h"
#include "FoundationLink.h"
#include "Services.h"
#include "WindowTranslation.h"

#include "AppGlobals.h"
#include "FormInTaal.h"
#include "Language.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"
#include "WholeTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Seventeen fields, each closed by a bar. A document whose own line is missing or broken gets this
// line in the per-route tests, where it is stored again with the colour in capitals, #0000FF.
const QString kFresh = QStringLiteral("0|22|22|0|1|0|0|0|0|#0000ff|5|2|1|1|1|0|1|");

// The map page of the current document: a fresh options line and its zoom.
class FreshLinePage : public ServicesMapPage
{
public:
    // The base method still runs for its own part; its result is dropped and the fixed line is
    // given, so the tests know the exact text to expect.
    QString MaakOptiesVoorVexaFile(TFormMaps *window) override
    {
        ServicesMapPage::MaakOptiesVoorVexaFile(window);
        return kFresh;
    }
    // Just the field "curzoom" has an answer, other fields read as empty. The 11 is what the "zoom
    // from the map" row later finds in the dialog and in the settings.
    QString CurrentPageField(const QString &field) override { return field == u"curzoom" ? zoom : QString(); }
    QString zoom = QStringLiteral("11");
};

class FormOptionsTest : public ::testing::Test
{
protected:
    // Brings the globals, the settings store and the services to a known state. Derived fixtures
    // call this first, since the data folder has to exist before they write their files into it.
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        // File names are appended directly, as in PadDocCaption + "Vexa.ini", so the closing slash
        // is needed.
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        Taal = QStringLiteral("English");
        TaalBestand = QStringLiteral("English");
        myLanguageContent.clear();
        state.CurrentMaxWayPoints = 255;
        services.MapPage.replace(std::make_unique<FreshLinePage>());
        services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
        // Counts how often the open windows are translated. The function holds a pointer to this
        // fixture, which is why TearDown has to unregister it.
        RegisterWindowTranslator([this] { ++translations; });
    }
    // These values are global and would outlive the test. A RemovableDevice left at 1, for
    // example, would send the next test's settings to Vexa.ini, and a leftover locale could change
    // the language a first run picks.
    void TearDown() override
    {
        RegisterWindowTranslator({});
        RemovableDevice = 0;
        PadDocCaption.clear();
        myLanguageContent.clear();
        Taal.clear();
        TaalBestand.clear();
        QLocale::setDefault(QLocale::c());
    }

    // Opens the dialog; play acts the user and ends it.
    void Open(const std::function<void(TFormOptions &)> &play)
    {
        // The script is registered before the dialog is shown, because ShowFormOptions() returns
        // only when the dialog has ended. The lambda runs inside that call, so its references to
        // locals are still valid.
        dialogs.expectModal("FormOptions", [&](QObject *o) {
            auto &form = *static_cast<TFormOptions *>(o);
            // `play` has to end the dialog itself, with a button or by closing it; the result then
            // goes back to the caller as from a modal run.
            play(form);
            return form.result();
        });
        services.Preferences->ShowFormOptions();
    }
    void OpenAndOk(const std::function<void(TFormOptions &)> &play = {})
    {
        Open([&](TFormOptions &f) {
            if (play)
                play(f);
            // OK is clicked after the user's part, so what `play` checks is the state before
            // storing. Checks of the stored values belong after OpenAndOk() has returned.
            f.Button1->click();
        });
    }
    static void Set(const char *section, const char *key, const char *value)
    {
        WriteMyProfileString(QLatin1String(section), QLatin1String(key), QLatin1String(value));
    }
    static QString Get(const char *section, const char *key)
    {
        // A key that is missing reads as an empty text here, so the tests cannot tell it from a
        // key stored empty.
        return GetMyProfileString(QLatin1String(section), QLatin1String(key), QString());
    }
    // Without this mark the dialog opens as a first run, which disables Cancel and three of the
    // pages. Tests of the ordinary dialog call it before opening.
    static void Done() { Set("Main", "OptionsDone", "1"); }
    template <typename W>
    static W *C(TFormOptions &f, const char *name)
    {
        // A missing control is reported by its name, but the null pointer is still returned, so a
        // caller that uses it directly goes no further than that report.
        W *w = f.Control<W>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The six X are replaced by a unique ending, which gives each test its own folder inside the
    // private home.
    QTemporaryDir dir{TestHome() + "/options-XXXXXX"};
    // Declared before the objects that refer to them: members are destroyed in reverse order, so
    // `state` and `services` are still there while `link` and `dialogs` go.
    FormVexaState state;
    Services services;
    FoundationLink link{services};
    ScriptedDialogs dialogs;
    int translations = 0;
};

TEST_F(FormOptionsTest, GoingBackToEnglishBringsEveryWindowsOwnTextsBack)
{
    // Keys are the object names of the controls, under a section with the window's name; the
    // window's title stands under [Forms]. No English file is written, so the English texts that
    // come back must be the windows' own.
    WriteBytes(PadDocCaption + "Nederlands.kxl", "[FormOptions]\r\nTabSheet1=Algemeen\r\n"
                                                 "[FormSample]\r\nM_File=&Bestand\r\nM_View=&Beeld\r\n"
                                                 "Label1=Klaar\r\n[Forms]\r\nFormSample=Voorbeeld\r\n");
    // An open window with menus and a label, translated with the others.
    QWidget window;
    window.setObjectName("FormSample");
    window.setWindowTitle("Sample");
    auto *bar = new QMenuBar(&window);
    bar->addMenu("&File")->setObjectName("M_File");
    bar->addMenu("&View")->setObjectName("M_View");
    auto *label = new QLabel("Ready", &window);
    label->setObjectName("Label1");
    // Reads the texts from the widgets at each call, so the same lambda serves before and after
    // each change of language.
    const auto texts = [&] {
        return QStringList{window.windowTitle(), window.findChild<QMenu *>("M_File")->title(),
                           window.findChild<QMenu *>("M_View")->title(), label->text()};
    };
    const QStringList english{"Sample", "&File", "&View", "Ready"};
    const QStringList dutch{"Voorbeeld", "&Bestand", "&Beeld", "Klaar"};
    RegisterWindowTranslator([&] { FormInTaal(&window, false); });
    FormInTaal(&window, false);
    ASSERT_EQ(texts(), english);

    // Another language, then English again in the same dialog.
    OpenAndOk([&](TFormOptions &f) {
        // Choosing an entry is enough to translate the other open windows as well; OK is not
        // needed for that. The texts are therefore checked while the dialog is still open.
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("Nederlands"));
        EXPECT_EQ(texts(), dutch);
        EXPECT_EQ(f.PageControl1->tabText(0), "Algemeen");
        // Back to English without closing the dialog. The windows have been overwritten with Dutch
        // by now, so their original texts must have been kept somewhere else.
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("English"));
        EXPECT_EQ(texts(), english);
        EXPECT_EQ(f.PageControl1->tabText(0), "&General");
    });
    EXPECT_EQ(texts(), english);

    // Another language, then Cancel.
    Open([&](TFormOptions &f) {
        // This time the dialog is left in Dutch and cancelled, so it is the closing, not a second
        // choice, that has to bring English back.
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("Nederlands"));
        EXPECT_EQ(texts(), dutch);
        f.Button2->click();
    });
    EXPECT_EQ(texts(), english);

    // Dutch chosen with OK, then English chosen with OK.
    OpenAndOk([&](TFormOptions &f) { f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("Nederlands")); });
    EXPECT_EQ(texts(), dutch);
    OpenAndOk([&](TFormOptions &f) {
        // After OK the choice lasts: the next dialog opens in Dutch from the start, and going back
        // has to work from there too.
        EXPECT_EQ(f.PageControl1->tabText(0), "Algemeen");
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("English"));
    });
    EXPECT_EQ(texts(), english);
    EXPECT_EQ(Taal, "English");

    // A text the program set meanwhile stays as it was set.
    label->setText("3 points");
    TranslateOpenWindows();
    EXPECT_EQ(label->text(), "3 points");
}

TEST_F(FormOptionsTest, EveryTabShowsItsWholeCaption)
{
    Open([&](TFormOptions &f) {
        // The tabs get their final places when the window is shown, so they are not measured
        // earlier.
        f.show();
        QTabBar *bar = f.PageControl1->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            EXPECT_GE(tab.left(), 0) << i;
            EXPECT_LE(tab.right(), bar->width()) << "tab " << i << " lies beyond the visible strip";
            // The "&" marks the hot key and takes no room on the screen, so it is removed before
            // the caption is measured. "&General" is measured as "General".
            EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(QString(bar->tabText(i)).remove(u'&')))
                << "tab " << i << " is cut";
        }
        f.Button2->click();
    });
}

TEST_F(FormOptionsTest, EveryPageShowsItsTextsWhole)
{
    // Outside the first run, because that disables three of the pages.
    Done();
    Open([&](TFormOptions &f) {
        f.show();
        for (int page = 0; page < f.PageControl1->count(); ++page) {
            // A page is laid out when it becomes the current one, so each is brought to the front
            // before its texts are measured.
            f.PageControl1->setCurrentIndex(page);
            SCOPED_TRACE(f.PageControl1->tabText(page).toStdString());
            ExpectTextsWhole(&f);
        }
        f.Button2->click();
    });
}

// The parameter is the value for RemovableDevice: 0 keeps the settings in the registry file, 1 in
// Vexa.ini in the data folder. The first run has to store the same values in both.
class FirstRunTest : public FormOptionsTest, public ::testing::WithParamInterface<int>
{
};
INSTANTIATE_TEST_SUITE_P(BothStores, FirstRunTest, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "VexaIni" : "Registry"; });

TEST_P(FirstRunTest, OnlyOkEndsTheFirstRunAndStoresTheFirstRunValues)
{
    RemovableDevice = quint8(GetParam());
    // With this file present the first run stores MWaypoints as 2. The row "flags without their
    // images" in the settings table runs without it and ends at 0.
    WriteBytes(PadDocCaption + "Vexa_wp_3.vxa", "PK");
    WriteBytes(PadDocCaption + "Nederlands.kxl", "[Main]\r\nCountry=31;32\r\n");
    // The United Kingdom has the country number 44, which is not among the 31 and 32 of the Dutch
    // file. The language therefore stays English, and distances are counted in miles.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Open([&](TFormOptions &f) {
        EXPECT_TRUE(f.firstRun());
        EXPECT_FALSE(f.Button2->isEnabled());
        EXPECT_FALSE(f.BitBtn1->isEnabled());
        for (OptionsPage page : {PageAdding, PageWaypoints, PageGoogleEarth})
            EXPECT_FALSE(f.PageControl1->isTabEnabled(page)) << page;
        f.show();
        // The first run can be left with OK alone: the close box is turned down here, and
        // reject(), which Cancel and Escape lead to, leaves the window open.
        EXPECT_FALSE(f.AcceptsClose(true)) << "the close box does nothing";
        f.reject();
        EXPECT_TRUE(f.isVisible()) << "Cancel and Escape do nothing";
        EXPECT_TRUE(C<QCheckBox>(f, "CheckBox15")->isChecked()) << "country 44 counts in miles";
        f.Button1->click();
        EXPECT_FALSE(f.isVisible());
    });
    // The mark is written together with the values. From now on the dialog opens in its ordinary
    // form.
    EXPECT_EQ(Get("Main", "OptionsDone"), "1");
    EXPECT_EQ(Get("Options", "MAvoidHighways"), "1");
    EXPECT_EQ(Get("Options", "MAvoidTollRoads"), "1");
    EXPECT_EQ(Get("Options", "MClustering"), "0");
    EXPECT_EQ(Get("Options", "MWaypoints"), "2");
    EXPECT_EQ(Get("Options", "MDisplayMiles"), "1");
    EXPECT_EQ(Get("Options", "VexaFileTypeDefault"), "1");
    EXPECT_EQ(Get("Options", "MaxWayPoints"), "255");
    EXPECT_EQ(Get("Options", "MaxWayPointsG"), "250");
    EXPECT_EQ(Get("Menu", "RecentCount"), "4");
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The size depends on the resolution of the screen, which differs between machines. The
    // expected number is therefore worked out with the program's own function and not written
    // down.
    EXPECT_EQ(Get("Options", "MapSize"), QString::number(FirstRunMapSize(screen->logicalDotsPerInch())));
    // The Tag tells the rest of the program that options were stored, and BezigMetVoorkeuren is
    // back at 0 once the dialog has gone.
    EXPECT_EQ(state.lblOptionsChanged.Tag, 1);
    EXPECT_EQ(state.BezigMetVoorkeuren, 0);
}

TEST_F(FormOptionsTest, TheSessionEndingClosesTheFirstRunWithoutStoringIt)
{
    Open([&](TFormOptions &f) {
        f.show();
        // close() called from code must be accepted even in the first run, unlike the close box in
        // the test above. A refusal here would hold up the end of the session.
        EXPECT_TRUE(f.close()) << "a close asked for by the program itself";
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(Get("Main", "OptionsDone").isEmpty()) << "the next start shows the first run again";
    EXPECT_EQ(state.lblOptionsChanged.Tag, 0);
}

TEST_F(FormOptionsTest, TheCountryOfTheFirstRunChoosesTheLanguage)
{
    WriteBytes(PadDocCaption + "Nederlands.kxl", "[Main]\r\nCountry=31;32\r\n");
    // The Netherlands have the number 31, which is in the Country list of Nederlands.kxl, so that
    // language is chosen without a user's action.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    Open([&](TFormOptions &f) {
        EXPECT_EQ(f.ComboBox1->currentText(), "Nederlands");
        // While the dialog is open the service reports the language chosen in it. After closing it
        // reports an empty text, as the last line of this test checks.
        EXPECT_EQ(services.Preferences->ChosenLanguage(), "Nederlands");
        EXPECT_FALSE(C<QCheckBox>(f, "CheckBox15")->isChecked());
        f.Button1->click();
    });
    EXPECT_EQ(Get("Main", "Language"), "Nederlands");
    EXPECT_EQ(Taal, "Nederlands");
    EXPECT_TRUE(services.Preferences->ChosenLanguage().isEmpty());
}

// One row of the settings table: the store before the dialog opens, the user's part and the store
// after OK. An empty `play` means that opening and OK alone must bring about the result.
struct TableCase
{
    // Also the source of the test's name, from which everything but letters and digits is removed.
    // Two rows must still differ after that, since googletest refuses duplicate names.
    const char *what;
    QList<std::pair<const char *, const char *>> stored; // "Section/Key", value
    std::function<void(TFormOptions &)> play;            // shows and changes
    QList<std::pair<const char *, const char *>> after;  // after OK ("" cleared)
};

// googletest finds this function through the namespace of its argument, so it has to stay beside
// TableCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TableCase &c, std::ostream *os)
{
    *os << c.what;
}

class SettingsTableTest : public FormOptionsTest, public ::testing::WithParamInterface<std::tuple<TableCase, int>>
{
};

// Splits a path from the table: "Menu/RecentCount" puts "Menu" into `section` and returns
// "RecentCount". The key runs to the end of the text, so a further slash would stay part of it.
QString Key(const char *path, QString *section)
{
    const QString p = QLatin1String(path);
    *section = p.section(u'/', 0, 0);
    return p.section(u'/', 1);
}

TEST_P(SettingsTableTest, ShowsAndStores)
{
    const auto &[c, store] = GetParam();
    RemovableDevice = quint8(store);
    Done();
    // With no home stored the dialog would open on the Map page once. The "0" says that this has
    // already happened, so the rows start without that detour.
    Set("Main", "ShowMapTab", "0");
    // Writing comes after the store was chosen through RemovableDevice, otherwise the values would
    // end up in the other back end.
    for (const auto &[path, value] : c.stored) {
        QString section;
        const QString key = Key(path, &section);
        WriteMyProfileString(section, key, QLatin1String(value));
    }
    OpenAndOk(c.play);
    // Keys not named in the row are not looked at. An expected "" stands for a cleared key as well
    // as for an empty one.
    for (const auto &[path, value] : c.after) {
        QString section;
        const QString key = Key(path, &section);
        EXPECT_EQ(GetMyProfileString(section, key, QString()), QLatin1String(value)) << path;
    }
}

// Stored numbers out of range are replaced, in the dialog and in the store: a recent count of 12
// becomes 4, maximum waypoints of 3 or 900 become 255, an arrows zoom of 25 becomes 18. The Garmin
// limit has two such cases: 0 becomes 250 and 5 becomes 1000. Lowering the recent count from 6 to
// 2 also clears the names above the second. A bar in the home is stored as "_", since bars
// separate fields in the options lines.
const TableCase kTable[] = {
    {"recent count 12 shows 4", {{"Menu/RecentCount", "12"}},
     [](TFormOptions &f) { EXPECT_EQ(f.UpDown3->value(), 4); }, {{"Menu/RecentCount", "4"}}},
    {"recent count 6 lowered to 2",
     {{"Menu/RecentCount", "6"}, {"Menu/Recent2", "b"}, {"Menu/Recent3", "c"}, {"Menu/Recent6", "f"}},
     [](TFormOptions &f) { f.UpDown3->setValue(2); },
     {{"Menu/RecentCount", "2"}, {"Menu/Recent2", "b"}, {"Menu/Recent3", ""}, {"Menu/Recent6", ""}}},
    {"max waypoints 3", {{"Options/MaxWayPoints", "3"}}, [](TFormOptions &f) { EXPECT_EQ(f.UpDown4->value(), 255); },
     {{"Options/MaxWayPoints", "255"}}},
    {"max waypoints too large", {{"Options/MaxWayPoints", "900"}}, {}, {{"Options/MaxWayPoints", "255"}}},
    {"Garmin limit 0 counts as 250", {{"Options/MaxWayPointsG", "0"}},
     [](TFormOptions &f) { EXPECT_EQ(f.UpDown7->value(), 250); }, {{"Options/MaxWayPointsG", "250"}}},
    {"Garmin limit 5 shows 1000", {{"Options/MaxWayPointsG", "5"}}, {}, {{"Options/MaxWayPointsG", "1000"}}},
    {"Garmin limit moves by ten", {{"Options/MaxWayPointsG", "255"}}, [](TFormOptions &f) { f.UpDown7->stepUp(); },
     {{"Options/MaxWayPointsG", "265"}}},
    {"flags without their images", {},
     [](TFormOptions &f) { f.Control<QRadioButton>("RadioButton12b")->click(); }, {{"Options/MWaypoints", "0"}}},
    {"GPX new format unchecks the old", {{"Options/GPXOldFormatOnly", "1"}},
     [](TFormOptions &f) {
         // One click settles both boxes: the new format goes on and the old one off, so the two
         // are not stored as "1" together.
         f.Control<QCheckBox>("CheckBox44")->click();
         EXPECT_FALSE(f.Control<QCheckBox>("CheckBox45")->isChecked());
     },
     {{"Options/GPXNewFormatOnly", "1"}, {"Options/GPXOldFormatOnly", "0"}, {"Options/GpxFormatAsk", "1"}}},
    {"numbering once", {}, [](TFormOptions &f) { f.Control<QCheckBox>("CheckBox13")->click(); },
     {{"Options/AutoNumber", "1"}}},
    {"numbering twice", {},
     [](TFormOptions &f) {
         // The box has three states, stored as 0, 1 and 2. From unchecked, the first click gives
         // partly checked, 1, and the second gives checked, 2.
         for (int i = 0; i < 2; ++i)
             f.Control<QCheckBox>("CheckBox13")->click();
         EXPECT_EQ(f.Control<QCheckBox>("CheckBox13")->checkState(), Qt::Checked);
     },
     {{"Options/AutoNumber", "2"}}},
    {"numbering round", {{"Options/AutoNumber", "1"}},
     [](TFormOptions &f) {
         // Starting at 1, the first click leads to 2 and the second round to 0, which closes the
         // circle of three states.
         EXPECT_EQ(f.Control<QCheckBox>("CheckBox13")->checkState(), Qt::PartiallyChecked);
         for (int i = 0; i < 2; ++i)
             f.Control<QCheckBox>("CheckBox13")->click();
     },
     {{"Options/AutoNumber", "0"}}},
    {"earlier map keys", {{"Options/MGoogleMap", "1"}, {"Options/MHybridMap", "1"}}, {},
     {{"Map/MapName", "Google Hybrid Map"}, {"Options/MGoogleMap", ""}, {"Options/MHybridMap", ""}}},
    {"receive when minimised", {{"Main/RecMin", "1"}},
     [](TFormOptions &f) { EXPECT_TRUE(f.Control<QCheckBox>("CheckBox8")->isChecked()); }, {{"Main/RecMin", "1"}}},
    {"receive when minimised of an earlier version", {{"Options/RecMin", "1"}},
     [](TFormOptions &f) { EXPECT_TRUE(f.Control<QCheckBox>("CheckBox8")->isChecked()); },
     {{"Main/RecMin", "1"}, {"Options/RecMin", ""}}},
    {"receive when minimised unchecked", {{"Main/RecMin", "1"}},
     [](TFormOptions &f) { f.Control<QCheckBox>("CheckBox8")->click(); }, {{"Main/RecMin", "0"}}},
    {"non-zero boxes", {{"Options/DisplayDMS", "2"}, {"Options/StartWithPOI", "2"}}, {},
     {{"Options/DisplayDMS", "1"}, {"Options/StartWithPOI", "0"}}},
    {"speed without a name kept", {{"Options/MSpeed", "3"}},
     [](TFormOptions &f) { EXPECT_EQ(f.ComboBox2->currentIndex(), -1); }, {{"Options/MSpeed", "3"}}},
    {"speed chosen", {}, [](TFormOptions &f) {
         f.ComboBox2->setCurrentIndex(3);
         // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
         // user. The test sends it by hand so that the dialog treats the choice as the user's;
         // index 3 is then stored as the speed 7.
         emit f.ComboBox2->activated(3);
     }, {{"Options/MSpeed", "7"}}},
    {"zoom from the map", {}, [](TFormOptions &f) {
         EXPECT_FALSE(f.Control<QPushButton>("Button10")->isEnabled()) << "no document open";
         // A click on a disabled button does nothing, so the handler is called directly. The 11
         // comes from the zoom of FreshLinePage.
         f.Button10Click();
         EXPECT_EQ(f.UpDown5->value(), 11);
     }, {{"Options/MHomeAltitude", "11"}}},
    {"arrows zoom above 18", {{"Options/UseArrowsZoom", "25"}}, {}, {{"Options/UseArrowsZoom", "18"}}},
    {"home with a bar", {}, [](TFormOptions &f) { f.Edit6->setText("a|b"); }, {{"Options/MHome", "a_b"}}},
    {"route colour and brightness", {{"Options/RouteColor", "#FF0000"}, {"Options/MBrightness", "8"}}, {},
     {{"Options/RouteColor", "#FF0000"}, {"Options/MBrightness", "8"}}},
    // The layers this version cannot show stand unticked, and their stored
    // choices stay for a version that can.
    {"layers that cannot show", {{"Options/GooglePOI", "1"}, {"Options/TrafficInfo", "1"}},
     [](TFormOptions &f) {
         // Unticked on the screen while the store holds "1": on OK a disabled box must not be
         // written back, or the stored choice would be lost.
         for (const char *name : {"CheckBox6", "CheckBox48"}) {
             EXPECT_FALSE(f.Control<QCheckBox>(name)->isEnabled()) << name;
             EXPECT_FALSE(f.Control<QCheckBox>(name)->isChecked()) << name;
         }
     },
     {{"Options/GooglePOI", "1"}, {"Options/TrafficInfo", "1"}}},
};

INSTANTIATE_TEST_SUITE_P(Rows, SettingsTableTest, ::testing::Combine(::testing::ValuesIn(kTable), ::testing::Values(0, 1)),
                         [](const auto &info) {
                             // Test names may hold letters, digits and underscores. "recent count
                             // 12 shows 4" becomes "recentcount12shows4_Registry" for store 0 and
                             // ends in "_VexaIni" for store 1.
                             QString name = QLatin1String(std::get<0>(info.param).what);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QString());
                             return (name + (std::get<1>(info.param) ? "_VexaIni" : "_Registry")).toStdString();
                         });

// "Below the first / last selected waypoint" answers a question of "Below
// the currently selected waypoint": it stands indented under that choice
// with its question, greyed while another place is chosen, so the page
// never reads as one list with two choices selected.
TEST_F(FormOptionsTest, TheFirstOrLastChoiceStandsUnderTheChoiceItBelongsTo)
{
    Done();
    OpenAndOk([&](TFormOptions &f) {
        f.show();
        // Mouse clicks are aimed at positions on the screen, so the window has to be shown and
        // laid out before they are sent.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f, 30000));
        QTabBar *tabs = f.PageControl1->tabBar();
        // The page is opened with a real click on its tab, so its controls are visible and in
        // place when their positions are compared.
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(PageAdding).center());
        auto *end = C<QRadioButton>(f, "RadioButton5");
        auto *below = C<QRadioButton>(f, "RadioButton6");
        EXPECT_TRUE(end->isChecked());
        // The buttons may sit in different parent widgets, whose own coordinates cannot be
        // compared. Both helpers turn a position into one relative to the dialog.
        const auto left = [&f](QWidget *w) { return w->mapTo(&f, QPoint()).x(); };
        const auto top = [&f](QWidget *w) { return w->mapTo(&f, QPoint()).y(); };
        QList<QWidget *> answers{C<QRadioButton>(f, "RadioButton7"), C<QRadioButton>(f, "RadioButton8")};
        auto *question = f.Control<QLabel>("LabelAddAfterSelected");
        EXPECT_NE(question, nullptr) << "the question the choice answers";
        if (question)
            answers << question;
        for (QWidget *answer : answers) {
            // At least 16 pixels further to the right and below the choice they belong to, which
            // is what makes them read as its sub-items. They are disabled as long as
            // "RadioButton5" is the chosen place.
            EXPECT_GE(left(answer), left(below) + 16) << answer->objectName().toStdString();
            EXPECT_GT(top(answer), top(below)) << answer->objectName().toStdString();
            EXPECT_FALSE(answer->isEnabled()) << answer->objectName().toStdString();
        }
        if (!question)
            return;
        // Aimed 6 pixels from the left edge at half the height, where the round mark of the button
        // is. A click in the middle of a wide button could miss its sensitive part.
        QTest::mouseClick(below, Qt::LeftButton, Qt::NoModifier, QPoint(6, below->height() / 2));
        EXPECT_TRUE(question->isEnabled());
        EXPECT_TRUE(C<QRadioButton>(f, "RadioButton8")->isEnabled());
    });
    // The click on "RadioButton6" is stored as 3, and the answer beneath it has its own key, which
    // is written as well.
    EXPECT_EQ(Get("Options", "WhereToAdd"), "3");
    EXPECT_EQ(Get("Options", "AddAfterSelected"), "1");
}

// The services' addresses are shown and stored as typed; one that is
// neither https nor http on this computer is refused with a message, the
// Map page and its field in front, and nothing is written.
TEST_F(FormOptionsTest, AServiceAddressThatCannotBeUsedIsRefused)
{
    Done();
    // This address is valid and is not touched by the user. It has to survive both the refused OK
    // and the accepted one.
    Set("Options", "GeocoderAddress", "https://search.example/find");
    bool refused = false;
    Open([&](TFormOptions &f) {
        EXPECT_EQ(f.EditGeocoder->text(), "https://search.example/find");
        EXPECT_TRUE(f.EditGeolocation->text().isEmpty());
        // The blanks around the address are removed before it is judged, since the message shows
        // it without them. It is refused because it is plain http to another computer.
        f.EditGeolocation->setText(" http://position.example/geo ");
        // Has to be registered before the click, because the message appears while the click is
        // still being handled.
        dialogs.expectMessage("This address cannot be used: http://position.example/geo", MsgBox::IdOk);
        f.Button1->click();
        // The refused OK leaves the dialog open. It turns to the Map page and puts the focus on
        // the field at fault, so the user can correct it at once.
        refused = f.result() != QDialog::Accepted;
        EXPECT_EQ(f.PageControl1->currentIndex(), int(PageMap));
        EXPECT_EQ(f.focusWidget(), f.EditGeolocation);
        EXPECT_TRUE(Get("Options", "GeolocationAddress").isEmpty());
        f.EditGeolocation->setText("http://127.0.0.1:8080/geo");
        f.Button1->click();
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(Get("Options", "GeolocationAddress"), "http://127.0.0.1:8080/geo");
    EXPECT_EQ(Get("Options", "GeocoderAddress"), "https://search.example/find");
}

TEST_F(FormOptionsTest, TheElevationOptionAsksFirst)
{
    Done();
    OpenAndOk([&](TFormOptions &f) {
        // The question comes during the click. No takes the tick away again, and Yes leaves it, so
        // the stored "1" comes from the second click.
        dialogs.expectMessage("more calculations", MsgBox::IdNo);
        f.Control<QCheckBox>("CheckBox50")->click();
        EXPECT_FALSE(f.Control<QCheckBox>("CheckBox50")->isChecked());
        dialogs.expectMessage("more calculations", MsgBox::IdYes);
        f.Control<QCheckBox>("CheckBox50")->click();
        EXPECT_TRUE(f.Control<QCheckBox>("CheckBox50")->isChecked());
    });
    EXPECT_EQ(Get("Options", "useElevationData"), "1");
}

// Everything the settings store holds, as one text.
QByteArray StoreText()
{
    // Follows the same switch as the settings themselves: Vexa.ini in the data folder for 1, the
    // registry file otherwise. A file that cannot be opened gives an empty text, which the callers
    // can tell from a filled store.
    QFile file(RemovableDevice == 1 ? PadDocCaption + "Vexa.ini" : platform::Registry::DefaultFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(FormOptionsTest, OkWithoutChangesLeavesASaneStoreAlone)
{
    for (int store : {0, 1}) {
        // Changing the store in the middle of the test gives an empty back end again, so the
        // second round begins with its own first run.
        RemovableDevice = quint8(store);
        OpenAndOk(); // the first run writes every setting
        OpenAndOk(); // the Map page was shown once
        // Taken after two rounds, because both still change the store. The comparison is by bytes,
        // so a key that merely moved to another place would be noticed too.
        const QByteArray before = StoreText();
        ASSERT_FALSE(before.isEmpty());
        OpenAndOk();
        EXPECT_EQ(StoreText(), before) << store;
    }
}

TEST_F(FormOptionsTest, GarminModeReadsAndWritesItsOwnLargeFileChoice)
{
    Done();
    // The value 1 selects the Garmin mode, which has its own key for large files. The two keys get
    // different numbers, so a mix-up between them would show.
    Set("Options", "DefaultMode", "1");
    Set("Options", "LargeFile", "1");
    Set("Options", "LargeFileGarmin", "3");
    OpenAndOk([&](TFormOptions &f) {
        EXPECT_TRUE(f.Control<QRadioButton>("RadioButton3")->isChecked()) << "Suggest to split";
        EXPECT_TRUE(f.Label9->text().contains("Garmin"));
        // In this mode the button for the Garmin limits takes the place of the ordinary maximum,
        // which is hidden.
        EXPECT_FALSE(f.Control<QPushButton>("Button12")->isHidden());
        EXPECT_TRUE(f.UpDown4->isHidden());
        EXPECT_EQ(f.Control<QCheckBox>("CheckBox12")->text(), "&Distinct between shaping points and via points");
        f.Control<QRadioButton>("RadioButton2")->click();
    });
    EXPECT_EQ(Get("Options", "LargeFileGarmin"), "2");
    // The choice for the other mode must stay at 1 although the same radio buttons were used to
    // change the Garmin one.
    EXPECT_EQ(Get("Options", "LargeFile"), "1");
    EXPECT_EQ(state.DefaultMode, 1);
}

TEST_F(FormOptionsTest, TheWaypointBoxSpeaksTheChosenLanguage)
{
    Done();
    // The text of this box depends on the mode, so it is a case of its own: the dialog sets an
    // English text and has to give way to the one in the chosen language file.
    WriteBytes(PadDocCaption + "Deutsch.kxl",
               "[FormOptions]\r\nCheckBox12=&Wegpunkte und Ziele unterscheiden\r\n[Strings]\r\nS132=[Hier]\r\n");
    Open([&](TFormOptions &f) {
        EXPECT_EQ(f.Control<QCheckBox>("CheckBox12")->text(), "&Distinct between waypoints and destinations");
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("Deutsch"));
        EXPECT_EQ(f.Control<QCheckBox>("CheckBox12")->text(), "&Wegpunkte und Ziele unterscheiden");
        EXPECT_EQ(Taal, "English");
        // GetText() returns the default handed to it, which means that the texts of Deutsch.kxl
        // are not the active ones. The choice changes what is shown and nothing else before OK.
        EXPECT_EQ(GetText("FormOptions", "CheckBox12", "as before"), "as before") << "the active language stays";
        f.Button2->click();
    });
    EXPECT_EQ(Taal, "English");
    EXPECT_TRUE(Get("Main", "Language").isEmpty()) << "Cancel stores nothing";
}

TEST_F(FormOptionsTest, TheOtherRoutesButtonOpensTheirLookInTheChosenLanguage)
{
    class LookWindow : public ServicesPlanning
    {
    public:
        QStringList languages;
        // Records the language it is called with, in place of opening a window.
        void ShowFormOtherRoutesColor(const QString &language) override { languages.append(language); }
    };
    // The services take over ownership on the next line. The plain pointer is kept to read the
    // record after the dialog has closed.
    auto *look = new LookWindow;
    services.Planning.replace(std::unique_ptr<ServicesPlanning>(look));
    Done();
    WriteBytes(PadDocCaption + "Deutsch.kxl", "[FormOptions]\r\n");
    Open([&](TFormOptions &f) {
        // The language is chosen but not stored, and Cancel follows. The button still has to pass
        // on "Deutsch", so it takes the language from the dialog and not from the settings.
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("Deutsch"));
        f.Control<QPushButton>("Button13")->click();
        f.Button2->click();
    });
    EXPECT_EQ(look->languages, QStringList{"Deutsch"});
}

TEST_F(FormOptionsTest, TheAccountHomeTogglesAndConnectsBothHomes)
{
    Done();
    // Two homes are stored: the user's own as a text and the one of the account as a position. The
    // dialog shows one of them at a time.
    Set("Options", "MHome", "Utrecht");
    Set("Map", "HomePos", "52.1,5.2");
    OpenAndOk([&](TFormOptions &f) {
        EXPECT_EQ(f.Edit6->text(), "Utrecht");
        // The first toggle goes to the account's home: its position fills the field, which is
        // locked against typing, and the zoom becomes 15.
        f.Image1Click();
        EXPECT_EQ(f.Edit6->text(), "52.1,5.2");
        EXPECT_FALSE(f.Edit6->isEnabled());
        EXPECT_EQ(f.UpDown5->value(), 15);
        f.Image1Click();
        EXPECT_EQ(f.Edit6->text(), "Utrecht") << "toggled twice: the own home again";
        EXPECT_TRUE(f.Edit6->isEnabled());
        // A third toggle leaves the account's home in use when OK is clicked, so that this is the
        // state that gets stored.
        f.Image1Click();
    });
    // The maps centre on the home in use.
    EXPECT_EQ(Get("Map", "ConnectBothHomes"), "1");
    // The position has taken the place of "Utrecht" in MHome. That is why the next dialog, toggled
    // back, finds no own home and shows its placeholder.
    EXPECT_EQ(Get("Options", "MHome"), "52.1,5.2");
    OpenAndOk([&](TFormOptions &f) {
        EXPECT_FALSE(f.Edit6->isEnabled());
        f.Image1Click();
        EXPECT_EQ(f.Edit6->text(), "[Center each new map here]");
        EXPECT_TRUE(f.Edit6->isEnabled());
    });
    // The placeholder is a hint on the screen and no home; it is stored as an empty text.
    EXPECT_EQ(Get("Options", "MHome"), "");
    EXPECT_EQ(Get("Map", "ConnectBothHomes"), "0");
}

TEST_F(FormOptionsTest, TheMapPageWorksWithEmptyListsAndOpensOnceWithoutAHome)
{
    Done();
    OpenAndOk([&](TFormOptions &f) {
        // Neither a home nor the ShowMapTab mark is stored, so the dialog opens on the Map page.
        // OK then writes the mark as "0", and this does not happen again.
        EXPECT_EQ(f.PageControl1->currentIndex(), int(PageMap)) << "no home yet";
        EXPECT_EQ(f.ComboBoxMapType->count(), 2) << "the two providers";
        EXPECT_EQ(f.ComboBoxMap->count(), 0) << "no list of maps";
        for (const char *box : {"CheckBox1", "CheckBox11", "CheckBox30", "CheckBox36"})
            EXPECT_FALSE(f.Control<QCheckBox>(box)->isEnabled()) << box;
    });
    EXPECT_EQ(Get("Main", "ShowMapTab"), "0");
    // A request from another window to start on the Route page. It counts for one opening and is
    // set back to 0 by it.
    state.SelectRoutePrefs = 1;
    OpenAndOk([&](TFormOptions &f) { EXPECT_EQ(f.PageControl1->currentIndex(), int(PageRoute)); });
    EXPECT_EQ(state.SelectRoutePrefs, 0);
}

TEST_F(FormOptionsTest, TheOverlayChoosersNeedTheProductServer)
{
    Done();
    // A small web server on this computer plays the product's site, so the test needs no network.
    TestHttpServer server;
    server.route("/", TestHttpServer::Response::ok("site"));
    quint16 closedPort = 0;
    {
        // Listening on a port that the system picks and then letting it go at the end of the block
        // gives a port on which nothing answers. A connection to it is refused at once and does
        // not run into a time limit.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const struct
    {
        QString page;
        bool enabled;
    } cases[] = {{server.url("/"), true}, {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), false}};
    for (const auto &c : cases) {
        // The address is read when the dialog opens, so it is set before each round: the running
        // server enables both buttons, the closed port disables them.
        state.lblInternetPagina.Caption = c.page;
        Open([&](TFormOptions &f) {
            EXPECT_EQ(f.Control<QPushButton>("Button6")->isEnabled(), c.enabled) << c.page.toStdString();
            EXPECT_EQ(f.Control<QPushButton>("Button7")->isEnabled(), c.enabled);
            f.Button2->click();
        });
    }
}

TEST_F(FormOptionsTest, TheRoutePageLinkShowsForAnEditableOwnRoute)
{
    Done();
    // Keeps the dialog from opening on the Map page, which it would do because no home is stored.
    Set("Main", "ShowMapTab", "0");
    TFormMaps form;
    state.PageControl1.Visible = true;
    // The state must know the document as an open page and as the current one, with the ending of
    // an own route. The link is shown for such a document if it is not read-only.
    state.PageControl1.Pages.append(TTabSheet(1, &form));
    state.PageControl1.ActivePageIndex = 0;
    state.CurrentFormMaps = &form;
    state.SetDocumentEnding(form, ".vxr");
    const struct
    {
        int readOnly;
        bool shown;
    } cases[] = {{0, true}, {1, false}};
    for (const auto &c : cases) {
        form.lblReadOnly.Tag = c.readOnly;
        // Set back before each round, so that a 1 from the first case cannot pass for a result of
        // the second.
        state.lblRunRouteOptions.Tag = 0;
        Open([&](TFormOptions &f) {
            f.PageControl1->setCurrentIndex(PageRoute);
            EXPECT_EQ(!f.PanelPrefsVXR->isHidden(), c.shown);
            f.PageControl1->setCurrentIndex(PageGeneral);
            // The panel belongs to the Route page and is hidden as soon as another page is in
            // front.
            EXPECT_TRUE(f.PanelPrefsVXR->isHidden());
            if (c.shown)
                f.Label30Click();
            else
                f.Button2->click();
        });
        // Using the link closes the dialog and leaves a 1, which asks for the route's own options;
        // Cancel leaves the 0.
        EXPECT_EQ(state.lblRunRouteOptions.Tag, c.shown ? 1 : 0);
    }
    EXPECT_TRUE(form.lblClickOnMap.Caption.endsWith(": double click on the map"));
    // Two rounds, each adding one translation on closing, whether it ended with the link or with
    // Cancel.
    EXPECT_EQ(translations, 2) << "closing translates every window";
}

// The stick installation answers for the drive it runs from.
class StickOnline : public ServicesOnline
{
public:
    bool stick = false;
    // The base method still runs, but the answer comes from the flag, so a test can switch between
    // the stick and a fixed drive without real hardware.
    bool IsUSBStickVexa(const QString &drive) override
    {
        ServicesOnline::IsUSBStickVexa(drive);
        return stick;
    }
};

// A desktop whose file types can be registered; counts the questions.
class CountingFileTypes : public OptionsPages
{
public:
    // Points to a counter in the test, since the services own this object and the test keeps no
    // pointer to it.
    int *asked = nullptr;
    bool FileTypesAvailable() override { return true; }
    QList<bool> RegisteredFileTypes() override
    {
        // The answer says that the four types are registered. Boxes that are still unticked in
        // portable mode thus show that the answer was not used.
        ++*asked;
        return {true, true, true, true};
    }
};

TEST_F(FormOptionsTest, PortableModeRegistersNothingAndBacksUpOnlyFromTheStick)
{
    RemovableDevice = 1;
    Done();
    int asked = 0;
    auto preferences = std::make_unique<PreferencesServices>(state, services);
    auto pages = std::make_unique<CountingFileTypes>();
    pages->asked = &asked;
    // The pages are set before the services receive the object, because afterwards the test no
    // longer holds it.
    preferences->SetPages(std::move(pages));
    services.Preferences.replace(std::move(preferences));
    auto online = std::make_unique<StickOnline>();
    // Taken before the move, so that the test can change the answer between the two rounds.
    StickOnline *stick = online.get();
    services.Online.replace(std::move(online));
    for (bool onStick : {false, true}) {
        stick->stick = onStick;
        Open([&](TFormOptions &f) {
            for (const char *box : {"CheckBox1", "CheckBox11", "CheckBox30", "CheckBox36"}) {
                EXPECT_FALSE(f.Control<QCheckBox>(box)->isEnabled()) << box;
                EXPECT_FALSE(f.Control<QCheckBox>(box)->isChecked()) << box;
            }
            EXPECT_FALSE(f.Control<QPushButton>("Button3")->isEnabled()) << "no Google Earth repair";
            EXPECT_FALSE(f.Control<QPushButton>("Button4")->isEnabled()) << "no route colour";
            // The backup is the one control here that depends on the stick; the other controls are
            // disabled in both rounds.
            EXPECT_EQ(f.BitBtn1->isEnabled(), onStick);
            f.Button2->click();
        });
    }
    // File types are reported as available, so it is the portable mode alone that keeps the dialog
    // from asking.
    EXPECT_EQ(asked, 0) << "the desktop is not asked about types that cannot be registered";
}

TEST_F(FormOptionsTest, TheDesktopsFileTypesAreOfferedOutsidePortableModeOnly)
{
    for (const int portable : {0, 1}) {
        RemovableDevice = quint8(portable);
        // Each back end has its own mark for the first run, so it is written again after the store
        // has changed.
        Done();
        auto preferences = std::make_unique<PreferencesServices>(state, services);
        preferences->SetPages(std::make_unique<PreferencesPages>("/usr/bin/true"));
        services.Preferences.replace(std::move(preferences));
        // The real pages read the map list when the dialog opens.
        WriteBytes(PadDocCaption + "Vexa_ShowMap.vxa", "OpenStreetMap|https://osm/{z}|19|osm|\r\n");
        Open([&](TFormOptions &f) {
            for (const char *box : {"CheckBox1", "CheckBox11", "CheckBox30", "CheckBox36"})
                EXPECT_EQ(f.Control<QCheckBox>(box)->isEnabled(), portable == 0) << box;
            EXPECT_EQ(f.Control<QPushButton>("Button3")->isEnabled(), portable == 0) << "the Google Earth repair";
            f.Button2->click();
        });
    }
}

TEST_F(FormOptionsTest, AChangedHintSettingIsAppliedAtOnce)
{
    Done();
    OpenAndOk();
    // The first OK stores the hint setting as it was, so the main window is not told. Only the
    // click below makes a difference that has to be applied.
    EXPECT_FALSE(services.MainWindow->calls.contains("HintsChange()"));
    OpenAndOk([](TFormOptions &f) { f.Control<QCheckBox>("CheckBox3")->click(); });
    EXPECT_TRUE(services.MainWindow->calls.contains("HintsChange()"));
    EXPECT_EQ(state.Hints, "0");
    EXPECT_EQ(Get("Options", "ShowHints"), "0");
}

// --- Per-route mode

class PerRouteTest : public FormOptionsTest
{
protected:
    // Opens one document named "Alps tour" and switches to the mode that edits its options line.
    // The base is set up first, because it prepares the store that Done() writes to.
    void SetUp() override
    {
        FormOptionsTest::SetUp();
        Done();
        state.PageControl1.Visible = true;
        state.PageControl1.Pages.append(TTabSheet(1, &form));
        state.PageControl1.Pages.last().Caption = "Alps tour";
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &form;
        // This value is what turns the Preferences into the dialog for one document; the fixture
        // it derives from leaves it alone.
        state.VexaFileOpts = 1;
        // Two waypoints with different type numbers in their fourth field. Choosing another way to
        // travel has to convert both: 100 becomes 0 and 1105 becomes 5 in the walking test below.
        for (int type : {100, 1105})
            form.ListView1.Add().Caption = QStringLiteral("500000|5200000|Stop|%1|").arg(type);
    }
    // The state keeps pointers to this form. It is a member here and not a local, so it lasts as
    // long as the test that uses them.
    TFormMaps form;
};

TEST_F(PerRouteTest, OnlyTheRoutePageEditsTheDocumentsLine)
{
    form.lblMyOptions.Caption = "0|22|22|1|0|1|1|0|1|#FF0000|7|3|0|1|0|1|0|";
    // Taken before the dialog opens, to show afterwards that not one byte of the general settings
    // has changed.
    const QByteArray store = StoreText();
    OpenAndOk([&](TFormOptions &f) {
        // The other pages are taken out, and the remaining tab bears the name of the document.
        EXPECT_EQ(f.PageControl1->count(), 1);
        EXPECT_EQ(f.PageControl1->tabText(0), "Alps tour");
        EXPECT_TRUE(f.BitBtn1->isHidden());
        EXPECT_FALSE(f.UpDown6->isEnabled());
        EXPECT_TRUE(f.Control<QRadioButton>("RadioButton9b")->isChecked());
        EXPECT_EQ(f.ScrollBar1->value(), 3);
        EXPECT_EQ(f.ComboBox2->currentIndex(), 1) << "speed 3 has no name: the general speed's stays";
        f.Control<QRadioButton>("RadioButton10")->click(); // walk
    });
    // Walking changes the eighth and ninth fields from 0|1 to 1|0. The other fifteen are written
    // back as they were read, the colour and the numbers included.
    EXPECT_EQ(form.lblMyOptions.Caption, "0|22|22|1|0|1|1|1|0|#FF0000|7|3|0|1|0|1|0|");
    EXPECT_EQ(form.ImgRide.Tag, 2);
    EXPECT_EQ(form.ImgRide.Glyph, "Image3");
    EXPECT_EQ(form.ListView1.Items(0).Caption, "500000|5200000|Stop|0|");
    EXPECT_EQ(form.ListView1.Items(1).Caption, "500000|5200000|Stop|5|");
    // Set when the document's options were changed with OK; after Cancel it is still 0, as a later
    // test checks. The mark for the general options, lblOptionsChanged, stays untouched.
    EXPECT_EQ(state.Button2Tag, 1);
    EXPECT_EQ(StoreText(), store) << "the settings store is never written";
    EXPECT_EQ(state.lblOptionsChanged.Tag, 0);
}

// Four lines and what becomes of them. A 5 in the eighth field counts as cycling and is stored as
// 2, with the ninth field cleared. An empty line, one with twelve fields and one with an "x" for a
// number are dropped as a whole for the fresh line: even their readable colour #FF0000 is not
// kept.
TEST_F(PerRouteTest, ACycleModeAndAMissingOrBrokenLine)
{
    const struct
    {
        const char *line;
        const char *checked;
        const char *after;
    } cases[] = {
        {"0|22|22|0|1|0|0|5|1|#0000ff|5|2|1|1|1|0|1|", "RadioButton11", "0|22|22|0|1|0|0|2|0|#0000FF|5|2|1|1|1|0|1|"},
        {"", "RadioButton9", "0|22|22|0|1|0|0|0|0|#0000FF|5|2|1|1|1|0|1|"},
        {"0|22|22|1|0|1|1|0|1|#FF0000|7|3|", "RadioButton9", "0|22|22|0|1|0|0|0|0|#0000FF|5|2|1|1|1|0|1|"},
        {"0|22|22|1|0|1|1|0|1|#FF0000|7|x|0|1|0|1|0|", "RadioButton9", "0|22|22|0|1|0|0|0|0|#0000FF|5|2|1|1|1|0|1|"},
    };
    for (const auto &c : cases) {
        // Names the line in a failure report, since the four cases share the same checks.
        SCOPED_TRACE(c.line);
        form.lblMyOptions.Caption = QLatin1String(c.line);
        // No control is touched, so the stored line shows what reading and writing alone do to it.
        OpenAndOk([&](TFormOptions &f) { EXPECT_TRUE(f.Control<QRadioButton>(c.checked)->isChecked()); });
        EXPECT_EQ(form.lblMyOptions.Caption, QLatin1String(c.after));
    }
}

// A setting is changed first, so that there is something to discard. The line, the waypoint types
// and the mark for a change must be as before.
TEST_F(PerRouteTest, CancelChangesNothing)
{
    form.lblMyOptions.Caption = "0|22|22|1|0|1|1|0|1|#FF0000|7|3|0|1|0|1|0|";
    Open([&](TFormOptions &f) {
        f.Control<QCheckBox>("CheckBox15")->click();
        f.Button2->click();
    });
    EXPECT_EQ(state.Button2Tag, 0);
    EXPECT_EQ(form.lblMyOptions.Caption, "0|22|22|1|0|1|1|0|1|#FF0000|7|3|0|1|0|1|0|");
    EXPECT_EQ(form.ListView1.Items(0).Caption, "500000|5200000|Stop|100|");
    EXPECT_EQ(translations, 0) << "the per-route mode translates nothing";
}

// --- The map page with the program's own pages (the map list of the data
// folder) and the language choice.

const char kMapList[] = "OpenStreetMap|https://osm/{z}|19|osm|\r\nGoogle Maps|||\r\nOSM Google Map Roads|g|20|a|\r\n"
                        "broken line\r\nTopo|https://topo/{z}|17|topo|\r\ngoogle Satellite|||\r\n"
                        "OpenStreetMap|https://osm2/{z}|18|osm2|\r\n";

// A preview page that remembers what it was told; its reads answer from
// `fields` (a page that never answers has none).
class FakePreview : public FieldPage
{
public:
    // The widget is a child of the host, which deletes it. The log is shared by both preview pages
    // and each entry starts with the page's name, so the order between the pages can be checked
    // too.
    FakePreview(QWidget *host, QString name, QStringList *log) : view_(new QWidget(host)), name_(std::move(name)), log_(log) {}
    QWidget *view() override { return view_; }
    bool load(const QString &) override { return true; }
    bool mySetFieldValue(const QString &field, const QString &text) override
    {
        // Both writing and loading report success at once, so no test has to wait for a page.
        log_->append(name_ + ":" + field + "=" + text);
        return true;
    }
    // An unknown field reads as an empty text, which is also how a page without an answer looks to
    // the dialog.
    QString myGetFieldValue(const QString &field) override { return fields.value(field); }
    QHash<QString, QString> fields;

private:
    QWidget *view_;
    QString name_;
    QStringList *log_;
};

// The program's pages without the desktop's file types: registering them
// runs the desktop's own tools (several seconds on a loaded machine), which
// the tests of the other pages do not look at; FormOptionsTest covers them.
class PreferencesPagesWithoutFileTypes : public PreferencesPages
{
public:
    bool FileTypesAvailable() override { return false; }
};

class MapPageTest : public FormOptionsTest
{
protected:
    // Replaces the Preferences of the base fixture by ones with the program's own pages, which
    // read the map list. The list has to be written before a dialog opens.
    void SetUp() override
    {
        FormOptionsTest::SetUp();
        auto preferences = std::make_unique<PreferencesServices>(state, services);
        preferences->SetPages(std::make_unique<PreferencesPagesWithoutFileTypes>());
        services.Preferences.replace(std::move(preferences));
        WriteBytes(PadDocCaption + "Vexa_ShowMap.vxa", kMapList);
        Done();
        Set("Main", "ShowMapTab", "0");
        state.UseOSM = 1;
        state.PageControl1.Visible = false;
    }
    void TearDown() override
    {
        // The factory holds a pointer to this fixture, so it is taken away before the fixture
        // goes.
        RegisterFieldPageFactory({});
        FormOptionsTest::TearDown();
    }
    static QStringList Items(QComboBox *box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // The user picks an entry.
    static void Pick(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        // Stops the helper, not the test that called it; the name in the message tells which entry
        // was missing.
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex() alone does not send activated(), which Qt keeps for a choice by the
        // user. Without this line the dialog would not act on it as such.
        emit box->activated(index);
    }
    QStringList previewLog;
    FakePreview *osm = nullptr, *google = nullptr;
    void UsePreviewPages()
    {
        // The dialog becomes the owner of each page. The plain pointers are kept for the tests,
        // sorted by the end of the page's name: "OSM" goes to `osm`, anything else to `google`.
        RegisterFieldPageFactory([this](QWidget *host, const FieldPageRequest &request) -> std::unique_ptr<FieldPage> {
            auto page = std::make_unique<FakePreview>(host, request.page, &previewLog);
            (request.page.endsWith("OSM") ? osm : google) = page.get();
            return page;
        });
    }
};

TEST_F(MapPageTest, EachProviderListsItsOwnMapsAndItsOptions)
{
    // The first part is the kind of map, "y" for hybrid and "p" for terrain; the layers follow,
    // separated by commas.
    Set("Map", "MapOptionsOSMGoogle", "y,traffic,bike");
    Set("Map", "MapName", "OSM Google Map Roads");
    OpenAndOk([&](TFormOptions &f) {
        EXPECT_EQ(f.ComboBoxMapType->currentIndex(), 1);
        // A name that begins with "google", in capitals or not, belongs to the other provider.
        // "OSM Google Map Roads" merely contains the word and stays here. The line without fields
        // is left out, and the name that occurs twice is listed twice.
        EXPECT_EQ(Items(f.ComboBoxMap), QStringList({"OpenStreetMap", "OSM Google Map Roads", "Topo", "OpenStreetMap"}));
        EXPECT_EQ(f.ComboBoxMap->currentText(), "OSM Google Map Roads");
        f.PageControl1->setCurrentIndex(PageMap);
        EXPECT_TRUE(f.PanelOSMGoogleOptions->isHidden()) << "a page change hides it";
        Pick(f.ComboBoxMap, "OSM Google Map Roads");
        EXPECT_FALSE(f.PanelOSMGoogleOptions->isHidden());
        EXPECT_TRUE(C<QRadioButton>(f, "RadioButton13")->isChecked()) << "hybrid";
        EXPECT_TRUE(C<QCheckBox>(f, "CheckBox4")->isChecked());
        EXPECT_TRUE(C<QCheckBox>(f, "CheckBox5")->isChecked());
        EXPECT_FALSE(C<QCheckBox>(f, "CheckBox46")->isEnabled()) << "Street View needs Google";
        EXPECT_FALSE(C<QRadioButton>(f, "RadioButton10")->isEnabled());
        // A change is stored at once.
        C<QRadioButton>(f, "RadioButton15")->click();
        // Read while the dialog is still open, so the value was written by the click and does not
        // wait for OK.
        EXPECT_EQ(Get("Map", "MapOptionsOSMGoogle"), "p,traffic,bike");
        C<QCheckBox>(f, "CheckBox4")->click();
        C<QCheckBox>(f, "CheckBox5")->click();
        EXPECT_EQ(Get("Map", "MapOptionsOSMGoogle"), "p");
        Pick(f.ComboBoxMap, "Topo");
        EXPECT_TRUE(f.PanelOSMGoogleOptions->isHidden());
        // The panel is filled again from the settings when its map comes back, so terrain and the
        // unticked layers must have been stored.
        Pick(f.ComboBoxMap, "OSM Google Map Roads");
        EXPECT_TRUE(C<QRadioButton>(f, "RadioButton15")->isChecked()) << "terrain";
        EXPECT_FALSE(C<QCheckBox>(f, "CheckBox4")->isChecked());
        // Picks the first of the two entries with this name. MapInfo is nevertheless taken from
        // the second line, because the last one of a name counts.
        Pick(f.ComboBoxMap, "OpenStreetMap");
    });
    EXPECT_EQ(Get("Google", "UseGMaps"), "0");
    EXPECT_EQ(Get("Map", "MapName"), "OpenStreetMap");
    EXPECT_EQ(Get("Map", "MapInfo"), "OpenStreetMap|https://osm2/{z}|18|osm2|") << "the last line of that name";
}

TEST_F(MapPageTest, GoogleAsksForAKeyEachTimeAndIsStoredOnlyForAGoogleMap)
{
    // Each provider has its own maximum for a group of waypoints. Different numbers show which one
    // ends up in WP_GROUPMAX: 23 after a Google map was stored.
    state.WP_GROUPMAX_GOO = 23;
    state.WP_GROUPMAX_OSM = 80;
    Set("Map", "MapName", "Gone");
    OpenAndOk([&](TFormOptions &f) {
        // The answers are used up in order: No at the first change to Google, Yes at the second,
        // after which the window for the key opens. No does not undo the change, since the Google
        // maps are listed right after it.
        dialogs.expectMessage("Google API Key", MsgBox::IdNo);
        dialogs.expectMessage("Google API Key", MsgBox::IdYes);
        dialogs.expectModal("FormGoogleAPI", [](QObject *o) {
            auto &key = *static_cast<TFormGoogleAPI *>(o);
            // The key is stored from its own window, so it is there although the Preferences are
            // still open at that moment.
            key.Edit1->setText("typed key");
            key.Button4->click();
            return key.result();
        });
        EXPECT_EQ(f.ComboBoxMap->currentText(), "OpenStreetMap") << "an unknown map: the provider's first";
        Pick(f.ComboBoxMapType, "Google Maps");
        EXPECT_EQ(Items(f.ComboBoxMap), QStringList({"Google Maps", "google Satellite"}));
        EXPECT_TRUE(C<QCheckBox>(f, "CheckBox46")->isEnabled());
        Pick(f.ComboBoxMapType, "Open Street Maps");
        Pick(f.ComboBoxMapType, "Google Maps"); // asked again; Yes opens the key window
        // The choice of a Google map, and not the change of provider alone, is what makes OK store
        // UseGMaps as 1 and UseOSM as 0.
        Pick(f.ComboBoxMap, "google Satellite");
    });
    EXPECT_EQ(Get("Google", "APIKey"), "typed key");
    EXPECT_EQ(Get("Google", "UseGMaps"), "1");
    EXPECT_EQ(Get("Map", "MapInfo"), "google Satellite|||");
    EXPECT_EQ(state.UseOSM, 0);
    EXPECT_EQ(state.WP_GROUPMAX, 23);
}

TEST_F(MapPageTest, TheNoticeComesOnceAndOnlyWithDocumentsOpen)
{
    // With a key stored the question about it does not come, which leaves the notice as the one
    // message to count.
    Set("Google", "APIKey", "key");
    for (const bool documents : {false, true}) {
        state.PageControl1.Visible = documents;
        Open([&](TFormOptions &f) {
            // Three choices follow but one message is expected. Without open documents none is
            // registered, so a notice there would have no answer waiting.
            if (documents)
                dialogs.expectMessage("will not affect maps that are already open", MsgBox::IdOk);
            Pick(f.ComboBoxMapType, "Google Maps");
            Pick(f.ComboBoxMap, "google Satellite");
            Pick(f.ComboBoxMapType, "Open Street Maps");
            f.Button2->click();
        });
    }
}

TEST_F(MapPageTest, AProviderWithoutMapsRefusesOk)
{
    // The list holds a single map, which does not belong to Google, so that provider is left with
    // an empty box.
    WriteBytes(PadDocCaption + "Vexa_ShowMap.vxa", "Topo|t|17|a|\r\n");
    Set("Google", "APIKey", "key");
    Set("Map", "MapName", "Topo");
    OpenAndOk([&](TFormOptions &f) {
        // One message naming the file is expected for the choice and the refused OK together.
        dialogs.expectMessage("Vexa_ShowMap.vxa", MsgBox::IdOk);
        Pick(f.ComboBoxMapType, "Google Maps");
        EXPECT_EQ(f.ComboBoxMap->count(), 0);
        f.Button1->click();
        EXPECT_EQ(f.result(), 0) << "still open";
        // Going back to a provider with a map lets the OK that follows this part succeed. Topo is
        // then stored again as before.
        Pick(f.ComboBoxMapType, "Open Street Maps");
    });
    EXPECT_EQ(Get("Map", "MapName"), "Topo");
    EXPECT_EQ(Get("Google", "UseGMaps"), "0");
}

TEST_F(MapPageTest, AFirstRunWithoutTheMapListCanBeFinished)
{
    // A stored "0" counts as a first run just as a missing key does; this overwrites the mark set
    // by the fixture.
    Set("Main", "OptionsDone", "0");
    QFile::remove(PadDocCaption + "Vexa_ShowMap.vxa");
    Set("Map", "MapName", "Kept");
    // Registered before the dialog is opened, outside the user's part, so that it is already
    // waiting should the message come while the dialog is being built.
    dialogs.expectMessage("Vexa_ShowMap.vxa", MsgBox::IdOk);
    Open([&](TFormOptions &f) {
        EXPECT_TRUE(f.firstRun());
        EXPECT_EQ(f.ComboBoxMap->count(), 0);
        // An empty box does not stop OK here, unlike in the test above: the first run cannot be
        // cancelled, so a refusal would leave the user no way out.
        f.Button1->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(Get("Main", "OptionsDone"), "1");
    // With no map to choose, the stored name is left as it was and not replaced by an empty one.
    EXPECT_EQ(Get("Map", "MapName"), "Kept");
}

// --- The Garmin limits, opened from the Waypoints page in Garmin mode.
class GarminLimitsTest : public MapPageTest
{
protected:
    // The Garmin mode is needed because the button for the limits is hidden otherwise. The first
    // name in the list, at index 0, is the one for limits set by hand.
    void SetUp() override
    {
        MapPageTest::SetUp();
        Set("Options", "DefaultMode", "1");
        WriteBytes(PadDocCaption + "GarminMaxWaypointsItems.vxa", "Custom\r\nzumo\r\nnuvi\r\nmontana\r\n");
    }
    // Opens the limits from the Preferences, which then end with OK.
    void Limits(const std::function<void(TFormGarminWaypoints &)> &play, const char *message = nullptr)
    {
        OpenAndOk([&](TFormOptions &f) {
            if (message)
                dialogs.expectMessage(QLatin1String(message), MsgBox::IdOk);
            // The second dialog opens from within the first, so its script is registered while the
            // first is running and before the button is clicked.
            dialogs.expectModal("FormGarminWaypoints", [&](QObject *o) {
                auto &limits = *static_cast<TFormGarminWaypoints *>(o);
                play(limits);
                return limits.result();
            });
            f.Control<QPushButton>("Button12")->click();
            // Read after the limits have closed and before OK, to see whether the new general
            // limit has come back into the Preferences.
            garminShown = f.UpDown7->value();
        });
    }
    int garminShown = 0;
};

TEST_F(GarminLimitsTest, ADeviceSetsItsLimitsAndARowChangeMakesThemCustom)
{
    // The list has four names, so the indexes run from 0 to 3. A 9 falls back to 0, "Custom", with
    // 29, 125 and 1000 in its rows.
    Set("Options", "GarminMaxWaypointsItemsIndex", "9"); // beyond the list
    Set("Options", "MaxWayPointsG", "255");
    Limits([&](TFormGarminWaypoints &g) {
        EXPECT_EQ(g.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(g.ComboBox1->itemText(0), "Custom");
        EXPECT_EQ(g.UpDown7->value(), 255);
        EXPECT_EQ((QList<int>{g.UpDown1->value(), g.UpDown2->value(), g.UpDown3->value()}), (QList<int>{29, 125, 1000}));
        // A device fills the three rows with its own values, here 0, 0 and 200.
        MapPageTest::Pick(g.ComboBox1, "nuvi");
        EXPECT_EQ((QList<int>{g.UpDown1->value(), g.UpDown2->value(), g.UpDown3->value()}), (QList<int>{0, 0, 200}));
        // Changing a row moves the choice to "Custom" but must not load that entry's values: the
        // rows stay at 0, 0 and 201, not 29, 125 and 1000.
        g.UpDown3->stepUp();
        EXPECT_EQ(g.ComboBox1->currentIndex(), 0) << "custom, keeping the values";
        EXPECT_EQ((QList<int>{g.UpDown1->value(), g.UpDown2->value(), g.UpDown3->value()}), (QList<int>{0, 0, 201}));
        // From here on an arrow moves a row by ten, so the second row goes from 0 to 10. Before
        // the tick the third had moved by one, from 200 to 201.
        g.CheckBox1->setChecked(true);
        g.UpDown2->stepUp();
        EXPECT_EQ(g.UpDown2->value(), 10) << "one click moves by ten";
        g.UpDown7->stepUp();
        EXPECT_EQ(g.UpDown7->value(), 265);
        g.Button1->click();
    });
    // The general limit went from 255 to 265 in the second dialog. OK in the Preferences stores
    // what they show, so an old 255 there would have undone the change.
    EXPECT_EQ(garminShown, 265) << "back into the Preferences";
    EXPECT_EQ(Get("Options", "MaxWayPointsG"), "265");
    EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex"), "0");
    // The three rows have a key each, ending in _VP, _SP and _All. They hold what was on the
    // screen at OK: 0, 10 and 201.
    EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex_VP"), "0");
    EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex_SP"), "10");
    EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex_All"), "201");
    EXPECT_EQ(Get("Options", "GarminMaxWaypointsIncrement"), "1");
}

TEST_F(GarminLimitsTest, TypedLimitsAreStoredAsTypedAndOnlyArrowsStepByTen)
{
    Set("Options", "MaxWayPointsG", "250");
    Set("Options", "GarminMaxWaypointsIncrement", "1");
    // The old number is selected first, so that the typed digits replace it and are not added to
    // it.
    const auto type = [](QSpinBox *box, const char *digits) {
        box->selectAll();
        QTest::keyClicks(box, digits);
    };
    Limits([&](TFormGarminWaypoints &g) {
        MapPageTest::Pick(g.ComboBox1, "nuvi");
        // None of the typed numbers is a multiple of ten, so rounding to the step would show at
        // once: 125, 124 and 7 have to stay as they are.
        type(g.UpDown7, "125");
        type(g.UpDown2, "124");
        type(g.UpDown3, "7");
        EXPECT_EQ(g.ComboBox1->currentIndex(), 0) << "typed rows are the custom ones";
        // The step starts from the typed number: 7 becomes 17, not 10.
        g.UpDown3->stepUp();
        EXPECT_EQ(g.UpDown3->value(), 17) << "an arrow step still moves a row by ten";
        g.Button1->click();
    });
    EXPECT_EQ(garminShown, 125);
    EXPECT_EQ(Get("Options", "MaxWayPointsG"), "125");
    EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex_SP"), "124");
    EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex_All"), "17");

    // Without "increment by 10" a typed row stands too, and an arrow moves by one.
    Set("Options", "GarminMaxWaypointsIncrement", "0");
    Limits([&](TFormGarminWaypoints &g) {
        type(g.UpDown1, "35");
        g.UpDown1->stepDown();
        g.Button1->click();
    });
    EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex_VP"), "34");
}

TEST_F(GarminLimitsTest, AMissingOrEmptyListLeavesOnlyTheGeneralLimit)
{
    // Both cases leave the window without a list, but a message is expected for the missing file
    // alone. A file with just an empty line counts as a list without names.
    for (const bool missing : {true, false}) {
        if (missing)
            QFile::remove(PadDocCaption + "GarminMaxWaypointsItems.vxa");
        else
            WriteBytes(PadDocCaption + "GarminMaxWaypointsItems.vxa", "\r\n");
        Limits(
            [&](TFormGarminWaypoints &g) {
                // Without names the rows cannot be set, so they are disabled. OK still works and
                // stores -1 for the choice and 0 for the row.
                EXPECT_EQ(g.ComboBox1->count(), 0);
                EXPECT_FALSE(g.UpDown1->isEnabled());
                EXPECT_FALSE(g.UpDown3->isEnabled());
                g.Button1->click();
            },
            missing ? "GarminMaxWaypointsItems.vxa" : nullptr);
        EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex"), "-1");
        EXPECT_EQ(Get("Options", "GarminMaxWaypointsItemsIndex_All"), "0");
    }
}

// --- Automatic backup, opened from the Preferences.
class BackupTest : public MapPageTest
{
protected:
    // Opens the backup window from the Preferences and then cancels the Preferences. What the
    // tests find stored was therefore written by the backup window's own OK.
    void Backup(const std::function<void(TFormBackup &)> &play)
    {
        Open([&](TFormOptions &f) {
            dialogs.expectModal("FormBackup", [&](QObject *o) {
                auto &backup = *static_cast<TFormBackup *>(o);
                play(backup);
                return backup.result();
            });
            f.BitBtn1->click();
            f.Button2->click();
        });
    }
};

TEST_F(BackupTest, AnIntervalNotOfferedShowsSixtyAndOffDeletesTheBackup)
{
    // The value 45 is not among the offered ones, so the window shows 60 in its place.
    Set("Options", "BackupInterval", "45");
    services.MainWindow->SetTimerEnabled("TimerBackup", true);
    Backup([&](TFormBackup &b) {
        EXPECT_TRUE(b.CheckBox1->isChecked());
        EXPECT_EQ(b.ComboBox1->currentText(), "60");
        b.ComboBox1->setCurrentText("120");
        b.Button1->click();
    });
    EXPECT_EQ(Get("Options", "BackupInterval"), "120");
    // The interval is chosen in seconds and set in milliseconds: 120 becomes 120000.
    EXPECT_EQ(services.MainWindow->calls.filter("SetTimerInterval").last(), "SetTimerInterval(TimerBackup, 120000)");
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerBackup"));

    // Three files that belong to the backup and one route of the user in the same folder. The last
    // one shows that the deletion goes by the names and not by the ending .vxr.
    for (const char *name : {"VEXA_RESTORE_.VXA", "XRESX_0.vxr", "XRESX_1.gpx", "Tour.vxr"})
        WriteBytes(PadDocCaption + name, "x");
    Backup([&](TFormBackup &b) {
        b.CheckBox1->setChecked(false);
        b.Button1->click();
    });
    EXPECT_EQ(Get("Options", "BackupIntervalActive"), "0");
    // Switching off does not stop the timer but gives it the long interval of 1000000
    // milliseconds. The stored "0" is what says that the backup is off.
    EXPECT_EQ(services.MainWindow->calls.filter("SetTimerInterval").last(), "SetTimerInterval(TimerBackup, 1000000)");
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerBackup")) << "it runs on and writes nothing";
    EXPECT_FALSE(QFile::exists(PadDocCaption + "VEXA_RESTORE_.VXA"));
    EXPECT_FALSE(QFile::exists(PadDocCaption + "XRESX_0.vxr"));
    EXPECT_FALSE(QFile::exists(PadDocCaption + "XRESX_1.gpx"));
    EXPECT_TRUE(QFile::exists(PadDocCaption + "Tour.vxr"));
}

TEST_F(BackupTest, ItSpeaksTheLanguageChosenInThePreferences)
{
    // The umlaut is written as its two UTF-8 bytes and has to appear as one letter in the label
    // below.
    WriteBytes(PadDocCaption + "deutsch.kxl", "[FormBackup]\r\nButton2=Abbrechen\r\nLabel1=Sicherung\r\n"
                                              "Label2=Nach Abst\xc3\xbcrzen\r\nCheckBox1=&Aktivieren\r\n"
                                              "Label3=&Intervall:\r\nLabel4=Sekunden\r\n");
    Open([&](TFormOptions &f) {
        dialogs.expectModal("FormBackup", [&](QObject *o) {
            auto &backup = *static_cast<TFormBackup *>(o);
            EXPECT_EQ(backup.Button2->text(), "Abbrechen");
            // Each text under its component's name, the two explanations too.
            const struct
            {
                const char *name, *text;
            } labels[] = {{"Label1", "Sicherung"}, {"Label2", "Nach Abst\u00fcrzen"}, {"Label3", "&Intervall:"},
                          {"Label4", "Sekunden"}};
            for (const auto &l : labels) {
                auto *label = backup.findChild<QLabel *>(l.name);
                // A label that is not found gives an empty text for the comparison, so the failure
                // names it and the test goes on to the others.
                EXPECT_EQ(label ? label->text() : QString(), QString(l.text)) << l.name;
            }
            EXPECT_EQ(backup.CheckBox1->text(), "&Aktivieren");
            backup.Button2->click();
            return backup.result();
        });
        // The language is chosen but not stored when the backup window opens, so that window has
        // to take it from the Preferences.
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("deutsch"));
        f.BitBtn1->click();
        // The global name is exchanged for the time of the second window and must be restored when
        // it closes, or Cancel would leave the program in German.
        EXPECT_EQ(TaalBestand, "English") << "the saved language is back";
        f.Button2->click();
    });
}

TEST_F(MapPageTest, ThePreviewShowsTheChosenMapAndCarriesThePosition)
{
    // Must come before the preview is opened, since the dialog asks the factory for its pages at
    // that moment.
    UsePreviewPages();
    Set("Google", "APIKey", "key");
    Open([&](TFormOptions &f) {
        f.PageControl1->setCurrentIndex(PageMap);
        // The width before the preview, as the measure for afterwards. The window has to become
        // about twice as wide; the 1 taken off leaves room for rounding.
        const int narrow = f.width();
        f.btnMap->click();
        ASSERT_TRUE(osm && google);
        EXPECT_TRUE(f.PreviewOpen());
        EXPECT_FALSE(f.btnMap->isEnabled());
        EXPECT_GE(f.width(), narrow * 2 - 1);
        // The first call carries the lines of the map list, the chosen map and "false", which says
        // that the preview was not shown before. The next choice sends the same with "true".
        EXPECT_EQ(services.MapPage->calls.filter("MyMapPreview").value(0),
                  "MyMapPreview(" + MapLinesOf(kMapList).join('|') + ", OpenStreetMap, false, object, object)");
        Pick(f.ComboBoxMap, "Topo");
        EXPECT_TRUE(services.MapPage->calls.last().contains(", Topo, true,"));

        // The position the user has moved to on the first page. The change of provider has to read
        // it there and write it to the other page.
        osm->fields = {{"lat", "52.1"}, {"lng", "4.3"}, {"zoom", "9"}};
        previewLog.clear();
        Pick(f.ComboBoxMapType, "Google Maps");
        // The three values come first and the action last, so the page has the whole position when
        // it is told to go there.
        EXPECT_EQ(previewLog, QStringList({"Vexa_ShowMap_GOO:lat=52.1", "Vexa_ShowMap_GOO:lng=4.3",
                                           "Vexa_ShowMap_GOO:zoom=9", "Vexa_ShowMap_GOO:thisaction=GO"}));
        // The Google page never answers: the other one gets empty texts at once.
        previewLog.clear();
        Pick(f.ComboBoxMapType, "Open Street Maps");
        // The Google page has no fields, so its answers are empty. They are passed on as they are
        // and the change does not wait for it.
        EXPECT_EQ(previewLog, QStringList({"Vexa_ShowMap_OSM:lat=", "Vexa_ShowMap_OSM:lng=", "Vexa_ShowMap_OSM:zoom=",
                                           "Vexa_ShowMap_OSM:thisaction=GO"}));

        // Another page closes the preview; its pages stay.
        FakePreview *kept = osm;
        f.PageControl1->setCurrentIndex(PageRoute);
        EXPECT_FALSE(f.PreviewOpen());
        EXPECT_TRUE(f.btnMap->isEnabled());
        f.PageControl1->setCurrentIndex(PageMap);
        f.btnMap->click();
        // The same object as before: the pages were hidden and not built again, and the call that
        // follows says "true" for a preview already shown.
        EXPECT_EQ(osm, kept);
        EXPECT_TRUE(services.MapPage->calls.last().contains(", true, object, object)")) << "shown before";
        f.Button2->click();
    });
}

TEST_F(MapPageTest, ALanguageChoiceShowsAtOnceAndCancelRestoresEveryWindow)
{
    WriteBytes(PadDocCaption + "francais.kxl", "[Strings]\r\nS132=[Ici]\r\n");
    WriteBytes(PadDocCaption + "deutsch.kxl", "[Strings]\r\nS132=[Hier]\r\n");
    // The list is written in Latin-1 and gives francais.kxl its name with the accent. The German
    // file is not in it and appears under its file name.
    WriteBytes(PadDocCaption + "Languages.vxa", QString("[Language]\r\nfrancais=Fran\u00e7ais\r\n").toLatin1());
    // Three open windows, each showing the placeholder of its language.
    QStringList shown(3);
    // Stands in for the windows of the program: each translation reads the text anew, so `shown`
    // tells which language was active while it ran.
    RegisterWindowTranslator([&] {
        for (QString &window : shown)
            window = GetText("Strings", "S132", "[Center each new map here]");
    });
    Open([&](TFormOptions &f) {
        EXPECT_NE(f.ComboBox1->findText("deutsch"), -1) << "listed by its file name";
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QString("Fran\u00e7ais")));
        // The windows have the French text although Taal is still English. The language is thus
        // lent to them for the translation and not made the active one.
        EXPECT_EQ(shown, QStringList(3, "[Ici]"));
        EXPECT_EQ(f.Edit6->text(), "[Ici]");
        EXPECT_EQ(Taal, "English") << "the active language stays until OK";
        f.Button2->click();
    });
    // Cancel has to translate the windows once more, as they would otherwise keep the French
    // texts.
    EXPECT_EQ(shown, QStringList(3, "[Center each new map here]"));
    EXPECT_EQ(Taal, "English");

    OpenAndOk([&](TFormOptions &f) { f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QString("Fran\u00e7ais"))); });
    // After OK the two names differ: Taal has the name shown to the user, TaalBestand the name of
    // the file without its ending.
    EXPECT_EQ(Taal, QString("Fran\u00e7ais"));
    EXPECT_EQ(TaalBestand, "francais");
    EXPECT_EQ(shown, QStringList(3, "[Ici]"));
}

} // namespace

/*
 * Checks how FormInTaal puts the active language into a window that is already built: it finds
 * components by object name and replaces their captions and hints in place. The tests build small
 * windows in code, activate a language file, call FormInTaal and read the widgets back. The
 * language choice, lblGarminCaption, TTOnly, the registered services and the settings file are
 * shared state, so a test has to set them before the call. The later tests cover texts that the
 * main and preferences windows derive from settings, attached devices and open documents.
 */
#include "FormInTaal.h"

#include "ControlTag.h"
#include "Language.h"
#include "LanguageTest.h"
#include "NavigatorServices.h"
#include "OnlineServices.h"
#include "QtDialogSeam.h"
#include "Registry.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Creates a named child that the parent owns. The object name matters most, since translations are
// looked up by it.
template <class T>
T *Add(QWidget *parent, const char *name, const QString &text = {}, const QString &hint = {})
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    // QComboBox and QScrollBar are also made here and have no setText, so the call must be dropped
    // at compile time; a plain "if" would not compile for them.
    if constexpr (std::is_base_of_v<QLabel, T> || std::is_base_of_v<QAbstractButton, T> ||
                  std::is_base_of_v<QLineEdit, T>)
        widget->setText(text);
    widget->setToolTip(hint);
    return widget;
}

// The parent only owns the action. To appear in a menu or window it must also be added there with
// addAction.
QAction *AddAction(QObject *parent, const char *name, const QString &text)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

// A small window with one component of each kind that a language file can name.
struct TestWindow
{
    // Owns all the widgets below through Qt's parent links, so the raw pointers are valid only as
    // long as this struct lives.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel *label, *untranslated, *image;
    QPushButton *button;
    QCheckBox *check;
    QLineEdit *edit;
    QGroupBox *group;
    QTabWidget *tabs;
    QMenu *menu;
    QAction *open;

    TestWindow()
    {
        QWidget *w = window.get();
        w->setObjectName("FormTest");
        w->setWindowTitle("Test window");
        label = Add<QLabel>(w, "Label1", "&Name:", "Name of the point");
        untranslated = Add<QLabel>(w, "Label9", "Stays", "Stays too");
        image = Add<QLabel>(w, "Image1", {}, "Picture");
        // A QLabel shows either text or a picture, so a later setText, even with an empty text,
        // would remove this pixmap.
        image->setPixmap(QPixmap(4, 4));
        button = Add<QPushButton>(w, "Button1", "&Cancel", "Close without saving");
        check = Add<QCheckBox>(w, "CheckBox1", "Always &ask", "No hint row");
        edit = Add<QLineEdit>(w, "Edit1", "typed text", "Type a name");
        group = new QGroupBox("Settings", w);
        group->setObjectName("GroupBox1");
        tabs = new QTabWidget(w);
        // Made without a parent; addTab hands it to the tab widget.
        auto *sheet = new QWidget;
        sheet->setObjectName("TabSheet1");
        tabs->addTab(sheet, "&General");
        menu = new QMenu("&File", w);
        menu->setObjectName("M_File");
        open = AddAction(menu, "M_File_Open", "&Open...");
        menu->addAction(open);
    }
};

class FormInTaalTest : public LanguageFixture
{
protected:
    // Selects the language for the calls that follow. TaalBestand is the file name without its
    // ending, and ActivateLanguage must come after the file is installed and before FormInTaal.
    void UseFrench()
    {
        InstallLanguageFile("Francais.kxl");
        Taal = U("Français");
        TaalBestand = "Francais";
        ActivateLanguage(TaalBestand);
    }
};

TEST_F(FormInTaalTest, TranslatesEachKindOfComponentByName)
{
    UseFrench();
    TestWindow t;
    FormInTaal(t.window.get(), false);
    EXPECT_EQ(t.window->windowTitle(), U("Fenêtre d'essai"));
    EXPECT_EQ(t.label->text(), "&Nom :");
    EXPECT_EQ(t.label->toolTip(), "Le nom du point");
    EXPECT_EQ(t.button->text(), "&Annuler");
    EXPECT_EQ(t.button->toolTip(), "Fermer sans enregistrer");
    EXPECT_EQ(t.check->text(), "Toujours &demander");
    EXPECT_EQ(t.check->toolTip(), "No hint row") << "check boxes take no hint";
    EXPECT_EQ(t.edit->text(), "typed text") << "edit boxes keep their text";
    EXPECT_EQ(t.edit->toolTip(), "Tapez un nom");
    EXPECT_EQ(t.group->title(), U("Réglages"));
    // The caption belongs to the tab widget, not to the sheet, so it is read by tab index.
    EXPECT_EQ(t.tabs->tabText(0), U("&Général"));
    EXPECT_EQ(t.menu->title(), "&Fichier");
    EXPECT_EQ(t.open->text(), "&Ouvrir...");
    // A component without a translation keeps the caption and hint it was built with.
    EXPECT_EQ(t.untranslated->text(), "Stays");
    EXPECT_EQ(t.untranslated->toolTip(), "Stays too");
    EXPECT_FALSE(t.image->pixmap().isNull()) << "an image keeps its picture";
}

TEST_F(FormInTaalTest, WithoutKeysNothingChanges)
{
    // The first round runs without activating a file here, the second with a file that has strings
    // but no section for this window. Neither may blank a text.
    for (bool languageFile : {false, true}) {
        if (languageFile) {
            WriteBytes(PadDocCaption + "Empty.kxl", "[Strings]\r\nS1=x\r\n");
            TaalBestand = "Empty";
            ActivateLanguage("Empty");
        }
        TestWindow t;
        FormInTaal(t.window.get(), false);
        EXPECT_EQ(t.window->windowTitle(), "Test window");
        EXPECT_EQ(t.label->text(), "&Name:");
        EXPECT_EQ(t.label->toolTip(), "Name of the point");
        EXPECT_EQ(t.button->text(), "&Cancel");
        EXPECT_EQ(t.edit->toolTip(), "Type a name");
        EXPECT_EQ(t.tabs->tabText(0), "&General");
        EXPECT_EQ(t.menu->title(), "&File");
        EXPECT_EQ(t.open->text(), "&Open...");
    }
}

// Document windows share the section "FormMaps"; only the template window
// itself, named "FormMaps", finds its caption under that key.
TEST_F(FormInTaalTest, DocumentWindowsUseOneSection)
{
    UseFrench();
    QWidget document;
    document.setObjectName("FormMaps");
    document.setWindowTitle("Map");
    auto *label = Add<QLabel>(&document, "Label1", "Click on the map");
    auto *elevation = Add<QToolButton>(&document, "btnElevation", "Elevation");
    FormInTaal(&document, false);
    EXPECT_EQ(document.windowTitle(), "Carte");
    EXPECT_EQ(label->text(), "Cliquez sur la carte");
    EXPECT_EQ(elevation->text(), "Profil d'altitude");
    // The button is resized to fit its translated caption: the text's width in the window's font
    // plus 16 pixels.
    EXPECT_EQ(elevation->width(), QFontMetrics(document.font()).horizontalAdvance("Profil d'altitude") + 16);

    // The number is ignored when choosing the section but not when looking up the caption. So the
    // label is translated again while the title stays "Map".
    document.setObjectName("FormMaps_3");
    document.setWindowTitle("Map");
    // Back to the source text, so that the second call has something to translate.
    label->setText("Click on the map");
    FormInTaal(&document, false);
    EXPECT_EQ(document.windowTitle(), "Map");
    EXPECT_EQ(label->text(), "Cliquez sur la carte");
}

// Stands in for the navigator side: the test sets what is attached, and each relabelling request
// is recorded as a pair (garmin, attached).
struct FakeNavigators : NavigatorServices
{
    int garminMode = 1;
    bool tomTom = false;
    QList<std::pair<bool, bool>> relabels;
    int CurrentGarminMode() override { return garminMode; }
    bool IsTomTomAttached(bool) override { return tomTom; }
    void Vexa2Garmin(bool garmin, bool attached) override { relabels += {garmin, attached}; }
};

// Counts the calls, so the test can tell one refresh of the button from none or several.
struct FakeOnline : OnlineServices
{
    int advertized = 0;
    void btnAdvertizeCaption() override { ++advertized; }
};

// The main window's texts that do not come from one key of its section.
TEST_F(FormInTaalTest, MainWindowExtras)
{
    // Starts without stored settings, so that values left by earlier runs cannot change the
    // expected captions.
    QFile::remove(platform::Registry::DefaultFilePath());
    // The main window reads section "Form1" although its object name is "FormVexa". The key for
    // "bestandsnaam" is a trap: that label shows the open file's name and must not be translated.
    WriteBytes(PadDocCaption + "Main.kxl", "[Form1]\r\nbestandsnaam=never\r\nLabel2=&Favoris\r\n"
                                           "[Strings]\r\nS8=Nouveau fichier\r\n");
    TaalBestand = "Main";
    ActivateLanguage("Main");
    FakeNavigators navigators;
    FakeOnline online;
    // The services are registered by address and live on this stack frame, so they must be
    // unregistered before the test ends. A failing ASSERT would return early and skip that; the
    // checks below are therefore EXPECTs.
    RegisterNavigatorServices(&navigators);
    RegisterOnlineServices(&online);

    QWidget main;
    main.setObjectName("FormVexa");
    main.setWindowTitle("Vexa route planner");
    auto *menu = new QMenu("&Navigator", &main);
    menu->setObjectName("M_TomTom");
    // All start with the same caption, so any difference afterwards comes from FormInTaal.
    for (const char *name :
         {"M_Interphone", "M_TomTom_GarminSelect", "M_File_Exit", "M_File_XML", "M_TomTom_Copy",
          "MM_TomTom_Copy", "M_Waypoint_Retrieve", "MM_Garmin_Copy_Tracks"})
        main.addAction(AddAction(&main, name, "&Retrieve"));
    auto *version = Add<QLabel>(&main, "Label3", "v");
    auto *favourites = Add<QLabel>(&main, "Label2", "Favorites");
    auto *fileName = Add<QLabel>(&main, "bestandsnaam", "route_1.itn");
    auto *garmin = Add<QLabel>(&main, "lblGarmin", "/media/GARMIN");
    // Tag 1 marks a device as attached. The Garmin label and lblInterphone both carry it, which
    // affects the menu checks below.
    SetTag(garmin, 1);
    SetTag(Add<QLabel>(&main, "lblInterphone"), 1);
    lblGarminCaption = "/media/GARMIN";
    auto *tabs = new QTabWidget(&main);
    tabs->setObjectName("PageControl1");
    MainWindowDocuments documents;
    // Holds sheet tags, not tab indexes. The sheet tagged 2 is at index 1 and keeps "route"; the
    // one tagged 1, at index 0, has no name yet and gets string S8.
    documents.namedTabs = {2};
    for (int tab : {1, 2}) {
        auto *sheet = new QWidget;
        SetTag(sheet, tab);
        auto *document = new QWidget(sheet);
        document->setObjectName(QString("FormMaps_%1").arg(tab));
        // Has the same object name as the main window's version label, to show that the search
        // leaves out the widgets of document windows.
        Add<QLabel>(document, "Label3", "inside a document window");
        tabs->addTab(sheet, "route");
    }
    // A POI list as active document adds "..." to M_TomTom_Copy and shows M_File_XML.
    documents.activeEnding = ".ov2";

    FormInTaal(&main, true, documents);
    auto caption = [&](const char *name) { return main.findChild<QAction *>(name)->text(); };
    EXPECT_EQ(caption("M_Interphone"), "&Device (Interphone)");
    EXPECT_EQ(caption("M_TomTom_GarminSelect"), "Gar&min...");
    EXPECT_EQ(caption("M_File_Exit"), "&Retrieve\t\t\t\tAlt+F4");
    EXPECT_EQ(caption("M_TomTom_Copy"), "&Retrieve...");
    EXPECT_EQ(caption("MM_TomTom_Copy"), "&Retrieve") << "copied before the POI ending";
    EXPECT_EQ(caption("M_Waypoint_Retrieve"), "&Retrieve (Google Earth)");
    EXPECT_EQ(caption("MM_Garmin_Copy_Tracks"), "Use route tra&cks");
    EXPECT_TRUE(main.findChild<QAction *>("M_File_XML")->isVisible()) << "shown for a POI list";
    EXPECT_FALSE(menu->menuAction()->isVisible()) << "an intercom navigator is attached";
    EXPECT_EQ(version->text(), "Version info not available");
    // The caption from the file is completed in code: "&Favoris" plus the list name in brackets
    // and a colon.
    EXPECT_EQ(favourites->text(), "&Favoris (Default):");
    EXPECT_EQ(fileName->text(), "route_1.itn");
    EXPECT_EQ(main.findChild<QWidget *>("FormMaps_1")->findChild<QLabel *>("Label3")->text(),
              "inside a document window");
    EXPECT_EQ(tabs->tabText(0), "Nouveau fichier");
    EXPECT_EQ(tabs->tabText(1), "route");
    EXPECT_EQ(ApplicationTitle(), "Vexa route planner");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName())
        << "a display name of its own would be appended to every window's title";
    // Garmin mode without a TomTom: Garmin wording, the chosen Garmin kept.
    EXPECT_EQ(navigators.relabels, (QList<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(garmin->text(), "/media/GARMIN");
    EXPECT_EQ(lblGarminCaption, "/media/GARMIN");
    EXPECT_EQ(online.advertized, 1);

    // Without looking for a Garmin the device marks are cleared; in TomTom-only
    // mode the device word names the selection.
    TTOnly = 1;
    // The second argument decides whether a Garmin is looked for. With false, the label's text,
    // its tag and lblGarminCaption are cleared together.
    FormInTaal(&main, false, documents);
    EXPECT_EQ(garmin->text(), "");
    EXPECT_EQ(TagOf(garmin), 0);
    EXPECT_EQ(lblGarminCaption, "");
    EXPECT_EQ(caption("M_TomTom_GarminSelect"), "&Device...");

    RegisterNavigatorServices(nullptr);
    RegisterOnlineServices(nullptr);
    // The title is global state as well; it is emptied for the tests that follow.
    SetApplicationTitle({});
}

TEST_F(FormInTaalTest, PreferencesExtras)
{
    QFile::remove(platform::Registry::DefaultFilePath());
    // The slider below must take its position from this stored value.
    ASSERT_TRUE(WriteMyProfileString("Options", "MSpeed", "7"));
    QWidget options;
    options.setObjectName("FormOptions");
    auto *speeds = Add<QComboBox>(&options, "ComboBox2");
    // Must disappear: the list is refilled, not extended, so the count is 5 and not 6.
    speeds->addItem("old");
    auto *slider = Add<QScrollBar>(&options, "ScrollBar1");
    // Qt clamps a slider's value to its range, so the range must include the stored 7 before the
    // call.
    slider->setRange(1, 10);
    auto *tomTom = Add<QLabel>(&options, "Label18", "Folder");
    auto *image = Add<QLabel>(&options, "Image4");
    image->setPixmap(QPixmap(2, 2));
    auto *anchor = Add<QCheckBox>(&options, "CheckBox27");
    // The label is placed to the left of this check box with a gap of 10: 200 - 60 - 10 = 130.
    anchor->setGeometry(200, 10, 50, 20);
    auto *applies = Add<QLabel>(&options, "lblSpeedApplies1");
    applies->setGeometry(0, 10, 60, 20);

    FormInTaal(&options, false);
    EXPECT_EQ(speeds->count(), 5);
    EXPECT_EQ(speeds->itemText(4), "Racing");
    EXPECT_EQ(speeds->currentIndex(), 3);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_EQ(tomTom->text(), "Folder (TomTom)");
    EXPECT_EQ(image->toolTip(), "Clipboard");
    EXPECT_EQ(applies->x(), 200 - 60 - 10);
    // Removes the stored speed, so that later tests do not read it.
    QFile::remove(platform::Registry::DefaultFilePath());
}

} // namespace

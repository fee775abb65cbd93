// Outside text in the windows, on the real main window with the program's own
// services and the map page in its stub mode: a point's name from a route
// file, a tip's kind and name from the data server, a file name as a tab's
// caption and tool tip, a server's title in a menu item, a favourite's name
// and note from the navigator. Each window, label and tool tip that shows
// such a text shows it as it stands; markup in it is never drawn (an image it
// names is never loaded).
#include "PageScript.h"
#include "ProgramOnStubPage.h"

#include "OverlayTips.h"

#include "FormVexaState.h"

#include "FavouritesStore.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Markup that rich text would draw as an image read from a file.
const QString kMarkup = QStringLiteral("<img src=\"photo.png\">");
const QString kName = kMarkup + QStringLiteral("Castle");

// The text a label shows: its own text when it is drawn as plain text, the
// text of the document its markup makes otherwise.
QString Shown(const QLabel *label)
{
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

class OutsideText : public ProgramOnStubPage
{
public: // the table's roads reach the fixture
    // Opens a route of these bytes in a tab under the file name.
    bool OpenRoute(const QString &fileName, const QByteArray &bytes)
    {
        const QString file = documents.filePath(fileName);
        WriteBytes(file, bytes);
        int tab = 0;
        return Open(file, &tab);
    }
    // A route whose first point has the name kName: an itinerary, or a GPX
    // file (an itinerary's list shows a name only up to a ">").
    bool OpenRouteNamed(const char *ending = ".itn")
    {
        if (QLatin1String(ending) == QLatin1String(".itn"))
            return OpenRoute("Tour.itn",
                             "430000|5210000|" + kName.toUtf8() + "|0|\r\n450000|5230000|End|2|\r\n");
        return OpenRoute("Tour.gpx", "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\" creator=\"t\">"
                                     "<wpt lat=\"52.1\" lon=\"4.3\"><name>" +
                                         kName.toHtmlEscaped().toUtf8() +
                                         "</name></wpt><wpt lat=\"52.3\" lon=\"4.5\"><name>End</name></wpt>"
                                         "</gpx>\r\n");
    }
    // The user clicks the first point in the list.
    void SelectFirst()
    {
        QTreeWidget *list = window->ListView1;
        ASSERT_TRUE(Pump([&] { return list->topLevelItemCount() > 0; }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
        ASSERT_TRUE(
            Pump([&] { return state.ListView1.SelCount() == 1 && state.ListView1.Items(0).Selected; }));
    }
    // The user opens the main window's menu and chooses the item.
    void Choose(const char *menu, const char *item)
    {
        auto *opened = window->findChild<QMenu *>(menu);
        ASSERT_NE(opened, nullptr) << menu;
        emit opened->aboutToShow();
        auto *chosen = window->findChild<QAction *>(item);
        ASSERT_TRUE(chosen && chosen->isEnabled()) << item;
        chosen->trigger();
    }
    QVariant Page(const QString &script) { return RunScript(state.CurrentFormMaps->Chromium1, script); }
    // The navigator's favourites as the favourites panel lists them: one
    // named kName, its note kName too.
    void ListFavourites()
    {
        state.FavoritesPath = PadDocCaption;
        WriteBytes(PadDocCaption + "Default.vxl",
                   "_____\r\n52.00000|4.00000|" + kName.toUtf8() + "|" + kName.toUtf8() + "|\r\n_____");
        FavouritesStore(state, services).FavorietenBestand();
    }
    // The user clicks the first favourite in the panel.
    void SelectFirstFavourite()
    {
        QTreeWidget *list = window->ListView2;
        ASSERT_TRUE(Pump([&] { return list->topLevelItemCount() > 0; }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
    }
};

// A window that shows outside text: how the user opens it with that text,
// and the labels that show it.
struct ShowingWindow
{
    const char *name;
    const char *window;
    QStringList labels;
    std::function<void(OutsideText &)> open;
    // What the user does in the window before the labels are read.
    std::function<void(QObject *)> use = [](QObject *) {};
    // The markup the labels show: a name as the point list shows it ends
    // before the first ">" (what follows is its phone number).
    QString markup = kMarkup;
};

// The user's step in a window whose text comes from a server this test does
// not stand in for: the labels get the name as the window sets it.
std::function<void(QObject *)> GiveTheLabels(const QStringList &labels)
{
    return [labels](QObject *window) {
        for (const QString &name : labels) {
            if (auto *label = window->findChild<QLabel *>(name))
                label->setText(kName);
        }
    };
}

const ShowingWindow kWindows[] = {
    {"a point's name in the coordinate editor",
     "FormEditWayPoint",
     {"Label3"},
     [](OutsideText &t) {
         ASSERT_TRUE(t.OpenRouteNamed());
         t.SelectFirst();
         t.Choose("M_Waypoint", "M_Waypoint_Edit");
     }},
    {"a point's name in the notes window",
     "FormWaypointNotes",
     {"Label1"},
     [](OutsideText &t) {
         ASSERT_TRUE(t.OpenRouteNamed(".gpx"));
         t.SelectFirst();
         auto *notes = t.window->findChild<QToolButton *>("SpeedButtonMakeNotes");
         ASSERT_NE(notes, nullptr);
         ASSERT_TRUE(t.Pump([&] { return notes->isEnabled(); })) << "the notes button follows the selection";
         notes->click();
     }},
    {"the first point's name in the touristic routes window",
     "FormTouristicRoutes",
     {"Label3"},
     [](OutsideText &t) {
         ASSERT_TRUE(t.OpenRouteNamed(".gpx"));
         t.services.Planning->ShowFormTouristicRoutes(false);
     }},
    {"a tip's name from the data server",
     "FormRecommendation",
     {"lblTipName"},
     [](OutsideText &t) {
         // A kind is a folder of bare letters; a tip's name is that of its file.
         WriteBytes(PadDocCaption + "Tip/read.txt", "*****\r\nHotels\r\n*****\r\n");
         WriteBytes(PadDocCaption + "Tip/Hotels/read.txt", kName.toUtf8() + "\r\n");
         WriteBytes(
             PadDocCaption + "Tip/Hotels/" + kName + ".txt",
             "Our tip\r\nHotels\r\n" + kName.toUtf8() +
                 "\r\n52.15,4.35\r\nQuiet rooms\r\nhttps://info.example/x\r\nhttps://book.example/x\r\n");
         t.state.allTipsContent = AllTipsContent(); // as the start-up's tip download leaves it
         ASSERT_TRUE(t.OpenRoute("Start.itn", "430000|5210000|Start|0|\r\n450000|5230000|End|2|\r\n"));
         ASSERT_TRUE(t.Pump(
             [&] { return t.Page("(window.vexaTest.state().layers.tips || []).length").toInt() == 1; }));
         t.Page("window.vexaTest.clickLayer('tips', 0)");
     }},
    {"a file name as the caption of the split window",
     "FormSplitRoute",
     {"Label2"},
     [](OutsideText &t) {
         ASSERT_TRUE(t.OpenRoute(kMarkup + "Tour.itn",
                                 "430000|5210000|A|0|\r\n440000|5220000|B|0|\r\n450000|5230000|C|2|\r\n"));
         t.Choose("M_File_Size", "M_File_Split");
     }},
    {"a file name as the tab's caption in the Preferences",
     "FormOptions",
     {"Label31"},
     [](OutsideText &t) {
         ASSERT_TRUE(t.OpenRoute(kMarkup + "Tour.itn", "430000|5210000|A|0|\r\n450000|5230000|B|2|\r\n"));
         t.Choose("M_Extra", "M_Extra_Options");
     }},
    {"the first point's name of a round trip in the touristic routes window",
     "FormTouristicRoutes",
     {"lblName"},
     [](OutsideText &t) {
         ASSERT_TRUE(t.OpenRouteNamed(".gpx"));
         t.services.Planning->ShowFormTouristicRoutes(true);
     }},
    {"a point's name in the window of a rename begun on the map",
     "FormRename",
     {"Label2"},
     [](OutsideText &t) {
         ASSERT_TRUE(t.OpenRouteNamed(".gpx"));
         t.Page("window.vexaTest.emit('startrenaming', '0|Castle')");
     },
     [](QObject *) {},
     kMarkup.chopped(1)},
    {"a favourite's name from the navigator in its notes window",
     "FormFavoriteNotes",
     {"Label1"},
     [](OutsideText &t) {
         t.ListFavourites();
         t.SelectFirstFavourite();
         auto *notes = t.window->findChild<QAbstractButton *>("FavButton0");
         ASSERT_NE(notes, nullptr);
         ASSERT_TRUE(t.Pump([&] { return notes->isEnabled(); }));
         notes->click();
     }},
    {"the data server's web address in the About window",
     "FormAbout",
     {"Label1"},
     [](OutsideText &t) {
         t.state.WebsitePagina.Caption = kName; // as the server's configuration names it
         t.services.Online->ShowFormAbout();
     }},
    // The library shows the name of the route on its map and of the website's
    // route it describes, the point-of-interest chooser the note of a set in
    // a catalogue: the labels take the text as the window gives it them.
    {"a route's name in the library",
     "FormLibrary",
     {"Label1", "Label2"},
     [](OutsideText &t) { t.Choose("M_File", "M_File_Library"); },
     GiveTheLabels({"Label1", "Label2"})},
    {"a set's note in the point-of-interest chooser",
     "FormInstallPOI",
     {"Label7"},
     [](OutsideText &t) { t.services.POIs->ShowFormInstallPOI(QString()); },
     GiveTheLabels({"Label7"})},
    {"the data server's title of the alpine passes",
     "FormAlpinePasses",
     {"Label1"},
     [](OutsideText &t) {
         // The item as the server's overlay list names it.
         auto *passes = t.window->findChild<QAction *>("M_Extra_Overlays_Passes");
         ASSERT_NE(passes, nullptr);
         passes->setText("&" + kName + " (Route tracks)...");
         passes->setVisible(true);
         t.services.Planning->ShowFormAlpinePasses();
     }},
};

TEST_F(OutsideText, EveryWindowShowsOutsideTextAsItStands)
{
    for (const ShowingWindow &w : kWindows) {
        SCOPED_TRACE(w.name);
        QStringList shown;
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        dialogs.expectModal(w.window, [&](QObject *object) {
            w.use(object);
            for (const QString &name : w.labels) {
                const auto *label = object->findChild<QLabel *>(name);
                shown << (label ? Shown(label) : "no label " + name);
            }
            return 0;
        });
        w.open(*this);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Pump([&] { return dialogs.allConsumed(); })) << "the window opens";
        ASSERT_EQ(shown.size(), w.labels.size());
        for (const QString &text : shown)
            EXPECT_TRUE(text.contains(w.markup)) << text.toStdString();
    }
}

// The text of the tool tip the widget shows when the mouse rests at the
// point (in the widget's own coordinates).
QString ToolTipShown(QWidget *widget, QPoint at)
{
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    const QLabel *tip = nullptr;
    WaitUntil(
        [&] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                if (shown->inherits("QTipLabel") && shown->isVisible())
                    tip = static_cast<const QLabel *>(shown);
            }
            return tip != nullptr;
        },
        ProgramOnStubPage::kWaitMs);
    return tip ? Shown(tip) : QStringLiteral("no tool tip");
}

// The widget of the current document window of that name.
template <typename Widget> Widget *InDocument(OutsideText &t, const char *name)
{
    QWidget *document = t.window->PageControl1->currentWidget();
    return document ? document->findChild<Widget *>(name) : nullptr;
}

// A tool tip or a label of the main window whose text comes from a file, a
// device or a server: how the user gets it shown, and what it shows.
struct ShowingText
{
    const char *name;
    std::function<QString(OutsideText &)> shown;
};

const ShowingText kTexts[] = {
    {"a file's path in its tab's tool tip",
     [](OutsideText &t) -> QString {
         if (!t.OpenRoute(kMarkup + "Tour.itn", "430000|5210000|A|0|\r\n450000|5230000|B|2|\r\n"))
             return "not opened";
         QTabBar *strip = t.window->PageControl1->tabBar();
         return ToolTipShown(strip, strip->tabRect(strip->currentIndex()).center());
     }},
    {"the selected point's name in the tool tip of the map's button that centres it",
     [](OutsideText &t) -> QString {
         if (!t.OpenRouteNamed(".gpx"))
             return "not opened";
         t.SelectFirst();
         auto *centre = InDocument<QToolButton>(t, "SpeedButton19");
         if (!centre || !t.Pump([&] { return centre->toolTip().contains("Castle"); }))
             return "no tool tip of the point";
         return ToolTipShown(centre, centre->rect().center());
     }},
    {"a favourite's note from the navigator in the favourites list's tool tip",
     [](OutsideText &t) -> QString {
         t.ListFavourites();
         QTreeWidget *list = t.window->ListView2;
         if (list->topLevelItemCount() == 0)
             return "no favourite";
         return ToolTipShown(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center());
     }},
    {"the phone number in the selected point's name below the list",
     [](OutsideText &t) -> QString {
         if (!t.OpenRoute("Phone.gpx", "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\" creator=\"t\">"
                                       "<wpt lat=\"52.1\" lon=\"4.3\"><name>Castle&gt;" +
                                           kMarkup.toHtmlEscaped().toUtf8() +
                                           "</name></wpt><wpt lat=\"52.3\" lon=\"4.5\"><name>End</name></wpt>"
                                           "</gpx>\r\n"))
             return "not opened";
         t.SelectFirst();
         auto *phone = t.window->findChild<QLabel *>("Label10");
         if (!phone || !t.Pump([&] { return !phone->text().isEmpty(); }))
             return "no phone number";
         return Shown(phone);
     }},
    {"the name of the language, its file's, in the language editor",
     [](OutsideText &t) -> QString {
         const QString language = Taal;
         Taal = kName; // as the language file chosen names it
         t.services.Preferences->ShowFormLangEdit();
         Taal = language;
         QWidget *editor = nullptr;
         for (QWidget *shown : QApplication::topLevelWidgets()) {
             if (shown->objectName() == "FormLangEdit" && shown->isVisible())
                 editor = shown;
         }
         const auto *label = editor ? editor->findChild<QLabel *>("Label5") : nullptr;
         const QString text = label ? Shown(label) : "no language editor";
         if (editor)
             editor->close();
         return text;
     }},
    {"the names of a server's sets in the progress panel",
     [](OutsideText &t) -> QString {
         t.services.MainWindow->ShowProgressPanel(nullptr, kName, 1);
         t.services.MainWindow->SetProgressPanelItem(kName);
         QString shown;
         for (const char *name : {"Label6", "Label9"}) {
             const auto *label = t.window->findChild<QLabel *>(name);
             shown += label ? Shown(label) + "; " : QString("no label ") + name;
         }
         t.services.MainWindow->HideProgressPanel();
         return shown.count(kMarkup) == 2 ? kMarkup : shown;
     }},
};

TEST_F(OutsideText, EveryToolTipAndLabelOfTheMainWindowShowsOutsideTextAsItStands)
{
    for (const ShowingText &text : kTexts) {
        SCOPED_TRACE(text.name);
        const QString shown = text.shown(*this);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(shown.contains(kMarkup)) << shown.toStdString();
    }
}

// A point's note (a GPX point's description) shows in the tip of the point
// list as it stands.
TEST_F(OutsideText, APointsNoteShowsAsItStandsInTheListsTip)
{
    ASSERT_TRUE(OpenRoute("Notes.gpx", "<?xml version=\"1.0\"?>\r\n<gpx version=\"1.1\" creator=\"t\"><rte>"
                                       "<rtept lat=\"52.1\" lon=\"4.3\"><name>Castle</name><desc>" +
                                           kName.toHtmlEscaped().toUtf8() +
                                           "</desc></rtept><rtept lat=\"52.3\" lon=\"4.5\"><name>End</name>"
                                           "</rtept></rte></gpx>\r\n"));
    QTreeWidget *list = window->ListView1;
    ASSERT_GT(list->topLevelItemCount(), 0);
    EXPECT_EQ(ToolTipShown(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center()), kName);
}

} // namespace

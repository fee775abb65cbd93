// A command whose subsystem answers with its do-nothing default shows the one
// "… is not available in this version." box, once, and changes nothing (no
// file written, no tab opened or closed, no document or setting changed).
// One row a user action, on the real main window with the program's own
// services and an own route file on the map page in its stub mode; the other
// tests here check that the built commands reach their real windows.
#include "ProgramOnStubPage.h"
#include "document/FormMapsWindow.h"
#include "ui/FormSplitRoute.h"

#include "FormVexaState.h"
#include "Services.h"
#include "ServicesPOIs.h"
#include "ServicesPlanning.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "Dialogs.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "ZipArchive.h"

#include <QAction>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Public: the table's rows reach it.
class NotAvailable : public ProgramOnStubPage
{
public:
    int route = 0; // its tab number

    void SetUp() override
    {
        ProgramOnStubPage::SetUp();
        if (HasFatalFailure())
            return;
        const QString tour = documents.filePath("Tour.vxr");
        // An own route file as plain text: the points, then its options line
        // and its read-only mark (both empty).
        WriteBytes(
            tour, "430000|5210000|Start|4|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n\r\n\r\n");
        ASSERT_TRUE(Open(tour, &route));
        // A route over the limit is offered to be split.
        WriteMyProfileString("Options", "LargeFile", "3");
    }

    // Brings the document forward with its first point selected, and the
    // window's controls in line with it.
    void Show(int tab)
    {
        services.MainWindow->ShowTab(tab);
        for (int i = 0; i < state.ListView1.Count(); ++i)
            state.ListView1.Items(i).Selected = i == 0;
        state.List1Sel = 0;
        services.Editing->ListView1SelectItem(0, true);
        services.MainWindow->EnDisAble(true);
        window->ShowControlState();
    }
    QAction *Item(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }
    QToolButton *MainButton(const char *name) const
    {
        return qobject_cast<QToolButton *>(window->Component(QLatin1String(name)));
    }
    TFormMapsWindow *DocumentWindow() const
    {
        return window->findChild<TFormMapsWindow *>(
            QStringLiteral("FormMaps_%1").arg(state.CurrentFormMaps->Tag));
    }
    QToolButton *DocumentButton(const char *name) const
    {
        return DocumentWindow()->findChild<QToolButton *>(QLatin1String(name));
    }
    // A result button of the map (road book, print, print map), enabled as
    // the page makes it once it has calculated the route.
    QToolButton *ResultButton(const char *name)
    {
        StateControl TFormMaps::*control = QByteArray(name) == "SpeedButton7"   ? &TFormMaps::SpeedButton7
                                           : QByteArray(name) == "SpeedButton9" ? &TFormMaps::SpeedButton9
                                                                                : &TFormMaps::SpeedButton10;
        (state.CurrentFormMaps->*control).Enabled = true;
        QToolButton *button = DocumentButton(name);
        button->setEnabled(true);
        return button;
    }
    static void Trigger(QAction *item)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        item->trigger();
    }
    static void Click(QAbstractButton *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
    }
    static void Release(QWidget *widget, Qt::MouseButton button)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)),
                            button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    // What a command must leave as it was: the files of the data folder and
    // of the documents' folder, the settings, the tabs and their documents,
    // and the drop-window toggle.
    QStringList Everything() const
    {
        QStringList lines;
        for (const QString &folder : {PadDocCaption, documents.path()}) {
            QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QFileInfo file(files.next());
                lines << QStringLiteral("file %1 %2 %3")
                             .arg(file.filePath())
                             .arg(file.size())
                             .arg(file.lastModified().toMSecsSinceEpoch());
            }
        }
        lines.sort();
        lines << "settings " + QString::fromLatin1(ReadBytes(platform::Registry::DefaultFilePath()).toHex());
        for (const TTabSheet &sheet : state.PageControl1.Pages) {
            const TFormMaps &form = *sheet.Form;
            lines << QStringLiteral("tab %1 %2 modified %3 sounds %4/%5")
                         .arg(sheet.Tag)
                         .arg(form.Identity.baseName)
                         .arg(state.PerTab[sheet.Tag].myDataGewijzigd)
                         .arg(form.ListViewSounds.Count())
                         .arg(form.ListViewSounds.Tag);
            lines << form.ListView1.Captions() << form.ListViewNotes.Captions();
        }
        lines << QStringLiteral("modified %1").arg(state.DataGewijzigd);
        lines << QStringLiteral("drop window %1").arg(MainButton("SpeedButton26")->isChecked());
        return lines;
    }
};

TEST_F(NotAvailable, EachCommandShowsTheBoxOnceAndChangesNothing)
{
    using Fixture = NotAvailable;
    const struct Row
    {
        const char *action;  // what the user does
        const char *feature; // the command the box names
        std::function<void(Fixture &)> run;
    } table[] = {
        // The command's subsystem answers with its do-nothing default, as in
        // a build that leaves the subsystem out.
        {"F8 (update current POI files)", "Update current POI files",
         [](Fixture &f) {
             f.services.POIs.replace(std::make_unique<ServicesPOIs>());
             Trigger(f.Item("M_TomTom_POI_Update"));
         }},
        {"Yes to the size check's offer to split", "Split",
         [](Fixture &f) {
             f.services.Planning.replace(std::make_unique<ServicesPlanning>());
             f.window->ActieBijTeGrootBestand(true);
         }},
    };

    for (const Row &row : table) {
        SCOPED_TRACE(row.action);
        Show(route);
        QCoreApplication::processEvents();
        const QStringList before = Everything();
        {
            // Questions on the way are answered Yes.
            ScriptedDialogs dialogs;
            dialogs.answerAnyMessage(MsgBox::IdYes);
            row.run(*this);
            QCoreApplication::processEvents();
            EXPECT_EQ(
                dialogs.messagesShown().filter("is not available in this version."),
                QStringList{QStringLiteral("\"%1\" is not available in this version.").arg(row.feature)});
        }
        EXPECT_EQ(Everything(), before);
    }
}

// File > Size > Split and Yes to the size check's offer to split show the
// split window on the route, whose distance page (in its stub mode, without
// a routing service) answers that it has no distances; closing the window by
// its title bar splits nothing.
TEST_F(NotAvailable, TheSplitCommandsShowTheSplitWindow)
{
    ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_optwp_calc.html", PadDocCaption + "Vexa_optwp_calc.html"));
    WriteMyProfileString("Options", "SplitDistanceWaitSeconds", "30");
    const struct Row
    {
        const char *action;
        std::function<void(NotAvailable &)> run;
    } table[] = {
        {"File > Size > Split",
         [](NotAvailable &f) {
             emit f.window->findChild<QMenu *>("M_File_Size")->aboutToShow();
             Trigger(f.Item("M_File_Split"));
         }},
        {"Yes to the size check's offer to split", [](NotAvailable &f) { f.window->ActieBijTeGrootBestand(true); }},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.action);
        Show(route);
        QCoreApplication::processEvents();
        // The distance page's local copy is made anew for each window.
        auto everything = [this] {
            QStringList all = Everything();
            all.removeIf([](const QString &line) { return line.contains("Vexa_optwp_calc_loc.html"); });
            return all;
        };
        const QStringList before = everything();
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdYes);
        auto wait = TFormSplitRoute::WaitEnd::None;
        int points = 0;
        dialogs.expectModal("FormSplitRoute", [&](QObject *window) {
            auto &form = *static_cast<TFormSplitRoute *>(window);
            form.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.LastWait != TFormSplitRoute::WaitEnd::None; }, kWaitMs));
            wait = form.LastWait;
            for (int count : form.Model().PartCounts())
                points += count;
            form.close();
            return 0;
        });
        row.run(*this);
        QCoreApplication::processEvents();
        EXPECT_EQ(wait, TFormSplitRoute::WaitEnd::Empty);
        EXPECT_EQ(points, 3);
        EXPECT_TRUE(dialogs.messagesShown().filter("is not available in this version.").isEmpty());
        EXPECT_EQ(everything(), before);
    }
}

// F8 updates the chosen POI sets: without a navigator it asks where they go,
// then reports what it did.
TEST_F(NotAvailable, UpdateCurrentPOIFilesRunsTheInstallation)
{
    Show(route);
    WriteBytes(PadDocCaption + "DLPOIs.vxa", "[Main]\r\nDLPois=true\r\n");
    const QString folder = documents.path() + "/POI/";
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormSavePOIsTo", [&](QObject *) {
        state.LabelCopyPOI.Tag = 1;
        state.LabelCopyPOI.Caption = folder;
        return 1;
    });
    dialogs.expectMessage("POI files to download and install: 0", MsgBox::IdNo);
    Trigger(Item("M_TomTom_POI_Update"));
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(window->findChild<QWidget *>("Panel7")->isHidden());
}

// File > Print and File > Save as document open the choice of what to print
// or save; File > Open road book and the map's road-book button bring the
// road book the page composes into its window.
TEST_F(NotAvailable, ThePrintCommandsOpenTheirWindows)
{
    const struct Row
    {
        const char *action;
        const char *window;
        std::function<void(NotAvailable &)> run;
    } table[] = {
        {"File > Print", "FormPrint", [](NotAvailable &f) { Trigger(f.Item("M_File_Print")); }},
        {"File > Save as document", "FormPrint", [](NotAvailable &f) { Trigger(f.Item("M_File_Document")); }},
        {"File > Open road book (Ctrl+Alt+R)", "FormPrintRoute",
         [](NotAvailable &f) {
             f.ResultButton("SpeedButton7");
             Trigger(f.Item("M_File_OpenRoadBook_Key"));
         }},
        {"the map's road book button", "FormPrintRoute",
         [](NotAvailable &f) { Click(f.ResultButton("SpeedButton7")); }},
    };
    // The templates, as the start-up copies them into the data folder.
    for (const char *name : {"PrintInfo.vxa", "DocInfo.vxa"})
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + '/' + name, PadDocCaption + name));
    // The print commands follow the document at once, not at a tick of the
    // menu timer (which a busy machine may give late).
    services.MainWindow->SetTimerEnabled("Timer1", false);
    for (const Row &row : table) {
        SCOPED_TRACE(row.action);
        Show(route);
        ScriptedDialogs dialogs;
        bool shown = false;
        dialogs.expectModal(row.window, [&](QObject *) {
            shown = true;
            return 0;
        });
        row.run(*this);
        // The road book comes back from the page through the event pump.
        services.MainWindow->SetTimerEnabled("TimerReceiveData", true);
        EXPECT_TRUE(WaitUntil([&] { return shown; }, kWaitMs));
        services.MainWindow->SetTimerEnabled("TimerReceiveData", false);
        EXPECT_TRUE(dialogs.messagesShown().filter("is not available").isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(PadDocCaption + "VexaPrintRoute.html"));
}

// The library window is built: every command that opens it shows it.
TEST_F(NotAvailable, TheLibraryCommandsOpenTheLibraryWindow)
{
    const struct Row
    {
        const char *action;
        std::function<void(NotAvailable &)> run;
    } table[] = {
        {"File > Library", [](NotAvailable &f) { Trigger(f.Item("M_File_Library")); }},
        {"the Library button", [](NotAvailable &f) { Click(f.MainButton("SpeedButton13")); }},
        {"Tools > Download routes", [](NotAvailable &f) { Trigger(f.Item("M_Extra_Download")); }},
        {"the advertising button", [](NotAvailable &f) { Click(f.window->btnAdvertize); }},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.action);
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        bool shown = false;
        dialogs.expectModal("FormLibrary", [&](QObject *) {
            shown = true;
            EXPECT_EQ(state.LibActive, 1);
            return 0;
        });
        row.run(*this);
        EXPECT_TRUE(shown);
        EXPECT_EQ(state.LibActive, 0);
        EXPECT_TRUE(dialogs.messagesShown().filter("is not available in this version.").isEmpty());
    }
}

// The note and sound editors of a point are built: every way to them opens
// them on the selected point; the sound editor finds one sound entry a point.
TEST_F(NotAvailable, ThePointEditorsOpenOnTheSelectedPoint)
{
    const struct Row
    {
        const char *action;
        const char *dialog;
        std::function<void(NotAvailable &)> run;
    } table[] = {
        {"the Notes button", "FormWaypointNotes",
         [](NotAvailable &f) { Click(f.MainButton("SpeedButtonMakeNotes")); }},
        {"a double click on a point", "FormWaypointNotes",
         [](NotAvailable &f) {
             QWidget *list = f.window->ListView1->viewport();
             QTest::mouseDClick(
                 list, Qt::LeftButton, Qt::NoModifier,
                 f.window->ListView1->visualItemRect(f.window->ListView1->topLevelItem(0)).center());
         }},
        {"Waypoint > Add sound", "FormSounds", [](NotAvailable &f) { Trigger(f.Item("M_Waypoint_Sound")); }},
        {"the list's Add a sound button", "FormSounds",
         [](NotAvailable &f) { Click(f.MainButton("SpeedButtonSound")); }},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.action);
        Show(route);
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        bool shown = false;
        dialogs.expectModal(row.dialog, [&](QObject *dialog) {
            shown = true;
            auto *title = dialog->findChild<QLabel *>("Label1");
            if (QByteArray(row.dialog) == "FormWaypointNotes")
                EXPECT_EQ(title->text(), "Start");
            else
                EXPECT_EQ(state.CurrentFormMaps->ListViewSounds.Count(), 3);
            return 0;
        });
        row.run(*this);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(dialogs.messagesShown().filter("is not available in this version.").isEmpty());
    }
}

// The properties and information windows are built: their commands show
// them.
TEST_F(NotAvailable, ThePropertiesAndInformationCommandsOpenTheirWindows)
{
    const struct Row
    {
        const char *action;
        const char *window;
        std::function<void(NotAvailable &)> run;
    } table[] = {
        {"File > Properties", "FormProperties", [](NotAvailable &f) { Trigger(f.Item("M_File_Properties")); }},
        {"the map's information button", "FormRouteInfo",
         [](NotAvailable &f) { Click(f.DocumentButton("SpeedButton20")); }},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.action);
        Show(route);
        QCoreApplication::processEvents();
        ScriptedDialogs dialogs;
        bool shown = false;
        dialogs.expectModal(row.window, [&](QObject *) {
            shown = true;
            return 0;
        });
        row.run(*this);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(dialogs.messagesShown().isEmpty());
    }
}

// The itineraries window opens on the page its item names; the alpine passes
// window once the overlay set-up showed its item, and OK puts the chosen pass
// on the maps.
TEST_F(NotAvailable, TheOverlayItemsOpenTheItinerariesAndAlpinePassesWindows)
{
    Show(route);
    for (const auto &[item, page] :
         {std::pair{"M_Extra_Overlays_Routes", 0}, std::pair{"M_Extra_Overlays_RoutesWithPreview", 1}}) {
        SCOPED_TRACE(item);
        ScriptedDialogs dialogs;
        int shownPage = -1;
        dialogs.expectModal("FormTracksDisplay", [&](QObject *window) {
            shownPage = window->findChild<QTabWidget *>("PageControl1")->currentIndex();
            return 0;
        });
        Trigger(Item(item));
        EXPECT_EQ(shownPage, page);
    }
    ASSERT_TRUE(WriteZipArchive(PadDocCaption + "Alpenpassen.vxa",
                                {{"AP - Stelvio (I).txt", "\xEF\xBB\xBF+++++\r\n46.5*10.4|46.6*10.5|\r\nAP - Stelvio (I)\r\n+_+_+end"}}));
    state.OverlayMenu.SetVisible("M_Extra_Overlays_Passes", true);
    services.MainWindow->MirrorOverlayMenus();
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormAlpinePasses", [](QObject *window) {
        auto *passes = window->findChild<QListWidget *>("CheckListBox1");
        passes->item(0)->setCheckState(Qt::Checked);
        window->findChild<QPushButton *>("Button1")->click();
        return 1;
    });
    Trigger(Item("M_Extra_Overlays_Passes"));
    EXPECT_TRUE(QFile::exists(PadDocCaption + "DPTracks/AP - Stelvio (I).txt"));
    EXPECT_EQ(GetMyProfileString("AlpinePasses", "AP - Stelvio (I).txt", ""), "1");
}

// The map search window is built: Ctrl+F and the search panel's picture open
// it, and closing the last document closes it.
TEST_F(NotAvailable, TheSearchCommandsOpenTheSearchWindow)
{
    const struct Row
    {
        const char *action;
        std::function<void(NotAvailable &)> run;
    } table[] = {
        {"Waypoint > Search on the map (Ctrl+F)",
         [](NotAvailable &f) { Trigger(f.Item("M_Waypoint_SearchOnMap")); }},
        {"the search panel's picture",
         [](NotAvailable &f) { Release(f.DocumentWindow()->findChild<QWidget *>("Image5"), Qt::LeftButton); }},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.action);
        Show(route);
        QCoreApplication::processEvents();
        ScriptedDialogs dialogs;
        row.run(*this);
        QCoreApplication::processEvents();
        EXPECT_TRUE(services.Planning->FormSearchShown());
        auto *search = window->findChild<QDialog *>("FormSearch");
        ASSERT_NE(search, nullptr);
        EXPECT_TRUE(search->isVisible());
        EXPECT_TRUE(dialogs.messagesShown().isEmpty());
        search->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(services.Planning->FormSearchShown());
    }

    Trigger(Item("M_Waypoint_SearchOnMap"));
    ASSERT_TRUE(services.Planning->FormSearchShown());
    ASSERT_TRUE(services.MainWindow->CloseDocument(state.CurrentFormMaps));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(services.Planning->FormSearchShown()) << "the last tab took the search window with it";
}

// The drop-window toggle switches the drop window on and off and keeps the
// choice.
TEST_F(NotAvailable, TheDropWindowToggleKeepsItsChoice)
{
    ScriptedDialogs dialogs;
    QToolButton *toggle = MainButton("SpeedButton26");
    ASSERT_FALSE(toggle->isChecked());
    for (bool down : {true, false}) {
        Click(toggle);
        EXPECT_EQ(toggle->isChecked(), down);
        EXPECT_EQ(GetMyProfileString("Main", "DragDropWindow", ""), down ? "1" : "0");
    }
    EXPECT_EQ(state.lblDragDrop.Tag, 0) << "the window comes when the main window is minimised";
    EXPECT_TRUE(dialogs.messagesShown().isEmpty());
}

// The navigator's file picker is built: "Open from TomTom" shows it for the
// navigator the search found.
TEST_F(NotAvailable, OpenFromTomTomShowsTheNavigatorsFiles)
{
    // The search finds a TomTom on a drive that holds nothing.
    class FoundNavigator : public ServicesNavigator
    {
    public:
        explicit FoundNavigator(FormVexaState &state) : state_(state) {}
        QString ZoekTomTom(bool, bool, bool, bool, bool) override { return state_.MijnTomTom = "E:"; }

    private:
        FormVexaState &state_;
    };
    services.Navigator.replace(std::make_unique<FoundNavigator>(state));
    ScriptedDialogs dialogs;
    bool shown = false;
    dialogs.expectModal("FormOpenTomTom", [&](QObject *picker) {
        shown = true;
        EXPECT_NE(picker->findChild<QTabWidget *>("PageControl1"), nullptr);
        return 0;
    });
    Trigger(Item("M_TomTom_Open"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.messagesShown().filter("is not available in this version.").isEmpty());
}

// The mark buttons and the Mark as items are built: they mark the selected
// point, and a Shift-press marks it and the points before it visited.
TEST_F(NotAvailable, TheMarkCommandsMarkTheSelectedPoint)
{
    Show(route);
    for (int i = 0; i < state.ListView1.Count(); ++i)
        state.ListView1.Items(i).Selected = i == 1;
    window->ShowControlState();
    auto type = [this](int row) { return state.CurrentFormMaps->ListView1.Items(row).Caption.section(u'|', 3, 3); };
    ScriptedDialogs dialogs;

    Click(MainButton("MarkB1"));
    EXPECT_EQ(type(1), "2");
    EXPECT_EQ(state.ListView1.Items(1).ImageIndex, 2);
    EXPECT_TRUE(MainButton("MarkB1")->isChecked());
    EXPECT_FALSE(MainButton("MarkW1")->isChecked());
    EXPECT_EQ(state.DataGewijzigd, 1);

    Trigger(Item("M_Waypoint_Mark_W1"));
    EXPECT_EQ(type(1), "0");
    EXPECT_TRUE(Item("M_Waypoint_Mark_W1")->isChecked());
    EXPECT_FALSE(Item("M_Waypoint_Mark_B1")->isChecked());

    // Shift-press and release on the waypoint button.
    QToolButton *markW1 = MainButton("MarkW1");
    QTest::mouseClick(markW1, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(type(1), "1");
    EXPECT_EQ(type(0), "4") << "a point of kind 4 stays as it is";
    EXPECT_EQ(type(2), "2");
    EXPECT_TRUE(markW1->isChecked());
    EXPECT_EQ(state.MarkW1.Tag, 0);
    EXPECT_TRUE(dialogs.messagesShown().isEmpty());
}

// The map's GPS position button is built: without a navigator or a
// geolocation service it says that no position service is set up.
TEST_F(NotAvailable, TheGpsPositionButtonLooksForAPosition)
{
    Show(route);
    QCoreApplication::processEvents();
    qunsetenv("VEXA_GEOLOCATION");
    ScriptedDialogs dialogs;
    dialogs.answerAnyMessage(MsgBox::IdOk);
    Click(DocumentButton("SpeedButton16"));
    ASSERT_EQ(dialogs.messagesShown().size(), 1);
    EXPECT_TRUE(dialogs.messagesShown().first().startsWith(
        "No navigator gave its position, and no position service is set up"))
        << dialogs.messagesShown().first().toStdString();
}

} // namespace

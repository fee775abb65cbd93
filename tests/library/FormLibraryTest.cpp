// The library window offscreen: its pages and settings, sorting, type-to-
// search, the selection rules, the commands' buttons, the folder dialog and
// the clean-up when it closes. The browser pages are stand-ins made through
// the field-page factory.
#include "LibraryKit.h"
#include "ui/FormLibrary.h"
#include "ui/FormLibraryComputer.h"

#include "FieldPage.h"
#include "FoundationLink.h"
#include "LibraryFiles.h"
#include "RouteFilesServices.h"

#include "FolderPortableBackend.h"
#include "PortableDeviceServices.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "OsWrappers.h"
#include "ScriptedDialogs.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"
#include "WholeTexts.h"
#include "ZipArchive.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QScreen>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A page without a browser. One map serves both directions: the window writes its values into it,
// and a test puts in what the real page's script would have posted. Loading does nothing and
// reports success.
class StandInPage final : public FieldPage
{
public:
    // The widget is a child of the host, so Qt deletes it with the host and the page must not.
    explicit StandInPage(QWidget *host) : view_(new QWidget(host)) {}
    QWidget *view() override { return view_; }
    bool load(const QString &) override { return true; }
    bool mySetFieldValue(const QString &name, const QString &text) override
    {
        fields[name] = text;
        return true;
    }
    // value() gives empty text for a missing field without adding it, so reading leaves the map
    // unchanged and a test can still check that nothing was written.
    QString myGetFieldValue(const QString &name) override { return fields.value(name); }
    QMap<QString, QString> fields;

private:
    QWidget *view_;
};

class FormLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const LibraryStandIns standIns = InstallLibraryStandIns(dir.path(), state, services);
        // Borrowed pointers to objects held by the services. The tests that put in another
        // navigator do not use nav afterwards, and the one that replaces the route files points
        // files at the new object.
        nav = standIns.navigator;
        files = standIns.routeFiles;
        RegisterFieldPageFactory([this](QWidget *host, const FieldPageRequest &request) {
            auto page = std::make_unique<StandInPage>(host);
            // Kept by request name and owned by the window. A second window overwrites the entry,
            // so a test always reaches the page made last, and the pointer is good only while that
            // window lives.
            pages[request.name] = page.get();
            return page;
        });
        // Without the profile folders, the folder in LibFolders.vxa is the one scanned, and the
        // counts stay at the five files below.
        WriteMyProfileString("Library", "UseProfileFolders", "0");
        WriteMyProfileString("Google", "ChainCountry", "NL");
        // Each name contains "br", which the search test needs, and the types differ, which the
        // sort by type needs. The content is a dummy; listing goes by the file name.
        for (const char *file : {"routes/Brenner.itn", "routes/Abruzzo.gpx", "routes/Bretagne.itn",
                                 "routes/cobra.ov2", "routes/zebra.kml"})
            WriteBytes(dir.path() + "/" + file, "x");
        WriteBytes(PadDocCaption + "LibFolders.vxa", (dir.path() + "/routes/").toUtf8());
        // No website: the base is empty.
        WriteMyProfileString("Library", "Web", "0");
    }
    void TearDown() override
    {
        // The factory holds a pointer to this fixture, so it has to go before the fixture does.
        RegisterFieldPageFactory({});
        for (const char *key : {"Web", "Computer", "Device", "ActiveTab", "RoutesPreviewForce", "UseProfileFolders"})
            WriteMyProfileString("Library", key, "");
        WriteMyProfileString("Options", "SearchFromLeft", "0");
        PadDocCaption.clear();
    }
    // Runs the start-up work of the timer directly, so the list is filled on return and no test
    // has to wait. The window is not shown.
    std::unique_ptr<TFormLibrary> Open()
    {
        auto form = std::make_unique<TFormLibrary>(state, services);
        form->Timer1Timer();
        return form;
    }
    static QStringList Names(const TFormLibrary &form)
    {
        QStringList names;
        for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i)
            names.append(form.ListView1->topLevelItem(i)->text(1));
        return names;
    }
    // A TomTom drive "E:" (label "GO") with one route in its itinerary folder.
    static void AttachTomTomDrive(SimulatedDrives &drives)
    {
        drives.add(u'E', "label=GO");
        drives.tomTomMarker(u'E', true);
        drives.file(u'E', "Europe/cline.dat");
        drives.file(u'E', "itn/Alpine Passes.itn", "1|2|A|0|\r\n3|4|B|2|\r\n");
    }
    // Takes row numbers of the list as it is sorted now. There is no check for a missing row, so a
    // caller that looks a row up by name has to be sure it was found.
    static void Select(TFormLibrary &form, const QList<int> &rows)
    {
        form.ListView1->clearSelection();
        for (int row : rows)
            form.ListView1->topLevelItem(row)->setSelected(true);
    }

    // Members are destroyed in reverse order, so the folder goes last, after everything that may
    // still use files in it.
    QTemporaryDir dir{TestHome() + "/formlibrary-XXXXXX"};
    FormVexaState state;
    Services services;
    // Refers to services and must therefore be declared after it.
    FoundationLink link{services};
    FolderLayers *nav = nullptr;
    OpeningRouteFiles *files = nullptr;
    QMap<QString, StandInPage *> pages;
    ScriptedDialogs dialogs;
};

TEST_F(FormLibraryTest, OpensOnTheLocalListWithTheSettingsTicks)
{
    auto form = Open();
    EXPECT_EQ(state.LibActive, 1);
    EXPECT_FALSE(form->CheckBoxes[0]->isChecked());
    // No value was stored for this source, so its tick is on by default, while the website's was
    // stored as "0".
    EXPECT_TRUE(form->CheckBoxes[1]->isChecked());
    // No navigator: the device source is off.
    EXPECT_FALSE(form->CheckBoxes[2]->isEnabled());
    EXPECT_FALSE(form->Button3->isEnabled());
    // No website: its source and the display button stay disabled.
    EXPECT_FALSE(form->CheckBoxes[0]->isEnabled());
    EXPECT_EQ(Names(*form), (QStringList{"Abruzzo", "Brenner", "Bretagne", "cobra", "zebra"}));
    EXPECT_EQ(form->lblCom->text(), "5");
    // The drawn arrow marks the sorted column and its direction; the window opens sorted by name,
    // rising.
    EXPECT_EQ(form->ListView1->headerItem()->text(1), "Name   \\/");
    EXPECT_EQ(form->ListView1->headerItem()->text(3), "Source");
    // The first page stays hidden, so the visible pages start at index 1.
    EXPECT_FALSE(form->PageControl1->isTabVisible(0));
    EXPECT_EQ(form->PageControl1->tabText(1), "Vexa");
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
}

TEST_F(FormLibraryTest, PageChoice)
{
    struct Case
    {
        const char *activeTab, *chainCountry, *force;
        int page;
    };
    // The stored tab number is one more than the page index: "3" opens page 2 and "4" opens page
    // 3. "1" would mean the hidden page, so page 1 opens. With nothing stored and no country
    // chosen, page 2 opens. The force setting beats the stored tab: "2" with force "1" opens page
    // 3.
    const Case cases[] = {
        {"3", "NL", "0", 2}, {"1", "NL", "0", 1}, {"2", "", "0", 1}, {"", "", "0", 2},
        {"2", "NL", "1", 3}, {"4", "NL", "0", 3}, {"4", "", "0", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.activeTab << c.chainCountry << c.force);
        WriteMyProfileString("Library", "ActiveTab", c.activeTab);
        WriteMyProfileString("Google", "ChainCountry", c.chainCountry);
        WriteMyProfileString("Library", "RoutesPreviewForce", c.force);
        // Built without the start-up timer, since the constructor alone chooses the page.
        TFormLibrary form(state, services);
        EXPECT_EQ(form.PageControl1->currentIndex(), c.page);
        // The force setting works once: the window sets it back to "0" as it opens, so the next
        // window follows the stored tab again.
        EXPECT_EQ(GetMyProfileString("Library", "RoutesPreviewForce", "?"), "0");
    }
}

TEST_F(FormLibraryTest, EveryPageAndTheFolderDialogShowTheirTextsWhole)
{
    auto form = Open();
    // The window has to be shown, because the check looks at texts in widgets that have been laid
    // out.
    form->show();
    for (int page = 0; page < form->PageControl1->count(); ++page) {
        if (!form->PageControl1->isTabVisible(page))
            continue;
        // A page gets its turn as the current one before its texts are measured; the hidden page
        // is skipped.
        form->PageControl1->setCurrentIndex(page);
        SCOPED_TRACE(page);
        ExpectTextsWhole(form.get());
    }
    TFormLibraryComputer folders;
    folders.show();
    ExpectTextsWhole(&folders);
}

TEST_F(FormLibraryTest, TheWholeWindowTitleBarIncludedCoversTheWorkArea)
{
    QWidget main;
    main.show();
    auto form = Open();
    form->show();
    const QRect area = form->screen()->availableGeometry();
    // frameGeometry() includes the title bar, which geometry() leaves out. Comparing without it
    // would not notice a window that is too tall by the height of its title bar.
    EXPECT_EQ(form->frameGeometry().top(), area.top());
    EXPECT_EQ(form->frameGeometry().bottom(), area.bottom()) << "its bottom lay off the screen";
}

TEST_F(FormLibraryTest, SortingTheSameColumnTwiceReverses)
{
    auto form = Open();
    // Row 1 is Brenner. After the order is reversed it stands at row 3, which is checked below.
    Select(*form, {1});
    form->ColumnClick(1);
    EXPECT_EQ(Names(*form), (QStringList{"zebra", "cobra", "Bretagne", "Brenner", "Abruzzo"}));
    EXPECT_EQ(form->ListView1->headerItem()->text(1), "Name   /\\");
    // The selection follows its row.
    EXPECT_EQ(form->SelectedRows(), QList<int>{3});
    form->ColumnClick(4);
    // The types in rising order are GPX, ITN, ITN, KML and OV2, so the GPX file comes first.
    EXPECT_EQ(Names(*form).first(), "Abruzzo");
    EXPECT_EQ(form->ListView1->headerItem()->text(4), "Type   \\/");
    EXPECT_EQ(form->ListView1->headerItem()->text(1), "Name");
    form->ColumnClick(0);
    // The first column is no sort key, so a click on it leaves the type column as the sorted one.
    EXPECT_EQ(form->library.sortTag, 4);
}

TEST_F(FormLibraryTest, TypeToSearchWithoutWrap)
{
    auto form = Open();
    form->ListView1->setFocus();
    QTest::keyClick(form->ListView1, Qt::Key_B);
    EXPECT_FALSE(form->SearchPanel->isHidden());
    EXPECT_EQ(form->Edit1->text(), "b");
    // A single letter opens the search panel but selects nothing; the search starts with the
    // second letter.
    EXPECT_TRUE(form->SelectedRows().isEmpty());
    QTest::keyClick(form->Edit1, Qt::Key_R);
    // "br" anywhere in the name: Abruzzo, Brenner, Bretagne, cobra, zebra.
    EXPECT_EQ(form->SelectedRows(), QList<int>{0});
    // The last step is repeated on purpose: at row 4 there is no further match, and the selection
    // stays there instead of going back to the top.
    for (int expected : {1, 2, 3, 4, 4}) {
        form->UpDownClick(true);
        EXPECT_EQ(form->SelectedRows(), QList<int>{expected});
    }
    form->UpDownClick(false);
    EXPECT_EQ(form->SelectedRows(), QList<int>{3});
    // Only at the start of a name with search-from-left.
    form->Edit1->setText("bra");
    // Abruzzo has "bru" and Brenner and Bretagne have "bre", so cobra is the first name with "bra"
    // in it.
    EXPECT_EQ(form->SelectedRows(), QList<int>{3}); // cobra
    form->SpeedButton22->setChecked(true);
    // setChecked() does not emit clicked, so the handler is called by hand. The search then runs
    // again at once, and as no name starts with "bra" the selection is cleared.
    form->SpeedButton22Click();
    EXPECT_TRUE(form->SelectedRows().isEmpty());
    EXPECT_EQ(GetMyProfileString("Options", "SearchFromLeft", ""), "1");
    QTest::keyClick(form->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(form->SearchPanel->isHidden());
    EXPECT_TRUE(form->Edit1->text().isEmpty());
}

TEST_F(FormLibraryTest, SelectionRules)
{
    nav->tomTom = true;
    state.lblTomTom.Caption = "AND"; // the phone app is the navigator found
    state.lblDevIdCaption = "phone-1";
    WriteBytes(nav->root + "/TomTom/onphone.itn", "x");
    auto form = Open();
    // Looked up by name because the list is sorted across its sources. Rows 0 and 1 stay Abruzzo
    // and Brenner, both from the computer, as the cases expect.
    const int device = int(Names(*form).indexOf("onphone"));
    ASSERT_GE(device, 0);
    struct Case
    {
        QList<int> rows;
        bool open, display, copy, remove;
    };
    // No selection turns the four buttons off. A file that is already on the navigator can be
    // opened and removed but not copied there, and a selection of several files keeps the same
    // buttons as a single one.
    const Case cases[] = {
        {{}, false, false, false, false},
        {{0}, true, false, true, true}, // no website: no display
        {{device}, true, false, false, true},
        {{0, 1}, true, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows.size());
        Select(*form, c.rows);
        EXPECT_EQ(form->SpeedButton1->isEnabled(), c.open);
        EXPECT_EQ(form->SpeedButton4->isEnabled(), c.display);
        EXPECT_EQ(form->SpeedButton2->isEnabled(), c.copy);
        EXPECT_EQ(form->SpeedButton3->isEnabled(), c.remove);
    }
    // Clearing the device box removes its rows.
    form->CheckBoxes[2]->setChecked(false);
    // The handler counts the boxes from 1 and the array from 0, so 3 here means CheckBoxes[2].
    form->CheckBoxClick(3);
    EXPECT_EQ(form->lblDev->text(), "0");
    EXPECT_FALSE(Names(*form).contains("onphone"));
    EXPECT_FALSE(form->Button3->isEnabled());
}

TEST_F(FormLibraryTest, ANavigatorArrivingWhileOpenIsListed)
{
    auto form = Open();
    ASSERT_FALSE(form->CheckBoxes[2]->isEnabled());
    nav->tomTom = true;
    state.lblTomTom.Caption = "NAV";
    WriteBytes(nav->root + "/cafes.ov2", "x");
    // Called directly in place of the system's device event. The source must come alive and its
    // files must be listed without opening the window again.
    form->DeviceChange();
    EXPECT_TRUE(form->CheckBoxes[2]->isEnabled());
    EXPECT_TRUE(form->Button3->isEnabled());
    EXPECT_TRUE(Names(*form).contains("cafes"));
    EXPECT_EQ(form->lblDev->text(), "1");
}

// The device page through the real navigator service, with a TomTom drive, a
// Garmin and a phone over MTP attached at once: the chosen family's navigator
// lists its route files, and Update lists a file that arrived meanwhile.
TEST_F(FormLibraryTest, TheDevicePageListsTheChosenNavigatorsFilesAndUpdateAFileJustCopied)
{
    SimulatedDrives drives;
    AttachTomTomDrive(drives);
    SimulatedMtpDevices mtp;
    const QString garmin = mtp.addDevice("garmin", "usb#vid_091e&pid_2555&mtp#lib#", "zumo Library",
                                         {"Internal Storage"}, "Garmin");
    mtp.addFile(garmin, "Internal Storage/Garmin/GPX/Dolomites.gpx", "<gpx/>");
    const QString phone = mtp.addDevice("phone", "usb#vid_04e8&pid_6860&mtp&samsung_android#lib#", "Galaxy Library",
                                        {"Phone"}, "Android phone");
    mtp.addFolder(phone, "Phone/Android/data/com.tomtom.gplay.navapp.nds");
    // The real service reads the simulated devices through a folder backend, so choosing the
    // navigator and listing its files run as in the program.
    services.Navigator.replace(std::make_unique<PortableDeviceServices>(
        state, services, std::make_unique<FolderPortableBackend>(mtp.root())));
    WriteMyProfileString("Main", "Nav4Only", "0");
    // With the computer source off, the names and counts below come from the navigator alone.
    WriteMyProfileString("Library", "Computer", "0");

    // A case gives the family, a file that must be listed, one of the other device that must not
    // be, and a copy made while the window is open.
    const struct
    {
        int family;
        const char *listed, *other, *copied;
        std::function<void()> copy;
    } cases[] = {
        {0, "Alpine Passes", "Dolomites", "Stelvio", [&] { drives.file(u'E', "itn/Stelvio.itn", "1|2|S|2|\r\n"); }},
        {1, "Dolomites", "Alpine Passes", "Gavia",
         [&] { mtp.addFile(garmin, "Internal Storage/Garmin/GPX/Gavia.gpx", "<gpx/>"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        // The family has to be set before the window opens, because the navigator is chosen then.
        state.DefaultMode = c.family;
        auto form = Open();
        ASSERT_TRUE(form->CheckBoxes[2]->isEnabled());
        EXPECT_TRUE(Names(*form).contains(c.listed)) << Names(*form).join(", ").toStdString();
        EXPECT_FALSE(Names(*form).contains(c.other));
        EXPECT_EQ(form->lblDev->text(), "1");
        c.copy();
        // A real click, so the connection from the button to its handler is tested as well.
        form->Button3->click();
        EXPECT_TRUE(Names(*form).contains(c.copied)) << Names(*form).join(", ").toStdString();
        EXPECT_EQ(form->lblDev->text(), "2");
        form->DeviceChange(); // a device event while the window is open keeps the same navigator
        // Still two: the device event lists the files anew instead of adding them to those already
        // there.
        EXPECT_EQ(form->lblDev->text(), "2");
        // Closing this way runs the window's clean-up before the next round opens another.
        form->reject();
    }
}

// Delete on a navigator's file asks with the file's name and the navigator
// as the device question names it (its drive and label); No keeps the file.
TEST_F(FormLibraryTest, DeleteOnANavigatorsFileNamesTheFileAndTheNavigator)
{
    SimulatedDrives drives;
    AttachTomTomDrive(drives);
    SimulatedMtpDevices mtp;
    services.Navigator.replace(std::make_unique<PortableDeviceServices>(
        state, services, std::make_unique<FolderPortableBackend>(mtp.root())));
    WriteMyProfileString("Main", "Nav4Only", "0");
    // Leaves the navigator's single file in the list, so the Home key below is sure to land on it.
    WriteMyProfileString("Library", "Computer", "0");
    auto form = Open();
    ASSERT_EQ(Names(*form), QStringList{"Alpine Passes"});
    form->ListView1->setFocus();
    // Home makes the row current and selects it; Delete then works on that selection.
    QTest::keyClick(form->ListView1, Qt::Key_Home);
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdNo);
    QTest::keyClick(form->ListView1, Qt::Key_Delete);
    // value(0) gives empty text if no message was shown, so the checks below fail instead of
    // reading outside the list.
    const QString asked = dialogs.messagesShown().value(0);
    EXPECT_TRUE(asked.contains("Alpine Passes.itn")) << asked.toStdString();
    // The drive letter, its root folder in brackets, and the label set when the drive was
    // attached.
    EXPECT_TRUE(asked.contains("E: (" + drives.root(u'E') + ") - GO")) << asked.toStdString();
    EXPECT_TRUE(drives.exists(u'E', "itn/Alpine Passes.itn"));
}

TEST_F(FormLibraryTest, OpenClosesTheWindowAndRemoveAsksFirst)
{
    auto form = Open();
    Select(*form, {0});
    // The same command is run twice. The first answer is No and the list must keep its five rows;
    // the second is Yes, and both the row and the file on disk must go.
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdNo);
    form->SpeedButton3Click();
    EXPECT_EQ(Names(*form).size(), 5);
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdYes);
    form->SpeedButton3Click();
    EXPECT_EQ(Names(*form).size(), 4);
    EXPECT_EQ(form->lblCom->text(), "4");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/routes/Abruzzo.gpx"));
    // The selected row is gone and no other takes its place, so the buttons that need a selection
    // go off.
    EXPECT_FALSE(form->SpeedButton1->isEnabled());

    Select(*form, {0});
    form->SpeedButton1Click();
    EXPECT_EQ(files->calls, QStringList{"BestandOpenenInTab(" + dir.path() + "/routes/Brenner.itn)"});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(state.LibActive, 0);
}

TEST_F(FormLibraryTest, ClosingCleansUpAndWritesTheTicks)
{
    // Two files with the prefix that closing clears away, and one without it that has to survive.
    WriteBytes(PadDocCaption + "KNPT1.txt", "x");
    WriteBytes(PadDocCaption + "KNPTabc.txt", "x");
    WriteBytes(PadDocCaption + "keep.txt", "x");
    auto form = Open();
    form->CheckBoxes[1]->setChecked(false);
    // The handler counts from 1, so 2 means CheckBoxes[1], the computer source.
    form->CheckBoxClick(2);
    EXPECT_TRUE(Names(*form).isEmpty());
    form->reject();
    EXPECT_EQ(state.LibActive, 0);
    EXPECT_EQ(FolderEntries(PadDocCaption).filter("KNPT"), QStringList{});
    EXPECT_TRUE(QFileInfo::exists(PadDocCaption + "keep.txt"));
    EXPECT_EQ(GetMyProfileString("Library", "Computer", ""), "0");
    EXPECT_EQ(GetMyProfileString("Library", "Web", ""), "0");
    // The box was disabled because there is no navigator, yet it is stored as ticked, so the
    // source is on again when one is connected later.
    EXPECT_EQ(GetMyProfileString("Library", "Device", ""), "1");
}

TEST_F(FormLibraryTest, ThePreviewPagesFailureIsReported)
{
    auto form = Open();
    ASSERT_TRUE(pages.contains("ChromiumPreview"));
    // What the page's script would post when it finds no directions. The window learns of it by
    // polling the field from its timer.
    pages["ChromiumPreview"]->fields["error"] = "1";
    dialogs.expectMessage("Failed to obtain directions.", MsgBox::IdOk);
    form->Timer2Timer();
    // The field is emptied when the error is reported. The second tick below therefore finds
    // nothing, and no second message is scripted for it.
    EXPECT_EQ(pages["ChromiumPreview"]->fields["error"], "");
    form->Timer2Timer();
}

TEST_F(FormLibraryTest, PortableModeHasNoComputerSource)
{
    // A global flag, so it is raised just for opening the window and lowered before the checks.
    RemovableDevice = 1;
    auto form = Open();
    RemovableDevice = 0;
    EXPECT_FALSE(form->CheckBoxes[1]->isEnabled());
    EXPECT_FALSE(form->Button2a->isEnabled());
    EXPECT_TRUE(Names(*form).isEmpty());
}

TEST_F(FormLibraryTest, TheFolderDialog)
{
    // With the profile folder on and the list file empty, the dialog starts with the profile
    // folder as its one entry.
    WriteMyProfileString("Library", "UseProfileFolders", "1");
    WriteBytes(PadDocCaption + "LibFolders.vxa", "");
    auto form = Open();
    const QString home = SpecialDirectory(Csidl::Profile);
    // Runs while the dialog is open inside Button2aClick() below, so the steps in it happen before
    // that call returns.
    dialogs.expectModal("FormLibraryComputer", [&](QObject *o) {
        auto *d = static_cast<TFormLibraryComputer *>(o);
        EXPECT_EQ(d->ListBox1->count(), 1);
        EXPECT_FALSE(d->Button4->isEnabled());
        // The home folder itself is not added; another folder twice is.
        dialogs.expectFolder(home).expectFolder(dir.path() + "/routes").expectFolder(dir.path() + "/routes");
        // Three clicks use up the three scripted folders. The home folder is refused and the
        // routes folder is taken twice, which makes three entries with the one already there.
        d->Button2Click();
        d->Button2Click();
        d->Button2Click();
        EXPECT_EQ(d->ListBox1->count(), 3);
        // Removing the profile entry: UseProfileFolders "0", the others stay.
        d->ListBox1->setCurrentRow(0);
        // The question names the last part of the profile folder's path.
        dialogs.expectMessage(": " + QDir(home).dirName() + "?", MsgBox::IdYes);
        d->Button3Click();
        EXPECT_EQ(GetMyProfileString("Library", "UseProfileFolders", ""), "0");
        EXPECT_TRUE(d->Button4->isEnabled());
        // Zero is QDialog's Rejected, yet the changed folder list is written and scanned all the
        // same, as the checks after the dialog show.
        return 0;
    });
    form->Button2aClick();
    // The folders are stored with a slash at the end, though they were chosen without one.
    EXPECT_EQ(ReadLibraryFile(PadDocCaption + "LibFolders.vxa"),
              (QStringList{dir.path() + "/routes/", dir.path() + "/routes/"}));
    // The changed folders were scanned: each file twice.
    EXPECT_EQ(form->lblCom->text(), "10");
}


// --- The preview, the country lookup and the chain page ----------------------


class PlaceLookup : public ServicesOnline
{
public:
    // The answer to give to the next lookup. The calls are recorded, so a test can see the
    // position asked for, or that nothing was asked.
    QString place;
    QString GetMyCountryName(const QString &position) override
    {
        record("GetMyCountryName", position);
        return place;
    }
};

// Gives the index in the library's rows, which the tests also use as the row of the list widget;
// that works because both are kept in the same order. The result is -1 when the name is not there.
int RowNamed(const TFormLibrary &form, const QString &name)
{
    for (int i = 0; i < form.library.rows.size(); ++i)
        if (form.library.rows.at(i).name == name)
            return i;
    return -1;
}

// Adds a country lookup under the test's control. Display goes through the preview page, whose
// fields show what the map would have received.
class LibraryPreviewTest : public FormLibraryTest
{
protected:
    void SetUp() override
    {
        FormLibraryTest::SetUp();
        auto online = std::make_unique<PlaceLookup>();
        // The pointer is taken before the object moves into the services, which own it from then
        // on.
        lookup = online.get();
        services.Online.replace(std::move(online));
        WriteMyProfileString("Library", "ImageWaitSeconds", "0");
    }
    void TearDown() override
    {
        WriteMyProfileString("Library", "ImageWaitSeconds", "");
        FormLibraryTest::TearDown();
    }
    // Needs a window opened before it, since the page is registered when the window is made.
    StandInPage &Preview() { return *pages["ChromiumPreview"]; }
    // Counts the recorded calls whose names begin with Import, which are the reads of a route
    // file. The file check is recorded too but does not match.
    int Reads() const { return int(files->calls.filter(QRegularExpression("^Import")).size()); }

    PlaceLookup *lookup = nullptr;
};


TEST_F(LibraryPreviewTest, TheFirstDisplayLooksTheCountryUpAndShowsThePoints)
{
    struct Case
    {
        const char *place, *country;
    };
    auto form = Open();
    const int row = RowNamed(*form, "Brenner");
    // "fout" and an empty answer leave the country unknown. Spaces around a name are cut, and of
    // "Utrecht, Netherlands" the part after the comma is taken.
    for (const Case &c : {Case{"fout", "[unknown]"}, Case{"", "[unknown]"}, Case{" Austria ", "Austria"},
                          Case{"Utrecht, Netherlands", "Netherlands"}}) {
        SCOPED_TRACE(c.place);
        // Set back in each round, because a country that is known already would stop the lookup.
        form->library.rows[row].country = "[unknown]";
        Preview().fields.clear();
        lookup->place = c.place;
        lookup->calls.clear();
        Select(*form, {row});
        form->SpeedButton4Click();
        EXPECT_EQ(lookup->calls, QStringList{"GetMyCountryName(52.00000,5.12345)"});
        EXPECT_EQ(form->library.rows.at(row).country, c.country);
        EXPECT_EQ(form->ListView1->topLevelItem(row)->text(2), c.country);
        // The points are shown whatever the lookup found.
        EXPECT_EQ(Preview().fields["thisaction"], "Vexa_libs.txt");
        EXPECT_EQ(Preview().fields["type"], "0");
        // The points go to the page between two marker lines, latitude first with five decimals,
        // unlike the scaled numbers in a route file.
        EXPECT_EQ(Preview().fields["frmContent_1"],
                  "_____\r\n52.00000|5.12345|Start|4|\r\n52.01000|5.13000|End|2|\r\n_____");
        EXPECT_EQ(form->Label1->text(), "Brenner");
        // The list has to be usable again once the display is done.
        EXPECT_TRUE(form->ListView1->isEnabled());
    }
    // A known country is not looked up again.
    lookup->calls.clear();
    form->SpeedButton4Click();
    EXPECT_TRUE(lookup->calls.isEmpty());
    EXPECT_EQ(Preview().fields["thisaction"], "Vexa_libs.txt");
}

TEST_F(LibraryPreviewTest, AFileThatIsGoneOrCannotBeFetchedLeavesTheMapAsItWas)
{
    auto form = Open();
    const int row = RowNamed(*form, "Brenner");
    // Removed after the window opened, so the row is still listed while its file is gone.
    QFile::remove(dir.path() + "/routes/Brenner.itn");
    Select(*form, {row});
    form->SpeedButton4Click();

    WriteBytes(nav->root + "/far.itn", "x");
    nav->failFetch = true;
    // This row exists in the library but not in the list widget, so it cannot be selected. That is
    // why the preview is called directly with its index, the last one.
    LibraryRow onNavigator{"far", "Italy", "ITN", "far.itn", LibrarySource::Device, LibraryLayer::Network, 2};
    form->library.rows.append(onNavigator);
    EXPECT_FALSE(form->preview.Display(int(form->library.rows.size()) - 1));

    EXPECT_EQ(Reads(), 0);
    // Neither attempt may write a field, because a half-filled page would replace the map that is
    // showing.
    EXPECT_TRUE(Preview().fields.isEmpty());
    EXPECT_TRUE(form->ListView1->isEnabled());
}

// The stand-in readers behind the real check of every opening road.
class CheckedRouteFiles final : public OpeningRouteFiles
{
public:
    CheckedRouteFiles(FormVexaState &state, Services &services) : OpeningRouteFiles(state), real_(state, services)
    {
    }
    bool ReadableFileCheck(const QString &path) override
    {
        record("ReadableFileCheck", path);
        return real_.ReadableFileCheck(path);
    }

private:
    RouteFilesServices real_;
};

TEST_F(LibraryPreviewTest, AFileOverTheOpeningLimitIsRefusedOnEveryRoad)
{
    auto checked = std::make_unique<CheckedRouteFiles>(state, services);
    // Pointed at the new object before it is moved, so that Reads() counts its calls.
    files = checked.get();
    services.RouteFiles.replace(std::move(checked));
    WriteMyProfileString("Options", "MaxOpenFileMB", "1");
    {
        // The block closes the file before the window scans the folder.
        QFile huge(dir.path() + "/routes/Huge.itn");
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte more than the limit of 1 MB: 1048577 against 1048576. resize() gives the file
        // its length without content having to be written.
        ASSERT_TRUE(huge.resize((1 << 20) + 1));
    }
    auto form = Open();
    // The display button works with the map of the website.
    form->library.notConnected = false;
    const int row = RowNamed(*form, "Huge");
    ASSERT_GE(row, 0);
    // Three ways to reach the same display. The double click is sent as the widget's signal and
    // Enter as a key, so the connections in the window are covered too.
    const std::pair<const char *, std::function<void()>> roads[] = {
        {"display button", [&] { form->SpeedButton4Click(); }},
        {"double click", [&] { emit form->ListView1->itemDoubleClicked(form->ListView1->topLevelItem(row), 1); }},
        {"Enter", [&] { QTest::keyClick(form->ListView1, Qt::Key_Return); }},
    };
    for (const auto &[name, road] : roads) {
        SCOPED_TRACE(name);
        Select(*form, {row});
        // Emptied in each round, so that a field left from the round before cannot hide or fake a
        // result.
        Preview().fields.clear();
        dialogs.expectMessage("The file is too large to open", MsgBox::IdOk);
        road();
        // Checked within the loop, so a road that skips the message is named by its own trace.
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(Reads(), 0);
        EXPECT_FALSE(Preview().fields.contains("frmContent_1"));
        EXPECT_TRUE(form->ListView1->isEnabled());
    }
    // A file within the limit is read as before.
    WriteMyProfileString("Options", "MaxOpenFileMB", "2");
    Select(*form, {row});
    form->SpeedButton4Click();
    // The same file passes once the limit is 2 MB, in the same window, so the setting is read at
    // each display. It also shows that the earlier refusals came from the size alone.
    EXPECT_EQ(Reads(), 1);
    WriteMyProfileString("Options", "MaxOpenFileMB", "");
}

TEST_F(LibraryPreviewTest, APoiListWithoutAPictureShowsTheCurrentIcon)
{
    // Declared before the window, so it is destroyed after it. The state holds a bare pointer to
    // it, which is cleared at the end of the test.
    TFormMaps document(1);
    document.ImagePOI.Picture = QImage(8, 8, QImage::Format_RGB32);
    document.ImagePOI.Picture.fill(Qt::red);
    state.CurrentFormMaps = &document;
    auto form = Open();
    const int row = RowNamed(*form, "cobra");
    // A country that is known keeps the lookup out of this test.
    form->library.rows[row].country = "Italy";
    Select(*form, {row});
    form->SpeedButton4Click();
    // A list of points of interest is sent as type "1", where a route is sent as "0".
    EXPECT_EQ(Preview().fields["type"], "1");
    EXPECT_EQ(Preview().fields["wpImage"], "0");
    // The file has no picture of its own, so the icon of the current document is stored under the
    // file's name and that name is sent to the page.
    EXPECT_EQ(Preview().fields["image"], "cobra.bmp");
    EXPECT_EQ(Preview().fields["thisaction"], "Vexa_libs.txt");
    // The page never took the icon: its copy goes once the wait is over.
    EXPECT_FALSE(QFile::exists(PadDocCaption + "cobra.bmp"));
    state.CurrentFormMaps = nullptr;
}

TEST_F(LibraryPreviewTest, AnOwnPoiFileWithoutAPictureIsReportedAndStillShown)
{
    // The pack is a zip archive with its data entry but no picture, which is enough to be listed
    // and not enough to give an icon.
    ASSERT_TRUE(WriteZipArchive(dir.path() + "/routes/pack.vxp", {{"pack.vxr", QByteArray("x")}}));
    auto form = Open();
    const int row = RowNamed(*form, "pack");
    ASSERT_GE(row, 0);
    form->library.rows[row].country = "Italy";
    Select(*form, {row});
    dialogs.expectMessage("This file does not have a valid format", MsgBox::IdOk);
    form->SpeedButton4Click();
    EXPECT_EQ(Preview().fields["image"], "");
    EXPECT_EQ(Preview().fields["thisaction"], "Vexa_libs.txt");
    // The message concerns the picture; the points are still sent to the page.
    EXPECT_TRUE(Preview().fields["frmContent_1"].contains("Start"));
}


// Runs the chain page against a local server that holds one route. The page's script is played by
// writing its fields and then calling the poll timer by hand.
class ChainFieldsTest : public FormLibraryTest
{
protected:
    void SetUp() override
    {
        FormLibraryTest::SetUp();
        server.route("/krux/chainroute/files/Black Forest.itn",
                     TestHttpServer::Response::ok("815000|4799000|Freudenstadt|4|\r\n"));
    }
    std::unique_ptr<TFormLibrary> OpenOnChain()
    {
        auto form = Open();
        // Set after the window has opened, so the first listing still runs without a website and
        // the downloads afterwards go to the local server. Paths are appended to it, so it ends
        // with a slash.
        state.lblInternetPagina.Caption = server.url("/krux/");
        form->PageControl1->setCurrentIndex(2);
        return form;
    }
    StandInPage &Chain() { return *pages["ChromiumChain"]; }
    TestHttpServer server;
};


TEST_F(ChainFieldsTest, ASelectedRouteIsHandedToThePage)
{
    auto form = OpenOnChain();
    // The page gives the bare name. The window adds the folder and the extension, and empties the
    // field so that the next poll does not fetch the route again.
    Chain().fields["myselectedfile"] = "Black Forest";
    form->Timer2Timer();
    EXPECT_EQ(Chain().fields["myselectedfile"], "");
    EXPECT_TRUE(Chain().fields["frmContent_1"].startsWith("815000|4799000|Freudenstadt|4|\r\n"));
    EXPECT_EQ(Chain().fields["thisaction"], "readThisFile");
    // The route is kept in the data folder as a text file, although the server has it as an itn
    // file.
    EXPECT_TRUE(QFile::exists(PadDocCaption + "Black Forest.txt"));

    // A route the server does not have changes nothing.
    Chain().fields.clear();
    Chain().fields["myselectedfile"] = "Nowhere";
    form->Timer2Timer();
    EXPECT_EQ(Chain().fields["thisaction"], "");
    // After a failed download the window must be enabled, its tag back at 0 and the poll timer
    // running, or later choices on the page would go unnoticed.
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->Timer2Tag, 0);
    EXPECT_TRUE(form->Timer2->isActive());
}

TEST_F(ChainFieldsTest, AnOpenedOrEditedRouteOpensModifiedAndClosesTheLibrary)
{
    auto form = OpenOnChain();
    // The country and the route to edit are posted together, and one poll has to handle both
    // before the window closes.
    Chain().fields["mynewcountry"] = "Germany";
    Chain().fields["myeditfile"] = "Black Forest";
    form->Timer2Timer();
    ASSERT_EQ(files->documents.size(), 1u);
    EXPECT_TRUE(files->calls.last().endsWith("Black Forest.itn)"));
    // An edited route counts as changed from the start, and the copy and save controls of the main
    // window become available.
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_TRUE(state.M_TomTom_Copy.Enabled);
    EXPECT_TRUE(state.SpeedButton15.Enabled);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(state.LibActive, 0);
    EXPECT_EQ(GetMyProfileString("Google", "ChainCountry", ""), "Germany") << "the country chosen is kept";

    // Opening without editing closes the library as well, which would hide
    // the tab.
    WriteMyProfileString("Google", "ChainCountry", "NL");
    auto again = OpenOnChain();
    // The first window is still alive, but the page reached here belongs to the second one, which
    // registered last.
    Chain().fields["mydownloadfile"] = "Black Forest";
    Chain().fields["mynewcountry"] = "Germany";
    again->Timer2Timer();
    // Two in total, one from each window.
    EXPECT_EQ(files->documents.size(), 2u);
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(GetMyProfileString("Google", "ChainCountry", ""), "Germany");
}

TEST_F(ChainFieldsTest, ARouteDownloadOfTheRoutesPageIsOfferedAndOpened)
{
    server.route("/krux/routes/Alps Tour.itn", TestHttpServer::Response::ok("800000|4600000|Start|4|\r\n"));
    auto form = OpenOnChain();
    form->PageControl1->setCurrentIndex(3);
    // A download that is no route file is left alone, so the timer that offers it is not started.
    form->BeforeDownload(true, server.url("/krux/routes/manual.pdf"), "manual.pdf");
    EXPECT_FALSE(form->Timer4->isActive());
    // The address is that of a script and tells nothing about the type; the suggested file name
    // decides.
    form->BeforeDownload(true, server.url("/krux/routes/get_file.php?id=7"), "Alps Tour.itn");
    ASSERT_TRUE(form->Timer4->isActive());
    form->Timer4Timer();
    // The file's address is the folder of the script with the suggested name behind it, the space
    // encoded as %20.
    EXPECT_EQ(form->lblDownloadFile, server.url("/krux/routes/Alps%20Tour.itn"));
    EXPECT_FALSE(form->PanelDownload2->isHidden());
    EXPECT_EQ(form->SpeedButton11->text(), "Cancel");

    // Another page hides the panel.
    form->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(form->PanelDownload2->isHidden());

    // The panel is hidden by now, but the offered file is still known, so the button opens it.
    form->SpeedButton9->click();
    ASSERT_EQ(files->documents.size(), 1u);
    EXPECT_TRUE(files->calls.last().endsWith("Alps Tour.itn)"));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(ChainFieldsTest, ADownloadThatDoesNotAnswerIsReported)
{
    auto form = OpenOnChain();
    // The server has no route for this address, so the offer must end in a message and not in a
    // panel.
    form->BeforeDownload(true, server.url("/krux/routes/gone.gpx"), "gone.gpx");
    dialogs.expectMessage("Cannot download data from internet!", MsgBox::IdOk);
    form->Timer4Timer();
    EXPECT_TRUE(form->PanelDownload2->isHidden());

    // Copy with no navigator known says so before anything is fetched.
    form->lblDownloadFile = server.url("/krux/routes/gone.gpx");
    // Forgets the failed attempt above, so an empty list afterwards proves that Copy fetched
    // nothing.
    server.clearRequests();
    dialogs.expectMessage("cannot be found", MsgBox::IdOk);
    form->SpeedButton7Click();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ChainFieldsTest, AWebsiteRouteIsDescribedFromItsCountryPage)
{
    // The page's name is made of the language and the country, "en" and "usa". It names the route
    // with an encoded space, and the description is in the cell after it.
    server.route("/krux/download/en_usa.html",
                 TestHttpServer::Response::ok("<td>Route%2066</td><td>Region: West\r\nDesert roads.</td>", "text/html"));
    auto form = OpenOnChain();
    WriteMyProfileString("Main", "GMLang", "en");
    LibraryRow row{"Route 66", "United States", "GPX", "", LibrarySource::Web, LibraryLayer::Website, 0};
    // Put into the library and into the list widget at the same index, because the window finds
    // the library row by the row selected in the list.
    form->library.rows.prepend(row);
    form->ListView1->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{"", "Route 66"}));
    Select(*form, {0});
    form->SpeedButton5Click();
    // The file begins with the UTF-8 byte order mark. The region line of the cell is dropped and
    // what follows it is kept as the description.
    EXPECT_EQ(ReadBytes(PadDocCaption + "description.html"),
              "\xEF\xBB\xBF<html><head></head><body><font face=\"Verdana, Arial, Helvetica, sans-serif\" "
              "size=\"2\">Desert roads.</font></body></html>");
    EXPECT_FALSE(form->Panel2->isHidden());
    EXPECT_EQ(form->Label2->text(), "Route 66");

    // A route the page does not name shows nothing.
    QFile::remove(PadDocCaption + "description.html");
    form->Panel2->hide();
    form->library.rows[0].name = "Lakes";
    form->SpeedButton5Click();
    EXPECT_FALSE(QFile::exists(PadDocCaption + "description.html"));
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_TRUE(form->ListView1->isEnabled());
}

} // namespace

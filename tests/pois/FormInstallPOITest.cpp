// The POI set chooser offscreen against catalogues served on 127.0.0.1 and a
// password store in memory: selecting and ticking sets, the complete
// selection, logins, Clear all, the catalogue list, the restore on reopening,
// the installation hand-over and the navigator menu's install command.
#include "ChosenSets.h"
#include "POIsServices.h"
#include "SiteLogins.h"
#include "ui/FormInstallPOI.h"
#include "ui/FormSavePOIsTo.h"

#include "TransferServices.h"

#include "FolderPortableBackend.h"
#include "PortableDeviceServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "FakePollingTimers.h"
#include "IniFiles.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDevices.h"
#include "SimulatedDrives.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using ::testing::ElementsAre;
using Response = TestHttpServer::Response;

namespace {

// Two sets for the Netherlands in the group "cams" and one for Belgium in "food". The addresses
// starting with a slash are taken below the site path, and "%username%" makes the second set need
// a login. Note, image and query are given for the first set alone.
const QByteArray kCatalogueA = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<pois>\r\n"
                               "  <poi>\r\n"
                               "    <description>Speed cams</description>\r\n"
                               "    <note>Fixed cameras.</note>\r\n"
                               "    <group>cams</group>\r\n"
                               "    <url>/sets/Speed cams.ov2</url>\r\n"
                               "    <map>Netherlands</map>\r\n"
                               "    <image>/sets/cams.bmp</image>\r\n"
                               "    <query>/count?set=cams</query>\r\n"
                               "  </poi>\r\n"
                               "  <poi>\r\n"
                               "    <description>Members only</description>\r\n"
                               "    <group>cams</group>\r\n"
                               "    <url>/sets/%username%/members.ov2</url>\r\n"
                               "    <map>Netherlands</map>\r\n"
                               "  </poi>\r\n"
                               "  <poi>\r\n"
                               "    <description>Cafes</description>\r\n"
                               "    <group>food</group>\r\n"
                               "    <url>https://elsewhere.example/cafes.ov2</url>\r\n"
                               "    <map>Belgium</map>\r\n"
                               "  </poi>\r\n"
                               "</pois>\r\n";
// The same description and map as in the first catalogue, but from another site and without a
// group.
const QByteArray kCatalogueB = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<pois>\r\n"
                               "  <poi>\r\n"
                               "    <description>Speed cams</description>\r\n"
                               "    <url>/b-cams.ov2</url>\r\n"
                               "    <map>Netherlands</map>\r\n"
                               "  </poi>\r\n"
                               "</pois>\r\n";

QStringList Rows(const QListWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows.append(list->item(row)->text());
    return rows;
}

// Gives -1 when the text is not in the list. As a current row that means no selection, but there
// is no item at -1, so Tick needs a text that is present.
int RowOf(const QListWidget *list, const QString &text)
{
    return int(Rows(list).indexOf(text));
}

// Each test gets its own data folder, a local server with two catalogues, a catalogue list naming
// both, and a password store in memory.
class FormInstallPOITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PadDocCaption = dir.path() + "/";
        server.route("/a/a.xml", Response::ok(kCatalogueA, "application/xml"));
        server.route("/b/b.xml", Response::ok(kCatalogueB, "application/xml"));
        // Each line of the list is a catalogue address, "=" and the path of its site. The
        // addresses come from the running server, so the file cannot be a fixed text.
        WriteBytes(PadDocCaption + "pois.txt", ("[POI]\r\n" + CatalogueA() + "=" + SiteA() + "\r\n" + CatalogueB() +
                                                "=" + SiteB() + "\r\n")
                                                   .toUtf8());
        platform::InstallPasswordStore(SitePasswordUse(), platform::MakeMemoryPasswordStore());
        // The window restores the last choice from these settings when it opens. Left over from an
        // earlier test, they would select rows before the test does.
        for (const char *key : {"XMLFile", "Map", "Group", "POIsFile"})
            WriteMyProfileString("InstallPOI", key, "");
        auto pois = std::make_unique<POIsServices>(state, services);
        poisService = pois.get();
        services.POIs.replace(std::move(pois));
    }
    // Takes the store out and clears the data folder's path, both of them global, before the
    // fixture's folder is removed.
    void TearDown() override
    {
        platform::InstallPasswordStore(SitePasswordUse(), nullptr);
        PadDocCaption.clear();
    }

    QString CatalogueA() const { return server.url("/a/a.xml"); }
    QString CatalogueB() const { return server.url("/b/b.xml"); }
    QString SiteA() const { return server.url("/a/"); }
    QString SiteB() const { return server.url("/b/"); }
    // The site path joined with the set's address, without a second slash. It is the section name
    // in the chosen-sets file, where the space stays as it is.
    QString CamsA() const { return SiteA() + "sets/Speed cams.ov2"; }
    // The "?" comes back for a missing key or section, which tells it apart from a key with an
    // empty value.
    QString Chosen(const QString &section, const char *key) const
    {
        return GetMyPrivateProfileStringANSI(section, key, "?", ChosenSetsFile());
    }

    std::unique_ptr<TFormInstallPOI> Open() { return std::make_unique<TFormInstallPOI>(state, services); }
    // Selects the catalogue, then the map, group and set named (empty: the
    // step's own first choice).
    static void Choose(TFormInstallPOI &form, const QString &catalogue, const QString &map = QString(),
                       const QString &group = QString(), const QString &set = QString())
    {
        // Each choice fills the lists after it, so the order catalogue, map, group, set must be
        // kept. The catalogue is fetched within this call, and the lists are ready when it
        // returns.
        form.ListBox1->setCurrentRow(RowOf(form.ListBox1, catalogue));
        if (!map.isEmpty())
            form.ListBox2->setCurrentRow(RowOf(form.ListBox2, map));
        if (!group.isEmpty())
            form.ListBox3->setCurrentRow(RowOf(form.ListBox3, group));
        if (!set.isEmpty())
            form.CheckListBox1->setCurrentRow(RowOf(form.CheckListBox1, set));
    }
    static void Tick(QListWidget *list, const QString &text, bool on)
    {
        // Changing the check state sets off the same handling as a click on the box, including the
        // question for a login.
        list->item(RowOf(list, text))->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    QTemporaryDir dir{TestHome() + "/chooser-XXXXXX"};
    FakePollingTimers timers;
    TestHttpServer server;
    ScriptedDialogs dialogs;
    FormVexaState state;
    Services services;
    POIsServices *poisService = nullptr;
};

TEST_F(FormInstallPOITest, ASelectedSetIsRecordedUntickedATickedOneWithItsDetails)
{
    auto form = Open();
    EXPECT_THAT(Rows(form->ListBox1), ElementsAre(CatalogueA(), CatalogueB()));
    EXPECT_FALSE(form->Button2->isEnabled()) << "no catalogue yet";
    Choose(*form, CatalogueA());
    EXPECT_TRUE(form->Button2->isEnabled());
    // Maps are listed by name and not in catalogue order: Belgium comes last in the catalogue and
    // first here.
    EXPECT_THAT(Rows(form->ListBox2), ElementsAre("Belgium", "Netherlands"));
    EXPECT_EQ(form->ListBox2->currentRow(), 0) << "the first map and group follow";
    // Belgium is selected by itself as the first map, and its one set follows without another
    // choice.
    EXPECT_THAT(Rows(form->CheckListBox1), ElementsAre("Cafes"));

    Choose(*form, CatalogueA(), "Netherlands", "[All]", "Speed cams");
    // Within a map the sets keep the order of the catalogue; sorted by name, "Members only" would
    // come first.
    EXPECT_THAT(Rows(form->CheckListBox1), ElementsAre("Speed cams", "Members only"));
    // Holds the map of each set, row for row beside the set list, and its current row moves along
    // with the selected set.
    EXPECT_THAT(Rows(form->ListBox6), ElementsAre("Netherlands", "Netherlands"));
    EXPECT_EQ(form->ListBox6->currentRow(), 0);
    EXPECT_EQ(form->Label7->text(), "Fixed cameras.");
    // Selecting is enough to write the section, with Download at 0; the tick then turns it to 1.
    EXPECT_EQ(Chosen(CamsA(), "Download"), "0");
    EXPECT_EQ(Chosen(CamsA(), "Site"), SiteA());
    EXPECT_TRUE(form->CheckListBox2->count() == 0);

    Tick(form->CheckListBox1, "Speed cams", true);
    EXPECT_EQ(Chosen(CamsA(), "Download"), "1");
    // The name of the image file is encoded character by character, "cams" to "%63%61%6D%73",
    // while folder and extension stay. The query address is joined to the site and not encoded.
    EXPECT_EQ(Chosen(CamsA(), "Image"), SiteA() + "sets/%63%61%6D%73.bmp");
    EXPECT_EQ(Chosen(CamsA(), "Query"), SiteA() + "count?set=cams");
    EXPECT_EQ(Chosen(CamsA(), "FileName"), "%53%70%65%65%64%20%63%61%6D%73.ov2");
    EXPECT_EQ(Chosen(CamsA(), "DisplayName"), "Speed cams.ov2");
    EXPECT_THAT(Rows(form->CheckListBox2), ElementsAre("Speed cams.ov2 (" + SiteA() + ")"));
    // Runs parallel to the complete selection and adds the set's address after a no-break space,
    // so a row can be traced back to its section.
    EXPECT_THAT(Rows(form->ListBox4), ElementsAre("Speed cams.ov2 (" + SiteA() + ")" + QChar(0x00A0) + CamsA()));
    EXPECT_EQ(form->Label9->text(), "(1)");
    EXPECT_EQ(form->CheckListBox2->currentRow(), 0) << "the ticked set's own row";

    // Unticking in the complete selection.
    Tick(form->CheckListBox2, "Speed cams.ov2 (" + SiteA() + ")", false);
    EXPECT_EQ(Chosen(CamsA(), "Download"), "0");
    // The row disappears from the complete selection, and the box in the set list is unticked with
    // it, so the two lists agree.
    EXPECT_EQ(form->CheckListBox2->count(), 0);
    EXPECT_EQ(form->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(ReadBytes(ChosenSetsFile()).startsWith("[Main]\r\nDLPois=true\r\n"));
}

TEST_F(FormInstallPOITest, EqualNamesFromTwoSitesAreTwoRows)
{
    auto form = Open();
    Choose(*form, CatalogueA(), "Netherlands", "[All]", "Speed cams");
    Tick(form->CheckListBox1, "Speed cams", true);
    // Name, map and display name equal those of the first set. The site is what keeps the two
    // apart, in the row text and in the section name.
    Choose(*form, CatalogueB(), "Netherlands", "[All]", "Speed cams");
    Tick(form->CheckListBox1, "Speed cams", true);
    EXPECT_THAT(Rows(form->CheckListBox2),
                ElementsAre("Speed cams.ov2 (" + SiteA() + ")", "Speed cams.ov2 (" + SiteB() + ")"));
    EXPECT_EQ(form->Label9->text(), "(2)");
    // Takes the part after the no-break space, the set's address. It shows that the current row is
    // the one just ticked and not its namesake.
    EXPECT_EQ(form->ListBox4->item(form->CheckListBox2->currentRow())->text().section(QChar(0x00A0), 1),
              SiteB() + "b-cams.ov2");

    // Unticking B's row leaves A's set chosen.
    Tick(form->CheckListBox2, "Speed cams.ov2 (" + SiteB() + ")", false);
    EXPECT_THAT(Rows(form->CheckListBox2), ElementsAre("Speed cams.ov2 (" + SiteA() + ")"));
    EXPECT_EQ(Chosen(CamsA(), "Download"), "1");
}

TEST_F(FormInstallPOITest, ASetThatNeedsALoginAsksAtOnceAndTheLoginKeepsNoPasswordInFiles)
{
    auto form = Open();
    Choose(*form, CatalogueA(), "Netherlands", "[All]", "Members only");
    // Cancel at the password keeps the tick and writes no login.
    dialogs.expectInput("rider").expectSecret("", false);
    Tick(form->CheckListBox1, "Members only", true);
    // The section name keeps "%username%" as written, so the login does not show up in the
    // chosen-sets file.
    const QString members = SiteA() + "sets/%username%/members.ov2";
    EXPECT_EQ(Chosen(members, "Download"), "1");
    // The user name had been typed, but it is not kept without its password.
    EXPECT_EQ(SiteUserName(SiteA()), "");
    EXPECT_EQ(form->CheckListBox1->item(1)->checkState(), Qt::Checked);

    // The login button: the user name proposed, the password never.
    dialogs.expectInput(" rider ").expectSecret(" s3cret ");
    // The spaces around both answers are dropped before they are stored.
    form->Button3Click();
    EXPECT_EQ(SiteUserName(SiteA()), "rider");
    EXPECT_EQ(SitePassword(SiteA()), "s3cret");
    dialogs.expectInput("rider").expectSecret("new");
    form->Button3Click();
    // Each entry is the prompt, followed for the user name by "=" and the proposed text. The first
    // two proposals are empty because the cancelled login stored nothing, and the third offers
    // "rider". The password prompts propose nothing.
    EXPECT_THAT(dialogs.inputsShown(),
                ElementsAre("Enter your user name:=", "secret:Enter your password:", "Enter your user name:=",
                            "secret:Enter your password:", "Enter your user name:=rider",
                            "secret:Enter your password:"));
    EXPECT_FALSE(ReadBytes(SiteLoginsFile()).contains("s3cret"));
    EXPECT_FALSE(ReadBytes(SiteLoginsFile()).contains("new"));

    // With a login, a tick asks nothing.
    Tick(form->CheckListBox1, "Members only", false);
    // No answer is scripted for this tick, since the stored login is to be used without asking.
    Tick(form->CheckListBox1, "Members only", true);
}

TEST_F(FormInstallPOITest, PasswordsOfTheEarlierFormLeaveLoginVxaWhenTheWindowOpens)
{
    // A login file of the earlier form, with the password in plain text under "[WW]".
    WriteBytes(SiteLoginsFile(), ("[LN]\r\n" + SiteA() + "=rider\r\n[WW]\r\n" + SiteA() + "=plain\r\n").toUtf8());
    auto form = Open();
    // Checked before SitePassword is called, because that call moves old passwords as well. At
    // this point the opening of the window is what has moved them.
    EXPECT_FALSE(ReadBytes(SiteLoginsFile()).contains("plain"));
    EXPECT_FALSE(ReadBytes(SiteLoginsFile()).contains("[WW]"));
    EXPECT_EQ(SitePassword(SiteA()), "plain");
}

TEST_F(FormInstallPOITest, ClearAllThenASelectionKeepsMain)
{
    auto form = Open();
    Choose(*form, CatalogueA(), "Netherlands", "[All]", "Speed cams");
    Tick(form->CheckListBox1, "Speed cams", true);
    // A No must leave the complete selection as it was.
    dialogs.expectMessage("Are you sure you want to remove the selected points of interest?", MsgBox::IdNo);
    form->BitBtn1Click();
    EXPECT_EQ(form->CheckListBox2->count(), 1);

    dialogs.expectMessage("Are you sure you want to remove the selected points of interest?", MsgBox::IdYes);
    form->BitBtn1Click();
    EXPECT_EQ(form->CheckListBox2->count(), 0);
    EXPECT_EQ(form->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    // The set is still the selected row after clearing, so it is recorded again, unticked, behind
    // the "[Main]" that clearing kept.
    EXPECT_EQ(Chosen(CamsA(), "Download"), "0") << "the selected set written again";
    form->CheckListBox1->setCurrentRow(1);
    // Destroys the first window before the file is read, so what is compared below is the state it
    // left behind.
    form.reset();

    // The next opening leaves the file's addresses alone.
    const QByteArray before = ReadBytes(ChosenSetsFile());
    // If "[Main]" were missing, the next opening would take the file for the earlier layout and
    // rewrite the addresses.
    EXPECT_TRUE(before.startsWith("[Main]\r\nDLPois=true\r\n[" + CamsA().toUtf8() + "]"));
    form = Open();
    EXPECT_EQ(ReadBytes(ChosenSetsFile()), before);
}

TEST_F(FormInstallPOITest, TheChoiceComesBackOnReopeningFromTheLocalCopy)
{
    auto form = Open();
    Choose(*form, CatalogueA(), "Netherlands", "cams", "Members only");
    // Closing the window is what saves catalogue, map, group and set to the settings.
    form->reject();
    EXPECT_EQ(GetMyProfileString("InstallPOI", "XMLFile", ""), CatalogueA());
    EXPECT_EQ(GetMyProfileString("InstallPOI", "POIsFile", ""), "Members only");
    form.reset();
    // The number of requests so far; reopening must not add to it, and Update must.
    const int fetched = int(server.requestsFor("/a/a.xml").size());

    form = Open();
    EXPECT_EQ(form->ListBox1->currentRow(), 0);
    EXPECT_EQ(form->ListBox2->currentItem()->text(), "Netherlands");
    EXPECT_EQ(form->ListBox3->currentItem()->text(), "cams");
    EXPECT_EQ(form->CheckListBox1->currentItem()->text(), "Members only");
    EXPECT_EQ(int(server.requestsFor("/a/a.xml").size()), fetched) << "the local copy serves";

    // Update fetches it again.
    form->Button8->click();
    EXPECT_GT(int(server.requestsFor("/a/a.xml").size()), fetched);
}

TEST_F(FormInstallPOITest, ASavedCatalogueNoLongerListedLeavesTheListsEmpty)
{
    // The saved address is not in the catalogue list, so there is no row to restore. The saved map
    // must then not be applied either, and nothing is fetched.
    WriteMyProfileString("InstallPOI", "XMLFile", server.url("/gone.xml"));
    WriteMyProfileString("InstallPOI", "Map", "Netherlands");
    auto form = Open();
    EXPECT_EQ(form->ListBox1->currentRow(), -1);
    for (const QListWidget *list : {form->ListBox2, form->ListBox3, form->CheckListBox1, form->ListBox6})
        EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FormInstallPOITest, ASecondCatalogueChoiceWaitsForTheFirst)
{
    Response slow = Response::ok(kCatalogueA, "application/xml");
    // The catalogue has some 630 bytes, which makes ten pieces of 64 bytes at most, 20 ms apart.
    // That keeps the fetch going long enough for the second choice to fall into it.
    slow.pieceSize = 64;
    slow.pieceDelayMs = 20;
    server.route("/a/a.xml", slow);
    auto form = Open();
    // A start value that currentRow cannot return, as -1 already means no selection. It would show
    // that the timer had not run.
    int chosenDuring = -2;
    // A timer of 0 ms fires as soon as events are handled, which first happens while Choose waits
    // for the download. The second choice is thus made in the middle of the first.
    QTimer::singleShot(0, form.get(), [&] {
        form->ListBox1->setCurrentRow(1);
        chosenDuring = form->ListBox1->currentRow();
    });
    Choose(*form, CatalogueA());
    // The row is back at 0 by the time setCurrentRow returns, so the list keeps showing the
    // catalogue that is being fetched.
    EXPECT_EQ(chosenDuring, 0) << "the choice went back";
    EXPECT_EQ(form->ListBox1->currentRow(), 0);
    EXPECT_TRUE(server.requestsFor("/b/b.xml").isEmpty());
    EXPECT_THAT(Rows(form->ListBox2), ElementsAre("Belgium", "Netherlands"));
}

TEST_F(FormInstallPOITest, CataloguesAreAddedRemovedOpenedAndShown)
{
    auto form = Open();
    // The spaces around the address are dropped. The site proposed next is the address up to its
    // last slash, and the shorter path typed here replaces it.
    dialogs.expectInput(" https://c.example/pois/c.xml ").expectInput("https://c.example/");
    form->Button4Click();
    EXPECT_THAT(dialogs.inputsShown(),
                ElementsAre("Enter the full internet path incl. the XLM file name:=https://",
                            "Enter the site path:=https://c.example/pois/"));
    EXPECT_THAT(Rows(form->ListBox1), ElementsAre(CatalogueA(), CatalogueB(), "https://c.example/pois/c.xml"));
    // Cancelling at the first question ends the command, so there is no second one for the site.
    dialogs.expectInput("", false);
    form->Button4Click();

    Choose(*form, CatalogueA());
    // Opens the web page of the catalogue's site; the next button opens the local copy of the
    // catalogue, which lies in the data folder under its own file name.
    form->Button2Click();
    form->Button6Click();
    EXPECT_EQ(services.MainWindow->calls.filter("Open"),
              QStringList({"OpenWebAddress(" + SiteA() + ")", "OpenLocalFile(" + PadDocCaption + "a.xml)"}));

    dialogs.expectMessage("Are you sure you want to remove the selected XML file from the list?", MsgBox::IdYes);
    form->Button5Click();
    // After the removal no catalogue is selected: the lists that depend on it are emptied, the
    // remove button goes off, and the line is gone from "pois.txt".
    EXPECT_THAT(Rows(form->ListBox1), ElementsAre(CatalogueB(), "https://c.example/pois/c.xml"));
    EXPECT_EQ(form->ListBox2->count(), 0);
    EXPECT_FALSE(form->Button5->isEnabled());
    EXPECT_FALSE(ReadBytes(PadDocCaption + "pois.txt").contains("/a/a.xml"));
}

// The installation run sees LabelTomTom's Tag 1 and the registered
// controls, which it may switch off; the window shows what it left.
class InstallingPOIs : public POIsServices
{
public:
    using POIsServices::POIsServices;
    // Runs in place of the installation. It must be set before the install button is clicked,
    // because calling an empty std::function throws.
    std::function<void()> during;
    void POIsInstalleren() override
    {
        record("POIsInstalleren");
        during();
    }
};

TEST_F(FormInstallPOITest, InstallHandsOverWithTheWindowsControls)
{
    auto installing = std::make_unique<InstallingPOIs>(state, services);
    // The services take over ownership, so a plain pointer is kept for the test. The replacement
    // has to come before the window opens, since the window registers its controls with the
    // service it finds then.
    InstallingPOIs *pois = installing.get();
    services.POIs.replace(std::move(installing));
    auto form = Open();
    POIInstallationControls *controls = pois->InstallationControls();
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->ListBoxes.size(), 3);
    EXPECT_EQ(controls->PushButtons.size(), 8);
    EXPECT_EQ(controls->Panels.size(), 2);
    int tagDuring = -1;
    // Acts as the installation run. Switching off a StateControl does not reach the window by
    // itself; ApplyControlStates carries it over to the widgets.
    pois->during = [&] {
        tagDuring = state.LabelTomTom.Tag;
        for (StateControl *list : controls->ListBoxes)
            list->Enabled = false;
        form->ApplyControlStates();
        EXPECT_FALSE(form->ListBox1->isEnabled());
        // Switched on again without being applied, so the list can be enabled after the run only
        // if the window applies the states once more itself.
        for (StateControl *list : controls->ListBoxes)
            list->Enabled = true;
    };
    form->Button7->click();
    EXPECT_EQ(tagDuring, 1);
    // The mark lasts as long as the installation and is taken back when the run returns.
    EXPECT_EQ(state.LabelTomTom.Tag, 0);
    EXPECT_TRUE(form->ListBox1->isEnabled());
    form->reject();
    // Closing the window withdraws the registration, so the service keeps no pointers to controls
    // that no longer exist.
    EXPECT_EQ(pois->InstallationControls(), nullptr);
}

// The search finds the TomTom whose marker lies on a simulated drive.
class DriveSearch : public ServicesNavigator
{
public:
    // Keeps a reference and no copy, so the drives must exist whenever a search is made.
    explicit DriveSearch(const SimulatedDrives &drives) : drives_(drives) {}
    // Ignores the five switches. The answer is "E:" when the marker file is on the drive and an
    // empty text when there is no navigator.
    QString ZoekTomTom(bool, bool, bool, bool, bool) override
    {
        return QFileInfo::exists(drives_.root(u'E') + "/ttgo.bif") ? QStringLiteral("E:") : QString();
    }
    // 0 stands for the TomTom family, so the install command takes the TomTom road.
    int CurrentGarminMode() override { return 0; }

private:
    const SimulatedDrives &drives_;
};

TEST_F(FormInstallPOITest, TheInstallCommandOpensTheChooserAndASecondOneRaisesIt)
{
    SimulatedDrives drives;
    drives.add(u'E');
    drives.tomTomMarker(u'E', true);
    services.Navigator.replace(std::make_unique<DriveSearch>(drives));
    TransferServices transfer(state, services);
    QString targetSeen;
    int opened = 0;
    // The function runs while the chooser is open, which is the moment to give the command a
    // second time. One window is scripted, and the count must stay at 1.
    dialogs.expectModal("FormInstallPOI", [&](QObject *o) {
        auto *form = static_cast<TFormInstallPOI *>(o);
        ++opened;
        targetSeen = state.LabelTomTom.Caption;
        EXPECT_TRUE(services.POIs->FormInstallPOIShown());
        form->show();
        transfer.M_TomTom_POI_InstallClick(nullptr); // raises this window, opens no second one
        EXPECT_TRUE(form->isVisible());
        form->reject();
        return 0;
    });
    transfer.M_TomTom_POI_InstallClick(nullptr);
    EXPECT_EQ(opened, 1);
    // While the chooser is open the label holds the drive found, as a root path with its
    // backslash. It is empty again after closing.
    EXPECT_EQ(targetSeen, "E:\\");
    EXPECT_FALSE(services.POIs->FormInstallPOIShown());
    EXPECT_EQ(state.LabelTomTom.Caption, "");
}

TEST_F(FormInstallPOITest, WithoutANavigatorTheChoiceOfAFolderComesFirst)
{
    SimulatedDrives drives;
    // No drive was added, so the search comes back empty and the command has to ask for a folder.
    services.Navigator.replace(std::make_unique<DriveSearch>(drives));
    TransferServices transfer(state, services);
    const QString folder = dir.path() + "/mine/";
    // The folder and the kind of target chosen last time. The "2" must come back as the second
    // radio button already checked, so that OK alone is enough.
    WriteMyProfileString("InstallPOI", "Path", folder);
    WriteMyProfileString("InstallPOI", "DownLoadTo", "2");
    QString targetSeen;
    // The folder question is scripted before the chooser, in the order in which the command opens
    // them.
    dialogs.expectModal("FormSavePOIsTo", [&](QObject *o) {
        auto *choice = static_cast<TFormSavePOIsTo *>(o);
        EXPECT_TRUE(choice->RadioButton2->isChecked());
        choice->Button1Click();
        return choice->result();
    });
    dialogs.expectModal("FormInstallPOI", [&](QObject *o) {
        targetSeen = state.LabelTomTom.Caption;
        static_cast<TFormInstallPOI *>(o)->reject();
        return 0;
    });
    transfer.M_TomTom_POI_InstallClick(nullptr);
    // The "*" in front marks a folder of the rider's choice, as opposed to a drive such as "E:\".
    EXPECT_EQ(targetSeen, "*" + folder);
    EXPECT_EQ(state.LabelCopyPOI.Tag, 1);
    EXPECT_TRUE(dialogs.allConsumed());

    // No: the chooser does not open.
    dialogs.expectModal("FormSavePOIsTo", [](QObject *o) {
        // One window is scripted for this round, so the chooser must stay closed. Tag and target
        // are then back at their resting values.
        static_cast<TFormSavePOIsTo *>(o)->Button2->click();
        return 0;
    });
    transfer.M_TomTom_POI_InstallClick(nullptr);
    EXPECT_EQ(state.LabelCopyPOI.Tag, 0);
    EXPECT_EQ(state.LabelTomTom.Caption, "");
}

// The whole road as a rider takes it: the catalogue list against the
// stand-in data server (the shipped list, and one whose catalogue was added
// without a site, whose addresses are then taken against the catalogue's own
// address), the real navigator service over a simulated TomTom drive with a
// Garmin over MTP beside it and the TomTom family chosen, the chooser for
// that family, the set downloaded and installed into the drive's current map
// folder.
TEST_F(FormInstallPOITest, AStandInSetGoesIntoTheTomTomDrivesCurrentMapWithAGarminBeside)
{
    TestHttpServer standIn;
    standIn.serveFolder("/", VEXA_SERVER_FOLDER);
    // The base address of the data server, set before a chooser opens. With either list the
    // catalogue has to appear under this server's address.
    state.lblInternetPagina.Caption = standIn.url("/krux/");
    const QString catalogue = standIn.url("/krux/poi/vexa-pois.xml");
    SimulatedDrives drives;
    drives.add(u'E', "label=GO");
    // The marker names Europe as the current map. Asia is a map folder too and is there to show
    // that the set does not go into it.
    drives.tomTomMarker(u'E', true, "TomTom GO", "CurrentMap=Europe\r\n");
    drives.file(u'E', "Europe/cline.dat");
    drives.file(u'E', "Asia/cline.dat");
    SimulatedMtpDevices mtp;
    // A second navigator of another family beside the drive. With its GPX and POI folders present
    // it could be taken as a target.
    const QString garmin = mtp.addDevice("garmin", "usb#vid_091e&pid_2555&mtp#road#", "zumo Road",
                                         {"Internal Storage"}, "Garmin");
    mtp.addFolder(garmin, "Internal Storage/Garmin/GPX");
    mtp.addFolder(garmin, "Internal Storage/Garmin/POI");
    // The navigator service of the program itself, given a folder on disk in place of real MTP
    // devices.
    services.Navigator.replace(std::make_unique<PortableDeviceServices>(
        state, services, std::make_unique<FolderPortableBackend>(mtp.root())));
    WriteMyProfileString("Main", "Nav4Only", "0");
    state.DefaultMode = 0;
    state.BusyOpeningApp = 0;
    // Raised for the one call below and lowered straight after, so that the later commands do not
    // count as the check after the start.
    state.CheckAfterStartUp = 1;
    services.Navigator->DeviceAttached(QString(), QString()); // the check after the start
    state.CheckAfterStartUp = 0;
    // Asserted and not just expected, because the rest of the test means nothing when the Garmin
    // has been chosen.
    ASSERT_EQ(services.Navigator->CurrentGarminMode(), 0) << "the TomTom family stays chosen";

    const QByteArray served = ReadBytes(VEXA_SERVER_FOLDER "/krux/poi/sets/vexa-speedcams.ov2");
    // Without this, an empty read on both sides would pass as a correct installation.
    ASSERT_FALSE(served.isEmpty());
    // The file takes its name on the drive from the set's description and not from
    // "vexa-speedcams.ov2" on the server.
    const QString installed = drives.root(u'E') + "/Europe/Vexa speed cameras.ov2";
    // The second list leaves the part after "=" empty, so relative set addresses have to be
    // resolved against the catalogue's own address.
    const struct
    {
        const char *why;
        QByteArray list;
    } lists[] = {
        {"the shipped list", ReadBytes(VEXA_DATA_FOLDER "/pois.txt")},
        {"a catalogue added without a site", "[POI]\r\n" + catalogue.toUtf8() + "=\r\n"},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.why);
        WriteBytes(PadDocCaption + "pois.txt", l.list);
        // Both the choice and the installed file of the first round are removed, or the second
        // round could pass on what the first one left.
        QFile::remove(ChosenSetsFile());
        QFile::remove(installed);
        TransferServices transfer(state, services);
        QString title;
        dialogs.expectModal("FormInstallPOI", [&](QObject *o) {
            auto *form = static_cast<TFormInstallPOI *>(o);
            title = form->windowTitle();
            EXPECT_EQ(Rows(form->ListBox1), QStringList{catalogue});
            Choose(*form, catalogue, "Netherlands", "[All]", "Vexa speed cameras");
            Tick(form->CheckListBox1, "Vexa speed cameras", true);
            // Downloads and installs while the chooser is still open, so the message scripted
            // below appears inside this modal call.
            form->Button7Click();
            form->reject();
            return 0;
        });
        dialogs.expectMessage("Successful: 1", MsgBox::IdNo);
        transfer.M_TomTom_POI_InstallClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
        // The title shows which family the chooser was opened for.
        EXPECT_FALSE(title.contains("Garmin")) << title.toStdString();
        EXPECT_EQ(ReadBytes(installed), served);
        // The icon comes along under the same new name, unchanged byte for byte.
        EXPECT_EQ(ReadBytes(drives.root(u'E') + "/Europe/Vexa speed cameras.bmp"),
                  ReadBytes(VEXA_SERVER_FOLDER "/krux/poi/sets/vexa-speedcams.bmp"));
        EXPECT_FALSE(QFileInfo::exists(drives.root(u'E') + "/Asia/Vexa speed cameras.ov2"));
    }
}

} // namespace

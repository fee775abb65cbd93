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

#include "AppGlobals.h"
#include "Dialogs.h"
#include "OsWrappers.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class StandInPage final : public FieldPage
{
public:
    explicit StandInPage(QWidget *host) : view_(new QWidget(host)) {}
    QWidget *view() override { return view_; }
    bool load(const QString &) override { return true; }
    bool mySetFieldValue(const QString &name, const QString &text) override
    {
        fields[name] = text;
        return true;
    }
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
        nav = standIns.navigator;
        files = standIns.routeFiles;
        RegisterFieldPageFactory([this](QWidget *host, const FieldPageRequest &request) {
            auto page = std::make_unique<StandInPage>(host);
            pages[request.name] = page.get();
            return page;
        });
        WriteMyProfileString("Library", "UseProfileFolders", "0");
        WriteMyProfileString("Google", "ChainCountry", "NL");
        for (const char *file : {"routes/Brenner.itn", "routes/Abruzzo.gpx", "routes/Bretagne.itn",
                                 "routes/cobra.ov2", "routes/zebra.kml"})
            WriteBytes(dir.path() + "/" + file, "x");
        WriteBytes(PadDocCaption + "LibFolders.vxa", (dir.path() + "/routes/").toUtf8());
        // No website: the base is empty.
        WriteMyProfileString("Library", "Web", "0");
    }
    void TearDown() override
    {
        RegisterFieldPageFactory({});
        for (const char *key : {"Web", "Computer", "Device", "ActiveTab", "RoutesPreviewForce", "UseProfileFolders"})
            WriteMyProfileString("Library", key, "");
        WriteMyProfileString("Options", "SearchFromLeft", "0");
        PadDocCaption.clear();
    }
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
    static void Select(TFormLibrary &form, const QList<int> &rows)
    {
        form.ListView1->clearSelection();
        for (int row : rows)
            form.ListView1->topLevelItem(row)->setSelected(true);
    }

    QTemporaryDir dir{TestHome() + "/formlibrary-XXXXXX"};
    FormVexaState state;
    Services services;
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
    EXPECT_TRUE(form->CheckBoxes[1]->isChecked());
    // No navigator: the device source is off.
    EXPECT_FALSE(form->CheckBoxes[2]->isEnabled());
    EXPECT_FALSE(form->Button3->isEnabled());
    // No website: its source and the display button stay disabled.
    EXPECT_FALSE(form->CheckBoxes[0]->isEnabled());
    EXPECT_EQ(Names(*form), (QStringList{"Abruzzo", "Brenner", "Bretagne", "cobra", "zebra"}));
    EXPECT_EQ(form->lblCom->text(), "5");
    EXPECT_EQ(form->ListView1->headerItem()->text(1), "Name   \\/");
    EXPECT_EQ(form->ListView1->headerItem()->text(3), "Source");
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
    const Case cases[] = {
        {"3", "NL", "0", 2}, {"1", "NL", "0", 1}, {"2", "", "0", 2}, {"2", "NL", "1", 3}, {"4", "NL", "0", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.activeTab << c.chainCountry << c.force);
        WriteMyProfileString("Library", "ActiveTab", c.activeTab);
        WriteMyProfileString("Google", "ChainCountry", c.chainCountry);
        WriteMyProfileString("Library", "RoutesPreviewForce", c.force);
        TFormLibrary form(state, services);
        EXPECT_EQ(form.PageControl1->currentIndex(), c.page);
        EXPECT_EQ(GetMyProfileString("Library", "RoutesPreviewForce", "?"), "0");
    }
}

TEST_F(FormLibraryTest, SortingTheSameColumnTwiceReverses)
{
    auto form = Open();
    Select(*form, {1});
    form->ColumnClick(1);
    EXPECT_EQ(Names(*form), (QStringList{"zebra", "cobra", "Bretagne", "Brenner", "Abruzzo"}));
    EXPECT_EQ(form->ListView1->headerItem()->text(1), "Name   /\\");
    // The selection follows its row.
    EXPECT_EQ(form->SelectedRows(), QList<int>{3});
    form->ColumnClick(4);
    EXPECT_EQ(Names(*form).first(), "Abruzzo");
    EXPECT_EQ(form->ListView1->headerItem()->text(4), "Type   \\/");
    EXPECT_EQ(form->ListView1->headerItem()->text(1), "Name");
    form->ColumnClick(0);
    EXPECT_EQ(form->library.sortTag, 4);
}

TEST_F(FormLibraryTest, TypeToSearchWithoutWrap)
{
    auto form = Open();
    form->ListView1->setFocus();
    QTest::keyClick(form->ListView1, Qt::Key_B);
    EXPECT_FALSE(form->SearchPanel->isHidden());
    EXPECT_EQ(form->Edit1->text(), "b");
    EXPECT_TRUE(form->SelectedRows().isEmpty());
    QTest::keyClick(form->Edit1, Qt::Key_R);
    // "br" anywhere in the name: Abruzzo, Brenner, Bretagne, cobra, zebra.
    EXPECT_EQ(form->SelectedRows(), QList<int>{0});
    for (int expected : {1, 2, 3, 4, 4}) {
        form->UpDownClick(true);
        EXPECT_EQ(form->SelectedRows(), QList<int>{expected});
    }
    form->UpDownClick(false);
    EXPECT_EQ(form->SelectedRows(), QList<int>{3});
    // Only at the start of a name with search-from-left.
    form->Edit1->setText("bra");
    EXPECT_EQ(form->SelectedRows(), QList<int>{3}); // cobra
    form->SpeedButton22->setChecked(true);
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
    state.lblDevIdCaption = "phone-1";
    WriteBytes(nav->root + "/TomTom/onphone.itn", "x");
    auto form = Open();
    const int device = int(Names(*form).indexOf("onphone"));
    ASSERT_GE(device, 0);
    struct Case
    {
        QList<int> rows;
        bool open, display, copy, remove;
    };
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
    form->DeviceChange();
    EXPECT_TRUE(form->CheckBoxes[2]->isEnabled());
    EXPECT_TRUE(form->Button3->isEnabled());
    EXPECT_TRUE(Names(*form).contains("cafes"));
    EXPECT_EQ(form->lblDev->text(), "1");
}

TEST_F(FormLibraryTest, OpenClosesTheWindowAndRemoveAsksFirst)
{
    auto form = Open();
    Select(*form, {0});
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdNo);
    form->SpeedButton3Click();
    EXPECT_EQ(Names(*form).size(), 5);
    dialogs.expectMessage("Are you sure you want to delete the selected file?", MsgBox::IdYes);
    form->SpeedButton3Click();
    EXPECT_EQ(Names(*form).size(), 4);
    EXPECT_EQ(form->lblCom->text(), "4");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/routes/Abruzzo.gpx"));
    EXPECT_FALSE(form->SpeedButton1->isEnabled());

    Select(*form, {0});
    form->SpeedButton1Click();
    EXPECT_EQ(files->calls, QStringList{"BestandOpenenInTab(" + dir.path() + "/routes/Brenner.itn)"});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(state.LibActive, 0);
}

TEST_F(FormLibraryTest, ClosingCleansUpAndWritesTheTicks)
{
    WriteBytes(PadDocCaption + "KNPT1.txt", "x");
    WriteBytes(PadDocCaption + "KNPTabc.txt", "x");
    WriteBytes(PadDocCaption + "keep.txt", "x");
    auto form = Open();
    form->CheckBoxes[1]->setChecked(false);
    form->CheckBoxClick(2);
    EXPECT_TRUE(Names(*form).isEmpty());
    form->reject();
    EXPECT_EQ(state.LibActive, 0);
    EXPECT_EQ(FolderEntries(PadDocCaption).filter("KNPT"), QStringList{});
    EXPECT_TRUE(QFileInfo::exists(PadDocCaption + "keep.txt"));
    EXPECT_EQ(GetMyProfileString("Library", "Computer", ""), "0");
    EXPECT_EQ(GetMyProfileString("Library", "Web", ""), "0");
    EXPECT_EQ(GetMyProfileString("Library", "Device", ""), "1");
}

TEST_F(FormLibraryTest, ThePreviewPagesFailureIsReported)
{
    auto form = Open();
    ASSERT_TRUE(pages.contains("ChromiumPreview"));
    pages["ChromiumPreview"]->fields["error"] = "1";
    dialogs.expectMessage("Failed to obtain directions.", MsgBox::IdOk);
    form->Timer2Timer();
    EXPECT_EQ(pages["ChromiumPreview"]->fields["error"], "");
    form->Timer2Timer();
}

TEST_F(FormLibraryTest, PortableModeHasNoComputerSource)
{
    RemovableDevice = 1;
    auto form = Open();
    RemovableDevice = 0;
    EXPECT_FALSE(form->CheckBoxes[1]->isEnabled());
    EXPECT_FALSE(form->Button2a->isEnabled());
    EXPECT_TRUE(Names(*form).isEmpty());
}

TEST_F(FormLibraryTest, TheFolderDialog)
{
    WriteMyProfileString("Library", "UseProfileFolders", "1");
    WriteBytes(PadDocCaption + "LibFolders.vxa", "");
    auto form = Open();
    const QString home = SpecialDirectory(Csidl::Profile);
    dialogs.expectModal("FormLibraryComputer", [&](QObject *o) {
        auto *d = static_cast<TFormLibraryComputer *>(o);
        EXPECT_EQ(d->ListBox1->count(), 1);
        EXPECT_FALSE(d->Button4->isEnabled());
        // The home folder itself is not added; another folder twice is.
        dialogs.expectFolder(home).expectFolder(dir.path() + "/routes").expectFolder(dir.path() + "/routes");
        d->Button2Click();
        d->Button2Click();
        d->Button2Click();
        EXPECT_EQ(d->ListBox1->count(), 3);
        // Removing the profile entry: UseProfileFolders "0", the others stay.
        d->ListBox1->setCurrentRow(0);
        dialogs.expectMessage(": " + QDir(home).dirName() + "?", MsgBox::IdYes);
        d->Button3Click();
        EXPECT_EQ(GetMyProfileString("Library", "UseProfileFolders", ""), "0");
        EXPECT_TRUE(d->Button4->isEnabled());
        return 0;
    });
    form->Button2aClick();
    EXPECT_EQ(ReadLibraryFile(PadDocCaption + "LibFolders.vxa"),
              (QStringList{dir.path() + "/routes/", dir.path() + "/routes/"}));
    // The changed folders were scanned: each file twice.
    EXPECT_EQ(form->lblCom->text(), "10");
}

} // namespace

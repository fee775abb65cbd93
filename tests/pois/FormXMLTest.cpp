// The publish window offscreen: its placeholders, the completion of the
// address field, the checks of Save in their order, the question about an
// existing catalogue, the files written beside the catalogue, and the File
// menu command that opens it.
#include "POIsServices.h"
#include "ui/FormXML.h"

#include "FileMenu.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ControlTag.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives a real TFormXML over a one-page state, with the route files replaced by a recorder that
// writes small files. Most tests open the window, fill its fields and call the handlers directly,
// then look at the fields, the recorded calls and the files in a temporary folder. Direct calls
// keep them independent of window focus, which a single test covers with real focus changes.
// Answers to message boxes and file dialogs must be queued before the click that raises them. The
// last test reaches the window through the File menu instead.
const QColor kGrey(0x80, 0x80, 0x80);
const char kQ19[] = "This file name already exists.";

// SavePOI writes the POI file and its icon as the route files would.
class PublishRouteFiles : public ServicesRouteFiles
{
public:
    // Goes into both files written, so changing it between two saves shows whether a file was
    // written again or left alone.
    QByteArray content = "points";
    bool SavePOI(const QString &file, bool forceImage) override
    {
        // Ends up in calls as text such as "SavePOI(path, false)", which the tests compare
        // literally.
        record("SavePOI", file, forceImage);
        WriteBytes(file, content);
        // Cuts four characters, so the name must have a three-letter ending: cams.ov2 gives
        // cams.bmp.
        WriteBytes(file.left(file.size() - 4) + ".bmp", "icon of " + content);
        return true;
    }
};

class FormXMLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PadDocCaption = dir.path() + "/";
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        // The same name serves as tab caption and as file base name, so the tests expect "Speed
        // cams" in the title field as well as in the proposed Speed cams.xml.
        state.PageControl1.Pages[0].Caption = "Speed cams";
        state.PageControl1.ActivePageIndex = 0;
        state.SetDocumentBaseName(doc, dir.filePath("Speed cams"));
        auto files = std::make_unique<PublishRouteFiles>();
        // Kept for the tests to change content and read calls; services takes ownership in the
        // next step.
        routeFiles = files.get();
        services.RouteFiles.replace(std::move(files));
    }
    // PadDocCaption is global and would otherwise keep pointing to a folder that is removed with
    // the fixture.
    void TearDown() override { PadDocCaption.clear(); }

    std::unique_ptr<TFormXML> Open()
    {
        // Shown without exec, so control returns to the test while the window is open; isVisible
        // on its fields means something only once it is shown.
        auto form = std::make_unique<TFormXML>(state, services);
        form->show();
        return form;
    }
    // Fields that pass every check; the catalogue goes to catalogue.
    void FillValid(TFormXML &form, const QString &catalogue)
    {
        form.Edit4->setText("https://h/pois/cams.ov2");
        form.Edit5->setText("France");
        form.Edit6->setText("https://h/img/logo.bmp");
        form.Edit7->setText(catalogue);
    }
    // Counts since the list was last cleared; tests that loop over a table clear it after each
    // row.
    int Beeps() const { return int(services.MainWindow->calls.count("Beep()")); }
    QStringList SavePOICalls() const { return routeFiles->calls.filter("SavePOI"); }
    static QColor TextColour(const QLineEdit *field) { return field->palette().color(QPalette::Text); }

    QTemporaryDir dir{TestHome() + "/publish-XXXXXX"};
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    PublishRouteFiles *routeFiles = nullptr;
    ScriptedDialogs dialogs;
    QString catalogue = dir.filePath("catalogue.xml");
};

// Entering clears a placeholder and its grey; leaving with nothing but blanks puts both back. The
// three fields share the handlers Edit4Enter and Edit4Exit, which take the field as argument.
TEST_F(FormXMLTest, OpensWithTheDocumentAndGreyPlaceholders)
{
    auto form = Open();
    EXPECT_EQ(form->Edit1->text(), "Speed cams");
    EXPECT_EQ(form->Edit7->text(), dir.filePath("Speed cams.xml"));
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_FALSE(form->EditOV2->isVisible());
    EXPECT_EQ(TagOf(form->lblCreateFiles), 0);
    for (QLineEdit *field : {form->Edit4, form->Edit5, form->Edit6}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(form->Placeholder(field).startsWith("[Enter the "));
        EXPECT_EQ(field->text(), form->Placeholder(field));
        EXPECT_EQ(TextColour(field), kGrey);
        form->Edit4Enter(field);
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_NE(TextColour(field), kGrey);
        field->setText("  ");
        form->Edit4Exit(field);
        EXPECT_EQ(field->text(), form->Placeholder(field));
        EXPECT_EQ(TextColour(field), kGrey);
    }
    EXPECT_EQ(Beeps(), 0);
    EXPECT_FALSE(form->EditOV2->isVisible()) << "an empty address changes nothing else";

    form->Edit6->setText("www.h.org/logo.bmp");
    form->Edit4Exit(form->Edit6);
    EXPECT_EQ(form->Edit6->text(), "https://www.h.org/logo.bmp");
}

TEST_F(FormXMLTest, LeavingTheAddressCompletesItToAPOIFile)
{
    const struct
    {
        const char *typed;
        const char *completed;
        bool marked; // one beep and the marker
    } table[] = {
        {"www.h.org/pois/cams", "https://www.h.org/pois/cams.ov2", true},
        {" https://h/a.GPI ", "https://h/a.ov2", true},
        {"https://h/a.txt", "https://h/a.ov2", true},
        {"https://h/a", "https://h/a.ov2", true},
        {"https://h/a.Ov2 ", "https://h/a.Ov2 ", false},
        {"www.h.org/x.ov2", "https://www.h.org/x.ov2", false},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.typed);
        auto form = Open();
        // Measured before the marker appears, as the field gives up exactly the marker's width to
        // make room for it.
        const int width = form->Edit4->width();
        form->Edit4Enter(form->Edit4);
        form->Edit4->setText(row.typed);
        form->Edit4Exit(form->Edit4);
        EXPECT_EQ(form->Edit4->text(), row.completed);
        EXPECT_EQ(Beeps(), row.marked ? 1 : 0);
        EXPECT_EQ(form->EditOV2->isVisible(), row.marked);
        if (row.marked) {
            EXPECT_EQ(form->Edit4->width(), width - form->EditOV2->width());
            EXPECT_EQ(form->focusWidget(), form->Edit4);
            // A second completion in the same window must not take the marker's width off again.
            form->Edit4->setText("https://h/again");
            form->Edit4Exit(form->Edit4);
            EXPECT_EQ(form->Edit4->width(), width - form->EditOV2->width()) << "narrowed once";
        }
        // The form is new for each row but services is not, so beeps would add up across the rows.
        services.MainWindow->calls.clear();
    }
}

TEST_F(FormXMLTest, TheFieldsFollowTheFocus)
{
    auto form = Open();
    form->activateWindow();
    form->Edit4->setFocus();
    // Lets pending activation and focus events arrive; the handlers are reached through them here,
    // not by direct calls.
    QApplication::processEvents();
    if (QApplication::focusWidget() != form->Edit4)
        GTEST_SKIP() << "the platform gives the window no focus";
    EXPECT_TRUE(form->Edit4->text().isEmpty()) << "entering clears the placeholder";
    form->Edit4->setText("www.h.org/cams");
    // Leaving completes the address and pulls the focus back, so the user sees the change before
    // going on.
    form->Edit5->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->Edit4->text(), "https://www.h.org/cams.ov2");
    EXPECT_EQ(QApplication::focusWidget(), form->Edit4) << "back to the completed address";
    EXPECT_TRUE(form->EditOV2->isVisible());
    form->EditOV2->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit4) << "the marker never keeps the focus";
    // The address now ends in .ov2, so leaving it a second time changes nothing, lets the focus go
    // and adds no beep.
    form->Edit5->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->Edit5);
    EXPECT_EQ(Beeps(), 1);
}

// Several rows spoil two fields at once and expect the focus on the one checked first. Together
// they show Edit7 before Edit1, Edit1 and Edit2 before Edit4, then Edit5, then Edit6. The rows
// with one change cover the kinds of bad content, among them an untouched placeholder, a wrong
// scheme, an empty host and angle brackets.
TEST_F(FormXMLTest, SaveChecksTheFieldsInOrderWithABeep)
{
    struct Change
    {
        const char *field;
        const char *text;
    };
    const struct
    {
        std::vector<Change> changes;
        const char *focus;
    } table[] = {
        {{{"Edit7", " "}, {"Edit1", ""}}, "Edit7"},
        {{{"Edit1", "  "}, {"Edit4", ""}}, "Edit1"},
        {{{"Edit2", "a <b> note"}, {"Edit4", ""}}, "Edit2"},
        {{{"Edit4", " "}, {"Edit5", ""}}, "Edit4"},
        {{{"Edit4", "[Enter the full web path to the POI file here, including password directives etc.]"}}, "Edit4"},
        {{{"Edit4", "ftp://h/x.ov2"}}, "Edit4"},
        {{{"Edit4", "https:///x.ov2"}}, "Edit4"},
        {{{"Edit4", "https://h/<x>.ov2"}}, "Edit4"},
        {{{"Edit5", ""}, {"Edit6", "x"}}, "Edit5"},
        {{{"Edit5", "[Enter the map name to which the POIs belong; e.g. 'France']"}}, "Edit5"},
        {{{"Edit5", "Fr<ance"}}, "Edit5"},
        {{{"Edit6", "https://h/logo.png"}}, "Edit6"},
        {{{"Edit6", "h/logo.bmp"}}, "Edit6"},
        {{{"Edit6", "https://h/<logo>.bmp"}}, "Edit6"},
        {{{"Edit7", "relative/catalogue.xml"}}, "Edit7"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.focus + std::string(" ") + row.changes[0].text);
        auto form = Open();
        FillValid(*form, catalogue);
        // The names in the table must match the object names of the fields, as findChild returns
        // null for an unknown one.
        for (const Change &change : row.changes)
            form->findChild<QLineEdit *>(change.field)->setText(change.text);
        form->Button2Click();
        // Exactly one beep, even with two bad fields: checking stops at the first.
        EXPECT_EQ(Beeps(), 1);
        // ASSERT rather than EXPECT, because the next check dereferences the pointer.
        ASSERT_NE(form->focusWidget(), nullptr);
        EXPECT_EQ(form->focusWidget()->objectName(), row.focus);
        EXPECT_TRUE(form->isVisible()) << "the window stays open";
        EXPECT_FALSE(QFile::exists(catalogue));
        services.MainWindow->calls.clear();
    }
    // These calls are not cleared between rows, so one check covers the whole table.
    EXPECT_TRUE(SavePOICalls().isEmpty());
}

TEST_F(FormXMLTest, SaveWritesTheCatalogueAndTheFilesBesideItOnlyOnce)
{
    auto form = Open();
    FillValid(*form, catalogue);
    // The upper-case ending passes the check and is kept in the name of the file written.
    form->Edit6->setText("http://h/img/logo.BMP");
    form->Button2Click();
    EXPECT_FALSE(form->isVisible()) << "closed after a save";
    EXPECT_EQ(Beeps(), 0);
    EXPECT_TRUE(ReadBytes(catalogue).contains("<url>https://h/pois/cams.ov2</url>"));
    EXPECT_EQ(SavePOICalls(), QStringList{"SavePOI(" + dir.filePath("cams.ov2") + ", false)"});
    // The recorder itself only wrote cams.bmp, so a logo.BMP with this content must have been
    // copied from it by the form.
    EXPECT_EQ(ReadBytes(dir.filePath("logo.BMP")), "icon of points") << "the POI file's icon, copied";

    // Published again into the same folder: the files there stay.
    routeFiles->content = "newer points";
    // Without this the call from the first save would still be counted below.
    routeFiles->calls.clear();
    form = Open();
    FillValid(*form, catalogue);
    form->Edit6->setText("http://h/img/logo.BMP");
    // No replaces the catalogue, but that answer does not extend to the POI file and the icon:
    // both keep the old content.
    dialogs.expectMessage(kQ19, MsgBox::IdNo);
    form->Button2Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(SavePOICalls().isEmpty());
    EXPECT_EQ(ReadBytes(dir.filePath("cams.ov2")), "points");
    EXPECT_EQ(ReadBytes(dir.filePath("logo.BMP")), "icon of points");
}

TEST_F(FormXMLTest, AnAddressWithoutPOIFileNamesTheDocumentsFile)
{
    auto form = Open();
    FillValid(*form, catalogue);
    // setText does not run Edit4Exit, so Save meets an address without .ov2. It takes it as a
    // folder and appends the document's file name. Blanks become %20 in the catalogue's address,
    // while the file on disk keeps them.
    form->Edit4->setText("https://h/my pois");
    form->Button2Click();
    EXPECT_TRUE(ReadBytes(catalogue).contains("<url>https://h/my%20pois/Speed%20cams.ov2</url>"));
    EXPECT_EQ(SavePOICalls(), QStringList{"SavePOI(" + dir.filePath("Speed cams.ov2") + ", false)"});
}

// Yes adds the new entry to the old ones, No starts a new catalogue with only the new entry, and
// Cancel leaves the file as it was and the window open.
TEST_F(FormXMLTest, AnExistingCatalogueIsAddedToReplacedOrLeftAlone)
{
    const QByteArray existing = "<?xml version=\"1.0\"?>\r\n<pois>\r\n<poi><map>Old</map></poi>\r\n</pois>\r\n";
    const struct
    {
        int answer;
        bool closed;
        bool keepsOld;
        bool addsNew;
    } table[] = {
        {MsgBox::IdYes, true, true, true},
        {MsgBox::IdNo, true, false, true},
        {MsgBox::IdCancel, false, true, false},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.answer);
        // Written afresh for each row, since the row before may have changed it.
        WriteBytes(catalogue, existing);
        auto form = Open();
        FillValid(*form, catalogue);
        dialogs.expectMessage(kQ19, row.answer);
        form->Button2Click();
        EXPECT_EQ(!form->isVisible(), row.closed);
        const QByteArray now = ReadBytes(catalogue);
        EXPECT_EQ(now.contains("<map>Old</map>"), row.keepsOld);
        EXPECT_EQ(now.contains("<map>France</map>"), row.addsNew);
    }
}

TEST_F(FormXMLTest, APathWithoutFolderIsRefusedForANewCatalogueButTakesAnEntry)
{
    // The current folder belongs to the whole process, so it is remembered here and restored at
    // the end for the tests that follow.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    auto form = Open();
    // A bare name is looked up in the current folder. No such file is there yet, so this counts as
    // a new catalogue and is refused with a beep.
    FillValid(*form, "own.xml");
    form->Button2Click();
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(form->focusWidget(), form->Edit7);
    EXPECT_FALSE(QFile::exists("own.xml"));

    // Once the file exists, the same bare name is accepted and leads to the question instead of
    // the beep.
    WriteBytes(dir.filePath("own.xml"), "<pois>\r\n</pois>\r\n");
    dialogs.expectMessage(kQ19, MsgBox::IdYes);
    form->Button2Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(ReadBytes(dir.filePath("own.xml")).contains("<map>France</map>"));
    QDir::setCurrent(before);
}

TEST_F(FormXMLTest, ACatalogueThatCannotBeWrittenIsReportedAndTheWindowStays)
{
    auto form = Open();
    // An absolute path passes the field checks; the save fails only at writing, because the folder
    // "missing" was never made.
    const QString path = dir.filePath("missing/catalogue.xml");
    FillValid(*form, path);
    dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + path, MsgBox::IdOk);
    form->Button2Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->focusWidget(), form->Edit7);
    // The POI file is written only after the catalogue, so a failed catalogue leaves no stray
    // files.
    EXPECT_TRUE(SavePOICalls().isEmpty());
}

TEST_F(FormXMLTest, CancelWritesNothing)
{
    auto form = Open();
    // All fields are valid, so it is Cancel alone that keeps the files from being written.
    FillValid(*form, catalogue);
    form->Button3->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(catalogue));
    EXPECT_TRUE(SavePOICalls().isEmpty());
}

TEST_F(FormXMLTest, TheFileButtonProposesTheCatalogueAndAddsTheEnding)
{
    auto form = Open();
    form->Edit7->setText(catalogue);
    // The answer lacks an ending on purpose: "chosen" has to arrive in the field as chosen.xml.
    dialogs.expectFileDialog(dir.filePath("chosen"), 1, dir.path());
    form->Button1Click();
    EXPECT_EQ(form->Edit7->text(), dir.filePath("chosen.xml"));
    // Stops the test here if no dialog was recorded, before the list is indexed.
    ASSERT_EQ(dialogs.fileDialogsShown().size(), 1);
    const FileDialogRequest asked = dialogs.fileDialogsShown()[0];
    EXPECT_EQ(asked.fileName, catalogue);
    EXPECT_EQ(asked.filter, "XML files|*.xml");
    EXPECT_FALSE(asked.confirmReplace) << "Save asks about an existing catalogue itself";
    EXPECT_EQ(MyDialogPath, dir.path());

    form->Edit7->setText(dir.filePath("no such folder/catalogue.xml"));
    // A null answer plays the user cancelling the dialog.
    dialogs.expectFileDialog(QString());
    form->Button1Click();
    EXPECT_EQ(dialogs.fileDialogsShown()[1].fileName, "") << "no name proposed where none can be written";
    EXPECT_EQ(form->Edit7->text(), dir.filePath("no such folder/catalogue.xml")) << "cancel keeps the field";
    // Another global; cleared so that later tests do not start from this test's folder.
    MyDialogPath.clear();
}

TEST_F(FormXMLTest, FilePublishInXMLOpensTheWindowForASavedPOIDocument)
{
    // The other tests build the form themselves; the menu command needs a real POIsServices in
    // place before it is clicked.
    services.POIs.replace(std::make_unique<POIsServices>(state, services));
    state.CurrentFormMaps = &doc;
    // The command is given a current document with a POI ending, one entry and DataGewijzigd at 0,
    // the state in which it is expected to open the window.
    state.SetDocumentEnding(doc, ".ov2");
    state.ListView1.Add().Caption = "Cam";
    state.DataGewijzigd = 0;
    FileMenu menu(state, services);
    QString shown;
    dialogs.expectModal("FormXML", [&](QObject *window) {
        shown = static_cast<TFormXML *>(window)->Edit1->text();
        // Ends the modal window as a cancel would, so the click below returns and nothing is
        // saved.
        return int(QDialog::Rejected);
    });
    menu.M_File_XMLClick(nullptr);
    EXPECT_EQ(shown, "Speed cams");
    EXPECT_TRUE(SavePOICalls().isEmpty());
}

} // namespace

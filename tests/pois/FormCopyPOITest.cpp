// The copy of a POI file into the map folders of a simulated TomTom drive,
// offscreen: the folders listed, the replace question per map, the icons
// written, the icon choice and the picture editor's save picked up.
#include "POIsServices.h"
#include "ui/FormCopyPOI.h"

#include "ChosenNavigator.h"
#include "SimulatedDrives.h"

#include "DriveTable.h"
#include "FormVexaState.h"
#include "NavigatorBackend.h"
#include "PoiIconCopies.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// A picture of one colour, so that its size and a single pixel are enough to tell which picture a
// window or file holds.
QImage Picture(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(colour);
    return picture;
}

class FormCopyPOITest : public ::testing::Test
{
protected:
    // Builds a drive E: with two map folders, names it as the chosen navigator, and gives the
    // current map window a red icon and the document name "docs/Cams". The staged file has to
    // exist before a window is opened on it.
    void SetUp() override
    {
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        QDir().mkpath(dir.path() + "/docs");
        drives.add('E');
        InstallDrivePathHooks();
        SetNavigatorBackend(nullptr);
        drives.tomTomMarker('E', true);
        // A folder counts as a map by its "cline.dat", in either case. "Music" has none and must
        // not be offered.
        drives.file('E', "Benelux/cline.dat", "map");
        drives.file('E', "Europe/CLINE.DAT", "map");
        drives.file('E', "Music/song.ogg", "la");
        auto n = std::make_unique<ChosenNavigator>(state, services,
                                                   std::make_unique<FolderPortableBackend>(dir.path() + "/mtp"));
        n->token = "E:";
        services.Navigator.replace(std::move(n));
        state.MijnTomTom = "E:";
        form.ImagePOI.Picture = Picture(22, 22, Qt::red);
        state.CurrentFormMaps = &form;
        // The copy saves the icon beside the document under this base name, as "docs/Cams.bmp".
        state.SetDocumentBaseName(form, dir.path() + "/docs/Cams");
        // The name of the staged file gives the names on the drive: "Cams.ov2", "Cams.bmp" and
        // "Cams_x2.bmp" in each map folder.
        staging = PadDocCaption + "Cams.ov2";
        // The "n" is not a hex digit, so the escape ends after "02" and the text follows as plain
        // letters.
        WriteBytes(staging, "\x02new POIs");
    }
    void TearDown() override { PadDocCaption.clear(); }

    // The editor is replaced by a function that notes the file and reports success, so no program
    // is started. It captures the fixture, which outlives the windows because they are local to
    // the tests.
    std::unique_ptr<TFormCopyPOI> Open()
    {
        auto window = std::make_unique<TFormCopyPOI>(state, services, staging, false);
        window->openEditor = [this](const QString &file) {
            edited << file;
            return true;
        };
        return window;
    }
    static QStringList Rows(const QListWidget *list)
    {
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows;
    }
    static void SelectAll(TFormCopyPOI &window)
    {
        for (int row = 0; row < window.ListBox1->count(); ++row)
            window.ListBox1->item(row)->setSelected(true);
    }
    // The real path behind "E:/" plus the given path. Messages of the program show the drive
    // letter form instead.
    QString OnDrive(const QString &path) const { return drives.root('E') + '/' + path; }

    QTemporaryDir dir;
    FormVexaState state;
    Services services;
    SimulatedDrives drives;
    TFormMaps form{1};
    QString staging;
    QStringList edited;
};

TEST_F(FormCopyPOITest, OnlyMapFoldersAreListedAndOKWaitsForOne)
{
    auto window = Open();
    EXPECT_THAT(Rows(window->ListBox1), ElementsAre("Benelux", "Europe"));
    EXPECT_FALSE(window->Button1->isEnabled());
    // The selection alone switches the OK button on; nothing is selected when the window opens.
    window->ListBox1->item(1)->setSelected(true);
    EXPECT_TRUE(window->Button1->isEnabled());
    EXPECT_EQ(window->Picture(), form.ImagePOI.Picture);
}

TEST_F(FormCopyPOITest, NoAtTheFirstMapStopsBeforeAnyCopy)
{
    // Benelux has the file already and Europe does not. The No comes at the first map, so Europe
    // stays without a file and no icon is saved beside the document.
    drives.file('E', "Benelux/Cams.ov2", "old");
    auto window = Open();
    SelectAll(*window);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("This file name already exists on your TomTom (Benelux).\r\nDo you want to replace the file?",
                          MsgBox::IdNo);
    window->Button1Click();
    EXPECT_FALSE(window->Copied());
    EXPECT_EQ(ReadBytes(OnDrive("Benelux/Cams.ov2")), "old");
    EXPECT_FALSE(QFileInfo::exists(OnDrive("Europe/Cams.ov2")));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/docs/Cams.bmp"));
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(FormCopyPOITest, YesCopiesIntoEveryMapWithBothIconsAndTheDocumentKeepsTheIcon)
{
    // Both maps have the file, so the question comes once for each, in list order, and the closing
    // message follows.
    drives.file('E', "Benelux/Cams.ov2", "old");
    drives.file('E', "Europe/Cams.ov2", "old");
    auto window = Open();
    SelectAll(*window);
    ScriptedDialogs dialogs;
    // A part of the message is enough for a match; the full question stands in the test above.
    dialogs.expectMessage("(Benelux)", MsgBox::IdYes);
    dialogs.expectMessage("(Europe)", MsgBox::IdYes);
    dialogs.expectMessage("The file has been copied to your TomTom!", MsgBox::IdOk);
    window->Button1Click();
    EXPECT_TRUE(window->Copied());
    // Each map ends up with four files: "cline.dat", the POI file and the two icons. The "_x2"
    // icon has the same 22 by 22 pixels as the plain one.
    for (const char *map : {"Benelux", "Europe"}) {
        EXPECT_EQ(ReadBytes(OnDrive(QString(map) + "/Cams.ov2")), "\x02new POIs");
        EXPECT_EQ(QImage(OnDrive(QString(map) + "/Cams.bmp")).size(), QSize(22, 22));
        EXPECT_EQ(QImage(OnDrive(QString(map) + "/Cams_x2.bmp")).size(), QSize(22, 22));
        // Nothing is left under a temporary name.
        EXPECT_EQ(QDir(OnDrive(map)).entryList(QDir::Files).size(), 4);
    }
    EXPECT_EQ(QImage(dir.path() + "/docs/Cams.bmp").pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(form.ImagePOIreal.Tag, 1);
    EXPECT_EQ(state.ImageList3.size(), 4);
}

TEST_F(FormCopyPOITest, NoAtALaterMapNamesTheMapsAlreadyCopied)
{
    // Benelux has no such file and is copied without a question before Europe asks. The No then
    // ends the run, and the message lists what was already done.
    drives.file('E', "Europe/Cams.ov2", "old");
    auto window = Open();
    SelectAll(*window);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("(Europe)", MsgBox::IdNo);
    dialogs.expectMessage("The file has been copied to your TomTom!\r\nBenelux", MsgBox::IdOk);
    window->Button1Click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(ReadBytes(OnDrive("Benelux/Cams.ov2")), "\x02new POIs");
    EXPECT_EQ(ReadBytes(OnDrive("Europe/Cams.ov2")), "old");
}

TEST_F(FormCopyPOITest, AFailedCopyNamesItsTarget)
{
    // A folder of that name makes the copy itself fail, and it brings up no replace question. The
    // message names the target as the rider knows it, with drive letter and backslashes.
    drives.folder('E', "Europe/Cams.ov2"); // a folder where the file should go
    auto window = Open();
    window->ListBox1->item(1)->setSelected(true);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("An error occurred copying the file to your TomTom!\r\nThe file could not be copied to "
                          "your TomTom.\r\nE:\\Europe\\Cams.ov2",
                          MsgBox::IdOk);
    window->Button1Click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_FALSE(window->Copied());
}

TEST_F(FormCopyPOITest, AnOtherImageMustBeABitmapOfAtMost44Pixels)
{
    // 44 pixels is the largest side allowed: 44 by 44 is taken, and 45 by 44 is refused for its
    // width alone. A null refusal means that the picture must be accepted.
    const struct
    {
        const char *file;
        QImage picture; // null: a text file
        const char *refusal;
    } cases[] = {
        {"44.bmp", Picture(44, 44, Qt::blue), nullptr},
        {"45.bmp", Picture(45, 44, Qt::green), "This image does not have the correct size!"},
        {"text.bmp", QImage(), "This is not a valid bitmap file!"},
    };
    auto window = Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.path() + '/' + c.file;
        if (c.picture.isNull())
            WriteBytes(path, "just text");
        else
            c.picture.save(path, "BMP");
        // One window serves all the rows, so the 44 pixel picture accepted first must survive the
        // two refusals after it.
        const QImage before = window->Picture();
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(path);
        if (c.refusal)
            dialogs.expectMessage(c.refusal, MsgBox::IdOk);
        window->Button3Click();
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_EQ(window->Picture().size(), c.refusal ? before.size() : c.picture.size());
    }
    // Goes back to the icon of the map window, whatever was chosen in between.
    window->Button4Click();
    EXPECT_EQ(window->Picture(), form.ImagePOI.Picture);
}

TEST_F(FormCopyPOITest, ASaveInThePictureEditorShowsAtOnce)
{
    auto window = Open();
    // Writes the current icon to the file for editing and hands that file to openEditor.
    window->Button5Click();
    const QString file = TFormCopyPOI::EditedImageFile();
    EXPECT_EQ(edited, QStringList{file});
    ASSERT_TRUE(QFileInfo(file).isFile());

    // A signal without a newer save changes nothing.
    window->EditedImageChanged();
    EXPECT_EQ(window->Picture().pixelColor(0, 0), QColor(Qt::red));

    Picture(30, 30, Qt::blue).save(file, "BMP");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    // The window tells a new save by a later file time. Two writes in quick succession can carry
    // the same time, so it is moved 5 seconds ahead. Qt needs the file open to set it.
    saved.setFileTime(QFileInfo(file).lastModified().addSecs(5), QFileDevice::FileModificationTime);
    saved.close();
    window->EditedImageChanged();
    EXPECT_EQ(window->Picture().size(), QSize(30, 30));
    EXPECT_EQ(window->BitmapPOI->size(), QSize(30, 30));
    // Closing the window removes the file that was made for the editor.
    window->reject();
    EXPECT_FALSE(QFileInfo::exists(file));
}

// The icon shows the magenta of its bitmap see-through; the icon copied to
// the navigator keeps it.
TEST_F(FormCopyPOITest, TheIconShowsItsMagentaSeeThrough)
{
    form.ImagePOI.Picture = DefaultPoiPicture();
    auto window = Open();
    // The corner pixel of the default picture is magenta. It is transparent in the label's pixmap,
    // while Picture() still returns the bitmap unchanged, and that is the one copied.
    EXPECT_EQ(window->BitmapPOI->pixmap().toImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(window->Picture(), DefaultPoiPicture());
}

TEST_F(FormCopyPOITest, TheServiceAnswersWhetherItCopied)
{
    POIsServices pois(state, services);
    ScriptedDialogs dialogs;
    // The function acts while the window is open, and the value it returns stands for the result
    // of the modal call.
    dialogs.expectModal("FormCopyPOI", [](QObject *object) {
        auto *window = static_cast<TFormCopyPOI *>(object);
        window->ListBox1->item(0)->setSelected(true);
        window->Button1Click();
        return window->result();
    });
    dialogs.expectMessage("The file has been copied to your TomTom!", MsgBox::IdOk);
    EXPECT_TRUE(pois.ShowFormCopyPOI(staging, false));
    EXPECT_EQ(ReadBytes(OnDrive("Benelux/Cams.ov2")), "\x02new POIs");
}

} // namespace

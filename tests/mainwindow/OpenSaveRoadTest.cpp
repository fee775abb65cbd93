// Opening and saving on the real main window with the program's own services
// and the map page in its stub mode, driven by the keys a user presses: a
// file that is open in a tab comes to the front whichever road and path ask
// for it, tabs of one name say where each comes from, an opened document has
// its first row selected, and Save keeps the version of a GPX file.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "TypedKeys.h"

#include "Dialogs.h"
#include "ScopedEnvironment.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "SimulatedDrives.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "WholeTexts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtEndian>

#include <optional>

namespace {

const QByteArray kOpenSaveRoute =
    "430000|5210000|Start|4|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n";

// A POI file of the navigators' own format with three points.
QByteArray ThreePoisOv2()
{
    QByteArray bytes;
    const struct
    {
        int lon, lat;
        const char *name;
    } points[] = {{430000, 5210000, "Mill"}, {440000, 5220000, "Castle"}, {450000, 5230000, "Lake"}};
    for (const auto &p : points) {
        QByteArray record(13, '\0');
        record[0] = 2;
        const QByteArray name(p.name);
        qToLittleEndian<qint32>(qint32(13 + name.size() + 1), record.data() + 1);
        qToLittleEndian<qint32>(p.lon, record.data() + 5);
        qToLittleEndian<qint32>(p.lat, record.data() + 9);
        bytes += record + name + '\0';
    }
    return bytes;
}

// A GPX file of the version with three waypoints, or a route of three points.
QByteArray ThreePointsGpx(const char *version, bool route)
{
    const QByteArray points = "<X lat=\"52.1\" lon=\"4.3\"><name>A</name></X>\r\n"
                              "<X lat=\"52.2\" lon=\"4.4\"><name>B</name></X>\r\n"
                              "<X lat=\"52.3\" lon=\"4.5\"><name>C</name></X>\r\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"" + QByteArray(version) +
           "\" creator=\"me\" xmlns=\"http://www.topografix.com/GPX/" +
           QByteArray(version).replace('.', '/') + "\">\r\n" +
           (route ? "<rte><name>R</name>\r\n" + QByteArray(points).replace("X", "rtept") + "</rte>\r\n"
                  : QByteArray(points).replace("X", "wpt")) +
           "</gpx>\r\n";
}

class OpenSaveRoad : public ProgramOnStubPage
{
protected:
    void SetUp() override
    {
        // The user's files lie outside the temporary folder, whose files open
        // as copies (a download, an attachment).
        QDir().mkpath(TestHome() + "/tmp");
        temporaryFolder =
            std::make_unique<ScopedEnvironment>("TMPDIR", QFile::encodeName(TestHome() + "/tmp"));
        ProgramOnStubPage::SetUp();
        for (int i = 1; i <= 9; ++i)
            WriteMyProfileString("Menu", "Recent" + QString::number(i), "");
        WriteMyProfileString("Options", "GpxFormatAsk", "0"); // GPX 1.0 without the version question
    }
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        for (const char *key : {"GpxFormatAsk", "GpxFormatSelectedNew", "GpxFormatSelected"})
            WriteMyProfileString("Options", key, "");
        temporaryFolder.reset();
    }

    int Tabs() const { return window->PageControl1->count(); }
    int Shown() const { return state.CurrentFormMaps ? state.CurrentFormMaps->Tag : 0; }
    // The text a document's tab shows, without its distance.
    QString TabShows(int tab) const
    {
        return wholetexts::Shown(window->PageControl1->tabText(state.PageControl1.IndexOfTab(tab)))
            .section(" (", 0, 0);
    }
    QList<int> RowsShownSelected() const
    {
        QList<int> rows;
        for (QTreeWidgetItem *item : window->ListView1->selectedItems())
            rows << window->ListView1->indexOfTopLevelItem(item);
        return rows;
    }
    bool WindowActive()
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get(), kWaitMs);
    }
    // Ctrl+O and the file chosen in the dialog; the tab shown afterwards.
    int OpenWithTheKeys(const QString &file)
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(file);
        EXPECT_TRUE(WindowActive());
        TypeKey(Qt::Key_O, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.allConsumed());
        return PageReady() ? Shown() : 0;
    }
    // F12 and the name and type chosen in the dialog.
    void SaveAsWithTheKeys(const QString &file, int type)
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(file, type);
        ASSERT_TRUE(WindowActive());
        TypeKey(Qt::Key_F12);
        ASSERT_TRUE(dialogs.allConsumed());
    }
    // The File menu (Alt+F) and the number of a recent file.
    void RecentFileWithTheKeys(int number)
    {
        ASSERT_TRUE(WindowActive());
        TypeKey(Qt::Key_F, Qt::AltModifier);
        TypeKey(Qt::Key(Qt::Key_0 + number));
        ASSERT_TRUE(PageReady());
    }

    std::unique_ptr<ScopedEnvironment> temporaryFolder;
};

// A POI list saved as a GPX file and picked from the recent files while it
// is open comes to the front: two tabs on one file would overwrite each
// other's edits at their next saves.
TEST_F(OpenSaveRoad, APoiListSavedAsGpxComesToTheFrontFromTheRecentFiles)
{
    const QString ov2 = documents.filePath("Pois.ov2");
    WriteBytes(ov2, ThreePoisOv2());
    const int pois = OpenWithTheKeys(ov2);
    ASSERT_GT(pois, 0);
    const QString gpx = documents.filePath("Pois.gpx");
    SaveAsWithTheKeys(gpx, 5);
    ASSERT_TRUE(QFileInfo::exists(gpx));
    const QString route = documents.filePath("Tour.itn");
    WriteBytes(route, kOpenSaveRoute);
    const int tour = OpenWithTheKeys(route);
    ASSERT_GT(tour, 0);
    ASSERT_EQ(GetMyProfileString("Menu", "Recent2", ""), gpx);

    RecentFileWithTheKeys(2);
    EXPECT_EQ(Tabs(), 2);
    EXPECT_EQ(Shown(), pois);
}

// The same file asked for by another path (a linked folder, "..", a double
// slash) comes to the front, and so does a download opened again; another
// file of the same name opens a tab of its own.
TEST_F(OpenSaveRoad, AFileOpenInATabComesToTheFrontByAnyOfItsPaths)
{
    QDir(documents.path()).mkpath("trips/sub");
    const QString route = documents.filePath("trips/Tour.itn");
    WriteBytes(route, kOpenSaveRoute);
    ASSERT_TRUE(QFile::link(documents.filePath("trips"), documents.filePath("linked")));
    const int tour = OpenWithTheKeys(route);
    ASSERT_GT(tour, 0);
    QTemporaryDir downloads(TestHome() + "/tmp/download-XXXXXX");
    const QString download = downloads.filePath("Tour.itn");
    WriteBytes(download, kOpenSaveRoute);
    const int downloaded = OpenWithTheKeys(download);
    ASSERT_GT(downloaded, 0);
    ASSERT_NE(downloaded, tour);

    const struct
    {
        QString path;
        int shows;
    } cases[] = {{documents.filePath("linked/Tour.itn"), tour},
                 {documents.filePath("trips/sub/../Tour.itn"), tour},
                 {documents.path() + "//trips/Tour.itn", tour},
                 {download, downloaded}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(OpenWithTheKeys(c.path), c.shows);
        EXPECT_EQ(Tabs(), 2);
    }
}

// Tabs of one name and ending: the one that is no file of the computer says
// where it comes from, the navigator or a download.
TEST_F(OpenSaveRoad, TabsOfOneFileNameSayWhereTheyComeFrom)
{
    WriteMyProfileString("Main", "Nav4Only", "0");
    // A drive is mounted outside the temporary folder.
    std::optional<ScopedEnvironment> outside(std::in_place, "TMPDIR", QFile::encodeName(documents.path()));
    SimulatedDrives drives;
    outside.reset();
    drives.add('E', "label=TOMTOM");
    drives.tomTomMarker('E', true, "TomTom GO Sample");
    drives.file('E', "itn/ten01.itn", kOpenSaveRoute);
    const QString mine = documents.filePath("ten01.itn");
    WriteBytes(mine, kOpenSaveRoute);
    const int computer = OpenWithTheKeys(mine);
    ASSERT_GT(computer, 0);

    // Device > Open from TomTom, the route chosen in the picker.
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormOpenTomTom", [](QObject *o) {
            auto *picker = static_cast<QDialog *>(o);
            picker->show();
            auto *list = picker->findChild<QListWidget *>("ListBox1");
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            return picker->result();
        });
        ASSERT_TRUE(WindowActive());
        TypeKey(Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_TRUE(dialogs.allConsumed());
        ASSERT_TRUE(PageReady());
    }
    const int navigator = Shown();
    ASSERT_NE(navigator, computer);
    QTemporaryDir downloads(TestHome() + "/tmp/download-XXXXXX");
    WriteBytes(downloads.filePath("ten01.itn"), kOpenSaveRoute);
    const int download = OpenWithTheKeys(downloads.filePath("ten01.itn"));
    ASSERT_GT(download, 0);

    EXPECT_EQ(TabShows(computer), "ten01.itn");
    EXPECT_TRUE(TabShows(navigator).startsWith("ten01.itn [TOMTOM")) << TabShows(navigator).toStdString();
    EXPECT_EQ(TabShows(download), "ten01.itn [download]");
}

// A document opened with Ctrl+O has its first row selected, as the sample
// route has, also where it takes the place of the empty start tab: Home
// keeps it and shows its point on the map, F2 renames it with the name the
// user types.
TEST_F(OpenSaveRoad, AnOpenedDocumentHasItsFirstRowSelected)
{
    const QString ov2 = documents.filePath("Pois.ov2");
    WriteBytes(ov2, ThreePoisOv2());
    const QString gpx = documents.filePath("Route.gpx");
    WriteBytes(gpx, ThreePointsGpx("1.1", true));
    const struct
    {
        const char *what;
        QString file;
        bool afterNewFile;
    } cases[] = {{"a POI list", ov2, false}, {"a GPX route in place of the start tab", gpx, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.afterNewFile) {
            ASSERT_TRUE(WindowActive());
            TypeKey(Qt::Key_N, Qt::ControlModifier);
            ASSERT_TRUE(PageReady());
        }
        ASSERT_GT(OpenWithTheKeys(c.file), 0);
        EXPECT_EQ(SelectedRows(), QList<int>{0});
        EXPECT_TRUE(WaitUntil([&] { return RowsShownSelected() == QList<int>{0}; }, kWaitMs));
        EXPECT_EQ(QApplication::focusWidget(), window->ListView1);

        // Home keeps the row and shows its point on the map.
        TypeKey(Qt::Key_Home);
        EXPECT_EQ(SelectedRows(), QList<int>{0});
        EXPECT_TRUE(Pump([&] {
            return RunScript(state.CurrentFormMaps->Chromium1, "window.vexaTest.state().selected").toInt() ==
                   0;
        }));
        TypeKey(Qt::Key_F2);
        QLineEdit *editor = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                return editor != nullptr;
            },
            kWaitMs));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "First");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(
            WaitUntil([&] { return state.CurrentFormMaps->ListView2.Items(0).Caption == "First"; }, kWaitMs))
            << state.CurrentFormMaps->ListView2.Captions().join(", ").toStdString();
    }
}

// Save of a GPX file asks for the version with the file's own version
// proposed, so Return keeps it; the answer holds for the next save.
TEST_F(OpenSaveRoad, SaveProposesTheVersionTheGpxFileHas)
{
    WriteMyProfileString("Options", "GpxFormatAsk", "1");
    WriteMyProfileString("Options", "GpxFormatSelectedNew", "0"); // the older one, as set out of the box
    for (const char *version : {"1.1", "1.0"}) {
        SCOPED_TRACE(version);
        const QString file = documents.filePath(QString("Points %1.gpx").arg(version));
        WriteBytes(file, ThreePointsGpx(version, false));
        ASSERT_GT(OpenWithTheKeys(file), 0);
        for (int save = 0; save < 2; ++save) {
            // A change, then Ctrl+S; Return in the question.
            state.ConfirmDelete = 0;
            window->ListView1->setFocus();
            TypeKey(Qt::Key_End);
            TypeKey(Qt::Key_Delete);
            ScriptedDialogs dialogs;
            if (save == 0) {
                dialogs.expectModal("FormGPXFormat", [](QObject *o) {
                    auto *question = static_cast<QDialog *>(o);
                    question->show();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(question, kWaitMs));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    return question->result();
                });
            }
            TypeKey(Qt::Key_S, Qt::ControlModifier);
            ASSERT_TRUE(dialogs.allConsumed());
            EXPECT_TRUE(ReadBytes(file).contains("<gpx version=\"" + QByteArray(version) + "\""))
                << "save " << save << ": " << ReadBytes(file).left(200).toStdString();
        }
    }
}

} // namespace

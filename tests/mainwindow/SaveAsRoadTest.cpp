// Save as on the real main window with the program's own services and the
// map page in its stub mode, through the program's real file dialog: F12,
// a name typed with the keys and a file type chosen in the type list, in
// either order, then Save. The file written is the one the typed name names
// whenever a writer knows its ending, and the chosen type's ending is added
// only to a name whose ending no writer knows; the dialog's replace
// question, the tab, the recent files and the backup name that file.
#include "PageScript.h"
#include "ProgramOnStubPage.h"

#include "document/OpenDocumentsBackup.h"

#include "FileDialogUser.h"
#include "GpsBabel.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// The entries of the Save-as type list, from 0.
enum SaveType { Vxr = 0, Itn = 2, Gpx = 4, Kml = 6, Kmz = 7, OziRte = 8, NavigonRte = 10, MedionXml = 13 };

enum class Order { NameThenType, TypeThenName };

struct SaveAsCase
{
    const char *typed;
    SaveType type;
    const char *written;  // the file in the folder afterwards
    const char *recorded; // the ending the document is recorded with
    const char *babel;    // GPSBabel's format for the file, "" where it has none
    bool exists = false;  // a file of the written name is there before
};

const SaveAsCase kCases[] = {
    // A typed ending a writer knows chooses the writer, whatever the list shows.
    {"saved_1.gpx", Itn, "saved_1.gpx", ".gpx", "gpx"},
    {"x.kml", Itn, "x.kml", ".kml", "kml"},
    {"Trip.KML", Gpx, "Trip.KML", ".KML", "kml"},
    {"Alps.itn", Kmz, "Alps.itn", ".itn", "tomtom_itn"},
    {"Lakes.xml", Gpx, "Lakes.xml", ".xml", ""},
    // ".rte" is the Navigon route with the Navigon entry, OziExplorer's else.
    {"Nav.rte", NavigonRte, "Nav.rte", ".rt3", ""},
    {"Ozi.rte", Itn, "Ozi.rte", ".rte", "ozi"},
    {"Ozi2.rte", OziRte, "Ozi2.rte", ".rte", "ozi"},
    // An ending no writer knows gets the chosen type's.
    {"Rit 12.06", Kmz, "Rit 12.06.kmz", ".kmz", ""},
    {"tour.2027", Gpx, "tour.2027.gpx", ".gpx", "gpx"},
    {"notes.txt", Itn, "notes.txt.itn", ".itn", "tomtom_itn"},
    {"Plain", NavigonRte, "Plain.rte", ".rt3", ""},
    // The replace question names the file that is written.
    {"E03.gpx", Itn, "E03.gpx", ".gpx", "gpx", true},
    {"Rit 13.06", Kmz, "Rit 13.06.kmz", ".kmz", "", true},
};

class SaveAsRoad : public ProgramOnStubPage
{
protected:
    void SetUp() override
    {
        ProgramOnStubPage::SetUp();
        WriteMyProfileString("Options", "GpxFormatAsk", "0"); // GPX 1.0 without the version question
        state.CurrentMaxWayPoints = 255;
        WriteMyProfileString("Dialog", "SavePath", "");
        WriteMyProfileString("Menu", "Recent1", "");
    }
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        WriteMyProfileString("Options", "GpxFormatAsk", "");
    }

    // F12, and in the dialog the name typed and the type chosen in the order
    // given, then Save; Qt's own question about a file of that name is
    // answered Yes and its text kept.
    void SaveAsWithTheKeys(const SaveAsCase &c, Order order, QStringList *asked)
    {
        bool done = false;
        WhenFileDialogShown([&](QFileDialog *dialog) {
            auto *field = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (!field)
                return false;
            if (order == Order::TypeThenName)
                ChooseFileType(dialog, c.type);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, c.typed);
            // The listing of the folder, loading in the background, may
            // take the field's text away again: the user types once more.
            if (field->text() != c.typed)
                return false;
            if (order == Order::NameThenType)
                ChooseFileType(dialog, c.type);
            fieldAfterType = field->text();
            AnswerReplaceQuestions(dialog, asked);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
            done = true;
            return true;
        });
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWaitMs));
        QTest::keyClick(window.get(), Qt::Key_F12);
        ASSERT_TRUE(done) << "the dialog was not answered";
    }

    // Plays the user at each of Qt's own questions while the dialog stands.
    static void AnswerReplaceQuestions(QFileDialog *dialog, QStringList *asked)
    {
        QPointer<QFileDialog> open(dialog);
        QTimer::singleShot(10, [open, asked] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                *asked << box->text();
                box->button(QMessageBox::Yes)->click();
            }
            if (open && open->isVisible())
                AnswerReplaceQuestions(open, asked);
        });
    }

    QString TabCaption() const
    {
        return window->PageControl1->tabBar()->tabText(window->PageControl1->currentIndex());
    }

    QString fieldAfterType;
    const QDir folder{QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
};

// The table in both orders of typing and choosing: the file of the typed
// name (or of the name and the chosen type's ending) in the format of its
// ending, read back by GPSBabel where it reads it, and nothing else written;
// the tab, the first recent file and the backup name that file.
TEST_F(SaveAsRoad, TheTypedEndingChoosesTheWriterInEitherOrderOfNameAndType)
{
    // The route comes from the documents folder, where the first dialog
    // starts as well: it is not to be saved in place (it lies in the
    // temporary folder, as the tests' home does).
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString start = folder.filePath("Tour.itn");
    WriteBytes(start, "430000|5210000|Start|0|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n");
    int tab = 0;
    ASSERT_TRUE(Open(start, &tab));
    ScriptedDialogs nothingElse;
    RealFileDialogs dialogs;
    for (const Order order : {Order::NameThenType, Order::TypeThenName}) {
        for (const SaveAsCase &c : kCases) {
            SCOPED_TRACE(QString("%1, type %2, %3")
                             .arg(c.typed)
                             .arg(int(c.type))
                             .arg(order == Order::NameThenType ? "name first" : "type first")
                             .toStdString());
            const QString written = folder.filePath(c.written);
            if (c.exists)
                WriteBytes(written, "old");
            const QStringList before = QDir(folder.path()).entryList(QDir::Files);
            QStringList asked;
            SaveAsWithTheKeys(c, order, &asked);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(fieldAfterType, c.typed) << "the field keeps the typed name";

            // The replace question was asked about the file written, and only then.
            if (c.exists) {
                ASSERT_EQ(asked.size(), 1);
                EXPECT_TRUE(asked[0].contains(QString("%1 already exists").arg(c.written)))
                    << asked[0].toStdString();
            } else {
                EXPECT_EQ(asked, QStringList());
            }
            ASSERT_TRUE(QFileInfo::exists(written));
            EXPECT_NE(ReadBytes(written), "old");
            QStringList added = QDir(folder.path()).entryList(QDir::Files);
            for (const QString &file : before)
                added.removeOne(file);
            EXPECT_EQ(added, c.exists ? QStringList() : QStringList{c.written});
            if (*c.babel) {
                const QString read =
                    Babel({"-w", "-r", "-i", c.babel, "-f", written, "-o", "gpx", "-F", "-"});
                EXPECT_TRUE(read.contains("<name>Middle</name>")) << read.toStdString();
            }
            if (QString(c.recorded).endsWith("kmz", Qt::CaseInsensitive)) {
                EXPECT_EQ(ReadBytes(written).left(2), "PK");
            }

            // The document is the file written.
            QString base = c.written;
            base.chop(QString(c.recorded == QString(".rt3") ? ".rte" : c.recorded).size());
            EXPECT_EQ(state.ActiveBaseName() + state.ActiveEnding(), folder.filePath(base) + c.recorded);
            EXPECT_EQ(TabCaption(), base);
            EXPECT_EQ(state.DataGewijzigd, 0);
            EXPECT_EQ(GetMyProfileString("Menu", "Recent1", ""), written);
            CollectDataFromCurrentSituation(state, services);
            const BackupContents backup =
                ParseBackupText(QString::fromUtf8(ReadBytes(PadDocCaption + kBackupFileName)));
            ASSERT_EQ(backup.blocks.size(), 1);
            EXPECT_EQ(backup.blocks[0].ownPath, folder.filePath(base) + c.recorded);
        }
        // The next order writes the same names afresh.
        for (const SaveAsCase &c : kCases)
            QFile::remove(folder.filePath(c.written));
    }
    QFile::remove(start);
}

} // namespace

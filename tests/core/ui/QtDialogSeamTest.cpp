#include "QtDialogSeam.h"

#include "AppGlobals.h"
#include "FileDialogUser.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Plays the user: presses the given button of the message box once it is up.
void PressWhenShown(QMessageBox::StandardButton button, QString *title, Qt::CursorShape *cursor)
{
    QTimer::singleShot(10, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            PressWhenShown(button, title, cursor);
            return;
        }
        *title = box->windowTitle();
        *cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BitmapCursor;
        box->button(button)->click();
    });
}

struct BoxCase {
    int flags;
    QMessageBox::StandardButton press;
    int answer;
};

TEST(QtDialogSeam, MessageBoxButtonsAnswersTitleAndCursor)
{
    SetApplicationTitle("Vexa");
    QtDialogSeam seam;
    const BoxCase cases[] = {
        {MsgBox::IconInformation, QMessageBox::Ok, MsgBox::IdOk},
        {MsgBox::YesNo | MsgBox::IconQuestion, QMessageBox::Yes, MsgBox::IdYes},
        {MsgBox::YesNo | MsgBox::IconWarning, QMessageBox::No, MsgBox::IdNo},
        {MsgBox::YesNoCancel | MsgBox::IconQuestion, QMessageBox::Cancel, MsgBox::IdCancel},
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (const BoxCase &c : cases) {
        QString title;
        Qt::CursorShape during = Qt::BitmapCursor;
        PressWhenShown(c.press, &title, &during);
        EXPECT_EQ(seam.messageBox("Question?", c.flags), c.answer);
        EXPECT_EQ(title, "Vexa");
        EXPECT_EQ(during, Qt::ArrowCursor);
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "the earlier cursor comes back";
    }
    QApplication::restoreOverrideCursor();
}

TEST(QtDialogSeam, MessagesAreShownAsPlainText)
{
    QtDialogSeam seam;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(10, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        format = box->textFormat();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    seam.messageBox("<img src=x onerror=alert(1)><b>bold</b>", MsgBox::IconInformation);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, "<img src=x onerror=alert(1)><b>bold</b>");
}

TEST(QtDialogSeam, ASecretIsTypedUnseenAndNothingIsProposed)
{
    QtDialogSeam seam;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QString proposed = "?";
    QTimer::singleShot(10, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        echo = dialog->textEchoMode();
        proposed = dialog->textValue();
        dialog->setTextValue("s3cret");
        dialog->accept();
    });
    QString value = "stored earlier";
    EXPECT_TRUE(seam.inputSecret("Vexa", "Enter your password:", &value));
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(proposed, "");
    EXPECT_EQ(value, "s3cret");
}

TEST(QtDialogSeam, FileDialogsTakeTheRequestAndTellTheFolderAndFilterChosen)
{
    QtDialogSeam seam;
    QTemporaryDir start;
    const QString entered = start.path() + "/Trips";
    QDir().mkpath(entered);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.caption = "Save as";
    request.folder = start.path();
    request.filter = "Vexa Files|*.vxr;*.vxp|TomTom Itinerary Files|*.itn|All Files|*.*";
    request.filterIndex = 2;
    request.defaultSuffix = "itn";

    QStringList filters;
    QString selected, title;
    bool native = true, confirms = false, saves = false;
    WhenFileDialogShown([&](QFileDialog *dialog) {
        if (title.isEmpty()) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            selected = dialog->selectedNameFilter();
            native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            saves = dialog->acceptMode() == QFileDialog::AcceptSave;
            // The user goes into a folder, takes the third filter and types
            // a name without ending.
            dialog->setDirectory(entered);
            emit dialog->directoryEntered(entered);
            dialog->selectNameFilter(filters.value(2));
        }
        if (!TypeName(dialog, "Alps"))
            return false;
        static_cast<QDialog *>(dialog)->accept();
        return true;
    });
    MyDialogPath = "before";
    DialogSeam *previous = InstallDialogSeam(&seam);
    const FileDialogAnswer answer = ShowFileDialog(request);
    EXPECT_EQ(title, "Save as");
    EXPECT_EQ(filters,
              (QStringList{"Vexa Files (*.vxr *.vxp)", "TomTom Itinerary Files (*.itn)", "All Files (*)"}));
    EXPECT_EQ(selected, "TomTom Itinerary Files (*.itn)");
    EXPECT_FALSE(native);
    EXPECT_TRUE(confirms);
    EXPECT_TRUE(saves);
    ASSERT_TRUE(answer.chosen());
    EXPECT_EQ(answer.path(), QDir(entered).absoluteFilePath("Alps.itn"));
    EXPECT_EQ(answer.filterIndex, 3);
    EXPECT_EQ(answer.lastFolder, entered);
    EXPECT_EQ(MyDialogPath, entered);

    // Cancelled: no path, the start folder as the last one.
    WhenFileDialogShown([](QFileDialog *dialog) {
        dialog->reject();
        return true;
    });
    request.kind = FileDialogRequest::Open;
    const FileDialogAnswer cancelled = ShowFileDialog(request);
    EXPECT_FALSE(cancelled.chosen());
    EXPECT_EQ(cancelled.filterIndex, 2);
    EXPECT_EQ(cancelled.lastFolder, QDir(start.path()).absolutePath());
    InstallDialogSeam(previous);
    MyDialogPath.clear();
}

} // namespace

namespace {

// A name typed without the ending of the file type chosen gets it, also when
// it holds a dot of its own; a type of any file gives the request's ending to
// a name without any.
TEST(NameWithEndingOfType, TheChosenTypesEndingIsAddedUnlessTheNameHasOneOfIt)
{
    const struct
    {
        const char *typed, *type, *saved;
    } cases[] = {
        {"/r/Trip", "Google Earth KMZ Files (*.kmz)", "/r/Trip.kmz"},
        {"/r/Rit 12.06", "Google Earth KMZ Files (*.kmz)", "/r/Rit 12.06.kmz"},
        {"/r/Rit 12.06.kmz", "Google Earth KMZ Files (*.kmz)", "/r/Rit 12.06.kmz"},
        {"/r/Rit.KMZ", "Google Earth KMZ Files (*.kmz)", "/r/Rit.KMZ"},
        {"/r/Trip.gpx", "Google Earth KMZ Files (*.kmz)", "/r/Trip.gpx.kmz"},
        {"/r/Trip.", "Google Earth KMZ Files (*.kmz)", "/r/Trip.kmz"},
        {"/r/Tour 1.5", "BMW Files (*.tar.gz)", "/r/Tour 1.5.tar.gz"},
        {"/r/Tour.tar.gz", "BMW Files (*.tar.gz)", "/r/Tour.tar.gz"},
        {"/r/Alps.vxp", "Vexa Files (*.vxr *.vxp)", "/r/Alps.vxp"},
        {"/r/Alps v2", "Vexa Files (*.vxr *.vxp)", "/r/Alps v2.vxr"},
        {"/r/Trip", "All Files (*)", "/r/Trip.itn"},
        {"/r/Rit 12.06", "All Files (*)", "/r/Rit 12.06"},
        {"/r.d/Trip", "All Files (*)", "/r.d/Trip.itn"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NameWithEndingOfType(c.typed, c.type, "itn"), c.saved) << c.typed << " " << c.type;
}

// In the real save dialog: the name typed gets the ending of the file type
// chosen before the dialog takes it, and the question about replacing a file
// is asked about the file that will be written.
TEST(QtDialogSeam, ANameWithoutEndingGetsTheEndingOfTheTypeChosen)
{
    QtDialogSeam seam;
    QTemporaryDir start;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.folder = start.path();
    request.filter = "TomTom Itinerary Files|*.itn|Google Earth KMZ Files|*.kmz|BMW Files|*.tar.gz|All Files|*.*";
    request.filterIndex = 1;
    request.defaultSuffix = "itn";
    const struct
    {
        int type; // the filter the user takes, 0-based
        const char *typed, *saved;
    } cases[] = {{1, "Trip", "Trip.kmz"},          {2, "Trip", "Trip.tar.gz"}, {3, "Trip", "Trip.itn"},
                 {0, "Trip", "Trip.itn"},          {1, "Rit 12.06", "Rit 12.06.kmz"},
                 {0, "Rit 12.06", "Rit 12.06.itn"}, {2, "Tour 1.5", "Tour 1.5.tar.gz"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        WhenFileDialogShown([&c](QFileDialog *dialog) {
            ChooseFileType(dialog, c.type);
            if (!TypeName(dialog, c.typed))
                return false;
            static_cast<QDialog *>(dialog)->accept();
            return true;
        });
        const FileDialogAnswer answer = seam.fileDialog(request);
        ASSERT_TRUE(answer.chosen());
        EXPECT_EQ(answer.path(), QDir(start.path()).absoluteFilePath(c.saved));
    }

    // A name typed before the type is chosen: only an ending of one of the
    // dialog's types is swapped for the new type's.
    const struct
    {
        const char *typed;
        int type;
        const char *saved;
    } typedFirst[] = {{"Rit 12.06", 1, "Rit 12.06.kmz"},
                      {"Trip.itn", 1, "Trip.kmz"},
                      {"Trip.tar.gz", 1, "Trip.kmz"},
                      {"Trip.KMZ", 2, "Trip.tar.gz"},
                      {"Tour 1.5", 2, "Tour 1.5.tar.gz"}};
    for (const auto &c : typedFirst) {
        SCOPED_TRACE(c.saved);
        request.filterIndex = c.type == 1 ? 1 : 2;
        WhenFileDialogShown([&c](QFileDialog *dialog) {
            if (!TypeName(dialog, c.typed))
                return false;
            ChooseFileType(dialog, c.type);
            static_cast<QDialog *>(dialog)->accept();
            return true;
        });
        const FileDialogAnswer answer = seam.fileDialog(request);
        ASSERT_TRUE(answer.chosen());
        EXPECT_EQ(answer.path(), QDir(start.path()).absoluteFilePath(c.saved));
    }
    request.filterIndex = 1;

    // A file of the completed name is replaced only when the user says so.
    QFile kept(start.filePath("Rit 12.06.kmz"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    QString asked;
    WhenFileDialogShown([&asked](QFileDialog *dialog) {
        ChooseFileType(dialog, 1);
        if (!TypeName(dialog, "Rit 12.06"))
            return false;
        QTimer::singleShot(10, [&asked, dialog] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(QMessageBox::No)->click();
            }
            dialog->reject();
        });
        static_cast<QDialog *>(dialog)->accept();
        return true;
    });
    EXPECT_FALSE(seam.fileDialog(request).chosen());
    EXPECT_TRUE(asked.contains("Rit 12.06.kmz")) << asked.toStdString();
}

// A request without a folder starts in the user's documents folder, not in
// the folder the program was started from.
TEST(QtDialogSeam, ARequestWithoutAFolderStartsInTheDocumentsFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    QtDialogSeam seam;
    for (const char *folder : {"", "."}) {
        SCOPED_TRACE(folder);
        QString shown;
        WhenFileDialogShown([&shown](QFileDialog *dialog) {
            shown = dialog->directory().absolutePath();
            dialog->reject();
            return true;
        });
        FileDialogRequest request;
        request.kind = FileDialogRequest::Save;
        request.folder = folder;
        seam.fileDialog(request);
        EXPECT_EQ(shown, QDir(documents).absolutePath());
    }
}

TEST(QtDialogSeam, APathTypedInFullEndsInItsOwnFolder)
{
    QtDialogSeam seam;
    QTemporaryDir start, other;
    QFile tour(other.path() + "/Tour.itn");
    ASSERT_TRUE(tour.open(QIODevice::WriteOnly));
    tour.close();
    WhenFileDialogShown([&tour](QFileDialog *dialog) {
        if (!TypeName(dialog, tour.fileName()))
            return false;
        static_cast<QDialog *>(dialog)->accept();
        return true;
    });
    FileDialogRequest request;
    request.caption = "Open File";
    request.folder = start.path();
    const FileDialogAnswer answer = seam.fileDialog(request);
    ASSERT_TRUE(answer.chosen());
    EXPECT_EQ(answer.lastFolder, QDir(other.path()).absolutePath());
}

TEST(ShowFileDialog, MyDialogPathFollowsTheFolderTheDialogEndedIn)
{
    struct Case
    {
        const char *path, *lastFolder, *expected;
    } cases[] = {
        {"/routes/Alps/Tour.itn", "/routes/Alps/Days", "/routes/Alps/Days"}, // the folder the user entered
        {"/routes/Alps/Tour.itn", "", "/routes/Alps"},                      // none: the chosen file's
        {"", "", "/start"},                                                 // cancelled: the start folder
    };
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(c.path, 1, c.lastFolder);
        MyDialogPath = "before";
        FileDialogRequest request;
        request.caption = "Open File";
        request.folder = "/start";
        ShowFileDialog(request);
        EXPECT_EQ(MyDialogPath, c.expected) << c.path << " " << c.lastFolder;
    }
    MyDialogPath.clear();
}

} // namespace

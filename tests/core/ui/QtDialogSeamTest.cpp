#include "QtDialogSeam.h"

#include "AppGlobals.h"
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

// Plays the user in a file dialog once it is up: `act` is tried again a
// moment later until it reports done (the dialog may take longer than one
// tick to show, and the folder it lists loads in the background).
void WhenFileDialogShown(const std::function<bool(QFileDialog *)> &act)
{
    QTimer::singleShot(10, [act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !act(dialog))
            WhenFileDialogShown(act);
    });
}

// Types `name` into the dialog's name field as the user does (selectFile()
// leaves a field that has the focus alone); false while the listing of the
// folder, loading in the background, has taken it away again.
bool TypeName(QFileDialog *dialog, const QString &name)
{
    auto *field = dialog->findChild<QLineEdit *>("fileNameEdit");
    if (!field)
        return false;
    field->setText(name);
    return QFileInfo(dialog->selectedFiles().value(0)).fileName().startsWith(QFileInfo(name).fileName());
}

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

// A name typed without its ending in a save dialog gets the ending of the
// file type chosen; a type of any file leaves the request's own.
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
        const char *saved;
    } cases[] = {{1, "Trip.kmz"}, {2, "Trip.tar.gz"}, {3, "Trip.itn"}, {0, "Trip.itn"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        WhenFileDialogShown([&c](QFileDialog *dialog) {
            const QString type = dialog->nameFilters().value(c.type);
            if (dialog->selectedNameFilter() != type) {
                dialog->selectNameFilter(type);
                emit dialog->filterSelected(type);
            }
            if (!TypeName(dialog, "Trip"))
                return false;
            static_cast<QDialog *>(dialog)->accept();
            return true;
        });
        const FileDialogAnswer answer = seam.fileDialog(request);
        ASSERT_TRUE(answer.chosen());
        EXPECT_EQ(answer.path(), QDir(start.path()).absoluteFilePath(c.saved));
    }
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

#include "QtDialogSeam.h"

#include "AppGlobals.h"
#include "FileDialogUser.h"
#include "ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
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

// A prompt may name a file or a set of favourites: it shows as it stands.
TEST(QtDialogSeam, PromptsAreShownAsPlainText)
{
    QtDialogSeam seam;
    const QString prompt = "Enter the new name for \"<img src=photo.png>Alps\":";
    QString shown;
    QTimer::singleShot(10, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text() == prompt && label->textFormat() == Qt::PlainText)
                shown = label->text();
        }
        dialog->setTextValue("Dolomites");
        dialog->accept();
    });
    QString value = "Alps";
    EXPECT_TRUE(seam.inputText("Vexa", prompt, &value));
    EXPECT_EQ(shown, prompt);
    EXPECT_EQ(value, "Dolomites");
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

// A Save-as request in the folder with the filter, on its first type; a
// name without any ending gets ".itn" under a type of any file.
FileDialogRequest SaveRequest(const QString &folder, const QString &filter)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.folder = folder;
    request.filter = filter;
    request.defaultSuffix = "itn";
    return request;
}

// A name that ends in the ending of any of the dialog's types is taken as
// typed, whatever type is chosen; any other name gets the chosen type's
// ending, also when it holds a dot of its own; a type of any file gives the
// request's ending to a name without any.
TEST(NameWithEndingOfType, ATypedEndingOfAnyTypeStaysAndAnyOtherNameGetsTheChosenTypes)
{
    const QStringList types{"Vexa Files (*.vxr *.vxp)", "Google Earth KMZ Files (*.kmz)",
                            "BMW Files (*.tar.gz)", "Garmin GPS Exchange Files (*.gpx)", "All Files (*)"};
    const struct
    {
        const char *typed;
        int type;
        const char *saved;
    } cases[] = {
        {"/r/Trip", 1, "/r/Trip.kmz"},
        {"/r/Rit 12.06", 1, "/r/Rit 12.06.kmz"},
        {"/r/Rit 12.06.kmz", 1, "/r/Rit 12.06.kmz"},
        {"/r/Rit.KMZ", 1, "/r/Rit.KMZ"},
        {"/r/Trip.gpx", 1, "/r/Trip.gpx"},
        {"/r/Trip.GPX", 0, "/r/Trip.GPX"},
        {"/r/Tour.tar.gz", 1, "/r/Tour.tar.gz"},
        {"/r/notes.txt", 3, "/r/notes.txt.gpx"},
        {"/r/Trip.", 1, "/r/Trip.kmz"},
        {"/r/.kmz", 1, "/r/.kmz.kmz"},
        {"/r/Tour 1.5", 2, "/r/Tour 1.5.tar.gz"},
        {"/r/Alps.vxp", 3, "/r/Alps.vxp"},
        {"/r/Alps v2", 0, "/r/Alps v2.vxr"},
        {"/r/Trip", 4, "/r/Trip.itn"},
        {"/r/Rit 12.06", 4, "/r/Rit 12.06"},
        {"/r.d/Trip", 4, "/r.d/Trip.itn"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NameWithEndingOfType(c.typed, types, types[c.type], "itn"), c.saved)
            << c.typed << " " << c.type;
}

// In the real save dialog, with the name typed before or after the type is
// chosen: the name stays as typed in the field, a name ending in one of the
// dialog's types is taken so, any other gets the chosen type's ending before
// the dialog takes it, and the question about replacing a file is asked
// about the file that will be written.
TEST(QtDialogSeam, TheTypedNameStaysAndOnlyANameWithoutAKnownEndingGetsTheChosenTypes)
{
    QtDialogSeam seam;
    QTemporaryDir start;
    FileDialogRequest request = SaveRequest(
        start.path(),
        "TomTom Itinerary Files|*.itn|Google Earth KMZ Files|*.kmz|BMW Files|*.tar.gz|All Files|*.*");
    const struct
    {
        int type; // the filter the user takes, 0-based
        const char *typed, *saved;
    } cases[] = {{1, "Trip", "Trip.kmz"},
                 {2, "Trip", "Trip.tar.gz"},
                 {3, "Trip", "Trip.itn"},
                 {0, "Trip", "Trip.itn"},
                 {1, "Rit 12.06", "Rit 12.06.kmz"},
                 {0, "Rit 12.06", "Rit 12.06.itn"},
                 {2, "Tour 1.5", "Tour 1.5.tar.gz"},
                 {1, "Trip.itn", "Trip.itn"},
                 {0, "Trip.kmz", "Trip.kmz"},
                 {1, "Trip.tar.gz", "Trip.tar.gz"},
                 {2, "Trip.KMZ", "Trip.KMZ"},
                 {0, "notes.txt", "notes.txt.itn"}};
    for (const bool nameFirst : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.saved) + (nameFirst ? ", name first" : ", type first"));
            // The other type stands at first, so the choice is one.
            request.filterIndex = c.type == 0 ? 2 : 1;
            QString field;
            WhenFileDialogShown([&c, &field, nameFirst](QFileDialog *dialog) {
                if (!nameFirst)
                    ChooseFileType(dialog, c.type);
                if (!TypeName(dialog, c.typed))
                    return false;
                if (nameFirst)
                    ChooseFileType(dialog, c.type);
                field = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
                static_cast<QDialog *>(dialog)->accept();
                return true;
            });
            const FileDialogAnswer answer = seam.fileDialog(request);
            EXPECT_EQ(field, c.typed);
            ASSERT_TRUE(answer.chosen());
            EXPECT_EQ(answer.path(), QDir(start.path()).absoluteFilePath(c.saved));
            EXPECT_EQ(answer.filterIndex, c.type + 1);
        }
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

// The type chosen again from the open list (a click on the entry that
// stands): the typed name keeps its ending, where Qt put the type's on it.
TEST(QtDialogSeam, ATypeChosenAgainFromTheListLeavesTheTypedNameAlone)
{
    QtDialogSeam seam;
    QTemporaryDir start;
    const FileDialogRequest request =
        SaveRequest(start.path(), "TomTom Itinerary Files|*.itn|Garmin GPS Exchange Files|*.gpx");
    QString field;
    WhenFileDialogShown([&field](QFileDialog *dialog) {
        if (!TypeName(dialog, "E03.gpx"))
            return false;
        auto *box = dialog->findChild<QComboBox *>("fileTypeCombo");
        box->showPopup();
        QAbstractItemView *list = box->view();
        if (!QTest::qWaitForWindowExposed(list->window()))
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        field = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        static_cast<QDialog *>(dialog)->accept();
        return true;
    });
    const FileDialogAnswer answer = seam.fileDialog(request);
    EXPECT_EQ(field, "E03.gpx");
    EXPECT_EQ(answer.path(), QDir(start.path()).absoluteFilePath("E03.gpx"));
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

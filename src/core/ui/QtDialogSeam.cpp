#include "QtDialogSeam.h"

#include "Dialogs.h"
#include "PlainText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// While a dialog is up the cursor is the normal arrow; the cursor that was
// set before comes back when it closes.
class ArrowCursor
{
public:
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

// The window a question belongs to: the active one, unless it is hidden (a
// busy window that made way for the question keeps that place for a moment).
QWidget *ParentWindow()
{
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// The folder a file dialog starts in. A request without one (a document
// that must not be saved where it came from, a name without a folder) starts
// in the user's documents folder, not in the folder the program was started
// from.
QString StartFolder(const QString &folder)
{
    if (!folder.isEmpty() && folder != QLatin1String("."))
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The save dialog: a name typed without the ending of any of its file types
// gets the chosen type's before the dialog takes the name, so the question
// about replacing a file asks about the file that will be written.
class SaveFileDialog final : public QFileDialog
{
public:
    SaveFileDialog(QWidget *parent, const QString &caption, const QString &folder, const QString &defaultSuffix)
        : QFileDialog(parent, caption, folder), defaultSuffix_(defaultSuffix)
    {
    }

    // Once the dialog is the program's own (not the desktop's), with its
    // name field and type list.
    void FollowTypeChoices()
    {
        // The name stays as typed when the user chooses a file type: Qt
        // swaps whatever follows the last dot for the chosen type's ending,
        // so that "E03.gpx" became "E03.itn" and "Rit 12.06" "Rit 12.kmz",
        // and the same keys gave another file by the order they came in.
        // The text is kept before any choice can be taken (the list's popup
        // shows, or its entry changes by the keys) and put back after it.
        field_ = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *types = findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        if (!field_ || !types)
            return;
        popup_ = types->view()->window();
        popup_->installEventFilter(this);
        connect(types, &QComboBox::currentIndexChanged, this, &SaveFileDialog::KeepTypedName);
        connect(this, &QFileDialog::filterSelected, this, [this] {
            if (typed_ && field_->text() != *typed_)
                field_->setText(*typed_);
            typed_.reset();
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == popup_ && event->type() == QEvent::Show)
            KeepTypedName();
        return QFileDialog::eventFilter(watched, event);
    }

    void accept() override
    {
        auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QStringList files = selectedFiles();
        if (field && files.size() == 1 && !QFileInfo(files.first()).isDir()) {
            const QString typed = files.first();
            const QString named =
                NameWithEndingOfType(typed, nameFilters(), selectedNameFilter(), defaultSuffix_);
            if (named != typed && named.startsWith(typed))
                field->setText(field->text() + named.sliced(typed.size()));
        }
        QFileDialog::accept();
    }

private:
    void KeepTypedName() { typed_ = field_->text(); }

    QString defaultSuffix_;
    QLineEdit *field_ = nullptr;
    QObject *popup_ = nullptr;
    std::optional<QString> typed_;
};

// The text the user types in a window of its own; *value is the start and,
// after OK, the answer. A prompt may name a file or a set, so it is shown as
// plain text.
bool AskText(const QString &caption, const QString &prompt, QLineEdit::EchoMode echo, QString *value)
{
    ArrowCursor arrow;
    QInputDialog dialog(ParentWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(echo);
    dialog.setTextValue(*value);
    for (QLabel *label : dialog.findChildren<QLabel *>())
        PlainTextLabel(label);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *value = dialog.textValue();
    return true;
}

QString &ProgramTitle()
{
    static QString title;
    return title;
}

} // namespace

QString ApplicationTitle()
{
    const QString &title = ProgramTitle();
    return title.isEmpty() ? QStringLiteral("Vexa") : title;
}

void SetApplicationTitle(const QString &title)
{
    ProgramTitle() = title;
}

int QtDialogSeam::messageBox(const QString &text, int flags)
{
    ArrowCursor arrow;
    QMessageBox box(ParentWindow());
    box.setWindowTitle(ApplicationTitle());
    // Messages are plain texts: markup in a text from a page or a file is
    // shown as it stands, never interpreted.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    switch (flags & 0xF0) {
    case MsgBox::IconError: box.setIcon(QMessageBox::Critical); break;
    case MsgBox::IconQuestion: box.setIcon(QMessageBox::Question); break;
    case MsgBox::IconWarning: box.setIcon(QMessageBox::Warning); break;
    case MsgBox::IconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (flags & 0xF) {
    case MsgBox::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgBox::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgBox::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // Escape and the close button answer what the box's escape button
    // answers: a hidden Cancel for a question they put off, No otherwise.
    if (flags & MsgBox::EscapePutsOff)
        box.addButton(QMessageBox::Cancel)->hide();
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgBox::IdYes;
    case QMessageBox::No: return MsgBox::IdNo;
    case QMessageBox::Ok: return MsgBox::IdOk;
    default: return MsgBox::IdCancel;
    }
}

QString QtDialogSeam::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    ArrowCursor arrow;
    return QFileDialog::getOpenFileName(ParentWindow(), caption, folder, filter);
}

QStringList QtDialogSeam::openFileNames(const QString &caption, const QString &folder, const QString &filter)
{
    ArrowCursor arrow;
    return QFileDialog::getOpenFileNames(ParentWindow(), caption, folder, filter);
}

QString QtDialogSeam::saveFileName(const QString &caption, const QString &path, const QString &filter)
{
    ArrowCursor arrow;
    return QFileDialog::getSaveFileName(ParentWindow(), caption, path, filter);
}

QString QtDialogSeam::existingFolder(const QString &caption, const QString &folder)
{
    ArrowCursor arrow;
    return QFileDialog::getExistingDirectory(ParentWindow(), caption, folder);
}

FileDialogAnswer QtDialogSeam::fileDialog(const FileDialogRequest &request)
{
    ArrowCursor arrow;
    const bool save = request.kind == FileDialogRequest::Save;
    std::unique_ptr<QFileDialog> shown;
    if (save)
        shown = std::make_unique<SaveFileDialog>(ParentWindow(), request.caption, StartFolder(request.folder),
                                                 request.defaultSuffix);
    else
        shown = std::make_unique<QFileDialog>(ParentWindow(), request.caption, StartFolder(request.folder));
    QFileDialog &dialog = *shown;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save                                          ? QFileDialog::AnyFile
                       : request.kind == FileDialogRequest::OpenMany ? QFileDialog::ExistingFiles
                                                                     : QFileDialog::ExistingFile);
    // Replacing a file is confirmed (Qt asks unless told otherwise), unless
    // the caller asks about the file itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmReplace);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(std::clamp(request.filterIndex, 1, int(filters.size())) - 1));
    }
    // A save dialog adds the ending of the type chosen itself (a name with a
    // dot may still lack it); Qt's own default ending is only for names
    // without any.
    if (!save)
        dialog.setDefaultSuffix(request.defaultSuffix);
    else
        static_cast<SaveFileDialog &>(dialog).FollowTypeChoices();
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);

    FileDialogAnswer answer;
    answer.filterIndex = request.filterIndex;
    answer.lastFolder = dialog.directory().absolutePath();
    bool entered = false;
    QObject::connect(&dialog, &QFileDialog::directoryEntered, [&answer, &entered](const QString &folder) {
        answer.lastFolder = folder;
        entered = true;
    });
    if (dialog.exec() == QDialog::Accepted) {
        answer.paths = dialog.selectedFiles();
        // A path typed in full ends in its own folder.
        if (!entered && !answer.paths.isEmpty())
            answer.lastFolder = QFileInfo(answer.paths.first()).absolutePath();
        const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
        if (chosen >= 0)
            answer.filterIndex = int(chosen) + 1;
    }
    return answer;
}

bool QtDialogSeam::inputText(const QString &caption, const QString &prompt, QString *value)
{
    return AskText(caption, prompt, QLineEdit::Normal, value);
}

bool QtDialogSeam::inputSecret(const QString &caption, const QString &prompt, QString *value)
{
    QString typed;
    if (!AskText(caption, prompt, QLineEdit::Password, &typed))
        return false;
    *value = typed;
    return true;
}

int QtDialogSeam::execModal(QObject *dialog, const QString &)
{
    auto *d = qobject_cast<QDialog *>(dialog);
    if (!d)
        return QDialog::Rejected;
    ArrowCursor arrow;
    return d->exec();
}

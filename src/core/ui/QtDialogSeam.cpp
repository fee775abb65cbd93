#include "QtDialogSeam.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include <algorithm>

namespace {

// While a dialog is up the cursor is the normal arrow; the cursor that was
// set before comes back when it closes.
class ArrowCursor
{
public:
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

QWidget *ParentWindow() { return QApplication::activeWindow(); }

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

// The ending a name typed without one gets in a save dialog: that of the
// chosen file type ("Google Earth KMZ Files (*.kmz)" gives "kmz"), else the
// request's own (a type of any file).
QString SuffixOfNameFilter(const QString &nameFilter, const QString &fallback)
{
    const qsizetype open = nameFilter.lastIndexOf(u'(');
    if (open < 0 || !nameFilter.endsWith(u')'))
        return fallback;
    const QString first = nameFilter.sliced(open + 1).chopped(1).section(u' ', 0, 0);
    const QString ending = first.startsWith(QLatin1String("*.")) ? first.sliced(2) : QString();
    if (ending.isEmpty() || ending.contains(u'*') || ending.contains(u'?') || ending.contains(u'['))
        return fallback;
    return ending;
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
    QFileDialog dialog(ParentWindow(), request.caption, StartFolder(request.folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const bool save = request.kind == FileDialogRequest::Save;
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
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (save) {
        // A name typed without its ending gets that of the type chosen, so
        // choosing "KMZ" and typing "Trip" saves "Trip.kmz".
        const auto suffixOf = [&dialog, &request](const QString &nameFilter) {
            dialog.setDefaultSuffix(SuffixOfNameFilter(nameFilter, request.defaultSuffix));
        };
        suffixOf(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixOf);
    }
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
    ArrowCursor arrow;
    bool ok = false;
    const QString v = QInputDialog::getText(ParentWindow(), caption, prompt, QLineEdit::Normal, *value, &ok);
    if (ok)
        *value = v;
    return ok;
}

bool QtDialogSeam::inputSecret(const QString &caption, const QString &prompt, QString *value)
{
    ArrowCursor arrow;
    bool ok = false;
    const QString v = QInputDialog::getText(ParentWindow(), caption, prompt, QLineEdit::Password, QString(), &ok);
    if (ok)
        *value = v;
    return ok;
}

int QtDialogSeam::execModal(QObject *dialog, const QString &)
{
    auto *d = qobject_cast<QDialog *>(dialog);
    if (!d)
        return QDialog::Rejected;
    ArrowCursor arrow;
    return d->exec();
}

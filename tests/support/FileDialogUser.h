#pragma once
// Plays the user in the program's real file dialog (the Qt dialog seam's
// non-native QFileDialog, shown offscreen): tests that go through the real
// dialog rather than a scripted answer. The test links vexa_core_ui.

#include "QtDialogSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <functional>

// Plays the user in a file dialog once it is up: `act` is tried again a
// moment later until it reports done (the dialog may take longer than one
// tick to show, and the folder it lists loads in the background).
inline void WhenFileDialogShown(const std::function<bool(QFileDialog *)> &act)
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
inline bool TypeName(QFileDialog *dialog, const QString &name)
{
    auto *field = dialog->findChild<QLineEdit *>("fileNameEdit");
    if (!field)
        return false;
    field->setText(name);
    return QFileInfo(dialog->selectedFiles().value(0)).fileName().startsWith(QFileInfo(name).fileName());
}

// Takes the file type of that position in the list (from 0) as a click on
// the type box does: the box's choice, which the dialog answers itself.
inline void ChooseFileType(QFileDialog *dialog, int type)
{
    auto *box = dialog->findChild<QComboBox *>("fileTypeCombo");
    if (!box || box->currentIndex() == type)
        return;
    box->setCurrentIndex(type);
    emit box->activated(type);
    emit box->textActivated(box->itemText(type));
}

// While it lives the program's file dialogs are the real ones; every other
// question goes to the seam installed before (a script), so that a box
// nobody expected fails the test instead of waiting for a click.
class RealFileDialogs final : public DialogSeam
{
public:
    RealFileDialogs() : script_(InstallDialogSeam(this)) {}
    ~RealFileDialogs() override { InstallDialogSeam(script_); }
    RealFileDialogs(const RealFileDialogs &) = delete;
    RealFileDialogs &operator=(const RealFileDialogs &) = delete;

    FileDialogAnswer fileDialog(const FileDialogRequest &request) override { return real_.fileDialog(request); }
    int messageBox(const QString &text, int flags) override { return script_->messageBox(text, flags); }
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override
    {
        return script_->openFileName(caption, folder, filter);
    }
    QStringList openFileNames(const QString &caption, const QString &folder, const QString &filter) override
    {
        return script_->openFileNames(caption, folder, filter);
    }
    QString saveFileName(const QString &caption, const QString &path, const QString &filter) override
    {
        return script_->saveFileName(caption, path, filter);
    }
    QString existingFolder(const QString &caption, const QString &folder) override
    {
        return script_->existingFolder(caption, folder);
    }
    bool inputText(const QString &caption, const QString &prompt, QString *value) override
    {
        return script_->inputText(caption, prompt, value);
    }
    bool inputSecret(const QString &caption, const QString &prompt, QString *value) override
    {
        return script_->inputSecret(caption, prompt, value);
    }
    int execModal(QObject *dialog, const QString &name) override { return script_->execModal(dialog, name); }

private:
    DialogSeam *script_;
    QtDialogSeam real_;
};

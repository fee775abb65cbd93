#pragma once
// The dialog seam of the running program: real Qt dialogs.

#include "Dialogs.h"

// The program's title (the main window's caption, "Vexa" until the main
// window names it): the title of its own boxes and questions. It is not Qt's
// application display name, which the desktop appends to every window's title
// ("Preferences — Vexa") and so cuts short titles in the middle.
QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

class QtDialogSeam final : public DialogSeam
{
public:
    int messageBox(const QString &text, int flags) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QStringList openFileNames(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &path, const QString &filter) override;
    QString existingFolder(const QString &caption, const QString &folder) override;
    // Qt's own (not the desktop's) file dialog, so that the folders the user
    // enters can be followed.
    FileDialogAnswer fileDialog(const FileDialogRequest &request) override;
    bool inputText(const QString &caption, const QString &prompt, QString *value) override;
    bool inputSecret(const QString &caption, const QString &prompt, QString *value) override;
    int execModal(QObject *dialog, const QString &name) override;
};

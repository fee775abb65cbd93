#pragma once
// The dialog seam of the running program: real Qt dialogs.

#include "Dialogs.h"

// The title of the program's own boxes and questions: the application's
// display name, "Vexa" without one.
QString ApplicationTitle();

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

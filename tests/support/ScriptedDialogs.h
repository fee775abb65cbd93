#pragma once
// A dialog seam for tests: every dialog the code asks must have been expected,
// in order, with its answer. An unexpected dialog fails the test (and is
// answered "Cancel"); an expectation left over when the script ends fails it
// too. The test main installs an empty script, so any dialog in a test that
// did not ask for one fails.

#include "Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class ScriptedDialogs final : public DialogSeam
{
public:
    ScriptedDialogs();  // installs itself
    ~ScriptedDialogs() override; // restores the seam it replaced, checks the script ran out

    // A message box whose text contains `containing` (empty: any text).
    ScriptedDialogs &expectMessage(const QString &containing, int answer);
    // The same, with what happens while the box is up (a real box runs the
    // event loop, where timers fire): whileShown plays it and returns the
    // answer.
    ScriptedDialogs &expectMessage(const QString &containing, std::function<int()> whileShown);
    ScriptedDialogs &expectOpenFile(const QString &result);
    ScriptedDialogs &expectOpenFiles(const QStringList &result);
    ScriptedDialogs &expectSaveFile(const QString &result);
    ScriptedDialogs &expectFolder(const QString &result);
    // A file dialog of the program's commands (fileDialog), answered with a
    // path (empty: cancelled), the filter chosen and the last folder entered
    // (empty: the chosen file's folder, or the start folder when cancelled).
    ScriptedDialogs &expectFileDialog(const QString &path, int filterIndex = 1,
                                      const QString &lastFolder = QString());
    // The same for a dialog that lets the user choose several files.
    ScriptedDialogs &expectFileDialog(const QStringList &paths, int filterIndex = 1,
                                      const QString &lastFolder = QString());
    ScriptedDialogs &expectInput(const QString &result, bool ok = true);
    // A question for a secret (inputSecret), typed without being shown.
    ScriptedDialogs &expectSecret(const QString &result, bool ok = true);
    // A modal window with this object name; the handler plays the user and
    // returns the window's result code.
    ScriptedDialogs &expectModal(const QString &name, std::function<int(QObject *)> handler);

    // From now on a message box that no expectation waits for is answered
    // with `answer` instead of failing the test (for runs over many inputs
    // whose boxes are not the point).
    ScriptedDialogs &answerAnyMessage(int answer);

    // Every message-box text shown so far, expected or not.
    const QStringList &messagesShown() const { return shown_; }
    // Every file dialog asked for so far, expected or not.
    const QList<FileDialogRequest> &fileDialogsShown() const { return fileDialogs_; }
    // Every text question asked so far, as its prompt, "=" and the text it
    // proposed; a question for a secret as "secret:" and its prompt.
    const QStringList &inputsShown() const { return inputs_; }
    bool allConsumed() const { return script_.empty(); }

    int messageBox(const QString &text, int flags) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QStringList openFileNames(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &path, const QString &filter) override;
    QString existingFolder(const QString &caption, const QString &folder) override;
    bool inputText(const QString &caption, const QString &prompt, QString *value) override;
    bool inputSecret(const QString &caption, const QString &prompt, QString *value) override;
    int execModal(QObject *dialog, const QString &name) override;
    FileDialogAnswer fileDialog(const FileDialogRequest &request) override;

private:
    enum class Kind { Message, OpenFile, OpenFiles, SaveFile, Folder, Input, Modal, FileDialog, Secret };
    struct Step {
        Kind kind;
        QString text;
        QStringList results;
        int answer = 0;
        std::function<int(QObject *)> handler;
    };
    bool take(Kind kind, const QString &what, Step *step);

    std::deque<Step> script_;
    QStringList shown_;
    QList<FileDialogRequest> fileDialogs_;
    QStringList inputs_;
    DialogSeam *previous_ = nullptr;
    int anyMessage_ = 0; // 0: unexpected boxes fail
};

/*
 * Plays a queue of expected dialogs against the ones the code asks for. The expect methods append
 * steps and return the object for chaining; each dialog override passes its kind and text to
 * take(), which accepts just the front step, so the order of expectations is the order the dialogs
 * must come in. Failures are reported through ADD_FAILURE, which lets the test run on, so every
 * override still returns an answer, mostly a cancelling one.
 */
#include "ScriptedDialogs.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// Indexed by the integer value of Kind, so the names must stay in the enum's declaration order:
// Kind::Folder is 4 and gives "folder dialog".
const char *KindName(int k)
{
    static const char *names[] = {"message box",      "open-file dialog", "open-files dialog",
                                  "save-file dialog", "folder dialog",    "input box",
                                  "modal window",     "file dialog",      "secret input box"};
    return names[k];
}
} // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(InstallDialogSeam(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    // The earlier seam comes back first; then each step still queued gives its own failure.
    InstallDialogSeam(previous_);
    for (const Step &s : script_)
        ADD_FAILURE() << "expected " << KindName(int(s.kind)) << " was never shown: " << s.text.toStdString();
}

ScriptedDialogs &ScriptedDialogs::expectMessage(const QString &containing, int answer)
{
    script_.push_back({Kind::Message, containing, {}, answer, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectMessage(const QString &containing, std::function<int()> whileShown)
{
    // The dialog argument is dropped, as messageBox() passes nullptr. The stored answer 0 goes
    // unused because a handler takes precedence.
    script_.push_back({Kind::Message, containing, {}, 0, [whileShown](QObject *) { return whileShown(); }});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectOpenFile(const QString &result)
{
    script_.push_back({Kind::OpenFile, {}, {result}, 0, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectOpenFiles(const QStringList &result)
{
    script_.push_back({Kind::OpenFiles, {}, result, 0, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectSaveFile(const QString &result)
{
    script_.push_back({Kind::SaveFile, {}, {result}, 0, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectFolder(const QString &result)
{
    script_.push_back({Kind::Folder, {}, {result}, 0, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectFileDialog(const QString &path, int filterIndex,
                                                   const QString &lastFolder)
{
    // A file dialog step reuses two fields: text carries the last folder and answer the filter
    // index. take() does not compare text for this kind.
    script_.push_back({Kind::FileDialog, lastFolder, {path}, filterIndex, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectFileDialog(const QStringList &paths, int filterIndex,
                                                   const QString &lastFolder)
{
    // An empty list becomes one empty string, the same form a cancelled single path has.
    script_.push_back({Kind::FileDialog, lastFolder, paths.isEmpty() ? QStringList{QString()} : paths,
                       filterIndex, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectInput(const QString &result, bool ok)
{
    script_.push_back({Kind::Input, {}, {result}, ok ? 1 : 0, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectSecret(const QString &result, bool ok)
{
    script_.push_back({Kind::Secret, {}, {result}, ok ? 1 : 0, {}});
    return *this;
}
ScriptedDialogs &ScriptedDialogs::expectModal(const QString &name, std::function<int(QObject *)> handler)
{
    script_.push_back({Kind::Modal, name, {}, 0, std::move(handler)});
    return *this;
}

// Only a match removes the step and fills *step. After a mismatch the expectation stays at the
// front, so it can still be met later or be reported again by the destructor.
bool ScriptedDialogs::take(Kind kind, const QString &what, Step *step)
{
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(int(kind)) << ": " << what.toStdString();
        return false;
    }
    Step next = script_.front();
    // A message needs to contain the expected text, and an empty one matches any; a modal window's
    // name must be equal. For other kinds the text serves only the failure report.
    const bool textOk = kind == Kind::Message ? what.contains(next.text)
                        : kind == Kind::Modal ? what == next.text
                                              : true;
    if (next.kind != kind || !textOk) {
        ADD_FAILURE() << "unexpected " << KindName(int(kind)) << " \"" << what.toStdString() << "\"; expected "
                      << KindName(int(next.kind)) << " \"" << next.text.toStdString() << "\"";
        return false;
    }
    script_.pop_front();
    *step = std::move(next);
    return true;
}

ScriptedDialogs &ScriptedDialogs::answerAnyMessage(int answer)
{
    anyMessage_ = answer;
    return *this;
}

int ScriptedDialogs::messageBox(const QString &text, int flags)
{
    shown_.append(text);
    // The blanket answer gives way whenever a message step is at the front: that step must then
    // match, or the test fails.
    if (anyMessage_ != 0 && (script_.empty() || script_.front().kind != Kind::Message))
        return anyMessage_;
    Step s;
    if (!take(Kind::Message, text, &s))
        return (flags & 0xF) == MsgBox::Ok ? MsgBox::IdOk : MsgBox::IdCancel;
    // The step has already left the queue, so dialogs opened by the handler are matched against
    // the steps after it.
    return s.handler ? s.handler(nullptr) : s.answer;
}

QString ScriptedDialogs::openFileName(const QString &caption, const QString &, const QString &)
{
    Step s;
    return take(Kind::OpenFile, caption, &s) ? s.results.value(0) : QString();
}

QStringList ScriptedDialogs::openFileNames(const QString &caption, const QString &, const QString &)
{
    Step s;
    return take(Kind::OpenFiles, caption, &s) ? s.results : QStringList();
}

QString ScriptedDialogs::saveFileName(const QString &caption, const QString &, const QString &)
{
    Step s;
    return take(Kind::SaveFile, caption, &s) ? s.results.value(0) : QString();
}

QString ScriptedDialogs::existingFolder(const QString &caption, const QString &)
{
    Step s;
    return take(Kind::Folder, caption, &s) ? s.results.value(0) : QString();
}

bool ScriptedDialogs::inputText(const QString &caption, const QString &prompt, QString *value)
{
    // Recorded before the answer overwrites *value, so the list keeps the proposed text.
    inputs_.append(prompt + u'=' + *value);
    Step s;
    // A step with answer 0 is consumed too, but *value stays as the caller set it.
    if (!take(Kind::Input, caption + ": " + prompt, &s) || !s.answer)
        return false;
    *value = s.results.value(0);
    return true;
}

bool ScriptedDialogs::inputSecret(const QString &caption, const QString &prompt, QString *value)
{
    // Unlike inputText(), the proposed value is left out of the record.
    inputs_.append(QStringLiteral("secret:") + prompt);
    Step s;
    if (!take(Kind::Secret, caption + ": " + prompt, &s) || !s.answer)
        return false;
    *value = s.results.value(0);
    return true;
}

int ScriptedDialogs::execModal(QObject *dialog, const QString &name)
{
    Step s;
    if (!take(Kind::Modal, name, &s))
        return 0;
    return s.handler ? s.handler(dialog) : 0;
}

FileDialogAnswer ScriptedDialogs::fileDialog(const FileDialogRequest &request)
{
    fileDialogs_.append(request);
    FileDialogAnswer answer;
    // An unexpected dialog returns with the request's own filter index and no paths set.
    answer.filterIndex = request.filterIndex;
    Step s;
    if (!take(Kind::FileDialog, request.caption, &s))
        return answer;
    // A cancelled step holds one empty string, which must not be passed on as a path.
    if (!s.results.value(0).isEmpty())
        answer.paths = s.results;
    answer.filterIndex = s.answer;
    // The folder the script names; else the chosen file's, else the start.
    answer.lastFolder = s.text;
    // With no folder scripted, choosing "/a/b/c.gpx" gives "/a/b".
    if (answer.lastFolder.isEmpty())
        answer.lastFolder = answer.chosen() ? QFileInfo(answer.path()).absolutePath() : request.folder;
    return answer;
}

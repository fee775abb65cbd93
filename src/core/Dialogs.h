#pragma once
// The one seam through which every dialog of the program is asked.
//
// In the program the seam shows Qt dialogs (src/core/ui/QtDialogSeam); tests
// install a script of expected questions and answers instead, so a dialog
// that nobody expected fails the test rather than waiting for a user.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// A file dialog as the program asks for it. The filter keeps the form the
// language files carry, "Name|*.a;*.b|Other name|*.c"; indexes count from 1.
struct FileDialogRequest
{
    enum Kind { Open, OpenMany, Save };
    Kind kind = Open;
    QString caption;
    QString folder;   // the folder it starts in; empty: the dialog's own choice
    QString fileName; // the name it proposes
    QString filter;
    int filterIndex = 1;   // the filter it starts on
    QString defaultSuffix; // added to a typed name without ending, no dot ("itn")
    // A save dialog asks before it gives an existing file; false for a caller
    // that asks its own question about it (adding to the file or replacing it).
    bool confirmReplace = true;
};

// What the user chose: the path(s), empty when cancelled; the filter chosen
// (from 1); the last folder the user entered (else the chosen file's folder,
// the start folder when cancelled).
struct FileDialogAnswer
{
    QStringList paths;
    int filterIndex = 1;
    QString lastFolder;

    bool chosen() const { return !paths.isEmpty(); }
    QString path() const { return paths.value(0); }
};

// The filter of a request in Qt's form, one entry a name:
// "Vexa Files|*.vxr;*.vxp" becomes "Vexa Files (*.vxr *.vxp)". A name that
// already ends in its patterns in parentheses keeps them only once; "*.*"
// matches every name, as the language files mean it.
QStringList QtNameFilters(const QString &filter);

// The file a save dialog gives for a typed name when the file type
// `nameFilter` (one of the dialog's `nameFilters`, in Qt's form, "Google
// Earth KMZ Files (*.kmz)") is chosen: the name as typed when it ends in an
// ending of any of the dialog's types (in any case), so "Trip.gpx" stays a
// GPX file whatever type is chosen; else the name with the chosen type's
// first ending added, so "Rit 12.06" becomes "Rit 12.06.kmz". A type without
// an ending of its own (any file) adds `defaultSuffix` (no dot) to a name
// without any.
QString NameWithEndingOfType(const QString &name, const QStringList &nameFilters, const QString &nameFilter,
                             const QString &defaultSuffix);

// Message-box flags and answers, as the program's callers pass and compare them.
namespace MsgBox {
enum Flags : int {
    Ok = 0,
    OkCancel = 1,
    YesNoCancel = 3,
    YesNo = 4,
    IconError = 16,
    IconQuestion = 32,
    IconWarning = 48,
    IconInformation = 64,
    // A yes/no question that Escape and the close button put off: they
    // answer Cancel, so that only the user's No counts as No.
    EscapePutsOff = 256,
};
enum Answer : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };
} // namespace MsgBox

class DialogSeam
{
public:
    virtual ~DialogSeam() = default;

    // A message box; returns the answer (MsgBox::Answer).
    virtual int messageBox(const QString &text, int flags) = 0;

    // File and folder choosers; an empty result means cancelled.
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QStringList openFileNames(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &path, const QString &filter) = 0;
    virtual QString existingFolder(const QString &caption, const QString &folder) = 0;

    // The open and save dialogs of the program's commands; a save dialog
    // asks before it replaces a file. Without an implementation: cancelled.
    virtual FileDialogAnswer fileDialog(const FileDialogRequest &request);

    // A one-line text question; false when cancelled.
    virtual bool inputText(const QString &caption, const QString &prompt, QString *value) = 0;
    // A one-line question for a secret (a password): what is typed is not
    // shown and nothing is proposed. Without an implementation: cancelled.
    virtual bool inputSecret(const QString &caption, const QString &prompt, QString *value);

    // A window of the program shown modally (a QDialog); name is its object
    // name. Returns the dialog's result code.
    virtual int execModal(QObject *dialog, const QString &name) = 0;
};

// The seam to ask through; never null (the program installs the Qt one,
// tests a scripted one). Without one every question is answered
// "Cancel"/empty and a warning is logged. Every question asked through it
// passes the question handler first.
DialogSeam *CurrentDialogSeam();
// Installs a seam and returns the one it replaces. The caller keeps ownership.
DialogSeam *InstallDialogSeam(DialogSeam *seam);

// What makes way for the program's questions: called with true before a
// question (a box, a file or text question, a modal window) goes to the seam
// and with false once it is answered; questions asked while one stands do not
// call it again. The busy window registers it, so that no busy window stands
// behind a question.
void SetQuestionHandler(std::function<void(bool asking)> handler);

// The answer of a user who closes the box: Ok for a plain box, No for a
// yes/no question (Cancel for one that closing puts off), Cancel otherwise.
int ClosedBoxAnswer(int flags);

// While it lives, nothing is shown: every box gets ClosedBoxAnswer, every
// other dialog counts as cancelled. For steps that must pass over bad input
// without a word (a server's overlay whose POI file a reader rejects).
class QuietDialogs final : public DialogSeam
{
public:
    QuietDialogs() : previous_(InstallDialogSeam(this)) {}
    ~QuietDialogs() override { InstallDialogSeam(previous_); }
    QuietDialogs(const QuietDialogs &) = delete;
    QuietDialogs &operator=(const QuietDialogs &) = delete;

    int messageBox(const QString &, int flags) override { return ClosedBoxAnswer(flags); }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    bool inputText(const QString &, const QString &, QString *) override { return false; }
    int execModal(QObject *, const QString &) override { return 0; }

private:
    DialogSeam *previous_;
};

// The program's one message box, titled with the application title.
int myMessageBox(const QString &text, int flags);

// Shows a file dialog through the seam. MyDialogPath (AppGlobals.h) takes
// the last folder the user entered, empty when the dialog told none.
FileDialogAnswer ShowFileDialog(const FileDialogRequest &request);

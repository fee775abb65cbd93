/*
 * Puts each question to the user through one fixed asking object, which calls the question handler
 * around it and passes it on to the installed seam. Until a seam is installed, and again after a
 * null one is, a built-in seam answers as if the user had cancelled. The message box and file
 * dialog functions take the same path, so callers need not know which seam is active. The
 * remaining functions prepare file dialogs: they turn "|" separated filters into Qt's form and
 * complete a typed name with the ending of its type.
 */
#include "Dialogs.h"

#include "AppGlobals.h"

#include <QRegularExpression>

#include <utility>

#include <QDebug>

namespace {

// Answers every question as a user who cancels would, and says so in the log.
class NoDialogs final : public DialogSeam
{
public:
    int messageBox(const QString &text, int flags) override
    {
        qWarning("No dialog seam installed; message box not shown: %s", qPrintable(text));
        return ClosedBoxAnswer(flags);
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    bool inputText(const QString &, const QString &, QString *) override { return false; }
    int execModal(QObject *, const QString &name) override
    {
        qWarning("No dialog seam installed; window %s not shown", qPrintable(name));
        return 0;
    }
};

NoDialogs g_noDialogs;
// Never null: it starts at the built-in seam, and InstallDialogSeam puts that one back for a null
// pointer. The seam is not owned here, so it must outlive its time as the installed one.
DialogSeam *g_seam = &g_noDialogs;

std::function<void(bool)> &QuestionHandler()
{
    // Created on first use, so a handler can be set even while other static objects are still
    // being built.
    static std::function<void(bool)> handler;
    return handler;
}

// The question handler around one question; the outermost of nested ones
// alone calls it.
class Question
{
public:
    Question()
    {
        // The depth goes up before the handler runs, so a question asked by the handler itself
        // counts as nested and does not call it again.
        if (depth_++ == 0 && QuestionHandler())
            QuestionHandler()(true);
    }
    ~Question()
    {
        // Here the depth is back at 0 before the call, so a question asked from the handler now
        // counts as an outermost one.
        if (--depth_ == 0 && QuestionHandler())
            QuestionHandler()(false);
    }
    Question(const Question &) = delete;
    Question &operator=(const Question &) = delete;

private:
    // Shared by all questions and not guarded by a lock, so questions have to come from one
    // thread.
    static inline int depth_ = 0;
};

// What callers ask through: each question goes to the installed seam with the
// question handler around it.
class AskingSeam final : public DialogSeam
{
public:
    int messageBox(const QString &text, int flags) override
    {
        // Lives until the seam has answered, and its destructor also runs when the seam throws, so
        // the handler hears of the end either way.
        const Question question;
        return g_seam->messageBox(text, flags);
    }
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override
    {
        const Question question;
        return g_seam->openFileName(caption, folder, filter);
    }
    QStringList openFileNames(const QString &caption, const QString &folder, const QString &filter) override
    {
        const Question question;
        return g_seam->openFileNames(caption, folder, filter);
    }
    QString saveFileName(const QString &caption, const QString &path, const QString &filter) override
    {
        const Question question;
        return g_seam->saveFileName(caption, path, filter);
    }
    QString existingFolder(const QString &caption, const QString &folder) override
    {
        const Question question;
        return g_seam->existingFolder(caption, folder);
    }
    FileDialogAnswer fileDialog(const FileDialogRequest &request) override
    {
        const Question question;
        return g_seam->fileDialog(request);
    }
    bool inputText(const QString &caption, const QString &prompt, QString *value) override
    {
        const Question question;
        return g_seam->inputText(caption, prompt, value);
    }
    bool inputSecret(const QString &caption, const QString &prompt, QString *value) override
    {
        const Question question;
        return g_seam->inputSecret(caption, prompt, value);
    }
    int execModal(QObject *dialog, const QString &name) override
    {
        const Question question;
        return g_seam->execModal(dialog, name);
    }
};

AskingSeam g_asking;

} // namespace

// The pointer stays the same when another seam is installed, so a caller may keep it.
DialogSeam *CurrentDialogSeam() { return &g_asking; }

void SetQuestionHandler(std::function<void(bool asking)> handler) { QuestionHandler() = std::move(handler); }

int ClosedBoxAnswer(int flags)
{
    // The low four bits hold the set of buttons; the other flags must be masked off before
    // comparing, or a box with an icon would match none of the sets.
    const int buttons = flags & 0xF;
    // Closing a Yes/No box counts as No, unless EscapePutsOff asks for Cancel, so that the caller
    // can tell putting off from refusing.
    if (buttons == MsgBox::YesNo)
        return (flags & MsgBox::EscapePutsOff) ? MsgBox::IdCancel : MsgBox::IdNo;
    if (buttons == MsgBox::Ok)
        return MsgBox::IdOk;
    return MsgBox::IdCancel;
}

DialogSeam *InstallDialogSeam(DialogSeam *seam)
{
    // The earlier seam is returned so that a caller can install it again afterwards. Installing
    // the asking object itself is turned down because it would then call itself without end.
    DialogSeam *old = g_seam;
    // The asking seam is what callers ask through, never a seam to ask.
    g_seam = seam && seam != &g_asking ? seam : &g_noDialogs;
    return old;
}

int myMessageBox(const QString &text, int flags) { return g_asking.messageBox(text, flags); }

// Used by seams that do not override it, the built-in one among them; the caller's value is left
// untouched.
bool DialogSeam::inputSecret(const QString &caption, const QString &, QString *)
{
    qWarning("This dialog seam asks for no secrets; \"%s\" answered as cancelled", qPrintable(caption));
    return false;
}

FileDialogAnswer DialogSeam::fileDialog(const FileDialogRequest &request)
{
    qWarning("This dialog seam shows no file dialogs; \"%s\" answered as cancelled",
             qPrintable(request.caption));
    // The filter and folder of the request go back as they came, so ShowFileDialog stores the
    // folder it was given and not an empty one.
    FileDialogAnswer answer;
    answer.filterIndex = request.filterIndex;
    answer.lastFolder = request.folder;
    return answer;
}

FileDialogAnswer ShowFileDialog(const FileDialogRequest &request)
{
    FileDialogAnswer answer = g_asking.fileDialog(request);
    // Stored whatever the answer was, so a cancelled dialog also sets the folder.
    MyDialogPath = answer.lastFolder;
    return answer;
}

QStringList QtNameFilters(const QString &filter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Names and patterns alternate, so the step is two. "Images (*.bmp)|*.bmp;*.jpg" gives the one
    // filter "Images (*.bmp *.jpg)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString name = parts.at(i).trimmed();
        const QString patternText = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        // A "|" at the end of the text leaves an empty last part, which must not become a filter
        // of its own.
        if (name.isEmpty() && patternText.isEmpty())
            continue;
        QStringList patterns;
        for (const QString &pattern : patternText.split(u';', Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            // Qt's "*.*" wants a dot in the name; the language files mean any file.
            patterns << (p == u"*.*" ? QStringLiteral("*") : p);
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Patterns already written behind the name are dropped, since the real ones are added
        // below and would otherwise show twice.
        name.remove(trailingPatterns);
        if (name.isEmpty())
            name = patterns.join(u' ');
        filters << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

namespace {

// The endings a file type names ("Vexa Files (*.vxr *.vxp)" gives ".vxr" and
// ".vxp"); none for a pattern with a wildcard after its "*." ("*", "*.*").
QStringList EndingsOfType(const QString &nameFilter)
{
    QStringList endings;
    const qsizetype open = nameFilter.lastIndexOf(u'(');
    if (open < 0 || !nameFilter.endsWith(u')'))
        return endings;
    // The text is known to end in ")", so chopped(1) takes off just that bracket.
    for (const QString &pattern : nameFilter.sliced(open + 1).chopped(1).split(u' ', Qt::SkipEmptyParts)) {
        if (!pattern.startsWith(QLatin1String("*.")))
            continue;
        const QString ending = pattern.sliced(1);
        // The size test drops the pattern "*.", which would leave a bare dot as the ending.
        if (ending.size() > 1 && !ending.contains(u'*') && !ending.contains(u'?') && !ending.contains(u'['))
            endings << ending;
    }
    return endings;
}

} // namespace

QString NameWithEndingOfType(const QString &name, const QStringList &nameFilters, const QString &nameFilter,
                             const QString &defaultSuffix)
{
    // Only the part after the last "/" is examined, so a dot in a folder name does not pass for an
    // ending.
    const QString file = name.sliced(name.lastIndexOf(u'/') + 1);
    for (const QString &filter : nameFilters) {
        for (const QString &e : EndingsOfType(filter)) {
            // An ending of any offered type is accepted, not just of the chosen one. The file must
            // be longer than the ending, so a name that is only ".vxr" does not count as having
            // it.
            if (file.size() > e.size() && file.endsWith(e, Qt::CaseInsensitive))
                return name;
        }
    }
    const QStringList endings = EndingsOfType(nameFilter);
    QString ending;
    if (endings.isEmpty()) {
        // A type such as "*" names no ending, so any dot in the file name is enough to leave it
        // alone; only a name without one takes the default suffix.
        if (defaultSuffix.isEmpty() || file.contains(u'.'))
            return name;
        ending = u'.' + defaultSuffix;
    } else {
        // The first ending of the chosen type is used even when the name holds another dot:
        // "trip.2" becomes "trip.2.vxr".
        ending = endings.first();
    }
    // A name typed with a dot at its end takes the ending after that dot.
    return name.endsWith(u'.') ? name + ending.sliced(1) : name + ending;
}

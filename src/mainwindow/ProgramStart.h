#pragma once
// The entry decisions of the executable: whether another instance runs, and
// the command-line text a process brings along.

#include <QString>
#include <QStringList>

// The name of the mark the running instance holds.
inline constexpr char kInstanceMarkName[] = "Vexa_Mutex_Name";

// The command line as the process received it: the program path and the
// arguments, separated by blanks.
QString RawCommandLine(const QStringList &arguments);

// PrevInst: another instance holds the mark (or it could not be taken) and
// "/GoOn" occurs nowhere in the raw command line. The test is case-sensitive,
// so "/GoOnRestartAfterBrowserError" also counts and "/goon" does not.
bool PrevInstFor(bool markTaken, const QString &rawCommandLine);

// A command-line switch ("/library", "/GoOn", …) begins with "/" and holds no
// further "/"; a path of this system also begins with "/" but names a folder
// first.
bool IsCommandLineSwitch(const QString &text);

// The switches the program acts on, from its command line or handed over by
// a further start. The one place their texts are read.
enum class CommandLineSwitch {
    None,     // a file, an empty text or a switch the program does not know
    Library,  // "/library": the route library
    Tim,      // "/tim": the TIM window
    Pois,     // "/pois": the POI installation
    LangEdit, // "/langedit": the language-file editor
    // "/GoOnRestartAfterBrowserError", exactly as written: the restart after
    // a browser error, which reopens the backup of the open documents.
    RestartAfterBrowserError,
};

// The switch a command-line text is: the short switches in any case and
// exactly ("/TIM"; not "/tim now"), the restart's as written and around
// blanks.
CommandLineSwitch SwitchOf(const QString &text);

// The command line asks for the language-file editor: "/langedit" anywhere
// in the arguments, in any case.
bool AsksLanguageEditor(const QStringList &arguments);

// The command-line text: the arguments after the program path, joined by
// blanks and trimmed; double quotes are removed unless the text as given
// names an existing file. A text that is no switch and names an existing file
// becomes that file's absolute path, so the running instance can open it from
// its own working folder. After "/GoOn" (the program's own restart), the
// text is what follows it.
QString CommandLineText(const QStringList &arguments);

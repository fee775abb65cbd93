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

// The command-line text: the arguments after the program path, joined by
// blanks and trimmed; double quotes are removed unless the text as given
// names an existing file. A text that is no switch and names an existing file
// becomes that file's absolute path, so the running instance can open it from
// its own working folder. After "/GoOn" (the program's own restart), the
// text is what follows it.
QString CommandLineText(const QStringList &arguments);

#pragma once
// Searches among the program's own windows by title or class, and the folder
// shown by a file dialog. Windows of other programs are not reachable here.

#include <QString>

class QWidget;

// True when text matches pattern: "*x*" contains x, "x*" begins with x, "*x"
// has its first x at its end, "x" equals x (x without surrounding blanks;
// case counts).
bool WindowTextMatches(const QString &text, const QString &pattern);

// The first window below start (nullptr: all the program's top-level
// windows) whose title matches pattern, searched depth first with a window's
// children before the window itself; nullptr when none.
QWidget *FindWindowLike(QWidget *start, const QString &pattern);

// The same search by class name, accepting only a window whose text holds a
// folder path (a "/").
QWidget *GetPathHandleFromDialog(QWidget *start, const QString &classPattern);

// The folder a file dialog shows (empty for any other window); also kept in
// MyDialogPath.
QString GetPathFromDialog(QWidget *dialog);

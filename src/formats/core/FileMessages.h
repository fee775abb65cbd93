#pragma once
// The information boxes with which opening a file reports a file it cannot
// use; each in the current language.

#include <QString>

// "The file "path" cannot be found."
void ShowFileNotFound(const QString &path);
// "An error has occurred trying to open the file:" and the path.
void ShowOpenError(const QString &path);
// "This file type is not supported!"
void ShowUnsupportedType();

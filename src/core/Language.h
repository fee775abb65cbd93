#pragma once
// The language layer: texts the user sees, looked up by section and key in
// the current language file, with the English default built into the program.

#include <QString>

// The text of key in section of the current language, or the default; "__"
// becomes a line break and "_" a blank. With deviceWording set the text is
// reworded for the current device family.
QString GetText(const QString &section, const QString &key, const QString &englishDefault,
                bool deviceWording = true);

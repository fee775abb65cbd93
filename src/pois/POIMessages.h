#pragma once
// The message boxes of the POI windows and catalogues, in the current
// language.

#include <QString>

// Messages/<key> (englishDefault when the language lacks it) in an error box,
// followed on a line of its own by the path when one is given.
void ShowPOIMessage(const char *key, const char *englishDefault, const QString &path = QString());

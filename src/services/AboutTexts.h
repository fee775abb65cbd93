#pragma once
// The version as the about and splash windows show it. The complete form of
// the version runs major, ".", minor, release and build together ("9.1110");
// an empty text means the program carries no version information.

#include <QString>

// The splash's short version: the first four characters of the complete
// form, a final "0" of those four dropped ("9.1110" gives "9.11", "9.5012"
// gives "9.5"); a form of at most four characters stays as it is.
QString SplashVersion(const QString &complete);

// The about window's build label: "(" + complete form + ") 64 bits", only
// "64 bits" without a version.
QString BuildLabel(const QString &complete);

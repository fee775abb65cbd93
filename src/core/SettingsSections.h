#pragma once
// Whole sections of the settings store (Settings.h), in the back end in use.

#include <QString>

// Removes the whole section with its settings from the store in use (the
// registry key with its values, or the section of "Vexa.ini"); true when it
// is gone.
bool EraseMyProfileSection(const QString &section);

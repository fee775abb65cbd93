#pragma once
// The name asked for a document that has none yet before it goes to a
// navigator: the rename dialog without its telephone row, asked again until
// the name is one a device's file system takes.

#include <QString>

struct FormVexaState;
class Services;

// True for a name a navigator's file system takes: none of ? " / \ < > * | :,
// no control character, not only dots and blanks, at most 200 characters.
bool IsAcceptableDeviceFileName(const QString &name);

// Asks for the name with the tab's caption filled in (the label shows it in
// double quotes followed by a colon) until an acceptable one is given;
// empty when the user cancelled.
QString AskDeviceFileName(FormVexaState &state, Services &services, const QString &tabCaption);

#pragma once
// The play buttons of the sound dialogs: one sound at a time in slot 0; a
// press while a sound plays only stops it.

#include <QString>

struct FormVexaState;
class Services;
class QToolButton;
class QWidget;

// A play button of a sound dialog at its place.
QToolButton *PlacePlayButton(QWidget *parent, const char *name, int left, int top);

// Stops the sound that plays, if any.
void StopDialogSound(Services &services);
// Stops the sound that plays; when none played, plays the file.
void PlayOrStopDialogSound(FormVexaState &state, Services &services, const QString &file);

#pragma once
// The images of the page archives, drawn at build time so that no binary
// pictures live in the source tree.

#include <QString>

// Writes every image of the page archive into folder + "/page", the direction
// arrows into folder + "/arrows" and the four waypoint-marker sets into
// folder + "/wp1" … "/wp4". False with a reason on the first failure.
bool WritePageArt(const QString &folder, QString *error);

#pragma once
// The files a tourist-information set leaves in the data folder while it is
// shown or installed, and their removal. The set's window unpacks a set into
// the staging folder "TIMtmp/" and its POI overlay into "DPPois/TIM/", and
// lists every file it unpacked (ServicesPOIs::TIMBestanden); the main window
// removes all of it at shut-down, a preview tab when it closes, and the
// set's window before it installs or shows another set
// (ServicesPlanning::RemoveTIMFiles, which reads and empties the list).

#include <QString>
#include <QStringList>

// The folders, relative to the data folder, each ending in "/".
inline constexpr char kTouristInfoStagingFolder[] = "TIMtmp/";
inline constexpr char kTouristInfoOverlayFolder[] = "DPPois/TIM/";

// Removes the listed files that lie inside dataFolder (a file, or a link as a
// link, never what it names; a path that leads out of dataFolder, or through
// a folder that is a link, is left alone: platform::LiesInside), then the
// folders "DPPois/TIM/" and "TIMtmp/" of dataFolder with
// everything in them: links inside are removed as links, and a folder that
// is itself a link loses only the link. A file that cannot be removed stays;
// nothing is reported. An empty dataFolder removes nothing.
void RemoveTouristInfoFiles(const QStringList &listed, const QString &dataFolder);

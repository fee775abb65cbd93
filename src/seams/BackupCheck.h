#pragma once
// Where the start-up check for a backup of the open documents stands: the Tag
// of the backup timer ("TimerBackup"). A backup left by a run that did not end
// through its close is the user's unsaved work; until the user has answered
// the question about it (Yes with every document reopened, or No), nothing
// writes, prunes or deletes it or its copies: not the backup timer, not the
// close, not a termination, not a restart after a page error.

#include "AppGlobals.h"
#include "ServicesMainWindow.h"

#include <QFileInfo>
#include <QString>

// The backup file's name in the data folder.
inline constexpr char kBackupFileName[] = "VEXA_RESTORE_.VXA";

namespace BackupCheck {
enum State : int {
    Due = 0,     // the page event pump has not looked yet
    Over = 1,    // answered (or nothing to ask): backups are written
    Running = 2, // the question stands, or Yes reopens the documents
    PutOff = 3,  // Escape, the close button or a termination put the question off
};
} // namespace BackupCheck

inline int BackupCheckState(ServicesMainWindow &window)
{
    return window.TimerTag(QStringLiteral("TimerBackup"));
}

// The backup on disk waits for the user's answer: the question stands, Yes
// reopens its documents, it was put off, or the check has not looked at it
// yet.
inline bool BackupHeldForStartUpCheck(ServicesMainWindow &window)
{
    switch (BackupCheckState(window)) {
    case BackupCheck::Over:
        return false;
    case BackupCheck::Due:
        return !PadDocCaption.isEmpty() && QFileInfo::exists(PadDocCaption + QLatin1String(kBackupFileName));
    default:
        return true;
    }
}

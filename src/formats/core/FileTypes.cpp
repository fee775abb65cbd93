/*
 * Turns the outcome of the platform's file check into a yes or no, with a box shown for each
 * refusal, so a caller that gets false need not report it again.
 */
#include "FileTypes.h"

#include "FileMessages.h"

#include "SafeFile.h"
#include "TextFiles.h"

bool CheckReadableFile(const QString &path)
{
    qint64 size = 0;
    switch (platform::CheckFileToRead(path, MaxOpenFileBytes(), &size)) {
    case platform::ReadRefusal::None:
        return true;
    case platform::ReadRefusal::Missing:
        ShowFileNotFound(path);
        return false;
    case platform::ReadRefusal::TooLarge:
        ShowFileTooLarge(path, size, MaxOpenFileBytes());
        return false;
    case platform::ReadRefusal::NotOrdinary:
        ShowOpenError(path, NotOrdinaryFileText());
        return false;
    case platform::ReadRefusal::SizeDiffers:
        ShowOpenError(path, FileSizeDiffersText());
        return false;
    // These three have no reason line of their own and leave the switch for the plain open error
    // below.
    case platform::ReadRefusal::NoMemory:
    case platform::ReadRefusal::ProgramEnding:
    case platform::ReadRefusal::Failed:
        break;
    }
    ShowOpenError(path);
    return false;
}

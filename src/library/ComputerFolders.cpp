/*
 * Holds the folder list in memory and writes it through to its file, while the profile entry lives
 * as a flag in the settings. That entry is not part of folders_: entries() puts it in front, so
 * while it is listed the numbers a caller sees run one ahead of folders_.
 */
#include "ComputerFolders.h"

#include "LibraryFiles.h"

#include "AppGlobals.h"
#include "OsWrappers.h"
#include "Settings.h"

#include <QDir>

ComputerFolders::ComputerFolders()
{
    profileFolder_ = SpecialDirectory(Csidl::Profile);
    profileName_ = QDir(profileFolder_).dirName();
    useProfile_ = GetMyProfileInt(QStringLiteral("Library"), QStringLiteral("UseProfileFolders"), 1) == 1;
    for (const QString &line : ReadLibraryFile(PadDocCaption + QLatin1String(kLibraryFolders)))
        if (!line.trimmed().isEmpty())
            folders_.append(line);
}

QStringList ComputerFolders::entries() const
{
    QStringList list = folders_;
    if (useProfile_)
        list.prepend(profileName_);
    return list;
}

bool ComputerFolders::Add(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // The slash comes before the comparison, so the home folder is recognised when picked without
    // one.
    const QString withSlash = folder.endsWith(u'/') ? folder : folder + u'/';
    if (withSlash == profileFolder_)
        return false;
    folders_.append(withSlash);
    changed = true;
    Save();
    return true;
}

void ComputerFolders::Remove(int entry)
{
    if (useProfile_ && entry == 0) {
        useProfile_ = false;
        WriteMyProfileString(QStringLiteral("Library"), QStringLiteral("UseProfileFolders"), QStringLiteral("0"));
        changed = true;
        return;
    }
    // With the profile listed, entry 1 is folders_[0]; without it, entry 0 is. Numbers out of
    // range change nothing.
    const int index = useProfile_ ? entry - 1 : entry;
    if (index < 0 || index >= folders_.size())
        return;
    folders_.removeAt(index);
    changed = true;
    Save();
}

void ComputerFolders::RestoreProfile()
{
    if (useProfile_)
        return;
    useProfile_ = true;
    WriteMyProfileString(QStringLiteral("Library"), QStringLiteral("UseProfileFolders"), QStringLiteral("1"));
    changed = true;
}

void ComputerFolders::Save()
{
    WriteLibraryFile(PadDocCaption + QLatin1String(kLibraryFolders), folders_, false);
}

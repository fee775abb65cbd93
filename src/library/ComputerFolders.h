#pragma once
// The folders the route library searches on the computer: the user's home
// folder while Library/UseProfileFolders is 1 (shown first, by its name),
// then the folders of "LibFolders.vxa". The dialog ui/FormLibraryComputer
// edits them through here; every change is stored at once.

#include <QString>
#include <QStringList>

class ComputerFolders
{
public:
    ComputerFolders();

    // The entries as the dialog lists them.
    QStringList entries() const;
    // The name of the profile entry (the home folder's last component).
    QString profileName() const { return profileName_; }
    // The home folder itself, ending in "/".
    QString profileFolder() const { return profileFolder_; }
    bool profileListed() const { return useProfile_; }

    // Adds a folder picked by the user (with a trailing "/"); the home
    // folder itself is not added. The same folder twice is listed twice.
    // False when nothing was added.
    bool Add(const QString &folder);
    // Removes an entry; the profile entry sets UseProfileFolders "0".
    void Remove(int entry);
    // Lists the profile entry again (UseProfileFolders "1").
    void RestoreProfile();

    // Something changed since the dialog opened: the library scans anew.
    bool changed = false;

private:
    void Save();

    QString profileFolder_, profileName_;
    bool useProfile_ = true;
    QStringList folders_;
};

/*
 * Carries out file work on a Windows CE handheld through one Remote API session that nested calls
 * share by counting. Operations hold a Connection while they talk to the device, so the calls made
 * inside a search or a copy join it instead of connecting again. Listings and existence checks are
 * the base of the depth-first searches for the program, itinerary and map folders. Folders found
 * that way are kept in the settings and tested again before they are reused. In both directions a
 * copy replaces its target only when it is complete.
 */
#include "Handheld.h"

#include "ProcessMessages.h"
#include "RapiBinding.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QFileInfo>

#include <limits>

namespace {

// Counted in QString units; a path of exactly 260 still passes.
constexpr int MaxPathLength = 260;
constexpr int BlockSize = 400;
// Both suffixes are appended to the full target path and count towards MaxPathLength. This one is
// the longer with 10 characters, so testing the part name covers the target and the old name too:
// a target may have at most 250 characters.
const QString PartSuffix = QStringLiteral(".vexa-part");
const QString OldSuffix = QStringLiteral(".vexa-old");

bool PathFits(const QString &path)
{
    return path.size() <= MaxPathLength;
}

// One connection for the length of an operation; inside another operation's
// connection it joins that one.
class Connection
{
public:
    // m_open records whether this object's own PDA_Connect succeeded, so the destructor gives back
    // exactly the count it took.
    Connection() : m_open(PDA_Connect()) {}
    ~Connection()
    {
        if (m_open)
            PDA_DisConnect();
    }
    // A copy would end the same connection twice and could take the count from 2 to 0 while an
    // outer operation is still at work.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    explicit operator bool() const { return m_open; }

private:
    bool m_open;
};

// INVALID_CE_ATTRIBUTES covers a path that is too long and a missing connection as well as the
// device's own answer, so the existence checks built on it also say false when the handheld is not
// connected.
quint32 Attributes(const QString &path)
{
    if (!PathFits(path))
        return INVALID_CE_ATTRIBUTES;
    Connection connection;
    return connection ? Rapi().CeGetFileAttributes(path) : INVALID_CE_ATTRIBUTES;
}

bool IsWindowsFolder(const QString &name)
{
    return name.compare(u"windows", Qt::CaseInsensitive) == 0;
}

// The depth-first search below folder for the first folder that matches.
template <typename Match> QString SearchDepthFirst(const QString &folder, const Match &matches)
{
    // The start folder is tested before its sub-folders. An empty result means that nothing
    // matched.
    if (matches(folder))
        return folder;
    // The descent ends where a folder has no sub-folders or its search pattern outgrows
    // MaxPathLength, because PDA_ListNames gives an empty list in both cases.
    for (const QString &name : PDA_ListNames(folder, QStringLiteral("[]"))) {
        const QString found = SearchDepthFirst(folder + u'\\' + name, matches);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool HoldsProgramFile(const QString &folder)
{
    return PDA_FileExists(folder + QStringLiteral("\\Navigator\\TomTom Navigator.exe"));
}

bool HoldsProgramFolder(const QString &folder)
{
    return PDA_DirectoryExists(folder + QStringLiteral("\\Navigator"));
}

bool HoldsMap(const QString &folder)
{
    return PDA_FileExists(folder + QStringLiteral("\\cline.dat")) &&
           PDA_FileExists(folder + QStringLiteral("\\cnode.dat"));
}

} // namespace

bool PDA_Connect()
{
    RapiBinding &rapi = Rapi();
    // The session is already up: count the caller and skip the handshake. Each success here needs
    // its own PDA_DisConnect.
    if (rapi.connections > 0) {
        ++rapi.connections;
        return true;
    }
    TRapiInit init;
    init.cbSize = sizeof(TRapiInit);
    if (!rapi.CeRapiInitEx(init) || !init.heRapiInit)
        return false;
    // A signalled event is not yet a success, since a negative hrRapiInit reports a failed
    // attempt. The count is set after both tests, so a failed attempt must not be paired with
    // PDA_DisConnect.
    const std::shared_ptr<RapiInitEvent> event = init.heRapiInit;
    // The wait keeps the event loop running, so the window stays alive.
    if (!WaitUntil([&event] { return event->signalled; }, PdaConnectWaitMs) || event->hrRapiInit < 0)
        return false;
    rapi.connections = 1;
    return true;
}

void PDA_DisConnect()
{
    RapiBinding &rapi = Rapi();
    if (rapi.connections == 0)
        return;
    // With a listing inside a search the count goes 2, 1, 0, and the session ends at the last
    // step.
    if (--rapi.connections == 0)
        rapi.CeRapiUninit();
}

bool PDA_IsConnected()
{
    // The temporary lives until the end of the expression, so its result is read before the
    // connection ends.
    return bool(Connection());
}

bool PDA_FileExists(const QString &path)
{
    return Attributes(path) != INVALID_CE_ATTRIBUTES;
}

bool PDA_DirectoryExists(const QString &path)
{
    const quint32 attributes = Attributes(path);
    return attributes != INVALID_CE_ATTRIBUTES && (attributes & CE_ATTRIBUTE_DIRECTORY);
}

bool PDA_CreateDirectory(const QString &path)
{
    if (!PathFits(path))
        return false;
    Connection connection;
    return connection && Rapi().CeCreateDirectory(path);
}

bool PDA_DeleteFile(const QString &path)
{
    if (!PathFits(path))
        return false;
    Connection connection;
    return connection && Rapi().CeDeleteFile(path);
}

bool PDA_CopyFile(const QString &source, const QString &target)
{
    const QString part = target + PartSuffix;
    if (!QFileInfo::exists(source) || !PathFits(part))
        return false;
    Connection connection;
    if (!connection)
        return false;
    // Only an ordinary file, and no more than its size says.
    platform::BoundedFile input(source, std::numeric_limits<qint64>::max());
    // Tested before the part file is created, so a refused source leaves nothing on the handheld.
    if (input.refusal() != platform::ReadRefusal::None)
        return false;
    RapiBinding &rapi = Rapi();
    const CeHandle output = rapi.CeCreateFile(part, CE_GENERIC_WRITE, CE_CREATE_ALWAYS);
    if (output == INVALID_CE_HANDLE)
        return false;
    bool ok = true;
    char buffer[BlockSize];
    // A 900-byte file is read as 400, 400, 100 and 0 bytes. The empty read still goes through
    // CeWriteFile with length 0 before it ends the loop. A short write fails the copy just as a
    // read error does.
    for (;;) {
        const qint64 got = input.read(buffer, BlockSize);
        quint32 written = 0;
        if (got < 0 || !rapi.CeWriteFile(output, buffer, quint32(got), &written) || written != quint32(got)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
    }
    // The close stands first in the expression so that it runs after a failed block too, and a
    // failing close also spoils the copy.
    ok = rapi.CeCloseHandle(output) && ok;
    if (!ok) {
        rapi.CeDeleteFile(part);
        return false;
    }
    // Only a complete copy takes the target's place, and the old file is
    // deleted only once the new one carries its name: it waits aside and
    // comes back when the last move fails.
    const QString old = target + OldSuffix;
    const bool replacing = rapi.CeGetFileAttributes(target) != INVALID_CE_ATTRIBUTES;
    if (replacing) {
        if (rapi.CeGetFileAttributes(old) != INVALID_CE_ATTRIBUTES)
            rapi.CeDeleteFile(old); // left by an earlier copy; the target is there
        // If this move fails, the target still has its own name, and dropping the part file is all
        // the clean-up needed.
        if (!rapi.CeMoveFile(target, old)) {
            rapi.CeDeleteFile(part);
            return false;
        }
    }
    if (!rapi.CeMoveFile(part, target)) {
        rapi.CeDeleteFile(part);
        if (replacing)
            rapi.CeMoveFile(old, target);
        return false;
    }
    // The result is ignored because the new file is already in place; a leftover old file is
    // deleted by the next copy that replaces this target.
    if (replacing)
        rapi.CeDeleteFile(old);
    return true;
}

bool PDA_RetrieveFile(const QString &source, const QString &target)
{
    Connection connection;
    if (!connection || !PDA_FileExists(source))
        return false;
    RapiBinding &rapi = Rapi();
    const CeHandle input = rapi.CeCreateFile(source, CE_GENERIC_READ, CE_OPEN_EXISTING);
    if (input == INVALID_CE_HANDLE)
        return false;
    platform::ReplacingFile output(target, platform::NewFile::Document);
    bool ok = output.Open() == 0;
    char buffer[BlockSize];
    while (ok) {
        quint32 got = 0;
        if (!rapi.CeReadFile(input, buffer, BlockSize, &got) || output.Write(buffer, got) != 0)
            ok = false;
        else if (got == 0)
            break;
    }
    rapi.CeCloseHandle(input);
    // Without Commit the PC file is not replaced, so a read or write error in the loop leaves it
    // as it was.
    return ok && output.Commit() == 0;
}

QStringList PDA_ListNames(const QString &folder, const QString &type)
{
    // "\Maps" becomes "\Maps\*", "\" becomes "\*", and an empty folder also becomes "\*", which is
    // why callers may pass an empty start for the root. A pattern that already ends in "\*" is
    // kept.
    QString pattern = folder;
    if (!pattern.endsWith(u"\\*"))
        pattern += pattern.endsWith(u'\\') ? QStringLiteral("*") : QStringLiteral("\\*");
    if (!PathFits(pattern))
        return {};
    Connection connection;
    QList<TCe_Find_Data> entries;
    if (!connection || !Rapi().CeFindAllFiles(pattern, CE_FAF_ATTRIBUTES_AND_NAME, &entries))
        return {};
    // After this step an empty type stands for all files. Other text is compared as a plain
    // ending, so ".itn" matches "Trip.ITN", and wildcards inside it have no effect.
    QString wanted = type.trimmed();
    if (wanted == u"*" || wanted == u".*" || wanted == u"*.*")
        wanted.clear();
    const bool folders = wanted == u"[]";
    QStringList names;
    for (const TCe_Find_Data &entry : entries) {
        // The callers' interface joins names with ";": such a name would read
        // back as two.
        if (entry.cFileName.contains(u';'))
            continue;
        const bool isFolder = entry.dwFileAttributes & CE_ATTRIBUTE_DIRECTORY;
        if (folders
                ? isFolder
                : !isFolder && (wanted.isEmpty() || entry.cFileName.endsWith(wanted, Qt::CaseInsensitive)))
            names.append(entry.cFileName);
    }
    return names;
}

QString PDA_ListFilesInDir(const QString &folder, const QString &type)
{
    QString text;
    for (const QString &name : PDA_ListNames(folder, type))
        text += name + u';';
    return text;
}

QString PDA_RecurseFolder_File(const QString &folder)
{
    Connection connection;
    return connection ? SearchDepthFirst(folder, HoldsProgramFile) : QString();
}

QString PDA_RecurseFolder(const QString &folder)
{
    Connection connection;
    return connection ? SearchDepthFirst(folder, HoldsProgramFolder) : QString();
}

QString PDA_ProgramsFolder()
{
    Connection connection;
    if (!connection)
        return {};
    const QString stored = GetMyProfileString("Main", "PDAProgramFiles", QString());
    // The stored value has neither a leading nor a trailing "\"; both are added where it is used.
    if (PDA_DirectoryExists(u'\\' + stored + QStringLiteral("\\Navigator")))
        return stored + u'\\';
    const QStringList topFolders = PDA_ListNames(QStringLiteral("\\"), QStringLiteral("[]"));
    // The search for the program file goes through all top folders before the weaker search for a
    // mere "Navigator" folder starts, so a folder with the real program wins even when it is
    // listed later.
    for (auto search : {PDA_RecurseFolder_File, PDA_RecurseFolder}) {
        for (const QString &name : topFolders) {
            if (IsWindowsFolder(name))
                continue;
            QString found = search(u'\\' + name);
            if (found.isEmpty())
                continue;
            // A find of "\SD\Apps" is stored as "SD\Apps" and returned as "SD\Apps\".
            if (found.startsWith(u'\\'))
                found.remove(0, 1);
            WriteMyProfileString("Main", "PDAProgramFiles", found);
            return found + u'\\';
        }
    }
    return {};
}

QString PDA_StorageCardFolder()
{
    Connection connection;
    if (connection)
        for (const QString &name : PDA_ListNames(QStringLiteral("\\"), QStringLiteral("[]")))
            if (!IsWindowsFolder(name) && PDA_FileExists(u'\\' + name + QStringLiteral("\\ttnavigator.bif")))
                return u'\\' + name + u'\\';
    return QStringLiteral("\\Storage Card\\");
}

QString PDA_FindITNFolder(const QString &start)
{
    Connection connection;
    if (!connection)
        return {};
    // The stored folder is returned as it was written below, with its trailing "\", whereas a
    // fresh find has none.
    const QString stored = GetMyProfileString("Main", "PDAFolderITN", QString());
    if (!stored.isEmpty() && PDA_DirectoryExists(stored))
        return stored;
    if (PDA_DirectoryExists(start + QStringLiteral("\\ITN")))
        return start + QStringLiteral("\\ITN");
    for (const QString &name : PDA_ListNames(start, QStringLiteral("[]"))) {
        const QString found = PDA_FindITNFolder(start + u'\\' + name);
        if (found.endsWith(u"\\ITN", Qt::CaseInsensitive)) {
            // Every level of the recursion writes the same value again on the way up. A hit
            // directly under the outermost start is not stored.
            WriteMyProfileString("Main", "PDAFolderITN", found + u'\\');
            return found;
        }
    }
    return {};
}

QString PDA_FindMapFolder(const QString &start)
{
    Connection connection;
    if (!connection)
        return {};
    const QString stored = GetMyProfileString("Main", "PDAFolderMap", QString());
    // The stored value ends in "\", so the file names are appended without one. Both files must
    // still be there, otherwise the search starts afresh.
    if (!stored.isEmpty() && PDA_FileExists(stored + QStringLiteral("cline.dat")) &&
        PDA_FileExists(stored + QStringLiteral("cnode.dat")))
        return stored;
    if (HoldsMap(start))
        return start;
    for (const QString &name : PDA_ListNames(start, QStringLiteral("[]"))) {
        const QString found = PDA_FindMapFolder(start + u'\\' + name);
        if (!found.isEmpty() && HoldsMap(found)) {
            WriteMyProfileString("Main", "PDAFolderMap", found + u'\\');
            return found;
        }
    }
    return {};
}

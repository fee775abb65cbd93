#pragma once
// The binding to a Windows CE handheld's Remote API. The API is a library
// loaded by name at the first use; a computer without it has no handheld.
// Linux has no such library, so the production binding never loads and every
// operation answers "no handheld". A folder that plays the handheld's root
// ("\") takes its place in tests and in runs against a simulated handheld
// (VEXA_HANDHELD=<folder>).

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// The end of a connection attempt, signalled by the library later from the
// event loop, with the attempt's result code (negative: failure). Shared, so
// that an attempt answering after its caller gave up touches nothing freed.
struct RapiInitEvent
{
    bool signalled = false;
    qint32 hrRapiInit = 0;
};

// The connection attempt's record; the library fills in the event.
struct TRapiInit
{
    quint32 cbSize = 0;
    std::shared_ptr<RapiInitEvent> heRapiInit;
};

// One entry of a folder listing.
struct TCe_Find_Data
{
    quint32 dwFileAttributes = 0;
    QString cFileName; // bare name, at most 260 characters
};

using CeHandle = qintptr;
inline constexpr CeHandle INVALID_CE_HANDLE = -1;
inline constexpr quint32 INVALID_CE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr quint32 CE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr quint32 CE_GENERIC_READ = 0x80000000;
inline constexpr quint32 CE_GENERIC_WRITE = 0x40000000;
inline constexpr quint32 CE_CREATE_ALWAYS = 2;
inline constexpr quint32 CE_OPEN_EXISTING = 3;
inline constexpr quint32 CE_FAF_ATTRIBUTES_AND_NAME = 0x81;

// The entry points of a loaded Remote API library.
class RapiLibrary
{
public:
    virtual ~RapiLibrary() = default;
    // Starts a connection attempt; false when it could not even start.
    virtual bool CeRapiInitEx(TRapiInit &init) = 0;
    virtual qint32 CeRapiUninit() = 0;
    virtual bool CeFindAllFiles(const QString &pattern, quint32 flags, QList<TCe_Find_Data> *found) = 0;
    virtual bool CeFindClose(CeHandle handle) = 0;
    virtual quint32 CeGetFileAttributes(const QString &path) = 0;
    virtual CeHandle CeCreateFile(const QString &path, quint32 access, quint32 disposition) = 0;
    virtual bool CeReadFile(CeHandle handle, char *buffer, quint32 size, quint32 *read) = 0;
    virtual bool CeWriteFile(CeHandle handle, const char *buffer, quint32 size, quint32 *written) = 0;
    virtual bool CeCloseHandle(CeHandle handle) = 0;
    virtual bool CeCreateDirectory(const QString &path) = 0;
    virtual bool CeDeleteFile(const QString &path) = 0;
    virtual bool CeMoveFile(const QString &from, const QString &to) = 0;
};

// Loads the library; nullptr when it is not there.
using RapiLoader = std::function<std::unique_ptr<RapiLibrary>()>;

// The binding: each wrapper first makes sure the library is loaded and, when
// it is not, does nothing and reports failure. A failed load is tried again
// at the next call. Connections are counted, so that an operation inside
// another one shares its connection instead of opening its own.
class RapiBinding
{
public:
    explicit RapiBinding(RapiLoader loader);
    ~RapiBinding();

    bool RapiLoaded();

    bool CeRapiInitEx(TRapiInit &init);
    qint32 CeRapiUninit();
    bool CeFindAllFiles(const QString &pattern, quint32 flags, QList<TCe_Find_Data> *found);
    bool CeFindClose(CeHandle handle);
    quint32 CeGetFileAttributes(const QString &path);
    CeHandle CeCreateFile(const QString &path, quint32 access, quint32 disposition);
    bool CeReadFile(CeHandle handle, char *buffer, quint32 size, quint32 *read);
    bool CeWriteFile(CeHandle handle, const char *buffer, quint32 size, quint32 *written);
    bool CeCloseHandle(CeHandle handle);
    bool CeCreateDirectory(const QString &path);
    bool CeDeleteFile(const QString &path);
    bool CeMoveFile(const QString &from, const QString &to);

    // Open connections: PDA_Connect counts up, PDA_DisConnect down.
    int connections = 0;

private:
    RapiLoader m_loader;
    std::unique_ptr<RapiLibrary> m_library;
};

// The production loader: Linux has no Remote API library.
std::unique_ptr<RapiLibrary> LoadSystemRapi();

// A simulated handheld: folder plays the root "\", names are matched without
// regard to case, listings come in name order. The switches let tests make the
// connection attempt fail or answer late, writes fail part-way and moves fail.
struct FolderRapiOptions
{
    int answerAfterMs = 0;       // the attempt ends this long after it started; < 0: never
    bool refuse = false;         // the attempt ends with a failure code
    qint64 failWritesAfter = -1; // >= 0: writes fail once this many bytes went into one file
    QString refuseMovesOf = {};  // moves of a file whose name ends with this fail
};
std::unique_ptr<RapiLibrary> MakeFolderRapi(const QString &folder, const FolderRapiOptions &options = {});

// The binding every operation uses: the folder of VEXA_HANDHELD when that is
// set, else the system's library.
RapiBinding &Rapi();
// Puts a binding in place (tests); nullptr goes back to the default.
void SetRapiBinding(std::unique_ptr<RapiBinding> binding);

/*
 * Passes handheld file calls on to a RapiLibrary that a loader supplies on first need; without a
 * library each call reports its own failure value. One such library, FolderRapi, serves a local
 * directory as if it were the handheld, with options to refuse, delay or break off calls. Rapi()
 * hands out one shared binding and picks its loader from an environment variable, unless
 * SetRapiBinding has put one in place first.
 */
#include "RapiBinding.h"

#include "DeviceKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <map>

RapiBinding::RapiBinding(RapiLoader loader) : m_loader(std::move(loader)) {}

RapiBinding::~RapiBinding() = default;

bool RapiBinding::RapiLoaded()
{
    // A library once obtained is kept, while a loader that returned null is asked again on the
    // next call. The test of m_loader matters because calling an empty std::function throws.
    if (!m_library && m_loader)
        m_library = m_loader();
    return m_library != nullptr;
}

bool RapiBinding::CeRapiInitEx(TRapiInit &init)
{
    return RapiLoaded() && m_library->CeRapiInitEx(init);
}

qint32 RapiBinding::CeRapiUninit()
{
    return RapiLoaded() ? m_library->CeRapiUninit() : -1;
}

bool RapiBinding::CeFindAllFiles(const QString &pattern, quint32 flags, QList<TCe_Find_Data> *found)
{
    // Cleared before the library check, so a failed call can't leave old entries behind;
    // FolderRapi only appends and relies on this.
    found->clear();
    return RapiLoaded() && m_library->CeFindAllFiles(pattern, flags, found);
}

bool RapiBinding::CeFindClose(CeHandle handle)
{
    return RapiLoaded() && m_library->CeFindClose(handle);
}

quint32 RapiBinding::CeGetFileAttributes(const QString &path)
{
    return RapiLoaded() ? m_library->CeGetFileAttributes(path) : INVALID_CE_ATTRIBUTES;
}

CeHandle RapiBinding::CeCreateFile(const QString &path, quint32 access, quint32 disposition)
{
    return RapiLoaded() ? m_library->CeCreateFile(path, access, disposition) : INVALID_CE_HANDLE;
}

bool RapiBinding::CeReadFile(CeHandle handle, char *buffer, quint32 size, quint32 *read)
{
    *read = 0;
    // The count is already zero here, so a library that fails without touching it still reports
    // nothing read.
    return RapiLoaded() && m_library->CeReadFile(handle, buffer, size, read);
}

bool RapiBinding::CeWriteFile(CeHandle handle, const char *buffer, quint32 size, quint32 *written)
{
    *written = 0;
    return RapiLoaded() && m_library->CeWriteFile(handle, buffer, size, written);
}

bool RapiBinding::CeCloseHandle(CeHandle handle)
{
    return RapiLoaded() && m_library->CeCloseHandle(handle);
}

bool RapiBinding::CeCreateDirectory(const QString &path)
{
    return RapiLoaded() && m_library->CeCreateDirectory(path);
}

bool RapiBinding::CeDeleteFile(const QString &path)
{
    return RapiLoaded() && m_library->CeDeleteFile(path);
}

bool RapiBinding::CeMoveFile(const QString &from, const QString &to)
{
    return RapiLoaded() && m_library->CeMoveFile(from, to);
}

std::unique_ptr<RapiLibrary> LoadSystemRapi()
{
    // With this loader RapiLoaded() stays false and every call of the binding takes its failure
    // branch.
    return nullptr;
}

namespace {

class FolderRapi : public RapiLibrary
{
public:
    FolderRapi(QString folder, FolderRapiOptions options) : m_root(std::move(folder)), m_options(options) {}

    bool CeRapiInitEx(TRapiInit &init) override
    {
        auto event = std::make_shared<RapiInitEvent>();
        init.heRapiInit = event;
        // Settled now, even if the answer is delivered later: a folder that appears or vanishes
        // during the delay doesn't change it.
        const qint32 result = m_options.refuse || !QFileInfo(m_root).isDir() ? -2147467259 : 0;
        // Zero answers before the call returns, 500 answers about half a second later and needs a
        // running event loop, and a negative value leaves the event unanswered, so a caller's
        // timeout can run out.
        if (m_options.answerAfterMs == 0) {
            *event = {true, result};
        } else if (m_options.answerAfterMs > 0) {
            // The timer must not keep the event alive: if the caller has dropped it by then, the
            // answer is discarded.
            std::weak_ptr<RapiInitEvent> weak = event;
            QTimer::singleShot(m_options.answerAfterMs, [weak, result] {
                if (auto alive = weak.lock())
                    *alive = {true, result};
            });
        }
        // True even when the connection is refused; the outcome is found only in the event.
        return true;
    }

    qint32 CeRapiUninit() override { return 0; }

    bool CeFindAllFiles(const QString &pattern, quint32, QList<TCe_Find_Data> *found) override
    {
        if (!pattern.endsWith(u"\\*"))
            return false;
        // Only the star is cut off: "\gpx\*" becomes "\gpx\", and Local ignores the trailing
        // separator.
        const QString folder = Local(pattern.chopped(1));
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return false;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                       QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &entry : entries)
            found->append({entry.isDir() ? CE_ATTRIBUTE_DIRECTORY : 0x80u, entry.fileName()});
        return true;
    }

    bool CeFindClose(CeHandle) override { return true; }

    quint32 CeGetFileAttributes(const QString &path) override
    {
        const QString local = Local(path);
        const QFileInfo info(local);
        if (local.isEmpty() || !info.exists())
            return INVALID_CE_ATTRIBUTES;
        return info.isDir() ? CE_ATTRIBUTE_DIRECTORY : 0x80u;
    }

    CeHandle CeCreateFile(const QString &path, quint32 access, quint32 disposition) override
    {
        const QString local = Local(path);
        if (local.isEmpty() || QFileInfo(local).isDir())
            return INVALID_CE_HANDLE;
        auto file = std::make_unique<QFile>(local);
        const bool write = access & CE_GENERIC_WRITE;
        // Reading can't create a file, so any other disposition is refused without write access.
        if (!write && disposition != CE_OPEN_EXISTING)
            return INVALID_CE_HANDLE;
        if (!file->open(write ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadOnly))
            return INVALID_CE_HANDLE;
        // Numbers start at 1 and are not reused after closing, so a stale handle can't reach a
        // file opened later.
        const CeHandle handle = ++m_lastHandle;
        m_files[handle] = {std::move(file), 0};
        return handle;
    }

    bool CeReadFile(CeHandle handle, char *buffer, quint32 size, quint32 *read) override
    {
        const auto open = m_files.find(handle);
        if (open == m_files.end())
            return false;
        const qint64 got = open->second.file->read(buffer, size);
        // At the end of the file read() gives 0, which counts as success with nothing read; only a
        // negative result is a failure.
        if (got < 0)
            return false;
        *read = quint32(got);
        return true;
    }

    bool CeWriteFile(CeHandle handle, const char *buffer, quint32 size, quint32 *written) override
    {
        const auto open = m_files.find(handle);
        if (open == m_files.end())
            return false;
        OpenFile &target = open->second;
        // A negative limit means none. With a limit of 1000 and 900 bytes written, a block of 100
        // still passes, but one of 101 is refused whole, leaving the earlier 900 in the file.
        if (m_options.failWritesAfter >= 0 && target.written + size > m_options.failWritesAfter)
            return false;
        const qint64 put = target.file->write(buffer, size);
        if (put != qint64(size))
            return false;
        target.written += put;
        *written = quint32(put);
        return true;
    }

    // Erasing the entry destroys its QFile, which flushes and closes it; an unknown or already
    // closed handle gives false.
    bool CeCloseHandle(CeHandle handle) override { return m_files.erase(handle) == 1; }

    bool CeCreateDirectory(const QString &path) override
    {
        const QString local = Local(path);
        // Creates one level only: mkdir fails when the parent is missing, and an existing name is
        // refused.
        return !local.isEmpty() && !QFileInfo::exists(local) && QDir().mkdir(local);
    }

    bool CeDeleteFile(const QString &path) override
    {
        const QString local = Local(path);
        return !local.isEmpty() && QFileInfo(local).isFile() && QFile::remove(local);
    }

    bool CeMoveFile(const QString &from, const QString &to) override
    {
        // The emptiness test is needed because every path ends with an empty string, which would
        // refuse all moves.
        if (!m_options.refuseMovesOf.isEmpty() && from.endsWith(m_options.refuseMovesOf, Qt::CaseInsensitive))
            return false;
        const QString source = Local(from);
        const QString target = Local(to);
        return !source.isEmpty() && !target.isEmpty() && !QFileInfo::exists(target) &&
               QFile::rename(source, target);
    }

private:
    struct OpenFile
    {
        std::unique_ptr<QFile> file;
        // Counted per open handle, so reopening a file starts the write limit afresh.
        qint64 written = 0;
    };

    // The local path of a handheld path, its names matched as on the
    // handheld: without regard to case. Empty for names that could leave
    // the folder.
    QString Local(const QString &path) const
    {
        // Skipping empty parts makes leading, trailing and doubled separators harmless:
        // "\gpx\a.gpx" gives "gpx" and "a.gpx".
        return FindDevicePathIgnoringCase(m_root, path.split(u'\\', Qt::SkipEmptyParts));
    }

    QString m_root;
    FolderRapiOptions m_options;
    std::map<CeHandle, OpenFile> m_files;
    CeHandle m_lastHandle = 0;
};

std::unique_ptr<RapiBinding> &CurrentBinding()
{
    static std::unique_ptr<RapiBinding> binding;
    return binding;
}

} // namespace

std::unique_ptr<RapiLibrary> MakeFolderRapi(const QString &folder, const FolderRapiOptions &options)
{
    return std::make_unique<FolderRapi>(QDir::cleanPath(folder), options);
}

RapiBinding &Rapi()
{
    std::unique_ptr<RapiBinding> &binding = CurrentBinding();
    if (!binding) {
        // Read only while no binding exists, so a later change of the variable has no effect until
        // the binding is reset.
        const QString folder = qEnvironmentVariable("VEXA_HANDHELD").trimmed();
        if (folder.isEmpty())
            binding = std::make_unique<RapiBinding>(LoadSystemRapi);
        else
            binding = std::make_unique<RapiBinding>([folder] { return MakeFolderRapi(folder); });
    }
    return *binding;
}

void SetRapiBinding(std::unique_ptr<RapiBinding> binding)
{
    // Destroys the previous binding with its library, so references obtained from Rapi() earlier
    // must not be used afterwards. Passing null makes the next Rapi() build a new binding from the
    // environment.
    CurrentBinding() = std::move(binding);
}

/*
 * Derives an output name from an input path and writes points to a temporary file that replaces
 * the target only on success. Open creates the temporary file, WritePoint adds numbered lines, and
 * Close flushes, syncs and renames. The open stream and the temporary name record what is still
 * pending; Discard, shared by reopening, failures and the destructor, undoes both.
 */
#include "ItnFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ItnName(const std::string &gpxPath, int listNumber)
{
    const size_t slash = gpxPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = gpxPath.substr(nameStart);
    const size_t dot = name.rfind('.');
    // The dot is sought in the file name alone, so one in a folder name is ignored: "maps/a.b.gpx"
    // with list 2 gives "maps/2-a.b.itn".
    name = dot == std::string::npos ? name + ".itn" : name.substr(0, dot + 1) + "itn";
    if (listNumber != 0)
        name = std::to_string(listNumber) + "-" + name;
    return gpxPath.substr(0, nameStart) + name;
}

CItnFile::~CItnFile()
{
    Discard();
}

bool CItnFile::Open(const std::string &name)
{
    Discard();
    m_name = name;
    m_number = 1;
    if (name.size() > kMaxNameLength)
        return false;
    struct stat existing;
    const bool exists = ::stat(name.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return false;

    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    int fd = -1;
    // Created with the usual permissions (not mkstemp's owner-only ones); an
    // existing file's permissions are kept.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        m_temporaryName =
            folder + ".trailpress-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(m_temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        // No file was created under this name, and the last one tried may belong to someone else,
        // so Discard must not unlink it.
        m_temporaryName.clear();
        return false;
    }
    if (exists && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    m_file = ::fdopen(fd, "w");
    if (!m_file) {
        ::close(fd);
        Discard();
        return false;
    }
    return true;
}

void CItnFile::WritePoint(const TPoint &point)
{
    if (m_file)
        std::fprintf(m_file, "%d|%d|TT-%d|0|\r\n", point.lon, point.lat, m_number++);
}

bool CItnFile::Close()
{
    if (!m_file)
        return false;
    // ferror also catches earlier failed writes, as WritePoint ignores fprintf's result.
    bool written = std::fflush(m_file) == 0 && !std::ferror(m_file);
    // On disk before the rename, so a crash leaves the old file or the whole
    // new one; file systems without sync are taken as they are.
    if (written && ::fsync(::fileno(m_file)) != 0 && errno != EINVAL && errno != ENOTSUP)
        written = false;
    // fclose stands first so that the stream is closed even after a failed flush or sync.
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    if (written && std::rename(m_temporaryName.c_str(), m_name.c_str()) == 0) {
        m_temporaryName.clear();
        return true;
    }
    Discard();
    return false;
}

void CItnFile::Discard()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temporaryName.empty()) {
        ::unlink(m_temporaryName.c_str());
        m_temporaryName.clear();
    }
}

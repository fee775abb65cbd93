/*
 * Finds library files below a folder and returns them grouped by file ending, in the order of
 * LibraryFileEndings(). Walk descends recursively and fills one bucket per ending;
 * ScanComputerFolder then joins the buckets and leaves out excluded paths. Exclusion works on the
 * finished lists, so excluded folders are still walked.
 */
#include "ComputerScan.h"

#include <QFile>

#include <algorithm>
#include <array>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// EndingIndex results index the buckets unchecked, so this must not be smaller than the number of
// LibraryFileEndings().
constexpr int kEndings = 7;
using Buckets = std::array<QStringList, kEndings>;

int EndingIndex(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only a dot with three characters passes: "route.GPX" has 9 characters and its dot at 5,
    // leaving 4.
    if (dot < 0 || name.size() - dot != 4)
        return -1;
    const QString ending = name.mid(dot + 1).toLower();
    return int(LibraryFileEndings().indexOf(ending));
}

// The folder must end in "/", since names are appended directly; one that cannot be opened adds
// nothing.
void Walk(const QString &folder, Buckets &buckets)
{
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = opendir(native.constData());
    if (!dir)
        return;
    QStringList files, folders;
    while (const dirent *entry = readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == u"." || name == u"..")
            continue;
        unsigned char type = entry->d_type;
        // Some file systems do not report the type; lstat keeps a link a link, as d_type would.
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (lstat(QFile::encodeName(folder + name).constData(), &info) != 0)
                continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
        }
        // Links to folders are not DT_DIR and so are never entered, which keeps a circle of links
        // from recursing endlessly.
        if (type == DT_DIR) {
            if (!name.startsWith(u'.'))
                folders.append(name);
        } else if (EndingIndex(name) >= 0) {
            // A link counts when it names a file, never a folder.
            if (type == DT_LNK) {
                struct stat info;
                if (stat(QFile::encodeName(folder + name).constData(), &info) != 0 || S_ISDIR(info.st_mode))
                    continue;
            } else if (type != DT_REG) {
                continue;
            }
            files.append(name);
        }
    }
    // Closed before descending, so deep trees do not hold one open handle per level.
    closedir(dir);
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const QString &name : std::as_const(files))
        buckets[size_t(EndingIndex(name))].append(folder + name);
    for (const QString &name : std::as_const(folders))
        Walk(folder + name + u'/', buckets);
}

} // namespace

QStringList ScanComputerFolder(const QString &folder, const QStringList &excludedFolders)
{
    if (folder.isEmpty())
        return {};
    Buckets buckets;
    Walk(folder.endsWith(u'/') ? folder : folder + u'/', buckets);
    // A folder the user asked to search is searched even when it lies
    // inside an excluded one (a home folder inside the temporary folder);
    // an excluded folder itself never is.
    const QString root = (folder.endsWith(u'/') ? folder : folder + u'/').toLower();
    QStringList excluded;
    for (const QString &path : excludedFolders) {
        const QString lower = path.toLower();
        const QString withSlash = lower.endsWith(u'/') ? lower : lower + u'/';
        // Root "/tmp/me/" lies inside "/tmp/", so that exclusion is dropped; for root "/tmp/" both
        // are equal and it stays.
        if (!path.isEmpty() && (!root.startsWith(withSlash) || root == withSlash))
            excluded.append(lower);
    }
    QStringList paths;
    for (const QStringList &bucket : buckets) {
        for (const QString &path : bucket) {
            const QString lower = path.toLower();
            if (std::none_of(excluded.cbegin(), excluded.cend(),
                             [&](const QString &folderPath) { return lower.contains(folderPath); }))
                paths.append(path);
        }
    }
    return paths;
}

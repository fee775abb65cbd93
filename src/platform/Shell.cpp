/*
 * Maps folder identifiers to XDG paths, finds the mount point of a path, writes desktop entries
 * and marks descriptors close-on-exec. WriteShellLink() builds the launcher's text line by line
 * and saves it through WriteFileAtomically(). Its Exec value passes two layers of escaping,
 * ExecArgument() for each argument and then EscapeValue() for the whole, and that order matters.
 * KeepDescriptorsFromChildren() covers the descriptors open at the moment of the call, so it
 * belongs right before a program is started.
 */
#include "Shell.h"

#include "SafeFile.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>

namespace platform {

namespace {

QString Location(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// Escapes of a string value in a desktop entry.
QString EscapeValue(const QString &value)
{
    QString escaped;
    // One pass over the input, so a backslash added for one character is not escaped a second
    // time.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// One argument of an Exec value: "%" doubled (it starts field codes), quoted
// when it holds a reserved character, with ", `, $ and \ escaped inside.
QString ExecArgument(QString argument)
{
    argument.replace(u'%', QLatin1String("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument has to be written as a pair of quotes, or it would vanish from the command
    // line.
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    if (!quote)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

} // namespace

QString ShellFolderPath(int folder)
{
    switch (folder) {
    case ShellFolder::Programs:
        return Location(QStandardPaths::ApplicationsLocation);
    case ShellFolder::Documents:
        return Location(QStandardPaths::DocumentsLocation);
    case ShellFolder::AppData:
        return Location(QStandardPaths::GenericDataLocation);
    case ShellFolder::InternetCache:
        return Location(QStandardPaths::GenericCacheLocation);
    case ShellFolder::CommonAppData: {
        // The user's own data folder comes first; the shared ones follow.
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        // With the user's own folder alone in the list there is no shared one, and the answer is
        // empty.
        return all.size() > 1 ? all.at(1) : QString();
    }
    case ShellFolder::Windows:
        return Location(QStandardPaths::GenericConfigLocation);
    case ShellFolder::ProgramFiles:
        return QStringLiteral("/opt");
    case ShellFolder::Pictures:
        return Location(QStandardPaths::PicturesLocation);
    case ShellFolder::Profile:
        return Location(QStandardPaths::HomeLocation);
    default:
        return {};
    }
}

QString VolumeRoot(const QString &path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid())
        return {};
    QString root = volume.rootPath();
    // "/home" becomes "/home/", while the root "/" already ends with the slash and stays.
    if (!root.endsWith(u'/'))
        root += u'/';
    return root;
}

QString DesktopExecValue(const QString &program, const QStringList &arguments)
{
    QStringList parts{ExecArgument(program)};
    for (const QString &argument : arguments)
        parts << ExecArgument(argument);
    return parts.join(u' ');
}

bool WriteShellLink(const QString &linkFile, const ShellLink &link)
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    // Only the last suffix is cut: My.App.desktop gives the name My.App.
    text += "Name=" + EscapeValue(QFileInfo(linkFile).completeBaseName()) + "\n";
    if (!link.description.isEmpty())
        text += "Comment=" + EscapeValue(link.description) + "\n";
    // The quoted arguments are themselves a string value, so their backslashes are doubled once
    // more: a$b is "a\$b" after ExecArgument() and "a\\$b" in the file.
    text += "Exec=" + EscapeValue(DesktopExecValue(link.target, link.arguments)) + "\n";
    if (!link.workingFolder.isEmpty())
        text += "Path=" + EscapeValue(link.workingFolder) + "\n";
    if (!link.iconFile.isEmpty())
        text += "Icon=" + EscapeValue(link.iconFile) + "\n";
    text += QLatin1String("Terminal=false\n");
    return WriteFileAtomically(linkFile, text.toUtf8());
}

void KeepDescriptorsFromChildren()
{
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return;
    // Listing the folder takes a descriptor of its own, which is skipped below because closedir()
    // ends it.
    const int own = ::dirfd(folder);
    while (const dirent *entry = ::readdir(folder)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // The entries "." and ".." hold no number, so end stays at the start of the name and they
        // are passed over.
        if (end == entry->d_name || *end != '\0' || fd <= 2 || fd == own)
            continue;
        // The flags are read first so that others survive the change; a descriptor closed in the
        // meantime gives -1 and is left alone.
        const int flags = ::fcntl(int(fd), F_GETFD);
        if (flags >= 0)
            ::fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(folder);
}

} // namespace platform

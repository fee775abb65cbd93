/*
 * Keeps the paths of recently used documents in the [Menu] settings and turns them into numbered
 * menu items. ReadRecentFiles drops vanished files, closes the gaps and refills the global
 * RecentFiles, which RecentFilePathFor searches, so a lookup knows only what the last read left
 * there. WriteRecentFile changes the settings alone; the menu items and RecentFiles show its
 * effect after the next ReadRecentFiles.
 */
#include "RecentFiles.h"

#include "AppGlobals.h"
#include "FileEnding.h"
#include "Language.h"
#include "Settings.h"

#include <QFileInfo>

QStringList RecentFiles;

namespace {

// Item numbers stay one digit: RecentFilePathFor takes a single character as the number and cuts a
// fixed three characters before the path.
constexpr int kMostRecent = 9;

QString Key(int n)
{
    return QStringLiteral("Recent") + QString::number(n);
}

QString Recent(int n)
{
    return GetMyProfileString("Menu", Key(n), QString());
}

} // namespace

int RecentCount()
{
    const int count = GetMyProfileInt("Menu", "RecentCount", 4);
    return count < 0 || count > kMostRecent ? 4 : count;
}

QString RecentDisplayName(const QString &path)
{
    return SplitFileName(QFileInfo(path).fileName()).base;
}

QList<RecentFileItem> ReadRecentFiles()
{
    QList<RecentFileItem> items;
    RecentFiles = QStringList{QString()};
    QStringList surviving;
    const int count = RecentCount();
    for (int i = 1; i <= count; ++i) {
        const QString path = Recent(i);
        if (path.isEmpty())
            break;
        if (!QFileInfo::exists(path))
            continue;
        surviving.append(path);
    }
    for (const QString &path : std::as_const(surviving)) {
        const QString number = QString::number(items.size() + 1);
        // Files of one name in several formats show their extensions.
        QString shown = RecentDisplayName(path);
        // With a.gpx and a.itn both listed, each shows its extension; an entry equal to path is
        // passed over, or every file would clash with itself.
        for (const QString &other : std::as_const(surviving)) {
            if (other != path && RecentDisplayName(other).compare(shown, Qt::CaseInsensitive) == 0) {
                shown = QFileInfo(path).fileName();
                break;
            }
        }
        shown.replace(u'&', QStringLiteral("&&"));
        items.append({QStringLiteral("MM_Recent") + number, u'&' + number + u' ' + shown, path});
        RecentFiles.append(u'&' + number + u' ' + path);
    }
    // All nine keys are rewritten, so entries beyond RecentCount are erased too: with a count of
    // 4, Recent5 to Recent9 become empty.
    for (int i = 1; i <= kMostRecent; ++i)
        WriteMyProfileString("Menu", Key(i), surviving.value(i - 1));
    return items;
}

bool WriteRecentFile(const QString &bestandsNaam, const QString &extension,
                     const std::function<bool(const QString &)> &isFileOnWpd)
{
    const QString lower = bestandsNaam.toLower();
    const QString entry = bestandsNaam + FileEnding(extension);
    if (bestandsNaam == PadDocCaption + GetText("Strings", "S8", "New File") ||
        bestandsNaam.contains(QLatin1String("XRESX_")) ||
        lower.contains(QLatin1String("tomtom [temporary]")) ||
        lower.contains(PadDocCaption.toLower() + QStringLiteral("tomtom/")) ||
        (isFileOnWpd && isFileOnWpd(entry)))
        return false;

    const int count = RecentCount();
    int listedAt = 0;
    for (int i = 1; i <= count; ++i) {
        const QString value = Recent(i);
        if (value.isEmpty())
            break;
        if (value.toLower() == entry.toLower()) {
            listedAt = i;
            break;
        }
    }
    if (listedAt == 1)
        return false;
    if (listedAt > 0) {
        // The entry leaves its place; the ones above it move down one.
        for (int i = listedAt - 1; i >= 1; --i)
            WriteMyProfileString("Menu", Key(i + 1), Recent(i));
    } else {
        // Runs from the bottom up, so each value is copied before its key is overwritten; with a
        // count of 4 the old Recent4 drops out.
        for (int i = count - 1; i >= 1; --i) {
            const QString value = Recent(i);
            if (!value.isEmpty())
                WriteMyProfileString("Menu", Key(i + 1), value);
        }
    }
    WriteMyProfileString("Menu", Key(1), entry);
    return true;
}

QString RecentFilePathFor(const QString &caption)
{
    bool ok = false;
    const int number = caption.mid(1, 1).toInt(&ok);
    if (!ok || number == 0)
        return {};
    for (const QString &entry : RecentFiles) {
        // An entry such as "&3 C:/a.gpx" has its number at index 1 and its path from index 3; the
        // size test skips the empty entry 0.
        if (entry.size() > 1 && entry.at(1) == caption.at(1))
            return entry.mid(3);
    }
    return {};
}

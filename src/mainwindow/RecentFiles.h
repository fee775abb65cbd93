#pragma once
// The recent-files list at the end of the File menu. The settings [Menu]
// Recent1 … Recent9 are the list (most recent first; an empty value ends it)
// and RecentCount how many entries show; the menu items and RecentFiles are
// rebuilt from them every time.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Entry n is "&" + n + " " + full path of item n of the current menu;
// entry 0 is unused.
extern QStringList RecentFiles;

// One item of the menu.
struct RecentFileItem
{
    QString name;    // component name, "MM_Recent" + number
    QString caption; // "&" + number + " " + display name, "&" doubled
    QString path;
    bool operator==(const RecentFileItem &) const = default;
};

// [Menu] RecentCount; a value below 0 or above 9 counts as 4.
int RecentCount();

// The file name without folder and ending (SplitFileName).
QString RecentDisplayName(const QString &path);

// The items to show, for the existing files of the list; fills RecentFiles
// and writes the surviving paths back as Recent1, Recent2, … and empty values
// up to Recent9.
QList<RecentFileItem> ReadRecentFiles();

// Puts the active document first in the list. bestandsNaam is its path
// without extension, extension its extension. Returns false when nothing
// changed: a document that is not recorded (a new, restored, device or
// portable-device copy) or one that is already first.
bool WriteRecentFile(const QString &bestandsNaam, const QString &extension,
                     const std::function<bool(const QString &)> &isFileOnWpd);

// The path of the recent item with this caption, from RecentFiles; empty
// when the caption carries no item number.
QString RecentFilePathFor(const QString &caption);

/*
 * Holds the table of file formats and answers questions about file endings from it. The lookups go
 * through FileFormatOf, which finds a row by its recorded ending, while the dialog filters and the
 * ending lists walk the whole table in row order. That order is shared state: the Save filter,
 * SaveEndings and SaveEndingOfName must count the same InSave rows in the same sequence, or a
 * chosen entry would stand for another format. A file name is first cut by SplitFileName, and its
 * lower-cased ending then goes to the lookup. The table is constant, so no call has to come before
 * another.
 */
#include "FileFormats.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace {

// These masks hold the sets of dialogs that several rows share. Import has no bit here, because a
// row enters that dialog through its importAs labels.
constexpr unsigned kRouteDialogs = InOpen | InAddPoints | InAddRoutes | InSave;
constexpr unsigned kPoiDialogs = InOpen | InAddPoints | InSave;
constexpr unsigned kAddAndOpen = InOpen | InAddPoints | InAddRoutes;

// One row a format, in the order of the Save-as entries; the formats that
// are only opened sit where File > Import lists them. A new format goes at
// the end: its entries follow the others in every dialog.
constexpr FileFormat kFormats[] = {
    {.ending = ".vxr",
     .label = "Vexa Itinerary Files",
     .listed = kRouteDialogs,
     .group = "Vexa Files",
     .readable = true,
     .writable = true,
     .sizeLimited = true,
     .keptByReset = true,
     .takenOver = true},
    {.ending = ".vxp",
     .label = "Vexa POI Files",
     .listed = kPoiDialogs,
     .group = "Vexa Files",
     .readable = true,
     .writable = true,
     .sizeLimited = true,
     .keptByReset = true,
     .poi = true,
     .takenOver = true,
     .cutAtPhoneMark = true},
    {.ending = ".itn",
     .label = "TomTom Itinerary Files",
     .listed = kRouteDialogs,
     .group = "TomTom Files",
     .readable = true,
     .writable = true,
     .sizeLimited = true,
     .keptByReset = true,
     .takenOver = true},
    {.ending = ".ov2",
     .label = "TomTom POI Files",
     .listed = kPoiDialogs,
     .group = "TomTom Files",
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .poi = true,
     .takenOver = true,
     .names = NameCharacters::TomTomPairs,
     .cutAtPhoneMark = true},
    {.ending = ".gpx",
     .label = "Garmin GPS Exchange Files",
     .listed = kRouteDialogs,
     .group = "Garmin Files",
     .readable = true,
     .writable = true,
     .sizeLimited = true,
     .keptByReset = true,
     .takenOver = true},
    {.ending = ".gpi",
     .label = "Garmin POI Files",
     .listed = InOpen | InSave,
     .group = "Garmin Files",
     .grouped = InAddPoints,
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .further = true,
     .poi = true,
     .takenOver = true,
     .cutAtPhoneMark = true},
    {.ending = ".kml",
     .label = "Google Earth KML Files",
     .listed = kRouteDialogs,
     .group = "Google Earth Files",
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .further = true},
    {.ending = ".kmz",
     .label = "Google Earth KMZ Files",
     .listed = kRouteDialogs,
     .group = "Google Earth Files",
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .further = true},
    {.ending = ".mps",
     .importAs = {"Garmin MapSource Files"},
     .readable = true,
     .imported = true,
     .sizeLimited = true,
     .further = true},
    {.ending = ".gdb",
     .importAs = {"Garmin MapSource Files"},
     .readable = true,
     .imported = true,
     .sizeLimited = true,
     .keptByReset = true,
     .further = true,
     .takenOver = true},
    {.ending = ".bcr",
     .importAs = {"Marco Polo, Falk, MTP & OnRoute Files"},
     .readable = true,
     .imported = true,
     .sizeLimited = true,
     .further = true},
    {.ending = ".rte",
     .label = "OziExplorer Files",
     .listed = kRouteDialogs,
     .group = "All OziExplorer Files",
     .importAs = {"OziExplorer Files"},
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .further = true,
     .names = NameCharacters::Windows1252},
    {.ending = ".rt2",
     .label = "OziExplorer CE Files",
     .listed = kRouteDialogs,
     .group = "All OziExplorer Files",
     .importAs = {"OziExplorer Files"},
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .further = true,
     .names = NameCharacters::Windows1252},
    {.ending = ".trk",
     .importAs = {"PCX5 Files"},
     .readable = true,
     .imported = true,
     .sizeLimited = true,
     .further = true},
    {.ending = ".wpt",
     .importAs = {"OziExplorer Files", "PCX5 Files"},
     .readable = true,
     .imported = true,
     .sizeLimited = true,
     .further = true},
    {.ending = ".plt",
     .importAs = {"OziExplorer Files"},
     .readable = true,
     .imported = true,
     .sizeLimited = true,
     .further = true},
    // The Navigon route: a ".rte" file that is no OziExplorer route (the
    // ".rte" row reads it); its tab records ".rt3".
    {.ending = ".rt3",
     .label = "Navigon RTE Files",
     .listed = InSave,
     .group = "Navigon Files",
     .grouped = kAddAndOpen,
     .writtenAs = ".rte",
     .writable = true,
     .further = true,
     .names = NameCharacters::PlainLetters},
    {.ending = ".freshroute",
     .label = "Navigon Freshroute Files",
     .listed = InSave,
     .group = "Navigon Files",
     .grouped = kAddAndOpen,
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .further = true,
     .names = NameCharacters::Latin1},
    {.ending = ".tar.gz",
     .label = "BMW Files",
     .listed = kRouteDialogs,
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .further = true,
     .names = NameCharacters::Tour},
    {.ending = ".xml",
     .label = "Medion XML Files",
     .listed = kRouteDialogs,
     .readable = true,
     .writable = true,
     .sizeLimited = true,
     .keptByReset = true,
     .further = true,
     .cutAtPhoneMark = true},
    {.ending = ".trp",
     .label = "CoPilot Files",
     .listed = kRouteDialogs,
     .readable = true,
     .writable = true,
     .sizeLimited = true,
     .keptByReset = true,
     .further = true,
     .cutAtPhoneMark = true},
    {.ending = ".csv",
     .label = "Garmin CSV Files",
     .listed = InOpen | InSave,
     .group = "Garmin Files",
     .readable = true,
     .writable = true,
     .keptByReset = true,
     .further = true,
     .poi = true,
     .takenOver = true,
     .cutAtPhoneMark = true},
};

// How File > Open words some entries: a CSV POI file shares the GPI entry.
constexpr std::pair<const char *, const char *> kOpenWording[] = {
    {"Garmin GPS Exchange Files", "Garmin GPS eXchange Files"},
    {"Navigon Files", "Navigon bestanden"},
    {"Garmin CSV Files", "Garmin POI Files"},
};

// Compares the text of the labels, not their pointers. The rewording can make two labels equal on
// purpose: in Open, ".csv" becomes "Garmin POI Files", the label of ".gpi", so AddTo joins them
// into one entry with "*.gpi;*.csv". In Save both keep their own label and stay two entries.
QString Worded(FileDialogKind kind, const char *label)
{
    if (kind == FileDialogKind::Open) {
        for (const auto &[from, to] : kOpenWording) {
            if (qstrcmp(from, label) == 0)
                return QLatin1StringView(to);
        }
    }
    return QLatin1StringView(label);
}

// Built on the written ending, since a dialog must match files on disk: the ".rt3" row gives
// "*.rte".
QString Pattern(const FileFormat &format)
{
    return u'*' + WrittenEnding(format);
}

struct FilterEntry
{
    QString label;
    QStringList patterns;
    // Part of the key AddTo compares, so that a group's entry and a format's own entry stay apart
    // even under the same label.
    bool group = false;
};

// Makes "label|pattern;pattern|label|pattern": the bar parts the fields and the semicolon the
// patterns within one field, so a label must hold no bar.
QString Joined(const QList<FilterEntry> &entries)
{
    QStringList parts;
    for (const FilterEntry &entry : entries)
        parts << entry.label << entry.patterns.join(u';');
    return parts.join(u'|');
}

// Adds the pattern to the entry that already has this label, or else appends a new entry. Entries
// therefore stand in the order in which their labels first appear in the table.
void AddTo(QList<FilterEntry> &entries, const QString &label, const QString &pattern, bool group = false)
{
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const FilterEntry &e) { return e.label == label && e.group == group; });
    if (it == entries.end())
        entries.append({label, {pattern}, group});
    else
        it->patterns << pattern;
}

// Collects by label rather than by row, as one row may name two programs: ".wpt" adds its pattern
// to both "OziExplorer Files" and "PCX5 Files". The first of these ends up as "OziExplorer Files
// (*.rte;*.rt2;*.wpt;*.plt)".
QString ImportFilter()
{
    QList<FilterEntry> entries;
    for (const FileFormat &format : kFormats) {
        for (const char *label : format.importAs) {
            // importAs has two places, and those a row leaves unfilled are null.
            if (label)
                AddTo(entries, QLatin1StringView(label), Pattern(format));
        }
    }
    QStringList all;
    // The patterns go into the labels only after all rows are collected; done earlier, the changed
    // label would no longer match in AddTo.
    for (FilterEntry &entry : entries) {
        all << entry.patterns;
        entry.label += QStringLiteral(" (") + entry.patterns.join(u';') + u')';
    }
    entries.append({QStringLiteral("All These Files"), all});
    return Joined(entries);
}

} // namespace

std::span<const FileFormat> FileFormats()
{
    return kFormats;
}

// The comparison is exact, including case, so a caller with an ending taken from a file name must
// lower-case it first. The pointer leads into the constant table and stays valid for the whole
// run.
const FileFormat *FileFormatOf(const QString &ending)
{
    return RowOfEnding(FileFormats(), ending);
}

const FileFormat &FileFormatRow(const char *ending)
{
    // qFatal ends the program, so the dereference below is reached only with a row.
    const FileFormat *format = FileFormatOf(QLatin1StringView(ending));
    if (!format)
        qFatal("The format table has no row \"%s\"", ending);
    return *format;
}

QString WrittenEnding(const FileFormat &format)
{
    return QLatin1StringView(format.writtenAs ? format.writtenAs : format.ending);
}

FileNameParts SplitFileName(const QString &name, std::span<const FileFormat> formats)
{
    // Without a slash lastIndexOf gives -1, so the file name starts at 0.
    const qsizetype fileStart = name.lastIndexOf(u'/') + 1;
    const qsizetype fileLength = name.size() - fileStart;
    qsizetype length = 0;
    for (const FileFormat &format : formats) {
        for (const char *ending : {format.ending, format.writtenAs}) {
            const QLatin1StringView view(ending);
            // Only a strictly longer match replaces the one found, so the order of the rows
            // doesn't matter. writtenAs is null in most rows, hence the test of the pointer.
            if (ending && view.size() > length && view.size() <= fileLength &&
                name.endsWith(view, Qt::CaseInsensitive))
                length = view.size();
        }
    }
    // A dot before fileStart belongs to a folder: in "Rit.d/notes" the dot is at 3 and the file
    // starts at 6, so there is no ending. The same test covers a name without a dot, where the
    // position is -1.
    if (length == 0) {
        const qsizetype dot = name.lastIndexOf(u'.');
        length = dot < fileStart ? 0 : name.size() - dot;
    }
    return {name.chopped(length), name.right(length)};
}

// An ending outside the table falls back to four characters, whatever they are: "photo.jpeg" gives
// "jpeg" without a dot, and a name shorter than four characters comes back whole.
QString OpenableEnding(const QString &Naam)
{
    const QString ending = SplitFileName(Naam).ending.toLower();
    return FileFormatOf(ending) ? ending : Naam.toLower().right(4);
}

// A row alone is not enough: a name ending in ".rt3" finds its row, but that row is not readable,
// so the answer is false.
bool GeldigBestandsType(const QString &Naam)
{
    const FileFormat *format = FileFormatOf(OpenableEnding(Naam));
    return format && format->readable;
}

bool IsImportedType(const QString &ending)
{
    const FileFormat *format = FileFormatOf(ending);
    return format && format->imported;
}

QString FileDialogFilter(FileDialogKind kind)
{
    if (kind == FileDialogKind::Import)
        return ImportFilter();
    const unsigned bit = 1u << int(kind);
    // Save gets no group entries, because the position of an entry there selects the format; an
    // extra entry would shift all those after it.
    const bool groups = kind != FileDialogKind::Save;
    QList<FilterEntry> entries;
    QStringList groupsSeen;
    for (const FileFormat &format : kFormats) {
        if (!((format.listed | format.grouped) & bit))
            continue;
        // The group is marked as seen before its patterns are counted, so a group too small for an
        // entry is not gathered again at its next member. In AddRoutes, for instance, "Garmin
        // Files" has only "*.gpx" and gets no entry.
        if (groups && format.group && !groupsSeen.contains(QLatin1StringView(format.group))) {
            groupsSeen << QLatin1StringView(format.group);
            QStringList patterns;
            for (const FileFormat &member : kFormats) {
                if (member.group && qstrcmp(member.group, format.group) == 0 &&
                    ((member.listed | member.grouped) & bit))
                    patterns << Pattern(member);
            }
            // A group of one file pattern is its member's own entry.
            if (patterns.size() > 1)
                entries.append({Worded(kind, format.group), patterns, true});
        }
        // A row that is here only through `grouped` adds no entry of its own: in Open, ".rt3" and
        // ".freshroute" appear just as "Navigon bestanden" with "*.rte;*.freshroute".
        if (format.listed & bit)
            AddTo(entries, Worded(kind, format.label), Pattern(format));
    }
    QString filter = Joined(entries);
    if (kind == FileDialogKind::Open)
        filter += QStringLiteral("|All Files|*.*");
    else if (kind == FileDialogKind::AddPoints)
        filter += QStringLiteral("|Text Files|*.txt|All Files|*.*");
    return filter;
}

// Uses the same test and order as the Save filter. The two stay in step only while the labels of
// the InSave rows differ, since AddTo would merge equal ones.
QStringList SaveEndings()
{
    QStringList endings;
    for (const FileFormat &format : kFormats) {
        if (format.listed & InSave)
            endings << QLatin1StringView(format.ending);
    }
    return endings;
}

// The chosen entry wins even when an earlier row already fits, so the loop runs on after finding
// an owner. For "Rit.rte" with entry 11 (".rt3") chosen, row ".rte" at entry 9 becomes the owner,
// but entry 11 then matches and ".rt3" is returned. With entry 5 (".gpx") chosen, the result is
// ".rte".
QString SaveEndingOfName(const QString &name, int chosen)
{
    const QString file = name.sliced(name.lastIndexOf(u'/') + 1);
    QString owner;
    int entry = 0;
    for (const FileFormat &format : kFormats) {
        if (!(format.listed & InSave))
            continue;
        // Counted before the name is tested, so that the number follows the dialog's entries and
        // not the matches.
        ++entry;
        const QLatin1StringView written(format.writtenAs ? format.writtenAs : format.ending);
        // A file name that is nothing but an ending, such as ".gpx", has no name before it and
        // doesn't count as a match.
        if (file.size() <= written.size() || !file.endsWith(written, Qt::CaseInsensitive))
            continue;
        if (entry == chosen)
            return QLatin1StringView(format.ending);
        // The entry that writes its own ending, not one recorded apart.
        if (owner.isEmpty() && !format.writtenAs)
            owner = QLatin1StringView(format.ending);
    }
    return owner;
}

QStringList EndingsKeptByReset()
{
    QStringList endings;
    for (const FileFormat &format : kFormats) {
        if (format.keptByReset)
            endings << QLatin1StringView(format.ending);
    }
    return endings;
}

// An ending without a row gives false.
bool IsPoiEnding(const QString &ending)
{
    const FileFormat *format = FileFormatOf(ending);
    return format && format->poi;
}

bool IsRouteOrPoiFileEnding(const QString &ending)
{
    const FileFormat *format = FileFormatOf(ending);
    return format && format->takenOver;
}

bool IsPoiListEnding(const QString &ending)
{
    return IsPoiEnding(ending) && ending != u".csv";
}

// Fixed endings compared exactly: a new row in the table doesn't change the answer, and ".GPI"
// gives false.
bool KeepsNamesUnnumbered(const QString &ending)
{
    return ending == u".ov2" || ending == u".gpi";
}

bool HasNavigatorSizedIcon(const QString &ending)
{
    return ending == u".ov2" || ending == u".vxp";
}

/*
 * Rewords texts for the device family in use and keeps default point names in the current
 * language. The wording functions share two helpers: one replaces each "TomTom" and looks after
 * the hot key, the other replaces just the first. For the point names, WayPointInAllLanguages must
 * have filled the three global lists before WaypointInDezeTaal runs, as it recognises default
 * names by them. The renaming rules work on plain lists of lines, and the document is changed only
 * with their results.
 */
#include "DeviceWording.h"

#include "AppGlobals.h"
#include "Extra.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "Settings.h"
#include "TextFiles.h"
#include "WaypointListServices.h"

#include <algorithm>
#include <optional>

namespace {

const QString kTomTom = QStringLiteral("tomtom");

QString DeviceWord()
{
    return GetText("Strings", "S103", "Device");
}

// Replaces every "TomTom", searching on after each replacement, so a word
// that itself holds "TomTom" cannot make the rewording run on without end. The
// first "&" is taken out for the search and put back at its character
// position, which keeps the hot key on a word it stood in front of.
QString ReplaceTomTomKeepingHotKey(const QString &text, const QString &word)
{
    QString s = text;
    // The "&" may stand inside the word, where the search would miss it: "Tom&Tom" is searched as
    // "TomTom", becomes "Garmin" and ends as "Gar&min".
    const qsizetype hotKey = s.indexOf(u'&');
    if (hotKey >= 0)
        s.remove(hotKey, 1);
    for (qsizetype at = s.indexOf(kTomTom, 0, Qt::CaseInsensitive); at >= 0;
         at = s.indexOf(kTomTom, at + word.size(), Qt::CaseInsensitive))
        s.replace(at, kTomTom.size(), word);
    // A shorter word can leave the text shorter than the old position, so the position is held to
    // the end of the text: "TomTo&m" reworded to "Vexa" gives "Vexa&".
    if (hotKey >= 0)
        s.insert(std::min(hotKey, s.size()), u'&');
    return s;
}

QString ReplaceFirstTomTom(const QString &text, const QString &word)
{
    QString s = text;
    const qsizetype at = s.indexOf(kTomTom, 0, Qt::CaseInsensitive);
    if (at >= 0)
        s.replace(at, kTomTom.size(), word);
    return s;
}

} // namespace

QString Text2Interphone(const QString &text)
{
    return ReplaceTomTomKeepingHotKey(text, TTOnly == 1 ? DeviceWord() : QStringLiteral("Interphone"));
}

QString Text2BMW(const QString &text)
{
    return ReplaceTomTomKeepingHotKey(text, TTOnly == 1 ? DeviceWord() : DeviceWord() + " (BMW)");
}

QString Text2Garmin(const QString &text, bool force)
{
    if (!force && Navigators().CurrentGarminMode() != 1)
        return text;
    return ReplaceTomTomKeepingHotKey(text, TTOnly == 1 ? DeviceWord() : QStringLiteral("Garmin"));
}

QString Text2Vexa(const QString &text)
{
    return ReplaceTomTomKeepingHotKey(text, QStringLiteral("Vexa"));
}

QString Text2GarminForce(const QString &text)
{
    return ReplaceFirstTomTom(text, QStringLiteral("Garmin"));
}

QString Text2MyDrive(const QString &text)
{
    if (!text.contains(kTomTom, Qt::CaseInsensitive))
        return text + " (MyDrive)";
    return ReplaceFirstTomTom(text, QStringLiteral("TomTom (MyDrive)"));
}

void WayPointInAllLanguages()
{
    // Each list starts with "|" and each name added ends with one, as in "|WayPoint|Wegpunt|". A
    // search for a name between two bars therefore finds whole names and not parts of longer ones.
    QString waypoint = QStringLiteral("|");
    QString newWaypoint = waypoint;
    QString newPoi = waypoint;
    for (const QString &file : LanguageFiles()) {
        const QString text = OpenFileForText(PadDocCaption + file, true);
        // The text runs from the heading to the end of the file, so keys in later sections are
        // found as well. Without the heading the search covers the whole file.
        const QString strings = text.mid(std::max<qsizetype>(0, text.indexOf(u"[Strings]")));
        // The text after the first "key=" up to the line break, as written.
        auto add = [&strings](const QString &key, QString *list) {
            const qsizetype at = strings.indexOf(key + u'=');
            if (at < 0)
                return;
            const qsizetype from = at + key.size() + 1;
            // A value on a last line without a line break runs to the end of the text.
            const qsizetype end = strings.indexOf(u"\r\n", from);
            *list += strings.mid(from, end < 0 ? -1 : end - from) + u'|';
        };
        add("S32", &waypoint);
        add("G20", &newWaypoint);
        add("G21", &newPoi);
    }
    // The globals are set only after the last file was read, so an error on the way leaves the
    // earlier lists as they were.
    All_WP_Names = waypoint;
    All_WP_New_Names = newWaypoint;
    All_POI_Names = newPoi;
}

bool PointsAreNumbered(const QStringList &pointLines)
{
    // Only the last line is looked at: with 12 points it must hold "|12 ".
    return !pointLines.isEmpty() &&
           pointLines.last().contains(u'|' + QString::number(pointLines.size()) + u' ');
}

QList<RenamedPoint> RenameDefaultPoints(const QStringList &pointLines, const DefaultNames &names,
                                        bool numbered)
{
    QList<RenamedPoint> renamed;
    for (int row = 0; row < pointLines.size(); ++row) {
        QStringList fields;
        Split(u'|', pointLines[row], &fields);
        QString name = fields.value(2);
        QString prefix;
        if (numbered) {
            // "3 WayPoint" becomes "WayPoint" for the comparison; a name without a blank stays
            // whole. The number put back is counted from the row, not taken from the old name.
            name = name.mid(name.indexOf(u' ') + 1);
            prefix = QString::number(row + 1) + u' ';
        }
        bool changed = false;
        if (!names.oldNames.isEmpty() && names.oldNames.contains(u'|' + name + u'|', Qt::CaseInsensitive)) {
            name = prefix + names.oldReplacement;
            changed = true;
        }
        // Unlike the test above, this one minds upper and lower case.
        if (names.newNames.contains(u'|' + name + u'|')) {
            name = prefix + names.newReplacement;
            changed = true;
        }
        if (changed) {
            // The line is put together from the first four fields only; a missing field comes out
            // empty.
            const QString line =
                fields.value(0) + u'|' + fields.value(1) + u'|' + name + u'|' + fields.value(3) + u'|';
            renamed += {row, line, name};
        }
    }
    return renamed;
}

void WaypointInDezeTaal(const QString &documentEnding, bool changeLanguage)
{
    WaypointListServices &document = WaypointLists();
    if (!document.HasCurrentDocument())
        return;
    const QStringList lines = document.CurrentPointLines();
    if (lines.isEmpty())
        return;

    DefaultNames names;
    if (IsFileOfPOI(documentEnding)) {
        // The old names stay empty here, which turns off the first test in RenameDefaultPoints.
        names.newNames = All_POI_Names;
        names.newReplacement = GetText("Maps", "G21", "New Point of Interest");
    } else {
        names.oldNames = All_WP_Names;
        names.oldReplacement = GetText("Strings", "S32", "WayPoint");
        names.newNames = All_WP_New_Names;
        names.newReplacement = GetText("Maps", "G20", "New WayPoint");
    }
    const bool numbered = PointsAreNumbered(lines);
    // The whole result is worked out from the copied lines before the first point is set, so the
    // changes cannot disturb the numbering or the rows.
    for (const RenamedPoint &point : RenameDefaultPoints(lines, names, numbered))
        document.SetCurrentPoint(point.row, point.line, point.name, changeLanguage);
    if (!changeLanguage)
        return;
    // These lines are searched on their own, since their names may differ from the current ones,
    // but they use the numbering found in the current lines.
    for (const RenamedPoint &point :
         RenameDefaultPoints(document.CurrentOriginalPointLines(), names, numbered))
        document.SetCurrentOriginalPointLine(point.row, point.line);
}

bool GarminFamilyActive(int defaultMode, bool garminAttached, bool tomTomAttached)
{
    // With both families attached, or neither, the user's choice of Garmin holds; a TomTom alone
    // overrides it.
    if (defaultMode == 1)
        return garminAttached || !tomTomAttached;
    // With TomTom chosen and both attached, the answer is the Nav4Only setting; with neither
    // attached it is false.
    const bool cloudOnly = GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("Nav4Only"), 0) == 1;
    return garminAttached && (!tomTomAttached || cloudOnly);
}

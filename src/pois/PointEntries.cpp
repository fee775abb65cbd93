/*
 * Translates the sound and note columns of a point between their stored text and what the dialogs
 * edit. Reading accepts any text and falls back to defaults; writing produces only forms that
 * reading understands.
 */
#include "PointEntries.h"

#include <algorithm>

PointSound ReadPointSound(const QString &entry)
{
    PointSound sound;
    if (!entry.isEmpty() && !entry.startsWith(QLatin1String("default*"))) {
        sound.kind = PointSound::Custom;
        sound.file = entry.section(u'*', 0, 0);
    }
    const qsizetype star = entry.indexOf(u'*');
    if (star >= 0) {
        const QStringView given = QStringView(entry).sliced(star + 1);
        // The texts are compared, not the numbers: "horn.ogg*100" gives 100, while "horn.ogg*75"
        // and "horn.ogg*0100" keep the default of 250.
        for (int distance : kWarningDistances) {
            if (given == QString::number(distance))
                sound.distance = distance;
        }
    }
    return sound;
}

QString PointSoundEntry(const PointSound &sound)
{
    if (sound.kind == PointSound::None)
        return {};
    // A distance that is not offered is stored as 250, so 75 never reaches the document.
    const int distance = std::ranges::find(kWarningDistances, sound.distance) != kWarningDistances.end()
                             ? sound.distance
                             : kDefaultWarningDistance;
    const QString name = sound.kind == PointSound::Default ? QStringLiteral("default") : sound.file;
    return name + u'*' + QString::number(distance);
}

QString NoteText(const QString &entry)
{
    QString text = entry;
    return text.replace(QLatin1String("<br>"), QLatin1String("\n"));
}

QString NoteEntry(const QString &text)
{
    QString entry = text;
    // The pair goes first; otherwise "a\r\nb" would end up with two breaks instead of one.
    entry.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    entry.replace(u'\n', QLatin1String("<br>"));
    entry.replace(u'\r', QLatin1String("<br>"));
    return entry.replace(u'|', u'_');
}

QString NoteTitle(const QString &name, int numberingMode, bool poiDocument)
{
    if (numberingMode == 2 || (numberingMode == 1 && !poiDocument)) {
        // "12 Cafe" becomes "Cafe"; without a blank the index is -1 and the whole name stays.
        const qsizetype blank = name.indexOf(u' ');
        return name.mid(blank + 1);
    }
    return name;
}

/*
 * Lists, shows and hides alpine passes, each a text file that is unpacked from one archive into
 * the overlay folder. AlpinePassFile turns a pass name into a file name that also serves as
 * archive entry and settings key, and AlpinePassesInArchive does the reverse. ApplyAlpinePasses
 * brings the folder and the settings in line with the user's choices. MigrateOldPassFiles renames
 * files whose names do not yet hold the countries.
 */
#include "AlpinePasses.h"

#include "ItineraryOverlays.h"
#include "ServerOverlays.h"

#include "AppGlobals.h"
#include "Language.h"
#include "OverlayFiles.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

const QLatin1String kPassPrefix("AP - ");
const QLatin1String kPassEnding(".txt");

QString ArchivePath()
{
    return PadDocCaption + QStringLiteral("Alpenpassen.vxa");
}

} // namespace

const QList<AlpineCountry> &AlpineCountries()
{
    static const QList<AlpineCountry> countries{{"C1", "Austria", "A"},  {"C2", "France", "F"},
                                                {"C3", "Germany", "D"},  {"C4", "Italy", "I"},
                                                {"C5", "Slovenia", "SLO"}, {"C6", "Switzerland", "CH"}};
    return countries;
}

QString AlpineCountryName(const AlpineCountry &country)
{
    return GetText("Countries", country.key, country.english);
}

bool PassBelongsTo(const QString &pass, const QString &code)
{
    const qsizetype open = pass.indexOf(u'(');
    // "Reschen (A-I)" leaves "A-I)", which holds both "A" and "I". A plain substring test is
    // enough, as none of the six codes is part of another. A pass without "(" belongs to no
    // country.
    return open >= 0 && pass.mid(open + 1).contains(code, Qt::CaseInsensitive);
}

QString AlpinePassFile(const QString &pass)
{
    return kPassPrefix + pass + kPassEnding;
}

QStringList AlpinePassesInArchive()
{
    QStringList passes;
    OverlayArchive archive(OverlayArchiveKind::Itinerary);
    if (!archive.open(ArchivePath()))
        return passes;
    for (const QString &entry : archive.entryNames()) {
        // The prefix has 5 characters and the ending 4, so an entry needs more than 9 to hold a
        // name: "AP - Stelvio (I).txt" gives "Stelvio (I)".
        if (entry.size() > 9 && entry.startsWith(kPassPrefix, Qt::CaseInsensitive))
            passes << entry.mid(5).chopped(4);
    }
    return passes;
}

bool AlpinePassShown(const QString &pass)
{
    return !FindOverlayTrackFile(AlpinePassFile(pass)).isEmpty();
}

void ApplyAlpinePasses(const QList<AlpinePassChoice> &choices)
{
    OverlayArchive archive(OverlayArchiveKind::Itinerary);
    // An archive that does not open does not end the work: passes can still be hidden, and files
    // already in the folder still count as shown.
    const bool open = archive.open(ArchivePath());
    platform::MakeFolder(OverlayTracksFolder(), platform::NewFile::Private);
    for (const AlpinePassChoice &choice : choices) {
        const QString file = AlpinePassFile(choice.pass);
        if (!IsSafeEntryName(file))
            continue;
        // A pass counts as shown only when its file is there: one that could
        // not be extracted is not recorded as shown.
        bool shown = false;
        if (!choice.shown)
            RemoveOverlayTrackFile(file);
        else
            shown = (open && UnpackOverlayTrack(archive, file)) || AlpinePassShown(choice.pass);
        if (UsableAsSettingsKey(file))
            WriteMyProfileString(QStringLiteral("AlpinePasses"), file, shown ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

bool FetchAlpinePasses(FormVexaState &state, Services &services)
{
    return ServerOverlays(state, services).FetchServerArchive(QStringLiteral("Alpenpassen"));
}

bool IsOldPassLayout(const QStringList &sortedPasses)
{
    return !sortedPasses.isEmpty() && !sortedPasses.first().contains(u'(');
}

QSet<QString> MigrateOldPassFiles(const QStringList &newPasses)
{
    QSet<QString> shown;
    const QString folder = OverlayTracksFolder();
    for (const QString &pass : newPasses) {
        // "Stelvio (I)" is cut to "Stelvio", whose file "AP - Stelvio.txt" becomes "AP - Stelvio
        // (I).txt". A name without " (" has no earlier form to look for.
        const qsizetype cut = pass.indexOf(QLatin1String(" ("));
        if (cut < 0)
            continue;
        const QString oldFile = FindOverlayTrackFile(AlpinePassFile(pass.left(cut)));
        const QString newFile = AlpinePassFile(pass);
        if (oldFile.isEmpty() || !IsSafeEntryName(newFile))
            continue;
        // Only a rename that succeeded puts the pass in the result, so the caller does not take a
        // pass for shown whose file did not move.
        if (std::rename(QFile::encodeName(oldFile).constData(), QFile::encodeName(folder + newFile).constData()) == 0)
            shown.insert(pass);
    }
    return shown;
}

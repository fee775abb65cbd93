#pragma once
// The alpine passes of the data server ("Alpenpassen.vxa"): one itinerary
// overlay a pass, named "AP - " + pass + ".txt", where the pass names its
// countries in parentheses ("Stelvio (I)", "Reschen (A-I)"). A pass is shown
// while its file lies in DPTracks/ (any letter case); the choices are kept in
// [AlpinePasses] and, by country, in Options/APC1..APC6.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

struct AlpineCountry
{
    const char *key;     // in [Countries]: "C1".."C6"
    const char *english; // "Austria" ...
    const char *code;    // "A", "F", "D", "I", "SLO", "CH"
};
// The six countries, index 1 to 6 in this order.
const QList<AlpineCountry> &AlpineCountries();
// The country's name in the active language.
QString AlpineCountryName(const AlpineCountry &country);

// Whether the text after the first "(" of the pass holds the code, letter
// case ignored.
bool PassBelongsTo(const QString &pass, const QString &code);

// "AP - " + pass + ".txt": the entry, the overlay file and the settings key.
QString AlpinePassFile(const QString &pass);
// The passes of "Alpenpassen.vxa" in archive order (entries "AP - <pass>.txt").
QStringList AlpinePassesInArchive();
// Whether the pass's file lies in DPTracks/.
bool AlpinePassShown(const QString &pass);

struct AlpinePassChoice
{
    QString pass;
    bool shown = false;
};
// Unpacks each shown pass into DPTracks/ and deletes the file of each other
// one; every choice is stored in [AlpinePasses] (a file that cannot be
// deleted is still recorded "0"). Passes not listed stay as they are.
void ApplyAlpinePasses(const QList<AlpinePassChoice> &choices);

// Fetches "Alpenpassen.vxa" anew from the data server; false when no archive
// came (the old one stays).
bool FetchAlpinePasses(FormVexaState &state, Services &services);

// Whether the passes are of the earlier layout, without countries: the first
// in sorted order holds no "(".
bool IsOldPassLayout(const QStringList &sortedPasses);
// After an update from the earlier layout: the file of each old name (the
// part of a new name before " (") that is shown moves to the new name. The
// new names whose passes stay shown.
QSet<QString> MigrateOldPassFiles(const QStringList &newPasses);

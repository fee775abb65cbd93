#pragma once
// Installing the chosen POI sets ("DLPOIs.vxa", ChosenSets.h): one set after
// the other is downloaded, checked, compared with the navigator's copy and
// installed through the access layer of the target, converted to a Garmin
// POI file, written into a folder the user chose or packed for TomTom HOME.
// Its icon goes along. At the end the user sees the counts and may open the
// full report "POIsReport.txt" and the error report "POIsErrors.txt" (both
// in the data folder).
//
// The target is the main window's LabelTomTom: "*" + a folder, a device token
// ("PDA", "AND", "NAV", "NA4", "N4A"), a drive root ("E:\") or "WPD" (a
// Garmin over MTP); its Tag is 1 for a run from the set chooser (the target
// is set already) and 0 for a run from the navigator menu (the run finds the
// navigator itself, or asks where the files go).
//
// Names from a catalogue never leave their folder: the DisplayName becomes a
// file name (MakeValidFileName; "", "." and ".." refused, error 6), and
// files reach a drive or folder under a temporary name that is renamed only
// once the copy is whole. Log-ons fill an address percent-encoded; the
// filled address appears in no report, log or message.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;
class QWidget;

// The counts and lists of one run, in order of handling.
struct POIInstallResult
{
    int todo = 0;      // N: the sets marked for download
    int installed = 0; // G
    int upToDate = 0;  // U
    int failed = 0;    // F
    QStringList installedSets, skippedSets, failedSets;
    bool home = false;   // packed for TomTom HOME
    bool garmin = false; // written as Garmin POI files
};

// PadDocCaption + "POIsReport.txt" and "POIsErrors.txt".
QString POIsReportFile();
QString POIsErrorsFile();

// The fixed English text of an error code (1 to 7, 9; others "Unknown Error").
QString POIsErrorText(int code);

// One entry of the error report: Strings S64 "Error", S65 "File:" with the
// name (S29 "[unknown]" when blank), S66 "Target:" with the target
// ("[unknown]" when blank), "Error #code: text", then an empty line; lines
// joined by CR LF.
QString POIsErrorEntry(const QString &name, const QString &target, int code);

// The summary (S61, S62, S67 with S68 unless home or garmin, S63 with
// N - G - U) followed by the question Q32.
QString POIsSummaryText(const POIInstallResult &result);
// The full report: the counts, each followed by its sets.
QString POIsReportText(const POIInstallResult &result);

// The address of a set with its placeholders filled, each at its first
// occurrence (any case): "%password%" and "%username%" by the site's
// log-on (when stored), "%appname%" by "Vexa", "%appver%" by version. The
// markup entities of the catalogue are undone first ("&amp;" → "&"), then
// the values go in percent-encoded, so a "&" in a password stays part of it.
QString FilledSetAddress(const QString &address, const QString &site, const QString &version);

// A set of the product's website (its address holds websiteBase + "poi_/",
// any case) moves to the secure path: "https://" and the first "/poi_/"
// becomes "/poidata/". Other addresses come back unchanged; *moved tells.
QString SecureSetAddress(const QString &address, const QString &websiteBase, bool *moved);

// 0 when the first block of a download may be a TomTom POI file (its first
// byte 0, 1, 2, 3, 100 or 228); 9 for an empty file; 5 otherwise.
int POIFileCheck(const QByteArray &firstBlock);

// True when both files can be read and hold the same bytes (compared in
// blocks of 8,192 bytes).
bool BestandenVergelijken(const QString &file1, const QString &file2);

// The DisplayName as the name of a file: MakeValidFileName of it; empty
// when that is blank, "." or "..".
QString SafeSetFileName(const QString &displayName);

// One installation run (POIsInstalleren). watched is the window whose
// Escape cancels, the set chooser in a chooser run (nullptr: the main
// window); the progress panel stands over it.
class POIInstallation
{
public:
    POIInstallation(FormVexaState &state, Services &services, QWidget *watched);
    ~POIInstallation();

    void Run();
    const POIInstallResult &Result() const { return result_; }

private:
    struct SetInHand;
    bool FindTarget(bool chooserRun);
    QString MapFolder();
    void InstallSet(const QString &section);
    // The steps of installing one set.
    SetInHand ReadChosenSet(const QString &section, QString *address, bool *download);
    bool FindDestination(SetInHand &set);
    QStringList SetAddresses(const QString &address, const SetInHand &set, const QString &version);
    bool FetchCheckedSet(const SetInHand &set, const QStringList &addresses);
    bool IsUpToDate(const SetInHand &set);
    void PackForHome(const SetInHand &set);
    bool Cancelled();
    void Fail(const SetInHand &set, int code);
    void Fail(const QString &name, const QString &location, int code);
    void ReportError(const QString &name, const QString &location, int code);
    QString Local(const QString &devicePath) const;
    bool CopyToFolder(const QString &source, const QString &devicePath) const;
    bool FetchNavigatorCopy(const SetInHand &set, const QString &copy);
    bool InstallOnTarget(SetInHand &set);
    void InstallIcon(const SetInHand &set);
    QString POI2GPI(const QString &file);
    void End(bool chooserRun);

    FormVexaState &state_;
    Services &services_;
    QWidget *watched_;
    POIInstallResult result_;
    QString target_;       // LabelTomTom's caption as the run uses it
    QString device_;       // the token, drive or identifier of this run
    QString chosenFolder_; // for a target "*" + folder
    QString garminFolder_;
    QString mapFolder_;
    bool mtp_ = false;
    bool stopped_ = false; // the user cancelled during a set
    QString lastName_, lastLocation_;
};

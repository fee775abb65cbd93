#pragma once
// The route library's list and commands without a window: the rows of the
// website, the computer folders and the attached navigator, their rebuild
// per source (LoadFiles), sorting, the device family and access layers, and
// the open, copy and remove commands. The window (ui/FormLibrary) shows the
// rows and passes the user's choices here.
//
// Every row carries the access layer it was listed through, so open, copy
// and remove reach a file through that layer only: a computer path never
// goes to a device, a device path is never taken for a file of the computer.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct FormVexaState;
class Services;

enum class LibrarySource { Web = 0, Computer = 1, Device = 2 };

// Where a row's file lies and how it is reached.
enum class LibraryLayer {
    Website,   // the website's library list; path empty
    Computer,  // a folder of the computer; path: the full path
    Drive,     // a navigator's drive (also an intercom's route folder), scanned as a folder
    Handheld,  // path "PDA" + the handheld path
    PhoneApp,  // path: the device path of the phone (lblDevIdCaption)
    GarminMtp, // path: the device path of the Garmin (lblGarminCaption)
    Network,   // path: the file name in the network navigator's POI store
    Cloud,     // path: the item name in the cloud account
};

struct LibraryRow
{
    QString name;    // the file name less its ending
    QString country; // website: from the list; else S29 until a lookup
    QString type;    // the ending in upper case ("ITN")
    QString path;    // in the form of its layer (see LibraryLayer)
    LibrarySource source = LibrarySource::Web;
    LibraryLayer layer = LibraryLayer::Website;
    int image = 0; // 0 website, 1 computer, 2 device, 3 Garmin device
    // The file name with its ending in lower case, as the website names it.
    QString fileName() const { return name + u'.' + type.toLower(); }
};

// The country of a row whose country is not known (yet).
QString UnknownCountry();

class RouteLibrary
{
public:
    RouteLibrary(FormVexaState &state, Services &services);

    // --- Sources
    struct Source
    {
        bool ticked = true;
        bool enabled = true;
        int count = 0; // the count label
    };
    std::array<Source, 3> sources;
    Source &source(LibrarySource s) { return sources[size_t(s)]; }
    // The texts of the Source column (the check-box captions without "&").
    std::array<QString, 3> sourceTexts{QStringLiteral("Vexa website"), QStringLiteral("Computer"),
                                       QStringLiteral("GPS Device")};
    // The website base did not answer when the window opened.
    bool notConnected = false;
    // The access-layer flags.
    bool useMyAND = false, useMyWPD = false, useMyNAV = false, useMyNAV4 = false;

    // Rebuilds the rows of one or all sources: 0 all ticked (computer and
    // device only while enabled), 1 website, 5 website with the hidden
    // entries dropped, 2 computer from the cache, 4 computer by a full scan,
    // 3 device. The main window's polling timers are paused meanwhile.
    void LoadFiles(int mode);

    // The files of a computer folder or a device layer, as row paths.
    QStringList AddFiles(LibraryLayer layer, const QString &folder);

    // Sets UseTomTom, UseGarmin, UseInterphone: with DefaultMode 0 a
    // Garmin is tried first, else a TomTom; the intercom label (Tag above 0)
    // overrides. False when none is there: the device source is disabled.
    bool DetectDeviceFamily();
    // Sets the access-layer flags from the device state.
    void DetectAccessLayers();
    // The layer and folder the device rows come from; Website when none.
    LibraryLayer DeviceLayer(QString *folder = nullptr) const;

    // --- Rows
    QList<LibraryRow> rows;
    // The sort column: +c ascending, -c descending, c = 1..5 (name,
    // country, source, type, path); 0 before the first fill.
    int sortTag = 0;
    // A click on column c (0 is the icon column and does nothing).
    void ColumnClick(int column);
    void Sort();
    // Sub-item 0..4 of a row.
    QString SubItem(const LibraryRow &row, int index) const;
    int CountOf(LibrarySource s) const;

    // --- Search: the next row at or after (below, forward) or before
    // (above) from whose name contains text (at its start with fromLeft);
    // -1 when none. No wrap.
    int FindRow(const QString &text, int from, bool forward, bool fromLeft) const;

    // --- Commands on rows (indexes into rows, in list order). Messages go
    // through the dialog seam.
    // Opens the files in tabs; a device file is fetched into "TomTom/" of
    // the data folder first and its document remembers where it came from.
    // Files that could not be fetched are named in one message at the end.
    // Returns how many were opened.
    int Open(const QList<int> &selected);
    // Copies the files to the navigator through the navigator menu's copy
    // command; M24 without a navigator, M26 per device row.
    void Copy(const QList<int> &selected);
    // False, after message M24, when no navigator family is known.
    bool NavigatorFamilyKnown();
    // Opens the file and copies it through the navigator menu's copy
    // command, then closes its document; false when it did not open.
    // clearSecondCommand also clears GeenTweedeOpdracht once it opened.
    bool CopyFileToNavigator(const QString &file, bool clearSecondCommand);
    // Asks Q12 or Q13A/Q13B, naming the files and the navigator of the
    // device files under the question, then removes the files from their source (a
    // website row is hidden); a row whose file could not be deleted stays
    // and is named in a message. Returns false when the user said no.
    bool Remove(const QList<int> &selected);

    // Fetches a device row's file (and the ".bmp" beside it) into "TomTom/"
    // of the data folder as *target: the device path, or empty when it could
    // not be fetched.
    QString FetchDeviceFile(const LibraryRow &row, QString *target);
    // Downloads a website row's file into folder as *file.
    bool DownloadWebFile(const LibraryRow &row, const QString &folder, QString *file);

private:
    void AddWebRows(int mode);
    void AddComputerRows(int mode);
    void AddDeviceRows();
    void AddRow(LibrarySource source, LibraryLayer layer, const QString &path, const QString &fileName,
                const QString &country);
    bool DeleteRowFile(const LibraryRow &row);
    // The navigator the device rows lie on, as the device question names it.
    QString DeviceRowsNavigator() const;
    void SetCopyCommands(bool enabled);

    FormVexaState &state_;
    Services &services_;
};

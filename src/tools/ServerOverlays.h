#pragma once
// The overlays of the data server: the overlay list "M_VexaOVL.vxa" and the
// archives it names, fetched into the data folder at start; the video routes,
// alpine passes, cheap fuel, fuel brands, biker hotels and further POI sets
// put on the maps as the settings say; and the View > Overlays items the set-up
// builds (FormVexaState::OverlayMenu, mirrored by the main window).
//
// Nothing here shows a message: a failed fetch, a missing or damaged archive
// and an unreadable POI file are passed over and the rest goes on.

#include <QString>

#include <functional>

struct FormVexaState;
class Services;

class ServerOverlays
{
public:
    ServerOverlays(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    // The overlay-list steps of the start-up's overlay download: fetches the
    // list, keeps its lines in myOVLFiles (the first
    // Options/MaxOverlayListEntries: ServerLists.h), removes the archives an
    // earlier list named and this one does not (their overlays taken off the
    // maps, everything they gave deleted), fetches every archive they name
    // (head and body, each once) into the data folder as <name>.vxa, and
    // deletes the list. Names that are no plain file names are not fetched;
    // a name is percent-encoded in its address. A fetch that fails or gives
    // no zip archive keeps the earlier copy. False when the list could not be
    // fetched (myOVLFiles then stays as it was, and nothing is removed).
    bool DownloadOverlayList();

    // The overlay set-up at start: old video routes removed, video routes
    // and alpine passes fetched and unpacked as their settings say, the
    // prohibited and closed roads, cheap fuel and biker hotels installed when
    // switched on, then the brand and overlay items; the menus mirrored. An
    // archive entry or POI overlay that did not change since it was last
    // unpacked or made is left as it is (OverlayFiles.h).
    void DisplayOverlays();
    // Deletes DPTracks/VideoRoute<n>.txt for n = 1, 2, ... up to the first
    // gap and drops "VideoRoute" from DPPois2.vxa. Always true.
    bool RemoveOldVideoRoutes();
    // The fuel-brand items from "M_Gas.vxa" (one a ".ov2" entry), each on
    // when its Menu setting says so; "N28" shown with a brand, All and "N29"
    // with two, All switched on when Menu/OverlaysGasAll is 1.
    void ExtraTankStations();
    // The overlay items from the body of myOVLFiles, titled in the active
    // language, each on when its Menu setting (default: the line's flag)
    // says so; removal lines take their overlays off the maps.
    void ExtraOverlays();

    // Every ".ov2" POI file of the archive <data>/<name>.vxa put on the maps
    // (on) or taken off. On: true when at least one was installed; off: true
    // when at least one was switched off. A missing or damaged archive
    // changes nothing and gives false.
    bool AddOverlay(const QString &name, bool on);
    // Installs the POI file as the POI overlay of its name: a copy and an
    // icon (".png" as it is, else ".bmp", "_x2.bmp" or the default icon as a
    // 22 by 22 bitmap of 24 bits) in DPPois/<name>/, DPPois/<name>.txt with
    // its POIs, and the name in DPPois2.vxa. An overlay made from the POI
    // file and icon as they stand now is only listed again. A file the POI
    // reader rejects, or whose overlay text cannot be written, leaves none of
    // that behind and gives false.
    bool AddThesePOI2Overlay(const QString &poiFile);
    // Drops the file's overlay name from DPPois2.vxa; its files stay.
    void RemoveThesePOI2Overlay(const QString &poiFile);

    // Fetches <base><name>.vxa into the data folder (only while the data
    // server answered at start); a fetch that fails or gives no zip archive
    // keeps the earlier copy. With a copy there the server is asked for the
    // archive only when its own is newer (GetInetFileIfNewer). True when the
    // data folder holds the server's copy: a new one arrived, or the server
    // said the one there is unchanged.
    // ArchiveWait::Command: a command the user waits for fetches it, bounded
    // as a page is and by Options/OverlayStallSeconds. The archive is
    // recorded as the server's (NoteServerArchive), named by list (the list's
    // file name; empty: asked for by name). A new copy that would go beyond
    // the room of the server's files (ServerArchiveFits) is not kept.
    enum class ArchiveWait { Archive, Command };
    bool FetchServerArchive(const QString &name, ArchiveWait wait = ArchiveWait::Archive,
                            const QString &list = QString());

private:
    // Fetches the archive and, when it arrived, unpacks every entry into
    // DPTracks/ whose setting in section (default fallback) is "1"; the file
    // of every other entry there is deleted.
    void FetchTrackArchive(const QString &name, const QString &section, const QString &fallback);
    // Switches a designed item on exactly when its setting is 1 and the
    // operation then succeeds.
    void SwitchedOnBySetting(const char *itemName, const char *key, bool fallback,
                             const std::function<bool()> &operation);
    // A title from <base>.otl in the active language, or base.
    QString OverlayTitle(const QString &base) const;
    // The "alpenpassen.ov2" entry: the alpine-passes item shows once its
    // archive is there.
    void ShowAlpinePasses(const QString &title);
    // Takes the overlay named by a removal line off the maps.
    void RemoveListedOverlay(const QString &archive);
    // The Menu setting of an item; a name that cannot be a key gives the
    // default.
    bool MenuSettingOn(const QString &itemName, bool fallback) const;

    FormVexaState &state_;
    Services &services_;
};

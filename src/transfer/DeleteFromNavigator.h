#pragma once
// Delete from the navigator: finds the device, lists the files the user may
// remove on up to four pages (itineraries, POI sets, Garmin POI files, the
// cloud account's favourites) and deletes the chosen entries through the
// device's access layer, with the files that belong to them (icons, ".inf",
// the route-trail files, the POI sets of a trip set).
//
// Every entry carries the file it stands for (its device path, device file
// name, or cloud name and identifier), so a delete never re-reads the shown
// text and never pairs lists by position. The dialog (ui/FormDelete) only
// shows the pages and passes the selection here.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct FormVexaState;
class Services;

// One entry of a page.
struct DeleteEntry
{
    QString text;       // as shown: the name, or name U+00A0 "(" folder ")"
    QString name;       // the shown name alone (without folder or extension)
    QString path;       // the main file: drive path ("E:\itn\a.itn"), handheld
                        // or portable-device path, network file name, or the
                        // cloud account's item name
    QString identifier; // the cloud account's identifier
};

struct DeletePage
{
    bool visible = true;
    QString caption;
    std::array<QString, 4> help; // the four lines of help text
    QList<DeleteEntry> entries;  // sorted by text, without regard to case
};

class DeleteFromNavigator
{
public:
    // Which of the three menu items ran the command.
    enum class Origin { Navigator, POIs, Interphone };
    // The kind of device the pages list.
    enum class Device { None, Intercom, Cloud, Network, Handheld, TomTomDrive, GarminDrive, GarminMtp };
    enum class Outcome { NothingSelected, Declined, Deleted, Failed };
    static constexpr int kPages = 4;

    DeleteFromNavigator(FormVexaState &state, Services &services);

    // The menu item of a sender's component name.
    static Origin OriginOf(const QString &senderName);

    // Finds the device and fills the pages, with the busy window up and the
    // main window disabled meanwhile. False when there is nothing to show
    // (no device, the phone app, which has nothing to delete here); the
    // user has been told.
    bool Prepare(Origin origin);

    // The page the dialog opens on (0 to 3).
    int FirstPage() const;

    // The "Delete" button: the chosen rows of a page (indexes into its
    // entries), asked first. M27 without a selection, M28 when a main file
    // (or a cloud item) could not be deleted; the page is listed again or
    // loses the deleted entries.
    Outcome Delete(int page, const QList<int> &rows);

    // The "Delete active route" button of the cloud account; reports nothing.
    void DeleteActiveRoute();

    // The layer of the listed entries: 0 drive (also a Garmin over MTP), 1
    // handheld, 3 network navigator, 4 cloud account.
    int LayerTag() const;

    std::array<DeletePage, kPages> pages;
    QString caption;
    QString device; // the token, drive or portable-device identifier
    Device kind = Device::None;
    bool activeRouteShown = false, activeRouteEnabled = false;

    // The shown form of an entry with its folder.
    static QString EntryWithFolder(const QString &name, const QString &folder);
    // Whether a POI file name belongs to the five trail files of a route
    // trail (shown once, as its start-and-end file).
    static bool IsTrailPart(const QString &name);

private:
    bool FindDevice(Origin origin);
    void SetTexts();
    void List(int page);
    void ListIntercom();
    void ListCloud(int page);
    void ListNetwork();
    void ListHandheld(int page);
    void ListTomTomDrive(int page);
    void ListGarminDrive(int page);
    void ListGarminMtp(int page);
    void Finish(int page);

    bool DeleteOne(int page, const DeleteEntry &entry);
    bool DeleteCloud(int page, const DeleteEntry &entry);
    bool DeleteNetwork(const DeleteEntry &entry);
    bool DeleteGarminMtp(int page, const DeleteEntry &entry);
    bool DeleteHandheld(int page, const DeleteEntry &entry);
    bool DeleteDrive(int page, const DeleteEntry &entry);

    FormVexaState &state_;
    Services &services_;
    Origin origin_ = Origin::Navigator;
};

#pragma once
// What a device token says about how its navigator is reached, and how a
// path is found on a navigator whose names are matched without regard to
// case. One place for both, so that the access layers and the commands agree.

#include <QString>
#include <QStringList>

// The kind of device a token names. The token stays the stored form (the
// settings, a document's origin, the device choice's answers, the arguments
// of the seams); code asks the kind instead of comparing tokens.
enum class DeviceKind {
    Other,               // no token of a kind: a drive ("E:"), a Garmin's MTP identifier, empty
    Portable,            // "WPD": a navigator over MTP (a Garmin), as a copy target
    Handheld,            // "PDA": the navigator on a Windows CE handheld
    PhoneApp,            // "AND": the phone with the navigation app, over MTP
    Network,             // "NAV": the navigator reached as a network device
    CloudAccount,        // "NA4": the cloud account (or a network navigator served by it)
    MotorcycleNavigator, // "N4A": the motorcycle navigator, served by the cloud account
};

// The stored token of each kind but Other: one row a kind.
struct DeviceKindRow
{
    DeviceKind kind;
    const char16_t *token;
};
inline constexpr DeviceKindRow kDeviceKindRows[] = {
    {DeviceKind::Portable, u"WPD"},     {DeviceKind::Handheld, u"PDA"},
    {DeviceKind::PhoneApp, u"AND"},     {DeviceKind::Network, u"NAV"},
    {DeviceKind::CloudAccount, u"NA4"}, {DeviceKind::MotorcycleNavigator, u"N4A"},
};

// The kind of a token, matched exactly (in the case it is stored in): Other
// for any other text.
DeviceKind DeviceKindOf(const QString &token);

// The stored token of a kind; empty for Other.
QString DeviceToken(DeviceKind kind);

// The cloud account stands for the navigator ("NA4", "N4A"): its lists, its
// favourites and its active route are the account's.
bool IsCloudAccountDevice(DeviceKind kind);
bool IsCloudAccountDevice(const QString &token);

// A phone-like or cloud device: routes and POI files reach it through the
// cloud account (the phone app "AND" and the kinds of IsCloudAccountDevice).
// The phone app's own files are still read and deleted on the phone.
bool IsPhoneLikeOrCloudDevice(DeviceKind kind);
bool IsPhoneLikeOrCloudDevice(const QString &token);

// Reached neither as a drive nor as a handheld: a phone-like or cloud device,
// or the navigator reached as a network device ("NAV"). Such a navigator has
// no map folders of its own here.
bool IsReachedWithoutFolders(DeviceKind kind);
bool IsReachedWithoutFolders(const QString &token);

// A route for it goes to the cloud account as a route of the account: the
// phone app ("AND") and the cloud account ("NA4"). The motorcycle navigator
// ("N4A") takes its own upload, in the format the user picks.
bool IsRouteSentToCloudAccount(DeviceKind kind);

// The local path of the names below root on a navigator whose names are
// matched without regard to case (FAT drives, the handheld, the network
// navigator's store). Each name that exists is taken in the spelling the
// device has, the exact spelling first, hidden and system entries included;
// from the first name that does not exist on, the names keep their spelling,
// so a path that is to be made comes out as asked. Empty when a name is
// empty, "." or "..", holds a separator or a NUL, or when the path found
// leads out of root through a link. No names: root itself.
QString FindDevicePathIgnoringCase(const QString &root, const QStringList &names);

// Whether a mounted volume is a navigator's own memory: its root holds a
// TomTom's marker file ("ttgo.bif", "ttnavigator.bif") or map folder (one
// with "cline.dat"), a Garmin's folder "Garmin", a BMW navigator's "BMWData"
// or an intercom navigator's "MobileNavigator" (names in any case).
bool IsNavigatorVolume(const QString &root);

#pragma once
// What a device token says about how its navigator is reached, and how a
// path is found on a navigator whose names are matched without regard to
// case. One place for both, so that the access layers and the commands agree.

#include <QString>
#include <QStringList>

// The cloud account stands for the navigator ("NA4", "N4A"): its lists, its
// favourites and its active route are the account's.
bool IsCloudAccountDevice(const QString &token);

// A phone-like or cloud device: routes and POI files reach it through the
// cloud account (the phone app "AND" and the tokens of IsCloudAccountDevice).
// The phone app's own files are still read and deleted on the phone.
bool IsPhoneLikeOrCloudDevice(const QString &token);

// Reached neither as a drive nor as a handheld: a phone-like or cloud device,
// or the navigator reached as a network device ("NAV"). Such a navigator has
// no map folders of its own here.
bool IsReachedWithoutFolders(const QString &token);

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

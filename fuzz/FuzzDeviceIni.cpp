// The "device.ini" of a simulated portable device: read when the devices are
// listed and opened, for the names the enumeration shows and a storage's
// configured free space.
#include "FuzzSupport.h"

#include "FolderPortableBackend.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"

#include <QDir>

#include <cstdint>
#include <memory>

// Rebuilds a folder tree of two devices for each input, with the input as the "device.ini" of
// device a, and reads it along two paths. First a FolderPortableBackend is driven directly: list,
// open, storages, free space, close. Then PortableDevices, with its own backend on the same root,
// is asked about the ids from that first listing.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClearFuzzFolder();
    const QString root = FuzzFolder() + "/devices";
    QDir().mkpath(root + "/a/Main/Garmin/GPX");
    QDir().mkpath(root + "/b/Card");
    FuzzFile("devices/a/device.ini", data, size);
    // Fixed text, so device b stays the same whatever the input holds.
    FuzzFile("devices/b/device.ini", QByteArray("[device]\nid=second\nfriendly=Two\n"));

    FolderPortableBackend backend(root);
    QList<PortableDeviceInfo> devices;
    backend.listDevices(devices);
    for (const PortableDeviceInfo &device : devices) {
        // A device that does not open is skipped, so close only follows a successful open.
        if (backend.open(device.id)) {
            QList<PortableObject> storages;
            backend.children(QStringLiteral("DEVICE"), storages);
            for (const PortableObject &storage : storages)
                backend.freeSpace(storage.id);
            backend.close();
        }
    }
    FormVexaState state;
    Services services;
    PortableDevices wpd(state, services, std::make_unique<FolderPortableBackend>(root));
    // Goes over the whole listing, so a device that did not open above is looked up here too.
    for (const PortableDeviceInfo &device : devices) {
        wpd.WPD_FriendlyName(device.id);
        wpd.WPD_GetMainFolder(device.id);
        wpd.WPD_GetFolderPath(device.id, QStringLiteral("GPX"));
    }
    return 0;
}

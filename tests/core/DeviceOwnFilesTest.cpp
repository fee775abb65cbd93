// The navigator's own files per access layer, as the delete window and the
// route library leave them out.
#include "DeviceOwnFiles.h"

#include <gtest/gtest.h>

namespace {

// One file on one layer, with the answer expected for each of the two listers, as these can
// differ.
struct OwnFileCase
{
    DeviceFileLayer layer;
    const char *file;
    bool hiddenFromDelete;
    bool hiddenFromLibrary;
};

TEST(DeviceOwnFiles, HiddenPerLayerAndLister)
{
    using L = DeviceFileLayer;
    // The layer decides which names count: default.ov2 is hidden on a TomTom drive but not on
    // Other. Names are compared without the folder and without regard to case. The delete window
    // hides more than the library: lastposition.gpx is kept from deletion yet still listed in the
    // library, whereas position.gpx is hidden from both.
    const OwnFileCase cases[] = {
        {L::TomTomDrive, "E:\\Europe\\Default.OV2", true, false},
        {L::TomTomDrive, "E:\\Europe\\cafes.ov2", false, false},
        {L::Network, "favorites.ov2", true, true},
        {L::Network, "FAVORITES.OV2", true, true},
        {L::Network, "my favorites.ov2", false, false},
        {L::PhoneApp, "\\Internal\\TomTom\\default.ov2", true, true},
        {L::GarminMtp, "\\GPX\\Current.gpx", true, true},
        {L::GarminMtp, "\\GPX\\position.gpx", true, true},
        {L::GarminMtp, "\\GPX\\CurrentTrackLog.gpx", true, false},
        {L::GarminMtp, "\\GPX\\lastposition.gpx", true, false},
        {L::GarminMtp, "\\GPX\\trip.gpx", false, false},
        {L::Other, "default.ov2", false, false},
        {L::Other, "favorites.ov2", false, false},
    };
    for (const OwnFileCase &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(IsDeviceOwnFile(c.layer, DeviceFileLister::DeleteWindow, c.file), c.hiddenFromDelete);
        EXPECT_EQ(IsDeviceOwnFile(c.layer, DeviceFileLister::Library, c.file), c.hiddenFromLibrary);
    }
}

} // namespace

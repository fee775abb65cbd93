/*
 * Checks how a map page's reply is split into latitude, longitude and zoom, with spaces trimmed
 * and the closing character dropped. A reply without the expected separators still counts as given
 * but yields three empty parts.
 */
#include "LatLonZoom.h"

#include <gtest/gtest.h>

TEST(LatLonZoom, TheReplyTakenApart)
{
    const struct
    {
        const char *reply;
        bool given;
        const char *lat, *lon, *zoom;
    } cases[] = {
        {"abcde(52.37, 4.89)_12)", true, "52.37", "4.89", "12"},
        {"view:( -33.9 ,151.2 )_7)", true, "-33.9", "151.2", "7"},
        {"view:(1, 2, 3)_4)", true, "1", "2, 3", "4"}, // split at the first ","
        {"view:(1, 2)_3_4)", true, "1", "2", "3_4"},   // and at the first "_"
        {"view:(1, 2)_", true, "1", "2", ""},
        {"view:(52.37 4.89)_12)", true, "", "", ""},  // no ",": empty parts
        {"view:(52.37, 4.89) 12)", true, "", "", ""}, // no "_"
        {"abc", true, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const auto &c : cases) {
        // Filled beforehand to show that the parts are overwritten, even for the empty reply that
        // returns false.
        TMapView view{"x", "y", "z"};
        EXPECT_EQ(ParseLatLonZoom(c.reply, &view), c.given) << c.reply;
        EXPECT_EQ(view.lat, c.lat) << c.reply;
        EXPECT_EQ(view.lon, c.lon) << c.reply;
        EXPECT_EQ(view.zoom, c.zoom) << c.reply;
    }
}

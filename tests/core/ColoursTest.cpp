/*
 * Checks the conversions between a TColor, whose lowest byte is red, and the web text #RRGGBB, and
 * then the lightening of colours. Each web conversion is tested alone before the two are joined in
 * a round trip. The brightness tests take repeated calls of the lightening step as their measure,
 * so a change to that step shifts what both expect.
 */
#include "Colours.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

TEST(Colours, WebColourTexts)
{
    EXPECT_EQ(ColorToWebColor(255), "#FF0000");
    EXPECT_EQ(ColorToWebColor(0), "#000000");
    EXPECT_EQ(ColorToWebColor(0x123456), "#563412");
    EXPECT_EQ(ColorToWebColor(clNone), "#FFFF1F");
    // Higher bits are not masked off: 1000000 has seven hex digits, and its leading pairs 10, 00,
    // 00 in reverse order give #000010.
    EXPECT_EQ(ColorToWebColor(0x1000000), "#000010");
    // A system colour is written as its current value.
    const TColor windowColour = TColor(0xFF000005);
    EXPECT_EQ(ColorToWebColor(windowColour), ColorToWebColor(SysColorValue(5)));

    EXPECT_EQ(WebColorToColor("#ff0000"), 255);
    EXPECT_EQ(WebColorToColor("#0000FF"), 0xFF0000);
    EXPECT_EQ(WebColorToColor("#563412"), 0x123456);
    // A missing # or a wrong length gives clNone, while a text of the right shape with a character
    // that is no hex digit throws.
    EXPECT_EQ(WebColorToColor("ff0000"), clNone);
    EXPECT_EQ(WebColorToColor("#ff00000"), clNone);
    EXPECT_EQ(WebColorToColor("#fff"), clNone);
    EXPECT_EQ(WebColorToColor(""), clNone);
    EXPECT_THROW(WebColorToColor("#GG0000"), std::invalid_argument);
    EXPECT_THROW(WebColorToColor("#00 000"), std::invalid_argument);
}

TEST(Colours, WebColourRoundTrip)
{
    static const char digits[] = "0123456789abcdefABCDEF";
    for (const char *p = digits; *p; ++p)
        for (const char *q = digits; *q; ++q)
            for (int channel = 0; channel < 3; ++channel) {
                QString t = "#1a2B3c";
                t[1 + 2 * channel] = QLatin1Char(*p);
                t[2 + 2 * channel] = QLatin1Char(*q);
                EXPECT_EQ(ColorToWebColor(WebColorToColor(t)), t.toUpper()) << t.toStdString();
            }
}

TEST(Colours, KleurLichterMaken)
{
    struct Step
    {
        int from, to;
    };
    const Step steps[] = {{0, 23}, {100, 114}, {128, 140}, {200, 205}, {250, 250}, {255, 255}, {249, 250}};
    // Step 100 in channel 1 passes 0x006400 and expects 0x177217: 114 is hex 72, and the mask
    // clears the 17 from that byte.
    for (const auto &s : steps)
        for (int shift : {0, 8, 16})
            // The other channels are 0 and become 23 (hex 17).
            EXPECT_EQ(KleurLichterMaken(s.from << shift), (s.to << shift) | (0x171717 & ~(0xFF << shift)))
                << s.from << " in channel " << shift / 8;

    TColor c = 0;
    for (int expected : {23, 44, 63, 80, 96}) {
        c = KleurLichterMaken(c);
        EXPECT_EQ(c, expected * 0x010101);
    }
    EXPECT_EQ(KleurLichterMaken(clNone), 0xFFFFFF);
    EXPECT_THROW(KleurLichterMaken(-1), std::range_error);
    EXPECT_THROW(KleurLichterMaken(0x01000000), std::range_error);
}

TEST(Colours, SetColorWithBrightness)
{
    for (TColor c : {0, 0x123456, 0xFFFFFF}) {
        EXPECT_EQ(SetColorWithBrightness(c, 10), c);
        EXPECT_EQ(SetColorWithBrightness(c, 11), c);
        EXPECT_EQ(SetColorWithBrightness(c, 9), KleurLichterMaken(c));
    }
    // Five steps below 10 are five lightenings, and 96, the fifth value of the series above, is
    // hex 60.
    EXPECT_EQ(SetColorWithBrightness(0, 5), 0x606060);
    // Far below the scroll bars' range it settles on the lightest colour.
    const TColor lightest = SetColorWithBrightness(0, std::numeric_limits<int>::min());
    // The lightest colour maps to itself, so further steps change nothing and -100 ends on the
    // same value.
    EXPECT_EQ(KleurLichterMaken(lightest), lightest);
    EXPECT_EQ(SetColorWithBrightness(0, -100), lightest);
}

} // namespace

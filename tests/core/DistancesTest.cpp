/*
 * Checks great-circle distances between coordinates that are given as decimal texts. One table
 * drives the direct call, the swapped call and the call on locations read beforehand by
 * ReadLocation, and the three must agree to the metre. The remaining tests cover texts that cannot
 * be read and the sum over a path. The suite is instantiated once per value of VEXA_LOCALES, so a
 * comma locale may not change a result.
 */
#include "Distances.h"
#include "TwoLocales.h"

#include <stdexcept>

namespace {

TLocation At(const char *lat, const char *lng)
{
    TLocation l;
    l.lat = lat;
    l.lng = lng;
    return l;
}

class Distances : public UnderLocale
{
};

TEST_P(Distances, KnownPairs)
{
    struct Case
    {
        const char *latA, *lngA, *latB, *lngB;
        qint32 metres;
    };
    // Coordinates keep four decimals, and one unit of 0.0001 degree is about 11.12 m. Three units
    // therefore give 33, and -0.0001 to 0.0001 gives 22, where rounding down would give 33.
    const Case cases[] = {
        {"52.0", "4.0", "52.0", "5.0", 68458},
        {"0", "0", "0", "1", 111195},
        {"52.37022", "4.89517", "48.85661", "2.35222", 429857},
        {"90", "0", "-90", "0", 20015087},
        {"0", "0", "0", "180", 20015087},
        {"52.12345", "4.5", "52.12349", "4.5", 0}, // both cut to 52.1234
        {"0", "0", "0", "0.0003", 33},             // read on the digits: exactly 3 units
        {"-0.00019", "0", "0.00019", "0", 22},     // cut toward zero on both sides
        {"+1.5", " 2 ", "1.5", "2.", 0},
        {"5.2E1", "4", "52", "4", 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetDistanceBetween(At(c.latA, c.lngA), At(c.latB, c.lngB)), c.metres)
            << c.latA << "," << c.lngA << " " << c.latB << "," << c.lngB;
        EXPECT_EQ(GetDistanceBetween(At(c.latB, c.lngB), At(c.latA, c.lngA)), c.metres);
        EXPECT_EQ(GetDistanceBetween(ReadLocation(At(c.latA, c.lngA)), ReadLocation(At(c.latB, c.lngB))), c.metres);
    }
    // Half the circumference of a sphere with a radius of 6371 km, before rounding to whole
    // metres.
    EXPECT_NEAR(GetDistanceBetweenExact(At("90", "0"), At("-90", "0")), 20015086.796, 0.001);
    EXPECT_NEAR(GetDistanceBetweenExact(At("0", "0"), At("0", "1")), 111194.927, 0.001);
}

TEST_P(Distances, TextsThatAreNoNumbersFail)
{
    for (const char *bad : {"", "abc", "1,5", "-", ".", "1.2.3", "5x"})
    {
        EXPECT_THROW(GetDistanceBetween(At(bad, "0"), At("0", "0")), std::invalid_argument) << bad;
        // The bad text moves to the longitude here, so both fields and both ways of reading are
        // covered.
        EXPECT_THROW(ReadLocation(At("0", bad)), std::invalid_argument) << bad;
    }
}

TEST_P(Distances, CountDistancesAddsRoundedLegs)
{
    // Without a second point there is no leg, so the sum is 0 and not an error.
    EXPECT_EQ(CountDistances({}), 0);
    EXPECT_EQ(CountDistances({At("52", "4")}), 0);
    // Each leg is 44.478 m: two rounded legs give 88, the exact sum would round to 89.
    EXPECT_EQ(CountDistances({At("0", "0"), At("0", "0.0004"), At("0", "0.0008")}), 88);
    EXPECT_EQ(CountDistances({At("52.0", "4.0"), At("52.0", "5.0"), At("52.0", "4.0")}), 2 * 68458);
}

INSTANTIATE_TEST_SUITE_P(Locales, Distances, VEXA_LOCALES);

} // namespace

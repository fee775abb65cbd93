/*
 * Checks the conversions between degrees, spherical Mercator values and UTM references. The
 * Mercator functions take and give angles in units of 1/100000 degree, so 18000000 is 180 degrees,
 * and return their results as text. Each test runs once per locale through UnderLocale, because
 * that text must keep its decimal point even where the user writes a comma: in a result like
 * "52.34117, 10.46787" the comma separates the two coordinates.
 */
#include "UtmMercator.h"
#include "TwoLocales.h"

#include <limits>

namespace {

class UtmMercator : public UnderLocale
{
};

TEST_P(UtmMercator, Mercator)
{
    EXPECT_EQ(MercatorToLat(0), "0");
    EXPECT_EQ(MercatorFromLat(0), "0");
    EXPECT_EQ(MercatorToLon(0), "0");
    // Half the circumference of a sphere with radius 6371000: pi x 6371000 = 20015086.8, rounded
    // to 20015087.
    EXPECT_EQ(MercatorFromLon(18000000), "20015087");
    EXPECT_EQ(MercatorFromLon(-18000000), "-20015087");
    EXPECT_EQ(MercatorToLon(20015087), "18000000");
    // Out and back stays within a unit.
    for (qint32 lat : {5212345, -3386880, 8500000}) {
        const qint32 y = MercatorFromLat(lat).toInt();
        // Both directions round to whole numbers, hence the tolerance of one unit.
        EXPECT_NEAR(MercatorToLat(y).toInt(), lat, 1) << lat;
    }
    EXPECT_EQ(MercatorFromLat(4500000), "5615231"); // ln(tan(67.5 degrees)) x radius
}

TEST_P(UtmMercator, EveryLatitudeAndEveryValueHasAWholeNumber)
{
    // Beyond the Mercator limit a latitude counts as the limit: y = pi x radius.
    for (qint32 lat : {8505113, 9000000, 9250000, std::numeric_limits<qint32>::max()}) {
        EXPECT_EQ(MercatorFromLat(lat), "20015087") << lat;
        EXPECT_EQ(MercatorFromLat(-lat), "-20015087") << -lat;
    }
    // The smallest qint32 cannot be negated without overflow, so it is checked outside the loop.
    EXPECT_EQ(MercatorFromLat(std::numeric_limits<qint32>::min()), "-20015087");
    EXPECT_EQ(MercatorToLat(std::numeric_limits<qint32>::max()), "9000000");
    EXPECT_EQ(MercatorToLat(std::numeric_limits<qint32>::min()), "-9000000");

    // NaN gives 0, values outside the signed 64-bit range are clamped to its ends, and halves go
    // to the even neighbour: 2.5 becomes 2, -3.5 becomes -4. The value 2^63 is one above the
    // largest result, so it must be clamped before a cast.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {-std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "9223372036854775807"},
        {-std::numeric_limits<double>::infinity(), "-9223372036854775808"},
        {1e300, "9223372036854775807"},
        {-1e300, "-9223372036854775808"},
        {9223372036854775808.0, "9223372036854775807"},
        {-9223372036854775808.0, "-9223372036854775808"},
        {2.5, "2"},
        {-3.5, "-4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MercatorRounded(c.value), c.text) << c.value;
}

TEST_P(UtmMercator, References)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    // Zone n has its central meridian at 6n - 183 degrees, where the easting is 500000: 3 degrees
    // for zone 31, 9 for zone 32. An easting of 600000 is 100 km further east, which gives
    // 10.46787. References that cannot be read give an empty text.
    const Case cases[] = {
        {"31 U 500000 5800000", "52.35029, 3"}, // central meridian: whole longitude
        {"32 U 600000 5800000", "52.34117, 10.46787"},
        {"32U 600000 5800000", "52.34117, 10.46787"},
        {"UTM: 32U 600000 5800000", "52.34117, 10.46787"},
        {"utm : 32 u 600000 5800000", "52.34117, 10.46787"},
        {"UTM 32U 600000 5800000", "52.34117, 10.46787"},
        {"  32   U  600000   5800000 ", "52.34117, 10.46787"},
        {"32 U, 600000, 5800000", "52.34117, 10.46787"},
        {"30 T 700000 5300000", "47.82223, -0.32794"},
        {"31 U 50000x0 -5800000", "52.35029, 3"}, // non-digits dropped
        {"31 U 500000", ""},
        {"Paris", ""},
        {"31 UU 500000 5800000", ""},
        {"31 U 500000 99999999999", ""}, // beyond 32 bits
        {"U 500000 5800000", ""},        // no zone digits
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UTM2LatLng(c.in), c.out) << c.in;
}

TEST_P(UtmMercator, SouthernBandCountsFromTheEquator)
{
    // The band letter does not select the hemisphere.
    EXPECT_EQ(UTM2LatLng("56 H 334000 6252000"), UTM2LatLng("56 N 334000 6252000"));
    // At about 111 km per degree, 6252000 metres from the equator is roughly 56 degrees.
    EXPECT_TRUE(UTM2LatLng("56 H 334000 6252000").startsWith("56."));
}

TEST_P(UtmMercator, Helpers)
{
    EXPECT_EQ(UTMPureNumbers("a1-2.3 4x"), "1234");
    EXPECT_TRUE(isValidUTM("31", "0", "0"));
    // The zone is accepted down to -999 and the second number from 0; an empty text fails.
    EXPECT_TRUE(isValidUTM("-999", "1", "1"));
    EXPECT_FALSE(isValidUTM("-1000", "1", "1"));
    EXPECT_FALSE(isValidUTM("31", "-1", "1"));
    EXPECT_FALSE(isValidUTM("31", "1", ""));
    EXPECT_FALSE(isValidUTM("", "1", "1"));
    EXPECT_EQ(GetLatLngFromUTM("31 U 500000 5800000"), "52.35029, 3");
    // The northing comes before the easting here, the reverse of their order in a written
    // reference.
    EXPECT_EQ(ConvertUTM2LatLng(31, 5800000, 500000), "52.35029, 3");
    // A tiny latitude in exponent form with decimals reads as zero.
    EXPECT_EQ(ConvertUTM2LatLng(31, 1, 500000), "0.00000, 3");
}

INSTANTIATE_TEST_SUITE_P(Locales, UtmMercator, VEXA_LOCALES);

} // namespace

/*
 * Checks how coordinates are converted, validated and shown. Most functions work on text in one of
 * two forms: decimal degrees such as 5.12345, or the same number as an integer in
 * hundred-thousandths of a degree, 512345. The tests go from the conversions between these forms
 * to the range checks, then to Garmin's binary units, degrees with minutes and seconds, and
 * longitudes past the date line. The suite is parameterized by locale, and the expected texts are
 * the same for each one.
 */
#include "Coordinates.h"
#include "TextFiles.h"
#include "TwoLocales.h"

#include <limits>

namespace {

struct Conversion
{
    const char *in;
    const char *out;
};

// The parameter of the base fixture is a locale, so a conversion that took its decimal sign from
// the locale would fail here.
class Coordinates : public UnderLocale
{
};

TEST_P(Coordinates, TomTom2Google)
{
    // The point goes in before the last five characters, after padding with zeros: 12 becomes
    // 000012 and then 0.00012. The sign is set apart first, so that the padding does not land in
    // front of it; of the two signs in -+7 the minus counts.
    const Conversion cases[] = {
        {"-512345", "-5.12345"},   {"12", "0.00012"},         {"0", "0.00000"},       {"", "0.00000"},
        {"-0", "-0.00000"},        {"17999999", "179.99999"}, {"+450000", "4.50000"}, {"12345", "0.12345"},
        {"-9000000", "-90.00000"}, {"-+7", "-0.00007"},       {"x1y", "0.00x1y"}, // not checked, only cut
    };
    for (const auto &c : cases)
        EXPECT_EQ(TomTom2Google(c.in), c.out) << c.in;
}

TEST_P(Coordinates, Google2TomTom)
{
    // Decimals past the fifth are cut, not rounded, and at least six digits are written, so
    // 0.00012 gives 000012. A value that is cut to zero gives a single 0 without sign, the same
    // answer as for text that cannot be read. The largest result is 2147483647; 30000 degrees
    // would need 3000000000.
    const Conversion cases[] = {
        {"5.12345", "512345"},
        {"-5.123456789", "-512345"},
        {"0.00012", "000012"},
        {"12.5", "1250000"},
        {"52", "5200000"},
        {".5", "050000"},
        {"-0.1", "-010000"},
        {"+4.5", "450000"},
        {"179.99999", "17999999"},
        {"-0.000001", "0"},
        {"0", "0"},
        {"", "0"},
        {"abc", "0"},
        {"1,5", "0"},
        {"1.5e-5", "0"},
        {"1.5E2", "0"},
        {"1.2.3", "0"},
        {"30000", "0"}, // beyond 32 bits
        {"21474.83647", "2147483647"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Google2TomTom(c.in), c.out) << c.in;
}

// The readers' conversion: a number the integer cannot hold, or no finite
// number, reads as off the earth instead of 0; the rest as Google2TomTom.
TEST_P(Coordinates, Google2TomTomCheckedKeepsWhatLiesOffTheEarth)
{
    for (const char *off : {"30000", "-21474.83648", "99999999999999999999", "1e3", "-1.5E4", "1e400", "-1e400",
                            "nan", "NaN", "inf", "-inf", " 30000 "}) {
        // The result is tried as latitude and as longitude, since it must lie beyond the wider
        // longitude bound too.
        const QString converted = Google2TomTomChecked(QString::fromLatin1(off));
        EXPECT_TRUE(IsOffTheEarth(converted, QStringLiteral("0"))) << off << " gave " << converted.toStdString();
        EXPECT_TRUE(IsOffTheEarth(QStringLiteral("0"), converted)) << off;
    }
    // 95 and -200.5 are off the earth as well, but they fit the integer, so they convert normally
    // and are left for the range check to find. 1.5E2 still reads as 0, unlike 1e3 above.
    for (const char *same : {"5.12345", "-5.123456789", "0", "", "abc", "1,5", "1.5e-5", "1.5E2", "-0.000001",
                             "21474.83647", "95", "-200.5"})
        EXPECT_EQ(Google2TomTomChecked(QString::fromLatin1(same)), Google2TomTom(QString::fromLatin1(same))) << same;
}

// The bounds of the point line's integer form, read alike whether the text is
// a plain integer (leading zeros, 15 and 16 digits) or another number form.
TEST_P(Coordinates, IsOffTheEarthAtTheBounds)
{
    struct Case
    {
        const char *lat, *lon;
        bool off;
    };
    // The bounds themselves, 9000000 and 18000000, are still on the earth. Text that is no number,
    // such as 12a or an empty one, does not count as off the earth, but nan does.
    const Case cases[] = {
        {"9000000", "18000000", false},       {"-9000000", "-18000000", false}, {"9000001", "0", true},
        {"-9000001", "0", true},              {"0", "18000001", true},          {"0", "-18000001", true},
        {"0009000000", "-0018000000", false}, {"0009000001", "0", true},        {"-0", "00", false},
        {"999999999999999", "0", true},       {"9999999999999999", "0", true},  {"+9000001", "0", true},
        {" 9000001", "0", true},              {"9000000.5", "0", true},         {"1e6", "1.8e7", false},
        {"-", "", false},                     {"12a", "0", false},              {"nan", "0", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsOffTheEarth(QString::fromLatin1(c.lat), QString::fromLatin1(c.lon)), c.off) << c.lat;
}

TEST_P(Coordinates, RoundTripOfIntegerForm)
{
    // The samples have at least six digits, as shorter ones would come back padded: 12 would
    // return as 000012.
    for (const char *t : {"512345", "-17999999", "010000", "-000012", "9000000"})
        EXPECT_EQ(Google2TomTom(TomTom2Google(t)), t);
}

TEST_P(Coordinates, DecimalCount5)
{
    struct Case
    {
        const char *in;
        bool force;
        const char *out;
    };
    // Brackets are dropped and the part after the first point is cut or filled to five characters.
    // In 1.2.3 that part is 2.3, which becomes 2.300. Without any decimals the number stays as it
    // is unless force is set.
    const Case cases[] = {
        {"52.1", false, "52.10000"}, {"4.123456", false, "4.12345"},      {"52", false, "52"},
        {"52", true, "52.00000"},    {"(52.1234567)", false, "52.12345"}, {"5.", false, "5."},
        {"-0.5)", true, "-0.50000"}, {"(4.1", false, "4.10000"},          {"1.2.3", false, "1.2.300"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decimalCount5(c.in, c.force), c.out) << c.in << " force " << c.force;
}

TEST_P(Coordinates, ValidityTests)
{
    EXPECT_TRUE(IsValidLatLon("9000000", "-18000000"));
    EXPECT_TRUE(IsValidLatLon("-9000000", "18000000"));
    EXPECT_FALSE(IsValidLatLon("9000001", "0"));
    EXPECT_FALSE(IsValidLatLon("0", "-18000001"));
    EXPECT_FALSE(IsValidLatLon("x", "0"));
    EXPECT_FALSE(IsValidLatLon("", "0"));
    EXPECT_FALSE(IsValidLatLon("5.1", "0"));

    // This check takes both forms: a text with a point is measured in degrees, one without in the
    // integer form. A point needs digits on both sides, so .5 and 90. are refused.
    EXPECT_TRUE(IsThisAValidPoint("90.00000", "180.00000"));
    EXPECT_TRUE(IsThisAValidPoint("-90.0", "-180.00000"));
    EXPECT_FALSE(IsThisAValidPoint("90.00001", "0.0"));
    EXPECT_FALSE(IsThisAValidPoint("0.0", "-180.1"));
    EXPECT_FALSE(IsThisAValidPoint("91.0", "0.0"));
    EXPECT_TRUE(IsThisAValidPoint("-9000000", "18000000"));
    EXPECT_FALSE(IsThisAValidPoint("9000001", "0"));
    EXPECT_FALSE(IsThisAValidPoint(".5", "4.5"));
    EXPECT_FALSE(IsThisAValidPoint("90.", "4.5"));
    EXPECT_TRUE(IsThisAValidPoint("52.12345", "4.5"));
}

TEST_P(Coordinates, GarminBinaryCoordinates)
{
    // One unit is 180 / 2,147,483,000 degree.
    const qint32 ninety = 1073741500, oneEighty = 2147483000;
    // Half of 2147483000 is 1073741500, which is 90 degrees exactly. The 200 units added below are
    // only about 0.000017 degree, yet already too far, and the largest qint32 lies 647 units past
    // 180 degrees. A value of three bytes is too short to be read.
    EXPECT_TRUE(IsValidGarminLatLon(IntToChar(ninety), IntToChar(oneEighty)));
    EXPECT_TRUE(IsValidGarminLatLon(IntToChar(-ninety), IntToChar(-oneEighty)));
    EXPECT_FALSE(IsValidGarminLatLon(IntToChar(ninety + 200), IntToChar(0)));
    EXPECT_FALSE(IsValidGarminLatLon(IntToChar(0), IntToChar(std::numeric_limits<qint32>::max())));
    EXPECT_FALSE(IsValidGarminLatLon(IntToChar(0).left(3), IntToChar(0)));
}

TEST_P(Coordinates, ConvertToDMS)
{
    struct Case
    {
        const char *in;
        int kind;
        const char *out;
    };
    // Kind 0 picks N or S; the other kinds used here, 1, 2 and 7, pick E or W. For 52.12345 the
    // fraction times 60 is 7.407, so 7 minutes, and 0.407 times 60 gives 24.42 seconds. A value
    // that rounds to nothing loses its minus, hence E for -0.000001.
    const Case cases[] = {
        {"52.12345", 0, "52\u00B0 7' 24.42\" N"},    {"4.5", 1, "4\u00B0 30' 0\" E"},
        {"-33.8688", 0, "33\u00B0 52' 7.68\" S"},    {"-0.000001", 1, "0\u00B0 0' 0\" E"},
        {"0.00001", 0, "0\u00B0 0' 0.04\" N"},       {"-4.5", 7, "4\u00B0 30' 0\" W"},
        {"-151.2093", 2, "151\u00B0 12' 33.48\" W"},
        // Whole minutes and degrees that the floating point misses by a hair.
        {"52.4", 0, "52\u00B0 24' 0\" N"},          {"4.8", 1, "4\u00B0 48' 0\" E"},
        {"59.99999", 0, "59\u00B0 59' 59.96\" N"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertToDMS(c.in, c.kind), QString::fromUtf8(c.out)) << c.in;
}

TEST_P(Coordinates, ProperDMS)
{
    // A text that can be split has its letters put in front of each half and its signs and commas
    // removed. One that does not fit is returned unchanged, so the caller gets no error.
    const Conversion cases[] = {
        {"52\u00B0 7' 24.42\" N, 4\u00B0 24' 24.42\" E", "N52 7 24.42 E4 24 24.42"},
        {"52\u00B07'24.42\"N,4\u00B024'24.42\"E", "N52 7 24.42 E4 24 24.42"},
        {"n 52 7 24 e 4 24 24", "N52 7 24 E4 24 24"},
        {"Z 33 52 O 151 12", "Z33 52 O151 12"},
        {"52 7 N 4 24 E", "N52 7 E4 24"}, // split after the first letter
        {"  n52   7  w4 24 ", "N52 7 W4 24"},
        {"52.5, 4.5", "52.5, 4.5"},       // no letters
        {"N52 E4 SOUTH", "N52 E4 SOUTH"}, // more than two letters
        {"N52 N4", "N52 N4"},             // no longitude letter
        {"52 N 4 E 5", "52 N 4 E 5"},     // letters neither first nor last
        {"N, E4", "N, E4"},               // a half too short
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProperDMS(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_P(Coordinates, PlainDecimalsAreReadWithinTheirLimit)
{
    const struct
    {
        const char *text;
        int limit;
        bool ok;
        // The value in ten-thousandths of a degree, cut towards zero: 52.12345 gives 521234 and
        // -0.00009 gives 0. The limit must therefore be tested on the full text, or 90.00001 would
        // pass as 900000.
        qint64 tenThousandths;
    } cases[] = {
        {"52.12345", 90, true, 521234}, // further decimals cut off
        {"-4.5", 180, true, -45000},
        {"+1.", 90, true, 10000},
        {".5", 90, true, 5000},
        {"-0.00009", 90, true, 0},
        {"90", 90, true, 900000},
        {"-90.0000000", 90, true, -900000},
        {"0090", 90, true, 900000},
        {"90.00001", 90, false, 0}, // past the limit only in the fifth decimal
        {"-180.5", 180, false, 0},
        {"180.5", 90, false, 0},
        {"123456789012345678901234567890", 180, false, 0},
        {".", 90, false, 0},
        {"", 90, false, 0},
        {"-", 90, false, 0},
        {"1e1", 90, false, 0},
        {" 1", 90, false, 0},
        {"1.2.3", 90, false, 0},
        {"4,5", 90, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        qint64 value = 0;
        EXPECT_EQ(ReadPlainDecimal(QString::fromLatin1(c.text), c.limit, &value), c.ok);
        // What is left in value after a refusal is not part of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(value, c.tenThousandths);
        }
    }
    // Latitude comes first with limit 90, longitude second with limit 180, so swapping them fails.
    EXPECT_TRUE(IsDecimalLatLon("-90", "180.0"));
    EXPECT_FALSE(IsDecimalLatLon("180", "90"));
    EXPECT_FALSE(IsDecimalLatLon("52.1", "4.1 "));

    // The same numbers whatever their size: a position off the earth is
    // still a number.
    for (const char *number : {"95", "-200.5", "+.5", "7.", "123456789012345678901234567890"})
        EXPECT_TRUE(IsPlainDecimal(QString::fromLatin1(number))) << number;
    for (const char *other : {".", "", "-", "1e1", " 1", "1.2.3", "4,5", "nan", "inf"})
        EXPECT_FALSE(IsPlainDecimal(QString::fromLatin1(other))) << other;
}

TEST_P(Coordinates, LongitudesBeyondTheDateLineComeBackOnTheSameMeridian)
{
    // Whole turns of 36000000 are added or taken off: 19000000 becomes -17000000, and -72500000
    // plus two turns is -500000. 54000000 ends on the date line and is written as -18000000, while
    // 18000000 itself is in range and stays. Text in range or not in integer form keeps its
    // spelling, leading zeros included.
    const Conversion cases[] = {
        {"19000000", "-17000000"}, {"-19000000", "17000000"}, {"18000001", "-17999999"},
        {"-18000001", "17999999"}, {"54000000", "-18000000"}, {"-72500000", "-500000"},
        {"18000000", "18000000"},  {"-18000000", "-18000000"}, {"700000", "700000"},
        {"0700000", "0700000"},    {"4.6", "4.6"},             {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WrappedLongitude(c.in), c.out) << c.in;
}

INSTANTIATE_TEST_SUITE_P(Locales, Coordinates, VEXA_LOCALES);

} // namespace

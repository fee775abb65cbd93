/*
 * Checks that GetImageGpsLocation gives a photo's position as latitude,longitude text with five
 * decimals, and empty text when there is no latitude. JPEG bytes are built in memory, written to
 * the test home and read back by path. Each test runs once per value of VEXA_LOCALES against the
 * same expected texts, so the decimal sign must stay a point.
 */
#include "PhotoPosition.h"
#include "GpsJpeg.h"
#include "TestHome.h"
#include "TwoLocales.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <array>
#include <optional>

namespace {

// An existing file of that name is replaced; f closes on return, so the bytes are on disk before
// the caller uses the path.
QString WriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = TestHome() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Degrees, minutes and seconds as fractions: 52 + 7/60 + 24.42/3600 = 52.12345.
const Triple kLat{{{52, 1}, {7, 1}, {2442, 100}}};
const Triple kLng{{{4, 1}, {24, 1}, {2442, 100}}};

class PhotoPosition : public UnderLocale
{
};

TEST_P(PhotoPosition, ReadsTheGpsPosition)
{
    struct Case
    {
        const char *what;
        bool bigEndian;
        Gps gps;
        const char *expected;
    };
    // Without a reference the value stays positive; seconds over 0 count as none, so 52 + 7/60
    // gives 52.11667.
    const Case cases[] = {
        {"north west", false, {'N', kLat, 'W', kLng}, "52.12345,-4.40678"},
        {"south east, big-endian", true, {'S', kLat, 'E', kLng}, "-52.12345,4.40678"},
        {"no references", false, {std::nullopt, kLat, std::nullopt, kLng}, "52.12345,4.40678"},
        {"seconds over 0", false, {'N', Triple{{{52, 1}, {7, 1}, {2442, 0}}}, 'E', kLng}, "52.11667,4.40678"},
        {"no longitude", false, {'N', kLat, std::nullopt, std::nullopt}, "52.12345,0.00000"},
        {"no latitude", false, {std::nullopt, std::nullopt, 'E', kLng}, ""},
    };
    for (const auto &c : cases) {
        const QString path = WriteFile("photo.jpg", Jpeg(TiffWriter(c.bigEndian).build(c.gps)));
        EXPECT_EQ(GetImageGpsLocation(path), c.expected) << c.what;
    }
}

TEST_P(PhotoPosition, NoPositionWithoutGpsData)
{
    EXPECT_EQ(GetImageGpsLocation(WriteFile("plain.jpg", Jpeg({}))), "");
    EXPECT_EQ(GetImageGpsLocation(WriteFile("nogps.jpg", Jpeg(TiffWriter(false).build(std::nullopt)))), "");
    EXPECT_EQ(GetImageGpsLocation(WriteFile("notes.txt", "Not an image at all.\r\n")), "");
    EXPECT_EQ(GetImageGpsLocation(WriteFile("empty.jpg", {})), "");
    EXPECT_EQ(GetImageGpsLocation(TestHome() + "/missing.jpg"), "");
}

TEST_P(PhotoPosition, TruncatedFilesNeverGiveAWrongLatitude)
{
    const QByteArray whole = Jpeg(TiffWriter(false).build(Gps{'S', kLat, 'W', kLng}));
    // A cut may lose the longitude, so only the latitude is compared, with its sign: losing just
    // the S must not give 52.12345.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const QString got = GetImageGpsLocation(WriteFile("cut.jpg", whole.left(n)));
        EXPECT_TRUE(got.isEmpty() || got.startsWith("-52.12345,")) << n << ": " << got.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, PhotoPosition, VEXA_LOCALES);

} // namespace

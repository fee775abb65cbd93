// What the readers take from a TomTom's marker files and favourite records,
// and from a Garmin's device description, whatever bytes they are given.

#include "TomTomMarkers.h"

#include "TomTomNames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProfileCase
{
    const char *why;
    QByteArray text;
    const char *section;
    const char *key;
    const char *expected;
};

TEST(TomProfileValue, ReadsTheFirstSectionAsTheNavigatorDoes)
{
    const ProfileCase cases[] = {
        {"key in any case, value in its own", "[TomTomGo]\r\ndevicename=GO 910\r\n", "TomTomGo", "DeviceName", "GO 910"},
        {"value from the first =, untrimmed", "[TomTomGo]\nCurrentMap=a=b \n", "TomTomGo", "CurrentMap", "a=b "},
        {"header in a comment is no section", ";[TomTomGo]\nDeviceName=x\n", "TomTomGo", "DeviceName", "none"},
        {"rem comment skipped", "rem [TomTomGo]\nDeviceName=x\n", "TomTomGo", "DeviceName", "none"},
        {"section header anywhere in its line", "  x[TOMTOMGO]y\nDeviceName=y\n", "TomTomGo", "DeviceName", "y"},
        {"next section ends the search", "[TomTomGo]\n[Other]\nDeviceName=x\n", "TomTomGo", "DeviceName", "none"},
        {"second header of the section not searched", "[TomTomGo]\nA=1\n[B]\n[TomTomGo]\nDeviceName=x\n",
         "TomTomGo", "DeviceName", "none"},
        {"indented key does not count", "[TomTomGo]\n DeviceName=x\n", "TomTomGo", "DeviceName", "none"},
        {"section with a blank", "[TomTom NAVIGATOR]\rDeviceName=Nav\r", "TomTom NAVIGATOR", "DeviceName", "Nav"},
        {"empty value", "[TomTomGo]\nDeviceName=\n", "TomTomGo", "DeviceName", ""},
        {"no section at all", "DeviceName=x\n", "TomTomGo", "DeviceName", "none"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TomProfileValue(QString::fromLatin1(c.text), c.section, c.key, "none"), c.expected) << c.why;
    }
}

TEST(TomProfileValue, AFileIsReadAsWindows1252AndAMissingOneGivesTheDefault)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/ttgo.bif";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[TomTomGo]\r\nDeviceName=Caf\xe9 \x80\r\n");
    out.close();
    EXPECT_EQ(GetTomProfileString("TomTomGo", "DeviceName", "d", file), QString::fromUtf8("Café €"));
    EXPECT_EQ(GetTomProfileString("TomTomGo", "DeviceName", "d", dir.path() + "/missing.bif"), "d");
}

// One favourite record: a byte before the marker, coordinates and three fields.
QByteArray Record(qint32 lon, qint32 lat, const QByteArray &name, char before = 'A')
{
    QByteArray r(1, before);
    r += QByteArray("\x00\x08\x00", 3);
    for (qint32 v : {lon, lat})
        for (int i = 0; i < 4; ++i)
            r += char((quint32(v) >> (8 * i)) & 0xFF);
    for (const QByteArray &field : {QByteArray("first"), QByteArray(""), name})
        r += char(27 + field.size()) + field;
    return r;
}

TEST(MapSettingsFavourites, ReadsRecordsOnceEachAndSkipsFalseMarkers)
{
    const QByteArray bytes = QByteArray("head") + Record(512345, 5212345, "Home") +
                             Record(100, 200, "Hidden", 0x28) + Record(512345, 5212345, "Home") +
                             Record(-400000, -3300000, ConvertToTTNaming(QString::fromUtf8("Дом")).toLatin1()) +
                             Record(1, 2, "") + Record(-1, 5, "Caf\xe9");
    const QStringList lines = MapSettingsFavourites(bytes);
    const QStringList expected = {"52.12345|5.12345|Home|", QString::fromUtf8("-33.00000|-4.00000|Дом|"),
                                  QString::fromUtf8("0.00005|-0.00001|Café|")};
    EXPECT_EQ(lines, expected);
}

// A record whose length byte is too small is no favourite; the search goes
// on three bytes after its marker, so every favourite after it is read. A
// record cut off by the end of the file gives nothing, and nothing past the
// end is read.
TEST(MapSettingsFavourites, ADamagedRecordIsPassedOverAndTheReadingGoesOn)
{
    const QByteArray good = Record(100000, 200000, "Good");
    const QByteArray last = Record(300000, 400000, "Last one");
    for (qsizetype cut = 0; cut < last.size(); ++cut) {
        const QStringList lines = MapSettingsFavourites(good + last.left(cut));
        EXPECT_EQ(lines, QStringList{"2.00000|1.00000|Good|"}) << cut;
    }
    for (const qsizetype field : {12, 18, 19}) { // the length byte of each field
        QByteArray damaged = Record(5, 6, "X");
        damaged[field] = 26;
        EXPECT_EQ(MapSettingsFavourites(good + damaged + last),
                  (QStringList{"2.00000|1.00000|Good|", "4.00000|3.00000|Last one|"}))
            << field;
    }
    // A length byte that runs far past the next records hides none of them.
    QByteArray tooLong = Record(5, 6, "X");
    tooLong[12] = char(0xFF);
    EXPECT_EQ(MapSettingsFavourites(tooLong + good), QStringList{"2.00000|1.00000|Good|"});
    EXPECT_TRUE(MapSettingsFavourites(QByteArray("\x00\x08\x00", 3) + good.mid(1)).isEmpty()); // marker at 0
}

TEST(GarminModelDescription, TakesTheModelDescriptionLowerCased)
{
    const struct
    {
        const char *xml;
        const char *expected;
    } cases[] = {
        {"<Device><Model><Description>Zumo XT</Description></Model></Device>", "description>zumo xt"},
        {"<Device><Description>Other</Description><Model><Description>Drive 52</Description>",
         "description>drive 52"},
        {"<Device><Description>Zumo</Description></Device>", ""},
        {"<Model><Description>Zumo</Description></Model>", ""},
        {"<Device><Model><Description>Zumo", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GarminModelDescription(QString::fromUtf8(c.xml)), c.expected) << c.xml;
}

} // namespace

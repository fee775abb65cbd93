#include "TextFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(BinaryText, IntToCharAndBack)
{
    const QString c = IntToChar(0x7F123456);
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0].unicode(), 0x56);
    EXPECT_EQ(c[1].unicode(), 0x34);
    EXPECT_EQ(c[2].unicode(), 0x12);
    EXPECT_EQ(c[3].unicode(), 0x7F);
    const QString m2 = IntToChar(-2);
    EXPECT_EQ(m2[0].unicode(), 0xFE);
    EXPECT_EQ(m2[3].unicode(), 0xFF);
    EXPECT_EQ(IntToChar(0), QString(4, QChar(u'\0')));
    for (qint32 n : std::initializer_list<qint32>{0, 1, -1, -2, 127, 128, 255, 256, qint32(0x80808080), INT32_MIN, INT32_MAX, 0x00819D8F})
        EXPECT_EQ(CharToInt(IntToChar(n)), n) << n;
}

TEST(BinaryText, CharToIntPadsShortTexts)
{
    EXPECT_EQ(CharToInt(QString(QChar(0x20AC))), 128); // euro sign is byte 0x80
    EXPECT_EQ(CharToInt(QString("\x01\x02")), 0x0201);
    EXPECT_EQ(CharToInt(""), 0);
}

} // namespace

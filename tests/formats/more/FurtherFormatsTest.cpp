// The code of the further formats and the format table: every row read or
// written by the further formats has its reader and its writer here, and
// every row of code is a row of the table, so a format is one row of each.
#include "FurtherFormats.h"

#include "FileFormats.h"

#include <gtest/gtest.h>

TEST(FurtherFormatCodes, EveryFurtherRowHasItsReaderAndWriter)
{
    for (const FileFormat &format : FileFormats()) {
        if (!format.further)
            continue;
        const FurtherFormatCode *code = FurtherFormatCodeOf(QLatin1StringView(format.ending));
        ASSERT_TRUE(code) << format.ending;
        if (format.readable)
            EXPECT_TRUE(code->read) << format.ending;
        EXPECT_EQ(code->write != nullptr, format.writable) << format.ending;
    }
    for (const FurtherFormatCode &code : FurtherFormatCodes()) {
        const FileFormat *format = FileFormatOf(QLatin1StringView(code.ending));
        ASSERT_TRUE(format) << code.ending;
        EXPECT_TRUE(format->further) << code.ending;
    }
}

// The map search history in the data folder and what a typed search becomes.
#include "SearchHistory.h"

#include "AppGlobals.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives "place 1" to "place count", newest first as the history keeps them.
QStringList Numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("place %1").arg(i));
    return lines;
}

TEST(SearchHistory, SameTextInAnyCaseMovesUpAndNewTextDropsTheOldest)
{
    // 25 lines is a full history. A repeated search keeps its stored spelling, so "PLACE 10"
    // brings "place 10" from index 9 to the front.
    const QStringList full = Numbered(25);
    QStringList moved = full;
    moved.move(9, 0);
    EXPECT_EQ(SearchHistoryAfter(full, "PLACE 10"), moved);

    const QStringList added = SearchHistoryAfter(full, "elsewhere");
    EXPECT_EQ(added.first(), "elsewhere");
    // Places 1 to 24 follow the new text; place 25 falls off and the length stays 25.
    EXPECT_EQ(added.mid(1), full.mid(0, 24));
}

struct PlaceCase
{
    QString typed;
    QString sent;
};

TEST(SearchHistory, PostalCodePrefixAndUtmReferenceAreRead)
{
    // The prefix counts in either case and with blanks around its colon; other text passes
    // unchanged.
    const PlaceCase cases[] = {
        {"pc: 1234 AB", "1234 AB"},
        {"PC :  5678 CD ", "5678 CD"},
        {"Amsterdam", "Amsterdam"},
    };
    for (const PlaceCase &c : cases)
        EXPECT_EQ(SearchPlaceText(c.typed), c.sent) << c.typed.toStdString();
    // A UTM reference in Paris becomes its latitude and longitude.
    const QString paris = SearchPlaceText("31U 447301 5412346");
    EXPECT_TRUE(paris.startsWith("48.8") && paris.contains(", 2.2")) << paris.toStdString();
}

TEST(SearchHistory, LineBreaksBecomeBlanks)
{
    // A CR LF pair gives one blank, not two, and blanks at both ends are dropped.
    EXPECT_EQ(SearchHistoryLine(" Main\r\nStreet\n1\rA "), "Main Street 1 A");
}

TEST(SearchHistory, UnreadableHistoryCountsAsEmpty)
{
    // The folder is deleted at the end of the test, so the global path is cleared too.
    QTemporaryDir dataFolder;
    PadDocCaption = dataFolder.path() + "/";
    ASSERT_TRUE(QDir().mkpath(PadDocCaption + "search.vxa")); // a folder where the file should be
    EXPECT_TRUE(LoadSearchHistory().isEmpty());
    PadDocCaption.clear();
}

} // namespace

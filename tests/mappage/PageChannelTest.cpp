/*
 * Fixes the text format in which the program and its map page talk to each other. createMyID gives
 * a field in one browser an entry such as "0*1*thisaction*", and that entry travels as the
 * messageID of a posted script. A console line from the page starts with the same entry, by which
 * MatchConsoleReply finds the ID and cuts out the value. The entries and results are lists shared
 * by all callers, so tests that use them must start from empty ones.
 */
#include "PageChannel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Even plain letters and spaces are written as bytes: "é" is two bytes in UTF-8 and gives %C3%A9,
// while "a" gives %61.
TEST(PageChannel, UrlEncodingWritesEveryUtf8Byte)
{
    EXPECT_EQ(myURLEncode(QString::fromUtf8("é")), "%C3%A9");
    EXPECT_EQ(myURLEncode(""), "");
    EXPECT_EQ(myURLEncode("a b"), "%61%20%62");
    EXPECT_EQ(myURLEncode(QString::fromUtf8("€\n")), "%E2%82%AC%0A");
}

// A text escaped as a string literal: what could end the literal or the
// script element, line breaks and the line separators are escapes; the text
// is the same once a script reads it.
TEST(PageChannel, ScriptStringEscapesWhatCouldEndTheLiteralOrTheScript)
{
    const struct
    {
        QString text, escaped;
    } cases[] = {
        {"", ""},
        {"52.1|4.3|Home|0|", "52.1|4.3|Home|0|"},
        {"100% a b", "100% a b"},
        {QString::fromUtf8("Café € 😀"), QString::fromUtf8("Café € 😀")},
        {"</script><b>&", "\\u003c/script\\u003e\\u003cb\\u003e\\u0026"},
        {"\\\"'", "\\u005c\\u0022\\u0027"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {QString(QChar(0x2028)) + QChar(0x2029) + QChar(1), "\\u2028\\u2029\\u0001"},
    };
    for (const auto &c : cases) {
        const QString escaped = ScriptString(c.text);
        EXPECT_EQ(escaped, c.escaped) << c.text.toStdString();
        const QJsonDocument read = QJsonDocument::fromJson(("[\"" + escaped + "\"]").toUtf8());
        EXPECT_EQ(read.array().at(0).toString(), c.text) << "reads back as the text";
    }
}

class ChannelTable : public ::testing::Test
{
protected:
    // An ID is a position in these lists, so both are cleared together; otherwise the first ID
    // would not be 0.
    void SetUp() override
    {
        myMessageName.clear();
        myGetDataResult.clear();
    }
};

TEST_F(ChannelTable, EntriesAreMadeOnceAndNeverChange)
{
    EXPECT_EQ(createMyID("thisaction", 1), 0);
    EXPECT_EQ(createMyID("mapLoaded", 1), 1);
    EXPECT_EQ(createMyID("thisaction", 1), 0);
    // The browser number is part of the key, so the same name in another browser gets an entry of
    // its own.
    EXPECT_EQ(createMyID("thisaction", 2), 2);
    EXPECT_EQ(myMessageName, (QStringList{"0*1*thisaction*", "1*1*mapLoaded*", "2*2*thisaction*"}));
    EXPECT_EQ(myGetDataResult.size(), 3);
}

TEST_F(ChannelTable, ConsoleLinesMatchTheirEntryOnly)
{
    // Twelve entries take the IDs 0 to 11, so the next is 12, whose first digit is also a valid
    // ID.
    for (int k = 0; k < 12; ++k)
        createMyID(QString("f%1").arg(k), 2);
    ASSERT_EQ(createMyID("mylat", 2), 12);
    QString reply;
    // Only the first three stars are cut; the rest belongs to the value.
    EXPECT_EQ(MatchConsoleReply("12*2*mylat*52.1*x", &reply), 12);
    EXPECT_EQ(reply, "52.1*x");
    EXPECT_EQ(MatchConsoleReply("1*2*f1*", &reply), 1);
    EXPECT_EQ(reply, "");
    // "12*2*..." begins with "1", but no entry other than 12 matches it.
    EXPECT_EQ(MatchConsoleReply("1*2*mylat*5", &reply), -1);
    EXPECT_EQ(MatchConsoleReply("Uncaught ReferenceError: x", &reply), -1);
    EXPECT_EQ(MatchConsoleReply("0*1*f0*", &reply), -1) << "same element, other browser";
}

// The name has to stand in double quotes directly after the equals sign or one space. The closing
// quote keeps "thisaction2" from passing for "thisaction".
TEST(PageChannel, FieldPresenceAcceptsFourSpacingsOnly)
{
    struct Case
    {
        const char *page;
        bool present;
    } cases[] = {
        {"<input name=\"thisaction\">", true},      {"<input name= \"thisaction\">", true},
        {"<input name = \"thisaction\">", true},    {"<input name =\"thisaction\">", true},
        {"<input NAME=\"thisaction\">", false},     {"<input name='thisaction'>", false},
        {"<input name=\"thisaction2\">", false},    {"<input name=thisaction>", false},
        {"<input name  =  \"thisaction\">", false}, {"<input id=\"thisaction\">", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsFieldPresent("thisaction", c.page), c.present) << c.page;
}

TEST(PageChannel, MessageScript)
{
    // The first argument becomes the messageType, "1" or "0", and the 0 or 1 before the content
    // chooses between value and innerHTML. The "%61" in the content stays as it is, because the
    // text is escaped for a script and not URL-encoded.
    EXPECT_EQ(
        ChannelMessageScript(true, "0*1*thisaction*", "thisaction", 0, "a\"b%61\r\n"),
        "window.postMessage({messageType: \"1\", messageID: \"0*1*thisaction*\", field: \"thisaction\", "
        "value: \"value\", encoding: \"text\", content: \"a\\u0022b%61\\r\\n\"});");
    EXPECT_EQ(ChannelMessageScript(false, "3*2*frmContent_1*", "frmContent_1", 1, ""),
              "window.postMessage({messageType: \"0\", messageID: \"3*2*frmContent_1*\", field: "
              "\"frmContent_1\", value: \"innerHTML\", encoding: \"text\", content: \"\"});");
    // A name that is not a plain identifier cannot end the script's string.
    EXPECT_TRUE(ChannelMessageScript(false, "0*1*a\"b*", "a\"b", 0, "").contains("field: \"a\\u0022b\""));
}

} // namespace

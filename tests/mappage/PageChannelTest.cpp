#include "PageChannel.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(PageChannel, UrlEncodingWritesEveryUtf8Byte)
{
    EXPECT_EQ(myURLEncode(QString::fromUtf8("é")), "%C3%A9");
    EXPECT_EQ(myURLEncode(""), "");
    EXPECT_EQ(myURLEncode("a b"), "%61%20%62");
    EXPECT_EQ(myURLEncode(QString::fromUtf8("€\n")), "%E2%82%AC%0A");
}

// A channel write leaves plain printable ASCII as it is and escapes what the
// percent decoding or a script string would read specially.
TEST(PageChannel, ChannelContentEncodesOnlyWhatMatters)
{
    const struct
    {
        QString text, sent;
    } cases[] = {
        {"", ""},
        {"52.1|4.3|Home|0|", "52.1|4.3|Home|0|"},
        {"a b", "a b"},
        {"100%", "100%25"},
        {QString::fromUtf8("Café €"), "Caf%C3%A9 %E2%82%AC"},
        {"<b>&\\\"'", "%3Cb%3E%26%5C%22%27"},
        {"\r\n\t", "%0D%0A%09"},
    };
    for (const auto &c : cases) {
        const QString sent = ChannelContent(c.text);
        EXPECT_EQ(sent, c.sent) << c.text.toStdString();
        EXPECT_EQ(QUrl::fromPercentEncoding(sent.toLatin1()), c.text);
        EXPECT_EQ(ScriptString(sent), sent) << "needs no escape in a script string";
    }
}

class ChannelTable : public ::testing::Test
{
protected:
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
    EXPECT_EQ(createMyID("thisaction", 2), 2);
    EXPECT_EQ(myMessageName, (QStringList{"0*1*thisaction*", "1*1*mapLoaded*", "2*2*thisaction*"}));
    EXPECT_EQ(myGetDataResult.size(), 3);
}

TEST_F(ChannelTable, ConsoleLinesMatchTheirEntryOnly)
{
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
    EXPECT_EQ(
        ChannelMessageScript(true, "0*1*thisaction*", "thisaction", 0, "%61"),
        "window.postMessage({messageType: \"1\", messageID: \"0*1*thisaction*\", field: \"thisaction\", "
        "value: \"value\", content: \"%61\"});");
    EXPECT_EQ(ChannelMessageScript(false, "3*2*frmContent_1*", "frmContent_1", 1, ""),
              "window.postMessage({messageType: \"0\", messageID: \"3*2*frmContent_1*\", field: "
              "\"frmContent_1\", value: \"innerHTML\", content: \"\"});");
    // A name that is not a plain identifier cannot end the script's string.
    EXPECT_TRUE(ChannelMessageScript(false, "0*1*a\"b*", "a\"b", 0, "").contains("field: \"a\\u0022b\""));
}

} // namespace

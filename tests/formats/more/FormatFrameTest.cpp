// The frame of the further formats: the clean-ups of names and coordinates,
// the lines of a text, the last-point rule, the rows a reader adds and the
// progress window with its Cancel.
#include "FormatFrame.h"

#include "FormVexaState.h"
#include "Services.h"

#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FormatFrame, CoordinateCleanUp)
{
    // The two results differ on purpose. The cleaned text drops a plus sign and leading zeros but
    // keeps all decimals; the line value has exactly five decimals and no point, so "-0.25" gives
    // "-.25" and "-025000". Further decimals are cut, not rounded: 52.123456789 ends in 12345. A
    // text without a number gives "0".
    const struct
    {
        const char *text, *cleaned, *line;
    } cases[] = {
        {"+007.25", "7.25", "725000"},
        {"-005.5", "-5.5", "-550000"},
        {"0.5", ".5", "050000"},
        {"-0.25", "-.25", "-025000"},
        {"52.123456789", "52.123456789", "5212345"},
        {"0", "", "0"},
        {"north", "north", "0"},
        {"", "", "0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CleanCoordinateText(QString::fromLatin1(c.text)), c.cleaned) << c.text;
        EXPECT_EQ(ImportCoordinate(QString::fromLatin1(c.text)), c.line) << c.text;
    }
}

TEST(FormatFrame, NameCleanUp)
{
    // A bar would split the fields of a point line, so it becomes an underscore. A CR LF pair
    // inside a name turns into one space, not two.
    const struct
    {
        const char *name, *cleaned;
    } cases[] = {
        {"a|b", "a_b"},
        {"Bed &amp; Breakfast", "Bed & Breakfast"},
        {"&apos;t &quot;Huis&quot; &lt;3&gt;", "'t \"Huis\" <3>"},
        {"Top of\r\nthe pass", "Top of the pass"},
        {"plain", "plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CleanImportName(QString::fromLatin1(c.name)), c.cleaned) << c.name;
    EXPECT_EQ(DefaultPointName(), "WayPoint");
}

TEST(FormatFrame, TheLinesOfAText)
{
    // A lone CR closes a line too: "c" starts at 6 and ends at the CR at 7, which leaves an empty
    // line at 8, closed by CR LF. The last line has no ending and is reported as not closed.
    const QString text = "a\r\nbb\nc\r\r\nd";
    TextLines lines(text);
    QStringList seen;
    QStringView line;
    while (lines.next(&line))
        seen << QStringLiteral("%1@%2%3").arg(line).arg(lines.lineStart()).arg(lines.lineClosed() ? "+" : "");
    EXPECT_EQ(seen, (QStringList{"a@0+", "bb@3+", "c@6+", "@8+", "d@10"}));
}

// The frame sees later changes to state, so state and services are declared before it and outlive
// it. The document is not the current one until a test sets it.
class Frame : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    FormatFrame frame{state, services, {}};
    TFormMaps doc{1};
};

TEST_F(Frame, RowsAndTheLastPointRule)
{
    AddImportedPoint(frame, doc.ListView1, doc.ListView2, nullptr, "100", "200", "A", u"0");
    EXPECT_EQ(state.DataGewijzigd, 0) << "scratch lists leave the document unmodified";
    // Passing the document, not null, is what marks it as modified. The type's tail after the bar
    // must not add a field to the line.
    AddImportedPoint(frame, doc.ListView1, doc.ListView2, &doc, "300", "400", "B&C", u"1|x");
    EXPECT_EQ(state.DataGewijzigd, 1);
    MakeLastPointDestination(doc.ListView1, doc.ListView2);
    EXPECT_EQ(doc.ListView1.Captions(), (QStringList{"100|200|A|0|", "300|400|B&C|2|"}));
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"A", "B&C"}));
    EXPECT_EQ(doc.ListView1.Items(0).ImageIndex, 0);
    EXPECT_EQ(doc.ListView1.Items(1).ImageIndex, 2);
    EXPECT_EQ(doc.ListView2.Items(1).ImageIndex, 2);

    // Empty lists have no last row to change, and none may be added.
    TListView none, names;
    MakeLastPointDestination(none, names);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(Frame, TheProgressWindowCountsAndStopsOnCancel)
{
    // Unless this old Cancel is cleared before the first record, the loop below would count
    // nothing.
    state.StopImport.Tag = 1; // left from an earlier reading
    QList<int> hooked;
    // Cancelling at 3 still counts the third record; the hook is not called for a fourth.
    frame.afterRecord = [&](int read) {
        hooked << read;
        if (read == 3)
            state.StopImport.Tag = 1;
    };
    int records = 0;
    {
        // The scope destroys the progress object before the calls are checked, so a close made on
        // destruction is counted too.
        ImportProgress progress(frame);
        while (progress.Next())
            ++records;
        EXPECT_TRUE(progress.cancelled());
        EXPECT_FALSE(progress.Next());
    }
    EXPECT_EQ(records, 3);
    EXPECT_EQ(hooked, (QList<int>{1, 2, 3}));
    const QStringList calls = services.RouteFiles->calls;
    ASSERT_GE(calls.size(), 3);
    EXPECT_EQ(calls.first(), "ImportProgressShow()");
    EXPECT_EQ(calls[1], "ImportProgressCount(1)");
    EXPECT_EQ(calls.last(), "ImportProgressClose()");
    EXPECT_EQ(calls.count("ImportProgressClose()"), 1);
}

TEST_F(Frame, MessagesAndWrites)
{
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This file does not have a valid format!", 1);
        dialogs.expectMessage(
            "This file does not have a valid format\r\nor it does not contain any useful data!", 1);
        EXPECT_FALSE(RefuseFile(FormatMessage::M21));
        EXPECT_FALSE(RefuseFile(FormatMessage::M22));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("r.txt");
    // The accented letter must be written as the single byte E9, and the last line also gets its
    // CR LF.
    ASSERT_TRUE(WriteAnsiLines(path, {QString::fromUtf8("Caf\u00e9"), "b"}));
    EXPECT_EQ(ReadBytes(path), "Caf\xe9\r\nb\r\n");
    EXPECT_EQ(DocumentPoints(frame), nullptr);
    // With a current document the result is the address of its own list, so changes through it
    // reach the document.
    state.CurrentFormMaps = &doc;
    EXPECT_EQ(DocumentPoints(frame), &doc.ListView1);
}

} // namespace

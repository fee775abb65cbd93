// The coordinate editor offscreen: its wheels, the page commands it sends
// while the digits change, and what OK and Cancel leave in the document.
#include "FormEditWayPoint.h"

#include "DocumentRows.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"
#include "UndoActions.h"

#include "AppGlobals.h"

#include "PointDocumentFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FormEditWayPoint : public PointDocumentWith<SnapshotLog>
{
protected:
    void SetUp() override
    {
        PointDocumentWith::SetUp();
        state.PageControl1.Visible = false;
    }
    // A first point at 0,0 and the edited point (selected) in row 1.
    void Point(const QString &line)
    {
        ASSERT_TRUE(AddThisItem(state, -1, "Start", "0|0|Start|0|", false));
        ASSERT_TRUE(AddThisItem(state, -1, "P", line, false));
        // The editor takes its point from the selection, so this must come before one is
        // constructed. The row number also appears in the page commands, as in relocate_1.
        Select({1});
    }
    // Sets the wheel that shows the given digit.
    static void SetDigit(TFormEditWayPoint &editor, int tag, int digit)
    {
        // A digit wheel counts down: position 0 shows 9 and position 9 shows 0. The sign wheels
        // and the hundreds of the longitude have their own scale and are set directly by position.
        editor.Wheel(tag)->setValue(9 - digit);
    }
};

TEST(EditWayPointTexts, NormalisedDegreesDropPlusAndLeadingZeros)
{
    const struct
    {
        // The zeros are dropped right up to the decimal point, so half a degree becomes ".50000";
        // a minus sign is kept.
        const char *in, *out;
    } cases[] = {{"+052.37291", "52.37291"},
                 {"-004.12345", "-4.12345"},
                 {"+000.50000", ".50000"},
                 {"-000.50000", "-.50000"},
                 {"+180.00000", "180.00000"}};
    for (const auto &c : cases)
        EXPECT_EQ(NormalisedDegrees(c.in), c.out) << c.in;
}

TEST_F(FormEditWayPoint, TheWheelsShowSignAndEightDigits)
{
    const struct
    {
        // The line has the longitude first, while the expected texts are given latitude first. A
        // value is padded to three degree digits and five decimals, so 489123, or 4.89123 degrees,
        // shows as +00489123.
        const char *line, *lat, *lon;
    } cases[] = {
        {"489123|5237291|A|0|", "+05237291", "+00489123"},
        {"-412345|-3312345|B|0|", "-03312345", "-00412345"},
        {"-17912345|100|C|0|", "+00000100", "-17912345"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        Clear();
        Point(c.line);
        TFormEditWayPoint editor(state, services);
        EXPECT_EQ(editor.LatitudeShown(), c.lat);
        EXPECT_EQ(editor.LongitudeShown(), c.lon);
        EXPECT_EQ(editor.beeps, 0);
        EXPECT_TRUE(page->sent.isEmpty()); // opening sends nothing
    }
    // The digit is 9 - position; the longitude hundreds 1 - position.
    TFormEditWayPoint editor(state, services);
    // The document still holds the last case, longitude -179.12345. Wheel 14 shows its tens digit
    // 7 at position 2, and wheel 13 shows the hundreds digit 1 at position 0.
    EXPECT_EQ(editor.Wheel(14)->value(), 9 - 7);
    EXPECT_EQ(editor.Wheel(13)->value(), 0);
    EXPECT_EQ(editor.Edit(4)->focusPolicy(), Qt::NoFocus);
}

TEST_F(FormEditWayPoint, ValidDigitsMoveTheMarkerAndInvalidOnesOnlyBeep)
{
    Point("489123|1100000|A|0|"); // 11.00000, 4.89123
    TFormEditWayPoint editor(state, services);
    // Wheel 4 is the tens digit of the latitude, so 11 becomes 91. The next change sets the units
    // to 0, which makes exactly 90 and is accepted.
    SetDigit(editor, 4, 9); // 91: beyond the pole
    EXPECT_EQ(editor.beeps, 1);
    EXPECT_TRUE(page->sent.isEmpty());

    SetDigit(editor, 5, 0); // 90.00000: the bound itself
    EXPECT_EQ(page->Actions(), QStringList{"relocate_1_90.00000,4.89123"});
    // Wheel 10 is the last decimal. One step of 0.00001 beyond the pole is enough to be refused:
    // it beeps and no further command goes to the page.
    SetDigit(editor, 10, 1); // 90.00001
    EXPECT_EQ(editor.beeps, 2);
    EXPECT_EQ(page->Actions().size(), 1);

    editor.Button2Click(); // refused while invalid
    EXPECT_EQ(editor.beeps, 3);
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "489123|1100000|A|0|");

    // The order matters: the sign changes while the value is still out of range, so no command for
    // the south is sent until the last decimal returns to 0.
    editor.Wheel(2)->setValue(1); // the sign: -90.00001 is just as invalid
    SetDigit(editor, 10, 0);
    EXPECT_EQ(page->Actions().last(), "relocate_1_-90.00000,4.89123");
}

TEST_F(FormEditWayPoint, CancelPutsTheMarkerBackWhereItWasAtOpening)
{
    Point("489123|5237291|A|0|");
    TFormEditWayPoint editor(state, services);
    // Wheel 6 is the first decimal, so 52.37291 becomes 52.97291 and the marker moves. Cancel then
    // sends relocaterestore with the position from opening, and the document's line was not
    // touched in between.
    SetDigit(editor, 6, 9);
    editor.Button3->click();
    EXPECT_EQ(page->Actions(),
              (QStringList{"relocate_1_52.97291,4.89123", "relocaterestore_1_52.37291,4.89123"}));
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "489123|5237291|A|0|");
    EXPECT_TRUE(editor.OudeLat == "52.37291" && editor.OudeLon == "4.89123");
}

TEST_F(FormEditWayPoint, OkKeepsTheTypeFieldAndThePhonePart)
{
    SetKind(".ov2");
    Point("489123|5237291|Harbour>31 20 555|1105|");
    TFormEditWayPoint editor(state, services);
    EXPECT_EQ(editor.windowTitle(), "Edit Point Of Interest");
    EXPECT_EQ(editor.Label3->text(), "Harbour");
    // Position 1 of the sign wheel means minus. Just the longitude field changes sign; the name,
    // the phone part and type 1105 are written back as they were.
    editor.Wheel(12)->setValue(1); // west
    editor.Button2Click();
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "-489123|5237291|Harbour>31 20 555|1105|");
    EXPECT_EQ(editing->snapshots, QList<int>{UNDO_RENAME});
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    // After OK the marker stays at its new place, so the restore command must not be sent.
    EXPECT_FALSE(page->Actions().join(';').contains("relocaterestore_"));
}

TEST_F(FormEditWayPoint, OkUnchangedTakesNoSnapshotButMarksTheDocument)
{
    Point("489123|5237291|A|2|");
    // The track is held in the state and again for the tab. OK has to clear both copies, even when
    // no digit was changed.
    state.GPXTracks = "track";
    state.PerTab[1].myGPXTracks = "track";
    TFormEditWayPoint editor(state, services);
    editor.Button2Click();
    EXPECT_EQ(doc.ListView1.Items(1).Caption, "489123|5237291|A|2|");
    EXPECT_TRUE(editing->snapshots.isEmpty());
    // OK marks the document as changed although the line is the same. The undo snapshot, by
    // contrast, depends on a real difference.
    EXPECT_TRUE(state.DataGewijzigd);
    EXPECT_TRUE(state.GPXTracks.isEmpty() && state.PerTab[1].myGPXTracks.isEmpty());
    EXPECT_EQ(state.PanelLat.Caption, "52.37291");
    EXPECT_EQ(state.PanelLon.Caption, "4.89123");
}

} // namespace

// The point-count dialogs offscreen, shown through the editing service and
// answered by a script: the choices offered and what OK and Cancel leave in
// the main window.
#include "FormPointCount.h"

#include "EditingServices.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"

#include "ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts upward from from and takes to only when a step lands on it, so Range(40, 250, 10) holds
// 22 numbers and its last index is 21. A from above to gives an empty list. The step must be
// positive, or the loop would not reach its end.
QList<int> Range(int from, int to, int step)
{
    QList<int> out;
    for (int i = from; i <= to; i += step)
        out.append(i);
    return out;
}

TEST(MaxWaypointsChoices, CountsOfferedAndPreselected)
{
    // In these rows a .gpx document is offered tens above its count (37 gives 40, 50 and so on),
    // while an .itn document is offered single steps from count + 1 up to the smaller of maxRoute
    // and the server's limit. preselected is an index into counts, not a count: an entered 120 is
    // (120 - 40) / 10 = 8, and an entered 40 after 30 points is 40 - 31 = 9. An entered value that
    // is not offered falls back to the last choice, and -1 goes with an empty list.
    const struct
    {
        const char *ext;
        int count, maxRoute, maxGpx, entered, server;
        QList<int> counts;
        int preselected;
    } cases[] = {
        {".gpx", 37, 48, 250, 0, 255, Range(40, 250, 10), 21},   // 250
        {".gpx", 37, 48, 250, 120, 255, Range(40, 250, 10), 8},  // 120
        {".gpx", 37, 48, 250, 125, 255, Range(40, 250, 10), 21}, // not a choice
        {".gpx", 0, 48, 255, 0, 255, Range(10, 250, 10), 24},
        {".gpx", 0, 48, 5, 0, 255, {}, -1},
        {".gpx", 0, 48, 0, 0, 255, Range(10, 250, 10), 24}, // below 1 counts as 250
        {".gpx", 0, 48, 2000000000, 0, 255, Range(10, kMaxGpxChoice, 10), kMaxGpxChoice / 10 - 1},
        {".itn", 30, 48, 250, 0, 255, Range(31, 48, 1), 17},
        {".itn", 30, 48, 250, 40, 255, Range(31, 48, 1), 9},
        {".itn", 48, 48, 250, 0, 255, {}, -1},                         // M points or more
        {".itn", 30, 2000000000, 250, 0, 255, Range(31, 255, 1), 224}, // capped at the server's limit
        {".itn", 30, 0, 250, 0, 60, Range(31, 60, 1), 29},             // below 1: the server's limit
        {".itn", 30, 48, 250, 0, 0, Range(31, 48, 1), 17},             // no server limit read: 255
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(c.ext)
                         .arg(c.count)
                         .arg(c.maxRoute)
                         .arg(c.maxGpx)
                         .toStdString());
        const MaxWaypointChoices choices =
            MaxWaypointsChoices(c.ext, c.count, c.maxRoute, c.maxGpx, c.entered, c.server);
        EXPECT_EQ(choices.counts, c.counts);
        EXPECT_EQ(choices.preselected, c.preselected);
    }
}

// Each dialog is opened through the real EditingServices, which works on the state held here. The
// state keeps plain pointers to doc, so both live as members of the fixture. A test fills the rows
// and the settings first, then scripts the answer, and calls the service last, because the choices
// are worked out from the rows and settings when the window opens.
class PointCountDialogs : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    TFormMaps doc{1};

    void SetUp() override
    {
        services.Editing.replace(std::make_unique<EditingServices>(state, services));
        // The number matches the one given to doc and to its tab sheet, so the per-tab data
        // reaches this document's entry.
        state.growPerTabArrays(1);
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.PageControl1.ActivePageIndex = 0;
        state.CurrentFormMaps = &doc;
        state.CurrentMaxWayPoints = 255;
    }

    // Adds the same number of rows to the document's own list and to the visible one: the full
    // point line goes into the first, the bare name into the second. Rows are appended, so a
    // second call would add to the count.
    void Points(const QString &ext, int n)
    {
        state.SetDocumentEnding(doc, ext);
        for (int i = 0; i < n; ++i) {
            doc.ListView1.Add().Caption = MakePointLine("1", "2", QStringLiteral("P%1").arg(i), 0);
            state.ListView1.Add().Caption = QStringLiteral("P%1").arg(i);
        }
    }
};

// OK, or Enter in the count the window opens with, takes the count.
TEST_F(PointCountDialogs, OkStoresTheChosenCountAndRemembersIt)
{
    Points(".gpx", 37);
    WriteMyProfileString("Options", "MaxWayPointsG", "250");
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "OK");
        // The OK of the first pass stores 60 here. Without writing 120 again the second pass would
        // open on 60, and six steps up would end elsewhere.
        WriteMyProfileString("Options", "MaxWayPoints_Entered", "120");
        ScriptedDialogs script;
        script.expectModal("FormMaxWaypoints", [enter](QObject *window) {
            auto *form = static_cast<TFormMaxWaypoints *>(window);
            EXPECT_EQ(form->windowTitle(), "Waypoints");
            EXPECT_EQ(form->ComboBox1->count(), 22);
            EXPECT_EQ(form->ComboBox1->currentText(), "120");
            if (!enter) {
                form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("60"));
                form->Button1->click();
                return form->result();
            }
            // Key presses need a focused widget, and Qt gives focus inside an active window, hence
            // the show and the wait. That the combo box has the focus without a click is itself
            // part of the check.
            form->show();
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form, 30000));
            QWidget *focus = QApplication::focusWidget();
            EXPECT_EQ(focus, form->ComboBox1);
            // Six steps up from 120 pass 110, 100, 90, 80 and 70 and end at 60, the count the
            // other pass picks directly. Return then accepts the window. If nothing has the focus,
            // the keys go to the form, so a failed focus check does not end in a null pointer.
            for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
                                      Qt::Key_Return})
                QTest::keyClick(focus ? focus : form, key);
            return form->result();
        });
        // Both passes expect 60, so the count is cleared to keep the first pass's result from
        // standing in for the second's.
        state.MyMaxWayPoints = 0;
        services.Editing->ShowFormMaxWaypoints();
        EXPECT_EQ(state.MyMaxWayPoints, 60);
        EXPECT_EQ(GetMyProfileString("Options", "MaxWayPoints_Entered", ""), "60");
    }
}

TEST_F(PointCountDialogs, CancelAndOkWithoutChoicesLeaveNoCount)
{
    Points(".gpx", 3);
    // The lowest .gpx choice after 3 points would be 10, which is above a limit of 5, so the
    // window opens with an empty combo box.
    WriteMyProfileString("Options", "MaxWayPointsG", "5");
    WriteMyProfileString("Options", "MaxWayPoints_Entered", "0");
    ScriptedDialogs script;
    // The two scripted answers are used in the order given: OK on the empty list, then Cancel once
    // the limit is back at 250.
    script.expectModal("FormMaxWaypoints", [](QObject *window) {
        auto *form = static_cast<TFormMaxWaypoints *>(window);
        EXPECT_EQ(form->ComboBox1->count(), 0);
        form->Button1->click();
        return form->result();
    });
    script.expectModal("FormMaxWaypoints", [](QObject *window) {
        auto *form = static_cast<TFormMaxWaypoints *>(window);
        form->Button2->click();
        return form->result();
    });
    services.Editing->ShowFormMaxWaypoints();
    EXPECT_EQ(state.MyMaxWayPoints, 0);
    EXPECT_EQ(GetMyProfileString("Options", "MaxWayPoints_Entered", ""), "0");
    // With 250 there are choices again, so the missing count after the second window is due to
    // Cancel and not to an empty list.
    WriteMyProfileString("Options", "MaxWayPointsG", "250");
    services.Editing->ShowFormMaxWaypoints();
    EXPECT_EQ(state.MyMaxWayPoints, 0);
}

TEST_F(PointCountDialogs, AMalformedSettingCountsAsItsDefault)
{
    Points(".itn", 250);
    WriteMyProfileString("Options", "MaxWayPoints", "many");
    WriteMyProfileString("Options", "MaxWayPoints_Entered", "x");
    ScriptedDialogs script;
    script.expectModal("FormMaxWaypoints", [](QObject *window) {
        auto *form = static_cast<TFormMaxWaypoints *>(window);
        EXPECT_EQ(form->ComboBox1->count(), 5); // 251 … 255, the server's limit
        EXPECT_EQ(form->ComboBox1->currentText(), "255");
        // No button is pressed, as just the state the window opens in matters here.
        return 0;
    });
    services.Editing->ShowFormMaxWaypoints();
}

TEST_F(PointCountDialogs, ReduceReturnsTheCountOnlyWhenItChanged)
{
    Points(".itn", 30);
    // value: set on the up-down (-1 left alone); typed: into the edit.
    const struct
    {
        // The up-down clamps to 2 … 30: a 1 becomes 2, and 99 becomes 30, which equals the row
        // count and so asks for no reduction.
        int value;
        const char *typed;
        bool ok;
        int tag;
    } cases[] = {
        {-1, nullptr, true, 0},                         // left at the row count
        {12, nullptr, true, 12}, {1, nullptr, true, 2}, // the smallest count
        {99, nullptr, true, 0},                         // the largest is the row count
        {-1, "17", true, 17},    {12, nullptr, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        ScriptedDialogs script;
        script.expectModal("FormReduceWaypoints", [&c](QObject *window) {
            auto *form = static_cast<TFormReduceWaypoints *>(window);
            EXPECT_EQ(form->UpDown1->maximum(), 30);
            EXPECT_EQ(form->Edit1->text(), "30");
            if (c.value >= 0)
                form->UpDown1->setValue(c.value);
            // The text goes into the edit alone, which shows that OK also honours a number that
            // was typed and not set with the arrows.
            if (c.typed)
                form->Edit1->setText(QString::fromLatin1(c.typed));
            (c.ok ? form->Button1 : form->Button2)->click();
            return form->result();
        });
        // The menu item's Tag carries the result back, with 0 for no reduction. It is reset so
        // that an earlier row's 12 or 17 cannot be taken for this row's answer.
        state.M_File_Reduce.Tag = 0;
        services.Editing->ShowFormReduceWaypoints();
        EXPECT_EQ(state.M_File_Reduce.Tag, c.tag);
    }
}

} // namespace

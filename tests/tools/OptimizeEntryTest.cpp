// The Optimise command on a document of the real editing service: the path
// choice, the grouping of close points, the write-back with notes, sounds,
// icons and undo, and the ordering page through a page-job fake.
#include "OptimizeEntry.h"
#include "ui/FormOptimize.h"

#include "EditingServices.h"
#include "PointDocumentFixture.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "PointLine.h"
#include "Services.h"
#include "ServicesPageJobs.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "InputState.h"
#include "ScriptedDialogs.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A latitude (whole degrees, longitude 5 E) and an offset north and east in
// 1/100000 degree that put a point exactly the given whole metres from there
// (the distance counts four decimals, so the offsets are whole 1/10000 degree).
struct Apart
{
    // Part of the result because a degree of longitude gets shorter away from the equator; the
    // offset gives the wanted distance only at this latitude.
    int latitude = 52;
    QPair<int, int> offset;
};
// Tries steps of 1/10000 degree, up to 10 north and 10 east, at each latitude until the program's
// own distance function gives the wanted value. The tests of the 50 m limit thus rest on the same
// rounding as the grouping. The first hit is returned in 1/100000 degree, hence the factor 10.
Apart ApartBy(int metres)
{
    for (int latitude = 0; latitude < 70; ++latitude) {
        TLocation base;
        base.lat = QString::number(latitude) + QStringLiteral(".0000");
        base.lng = QStringLiteral("5.0000");
        for (int north = 0; north <= 10; ++north) {
            for (int east = 0; east <= 10; ++east) {
                TLocation p;
                p.lat = QString::number(latitude + north / 10000.0, 'f', 4);
                p.lng = QString::number(5 + east / 10000.0, 'f', 4);
                if (GetDistanceBetween(base, p) == metres)
                    return {latitude, {north * 10, east * 10}};
            }
        }
    }
    // Marks the test as failed but lets it run on, with latitude 52 and no offset.
    ADD_FAILURE() << "no offset of " << metres << " m";
    return {};
}

// A point at hundredths of a degree x east, y north of the latitude at 5 E,
// moved by the offset; name and type as given.
QString Line(const QString &name, int x, int y, QPair<int, int> offset = {}, int type = 0, int latitude = 52)
{
    // Longitude comes first in a point line, so the offset's second part, east, is added here and
    // its first part, north, to the latitude. Line("B", 0, 0, m10) gives "500000|5200010|B|0|".
    return QString::number(500000 + x * 1000 + offset.second) + u'|' +
           QString::number(latitude * 100000 + y * 1000 + offset.first) + u'|' + name + u'|' + QString::number(type) +
           u'|';
}

// About 11 and 22 m north: well within a group.
const QPair<int, int> m10{10, 0}, m20{20, 0};

// Plays the ordering page: it keeps what is written into its fields and hands out the answer that
// the test has set.
class FakePageJobs : public ServicesPageJobs
{
public:
    // When false, the page cannot be loaded and the command has to manage without an order from
    // it.
    bool pagePresent = true;
    // A null lastwp makes the page give back whatever was written to that field; any other text,
    // even an empty one, replaces it.
    QString answer, lastwp;
    QMap<QString, QString> written;
    // Called at each read of the answer, which stays empty for the first
    // emptyPolls reads.
    std::function<void()> onPoll;
    int emptyPolls = 0;
    bool LoadJobPage(int browser, const QString &page) override
    {
        record("LoadJobPage", browser, page);
        return pagePresent;
    }
    bool SetJobForm(int, const QString &form, const QString &text) override
    {
        written[form] = text;
        return true;
    }
    bool SetJobField(int, const QString &field, const QString &text) override
    {
        written[field] = text;
        return true;
    }
    // Reading "lastwp" is no poll and leaves the counters alone. Any other field counts as a read
    // of the answer.
    QString JobField(int, const QString &field) override
    {
        if (field == u"lastwp")
            return lastwp.isNull() ? written.value(field) : lastwp;
        // Runs before the emptiness is decided, so a key pressed here arrives while the command is
        // still waiting, and the callback sees emptyPolls as it was before this read.
        if (onPoll)
            onPoll();
        if (emptyPolls > 0) {
            --emptyPolls;
            return {};
        }
        return answer;
    }
};

class OptimizeEntryTest : public PointDocumentWith<EditingServices>
{
protected:
    // Only looks on; the services own the fake after SetUp.
    FakePageJobs *jobs = nullptr;
    bool escapeOnBusy = false;

    void SetUp() override
    {
        PointDocumentWith::SetUp();
        auto fake = std::make_unique<FakePageJobs>();
        jobs = fake.get();
        services.PageJobs.replace(std::move(fake));
    }
    // Adds one row to all three point lists, with the icon taken from the line's type. The notes
    // list gets a row even for an empty note, so its rows stay level with the points, while a
    // sound row is added only when a sound is given.
    void Add(const QString &line, const QString &note = {}, const QString &sound = {})
    {
        const QString name = line.section(u'|', 2, 2);
        const int image = GetBasicWayPointType(line);
        for (auto [list, caption] : {std::pair{&doc.ListView1, line}, {&doc.ListView2, name}, {&state.ListView1, name}}) {
            TListItem &item = list->Add();
            item.Caption = caption;
            item.ImageIndex = image;
        }
        doc.ListViewNotes.Add().Caption = note;
        if (!sound.isEmpty())
            doc.ListViewSounds.Add().Caption = sound;
    }
    // Builds the command with the window replaced by fixed settings. Escape comes from the
    // fixture's flag unless realEscape asks for the keyboard, and the short times keep the case
    // without an answer down to about 200 ms.
    std::unique_ptr<TOptimizeEntry> Entry(int mode, int start, int end = -1, int fast = 0, bool realEscape = false)
    {
        auto entry = std::make_unique<TOptimizeEntry>(state, services);
        // The function is stored in the entry itself, so the plain pointer to the entry cannot
        // outlive it.
        entry->AskSettings = [=, e = entry.get()](TFormMaps &, TListView &) {
            e->settings.OptimizeMode = mode;
            e->settings.OptimizeStart = start;
            e->settings.OptimizeEnd = end;
            e->settings.FastOptimize = fast;
        };
        if (!realEscape)
            entry->EscapePressed = [this] { return escapeOnBusy; };
        entry->PollMs = 1;
        entry->OrderWaitMs = 200;
        return entry;
    }
    void Run(int mode, int start, int end = -1, int fast = 0)
    {
        Entry(mode, start, end, fast)->PrepareOptimize(nullptr, &doc.ListView1);
    }
    // "name:type" a row, names as the visible list shows them.
    QString Order() const
    {
        QStringList rows;
        for (int i = 0; i < doc.ListView1.Count(); ++i) {
            TPointLine p;
            ReadPointLine(doc.ListView1.Items(i).Caption, &p);
            rows.append(state.ListView1.Items(i).Caption + u':' + QString::number(p.Type));
        }
        return rows.join(u' ');
    }
    QStringList Column(const TListView &list) const { return list.Captions(); }
    // The browser number and the page name are part of the recorded text, so a load with other
    // arguments does not count.
    bool PageAsked() const { return jobs->calls.count(QStringLiteral("LoadJobPage(2, Vexa_optwp1)")) > 0; }
    // A route of n points on a line eastwards, named P0, P1 ….
    void Route(int n)
    {
        // Neighbours lie 0.03 degree apart, about 2 km at this latitude, and swing north and south
        // by turns. No two are close enough to be grouped, so the number of rows is also the
        // number of points to order.
        for (int i = 0; i < n; ++i)
            Add(Line(QStringLiteral("P%1").arg(i), i * 3, (i % 2) * 2));
    }
};

// The ordering page is asked from ten points on, and only without the fast option. Nine points, or
// ten with it, are ordered without the page. The page is set as not present, so the third check
// also shows that no point gets lost when loading fails.
TEST_F(OptimizeEntryTest, PathChoice)
{
    struct Case
    {
        int points, fast;
        bool page;
    };
    for (const Case c : {Case{9, 0, false}, Case{10, 0, true}, Case{10, 1, false}}) {
        doc = TFormMaps(1);
        state.ListView1.Clear();
        jobs->calls.clear();
        jobs->pagePresent = false;
        Route(c.points);
        Run(1, 0, -1, c.fast);
        EXPECT_EQ(PageAsked(), c.page) << c.points << " points, fast " << c.fast;
        EXPECT_EQ(doc.ListView1.Count(), c.points);
    }
}

// Points less than 50 m from a group's leader join it: 49 m does, exactly 50 m does not. What
// counts is the distance to the leader, not to a neighbour, so C, 49 m beyond B and 98 m from A,
// opens a group of its own.
TEST_F(OptimizeEntryTest, GroupingOfClosePoints)
{
    const Apart m49 = ApartBy(49), m50 = ApartBy(50);
    const QString a = Line("A", 0, 0), far = Line("X", 30, 30);
    struct Case
    {
        QStringList rows;
        QList<QStringList> groups;
    };
    const QString a49 = Line("A", 0, 0, {}, 0, m49.latitude), b49 = Line("B", 0, 0, m49.offset, 0, m49.latitude);
    const QString a50 = Line("A", 0, 0, {}, 0, m50.latitude), b50 = Line("B", 0, 0, m50.offset, 0, m50.latitude);
    // C within 50 m of B but not of A.
    const QString c98 = Line("C", 0, 0, {2 * m49.offset.first, 2 * m49.offset.second}, 0, m49.latitude);
    // All three lie within about 22 m, so B and C both belong to A although X stands between them
    // in the list.
    const QString b10 = Line("B", 0, 0, m10), c20 = Line("C", 0, 0, m20);
    const Case cases[] = {
        {{a49, b49}, {{a49, b49}}},
        {{a50, b50}, {{a50}, {b50}}},
        {{a49, b49, c98}, {{a49, b49}, {c98}}},
        {{a, far, b10, c20}, {{a, c20, b10}, {far}}}, // set aside highest row first
    };
    for (const Case &c : cases)
        EXPECT_EQ(GroupClosePoints(c.rows), c.groups) << c.rows.join(u' ').toStdString();
    // Kept apart: the end near the start leads its own group.
    EXPECT_EQ(GroupClosePoints({a, far, b10}, 0, 2), (QList<QStringList>{{a}, {far}, {b10}}));
}

// From X the route goes to Y and then to A, which is 20 + 50 hundredths of a degree against 30 +
// 50 the other way round. A is the last point ordered and gets type 2, although B and C follow it.
// Those two were set aside as C, B and still come back in their first order.
TEST_F(OptimizeEntryTest, SetAsideRowsFollowTheirLeaderAndKeepTheirFlags)
{
    Add(Line("A", 0, 0, {}, 105));
    Add(Line("X", 30, 0, {}, 1100));
    Add(Line("B", 0, 0, m10, 105));
    Add(Line("C", 0, 0, m20, 3));
    Add(Line("Y", 50, 0));
    Run(1, 1);
    // X first; A rebuilt (flags lost), B and C back behind it as they were.
    EXPECT_EQ(Order(), "X:0 Y:0 A:2 B:105 C:3");
    // The rows set aside keep the icons of their old types too: 105 shows icon 0 and 3 shows icon
    // 3.
    EXPECT_EQ(state.ListView1.Items(3).ImageIndex, 0);
    EXPECT_EQ(state.ListView1.Items(4).ImageIndex, 3);

    // A start set aside behind an earlier point: the route starts there.
    doc = TFormMaps(1);
    state.ListView1.Clear();
    Add(Line("A", 0, 0));
    Add(Line("X", 30, 0));
    Add(Line("S", 0, 0, m10));
    // S, the chosen start, lies within A's group and is set aside, so A leads the route in its
    // place and S follows directly behind.
    Run(1, 2);
    EXPECT_EQ(Order(), "A:0 S:0 X:2");
}

// E lies about 11 m from S, and grouping would pull it up behind the start. As the chosen end it
// must stay last, behind both X and Y.
TEST_F(OptimizeEntryTest, RoundTripEndNearTheStartStaysApart)
{
    Add(Line("S", 0, 0));
    Add(Line("X", 30, 0));
    Add(Line("E", 0, 0, m10));
    Add(Line("Y", 30, 20));
    Run(2, 0, 2);
    const QStringList names = Column(state.ListView1);
    EXPECT_EQ(names.first(), "S");
    EXPECT_EQ(names.last(), "E");
    EXPECT_EQ(names.size(), 4);
}

// A round trip whose end is an exact copy of its start (the first point
// copied to the end), chosen in the real window: the start and the end are
// the rows chosen, so the trip keeps its four points.
TEST_F(OptimizeEntryTest, RoundTripToACopyOfTheStartKeepsItsPoints)
{
    const QString s = Line("S", 0, 0);
    Add(s);
    Add(Line("X", 30, 0));
    Add(Line("Y", 30, 20));
    Add(s);
    ScriptedDialogs dialogs;
    // Only the end is chosen here; the start stays on the first row, which the window frames when
    // it opens. The row number is what separates the two S lines, since their text is the same.
    dialogs.expectModal(QStringLiteral("FormOptimize"), [](QObject *window) {
        auto *form = static_cast<TFormOptimize *>(window);
        form->RadioButton2->click();
        form->ListView3->setCurrentItem(form->ListView3->topLevelItem(3));
        form->Button1->click();
        return int(form->result());
    });
    // Made directly and not through Entry, so that the real window opens and supplies the
    // settings.
    TOptimizeEntry entry(state, services);
    entry.PrepareOptimize(nullptr, &doc.ListView1);
    EXPECT_EQ(entry.settings.OptimizeMode, 2);
    EXPECT_EQ(Order(), "S:0 X:0 Y:0 S:2");
}

// The ordering page's wait shows the busy window with a running bar; the
// main window goes off for it unless a modal window is up.
TEST_F(OptimizeEntryTest, OrderingWaitShowsARunningBar)
{
    // Without a page the wait is over at once, but the calls around it are still made in full.
    jobs->pagePresent = false;
    for (const quint8 modal : {0, 1}) {
        doc = TFormMaps(1);
        state.ListView1.Clear();
        services.MainWindow->calls.clear();
        state.ModalWindowActive = modal;
        Route(10);
        Run(1, 0);
        const QStringList &calls = services.MainWindow->calls;
        EXPECT_TRUE(calls.contains("ShowBusyMsg(true)"));
        // The bar must be set directly after the busy window opens, and closing that window must
        // be the very last call, after the main window has been turned on again.
        EXPECT_EQ(calls.indexOf("SetBusyProgress(0, 0)"), calls.indexOf("ShowBusyMsg(true)") + 1);
        // The main window is turned off and on again as a pair; with a modal window up neither
        // call may be made.
        EXPECT_EQ(calls.contains("EnableEnvironment(false, false)"), modal == 0) << int(modal);
        EXPECT_EQ(calls.contains("EnableEnvironment(true, false)"), modal == 0) << int(modal);
        EXPECT_EQ(calls.last(), "ShowBusyMsg(false)");
    }
}

// BA stands on the same spot as the two A rows, and those two lines are identical, so notes and
// sounds cannot be found again by place or by text. They have to travel with their row: a stays
// before a2, and all three follow the points X and Y, which the route visits first.
TEST_F(OptimizeEntryTest, NotesAndSoundsFollowTheirPoints)
{
    Add(QStringLiteral("0500000|05200000|BA|0|"), "ba", "ba.wav");
    Add(Line("X", 30, 0), "x", "x.wav");
    Add(Line("A", 0, 0), "a", "a.wav");
    Add(Line("A", 0, 0), "a2", "a2.wav");
    Add(Line("Y", 50, 0), "y", "y.wav");
    Run(1, 1);
    EXPECT_EQ(Column(state.ListView1), (QStringList{"X", "Y", "BA", "A", "A"}));
    EXPECT_EQ(Column(doc.ListViewNotes), (QStringList{"x", "y", "ba", "a", "a2"}));
    EXPECT_EQ(Column(doc.ListViewSounds), (QStringList{"x.wav", "y.wav", "ba.wav", "a.wav", "a2.wav"}));
}

// The points lie at 0, 60 and 30, so the order from A is A, C, B. The types are set anew: A and C
// lose their 2, and B, now last, gets it together with icon 2.
TEST_F(OptimizeEntryTest, PoiDocumentReordersWithItsIcons)
{
    SetKind(".ov2");
    // Four pictures, so that the icon numbers 0 to 3 all have one.
    state.ImageList3 = QList<QImage>(4, DefaultPoiPicture());
    Add(Line("A", 0, 0, {}, 2));
    Add(Line("B", 60, 0, {}, 0));
    Add(Line("C", 30, 0, {}, 2));
    TOptimizeEntry entry(state, services); // with the real dialog
    ScriptedDialogs dialogs;
    QStringList shown;
    dialogs.expectModal("FormOptimize", [&](QObject *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>("ListView1");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            shown.append(list->topLevelItem(i)->text(0));
            // The icon with the magenta of its bitmap see-through.
            const QImage icon = list->topLevelItem(i)->icon(0).pixmap(16, 16).toImage();
            // The corner pixel must be see-through and the middle one opaque, so the mask has to
            // leave the drawing itself alone.
            EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
            EXPECT_EQ(icon.pixelColor(8, 8).alpha(), 255);
        }
        list->setCurrentItem(list->topLevelItem(0));
        dialog->findChild<QPushButton *>("Button1")->click();
        return 1;
    });
    entry.PrepareOptimize(nullptr, &doc.ListView1);
    EXPECT_EQ(shown, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Order(), "A:0 C:0 B:2");
    EXPECT_EQ(state.ListView1.Items(2).ImageIndex, 2);
}

// "50x000" is no number, and the message names the point concerned. The check has to come before
// anything is touched: the lines, the numbering, the change flag and the main window all stay as
// they were.
TEST_F(OptimizeEntryTest, BadCoordinateChangesNothing)
{
    state.AutoNumbering.Tag = 1;
    Add(Line("1 A", 0, 0));
    Add(QStringLiteral("50x000|5200000|2 B|0|"));
    Add(Line("3 C", 30, 0));
    const QStringList before = Column(doc.ListView1);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("2 B", 1);
    Run(1, 0);
    EXPECT_EQ(Column(doc.ListView1), before);
    EXPECT_EQ(state.AutoNumbering.Tag, 1);
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(services.MainWindow->calls.count("EnableEnvironment(false, false)"), 0);
}

// The order becomes A, C, B and the numbers in the names are given out anew, so "3 C" turns into
// "2 C". Order, types, names and notes must all come back with a single undo, including the type
// 105 that B had before.
TEST_F(OptimizeEntryTest, OneUndoRestoresTheDocument)
{
    state.AutoNumbering.Tag = 1;
    Add(Line("1 A", 0, 0), "a");
    Add(Line("2 B", 60, 0, {}, 105), "b");
    Add(Line("3 C", 30, 0, {}, 2), "c");
    const QStringList lines = Column(doc.ListView1), names = Column(doc.ListView2), notes = Column(doc.ListViewNotes);
    Run(1, 0);
    EXPECT_EQ(Column(doc.ListView2), (QStringList{"1 A", "2 C", "3 B"}));
    EXPECT_EQ(Column(doc.ListViewNotes), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(state.AutoNumbering.Tag, 1);
    services.Editing->DoUndo();
    EXPECT_EQ(Column(doc.ListView1), lines);
    EXPECT_EQ(Column(doc.ListView2), names);
    EXPECT_EQ(Column(doc.ListViewNotes), notes);
}

// Whatever is wrong with the answer or the rows, the result is an empty string and not a partial
// order.
TEST(AddFirstAndLast, WholeOrders)
{
    struct Case
    {
        const char *answer;
        int start, end, count;
        const char *order;
    };
    // The answer counts only the points between, without start and end. In the first case rows 0,
    // 1 and 3 are left, so "2,0,1" means rows 3, 0, 1, and with start 2 and end 4 around them the
    // order is 2,3,0,1,4. In the third case the start lies after the end and rows 0 and 2 are
    // left, so "1,0" means 2, 0.
    const Case cases[] = {
        {"2,0,1", 2, 4, 5, "2,3,0,1,4"},
        {"1,0", 0, 3, 4, "0,2,1,3"},
        {"1,0", 3, 1, 4, "3,2,0,1"},
        {"0,0", 0, 3, 4, ""},   // repeated
        {"0", 0, 3, 4, ""},     // too short
        {"0,2", 0, 3, 4, ""},   // out of range
        {"0,x", 0, 3, 4, ""},   // no number
        {"1,0", 0, 4, 4, ""},   // end out of range
        {"1,0", 2, 2, 4, ""},   // start is end
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddFirstAndLast(c.answer, c.start, c.end, c.count), QLatin1String(c.order)) << c.answer;
}

// With ten points and both ends fixed the page has to order eight. Mode 1 sends no end and takes
// the page's "lastwp" as the last row; mode 2 sends the chosen row. Mode 3 adds a copy of the
// start as row 10, so nine points lie between. A word, a repeated number, a last row of 10 among
// rows 0 to 9 or no answer in time is refused.
TEST_F(OptimizeEntryTest, OrderingPageAnswers)
{
    struct Case
    {
        int mode, end;
        const char *answer, *lastwp; // nullptr: the page leaves "lastwp" as written
        bool escapeOnBusy;
        const char *sentLast; // what "lastwp" was given
        const char *first, *last; // names of the result's first and last rows; nullptr: unchanged
    };
    const Case cases[] = {
        {1, -1, "7,6,5,4,3,2,1,0", "9", false, "", "P0", "P9"},
        {1, -1, "7,6,5,4,3,2,1,0", "4", false, "", "P0", "P4"},
        {3, 0, "7,6,5,4,3,2,1,0,8", nullptr, false, "10", "P0", "P0"},
        {2, 5, "0,1,2,3,4,5,6,7", nullptr, true, "5", nullptr, nullptr},   // Escape on the busy window
        {1, -1, "leeg", "9", false, "", nullptr, nullptr},
        {1, -1, "0,1,2,3,4,5,6,6", "9", false, "", nullptr, nullptr},
        {1, -1, "0,1,2,3,4,5,6,7", "10", false, "", nullptr, nullptr},
        {1, -1, "", "9", false, "", nullptr, nullptr}, // no answer in time
    };
    for (const Case &c : cases) {
        doc = TFormMaps(1);
        state.ListView1.Clear();
        state.DataGewijzigd = 0;
        // The undo store is emptied for each case, so that its being empty after a refused answer
        // means that this run stored nothing.
        state.PerTab[1].myUndoActions = {};
        Route(10);
        const QStringList before = Column(doc.ListView1);
        jobs->written.clear();
        jobs->answer = QLatin1String(c.answer);
        // A null string, unlike an empty one, makes the fake page give back the value written to
        // it.
        jobs->lastwp = c.lastwp ? QString::fromLatin1(c.lastwp) : QString();
        escapeOnBusy = c.escapeOnBusy;
        ScriptedDialogs dialogs;
        // Cancelling with Escape also leaves the order alone, but without the failure message, so
        // no dialog is announced for it.
        const bool failed = !c.first && !c.escapeOnBusy;
        if (failed)
            dialogs.expectMessage("Failed to obtain directions.", 1);
        Run(c.mode, 0, c.end);
        EXPECT_EQ(jobs->written.value("firstwp"), "0") << c.answer;
        EXPECT_EQ(jobs->written.value("thisaction"), "calculate");
        EXPECT_TRUE(jobs->written.value("frmContent_1").startsWith("_____"));
        EXPECT_EQ(jobs->written.value("lastwp"), QLatin1String(c.sentLast)) << c.answer;
        if (!c.first) {
            EXPECT_EQ(Column(doc.ListView1), before) << c.answer;
            EXPECT_EQ(state.DataGewijzigd, 0);
            EXPECT_TRUE(state.PerTab[1].myUndoActions.Data.isEmpty());
            continue;
        }
        const QStringList names = Column(state.ListView1);
        EXPECT_EQ(names.first(), QLatin1String(c.first)) << c.answer;
        EXPECT_EQ(names.last(), QLatin1String(c.last)) << c.answer;
        EXPECT_EQ(state.DataGewijzigd, 1);
        if (c.mode == 3) {
            EXPECT_EQ(names.size(), 11);
            // The added end is not an exact copy of P0: both coordinates are one unit of 1/100000
            // degree higher than 500000 and 5200000.
            EXPECT_EQ(doc.ListView1.Items(10).Caption, "500001|5200001|P0|2|");
        }
    }
}

// The same key press goes once to a window named FormBusy and once to another. Only the first may
// cancel; with the other, the answer is read on the next poll and the order changes.
TEST_F(OptimizeEntryTest, EscapeCountsOnlyOnTheBusyWindow)
{
    InstallInputStateFilter();
    for (const char *name : {"FormBusy", "FormOther"}) {
        doc = TFormMaps(1);
        state.ListView1.Clear();
        Route(10);
        const QStringList before = Column(doc.ListView1);
        QWidget front;
        front.setObjectName(QLatin1String(name));
        front.show();
        front.activateWindow();
        // The key has to reach a window that really is in front, so the test stops here if it does
        // not become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&front, 30000));
        jobs->answer = "7,6,5,4,3,2,1,0";
        jobs->lastwp = "9";
        // The first read stays empty, which gives the key press a moment within the wait. The
        // second read would already bring the answer. The callback tests for 1, so the key is
        // pressed once only.
        jobs->emptyPolls = 1;
        jobs->onPoll = [&] {
            if (jobs->emptyPolls == 1)
                QTest::keyClick(&front, Qt::Key_Escape);
        };
        Entry(1, 0, -1, 0, true)->PrepareOptimize(nullptr, &doc.ListView1);
        // The callback refers to the window of this round, which is gone when the round ends.
        jobs->onPoll = {};
        EXPECT_EQ(Column(doc.ListView1) == before, QLatin1String(name) == u"FormBusy") << name;
    }
}

// With no order to be had the points keep their rows, but the write-back still runs: P3 loses its
// 1105 and becomes 0. Mode 3 adds the copy of the start at the end, with the 2 of a destination.
TEST_F(OptimizeEntryTest, MissingOrderingPageKeepsTheOrderWithTypesReset)
{
    jobs->pagePresent = false;
    Route(10);
    // Row 3 keeps its place and name, as Route puts P3 at 9 and 2; only the type changes.
    doc.ListView1.Items(3).Caption = Line("P3", 9, 2, {}, 1105);
    Run(3, 0, 0);
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected.append(QStringLiteral("P%1:0").arg(i));
    expected.append("P0:2");
    EXPECT_EQ(Order(), expected.join(u' '));
}

} // namespace

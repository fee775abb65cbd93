// File > Size > Expand on the real main window with the program's own
// services and the map page in its stub mode: the route's legs as the page
// computes them (straight without a routing service, along the roads of a
// routing stand-in on 127.0.0.1), the count chosen in the dialog, and the
// points the route holds afterwards.
#include "ProgramOnStubPage.h"
#include "RoutingStandIn.h"
#include "TypedKeys.h"

#include "Dialogs.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>

namespace {

QString Position(const QPoint &p)
{
    return QString::number(p.x()) + '|' + QString::number(p.y());
}

// Five points some 45 km apart, in the integer point form (longitude,
// latitude).
const QList<QPoint> kFivePoints = {
    {430000, 5210000}, {480000, 5240000}, {530000, 5210000}, {580000, 5240000}, {630000, 5210000}};
// How far north of the middle of its leg the road bends.
constexpr int kBend = 5000;

class ExpandRoad : public ProgramOnStubPage
{
protected:
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        WriteMyProfileString("Options", "MAutoRetrieve2", "");
    }

    // Opens the route and waits for its legs.
    void OpenTour()
    {
        // The shaping points keep the name the reduce gives them: no look-up.
        WriteMyProfileString("Options", "MAutoRetrieve2", "0");
        state.CurrentMaxWayPoints = 255; // as the server configuration gives it
        QByteArray lines;
        for (const QPoint &p : kFivePoints)
            lines += Position(p).toLatin1() + "|P|0|\r\n";
        const QString file = documents.filePath("Tour.itn");
        WriteBytes(file, lines);
        int tab = 0;
        ASSERT_TRUE(Open(file, &tab));
        TFormMaps &doc = *state.CurrentFormMaps;
        ASSERT_TRUE(Pump([&] { return doc.SpeedButton7.Enabled; }));
    }
    // File > Size > Expand with the keys: Alt+F, Z, X.
    void ChooseExpand()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWaitMs));
        TypeKey(Qt::Key_F, Qt::AltModifier);
        TypeKey(Qt::Key_Z);
        auto *expand = window->findChild<QAction *>("M_File_Expand");
        ASSERT_TRUE(expand && expand->isEnabled());
        TypeKey(Qt::Key_X);
    }
    // Opens the route, waits for its legs, and expands it to `count` points
    // as the user does: the Size submenu, Expand, the count, OK.
    void Expand(int count)
    {
        OpenTour();
        if (HasFatalFailure())
            return;
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormMaxWaypoints", [count](QObject *object) {
            auto *dialog = static_cast<QDialog *>(object);
            auto *counts = dialog->findChild<QComboBox *>("ComboBox1");
            counts->setCurrentIndex(counts->findText(QString::number(count)));
            EXPECT_EQ(counts->currentText(), QString::number(count));
            dialog->findChild<QPushButton *>("Button1")->click();
            return dialog->result();
        });
        ChooseExpand();
        ASSERT_TRUE(dialogs.allConsumed());
    }
    // The route's points after the expansion: longitude "|" latitude.
    QStringList Positions() const
    {
        QStringList positions;
        for (const QString &line : state.CurrentFormMaps->ListView1.Captions())
            positions << line.section('|', 0, 1);
        return positions;
    }
};

// Without a routing service every leg is straight: its track is its two
// ends, and the end is the next point itself, so there is nothing to add.
// Expand says so, and what to do, before it asks for a count.
TEST_F(ExpandRoad, StraightLegsAddNoPointAndExpandSaysWhy)
{
    state.strMyRoute.clear();
    OpenTour();
    ScriptedDialogs dialogs;
    dialogs.expectMessage("The route has no calculated road to take points from.", MsgBox::IdOk);
    ChooseExpand();
    ASSERT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(dialogs.messagesShown().value(0).contains("choose Expand again"))
        << dialogs.messagesShown().value(0).toStdString();
    QStringList expected;
    for (const QPoint &p : kFivePoints)
        expected << Position(p);
    EXPECT_EQ(Positions(), expected);
}

// Along roads that bend between the points, the bend of each leg is added
// and the leg's end, the next point, is not added a second time.
TEST_F(ExpandRoad, ABendingTrackAddsItsBendsAndNoPointOnTheNextPoint)
{
    TestHttpServer router;
    router.fallback(RoutingStandIn([](const QPointF &from, const QPointF &to) {
        const QPointF bend = (from + to) / 2 + QPointF(0, kBend / 1e5);
        return QJsonArray{QJsonArray{from.x(), from.y()}, QJsonArray{bend.x(), bend.y()},
                          QJsonArray{to.x(), to.y()}};
    }));
    state.strMyRoute = router.url("/");
    Expand(20);

    QStringList expected;
    for (qsizetype i = 0; i < kFivePoints.size(); ++i) {
        expected << Position(kFivePoints[i]);
        if (i + 1 < kFivePoints.size())
            expected << Position(QPoint((kFivePoints[i].x() + kFivePoints[i + 1].x()) / 2,
                                        (kFivePoints[i].y() + kFivePoints[i + 1].y()) / 2 + kBend));
    }
    EXPECT_EQ(Positions(), expected);
}

} // namespace

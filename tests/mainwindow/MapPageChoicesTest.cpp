// What the user chooses on the map page reaches the document, on the real
// main window with the program's own services and the map page in its stub
// mode: a favourite added from the map's right-click menu under the name the
// user gives on the page, and a point double-clicked onto the map inserted
// after or before the point selected in the list.
#include "PageScript.h"
#include "ProgramOnStubPage.h"
#include "ScriptedDialogs.h"

#include "Browser.h"
#include "PageChannel.h"
#include "TestFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

namespace {

// The files of the folders watched that the program opened for reading and
// the files it wrote (a new file put in its place, or written in place),
// counted by name from the system's notices.
class FileTouches
{
public:
    explicit FileTouches(const QStringList &folders) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &folder : folders)
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                              IN_CLOSE_NOWRITE | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileTouches() { close(fd_); }
    FileTouches(const FileTouches &) = delete;
    FileTouches &operator=(const FileTouches &) = delete;
    bool watching() const { return fd_ >= 0; }

    int reads(const QString &name) { return Take().reads.value(name); }
    int writes(const QString &name) { return Take().writes.value(name); }

private:
    struct Counts
    {
        QHash<QString, int> reads, writes;
    };
    Counts &Take()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0) {
                    const QString name = QFile::decodeName(event->name);
                    if (event->mask & IN_CLOSE_NOWRITE)
                        ++counts_.reads[name];
                    if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
                        ++counts_.writes[name];
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return counts_;
    }
    int fd_;
    Counts counts_;
};

class MapPageChoices : public ProgramOnStubPage
{
protected:
    // Opens a route of three points in a tab of its own.
    bool OpenRoute(const QString &name = "Tour.itn")
    {
        const QString file = documents.filePath(name);
        WriteBytes(file, "430000|5210000|Start|0|\r\n440000|5220000|Middle|0|\r\n450000|5230000|End|2|\r\n");
        int tab = 0;
        return Open(file, &tab) &&
               WaitUntil([&] { return window->ListView1->topLevelItemCount() == 3; }, kWaitMs);
    }
    ChromiumBrowser *Page() const { return state.CurrentFormMaps->Chromium1; }
    QVariant Run(const QString &script) { return RunScript(Page(), "window.vexaTest." + script); }
    QString Field(const QString &name) { return myGetFieldValue(Page(), name); }
    QString PopupText() { return Run("popupText()").toString(); }
    QStringList FavouriteNames() const
    {
        QStringList names;
        for (int i = 0; i < window->ListView2->topLevelItemCount(); ++i)
            names << window->ListView2->topLevelItem(i)->text(0);
        return names;
    }

    // A right click on the map at the place, then "Add to favorites" in the
    // menu the program opens for it.
    bool AddToFavouritesAt(double lat, double lng)
    {
        Run(QString("rightclick(%1, %2)").arg(lat).arg(lng));
        auto *menu = window->findChild<QMenu *>("PopupMenuRightMouseClick");
        if (!menu || !Pump([&] { return menu->isVisible(); }))
            return false;
        QAction *item = window->findChild<QAction *>("Map_M_NewVexaFavorite");
        if (!item || !menu->actions().contains(item))
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        // The page asks for the name.
        return WaitUntil([&] { return PopupText().startsWith("Add to favorites"); }, kWaitMs);
    }
};

// The name typed on the page is the favourite's: it shows in the favourites
// list and is kept in the favourites file, and nothing stays pending.
TEST_F(MapPageChoices, AFavouriteFromTheMapsMenuIsAddedUnderTheNameTheUserGives)
{
    ASSERT_TRUE(OpenRoute());
    ASSERT_TRUE(AddToFavouritesAt(52.3, 4.6));

    ASSERT_TRUE(Run("popupButton('OK')").toBool());
    EXPECT_TRUE(PopupText().startsWith("Add to favorites")) << "an empty name is not given";
    ASSERT_TRUE(Run("popupType('Harbour | Inn')").toBool());
    ASSERT_TRUE(Run("popupButton('OK')").toBool());

    ASSERT_TRUE(Pump([&] { return FavouriteNames().contains("Harbour _ Inn"); }))
        << FavouriteNames().join(", ").toStdString();
    QFile file(PadDocCaption + "favorites.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("52.30000|4.60000|Harbour _ Inn|"));
    EXPECT_TRUE(WaitUntil([&] { return Run("state().favourites").toInt() == 1; }, kWaitMs))
        << "the map shows it too";
    EXPECT_EQ(Field("newvexafavorite"), "");
    EXPECT_EQ(Field("namedfavorite"), "");
    EXPECT_EQ(PopupText(), "");
}

// One favourite added from the map is one write of the favourites file and of
// the active set, and the file is read once to add to it: the favourites
// list and the map get the list that was written, not the file read back.
TEST_F(MapPageChoices, AFavouriteFromTheMapIsWrittenOnceAndNotReadBack)
{
    ASSERT_TRUE(OpenRoute());
    // The active set loaded, as at the program's start.
    services.Devices->FavorietenBestand();
    ASSERT_FALSE(state.mySetOfFav.isEmpty());
    const QFileInfo set(state.mySetOfFav);
    ASSERT_TRUE(AddToFavouritesAt(52.3, 4.6));
    ASSERT_TRUE(Run("popupType('Harbour')").toBool());

    FileTouches touches({PadDocCaption, set.absolutePath()});
    ASSERT_TRUE(touches.watching());
    ASSERT_TRUE(Run("popupButton('OK')").toBool());
    ASSERT_TRUE(Pump([&] { return FavouriteNames().contains("Harbour"); }));
    EXPECT_TRUE(WaitUntil([&] { return Run("state().favourites").toInt() == 1; }, kWaitMs))
        << "the map shows it";

    EXPECT_EQ(touches.writes("favorites.txt"), 1);
    EXPECT_EQ(touches.writes(set.fileName()), 1);
    EXPECT_EQ(touches.reads("favorites.txt") + touches.reads(set.fileName()), 1);
}

// Cancel takes the place back: a later favourite gets its own place, not the
// cancelled one.
TEST_F(MapPageChoices, ACancelledFavouriteLeavesNothingPending)
{
    ASSERT_TRUE(OpenRoute());
    ASSERT_TRUE(AddToFavouritesAt(52.3, 4.6));
    ASSERT_TRUE(Run("popupType('Never')").toBool());
    ASSERT_TRUE(Run("popupButton('Cancel')").toBool());
    EXPECT_EQ(Field("newvexafavorite"), "");
    EXPECT_EQ(Run("state().layers.newfavourite.length").toInt(), 0) << "the place is no longer marked";

    ASSERT_TRUE(AddToFavouritesAt(51.5, 3.5));
    ASSERT_TRUE(Run("popupType('Beach')").toBool());
    ASSERT_TRUE(Run("popupButton('OK')").toBool());
    ASSERT_TRUE(Pump([&] { return FavouriteNames().contains("Beach"); }));
    EXPECT_FALSE(FavouriteNames().contains("Never"));
    QFile file(PadDocCaption + "favorites.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(stored.contains("51.50000|3.50000|Beach|")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("52.30000|4.60000|")) << stored.toStdString();
}

// A name that holds five underscores, typed so or made of five "|", is a
// favourite like any other: the list, the file and the map keep it when the
// next favourite is added.
TEST_F(MapPageChoices, AFavouriteWhoseNameHoldsFiveUnderscoresIsKept)
{
    ASSERT_TRUE(OpenRoute());
    const struct
    {
        double lat, lng;
        const char *typed, *name;
    } added[] = {{52.3, 4.6, "Rest|||||stop", "Rest_____stop"},
                 {52.4, 4.7, "Camp_____site", "Camp_____site"},
                 {51.5, 3.5, "Beach", "Beach"}};
    for (const auto &a : added) {
        SCOPED_TRACE(a.typed);
        ASSERT_TRUE(AddToFavouritesAt(a.lat, a.lng));
        ASSERT_TRUE(Run(QString("popupType('%1')").arg(a.typed)).toBool());
        ASSERT_TRUE(Run("popupButton('OK')").toBool());
        ASSERT_TRUE(Pump([&] { return FavouriteNames().contains(a.name); }))
            << FavouriteNames().join(", ").toStdString();
    }
    EXPECT_EQ(FavouriteNames(), QStringList({"Beach", "Camp_____site", "Rest_____stop"}));
    QFile file(PadDocCaption + "favorites.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(file.readAll());
    for (const char *line :
         {"52.30000|4.60000|Rest_____stop|", "52.40000|4.70000|Camp_____site|", "51.50000|3.50000|Beach|"})
        EXPECT_TRUE(stored.contains(line)) << line << "\n" << stored.toStdString();
    EXPECT_TRUE(WaitUntil([&] { return Run("state().favourites").toInt() == 3; }, kWaitMs))
        << "the map shows " << Run("state().favourites").toInt();
}

// The rows selected with the keys of the point list, the insert choice
// ticked on the map, a double click: the new point goes after or before the
// selected point (the first of several), or at the end without a choice.
TEST_F(MapPageChoices, ADoubleClickInsertsAfterOrBeforeTheSelectedPointAsChosen)
{
    const struct
    {
        const char *name;
        QList<QKeyCombination> keys; // pressed in the list after Home
        const char *choice;
        QStringList names;
    } cases[] = {
        {"after the second", {Qt::Key_Down}, "after", {"Start", "Middle", "New Waypoint", "End"}},
        {"before the second", {Qt::Key_Down}, "before", {"Start", "New Waypoint", "Middle", "End"}},
        {"after the last", {Qt::Key_End}, "after", {"Start", "Middle", "End", "New Waypoint"}},
        {"before the first of two",
         {Qt::Key_Down, Qt::ShiftModifier | Qt::Key_Down},
         "before",
         {"Start", "New Waypoint", "Middle", "End"}},
        {"no choice", {Qt::Key_Down}, "", {"Start", "Middle", "End", "New Waypoint"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenRoute(QString("Tour%1.itn").arg(++n)));
        TFormMaps &doc = *state.CurrentFormMaps;
        QTreeWidget *list = window->ListView1;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (const QKeyCombination key : c.keys)
            QTest::keyClick(list, key.key(), key.keyboardModifiers());
        const QString box = "document.getElementById('vexaInsertMode')";
        ASSERT_TRUE(WaitUntil([&] { return RunScript(Page(), box + ".style.display").toString() == "block"; },
                              kWaitMs))
            << "the choice is offered while a row is selected";
        if (*c.choice)
            RunScript(Page(), box + QString(".querySelector('input[value=%1]').click()").arg(c.choice));

        Run("dblclick(52.5, 4.9)");
        ASSERT_TRUE(Pump([&] { return doc.ListView2.Count() == 4; }));
        EXPECT_EQ(doc.ListView2.Captions(), c.names);
        const int at = c.names.indexOf("New Waypoint");
        EXPECT_TRUE(doc.ListView1.Items(at).Caption.startsWith("490000|5250000|"))
            << doc.ListView1.Items(at).Caption.toStdString();
    }
}

// The insert choice sits in the map's top right corner, where the window's
// map choice stands over the page: both can be seen and clicked, the one not
// under the other.
TEST_F(MapPageChoices, TheInsertChoiceIsNotCoveredByTheMapChoice)
{
    ASSERT_TRUE(OpenRoute());
    TFormMaps &doc = *state.CurrentFormMaps;
    QTreeWidget *list = window->ListView1;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    const QString box = "document.getElementById('vexaInsertMode')";
    ASSERT_TRUE(
        WaitUntil([&] { return RunScript(Page(), box + ".style.display").toString() == "block"; }, kWaitMs));
    const QVariantMap r =
        RunScript(Page(), "(function (r) { return {x: r.left, y: r.top, w: r.width, h: r.height}; })(" + box +
                              ".getBoundingClientRect())")
            .toMap();
    const QRect choice(qRound(r["x"].toDouble()), qRound(r["y"].toDouble()), qRound(r["w"].toDouble()),
                       qRound(r["h"].toDouble()));
    ASSERT_FALSE(choice.isEmpty());

    const QWidget *host = doc.CEFWindowParent1;
    const auto *maps = host->parentWidget()->findChild<QComboBox *>("ComboBoxMap");
    ASSERT_NE(maps, nullptr);
    ASSERT_TRUE(maps->isVisible());
    const QRect mapChoice(maps->mapToGlobal(QPoint()) - host->mapToGlobal(QPoint()), maps->size());
    ASSERT_TRUE(host->rect().intersects(mapChoice)) << "the map choice stands over the page";
    EXPECT_FALSE(choice.intersects(mapChoice))
        << "insert choice " << choice.x() << "," << choice.y() << " " << choice.width() << "x"
        << choice.height() << ", map choice " << mapChoice.x() << "," << mapChoice.y() << " "
        << mapChoice.width() << "x" << mapChoice.height();
}

// A point renamed in the list (F2, the new name, Return) while its pop-up
// stands open on the map: the pop-up shows the new name.
TEST_F(MapPageChoices, AnOpenPopupShowsThePointsNewNameAfterARenameInTheList)
{
    ASSERT_TRUE(OpenRoute());
    QTreeWidget *list = window->ListView1;
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    const QString shownName = "(function (b) { return b ? b.textContent : ''; })"
                              "(document.querySelector('.vexa-popup b'))";
    ASSERT_TRUE(WaitUntil([&] { return RunScript(Page(), shownName).toString() == "Start"; }, kWaitMs))
        << "the selected point's pop-up opens";

    QTest::keyClick(list, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (editor = list->viewport()->findChild<QLineEdit *>()) != nullptr; }, kWaitMs))
        << "the name opens for editing";
    editor->selectAll();
    QTest::keyClicks(editor, "Harbour");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil(
        [&] { return Run("state()").toMap()["points"].toList().value(0).toMap()["name"] == "Harbour"; },
        kWaitMs));
    EXPECT_EQ(RunScript(Page(), shownName).toString(), "Harbour");
}

// The optimiser and the First waypoint command reorder the route and select
// its first point: the page then inserts after that point, not after the
// one selected before.
class ReorderChoices : public MapPageChoices
{
protected:
    void ReorderFromTheSecondPoint(const char *command, const std::function<void(ScriptedDialogs &)> &answer)
    {
        ASSERT_TRUE(OpenRoute());
        QTreeWidget *list = window->ListView1;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
        ASSERT_TRUE(WaitUntil([&] { return Field("inserthere") == "1"; }, kWaitMs));

        ScriptedDialogs dialogs;
        answer(dialogs);
        QAction *item = window->findChild<QAction *>(command);
        ASSERT_TRUE(WaitUntil([&] { return item->isEnabled(); }, kWaitMs));
        item->trigger();
        ASSERT_TRUE(dialogs.allConsumed());
        ASSERT_EQ(state.ListView1.SelCount(), 1);
        ASSERT_TRUE(state.ListView1.Items(0).Selected);
        EXPECT_TRUE(WaitUntil([&] { return Field("inserthere") == "0"; }, kWaitMs))
            << Field("inserthere").toStdString();
        EXPECT_EQ(Field("firstselwp"), "0");
    }
};

TEST_F(ReorderChoices, AfterTheOptimiserThePageKnowsTheFirstPointIsSelected)
{
    ReorderFromTheSecondPoint("M_Extra_Optimize", [](ScriptedDialogs &dialogs) {
        dialogs.expectModal("FormOptimize", [](QObject *o) {
            auto *form = qobject_cast<QDialog *>(o);
            form->findChild<QPushButton *>("Button1")->click();
            return form->result();
        });
    });
}

TEST_F(ReorderChoices, AfterFirstWaypointThePageKnowsTheFirstPointIsSelected)
{
    ReorderFromTheSecondPoint("M_Waypoint_First", [](ScriptedDialogs &dialogs) {
        dialogs.expectMessage("the selected waypoint will be marked as the start", MsgBox::IdYes);
    });
}

} // namespace

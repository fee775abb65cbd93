// POI sets onto the navigator on the real main window with the program's own
// services, the sample devices of scripts/make-sample-devices and the
// stand-in data server's catalogue through the shipped "pois.txt": the set
// chooser driven with the keys a rider presses without a mouse and with the
// mouse, and the question which navigator when several are attached.
#include "ProgramOnStubPage.h"

#include "ChosenSets.h"
#include "DeviceChoiceDialogs.h"
#include "ui/FormInstallPOI.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "Dialogs.h"
#include "IniFiles.h"
#include "NavigatorBackend.h"
#include "SampleDevices.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const char kSet[] = "/krux/poi/sets/vexa-speedcams.ov2";
const char kIcon[] = "/krux/poi/sets/vexa-speedcams.bmp";

// A key as the user presses it: to the widget that has the keyboard or,
// when no control of the window in front holds it (after a busy window on a
// loaded machine), to that window, as the window system delivers it.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const auto target = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return target() != nullptr; }, 30000)) << "no window holds the keys";
    QTest::keyClick(target(), key, modifiers);
}

// The window the user works in, in front and holding the keyboard: active,
// with the control its focus chain starts at holding the keys (on a loaded
// machine the focus may follow the activation only a few events later).
void InFront(QWidget *window)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 30000));
    const auto inWindow = [window] {
        QWidget *focus = QApplication::focusWidget();
        return focus && focus->window() == window;
    };
    ASSERT_TRUE(QTest::qWaitFor(inWindow, 30000)) << "no control of the window holds the keys";
}

void Click(QListWidget *list, const QString &row)
{
    const QList<QListWidgetItem *> found = list->findItems(row, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << row.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(found.first()).center());
}

QStringList Rows(const QListWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows.append(list->item(row)->text());
    return rows;
}

class POISetsOnNavigator : public ProgramOnStubPage
{
protected:
    // Which sample devices are attached.
    virtual int Attached() const { return SampleDevices::Drive; }

    void SetUp() override
    {
        // The devices are in place before the program's services start.
        samples = std::make_unique<SampleDevices>(Attached());
        standIn.serveFolder("/", VEXA_SERVER_FOLDER);
        ProgramOnStubPage::SetUp();
        if (HasFatalFailure())
            return;
        // What the start-up takes from VEXA_SERVER as scripts/run sets it.
        state.lblInternetPagina.Caption = standIn.url("/krux/");
        state.TTNav3Personal = NavigatorAddress() + "/personal/";
        state.TTNav3PersonalPoi = state.TTNav3Personal + "pois/";
        // A returning user's profile with the TomTom family chosen.
        WriteMyProfileString("Main", "Nav4Only", "0");
        WriteMyProfileString("Options", "DefaultMode", "0");
        state.DefaultMode = 0;
        state.BusyOpeningApp = 0;
        ASSERT_TRUE(QFile::copy(VEXA_DATA_FOLDER "/pois.txt", PadDocCaption + "pois.txt"));
    }
    void TearDown() override
    {
        ProgramOnStubPage::TearDown();
        samples.reset();
    }

    QString Installed(const char *ending) const
    {
        return samples->path(QStringLiteral("drives/TomTom/Europe/Vexa speed cameras") + ending);
    }
    // The set chooser is expected; chooser plays the user in it.
    static void ExpectChooser(ScriptedDialogs &dialogs, const std::function<void(TFormInstallPOI &)> &chooser)
    {
        dialogs.expectModal("FormInstallPOI", [chooser](QObject *o) {
            auto *form = static_cast<TFormInstallPOI *>(o);
            InFront(form);
            chooser(*form);
            Press(Qt::Key_Escape);
            return form->result();
        });
    }
    void PressF7()
    {
        InFront(window.get());
        QTest::keyClick(window.get(), Qt::Key_F7);
    }

    std::unique_ptr<SampleDevices> samples;
    TestHttpServer standIn;
};

// Without a mouse: F7, Alt+P Down (the catalogue), Alt+M Down (a map),
// Alt+G Down (a group), Alt+O Down (the first set), Space, Alt+I. The focus
// alone makes a list's first row current without selecting it; the chosen
// set must still be recorded under its whole address with its site.
TEST_F(POISetsOnNavigator, ASetChosenWithTheKeysAloneArrivesOnTheDrive)
{
    ScriptedDialogs dialogs;
    QString selection;
    ExpectChooser(dialogs, [&](TFormInstallPOI &form) {
        for (const Qt::Key list : {Qt::Key_P, Qt::Key_M, Qt::Key_G, Qt::Key_O}) {
            Press(list, Qt::AltModifier);
            Press(Qt::Key_Down);
        }
        EXPECT_EQ(QApplication::focusWidget(), form.CheckListBox1);
        Press(Qt::Key_Space);
        selection = form.Label9->text();
        EXPECT_EQ(form.ListBox1->selectedItems().size(), 1) << "the catalogue shows as chosen";
        // The button's access key clicks it as the event loop goes on.
        Press(Qt::Key_I, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.allConsumed(); }, kWaitMs));
    });
    dialogs.expectMessage("Successful: 1", MsgBox::IdNo);
    PressF7();
    EXPECT_TRUE(dialogs.allConsumed());

    EXPECT_EQ(selection, "(1)") << "Complete selection (1)";
    const QString section = standIn.url(kSet);
    EXPECT_EQ(GetMyPrivateProfileStringANSI(section, "Download", "", ChosenSetsFile()), "1");
    EXPECT_EQ(GetMyPrivateProfileStringANSI(section, "Site", "", ChosenSetsFile()), "../krux/poi/");
    EXPECT_FALSE(ReadBytes(ChosenSetsFile()).contains("[/sets/")) << ReadBytes(ChosenSetsFile()).toStdString();
    EXPECT_EQ(ReadBytes(Installed(".ov2")), ReadBytes(VEXA_SERVER_FOLDER + QString(kSet)));
    EXPECT_EQ(ReadBytes(Installed(".bmp")), ReadBytes(VEXA_SERVER_FOLDER + QString(kIcon)));
}

// The chooser's controls are switched off while the sets are fetched (the
// server answers only once they are); when the install is over the keys are
// back on the set list that held them, so the rider goes on without the
// mouse.
TEST_F(POISetsOnNavigator, AfterASlowInstallTheKeysAreBackOnTheChooser)
{
    ScriptedDialogs dialogs;
    QPointer<TFormInstallPOI> chooser;
    standIn.route(kSet, [&](const TestHttpServer::Request &) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return chooser && !chooser->CheckListBox1->isEnabled(); }, kWaitMs))
            << "the chooser's controls stay on while the sets are fetched";
        return TestHttpServer::Response::ok(ReadBytes(VEXA_SERVER_FOLDER + QString(kSet)));
    });
    ExpectChooser(dialogs, [&](TFormInstallPOI &form) {
        chooser = &form;
        for (const Qt::Key list : {Qt::Key_P, Qt::Key_M, Qt::Key_G, Qt::Key_O}) {
            Press(list, Qt::AltModifier);
            Press(Qt::Key_Down);
        }
        Press(Qt::Key_Space);
        QWidget *const beforeInstall = QApplication::focusWidget();
        ASSERT_EQ(beforeInstall, form.CheckListBox1);
        Press(Qt::Key_I, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.allConsumed(); }, kWaitMs));
        EXPECT_EQ(QApplication::activeWindow(), &form);
        EXPECT_EQ(QApplication::focusWidget(), beforeInstall) << "no control of the chooser holds the keys";
    });
    dialogs.expectMessage("Successful: 1", MsgBox::IdNo);
    PressF7();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(ReadBytes(Installed(".ov2")), ReadBytes(VEXA_SERVER_FOLDER + QString(kSet)));
}

// With the mouse: a click on another map lists that map's groups, a click on
// the set shows its note with its line break, and one install asks the
// server once for the set and once for its icon.
TEST_F(POISetsOnNavigator, TheMouseListsTheClickedMapsGroupsAndEachFileIsFetchedOnce)
{
    ScriptedDialogs dialogs;
    ExpectChooser(dialogs, [&](TFormInstallPOI &form) {
        Click(form.ListBox1, standIn.url("/krux/poi/vexa-pois.xml"));
        ASSERT_EQ(Rows(form.ListBox2), QStringList({"Belgium", "Netherlands"}));
        EXPECT_TRUE(Rows(form.ListBox3).contains("Cafés and rests"));
        Click(form.ListBox2, "Netherlands");
        EXPECT_TRUE(Rows(form.ListBox3).contains("Speed cameras")) << Rows(form.ListBox3).join('|').toStdString();
        EXPECT_FALSE(Rows(form.ListBox3).contains("Cafés and rests"));
        Click(form.ListBox3, "Speed cameras");
        ASSERT_EQ(Rows(form.CheckListBox1), QStringList{"Vexa speed cameras"});
        Click(form.CheckListBox1, "Vexa speed cameras");
        EXPECT_TRUE(form.Label7->text().contains("motorways.\r\nThe limit")) << form.Label7->text().toStdString();
        Press(Qt::Key_Space);
        QTest::mouseClick(form.Button7, Qt::LeftButton);
    });
    dialogs.expectMessage("Successful: 1", MsgBox::IdNo);
    PressF7();
    EXPECT_TRUE(dialogs.allConsumed());

    EXPECT_EQ(ReadBytes(Installed(".ov2")), ReadBytes(VEXA_SERVER_FOLDER + QString(kSet)));
    EXPECT_EQ(standIn.requestsFor(kSet).size(), 1);
    EXPECT_EQ(standIn.requestsFor(kIcon).size(), 1);
}

class POISetsWithEveryNavigator : public POISetsOnNavigator
{
protected:
    int Attached() const override { return SampleDevices::All; }

    // The question which navigator, answered with the keys: the line of the
    // token chosen, then Return.
    static void ExpectQuestion(ScriptedDialogs &dialogs, const QString &line, QString *preselected)
    {
        dialogs.expectModal("FormTTSelect", [=](QObject *o) {
            auto *question = static_cast<TFormTTSelect *>(o);
            InFront(question);
            EXPECT_EQ(QApplication::focusWidget(), question->ListBox1);
            *preselected = question->ListBox1->currentItem()->text();
            Press(Qt::Key_Home);
            QListWidget *lines = question->ListBox1;
            for (int row = 0; row < lines->count() && !lines->currentItem()->text().startsWith(line); ++row)
                Press(Qt::Key_Down);
            Press(Qt::Key_Return);
            return question->result();
        });
    }
};

// F7 is a command the user gives: with several navigators attached it asks
// each time, the last answer preselected, and the chooser installs onto the
// one chosen.
TEST_F(POISetsWithEveryNavigator, F7AsksWhichNavigatorEachTime)
{
    const struct
    {
        const char *line;   // the line chosen
        const char *target; // where the chooser installs
        const char *before; // the line preselected
    } rounds[] = {
        {"PDA", "PDA", "E: ("},
        {"E: (", "E:\\", "PDA"},
    };
    for (const auto &r : rounds) {
        SCOPED_TRACE(r.target);
        ScriptedDialogs dialogs;
        QString preselected, target;
        ExpectQuestion(dialogs, r.line, &preselected);
        ExpectChooser(dialogs, [&](TFormInstallPOI &) { target = state.LabelTomTom.Caption; });
        PressF7();
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(preselected.startsWith(r.before)) << preselected.toStdString();
        EXPECT_EQ(target, r.target);
    }
}

} // namespace

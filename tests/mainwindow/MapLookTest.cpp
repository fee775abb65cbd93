// The map follows its look settings as the user changes them, on the real
// main window with the program's own services and the map page in its stub
// mode: the brightness of the route line (Preferences), of the other tabs'
// routes (the other-routes dialog of the Preferences) and of the itinerary
// overlays (View > Itineraries...).
#include "PageScript.h"
#include "ProgramOnStubPage.h"

#include "Browser.h"
#include "OverlayFiles.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>

#include <functional>

// The engine reads its settings before the application object exists.
void TestApplicationSetup()
{
    CreateGlobalCEFApp();
}

namespace {

constexpr int kWaitMs = ProgramOnStubPage::kWaitMs;

class MapLook : public ProgramOnStubPage
{
public: // tables of cases reach the fixture
    // Opens an itinerary of `count` points (three by default) in a tab; its
    // tab number.
    int OpenRoute(const QString &name, int count = 3)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += QByteArray::number(430000 + 10 * i + 10000 * (i % 3)) + '|' +
                    QByteArray::number(5210000 + 10 * (i / 3)) + "|P" + QByteArray::number(i) + '|' +
                    (i == count - 1 ? "2" : "0") + "|\r\n";
        const QString file = documents.filePath(name);
        WriteBytes(file, text);
        int tab = 0;
        return Open(file, &tab) ? tab : 0;
    }
    // A value of the current page's stub map, by a script over its state `s`.
    QVariant Page(const QString &expression)
    {
        return RunScript(state.CurrentFormMaps->Chromium1,
                         "(function (s) { return " + expression + "; })(window.vexaTest.state())");
    }
    // Waits until the expression gives the value; false (with the last value
    // in the test's output) when it never does.
    bool PageShows(const QString &expression, const QVariant &value)
    {
        QVariant last;
        const bool shown = WaitUntil(
            [&] {
                services.MapPage->TimerReceiveDataTimer();
                last = Page(expression);
                return last == value;
            },
            kWaitMs);
        if (!shown)
            ADD_FAILURE() << expression.toStdString() << " is " << last.toString().toStdString() << ", not "
                          << value.toString().toStdString();
        return shown;
    }
    void Trigger(const char *item)
    {
        QAction *action = window->findChild<QAction *>(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // The Preferences, played by `play` and closed with OK; `within` expects
    // the windows they open.
    void Preferences(const std::function<void(QObject *)> &play, ScriptedDialogs &dialogs,
                     const std::function<void()> &within = {})
    {
        // The list of maps the Preferences show, as the installation puts it
        // in the data folder.
        const QString maps = PadDocCaption + "Vexa_ShowMap.vxa";
        if (!QFile::exists(maps))
            ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/Vexa_ShowMap.vxa", maps));
        dialogs.expectModal("FormOptions", [play](QObject *form) {
            play(form);
            form->findChild<QPushButton *>("Button1")->click();
            return 1;
        });
        if (within)
            within();
        Trigger("M_Extra_Options");
    }
};

// Each brightness changes the lines it is for: the overlay routes and the
// other tabs' routes are their colour lightened once a step below 10, the
// route line is as opaque as its brightness says.
TEST_F(MapLook, EachBrightnessChangesTheLinesItIsFor)
{
    ASSERT_TRUE(QDir().mkpath(OverlayTracksFolder()));
    ASSERT_TRUE(WriteOverlayTrack("Ride", {"Ride", "52.1*4.3|52.2*4.4|52.3*4.2|"}));
    const int tour = OpenRoute("Tour.itn");
    ASSERT_GT(tour, 0);
    ASSERT_GT(OpenRoute("Other.itn"), 0);

    const struct Row
    {
        const char *what, *value, *atFive, *atTen;
        std::function<void(MapLook &, ScriptedDialogs &)> toTen;
    } rows[] = {
        {"route line", "s.layers.route[0].opacity", "0.49", "1",
         [](MapLook &t, ScriptedDialogs &d) {
             t.Preferences([](QObject *form) { form->findChild<QScrollBar *>("ScrollBar2")->setValue(10); },
                           d);
         }},
        {"other tabs' routes", "s.layers.others[0].colour", "#60b1b1", "#008080",
         [](MapLook &t, ScriptedDialogs &d) {
             t.Preferences([](QObject *form) { form->findChild<QPushButton *>("Button13")->click(); }, d,
                           [&d] {
                               d.expectModal("FormOtherRoutesColor", [](QObject *dialog) {
                                   dialog->findChild<QScrollBar *>("ScrollBarColor")->setValue(10);
                                   dialog->findChild<QPushButton *>("Button1")->click();
                                   return 1;
                               });
                           });
         }},
        {"itinerary overlays", "s.layers.permanent[0].colour", "#606060", "#000000",
         [](MapLook &t, ScriptedDialogs &d) {
             d.expectModal("FormTracksDisplay", [](QObject *dialog) {
                 dialog->findChild<QScrollBar *>("ScrollBarColor")->setValue(10);
                 dialog->findChild<QPushButton *>("Button1")->click();
                 return 1;
             });
             t.Trigger("M_Extra_Overlays_Routes");
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(PageShows(QString("String(%1)").arg(row.value), QString(row.atFive)));
        ScriptedDialogs dialogs;
        row.toTen(*this, dialogs);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(PageShows(QString("String(%1)").arg(row.value), QString(row.atTen)));
    }
}

} // namespace

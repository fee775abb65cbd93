// The about and splash windows offscreen: the version forms, the device
// family, the website link, the hidden way into the language editor and the
// Ctrl+Shift that skips the first device check.
#include "AboutTexts.h"
#include "RegisteredOnline.h"
#include "ui/FormAbout.h"
#include "ui/FormSplashForm.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"

#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The online services of a program that carries a version.
class VersionedOnline : public HelpAndOnlineServices
{
public:
    using HelpAndOnlineServices::HelpAndOnlineServices;
    // The complete form wins over the capital: (true, true) gives "9.1110", and capitalised counts
    // just for the short form.
    QString GetMyVersion(bool capitalised, bool complete) override
    {
        if (complete)
            return QStringLiteral("9.1110");
        return capitalised ? QStringLiteral("Version 9.11") : QStringLiteral("version 9.11");
    }
};

TEST(AboutTexts, TheVersionIsShortenedForTheSplash)
{
    // With more than two decimals the last two digits go: 9.1110 becomes 9.11, and 9.5012 also
    // loses the zero that is then left at its end. 9.10 has just two decimals and stays whole. The
    // build label keeps the complete number, and without a version it has no empty parentheses.
    const struct
    {
        const char *complete, *splash, *build;
    } cases[] = {
        {"9.1110", "9.11", "(9.1110) 64 bits"},
        {"9.5012", "9.5", "(9.5012) 64 bits"},
        {"9.10", "9.10", "(9.10) 64 bits"},
        {"9.100", "9.1", "(9.100) 64 bits"},
        {"", "", "64 bits"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SplashVersion(c.complete), c.splash) << c.complete;
        EXPECT_EQ(BuildLabel(c.complete), c.build) << c.complete;
    }
}

class AboutTest : public ::testing::Test
{
protected:
    // TTOnly is a global that outlives the fixture. Without the reset, the 1 left by the device
    // family test would reach whichever test runs next in this process.
    void TearDown() override { TTOnly = 0; }
    // Each test gets its own state and services, so a service replaced in one test is not seen by
    // another.
    FormVexaState state;
    Services services;
    ScriptedDialogs dialogs;
};

// The online services of a program built without version information.
class UnversionedOnline : public HelpAndOnlineServices
{
public:
    using HelpAndOnlineServices::HelpAndOnlineServices;
    // Gives an empty text for both forms, which is how the windows learn that there is no version.
    QString GetMyVersion(bool, bool) override { return {}; }
};

TEST_F(AboutTest, WithoutVersionInformationTheWindowsSaySo)
{
    // The replacement comes before the windows are made, since their labels are checked straight
    // after construction with nothing in between to refresh them.
    services.Online.replace(std::make_unique<UnversionedOnline>(state, services));
    TFormAbout about(state, services);
    EXPECT_EQ(about.Label2->text(), "Version info not available");
    EXPECT_EQ(about.LabelBuild->text(), "64 bits");
    EXPECT_FALSE(about.Image2->pixmap().isNull()) << "the designed logo";
    TFormSplashForm splash(state, services);
    // The splash leaves its version blank where the about window puts a sentence.
    EXPECT_EQ(splash.Label3->text(), "");
    EXPECT_EQ(splash.lblBits->text(), "64 bits");
}

TEST_F(AboutTest, TheVersionShowsInItsForms)
{
    services.Online.replace(std::make_unique<VersionedOnline>(state, services));
    TFormAbout about(state, services);
    EXPECT_EQ(about.Label2->text(), "Version 9.11");
    EXPECT_EQ(about.LabelBuild->text(), "(9.1110) 64 bits");
    TFormSplashForm splash(state, services);
    EXPECT_EQ(splash.Label3->text(), "9.11");
}

// The registered services give the version compiled into the program.
TEST_F(AboutTest, TheProgramsOwnVersionShows)
{
    HelpAndOnlineServices &online = Registered(state, services);
    const QString complete = online.GetMyVersion(true, true);
    // Stops here on an empty version, because BuildLabel and SplashVersion accept one and the
    // comparisons below would then prove nothing. The expected texts are taken from the service,
    // so a new version number needs no change in this test.
    ASSERT_FALSE(complete.isEmpty());
    TFormAbout about(state, services);
    EXPECT_EQ(about.Label2->text(), online.GetMyVersion(true, false));
    EXPECT_TRUE(about.Label2->text().startsWith("Version "));
    EXPECT_EQ(about.LabelBuild->text(), BuildLabel(complete));
    TFormSplashForm splash(state, services);
    EXPECT_EQ(splash.Label3->text(), SplashVersion(complete));
    EXPECT_FALSE(splash.Label3->text().isEmpty());
}

TEST_F(AboutTest, TheSplashNamesTheDeviceFamilies)
{
    Registered(state, services);
    for (const int ttOnly : {0, 1}) {
        // Set before the splash is made, as the caption is read right after construction.
        TTOnly = quint8(ttOnly);
        TFormSplashForm splash(state, services);
        EXPECT_EQ(splash.Label1->text(), ttOnly ? "For TomTom" : "For TomTom and Garmin");
    }
}

// The splash's captions stand on the white of its designed picture, none
// across the edge of the dark box.
TEST_F(AboutTest, TheSplashCaptionsStandOnWhite)
{
    Registered(state, services);
    TFormSplashForm splash(state, services);
    const QImage picture = splash.Image2->pixmap().toImage();
    ASSERT_FALSE(picture.isNull());
    for (const QLabel *label : {splash.Label1, splash.Label2, splash.lblBits}) {
        SCOPED_TRACE(label->objectName().toStdString());
        // The label's geometry is used directly as picture coordinates, which holds as long as the
        // picture lies unscaled at the origin of the labels' parent. The intersection keeps
        // pixel() inside the image.
        const QRect area = label->geometry() & picture.rect();
        ASSERT_FALSE(area.isEmpty());
        // Counts pixels whose lightness is below 200 on Qt's scale of 0 to 255. Each comparison
        // adds 0 or 1, and a single dark pixel is enough to fail.
        int dark = 0;
        // The bottom and right of a QRect are its last row and column, hence the inclusive bounds:
        // a top of 10 and a height of 5 cover rows 10 to 14.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += QColor(picture.pixel(x, y)).lightness() < 200;
        EXPECT_EQ(dark, 0);
    }
}

TEST_F(AboutTest, CtrlAndShiftTogetherSkipTheFirstDeviceCheck)
{
    Registered(state, services);
    // The first two rows press one of the two keys while the other is held, so either order works.
    // The third shows that another key counts too while both are held, and the last four that one
    // of them alone is not enough.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        int skip;
    } cases[] = {
        {Qt::Key_Shift, Qt::ControlModifier, 1},
        {Qt::Key_Control, Qt::ShiftModifier, 1},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_Shift, Qt::NoModifier, 0},
        {Qt::Key_Control, Qt::NoModifier, 0},
        {Qt::Key_A, Qt::ControlModifier, 0},
        {Qt::Key_A, Qt::ShiftModifier, 0},
    };
    for (const auto &c : cases) {
        // Cleared for each row, or the 1 from the first rows would still stand in the rows that
        // expect 0.
        state.IgnoreMyDevicesOnOpening = 0;
        TFormSplashForm splash(state, services);
        QTest::keyPress(&splash, c.key, c.held);
        EXPECT_EQ(state.IgnoreMyDevicesOnOpening, c.skip) << c.key << " " << int(c.held);
    }
}

TEST_F(AboutTest, TheStartUpShowsAdvancesAndFreesTheSplash)
{
    HelpAndOnlineServices &online = Registered(state, services);
    online.ShowFormSplashForm();
    ASSERT_NE(online.SplashForm(), nullptr);
    EXPECT_TRUE(online.SplashForm()->isVisible());
    online.FormSplashFormProgress(4);
    EXPECT_EQ(online.SplashForm()->ProgressBar1->value(), 4);
    online.FreeFormSplashForm();
    EXPECT_EQ(online.SplashForm(), nullptr);
    // A progress report that comes after the splash is freed must pass without a window. There is
    // nothing to compare here; the call just has to return.
    online.FormSplashFormProgress(4);
}

TEST_F(AboutTest, TheLinkOpensTheWebsiteAndIsUnderlinedWhileHovered)
{
    Registered(state, services);
    state.WebsitePagina.Caption = "www.vexa.example";
    TFormAbout about(state, services);
    about.show();
    EXPECT_EQ(about.Label1->text(), "www.vexa.example");
    // Hovering is played by sending the events to the label itself, so the test does not depend on
    // where a pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(about.Label1, &enter);
    EXPECT_TRUE(about.Label1->font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(about.Label1, &leave);
    EXPECT_FALSE(about.Label1->font().underline());
    QTest::mouseClick(about.Label1, Qt::LeftButton);
    EXPECT_EQ(services.MainWindow->calls, QStringList{"OpenWebAddress(https://www.vexa.example/)"});
}

TEST_F(AboutTest, ADoubleClickOnTheVersionOpensTheEditorOnlyWithoutADocument)
{
    HelpAndOnlineServices &online = Registered(state, services);
    // Both rounds use the same state and services: first with a document shown, where the double
    // click must do nothing, then without one, where it closes the window and asks for the
    // language editor.
    for (const bool documentShown : {true, false}) {
        state.PageControl1.Visible = documentShown;
        services.Preferences->calls.clear();
        // The handler is set up before ShowFormAbout, because the window is opened and ended
        // inside that call. Its return value serves as the window's result.
        dialogs.expectModal("FormAbout", [&](QObject *window) {
            auto *about = static_cast<TFormAbout *>(window);
            about->show();
            QTest::mouseDClick(about->Label2, Qt::LeftButton);
            // Kept before Button1 is clicked, since that click closes the window as well and would
            // hide which of the two did it.
            const bool closed = !about->isVisible();
            EXPECT_EQ(closed, !documentShown);
            if (!closed)
                about->Button1->click();
            return about->result();
        });
        online.ShowFormAbout();
        EXPECT_EQ(services.Preferences->calls.contains("ShowFormLangEdit()"), !documentShown) << documentShown;
    }
}

} // namespace

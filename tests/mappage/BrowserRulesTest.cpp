#include "BrowserRules.h"
#include "BrowserHost.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(BrowserLocale, NameThenLanguageThenEnglish)
{
    QTemporaryDir locales;
    Touch(locales.filePath("nl.pak"));
    Touch(locales.filePath("pt-BR.pak"));
    struct Case
    {
        const char *name;
        const char *expected;
    } cases[] = {
        {"nl-NL", "nl"},    // only the language file
        {"nl_NL", "nl"},    // the platform's spelling of the same name
        {"pt-BR", "pt-BR"}, // the full name's file
        {"de-DE", "en-US"}, // neither file
        {"", "en-US"},      // nothing known about the user
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseBrowserLocale(c.name, locales.path()), c.expected) << c.name;
    EXPECT_EQ(ChooseBrowserLocale("nl-NL", locales.filePath("missing")), "en-US");
}

TEST(BrowserRules, ChannelPageMarkers)
{
    EXPECT_TRUE(IsChannelPage("<form name=\"frmDoAction\">"));
    EXPECT_TRUE(IsChannelPage("<FORM NAME=FRMCONTENT_1>"));
    EXPECT_FALSE(IsChannelPage("<form name=\"frmContent_2\"> frmdo action"));
}

TEST(BrowserRules, ShellOpensOnlyWebAndMailAddresses)
{
    struct Case
    {
        const char *address;
        bool allowed;
    } cases[] = {
        {"https://example.org/help", true},
        {"HTTP://example.org", true},
        {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"/usr/bin/xterm", false},
        {"http:///nohost", false},
        {"vexa_3.html", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShellOpenAllowed(QUrl(c.address)), c.allowed) << c.address;
}

TEST(BrowserRules, FileAddressBecomesLocalPath)
{
    EXPECT_EQ(LocalPathFromFileAddress("file:///home/u/R%C3%A9sum%C3%A9%20route.gpx"),
              "/home/u/Résumé route.gpx");
    EXPECT_EQ(LocalPathFromFileAddress("FILE:///tmp/a.itn"), "/tmp/a.itn");
    EXPECT_EQ(LocalPathFromFileAddress("https://example.org/a.gpx"), "");
}

class TestHost : public BrowserHost
{
public:
    QString folder;
    QString dataFolder() const override { return folder; }
    bool isOpenableFile(const QString &name) const override
    {
        return name.endsWith(".gpx", Qt::CaseInsensitive) || name.endsWith(".itn", Qt::CaseInsensitive);
    }
};

class NavigationRule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.folder = TestHome() + "/.local/share/Vexa/";
        Touch(host.folder + "Vexa_3.html");
        Touch(TestHome() + "/Desktop/Vexa_4.html");
        Touch(TestHome() + "/Desktop/Trip.gpx");
        Touch(TestHome() + "/Desktop/notes.txt");
    }
    QString fileAddress(const QString &relative) const
    {
        return QUrl::fromLocalFile(TestHome() + "/" + relative).toString(QUrl::FullyEncoded);
    }
    TestHost host;
};

TEST_F(NavigationRule, Table)
{
    using V = BrowseVerdict;
    const QString trip = fileAddress("Desktop/Trip.gpx");
    struct Case
    {
        QString address;
        bool gesture;
        int tag;
        V expected;
    } cases[] = {
        // Clicked links: route files stay in the page, the rest goes to the shell.
        {"https://example.org/a.GPX", true, 1, V{false, V::None, {}}},
        {"https://example.org/page", true, 1, V{true, V::ShellOpen, "https://example.org/page"}},
        {"https://example.org/page", true, 0, V{true, V::ShellOpen, "https://example.org/page"}},
        // Not yet verified: anything goes.
        {"https://example.org/page", false, 0, V{false, V::None, {}}},
        {"https://example.org/page", false, -1, V{false, V::None, {}}},
        // Verified: cancelled unless a local file says otherwise.
        {"https://example.org/page", false, 1, V{true, V::None, {}}},
        {trip, false, 2, V{true, V::OpenFile, TestHome() + "/Desktop/Trip.gpx"}},
        {fileAddress(".local/share/Vexa/Vexa_3.html"), false, 1, V{false, V::None, {}}},
        {fileAddress("Desktop/Vexa_4.html"), false, 1, V{true, V::None, {}}}, // not the data folder
        {fileAddress("Desktop/notes.txt"), false, 1, V{true, V::None, {}}},
        {fileAddress("Desktop/Missing.gpx"), false, 1, V{true, V::None, {}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideBeforeBrowse(c.address, c.gesture, c.tag, host), c.expected)
            << c.address.toStdString() << " gesture " << c.gesture << " tag " << c.tag;
}

TEST(PopupRule, EveryNewWindowIsRefusedAndOnlyAGestureOpensTheTarget)
{
    for (PopupKind kind :
         {PopupKind::NewWindow, PopupKind::NewTab, PopupKind::NewDialog, PopupKind::NewBackgroundTab}) {
        EXPECT_EQ(DecideBeforePopup(kind, false), (PopupVerdict{true, false}));
        EXPECT_EQ(DecideBeforePopup(kind, true), (PopupVerdict{true, true}));
    }
}

} // namespace

/*
 * Checks, mostly by tables of inputs and expected verdicts, what the embedded browser may load,
 * open in a tab or pass to the shell. The navigation and page scheme tests share a fixture that
 * first lays out empty files under a test home, because those rules depend on what exists on disk.
 * DecideBeforeBrowse gets the host as an argument, while the page scheme functions take none and
 * rely on RegisterBrowserHost, so that test registers the host before asking and withdraws it
 * afterwards.
 */
#include "BrowserRules.h"
#include "BrowserHost.h"
#include "PageScheme.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes an empty file, emptying one that is already there. A failed ASSERT_TRUE returns from this
// helper only, so the calling test is marked failed but runs on.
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
    // pt-BR can only match by its full name, since there is no pt.pak; nl-NL has no file of its
    // own and falls back to nl.
    for (const Case &c : cases)
        EXPECT_EQ(ChooseBrowserLocale(c.name, locales.path()), c.expected) << c.name;
    // With the folder absent even nl-NL ends at the default, though the table above finds nl for
    // it.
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
    using S = BrowseSource;
    // The same address is tried from both sources: from the page it is stopped, dropped it opens
    // the file. In a verdict the first value is true when the navigation is stopped, the second
    // says what is done instead and the third holds the local path.
    const QString trip = fileAddress("Desktop/Trip.gpx");
    struct Case
    {
        QString address;
        S source;
        V expected;
    } cases[] = {
        // The page's own links and scripts: nothing goes on, not even a route
        // file on the web (a script navigates as a click would), nothing
        // goes to the shell, nothing stays.
        {"https://example.org/a.GPX", S::Page, V{true, V::None, {}}},
        {"http://127.0.0.1:8/trip.itn", S::Page, V{true, V::None, {}}},
        {"https://example.org/page", S::Page, V{true, V::None, {}}},
        {"ftp://example.org/a.gpx", S::Page, V{true, V::None, {}}},
        {"data:text/html,x.itn", S::Page, V{true, V::None, {}}},
        {trip, S::Page, V{true, V::None, {}}},
        {fileAddress(".local/share/Vexa/Vexa_3.html"), S::Page, V{true, V::None, {}}},
        // Dropped files: opened in a tab, or the program's own page shown.
        {trip, S::DroppedFile, V{true, V::OpenFile, TestHome() + "/Desktop/Trip.gpx"}},
        {fileAddress(".local/share/Vexa/Vexa_3.html"), S::DroppedFile, V{false, V::None, {}}},
        {fileAddress("Desktop/Vexa_4.html"), S::DroppedFile, V{true, V::None, {}}}, // not the data folder
        {fileAddress("Desktop/notes.txt"), S::DroppedFile, V{true, V::None, {}}},
        {fileAddress("Desktop/Missing.gpx"), S::DroppedFile, V{true, V::None, {}}},
        {"https://example.org/a.gpx", S::DroppedFile, V{true, V::None, {}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideBeforeBrowse(c.address, c.source, host), c.expected)
            << c.address.toStdString() << " source " << int(c.source);
}

// The page scheme gives out page files of the served folders only.
TEST_F(NavigationRule, PageSchemeServesOnlyPageFilesOfServedFolders)
{
    const QString data = host.folder;
    Touch(data + "Vexa_Map.js");
    Touch(data + "TomTom/icon.png");
    Touch(data + "Trip.itn");
    Touch(TestHome() + "/secret.html");
    // The link has a page file's name and sits in the served folder, so only following it to its
    // target shows that it leads outside. QFile::link fails if the name is already taken.
    ASSERT_TRUE(QFile::link(TestHome() + "/secret.html", data + "link.html"));
    RegisterBrowserHost(&host);
    const struct
    {
        QString path;
        bool served;
    } cases[] = {
        {data + "Vexa_3.html", true},
        {data + "Vexa_Map.js", true},
        {data + "TomTom/icon.png", true},
        {data + "Trip.itn", false},          // not a page file
        {data + "Missing.html", false},      // not there
        {data + "link.html", false},         // leads outside
        {data + "../../secret.html", false}, // outside
        {TestHome() + "/secret.html", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsServedPageFile(LocalPathOfPage(PageAddress(c.path))), c.served) << c.path.toStdString();
        // A hand-written address must get the same answer as one built by PageAddress, also for
        // the path with .. in it.
        EXPECT_EQ(IsServedPageFile(LocalPathOfPage(QUrl("vexa://local" + c.path))), c.served);
    }
    // The host belongs to the fixture and dies with it, so the registration must not outlive the
    // test. The loop uses EXPECT, which goes on after a failure, so this line is still reached.
    RegisterBrowserHost(nullptr);

    EXPECT_EQ(BrowserAddress(data + "Vexa 1.html"), PageAddress(data + "Vexa 1.html"));
    EXPECT_EQ(BrowserAddress(QUrl::fromLocalFile(data + "Vexa 1.html").toString()),
              PageAddress(data + "Vexa 1.html"));
    // The name holds literal percent signs and a #. Without escaping, %C3%A9 would come back as é
    // and #1.html would be split off as a fragment.
    EXPECT_EQ(LocalPathOfPage(PageAddress(data + "R%C3%A9 #1.html")), data + "R%C3%A9 #1.html");
    EXPECT_EQ(BrowserAddress("https://example.org/a"), QUrl("https://example.org/a"));
    EXPECT_EQ(LocalPathOfPage(QUrl("file:///etc/hostname")), "");
}

TEST(PopupRule, EveryNewWindowIsRefusedAndOnlyAGestureOpensTheTarget)
{
    for (PopupKind kind :
         {PopupKind::NewWindow, PopupKind::NewTab, PopupKind::NewDialog, PopupKind::NewBackgroundTab}) {
        // The outer parentheses are needed because the preprocessor would take the comma inside
        // the braces as one between macro arguments.
        EXPECT_EQ(DecideBeforePopup(kind, false), (PopupVerdict{true, false}));
        EXPECT_EQ(DecideBeforePopup(kind, true), (PopupVerdict{true, true}));
    }
}

} // namespace

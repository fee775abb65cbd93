// The message window in a real browser, offscreen: the stand-in server's
// English message as the stored copy, shown from the data folder, sizes the
// window from its fields; a downloaded page that tries to reach the local
// files gets nothing, and one that lacks a field gets the standard size
// without the program taking its own pages for broken.
#include "Messages.h"
#include "RegisteredOnline.h"
#include "ui/FormMessage.h"

#include "Browser.h"
#include "BrowserHost.h"
#include "FieldPage.h"
#include "FieldPageBrowser.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 20000;

class DataFolderHost : public BrowserHost
{
public:
    QString dataFolder() const override { return PadDocCaption; }
    bool isOpenableFile(const QString &) const override { return false; }
};

class MessagePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = TestHome() + "/.local/share/Vexa/";
        QDir(PadDocCaption).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(PadDocCaption));
        ZipArchive pages;
        ASSERT_TRUE(pages.open(QDir(VEXA_SHARE_DIR).filePath("Vexa_6.vxa")));
        ASSERT_TRUE(pages.extract(pages.find("Vexa_Map.js"), PadDocCaption));
        RegisterBrowserHost(&host);
        RegisterFieldPageFactory(BrowserFieldPageFactory(state));
        Registered(state, services);
    }
    void TearDown() override
    {
        RegisterFieldPageFactory({});
        RegisterBrowserHost(nullptr);
    }
    DataFolderHost host;
    FormVexaState state;
    Services services;
};

TEST_F(MessagePage, TheServersMessageSizesItsWindow)
{
    ASSERT_TRUE(QFile::copy(QDir(VEXA_SHARE_DIR).filePath("MessageToUsers-en.html"), StoredMessageFile()));
    TFormMessage window(state, services, MakeMessagePageCopy());
    ASSERT_NE(window.page(), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.sized(); }, kWaitMs));
    EXPECT_EQ(window.width(), 560);
}

TEST_F(MessagePage, AHostilePageReadsNoLocalFileAndCannotAnswerForOthers)
{
    WriteBytes(PadDocCaption + "secret.txt", "SECRET");
    // The page reads a local file into its width and claims a height.
    WriteBytes(StoredMessageFile(),
               "<html><body><form name=\"frmContent_1\" id=\"frmContent_1\"></form>"
               "<input type=\"hidden\" name=\"width\" value=\"x\">"
               "<script src=\"Vexa_Map.js\"></script><script>"
               "fetch('file://" + PadDocCaption.toUtf8() + "secret.txt').then(r => r.text())"
               ".then(t => Vexa.set('width', t)).catch(() => Vexa.set('width', 'refused'));"
               "</script></body></html>");
    TFormMessage window(state, services, MakeMessagePageCopy());
    ASSERT_NE(window.page(), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.page()->loaded(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.page()->myGetFieldValue("width") == "refused"; }, kWaitMs))
        << "the page's script ran and was refused the file";
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.sized(); }, kWaitMs));
    EXPECT_EQ(window.width(), 500) << "no number: the standard width";
    EXPECT_GT(window.height(), 300) << "no height field: the standard height and the button";
}

} // namespace

// The map-key and map-provider windows offscreen, in a private test home:
// the clipboard watch (its timer fired by the test), the key request of the
// start-up, the web pages and the provider choice stored however the window
// closes.
#include "PreferencesServices.h"
#include "ui/MapDialogs.h"

#include "FormVexaState.h"
#include "FoundationLink.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MapDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
    }
    static QString Get(const char *key) { return GetMyProfileString("Google", QLatin1String(key), ""); }
    static void Set(const char *key, const QString &value) { WriteMyProfileString("Google", QLatin1String(key), value); }
    void Key(const std::function<void(TFormGoogleAPI &)> &play)
    {
        dialogs.expectModal("FormGoogleAPI", [&](QObject *o) {
            auto &key = *static_cast<TFormGoogleAPI *>(o);
            play(key);
            return key.result();
        });
        services.Preferences->ShowFormGoogleAPI();
    }

    FormVexaState state;
    Services services;
    FoundationLink link{services};
    ScriptedDialogs dialogs;
};

TEST_F(MapDialogsTest, TheClipboardWatchTakesOnlyAFreshKeyOfItsLength)
{
    const QString before(39, u'b');
    const QString key = QStringLiteral("AIzaSyD-0123456789abcdefghijklmnopqrstu");
    ASSERT_EQ(key.size(), 39);
    QGuiApplication::clipboard()->setText(before);
    Set("APIKey", "stored");
    Key([&](TFormGoogleAPI &k) {
        EXPECT_EQ(k.Edit1->text(), "stored");
        EXPECT_TRUE(k.Timer1->isActive());
        EXPECT_EQ(k.Timer1->interval(), 1000);
        for (const QString &ignored : {before, QString(38, u'x'), QString(40, u'x')}) {
            QGuiApplication::clipboard()->setText(ignored);
            k.Timer1Timer();
            EXPECT_EQ(k.Edit1->text(), "stored") << ignored.size();
            EXPECT_TRUE(k.Timer1->isActive());
        }
        QGuiApplication::clipboard()->setText(key);
        k.Timer1Timer();
        EXPECT_EQ(k.Edit1->text(), key);
        EXPECT_EQ(k.Edit1->selectedText(), key);
        EXPECT_FALSE(k.Timer1->isActive()) << "the watch stops";
        k.Button4->click();
    });
    EXPECT_EQ(Get("APIKey"), key);
}

TEST_F(MapDialogsTest, EveryCloseEndsTheStartUpsKeyRequest)
{
    const struct
    {
        const char *what;
        QString selecting, key;
        bool ok;
        QString typed, useGMaps, storedKey;
    } cases[] = {
        {"start-up, Cancel without a key", "1", "", false, "", "0", ""},
        {"start-up, Cancel with a key", "1", "abc", false, "", "1", "abc"},
        {"start-up, OK with a key typed", "1", "", true, "typed", "1", "typed"},
        {"menu, Cancel", "", "", false, "", "1", ""},
        {"menu, OK with an empty box", "", "abc", true, "", "1", ""},
    };
    for (const auto &c : cases) {
        Set("Selecting", c.selecting);
        Set("APIKey", c.key);
        Set("UseGMaps", "1");
        Key([&](TFormGoogleAPI &k) {
            if (!c.ok) {
                k.Button5->click();
                return;
            }
            k.Edit1->setText(c.typed);
            k.Button4->click();
        });
        EXPECT_EQ(Get("UseGMaps"), c.useGMaps) << c.what;
        EXPECT_EQ(Get("APIKey"), c.storedKey) << c.what;
        EXPECT_EQ(Get("Selecting"), "") << c.what;
    }
}

TEST_F(MapDialogsTest, TheHelpButtonsOpenTheirPages)
{
    state.lblInternetPagina.Caption = "http://127.0.0.1:9/site/";
    state.LinkVoorVideoApiKey = "http://127.0.0.1:9/video";
    Key([&](TFormGoogleAPI &k) {
        for (QPushButton *b : {k.Button1, k.Button2, k.Button3, k.Button6, k.Button7})
            b->click();
        k.Button5->click();
    });
    const QStringList opened = services.MainWindow->calls.filter("OpenWebAddress");
    ASSERT_EQ(opened.size(), 5);
    EXPECT_TRUE(opened[0].startsWith("OpenWebAddress(https://"));
    EXPECT_TRUE(opened[1].startsWith("OpenWebAddress(https://"));
    EXPECT_EQ(opened[2], "OpenWebAddress(http://127.0.0.1:9/site/getkey/)");
    EXPECT_TRUE(opened[3].startsWith("OpenWebAddress(https://"));
    EXPECT_EQ(opened[4], "OpenWebAddress(http://127.0.0.1:9/video)");
}

TEST_F(MapDialogsTest, TheInformationPanelClosesWithAPictureNamedByItsHint)
{
    Key([&](TFormGoogleAPI &k) {
        auto *close = k.PanelApiInfo->findChild<QPushButton *>("SpeedButton1");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->text().isEmpty()) << "no bare letter";
        EXPECT_FALSE(close->icon().isNull());
        EXPECT_FALSE(close->toolTip().isEmpty());
        k.Button5->click();
    });
}

TEST_F(MapDialogsTest, TheProviderChoiceIsStoredHoweverItCloses)
{
    const struct
    {
        QString key;
        bool closeBox, pickOther;
        QString useGMaps;
    } cases[] = {
        {"", true, false, "0"},     // OpenStreetMap preselected, closed by the box
        {"abc", true, false, "1"},  // Google preselected with a key
        {"", false, true, "1"},     // Google chosen, Continue
        {"abc", true, true, "0"},   // OpenStreetMap chosen, closed by the box
    };
    for (const auto &c : cases) {
        Set("APIKey", c.key);
        Set("UseGMaps", "");
        dialogs.expectModal("FormSelectMap", [&](QObject *o) {
            auto &select = *static_cast<TFormSelectMap *>(o);
            if (c.pickOther)
                (select.RadioButton1->isChecked() ? select.RadioButton2 : select.RadioButton1)->click();
            if (c.closeBox)
                select.reject();
            else
                select.Button1->click();
            return select.result();
        });
        services.Preferences->ShowFormSelectMap();
        EXPECT_EQ(Get("UseGMaps"), c.useGMaps) << c.key.toStdString() << c.closeBox << c.pickOther;
    }
}

} // namespace

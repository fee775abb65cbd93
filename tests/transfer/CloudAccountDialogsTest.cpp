// The cloud account dialogs offscreen: the e-mail test, both layouts of the
// account dialog, its OK steps with a fake account, the password field, and
// the device explanation with its account step and language preview.

#include "ui/CloudAccountDialogs.h"
#include "DeviceFavourites.h"
#include "FavouritesStore.h"
#include "TransferTestKit.h"

#include "Language.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// The account behind the companion: whether Java is there, whether the
// account check passes, the password store and the favourites list.
class AccountNavigator : public ServicesNavigator
{
public:
    explicit AccountNavigator(FormVexaState &state) : state_(state) {}
    bool java = true;
    bool accountOk = true;
    // Counts the checks that got past the early exit, which lets a test prove that the companion
    // was not needed.
    int companionRuns = 0;
    QString stored;
    QStringList saved;

    bool CheckJava(bool) override { return java; }
    bool Nav4_IsConnected(bool showMessages) override
    {
        // Called for its side of the fake only; its result is ignored and this class decides the
        // answer.
        ServicesNavigator::Nav4_IsConnected(showMessages);
        // Without a pending check the account counts as connected, even when accountOk is false.
        if (state_.TestConnectionNow == 0)
            return true;
        ++companionRuns;
        // Success clears the pending check. A failure leaves it at 1, so the next call runs the
        // companion again.
        if (accountOk)
            state_.TestConnectionNow = 0;
        return accountOk;
    }
    void SaveTTPW(const QString &password) override
    {
        // Keeps the latest password and also the sequence of saves, so a password that was saved
        // and then cleared again can still be seen.
        stored = password;
        saved << password;
    }
    QString GetTTPW() override { return stored; }
    // Delivers one fixed favourite, Mill. Its name differs from the one in the Default set, so a
    // test can tell which list is loaded.
    bool Nav4_FAV_ReadList(QString *list) override
    {
        *list = ":::Mill***7***52.10000***4.20000:::";
        return true;
    }

private:
    FormVexaState &state_;
};

class CloudDialogsTest : public ::testing::Test, public TransferFixture
{
protected:
    void SetUp() override
    {
        auto n = std::make_unique<AccountNavigator>(state);
        // The pointer is taken before ownership moves into services, after which n is empty.
        nav = n.get();
        services.Navigator.replace(std::move(n));
        // Written before the store loads its favourites on the next line, which would otherwise
        // not find this entry.
        WriteBytes(Set("Default"), FavFile({"1.00000|1.00000|Mine||"}));
        store.FavorietenBestand();
        // Both language variables are put back for each test, because the device dialog changes
        // them while it is open.
        Taal = TaalBestand = "English";
    }
    // Returns the word missing for an absent key, to keep never written apart from a stored 0.
    QString Main(const char *key) { return GetMyProfileString("Main", key, "missing"); }

    AccountNavigator *nav = nullptr;
    // The order of these members matters: device takes store, and flow takes both, so each must be
    // constructed before the ones that use it.
    FavouritesStore store{state, services};
    DeviceFavourites device{state, services, store};
    CloudAccountFlow flow{state, services, store, device};
};

TEST(CloudEmailTest, TheAddressTest)
{
    struct Case
    {
        const char *address;
        bool ok;
    } cases[] = {{"a@b.cd", true},    {" a@b.cd ", true}, {"@b.cd", false},   {"a@bcd", false},
                 {"a@b.c", false},    {"", false},        {"a@b.c.d", true},  {"ab@.cd", true}};
    for (const Case &c : cases)
        EXPECT_EQ(IsAcceptableEmail(c.address), c.ok) << c.address;
}

TEST_F(CloudDialogsTest, OnItsOwnAndInsideAFlow)
{
    TFormNavCloud own(flow);
    // True gives the full layout for the dialog on its own. False, further down, gives the short
    // one used as a step of another dialog.
    own.FormNavCloudUsage(true);
    EXPECT_EQ(own.windowTitle(), "TomTom Account");
    EXPECT_EQ(own.size(), QSize(409, 408));
    EXPECT_EQ(own.Tag, 0);
    EXPECT_FALSE(own.CheckBox1->isHidden());
    EXPECT_FALSE(own.Button3->isHidden());

    TFormNavCloud inFlow(flow);
    inFlow.FormNavCloudUsage(false);
    // The short layout is 408 - 317 = 91 lower than the full one, and the buttons below move up by
    // the same 91.
    EXPECT_EQ(inFlow.size(), QSize(409, 317));
    EXPECT_EQ(inFlow.Tag, 1);
    // isHidden works here although the dialog is never shown, since it reports what was set on
    // each widget itself.
    for (QWidget *w : {static_cast<QWidget *>(inFlow.CheckBox1), static_cast<QWidget *>(inFlow.CheckBox2),
                       static_cast<QWidget *>(inFlow.Button3)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(inFlow.Button1->y(), 374 - 91);
    EXPECT_EQ(inFlow.Button2->y(), inFlow.Button1->y());
    EXPECT_EQ(inFlow.Label7->y(), inFlow.Button1->y() + 5);
}

TEST_F(CloudDialogsTest, UntickedOkStoresNothing)
{
    TFormNavCloud dialog(flow);
    // With the box unticked OK skips the account altogether, so the address and password typed
    // here must be dropped without a check.
    dialog.CheckBox1->setChecked(false);
    dialog.Edit1->setText("rider@example.com");
    dialog.Edit2->setText("pw");
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The switch is stored as an explicit 0, while the account key is not touched.
    EXPECT_EQ(Main("Nav4Only"), "0");
    EXPECT_EQ(Main("TomTomAccount"), "missing");
    EXPECT_TRUE(nav->saved.isEmpty());
}

TEST_F(CloudDialogsTest, RefusedAddressBeepsAndStays)
{
    TFormNavCloud dialog(flow);
    dialog.Edit1->setText("@example.com");
    // Cleared just before the click, so the one beep found afterwards must come from the refused
    // address.
    services.MainWindow->calls.clear();
    dialog.Button1Click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(services.MainWindow->calls, ElementsAre("Beep()"));
    EXPECT_EQ(Main("TomTomAccount"), "missing");
}

TEST_F(CloudDialogsTest, ConfirmedAccountOnItsOwnStoresAndSynchronises)
{
    TFormNavCloud dialog(flow);
    dialog.FormNavCloudUsage(true);
    // The spaces pass the address test but are not trimmed before storing.
    dialog.Edit1->setText(" rider@example.com ");
    // Full of characters with a special meaning on a command line. They have to reach the password
    // store unchanged.
    dialog.Edit2->setText("p&ss%\"|<>^");
    dialog.CheckBox1->setChecked(true);
    dialog.CheckBox2->setChecked(true);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("now connected to MyDrive", MsgBox::IdOk);
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Main("TomTomAccount"), " rider@example.com ") << "stored as typed";
    EXPECT_EQ(nav->stored, "p&ss%\"|<>^") << "no character is refused";
    EXPECT_EQ(state.LoginCheck, 1);
    EXPECT_EQ(state.TestConnectionNow, 0);
    EXPECT_EQ(Main("Nav4Only"), "1");
    EXPECT_EQ(Main("SyncFavs"), "1");
    EXPECT_EQ(GetMyProfileString("Options", "MFavSet", ""), "TomTom MyDrive");
    // Mill comes from the fake account and has replaced Mine from the Default set, which shows
    // that the synchronised set was really loaded.
    EXPECT_THAT(window->rows(), ElementsAre("Mill"));
    EXPECT_FALSE(window->enabled("FavButton3"));
}

TEST_F(CloudDialogsTest, InsideAFlowTheOkOnlyChecksAndStores)
{
    TFormNavCloud dialog(flow);
    dialog.FormNavCloudUsage(false);
    dialog.Edit1->setText("rider@example.com");
    dialog.Edit2->setText("pw");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("now connected", MsgBox::IdOk);
    dialog.Button1Click();
    EXPECT_EQ(state.LoginCheck, 1);
    // Inside a flow the two switches belong to the calling dialog, so OK leaves both keys
    // unwritten.
    EXPECT_EQ(Main("Nav4Only"), "missing");
    EXPECT_EQ(Main("SyncFavs"), "missing");
}

TEST_F(CloudDialogsTest, FailedChecksClearTheAccountAndStay)
{
    // Each round fails at another step: first Java is missing while the account would pass, then
    // Java is there and the account is refused.
    for (bool javaFails : {true, false}) {
        nav->java = !javaFails;
        nav->accountOk = javaFails;
        TFormNavCloud dialog(flow);
        dialog.Edit1->setText("rider@example.com");
        dialog.Edit2->setText("pw");
        dialog.Button1Click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Main("TomTomAccount"), "missing");
        // The password has to be gone again after a refused check, so no unconfirmed account is
        // left behind.
        EXPECT_EQ(nav->stored, "");
        EXPECT_EQ(state.LoginCheck, 0);
        // The pending check is looked at only in the round that got as far as the account, where
        // the refusal leaves it at 1.
        if (!javaFails) {
            EXPECT_EQ(state.TestConnectionNow, 1);
        }
    }
}

TEST_F(CloudDialogsTest, StoredPasswordIsNeverShownAndAnEmptyFieldKeepsIt)
{
    WriteMyProfileString("Main", "TomTomAccount", "rider@example.com");
    nav->stored = "secret";
    TFormNavCloud dialog(flow);
    EXPECT_EQ(dialog.Edit1->text(), "rider@example.com");
    EXPECT_TRUE(dialog.Edit2->text().isEmpty());
    // The placeholder is the sign that a password is stored, since the field itself stays empty.
    EXPECT_FALSE(dialog.Edit2->placeholderText().isEmpty());
    EXPECT_EQ(dialog.Edit2->echoMode(), QLineEdit::Password);
    // Switches the field between dots and plain text. The second click below switches it back.
    dialog.BitBtn1Click();
    EXPECT_EQ(dialog.Edit2->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(dialog.Edit2->text().isEmpty()) << "only what was typed shows";
    dialog.BitBtn1Click();
    EXPECT_EQ(dialog.Edit2->echoMode(), QLineEdit::Password);

    ScriptedDialogs dialogs;
    dialogs.expectMessage("now connected", MsgBox::IdOk);
    // OK with an empty field runs the check with the stored password and must not overwrite it
    // with nothing.
    dialog.Button1Click();
    EXPECT_EQ(nav->stored, "secret");
}

TEST_F(CloudDialogsTest, SynchronisationSwitchedOffGoesBackToTheDefaultSet)
{
    WriteMyProfileString("Main", "Nav4Only", "1");
    WriteMyProfileString("Main", "SyncFavs", "1");
    WriteMyProfileString("Options", "MFavSet", "TomTom MyDrive");
    TFormNavCloud dialog(flow);
    // Holds the state in which the dialog opened. Switching off goes back to the Default set
    // because synchronisation was on before.
    EXPECT_EQ(dialog.CheckBox2Tag, 1);
    dialog.CheckBox2->setChecked(false);
    dialog.Edit1->setText("rider@example.com");
    dialog.Edit2->setText("pw");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("now connected", MsgBox::IdOk);
    dialog.Button1Click();
    EXPECT_EQ(GetMyProfileString("Options", "MFavSet", ""), "Default");
    // The label has to follow the set. The ampersand inside the word marks its shortcut letter.
    EXPECT_EQ(window->Label2.text(), "F&avorites (Default):");
    EXPECT_EQ(state.lblOptionsChanged.Tag, 1);
}

TEST_F(CloudDialogsTest, AccountCreationPageInTheUsersLanguageOrTheGeneralOne)
{
    QStringList asked;
    services.MainWindow->calls.clear();
    // The callback answers whether a page exists. With true, the page in the user's language is
    // opened after a single question.
    flow.OpenAccountCreation([&](const QString &address) {
        asked << address;
        return true;
    });
    EXPECT_THAT(asked, ElementsAre("https://www.tomtom.com/en_gb/account/create.html"));
    // With false the address without a language part is opened instead, which gives the second
    // entry below.
    flow.OpenAccountCreation([](const QString &) { return false; });
    EXPECT_THAT(services.MainWindow->calls,
                ElementsAre("OpenWebAddress(https://www.tomtom.com/en_gb/account/create.html)",
                            "OpenWebAddress(https://www.tomtom.com/account/create.html)"));
    // The language code is turned into the site's form: de-DE becomes de_de.
    EXPECT_EQ(AccountCreationPage("https://x.example/", "de-DE"), "https://x.example/de_de/account/create.html");
    WriteMyProfileString("Main", "TomTomAccountSite", "http://plain.example/");
    EXPECT_EQ(AccountSiteBase(), "https://www.tomtom.com/") << "https only";
    // Empties the setting again, so the plain address does not carry over to later tests.
    WriteMyProfileString("Main", "TomTomAccountSite", QString());
}

TEST_F(CloudDialogsTest, DeviceDialogWithoutPendingCheckPassesWithoutTheCompanion)
{
    TFormDevice dialog(flow, false, QString());
    EXPECT_EQ(dialog.windowTitle(), "My TomTom Device");
    EXPECT_EQ(dialog.size(), QSize(768, 490));
    dialog.CheckBox1->setChecked(true);
    dialog.CheckBox2->setChecked(false);
    // Set after construction and right before OK, so no check is pending when the button runs.
    state.TestConnectionNow = 0;
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK succeeded through the early exit, without one run of the companion.
    EXPECT_EQ(nav->companionRuns, 0);
    EXPECT_EQ(state.startUsingMyDrive, 1);
    EXPECT_EQ(Main("Nav4Only"), "1");
    EXPECT_EQ(Main("SyncFavs"), "0");
}

TEST_F(CloudDialogsTest, DeviceDialogOpensTheAccountDialogWhenTheCheckFails)
{
    nav->accountOk = false;
    state.TestConnectionNow = 1;
    TFormDevice dialog(flow, false, QString());
    dialog.CheckBox1->setChecked(true);
    ScriptedDialogs dialogs;
    // The handler runs inside the click below. It answers Rejected, so the account remains
    // unconfirmed and the device dialog has to stay open with nothing stored.
    dialogs.expectModal("FormNavCloud", [](QObject *shown) {
        auto *account = static_cast<TFormNavCloud *>(shown);
        // Tag 1 is the mark of the short layout, so the account dialog was opened as a step of
        // this one.
        EXPECT_EQ(account->Tag, 1);
        EXPECT_FALSE(account->Button3->isEnabled());
        return int(QDialog::Rejected);
    });
    dialog.Button1Click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Main("Nav4Only"), "missing");
    EXPECT_EQ(state.startUsingMyDrive, 0);
}

TEST_F(CloudDialogsTest, DeviceDialogSpeaksThePreferencesLanguageUntilItCloses)
{
    // The language file holds a single text, which is enough to see the switch.
    WriteBytes(PadDocCaption + "Deutsch.kxl", "[FormDevice]\r\nButton2=Abbrechen\r\n");
    {
        // The preview language is already active once the constructor has run, so the texts are
        // translated before anything is shown.
        TFormDevice dialog(flow, true, "Deutsch");
        EXPECT_EQ(dialog.Button2->text(), "Abbrechen");
        EXPECT_EQ(Taal, "Deutsch");
        dialog.Button2Click();
        // Closing by the second button puts both language variables back, here still before the
        // dialog is destroyed.
        EXPECT_EQ(Taal, "English");
        EXPECT_EQ(TaalBestand, "English");
    }
    // Asks for the same text once more: it must come out in English, so the texts loaded for the
    // preview are gone as well as the language names.
    EXPECT_EQ(GetText("FormDevice", "Button2", "Cancel"), "Cancel");
}

} // namespace

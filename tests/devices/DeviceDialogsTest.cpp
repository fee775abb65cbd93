// The learned device lists, the family switch, the Garmin app option and the
// device wizard, shown offscreen and answered by script.

#include "DeviceDialogServices.h"
#include "DeviceSelectDialogs.h"
#include "DeviceWizard.h"
#include "NavigatorBackend.h"
#include "PortableDevices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ControlTag.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills the settings, opens the device dialogs and presses their buttons from code, then checks
// the settings, the form state and the calls made to the services. DeviceDialogsTest holds the
// shared state, services and scripted answers, and WizardTest adds a navigator and a devices
// service whose answers a test chooses. Message boxes and modal dialogs are answered by
// ScriptedDialogs, so an expectation has to be queued before the click that leads to it. The
// wizard's network access is replaced by functions that read lists kept in the fixture.
QStringList Texts(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Sets the whole selection: an item whose text is not in the names is deselected, so an earlier
// selection does not remain.
void SelectNames(QListWidget *list, const QStringList &names)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

// Writes a numbered list from 0 and empties the rest up to clearTo. Two values with the default of
// 8 fill keys 0 and 1 and blank 2 to 7, because value() gives an empty string past the end.
// Without that, entries from an earlier test would show up in the next one.
void WriteList(const char *section, const char *prefix, const QStringList &values, int clearTo = 8)
{
    for (int n = 0; n < clearTo; ++n)
        WriteMyProfileString(section, QString::fromLatin1(prefix) + QString::number(n), values.value(n));
}

// Reads one numbered key directly. ReadLearnedList returns a list, which would not show whether a
// particular key was emptied.
QString Key(const char *section, const char *prefix, int n)
{
    return GetMyProfileString(section, QString::fromLatin1(prefix) + QString::number(n), QString());
}

// Gives the dialogs a known start: two TomToms, one phone marked as no TomTom and one Garmin. The
// dialogs are built from references to state and services, so these members have to outlive them;
// the tests keep their dialogs as locals for that reason.
class DeviceDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The closing slash is needed because file names are appended to this text directly, as in
        // PadDocCaption + "Deutsch.kxl".
        PadDocCaption = data.path() + u'/';
        TTOnly = 0;
        // Stored out of order on purpose, so a test can tell a list that was written back sorted
        // from one that was left alone.
        WriteList("TomTomDefinitions", "myTomTom", {"zeta GO", "alpha ONE"});
        WriteList("TomTomDefinitions", "noTomTom", {"Phone"});
        WriteList("GarminDefinitions", "myGarmin", {"zumo XT"});
        WriteList("GarminDefinitions", "noGarmin", {});
        // The settings stay between tests, so the answers that an earlier dialog stored are
        // blanked here.
        for (const char *key : {"Type", "TypeTomTom", "TypeGarmin", "Selected"})
            WriteMyProfileString("Device", key, "");
        for (const char *key : {"DefaultMode", "UseGarminDrive"})
            WriteMyProfileString("Options", key, "");
        for (const char *key : {"Nav4Only", "Nav3Found"})
            WriteMyProfileString("Main", key, "");
        WriteMyProfileString("Email", "TO_Address", "me@home.example");
    }

    QTemporaryDir data;
    FormVexaState state;
    Services services;
    ScriptedDialogs dialogs;
};

// --- Learned device lists

TEST_F(DeviceDialogsTest, ListsOkUnchangedRewritesSortedWithoutTrailingEntries)
{
    // Key 2 is empty, so reading stops there and this name does not reach the list box.
    WriteMyProfileString("TomTomDefinitions", "myTomTom3", "stale after a gap");
    TFormDeviceSelect2 lists(state, services);
    EXPECT_EQ(Texts(lists.ListBox1), QStringList({"alpha ONE", "zeta GO"}));
    // Two TomToms, one phone and one Garmin make 4. The count also sets how far keys are cleared
    // on storing, which is why the stale key 3 goes.
    EXPECT_EQ(lists.Totaal, 4);
    lists.Button1Click();
    EXPECT_EQ(Key("TomTomDefinitions", "myTomTom", 0), "alpha ONE");
    EXPECT_EQ(Key("TomTomDefinitions", "myTomTom", 1), "zeta GO");
    EXPECT_EQ(Key("TomTomDefinitions", "myTomTom", 2), "");
    EXPECT_EQ(Key("TomTomDefinitions", "myTomTom", 3), ""); // below Totaal: emptied
    EXPECT_EQ(Key("GarminDefinitions", "myGarmin", 0), "zumo XT");
    EXPECT_EQ(Key("GarminDefinitions", "noGarmin", 0), "");
}

TEST_F(DeviceDialogsTest, ListsMovedOutLeaveTheFirstEntryEmpty)
{
    TFormDeviceSelect2 lists(state, services);
    SelectNames(lists.ListBox1, {"alpha ONE", "zeta GO"});
    lists.SpeedButton1->click();
    EXPECT_EQ(Texts(lists.ListBox1), QStringList());
    EXPECT_EQ(Texts(lists.ListBox2), QStringList({"Phone", "alpha ONE", "zeta GO"}));
    lists.Button1Click();
    // A list that became empty must still blank its first key; otherwise the old name would be
    // read back the next time.
    EXPECT_EQ(Key("TomTomDefinitions", "myTomTom", 0), "");
    EXPECT_EQ(ReadLearnedList("TomTomDefinitions", "noTomTom"),
              QStringList({"Phone", "alpha ONE", "zeta GO"}));
}

TEST_F(DeviceDialogsTest, ListsTomTomToGarminIsStoredUnderMyGarmin)
{
    TFormDeviceSelect2 lists(state, services);
    SelectNames(lists.ListBox1, {"zeta GO"});
    // Moves the selection from the TomTom list straight to the Garmin list. The section to store
    // in follows from the list an entry ends up in, not from where it was read.
    lists.SpeedButton6->click();
    EXPECT_EQ(Texts(lists.ListBox3), QStringList({"zeta GO", "zumo XT"}));
    lists.Button1Click();
    EXPECT_EQ(ReadLearnedList("GarminDefinitions", "myGarmin"), QStringList({"zeta GO", "zumo XT"}));
    // The name that moved away must also leave its old section, or the device would be known to
    // both families.
    EXPECT_EQ(ReadLearnedList("TomTomDefinitions", "myTomTom"), QStringList({"alpha ONE"}));
}

TEST_F(DeviceDialogsTest, ListsSelectionLivesInOneListAndEmptyMovesBeep)
{
    TFormDeviceSelect2 lists(state, services);
    SelectNames(lists.ListBox1, {"zeta GO"});
    // Selecting in a second list clears the first, so a move or delete cannot act on a selection
    // in another list.
    SelectNames(lists.ListBox2, {"Phone"});
    EXPECT_TRUE(lists.ListBox1->selectedItems().isEmpty());
    lists.SpeedButton3->click(); // nothing selected among the Garmins
    EXPECT_TRUE(services.MainWindow->calls.contains("Beep()"));
    EXPECT_EQ(Texts(lists.ListBox4), QStringList());
}

TEST_F(DeviceDialogsTest, ListsDeleteAsksAndCancelWritesNothing)
{
    {
        TFormDeviceSelect2 lists(state, services);
        SelectNames(lists.ListBox1, {"zeta GO"});
        dialogs.expectMessage("remove the selection", MsgBox::IdNo);
        lists.DeleteSelected(lists.ListBox1);
        EXPECT_EQ(lists.ListBox1->count(), 2);
        dialogs.expectMessage("remove the selection", MsgBox::IdYes);
        lists.DeleteSelected(lists.ListBox1);
        EXPECT_EQ(Texts(lists.ListBox1), QStringList({"alpha ONE"}));
        lists.Button2->click(); // Cancel
    }
    // The order is still the unsorted one from SetUp. Storing would have sorted the names, so this
    // also shows that nothing was written.
    EXPECT_EQ(ReadLearnedList("TomTomDefinitions", "myTomTom"), QStringList({"zeta GO", "alpha ONE"}));
    EXPECT_TRUE(AnyLearnedDeviceList());
}

// --- Family switch

TEST_F(DeviceDialogsTest, SwitchAnswersThroughTheLabel)
{
    for (int mode : {0, 1}) {
        state.DefaultMode = mode;
        // -1 stands for "no answer". Both rows, 0 and 1, are real answers, so neither could serve
        // as the start value.
        state.lblSwitchMode.Tag = -1;
        TFormSwitch dialog(state, false);
        // The current mode is preselected, so confirming at once answers with the mode already in
        // use.
        EXPECT_EQ(dialog.ListBox1->currentRow(), mode);
        EXPECT_TRUE(dialog.Button1->isEnabled());
        dialog.Button1Click();
        EXPECT_EQ(state.lblSwitchMode.Tag, mode);
    }
    state.DefaultMode = 0;
    state.lblSwitchMode.Tag = -1;
    TFormSwitch dialog(state, false);
    // Without a selected row there is no answer to give, so the confirming button is disabled and
    // only the other one remains.
    dialog.ListBox1->clearSelection();
    EXPECT_FALSE(dialog.Button1->isEnabled());
    dialog.Button2->click();
    EXPECT_EQ(state.lblSwitchMode.Tag, -1);
}

TEST_F(DeviceDialogsTest, SwitchWordingAndPlace)
{
    TTOnly = 1;
    TFormSwitch dialog(state, true);
    // The global is needed only while the dialog is being built and is put back before a failing
    // check could matter to other tests.
    TTOnly = 0;
    EXPECT_EQ(dialog.ListBox1->item(1)->text(), "Device");
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The distance adds the horizontal and vertical offsets; 2 leaves room for a pixel of rounding
    // in each direction.
    EXPECT_LE((dialog.geometry().center() - centre).manhattanLength(), 2);
}

// --- Garmin app option

TEST(GarminAppAddress, Test)
{
    const struct
    {
        const char *address;
        bool ok;
    } cases[] = {{"a@b.cc", true}, {"a@b.c", false},    {"@b.cc", false},   {"ab.cc", false},
                 {"a@bcc", false}, {"a.b@cc.x", false}, {"a.b@c.de", true}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(GarminAppAddressOk(QString::fromLatin1(c.address)), c.ok) << c.address;
}

TEST_F(DeviceDialogsTest, GarminAppDialog)
{
    {
        WriteMyProfileString("Options", "UseGarminDrive", "");
        TFormGarminDrive app(state, services);
        EXPECT_FALSE(app.CheckBox1->isChecked()); // missing reads as 0 here
        EXPECT_FALSE(app.Edit1->isEnabled());
        EXPECT_EQ(app.Edit1->text(), "me@home.example");
        app.CheckBox1->setChecked(true);
        EXPECT_TRUE(app.Edit1->isEnabled());
        // Only one character follows the last dot, so the address is refused.
        app.Edit1->setText("x@y.z");
        app.Button1Click(); // refused: beep, stays
        EXPECT_EQ(state.SelectUseOfApp, 0);
        EXPECT_TRUE(services.MainWindow->calls.contains("Beep()"));
        // A refused address must not leave half an answer behind: the option is still unset too.
        EXPECT_EQ(GetMyProfileString("Options", "UseGarminDrive", ""), "");
        // The blanks are removed before the address is tested and stored.
        app.Edit1->setText("  rider@mail.example ");
        app.Button1Click();
        EXPECT_EQ(state.SelectUseOfApp, 1);
        EXPECT_EQ(GetMyProfileString("Email", "TO_Address", ""), "rider@mail.example");
        EXPECT_EQ(GetMyProfileString("Options", "UseGarminDrive", ""), "1");
    }
    {
        // Starts a second round on the values stored by the first: the option "1" now reads back
        // as a ticked box.
        state.SelectUseOfApp = 0;
        TFormGarminDrive app(state, services);
        EXPECT_TRUE(app.CheckBox1->isChecked());
        app.CheckBox1->setChecked(false);
        // With the app switched off the address is neither tested nor stored, so the previous one
        // is still there below.
        app.Edit1->setText("not an address");
        app.Button1Click();
        // 1 says that the dialog was confirmed, not that the app is used; the option itself holds
        // "0".
        EXPECT_EQ(state.SelectUseOfApp, 1);
        EXPECT_EQ(GetMyProfileString("Options", "UseGarminDrive", ""), "0");
        EXPECT_EQ(GetMyProfileString("Email", "TO_Address", ""), "rider@mail.example");
        app.Button3->click();
        EXPECT_TRUE(services.Online->calls.contains("ShowFormMailSettings()"));
    }
}

// The menu's own item gives the first button "OK"; another sender (the copy
// command) keeps "&Continue".
TEST_F(DeviceDialogsTest, GarminAppOptionButtonFollowsTheSender)
{
    // Lets the option find its menu item by name. Other names give null, so the item is the only
    // sender that can be recognised.
    class MenuWindow : public ServicesMainWindow
    {
    public:
        QAction item;
        QObject *Component(const QString &name) override
        {
            return name == u"M_TomTom_GarminDrive" ? &item : nullptr;
        }
    };
    auto window = std::make_unique<MenuWindow>();
    // Taken before the window is moved into the services. The object itself does not move, so the
    // pointer stays valid.
    QAction *menuItem = &window->item;
    services.MainWindow.replace(std::move(window));
    QObject copyCommand;
    for (const auto &[sender, caption] :
         {std::pair<QObject *, QString>{menuItem, "OK"}, {&copyCommand, "&Continue"}}) {
        QString shown;
        // The script runs in place of the user while the dialog is open. The caption is copied out
        // because the dialog no longer exists after the call.
        dialogs.expectModal("FormGarminDrive", [&shown](QObject *o) {
            shown = static_cast<TFormGarminDrive *>(o)->Button1->text();
            return 0;
        });
        ShowGarminAppOption(state, services, sender);
        EXPECT_EQ(shown, caption);
    }
}

TEST_F(DeviceDialogsTest, FromThePreferencesADialogSpeaksTheChosenLanguage)
{
    class Preferences : public ServicesPreferences
    {
    public:
        QString ChosenLanguage() override { return QStringLiteral("Deutsch"); }
    };
    services.Preferences.replace(std::make_unique<Preferences>());
    // The file is named after the chosen language. Its sections carry the dialogs' names and its
    // keys the controls' names.
    QFile file(PadDocCaption + "Deutsch.kxl");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FormGarminDrive]\r\nCheckBox1=&Garmin-App "
               "benutzen\r\n[FormDeviceSelect2]\r\nButton2=Abbrechen\r\n");
    // Closing writes the buffered text out, so the dialogs below find a complete file.
    file.close();
    // A dialog may use the chosen language for itself only. These two globals must be unchanged
    // afterwards, or the rest of the program would switch language before the preferences are
    // confirmed.
    const QString taal = Taal, taalBestand = TaalBestand;
    for (int open : {0, 1}) {
        // 1 means that the preferences are open. Only then does their chosen language count; with
        // 0 the texts stay English.
        state.BezigMetVoorkeuren = quint8(open);
        {
            TFormGarminDrive app(state, services);
            TFormDeviceSelect2 lists(state, services);
            EXPECT_EQ(app.CheckBox1->text(),
                      open ? "&Garmin-App benutzen" : "&Use the Garmin app to send routes");
            EXPECT_EQ(lists.Button2->text(), open ? "Abbrechen" : "Cancel");
        }
        EXPECT_EQ(Taal, taal);
        EXPECT_EQ(TaalBestand, taalBestand);
    }
    state.BezigMetVoorkeuren = 0;
}

// --- Wizard

// The navigator and devices services the wizard asks.
class WizardNavigator : public ServicesNavigator
{
public:
    explicit WizardNavigator(FormVexaState &state) : state_(state) {}
    // What the device search answers. The tests use a drive such as "E:", the words "NAV", "N4A"
    // and "PDA", or an empty text for nothing found.
    QString token;
    QStringList garmins, garminNames, riders;
    int garminMode = 0;
    QString ZoekTomTom(bool a, bool b, bool c, bool d, bool e) override
    {
        record("ZoekTomTom", a, b, c, d, e);
        return token;
    }
    bool IsGarminAttached() override
    {
        // Records the flag as it is during the call. The wizard sets it only around the search, so
        // looking at it afterwards would not show that it was on.
        record("IsGarminAttached", int(state_.FindAnyWpdDevice));
        // The result reaches the wizard through the form state; the return value only says whether
        // there is a device at all.
        state_.myGarmins = garmins;
        state_.myGarminNames = garminNames;
        return !garmins.isEmpty();
    }
    QStringList WPD_IsWPDattached(int kind) override
    {
        // Only a question about this one kind gets the prepared riders. They are empty by default,
        // so a test without riders has none attached.
        return kind == WPD_TOMTOM_RIDER_400 ? riders : QStringList();
    }
    int CurrentGarminMode() override { return garminMode; }

private:
    FormVexaState &state_;
};

// Plays the login and device dialogs as if they were shown and closed. Their answers are passed on
// in the form state: LoginCheck for the login, startUsingMyDrive for the device.
class WizardDevices : public ServicesDevices
{
public:
    explicit WizardDevices(FormVexaState &state) : state_(state) {}
    bool login = true, device = true;
    void ShowFormNavCloud(bool independent) override
    {
        record("ShowFormNavCloud", independent);
        state_.LoginCheck = login ? 1 : 0;
    }
    void ShowFormDevice() override
    {
        record("ShowFormDevice");
        state_.startUsingMyDrive = device ? 1 : 0;
        // Leaves a mark in the settings, so a test can see whether the wizard keeps or changes it.
        WriteMyProfileString("Main", "Nav4Only", "1");
    }

private:
    FormVexaState &state_;
};

// Puts the two scripted services in place of the plain ones and keeps pointers to them, so a test
// can set their answers and read their calls.
class WizardTest : public DeviceDialogsTest
{
protected:
    void SetUp() override
    {
        // Comes first because it resets the settings and lists on which the wizard's preselection
        // depends.
        DeviceDialogsTest::SetUp();
        auto n = std::make_unique<WizardNavigator>(state);
        // The services own the object after the move. The pointer is valid only as long as no test
        // replaces this service again.
        nav = n.get();
        services.Navigator.replace(std::move(n));
        auto d = std::make_unique<WizardDevices>(state);
        devices = d.get();
        services.Devices.replace(std::move(d));
        state.lblInternetPagina.Caption = QStringLiteral("http://127.0.0.1:9/");
    }

    // Builds a wizard whose network functions are replaced. It reads its preselection from the
    // settings and state while being built, so a test has to set these before calling this.
    std::unique_ptr<TFormDeviceSelect> Wizard()
    {
        auto wizard = std::make_unique<TFormDeviceSelect>(state, services);
        // An address answers only if the test has listed it, so by default the sounds folder is
        // silent.
        wizard->layers.urlValid = [this](const QString &address) { return answering.contains(address); };
        wizard->layers.fetch = [this](const QString &address, const QString &local) {
            fetched << address;
            // The part after the last slash is the key, so the server and folder do not matter
            // here; the full address is kept in fetched for checking.
            const QString text = lists.value(address.section(u'/', -1));
            // A name that is not in the hash gives a null string, which counts as a failed
            // download. An empty but listed text would still produce a file.
            if (text.isNull())
                return false;
            QFile file(local);
            return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
        };
        return wizard;
    }
    // To the options page of the brand (1 TomTom, 2 Garmin, 3 other).
    void ToOptions(TFormDeviceSelect &w, int brand)
    {
        // Leads from page 0 to the brand page. The brand is chosen there, since the options page
        // depends on it.
        w.btnContinueClick();
        (brand == 1 ? w.RadioButton1 : brand == 2 ? w.RadioButton2 : w.RadioButton3)->setChecked(true);
        w.btnContinueClick();
        // On failure this returns from the helper only; the calling test continues.
        ASSERT_EQ(w.page(), 2);
    }
    // The device type serves as the sign that the wizard was completed, as an abandoned run leaves
    // it empty.
    bool Stored() const { return GetMyProfileString("Device", "Type", "") != u""; }

    WizardNavigator *nav = nullptr;
    WizardDevices *devices = nullptr;
    QStringList answering, fetched;
    QHash<QString, QString> lists; // file name -> text the server serves
};

TEST_F(WizardTest, CancelStoresOnlyTheSelectedMark)
{
    services.MainWindow.replace(std::make_unique<ServicesMainWindow>());
    dialogs.expectModal("FormDeviceSelect", [](QObject *o) {
        auto *w = static_cast<TFormDeviceSelect *>(o);
        w->btnContinueClick(); // to the brand page
        // In this dialog Button1 is Cancel, whereas in the other device dialogs it confirms.
        w->Button1->click();
        return w->result();
    });
    ShowDeviceWizard(state, services);
    // The mark that the wizard was shown is stored even after Cancel; the type, the mode and the
    // next window are left alone.
    EXPECT_EQ(GetMyProfileString("Device", "Selected", ""), "1");
    EXPECT_FALSE(Stored());
    EXPECT_EQ(GetMyProfileString("Options", "DefaultMode", ""), "");
    EXPECT_EQ(state.ShowNextDevWin, 0);
    EXPECT_EQ(services.MainWindow->calls, QStringList({"M_File_SwitchClick(FormDeviceSelect)"}));
}

// Return, as the user presses it in the shown wizard, goes forward page by
// page: the forward button is the one Return presses, not Cancel.
TEST_F(WizardTest, ReturnGoesForward)
{
    services.MainWindow.replace(std::make_unique<ServicesMainWindow>());
    QList<int> pages;
    dialogs.expectModal("FormDeviceSelect", [&pages](QObject *o) {
        auto *w = static_cast<TFormDeviceSelect *>(o);
        w->show();
        // A key press is handled by the active window only, so the test waits for that, for at
        // most 30 seconds.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 30000));
        // Stops early if a press has closed the wizard, as it would if Return pressed Cancel.
        for (int press = 0; press < 2 && w->isVisible(); ++press) {
            // Sent to the window, not to a button, so the wizard itself decides which button
            // Return presses.
            QTest::keyClick(w->windowHandle(), Qt::Key_Return);
            pages << w->page();
        }
        // Taken before the click on Cancel, which ends the dialog and sets a result of its own.
        const int result = w->result();
        w->Button1->click();
        return result;
    });
    ShowDeviceWizard(state, services);
    EXPECT_EQ(pages, QList<int>({1, 2}));
}

TEST_F(WizardTest, MyDriveChosenWithAHomeDeviceAsksAndStaysOnNo)
{
    // A drive as answer means a device that works with TomTom HOME, which contradicts the MyDrive
    // option chosen below.
    nav->token = "E:";
    auto w = Wizard();
    ToOptions(*w, 1);
    w->RadioButtonTomTom1->setChecked(true);
    dialogs.expectMessage("Connect your TomTom", MsgBox::IdYes).expectMessage("TomTom HOME", MsgBox::IdNo);
    w->btnContinueClick();
    EXPECT_FALSE(Stored());
    // After No the wizard stays usable, so the same button can be pressed again with another
    // answer.
    EXPECT_TRUE(w->btnContinue->isEnabled());
    EXPECT_EQ(nav->calls, QStringList({"ZoekTomTom(true, false, true, false, false)"}));
    // Yes switches to HOME and stores the drive kind.
    dialogs.expectMessage("Connect your TomTom", MsgBox::IdYes)
        .expectMessage("TomTom HOME", MsgBox::IdYes)
        .expectMessage("right format", MsgBox::IdOk);
    w->btnContinueClick();
    EXPECT_TRUE(w->RadioButtonTomTom2->isChecked());
    // 4 is the kind for a device found as a drive; the cloud test stores 1 and the network
    // navigator 3.
    EXPECT_EQ(GetMyProfileString("Device", "TypeTomTom", ""), "4");
    EXPECT_EQ(GetMyProfileString("Main", "Nav4Only", ""), "0");
    EXPECT_EQ(state.ShowNextDevWin, 1);
}

TEST_F(WizardTest, SilentSoundsFolderMakesACloudDevice)
{
    // "NAV" alone is not enough for a network navigator. Its sounds folder is asked next, and
    // nothing is listed as answering here.
    nav->token = "NAV";
    auto w = Wizard();
    ToOptions(*w, 1);
    w->RadioButtonTomTom3->setChecked(true);
    dialogs.expectMessage("Connect your TomTom", MsgBox::IdYes).expectMessage("right format", MsgBox::IdOk);
    w->btnContinueClick();
    // The wizard changes the user's choice by itself, from the third option to the first.
    EXPECT_TRUE(w->RadioButtonTomTom1->isChecked());
    // The login comes first, and the device dialog follows only once the login has been confirmed.
    EXPECT_EQ(devices->calls, QStringList({"ShowFormNavCloud(false)", "ShowFormDevice()"}));
    EXPECT_EQ(GetMyProfileString("Device", "TypeTomTom", ""), "1");
    EXPECT_EQ(GetMyProfileString("Device", "Type", ""), "1");
    EXPECT_EQ(GetMyProfileString("Main", "Nav3Found", ""), "");
}

TEST_F(WizardTest, AnsweringSoundsFolderKeepsTheNetworkNavigator)
{
    nav->token = "NAV";
    // The address must be equal to the one the wizard asks for, including the slash at the end.
    answering << NavigatorAddress() + "/personal/sounds/";
    auto w = Wizard();
    ToOptions(*w, 1);
    w->RadioButtonTomTom3->setChecked(true);
    dialogs.expectMessage("Connect your TomTom", MsgBox::IdYes).expectMessage("right format", MsgBox::IdOk);
    w->btnContinueClick();
    EXPECT_EQ(GetMyProfileString("Device", "TypeTomTom", ""), "3");
    // This mark is set only when the folder answered; in the silent case it stays empty.
    EXPECT_EQ(GetMyProfileString("Main", "Nav3Found", ""), "1");
    EXPECT_TRUE(devices->calls.isEmpty());
}

TEST_F(WizardTest, AFolderPlayingTheNavigatorAnswersForItsSoundsFolder)
{
    QTemporaryDir navigator;
    QDir().mkpath(navigator.filePath("personal/sounds"));
    // The answer now has to come from this folder, because the answering list is still empty. The
    // backend is global and is reset before the temporary folder disappears.
    SetNavigatorBackend(MakeFolderNavigator(navigator.path()));
    nav->token = "NAV";
    auto w = Wizard();
    ToOptions(*w, 1);
    w->RadioButtonTomTom3->setChecked(true);
    dialogs.expectMessage("Connect your TomTom", MsgBox::IdYes).expectMessage("right format", MsgBox::IdOk);
    w->btnContinueClick();
    SetNavigatorBackend(nullptr);
    EXPECT_EQ(GetMyProfileString("Device", "TypeTomTom", ""), "3");
    EXPECT_TRUE(devices->calls.isEmpty());
}

TEST_F(WizardTest, CloudDialogsUnconfirmedStoreNothing)
{
    nav->token = "N4A";
    // The login still succeeds, so it is the second of the two cloud dialogs that stops the
    // wizard.
    devices->device = false;
    auto w = Wizard();
    ToOptions(*w, 1);
    w->RadioButtonTomTom1->setChecked(true);
    dialogs.expectMessage("Connect your TomTom", MsgBox::IdYes);
    w->btnContinueClick();
    EXPECT_FALSE(Stored());
    EXPECT_EQ(state.ShowNextDevWin, 0);
}

TEST_F(WizardTest, HandheldOnlyOrNothingIsNotFound)
{
    // A handheld alone is treated like no device at all: the same message appears and nothing is
    // stored.
    for (const char *token : {"PDA", ""}) {
        nav->token = QString::fromLatin1(token);
        auto w = Wizard();
        ToOptions(*w, 1);
        w->RadioButtonTomTom3->setChecked(true);
        dialogs.expectMessage("Connect your TomTom", MsgBox::IdYes)
            .expectMessage("cannot be found", MsgBox::IdOk);
        w->btnContinueClick();
        EXPECT_FALSE(Stored()) << token;
    }
}

TEST_F(WizardTest, NoOptionSelected)
{
    auto w = Wizard();
    ToOptions(*w, 1);
    EXPECT_FALSE(w->RadioButtonTomTom1->isChecked() || w->RadioButtonTomTom2->isChecked() ||
                 w->RadioButtonTomTom3->isChecked());
    dialogs.expectMessage("Select an option", MsgBox::IdOk);
    w->btnContinueClick();
    // Without an option the wizard must not start searching, nor ask for a device to be connected.
    EXPECT_TRUE(nav->calls.isEmpty());
}

TEST_F(WizardTest, TwoGarminsAreRefused)
{
    nav->garmins = {"E:", "F:"};
    nav->garminNames = {"zumo XT", "DriveSmart 65"};
    auto w = Wizard();
    ToOptions(*w, 2);
    EXPECT_TRUE(w->RadioButtonGarmin2->isChecked());
    dialogs.expectMessage("Connect your Garmin", MsgBox::IdYes)
        .expectMessage("more than one Garmin", MsgBox::IdOk);
    w->btnContinueClick();
    // The 1 is the flag during the search, and the check below shows it back at 0 although the
    // devices were refused.
    EXPECT_EQ(nav->calls, QStringList({"IsGarminAttached(1)"}));
    EXPECT_EQ(state.FindAnyWpdDevice, 0);
    EXPECT_FALSE(Stored());
}

TEST_F(WizardTest, NameOnlyInTheSecondListLeadsToTheAppDialog)
{
    nav->garmins = {"E:"};
    nav->garminNames = {"zumo 396"};
    lists["GarminDriveAppCompatible.txt"] = "DriveSmart 65\r\n";
    // The name is missing from the first list and stands here in capitals, so the match needs the
    // second list and must ignore letter case.
    lists["GarminSmartPhoneLinkAppCompatible.txt"] = "zumo 595\r\nZUMO 396\r\n";
    auto w = Wizard();
    ToOptions(*w, 2);
    // Not the app option: the match in the list is what leads to the app dialog and makes the
    // wizard select the first option below.
    w->RadioButtonGarmin3->setChecked(true);
    dialogs.expectMessage("Connect your Garmin", MsgBox::IdYes)
        .expectModal("FormGarminDrive",
                     [](QObject *o) {
                         auto *app = static_cast<TFormGarminDrive *>(o);
                         EXPECT_EQ(app->Button1->text(), "OK");
                         app->CheckBox1->setChecked(true);
                         app->Edit1->setText("rider@mail.example");
                         app->Button1Click();
                         // The result tells the wizard that the dialog was confirmed; Button1Click
                         // has set it just before.
                         return app->result();
                     })
        .expectMessage("right format", MsgBox::IdOk);
    w->btnContinueClick();
    EXPECT_TRUE(w->RadioButtonGarmin1->isChecked());
    EXPECT_EQ(GetMyProfileString("Device", "Type", ""), "2");
    // 2 is the kind for sending through the app. Refusing the app and taking the cable stores 1,
    // as the next test shows.
    EXPECT_EQ(GetMyProfileString("Device", "TypeGarmin", ""), "2");
    EXPECT_EQ(GetMyProfileString("Options", "DefaultMode", ""), "1");
    EXPECT_TRUE(QFile::exists(PadDocCaption + "GarminComp2.txt"));
    // The first list is asked for first. The address is the page from SetUp followed by the garmin
    // folder and the file name.
    EXPECT_EQ(fetched.value(0), "http://127.0.0.1:9/garmin/GarminDriveAppCompatible.txt");
}

TEST_F(WizardTest, AppSwitchedOffAsksQ48)
{
    nav->garmins = {"E:"};
    nav->garminNames = {"DriveSmart 65"};
    lists["GarminDriveAppCompatible.txt"] = "DriveSmart 65\r\n";
    auto w = Wizard();
    ToOptions(*w, 2);
    w->RadioButtonGarmin1->setChecked(true);
    dialogs.expectMessage("Connect your Garmin", MsgBox::IdYes)
        .expectModal("FormGarminDrive",
                     [](QObject *o) {
                         auto *app = static_cast<TFormGarminDrive *>(o);
                         // No address has to be filled in, since the dialog tests it only while
                         // the box is ticked.
                         app->CheckBox1->setChecked(false);
                         app->Button1Click();
                         return app->result();
                     })
        .expectMessage("use a USB cable instead", MsgBox::IdYes)
        .expectMessage("right format", MsgBox::IdOk);
    w->btnContinueClick();
    // The Yes to the cable question replaces the app kind, although the app option had been
    // chosen.
    EXPECT_EQ(GetMyProfileString("Device", "TypeGarmin", ""), "1");
    EXPECT_EQ(GetMyProfileString("Options", "UseGarminDrive", ""), "0");
}

TEST_F(WizardTest, EmptyGarminNameIsNeverListed)
{
    // An empty text is contained in any other, so without a rule of its own a nameless device
    // would match every list. A name of blanks only counts as empty too.
    EXPECT_FALSE(GarminNameListed("", "anything at all"));
    EXPECT_FALSE(GarminNameListed("  ", "a  b"));
    // The name may be part of a longer line, and letter case is ignored.
    EXPECT_TRUE(GarminNameListed("Zumo XT", "garmin zumo xt2"));
}

TEST_F(WizardTest, BrandPreselection)
{
    // Two hints are given at once, and this one wins over the Garmin mode. Once it is cleared the
    // Garmin mode decides, and a stored type of 1 overrules that in turn. A new wizard is built
    // for each check because the brand is selected on building.
    state.lblInterphone.Tag = 1;
    nav->garminMode = 1;
    EXPECT_TRUE(Wizard()->RadioButton3->isChecked());
    state.lblInterphone.Tag = 0;
    EXPECT_TRUE(Wizard()->RadioButton2->isChecked());
    WriteMyProfileString("Device", "Type", "1");
    EXPECT_TRUE(Wizard()->RadioButton1->isChecked());
}

TEST_F(WizardTest, OtherDeviceAndBack)
{
    auto w = Wizard();
    ToOptions(*w, 3);
    // Another device has no options to choose from, so this page is the last one and its button
    // finishes.
    EXPECT_EQ(w->btnContinue->text(), "&Done");
    w->btnBackClick();
    EXPECT_EQ(w->page(), 1);
    EXPECT_EQ(w->btnContinue->text(), "&Continue >");
    // The brand is still selected after going back, so two presses are enough: one to the options
    // page and one to finish.
    w->btnContinueClick();
    w->btnContinueClick();
    EXPECT_EQ(GetMyProfileString("Device", "Type", ""), "3");
    // Only the Garmin run stores mode 1; another device gets 0.
    EXPECT_EQ(GetMyProfileString("Options", "DefaultMode", ""), "0");
    EXPECT_EQ(state.ShowNextDevWin, 1);
}

// Each page of the shown wizard, reached with its buttons, has room for all
// its lines: no text is cut off at the foot of its line.
TEST_F(WizardTest, EveryPageHasRoomForItsLines)
{
    for (const int brand : {1, 2, 3}) {
        SCOPED_TRACE(brand);
        auto w = Wizard();
        // Sizes and visibility mean something only after the wizard is shown, so this test uses
        // real mouse clicks.
        w->show();
        QTest::mouseClick(w->btnContinue, Qt::LeftButton);
        QTest::mouseClick(brand == 1   ? w->RadioButton1
                          : brand == 2 ? w->RadioButton2
                                       : w->RadioButton3,
                          Qt::LeftButton);
        QTest::mouseClick(w->btnContinue, Qt::LeftButton);
        ASSERT_EQ(w->page(), 2);
        // Lets the page that just appeared be laid out before its lines are measured.
        QCoreApplication::processEvents();
        for (QWidget *line : w->findChildren<QWidget *>()) {
            // The search also finds lines on pages that are hidden at the moment. Those have no
            // valid size yet and are measured in their own pass.
            if (!line->isVisible() || !(qobject_cast<QLabel *>(line) || qobject_cast<QRadioButton *>(line)))
                continue;
            // A wrapped line needs more height the narrower it is, so its height is asked for at
            // the actual width; the size hint serves for the others.
            const int needed =
                line->hasHeightForWidth() ? line->heightForWidth(line->width()) : line->sizeHint().height();
            EXPECT_GE(line->height(), needed)
                << (qobject_cast<QLabel *>(line) ? qobject_cast<QLabel *>(line)->text().toStdString()
                                                 : qobject_cast<QRadioButton *>(line)->text().toStdString());
        }
    }
}

TEST_F(WizardTest, MenuTagOpensOnTheBrandPage)
{
    class Window : public ServicesMainWindow
    {
    public:
        QAction item;
        QObject *Component(const QString &name) override
        {
            return name == u"M_TomTom_DeviceSelect" ? &item : nullptr;
        }
    };
    auto window = std::make_unique<Window>();
    // The tag names the brand to open with: 2 is Garmin, so the wizard skips its first page and
    // selects the second button.
    SetTag(&window->item, 2);
    QAction *item = &window->item;
    services.MainWindow.replace(std::move(window));
    dialogs.expectModal("FormDeviceSelect", [](QObject *o) {
        auto *w = static_cast<TFormDeviceSelect *>(o);
        EXPECT_EQ(w->page(), 1);
        EXPECT_TRUE(w->RadioButton2->isChecked());
        w->reject();
        return 0;
    });
    ShowDeviceWizard(state, services);
    // The tag counts for one opening only; if it stayed, the menu item would skip the first page
    // the next time too.
    EXPECT_EQ(TagOf(item), 0);
}

} // namespace

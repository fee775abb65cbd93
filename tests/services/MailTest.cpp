// The mail routes without a mail server: the address test, the "mailto:"
// link, the hand-over to the user's mail program (a recording xdg-email on
// PATH), the route choice, the e-mail preferences and the mail dialog
// offscreen.
#include "RegisteredOnline.h"
#include "MailCommands.h"
#include "Mail.h"
#include "ui/FormMail.h"
#include "ui/FormMailSettings.h"
#include "ui/FormRecommendation.h"

#include "FormVexaState.h"
#include "MyMail.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Language.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHome.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(MailAddressTest, TheThreeStepTest)
{
    const struct
    {
        const char *address;
        bool passes;
    } cases[] = {
        {"a@b.cd", true},         {"  a@b.cd  ", true},   {"@b.cd", false},        {"ab.cd", false},
        {"a@bcd", false},         {"a@b.c", false},       {"a@b.c.de", true},     {"a@b.cd.e", true},
        {"first.last@b.cd", true}, {"", false},           {"a@.cd", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PassesAddressTest(c.address), c.passes) << c.address;
}

// The copy address of a mail to the makers must be one address: the
// three-step test lets addresses run together or blanks pass.
TEST(MailAddressTest, OneAddressForTheCopy)
{
    // Blanks around the address are accepted, blanks inside it are not. a@.cd passes the looser
    // test above but fails here, since every part of the host name needs a proper form: not empty,
    // no hyphen in front, no underscore.
    const struct
    {
        const char *address;
        bool valid;
    } cases[] = {
        {" first.last+tag@mail.example.org ", true},
        {"a@b-c.de", true},
        {"rider@example.comrider@example.com", false},
        {"a@b.cd, c@d.ef", false},
        {"my name@b.cd", false},
        {"a@.cd", false},
        {"a@b..cd", false},
        {"a@-b.cd", false},
        {"a@b.c", false},
        {"<a@b.cd>", false},
        {"a@b_c.de", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsMailAddress(c.address), c.valid) << c.address;
}

TEST(MailToLinkTest, SubjectAndBodyArePercentEncoded)
{
    const struct
    {
        const char *text, *encoded;
    } cases[] = {
        {" ", "%20"}, {"\r", "%0D"}, {"\n", "%0A"}, {"\t", "%09"}, {"&", "%26"},
        {"?", "%3F"}, {"#", "%23"},  {"%", "%25"},  {"Ä", "%C3%84"}, {"line1\r\nline2", "line1%0D%0Aline2"},
    };
    for (const auto &c : cases) {
        // The same text serves as subject and body. One arg() call fills both %1 marks in a single
        // pass, so the percent signs of the inserted text are not taken for further marks.
        EXPECT_EQ(MailToLink("a@b.cd", QString::fromUtf8(c.text), QString::fromUtf8(c.text)),
                  QString("mailto:a@b.cd?subject=%1&body=%1").arg(c.encoded))
            << c.text;
    }
    // In the address "@" and "," stay, so several recipients are possible, but "?" and "=" are
    // encoded and cannot begin a header of their own.
    EXPECT_EQ(MailToLink("a@b.cd,c@d.ef?cc=x", "", ""), "mailto:a@b.cd,c@d.ef%3Fcc%3Dx?subject=&body=");
}

// The text of a mail carrying a file from the language file of TaalBestand:
// its place holders take the values in one pass; a text cut before the first
// of them (earlier English files) gives the whole default; a translator's
// text without them is taken whole.
TEST(FileMailTextTest, PlaceHoldersCutTextsAndWholeTranslations)
{
    QTemporaryDir folder(TestHome() + "/mailtext-XXXXXX");
    // The slash belongs to the value, because file names are put directly behind it, as in the
    // QFile below.
    PadDocCaption = folder.path() + "/";
    TaalBestand = "Test";
    const QString english = "A POI File.\r\n\r\nGet Vexa (available from %1).\r\n\r\nHave a nice ride!";
    // In the third row the site's name itself contains "%2". One pass leaves it alone, and "%3"
    // stays too because only one value is given. In the last row the translation has no mark, so
    // the site passed in is not used at all.
    const struct
    {
        const char *line; // S13_ in the language file; null: none
        const char *site;
        const char *text;
    } cases[] = {
        {nullptr, "www.vexa.example", "A POI File.\r\n\r\nGet Vexa (available from www.vexa.example).\r\n\r\n"
                                      "Have a nice ride!"},
        {"A POI File.____Get Vexa (available from ", "www.vexa.example",
         "A POI File.\r\n\r\nGet Vexa (available from www.vexa.example).\r\n\r\nHave a nice ride!"},
        {"Een POI-bestand (Vexa: %1, %3).", "w%2w", "Een POI-bestand (Vexa: w%2w, %3)."},
        {"Een POI-bestand, Vexa via www.vexa.example.", "www.other.example",
         "Een POI-bestand, Vexa via www.vexa.example."},
    };
    for (const auto &c : cases) {
        // Opened with Truncate, so a row without an S13_ line does not find the one of the row
        // before.
        QFile file(PadDocCaption + "Test.kxl");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The three bytes are the UTF-8 byte order mark, followed by the section that holds the
        // texts.
        file.write("\xEF\xBB\xBF[Strings]\r\n");
        if (c.line)
            file.write("S13_=" + QByteArray(c.line) + "\r\n");
        // Closed before the language is activated, or the text could still sit in the buffer when
        // the file is read.
        file.close();
        ActivateLanguage(TaalBestand);
        EXPECT_EQ(FileMailText("S13_", english, {c.site}), QString::fromUtf8(c.text)) << (c.line ? c.line : "none");
    }
    // The language text and both names are globals and would otherwise carry this test's language
    // into later ones.
    myLanguageContent.clear();
    TaalBestand.clear();
    PadDocCaption.clear();
}

// Gives each test default settings, its own folder and the registered services. The folder is a
// member and so exists before the constructor's body uses its path.
class MailFixture : public ::testing::Test
{
protected:
    MailFixture()
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = folder.path() + "/";
    }
    // The global path points into the folder, which is deleted with this fixture.
    ~MailFixture() override { PadDocCaption.clear(); }

    QTemporaryDir folder{TestHome() + "/mail-XXXXXX"};
    FormVexaState state;
    Services services;
    HelpAndOnlineServices &online = Registered(state, services);
    ScriptedDialogs dialogs;
};

// A recording xdg-email first on PATH: it writes its arguments, one a line
// (NUL-separated), and ends with VEXA_TEST_EXIT, or never.
class MailProgramTest : public MailFixture
{
protected:
    // The order matters in two places: the bin folder must exist before Stub writes into it, and
    // the old PATH is saved before it is changed.
    void SetUp() override
    {
        QDir(folder.path()).mkdir("bin");
        // Each argument ends with a NUL because a mail body can itself contain line breaks. The
        // quoted "$@" keeps blanks inside one argument, and ":-0" gives exit code 0 when the
        // variable is unset or empty.
        Stub("for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$VEXA_TEST_ARGV\"\nexit ${VEXA_TEST_EXIT:-0}\n");
        path = qgetenv("PATH");
        // The stub's folder stands in front, so it is found before an xdg-email installed on the
        // machine.
        qputenv("PATH", (folder.path() + "/bin:").toUtf8() + path);
        qputenv("VEXA_TEST_ARGV", (folder.path() + "/argv").toUtf8());
        // Chooses the user's mail program, so that no test in this class is asked for the route
        // unless it resets this setting.
        WriteMyProfileString("Email", "Program", "1");
        // xdg-email is waited for as long as the program waits (30 s), which
        // only a fault reaches; the test of a program that hangs shortens it.
        WriteMyProfileString("Email", "ProgramSeconds", "");
    }
    // The environment belongs to the whole process, so the PATH and the exit code would reach
    // later tests.
    void TearDown() override
    {
        qputenv("PATH", path);
        qunsetenv("VEXA_TEST_EXIT");
    }
    // Writes the script afresh, so a second call replaces the first one. The file has to be
    // executable, and it is closed on return, before anything starts it: Linux refuses to run a
    // file that is still open for writing.
    void Stub(const QByteArray &script)
    {
        QFile stub(folder.path() + "/bin/xdg-email");
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\n" + script);
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Reads back what the stub was given. A missing record means that the program was not started,
    // which the tests tell apart from a start without arguments.
    QStringList Arguments() const
    {
        QFile file(folder.path() + "/argv");
        if (!file.open(QIODevice::ReadOnly))
            return {"<not run>"};
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
        // The NUL behind the last argument makes split() return one empty item too many: "a", NUL,
        // "b", NUL gives a, b and an empty text.
        arguments.removeLast();
        return arguments;
    }
    QByteArray path;
};

TEST_F(MailProgramTest, TheMailListBecomesXdgEmailsArguments)
{
    // The list's entries become options, with the recipients moved from the front to the end. They
    // stay one argument, as does the file name with a blank in it.
    ASSERT_TRUE(online.SendEMail(nullptr, {"to=a@b.cd, Ann <c@d.ef>", "subject=Ä trip", "body=line1\r\nline2",
                                           "attachment0=/tmp/x y.itn", "attachment1=/tmp/b.bmp"}));
    EXPECT_EQ(Arguments(), (QStringList{"--utf8", "--subject", "Ä trip", "--body", "line1\r\nline2", "--attach",
                                        "/tmp/x y.itn", "--attach", "/tmp/b.bmp", "a@b.cd, Ann <c@d.ef>"}));
}

TEST_F(MailProgramTest, AnEmptyFirstAttachmentAttachesNothing)
{
    // An empty attachment0 ends the attachments, so the file named in attachment1 is not sent
    // either.
    ASSERT_TRUE(online.SendEMail(nullptr, {"to=a@b.cd", "subject=s", "body=b", "attachment0=", "attachment1=/x"}));
    EXPECT_EQ(Arguments(), (QStringList{"--utf8", "--subject", "s", "--body", "b", "a@b.cd"}));
}

TEST_F(MailProgramTest, AFailingOrHangingMailProgramGivesFalse)
{
    // A non-zero exit code counts as a mail that was not taken.
    qputenv("VEXA_TEST_EXIT", "3");
    EXPECT_FALSE(online.SendEMail(nullptr, {"to=a@b.cd", "subject=s", "body=b"}));
    // With exec the shell becomes the sleep, so the process that was started is the one that
    // hangs, and stopping it leaves no child running.
    Stub("exec sleep 600\n");
    // One second, or the call would wait for the full default time. The empty value afterwards
    // brings the default back.
    WriteMyProfileString("Email", "ProgramSeconds", "1");
    EXPECT_FALSE(online.SendEMail(nullptr, {"to=a@b.cd", "subject=s", "body=b"}));
    WriteMyProfileString("Email", "ProgramSeconds", "");
    // An address that xdg-email would read as an option is not handed over.
    Stub("exit 0\n");
    // This stub would succeed whatever it is given, so the false can only come from refusing the
    // address before the program is started.
    EXPECT_FALSE(online.SendEMail(nullptr, {"to=--help", "subject=s", "body=b"}));
}

TEST_F(MailProgramTest, TheRouteChosenInThePreferencesIsTaken)
{
    // With "0" no route is chosen yet, so sending must first open the preferences. The choice made
    // there is stored as "1" and used for this same mail.
    WriteMyProfileString("Email", "Program", "0");
    dialogs.expectModal("FormMailSettings", [](QObject *window) {
        auto *form = static_cast<TFormMailSettings *>(window);
        EXPECT_TRUE(form->RadioButton1->isChecked());
        form->RadioButton1->setChecked(true);
        form->Button1->click();
        return form->result();
    });
    TMyMail mail;
    mail.Recipients = "a@b.cd";
    mail.Subject = "s";
    mail.Body = "b";
    // The empty value adds no attachment, so the expected arguments hold a single "--attach".
    mail.AddFile = {"", "/tmp/r.itn"};
    EXPECT_EQ(online.SendMyMail(mail), 1);
    EXPECT_EQ(GetMyProfileString("Email", "Program", ""), "1");
    EXPECT_EQ(Arguments(), (QStringList{"--utf8", "--subject", "s", "--body", "b", "--attach", "/tmp/r.itn", "a@b.cd"}));
}

TEST_F(MailProgramTest, ATipSuggestionGoesToTheMakersOrTellsWhyNot)
{
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    state.myLatLng = "52.5,4.5";
    // The rows are a mail that is taken, a mail program that fails with code 3, and makers without
    // an address. In the last two the user is told and the window stays open.
    const struct
    {
        const char *makers, *exit;
        const char *told; // nullptr: nothing
        bool sent;        // the window closes
    } cases[] = {
        {"makers@vexa.example", "0", nullptr, true},
        {"makers@vexa.example", "3", "Your mail program could not take this e-mail", false},
        {"", "0", "The address of the Vexa makers is not known", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.makers) + " " + c.exit);
        state.MailToMe = c.makers;
        qputenv("VEXA_TEST_EXIT", c.exit);
        // The record of the row before would otherwise be read again, and the last row could not
        // show that nothing was started.
        QFile::remove(folder.path() + "/argv");
        TFormRecommendation window(state, services);
        window.ShowSuggestionAt(QPoint(0, 0), state.myLatLng);
        window.Memo3->setPlainText("Good food, friendly");
        window.Edit1->setText("Restaurant");
        window.Edit2->setText("De Zon");
        window.Edit3->setText("https://zon.example");
        window.Edit4->setText("https://zon.example/book");
        // This message comes in every row, before the one about a failure.
        dialogs.expectMessage("32x32", MsgBox::IdOk);
        if (c.told)
            dialogs.expectMessage(c.told, MsgBox::IdOk);
        window.Button7Click();
        EXPECT_EQ(window.result() == QDialog::Accepted, c.sent);
        EXPECT_EQ(window.Memo3->toPlainText(), "Good food, friendly") << "the text stays for another try";
        const QStringList arguments = Arguments();
        if (!*c.makers) {
            EXPECT_EQ(arguments, QStringList{"<not run>"});
            continue;
        }
        // Stops before the indexes below: "--utf8", subject and body with their options, and the
        // address make six, with the body at 4 and the address at 5.
        ASSERT_EQ(arguments.size(), 6);
        EXPECT_EQ(arguments.mid(0, 3), (QStringList{"--utf8", "--subject", "Suggestion for New Vexa Tip"}));
        EXPECT_TRUE(arguments[4].endsWith("Good food, friendly")) << arguments[4].toStdString();
        EXPECT_EQ(arguments[5], "makers@vexa.example");
    }
}

TEST_F(MailProgramTest, ARouteFileGoesToTheGarminAppAddress)
{
    const QString file = folder.filePath("Tour.gpx");
    // Opening creates the file, and the temporary QFile closes it again at once. An empty file is
    // enough, as only its name is passed on.
    QFile(file).open(QIODevice::WriteOnly);
    // The file exists here, so the false comes from the missing document. The next false, further
    // down, is the other way round: a document is open but the file is missing.
    EXPECT_FALSE(online.CopyFile2GarminDrive(file)) << "no document is open";
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    WriteMyProfileString("Email", "TO_Address", "app@phone.example");
    state.WebsitePagina.Caption = "https://vexa.example/";
    EXPECT_FALSE(online.CopyFile2GarminDrive(file + ".missing"));
    ASSERT_TRUE(online.CopyFile2GarminDrive(file));
    const QStringList arguments = Arguments();
    // Two more than a mail without a file, for "--attach" and the name. The body is at 4 and the
    // address comes last, at 7.
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments.mid(0, 3), (QStringList{"--utf8", "--subject", "TomTom Route"}));
    EXPECT_TRUE(arguments[4].contains("(available from https://vexa.example/)")) << arguments[4].toStdString();
    EXPECT_EQ(arguments.mid(5), (QStringList{"--attach", file, "app@phone.example"}));
    EXPECT_EQ(state.MailBestand1, file);
}

TEST_F(MailFixture, AMailtoLinkGoesToTheMailProgramAndAFailureIsShown)
{
    // The do-nothing main window records the link but does not open it, which the sender must take
    // as a failure and show.
    dialogs.expectMessage("Your mail program could not take this e-mail", 1);
    online.SendThisMail("a@b.cd", "Tip & more", "x#y");
    // Subject and body arrive encoded: the "&" and "#" would otherwise end their fields early.
    EXPECT_EQ(services.MainWindow->calls, QStringList{"OpenMailLink(mailto:a@b.cd?subject=Tip%20%26%20more&body=x%23y)"});
}

TEST_F(MailFixture, ThePreferencesWriteTheirChoiceAndCancelWritesNothing)
{
    // Each row opens the preferences on a stored value and checks what stands there afterwards. An
    // unknown "7" shows the built-in sender as chosen, yet Cancel leaves the 7 as it was, so what
    // is shown is not written back by itself.
    const struct
    {
        const char *stored;
        bool builtInShown;
        int press; // 1 the mail program and OK, 4 the built-in sender and OK, 0 Cancel
        const char *after;
    } cases[] = {{"", false, 4, "4"}, {"4", true, 1, "1"}, {"1", false, 0, "1"}, {"7", true, 0, "7"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        WriteMyProfileString("Email", "Program", c.stored);
        TFormMailSettings form;
        EXPECT_EQ(form.RadioButton4->isChecked(), c.builtInShown);
        if (c.press == 0) {
            form.Button2->click();
        } else {
            (c.press == 4 ? form.RadioButton4 : form.RadioButton1)->setChecked(true);
            // The built-in sender is taken with a server to send through.
            if (c.press == 4) {
                // Both fields are filled in before OK; the row expects "4" to be stored with them.
                form.EditSmtpHost->setText("mail.example.org");
                form.EditSmtpFrom->setText("me@example.org");
            }
            form.Button1->click();
        }
        EXPECT_EQ(GetMyProfileString("Email", "Program", ""), c.after);
    }
}

// The mail dialog for a document of the extension; garmin: the navigator
// family; ownDefault: Options/VexaFileTypeDefault.
class FormMailTest : public MailFixture
{
protected:
    // A navigator whose family the test can switch at any time. The services own it, and the
    // fixture keeps a plain pointer to it in family.
    class Family : public ServicesNavigator
    {
    public:
        int garmin = 0;
        int CurrentGarminMode() override { return garmin; }
    };
    void SetUp() override
    {
        auto navigator = std::make_unique<Family>();
        // Taken before the move, as navigator gives up its object in the next line.
        family = navigator.get();
        services.Navigator.replace(std::move(navigator));
        state.growPerTabArrays(1);
        state.CurrentFormMaps = &doc;
        Document(".itn");
        WriteMyProfileString("Email", "Addresses", "old@b.cd");
    }
    void Document(const QString &extension) { state.SetDocumentEnding(doc, extension); }

    TFormMaps doc{1};
    Family *family = nullptr;
};

TEST_F(FormMailTest, TheChoicesOnOpening)
{
    // The own format is chosen beforehand when the document already has it (.vxr, .vxp) or when
    // the option asks for it. The makers can be chosen for itineraries but not for the POI files
    // .ov2 and .vxp. The wording follows the document's kind, and the device's name follows the
    // navigator family.
    const struct
    {
        const char *extension;
        int garmin, ownDefault, readOnly;
        bool makersEnabled, ownChosen;
        const char *device, *own;
    } cases[] = {
        {".itn", 0, 0, 0, true, false, "A &TomTom itinerary file", "A V&exa itinerary file"},
        {".ov2", 0, 0, 0, false, false, "A T&omTom POI file", "A Ve&xa POI file"},
        {".vxr", 0, 0, 1, true, true, "A &TomTom itinerary file", "A V&exa itinerary file"},
        {".vxp", 0, 0, 0, false, true, "A T&omTom POI file", "A Ve&xa POI file"},
        {".itn", 0, 1, 0, true, true, "A &TomTom itinerary file", "A V&exa itinerary file"},
        {".gpx", 1, 0, 0, true, false, "A &Garmin itinerary file", "A V&exa itinerary file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.extension) + (c.garmin ? " Garmin" : ""));
        Document(c.extension);
        family->garmin = c.garmin;
        WriteMyProfileString("Options", "VexaFileTypeDefault", QString::number(c.ownDefault));
        doc.lblReadOnly.Tag = c.readOnly;
        // Made after the extension, the family, the option and the read-only tag are set, because
        // the choices are checked as they stand on opening.
        TFormMail form(state, services);
        EXPECT_EQ(form.RadioButton1->isEnabled(), c.makersEnabled);
        EXPECT_TRUE(form.RadioButton2->isChecked());
        EXPECT_EQ(form.RadioButton5->isChecked(), c.ownChosen);
        EXPECT_EQ(form.RadioButton3->isChecked(), !c.ownChosen);
        EXPECT_EQ(form.RadioButton3->text(), c.device);
        EXPECT_EQ(form.RadioButton5->text(), c.own);
        EXPECT_EQ(form.RadioButton4->text(), "A Google &Earth file");
        // isHidden() is asked since the form is not shown in this test: isVisible() would be false
        // for each control, whatever the form had decided.
        EXPECT_EQ(form.CheckBox1->isHidden(), !c.ownChosen) << "the read-only mark goes with the own format";
        EXPECT_EQ(form.CheckBox1->isChecked(), c.readOnly == 1);
        EXPECT_FALSE(form.GroupBox1->isHidden());
        EXPECT_EQ(form.Edit2->text(), "old@b.cd");
        EXPECT_TRUE(form.PaneliPhone->isHidden());
    }
}

TEST_F(FormMailTest, TheMakersTakeNoGoogleEarthFile)
{
    TFormMail form(state, services);
    // The Google Earth format is chosen first, so that choosing the makers has to move the choice
    // away from it. It goes to the own format, and with the friends chosen again the button can be
    // used once more.
    form.RadioButton4->setChecked(true);
    form.RadioButton1->setChecked(true);
    EXPECT_FALSE(form.RadioButton4->isEnabled());
    EXPECT_TRUE(form.RadioButton5->isChecked());
    EXPECT_TRUE(form.GroupBox1->isHidden());
    form.RadioButton2->setChecked(true);
    EXPECT_TRUE(form.RadioButton4->isEnabled());
    EXPECT_FALSE(form.GroupBox1->isHidden());
}

TEST_F(FormMailTest, OkLeavesTheChoicesAndCancelLeavesNothing)
{
    // The handler plays the user within the modal call. The checks after ShowFormMail then see
    // only what the closed window left in the state and the settings.
    dialogs.expectModal("FormMail", [](QObject *window) {
        auto *form = static_cast<TFormMail *>(window);
        form->RadioButton5->setChecked(true);
        form->CheckBox1->setChecked(true);
        form->Edit2->setText("  a@b.cd; c@d.ef ");
        form->Button1->click();
        return form->result();
    });
    online.ShowFormMail();
    // RadioButton2 is still chosen from the opening and gives the caption "2"; RadioButton5 gives
    // the tag 3. The addresses are stored without the blanks around them, but the text between
    // them stays as typed.
    EXPECT_EQ(state.Email.Caption, "2");
    EXPECT_EQ(state.Email.Tag, 3);
    EXPECT_EQ(state.lblReadOnly.Tag, 1);
    EXPECT_EQ(state.MailToFriends, "a@b.cd; c@d.ef");
    EXPECT_EQ(GetMyProfileString("Email", "Addresses", ""), "a@b.cd; c@d.ef");

    // Emptied so that a caption written by the cancelled window would be noticed.
    state.Email.Caption.clear();
    dialogs.expectModal("FormMail", [](QObject *window) {
        auto *form = static_cast<TFormMail *>(window);
        form->Edit2->setText("x@y.zz");
        form->Button2->click();
        return form->result();
    });
    online.ShowFormMail();
    EXPECT_TRUE(state.Email.Caption.isEmpty());
    EXPECT_EQ(GetMyProfileString("Email", "Addresses", ""), "a@b.cd; c@d.ef");
}

TEST_F(FormMailTest, ThePhoneModeAsksOnlyTheTestedPhoneAddress)
{
    // The tag goes in as -1 to ask for the phone mode and comes back as the chosen kind, here 2
    // for RadioButton7. That number is stored as iPhoneKind too.
    state.lbliPhone.Tag = -1;
    WriteMyProfileString("Main", "iPhoneEmail", "old@phone.example");
    dialogs.expectModal("FormMail", [](QObject *window) {
        auto *form = static_cast<TFormMail *>(window);
        for (QWidget *hidden : {static_cast<QWidget *>(form->PanelRecipient), static_cast<QWidget *>(form->PanelFormat),
                                static_cast<QWidget *>(form->CheckBox1), static_cast<QWidget *>(form->GroupBox1)})
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        EXPECT_FALSE(form->PaneliPhone->isHidden());
        EXPECT_FALSE(form->RadioButton6->isEnabled());
        EXPECT_TRUE(form->RadioButton7->isChecked());
        EXPECT_EQ(form->Edit1->text(), "old@phone.example");
        // Only one character follows the dot, so the address test refuses it.
        form->Edit1->setText("me@phone.e");
        form->Button1->click(); // refused: the window stays
        // Rejected is also the result of a dialog that has not been closed yet, so this shows that
        // the first click did not accept the window.
        EXPECT_EQ(form->result(), int(QDialog::Rejected));
        form->Edit1->setText(" me@phone.example ");
        form->Button1->click();
        return form->result();
    });
    online.ShowFormMail();
    EXPECT_EQ(state.lbliPhone.Tag, 2);
    EXPECT_EQ(state.lbliPhone.Caption, "me@phone.example");
    EXPECT_EQ(GetMyProfileString("Main", "iPhoneEmail", ""), "me@phone.example");
    EXPECT_EQ(GetMyProfileString("Main", "iPhoneKind", ""), "2");
}

TEST_F(FormMailTest, TheSettingsButtonOpensTheMailPreferences)
{
    TFormMail form(state, services);
    // Announced before the click, because the preferences open and close inside it.
    dialogs.expectModal("FormMailSettings", [](QObject *) { return int(QDialog::Rejected); });
    form.Button3->click();
    EXPECT_EQ(form.Button3->toolTip(), "Settings");
}

TEST_F(MailProgramTest, PhoneLinksGoTwentyFourPointsToAnAttachment)
{
    state.growPerTabArrays(1);
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    // The two sides of the limit: 24 points fit with one attachment, and the 25th makes a second
    // one necessary.
    for (const int points : {24, 25}) {
        SCOPED_TRACE(points);
        // Both lists start empty in each round, or the second would hold 24 + 25 = 49 points.
        doc.ListView1 = TListView();
        state.ListView1 = TListView();
        for (int i = 0; i < points; ++i) {
            doc.ListView1.Add().Caption = QString("%1|5200000|P%2|4|").arg(500000 + i).arg(i);
            // The state's list gets the same captions as the document's, so both describe one
            // route.
            state.ListView1.Add().Caption = doc.ListView1.Items(i).Caption;
        }
        dialogs.expectModal("FormMail", [](QObject *window) {
            auto *form = static_cast<TFormMail *>(window);
            form->Edit1->setText("me@phone.example");
            form->Button1->click();
            return form->result();
        });
        // Each round needs its own dialog and message, since the command is run once for each
        // number of points.
        dialogs.expectMessage("Your e-mail has been sent!", 1);
        MailCommands(state, services).M_Extra_iPhoneClick(nullptr);
        const QStringList arguments = Arguments();
        EXPECT_EQ(arguments.count("--attach"), points == 24 ? 1 : 2);
        EXPECT_EQ(arguments.last(), "me@phone.example");
    }
}

} // namespace

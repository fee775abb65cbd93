// Sending the open route by e-mail through the user's own mail server, on the
// real main window with the program's own services, the map page in its stub
// mode and a mail server on 127.0.0.1 with a self-signed certificate: the
// reason of a failure shown with the message, the server's certificate
// chosen in the e-mail preferences, and the copy address of a mail to the
// makers typed into the real field.
#include "ProgramOnStubPage.h"
#include "MailSenders.h"
#include "ui/FormEmailSender.h"
#include "ui/FormMail.h"
#include "ui/FormMailSettings.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "Dialogs.h"
#include "Language.h"
#include "PasswordStore.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestSmtpServer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kUser = "rider@example.com";
const QString kPassword = "Pw-7f3!kq9zXw2c";

class MailRoad : public ProgramOnStubPage
{
protected:
    QTemporaryDir folder{TestHome() + "/mailroad-XXXXXX"};
    TestSmtpServer server{folder.path()};
    ScriptedDialogs dialogs;
    int route = 0;

    void SetUp() override
    {
        ProgramOnStubPage::SetUp();
        if (HasFatalFailure())
            return;
        const QString error = server.start(kUser, kPassword, TestSmtpServer::SelfSigned);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // The user's own mail server, its certificate not chosen yet.
        for (const auto &[key, value] :
             {std::pair<const char *, QString>{"Program", "4"}, {"SmtpHost", "127.0.0.1"},
              {"SmtpPort", QString::number(server.port())}, {"SmtpUser", kUser}, {"SmtpFrom", kUser},
              {"SmtpCaFile", ""}, {"SmtpConnectSeconds", "5"}, {"SmtpTotalSeconds", "20"}})
            WriteMyProfileString("Email", key, value);
        WriteMyProfileString("Main", "SendCcMailTo", "");
        WriteMyProfileString("Main", "TomTomAccount", kUser);
        auto memory = platform::MakeMemoryPasswordStore();
        memory->save(MailPasswordKey(kUser, "127.0.0.1"), kPassword);
        platform::InstallPasswordStore(MailPasswordUse(), std::move(memory));
        state.MailToMe = "makers@vexa.example";

        const QString tour = documents.filePath("Tour.vxr");
        WriteBytes(tour, "430000|5210000|Start|4|\r\n450000|5230000|End|2|\r\n\r\n\r\n");
        ASSERT_TRUE(Open(tour, &route));
    }
    void TearDown() override
    {
        for (const QString &text : dialogs.messagesShown())
            EXPECT_FALSE(text.contains(kPassword)) << text.toStdString();
        platform::InstallPasswordStore(MailPasswordUse(), nullptr);
        ProgramOnStubPage::TearDown();
    }

    // Tools > Send current route by email, to the makers (the webmaster) or
    // to a friend whose address is typed, in the navigator's format or as a
    // Google Earth file; then what follows plays the dialogs after the mail
    // dialog.
    void SendRoute(bool toMakers, const std::function<void()> &whatFollows, bool googleEarth = false)
    {
        dialogs.expectModal("FormMail", [toMakers, googleEarth](QObject *window) {
            auto *form = static_cast<TFormMail *>(window);
            form->show();
            // A click on the choice's round button.
            QRadioButton *choice = toMakers ? form->RadioButton1 : form->RadioButton2;
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
            EXPECT_TRUE(choice->isChecked());
            QRadioButton *format = googleEarth ? form->RadioButton4 : form->RadioButton3;
            QTest::mouseClick(format, Qt::LeftButton, {}, QPoint(6, format->height() / 2));
            EXPECT_TRUE(format->isChecked());
            if (!toMakers) {
                form->Edit2->setFocus();
                form->Edit2->selectAll();
                QTest::keyClicks(form->Edit2, "friend@example.org");
            }
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            return form->result();
        });
        whatFollows();
        QAction *send = window->findChild<QAction *>("M_Extra_Send");
        ASSERT_NE(send, nullptr);
        services.MainWindow->EnDisAble(true);
        window->ShowControlState();
        ASSERT_TRUE(send->isEnabled());
        send->trigger();
    }
};

// A private server's self-signed certificate: the send fails and says why
// with the message; Yes opens the e-mail preferences, where the certificate
// is chosen in a file dialog; the next send goes out.
TEST_F(MailRoad, AnUntrustedServerIsNamedAndItsCertificateChosenInThePreferences)
{
    QString question;
    const QString certificate = server.caFile();
    SendRoute(false, [&] {
        dialogs.expectMessage("Your e-mail has not been sent! Do you want to check your e-mail settings?",
                              [&] {
                                  question = dialogs.messagesShown().last();
                                  return int(MsgBox::IdYes);
                              });
        dialogs.expectModal("FormMailSettings", [&](QObject *window) {
            auto *form = static_cast<TFormMailSettings *>(window);
            form->show();
            EXPECT_TRUE(form->EditSmtpCaFile->text().isEmpty());
            QTest::mouseClick(form->ButtonSmtpCaFile, Qt::LeftButton);
            EXPECT_EQ(form->EditSmtpCaFile->text(), certificate);
            QTest::mouseClick(form->Button1, Qt::LeftButton);
            return form->result();
        });
        dialogs.expectFileDialog(certificate);
    });
    EXPECT_TRUE(question.contains("certificate of the mail server 127.0.0.1 is not trusted"))
        << question.toStdString();
    EXPECT_TRUE(question.contains("under \"Certificate\" in the e-mail preferences")) << question.toStdString();
    EXPECT_TRUE(server.mails().isEmpty());
    EXPECT_EQ(GetMyProfileString("Email", "SmtpCaFile", ""), certificate);

    SendRoute(false, [&] { dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk); });
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails()[0]["rcpt_tos"].toArray(), QJsonArray{"friend@example.org"});
}

// A certificate file that is not there is told in the preferences, which
// stay open with nothing written.
TEST_F(MailRoad, ACertificateThatCannotBeReadIsToldAndNothingWritten)
{
    dialogs.expectModal("FormMailSettings", [&](QObject *window) {
        auto *form = static_cast<TFormMailSettings *>(window);
        form->show();
        form->EditSmtpCaFile->setFocus();
        QTest::keyClicks(form->EditSmtpCaFile, folder.filePath("missing.pem"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_NE(form->result(), int(QDialog::Accepted)) << "the window stays open";
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        return form->result();
    });
    dialogs.expectMessage("The server certificate cannot be read", MsgBox::IdOk);
    services.Online->ShowFormMailSettings();
    EXPECT_TRUE(GetMyProfileString("Email", "SmtpCaFile", "").isEmpty());
}

// A language for the mail texts: its file in the data folder (the
// program's own English file as the build writes it when empty) and the
// texts a mail of a route and of a Google Earth file carry, the website
// "www.vexa-route.example".
struct MailLanguage
{
    const char *name;
    QByteArray file;
    QString route, googleEarth;
};

const QString kEnglishRoute =
    "You have been sent a TomTom Route File.\r\n\r\nIf you have Vexa installed, you can double-click on the "
    "attached file and you will be able to see, edit, save and use the contents of the route. If not, you will "
    "need to install Vexa first (available from www.vexa-route.example).\r\n\r\nHave a nice ride!";
const QString kEnglishGoogleEarth =
    "You have been sent a Google Earth Route File.\r\n\r\nIf you have Google Earth installed, you can "
    "double-click on the attached file and it will fly you to a location. If not, you will need to install "
    "Google Earth first (available from https://www.google.com/earth/versions/).\r\n\r\nYou can use this "
    "file in combination with Vexa to plan your routes for your TomTom, if you have Vexa installed. If not, "
    "you will need to install Vexa first (available from www.vexa-route.example).\r\n\r\nHave a nice ride!";

class MailTexts : public MailRoad, public ::testing::WithParamInterface<MailLanguage>
{
protected:
    void TearDown() override
    {
        myLanguageContent.clear();
        TaalBestand.clear();
        Taal.clear();
        MailRoad::TearDown();
    }
    // A recording xdg-email first on PATH: its arguments, one a line.
    QStringList MailProgramArguments(const std::function<void()> &send)
    {
        QDir(folder.path()).mkpath("bin");
        QFile stub(folder.filePath("bin/xdg-email"));
        EXPECT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$VEXA_TEST_ARGV\"\n");
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", (folder.path() + "/bin:").toUtf8() + path);
        qputenv("VEXA_TEST_ARGV", folder.filePath("argv").toUtf8());
        send();
        qputenv("PATH", path);
        QFile recorded(folder.filePath("argv"));
        if (!recorded.open(QIODevice::ReadOnly))
            return {"<not run>"};
        QStringList arguments = QString::fromUtf8(recorded.readAll()).split(QChar(0));
        arguments.removeLast();
        return arguments;
    }
};

// The text of a route or Google Earth file sent by e-mail reaches the mail
// whole, by Vexa's own sending (the body the mail server receives) and by
// the mail program (the body xdg-email is given), in the language chosen.
TEST_P(MailTexts, TheWholeTextReachesTheMail)
{
    const MailLanguage &language = GetParam();
    const QString name = language.name;
    if (language.file.isEmpty()) {
        ASSERT_TRUE(QFile::copy(QString(VEXA_SHARE_DIR) + "/English.kxl", PadDocCaption + name + ".kxl"));
    } else {
        QFile file(PadDocCaption + name + ".kxl");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(language.file);
    }
    Taal = name;
    TaalBestand = name;
    ActivateLanguage(TaalBestand);
    state.WebsitePagina.Caption = "www.vexa-route.example";
    WriteMyProfileString("Email", "SmtpCaFile", server.caFile());

    SendRoute(false, [&] { dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk); });
    SendRoute(
        false, [&] { dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk); }, true);
    ASSERT_EQ(server.mails().size(), 2);
    EXPECT_EQ(server.mails()[0]["text"].toString(), language.route);
    EXPECT_EQ(server.mails()[1]["text"].toString(), language.googleEarth);

    WriteMyProfileString("Email", "Program", "1");
    const QStringList arguments = MailProgramArguments([&] { SendRoute(false, [] {}); });
    const qsizetype body = arguments.indexOf("--body");
    ASSERT_GE(body, 0) << arguments.join(' ').toStdString();
    EXPECT_EQ(arguments.value(body + 1), language.route);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MailTexts,
    ::testing::Values(
        MailLanguage{"English", {}, kEnglishRoute, kEnglishGoogleEarth},
        // A language made from the English file, the website kept in its place.
        MailLanguage{"Nederlands",
                     "\xEF\xBB\xBF[Strings]\r\nS13=Je hebt een TomTom-routebestand gekregen.____Zonder Vexa: "
                     "installeer het eerst (te krijgen via %1).____Goede rit!\r\nS14=Een Google Earth-bestand "
                     "(Google Earth: %1, Vexa: %2).\r\n",
                     "Je hebt een TomTom-routebestand gekregen.\r\n\r\nZonder Vexa: installeer het eerst (te "
                     "krijgen via www.vexa-route.example).\r\n\r\nGoede rit!",
                     "Een Google Earth-bestand (Google Earth: https://www.google.com/earth/versions/, Vexa: "
                     "www.vexa-route.example)."},
        // A language made from the English file of earlier versions, which
        // held these texts only up to the website.
        MailLanguage{"Deutsch",
                     "\xEF\xBB\xBF[Strings]\r\nS13=You have been sent a TomTom Route File.____If you have Vexa "
                     "installed, you can double-click on the attached file and you will be able to see, edit, save "
                     "and use the contents of the route. If not, you will need to install Vexa first (available "
                     "from \r\nS14=You have been sent a Google Earth Route File.____If you have Google Earth "
                     "installed, you can double-click on the attached file and it will fly you to a location. If "
                     "not, you will need to install Google Earth first (available from \r\n",
                     kEnglishRoute, kEnglishGoogleEarth}),
    [](const ::testing::TestParamInfo<MailLanguage> &info) { return std::string(info.param.name); });

// A FIFO named as the server's certificate: the preferences refuse it with
// the reason and write nothing; one that the settings name already (chosen
// before it was replaced) ends the send at once with the same reason under
// the question, instead of holding the sending in its open for good.
TEST_F(MailRoad, AFifoAsTheCertificateIsRefusedAndNeverHoldsTheSendingUp)
{
    const QString fifo = folder.filePath("chosen-certificate.pem");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    dialogs.expectModal("FormMailSettings", [&](QObject *window) {
        auto *form = static_cast<TFormMailSettings *>(window);
        form->show();
        form->EditSmtpCaFile->setFocus();
        QTest::keyClicks(form->EditSmtpCaFile, fifo);
        QTest::keyClick(form->EditSmtpCaFile, Qt::Key_Return);
        EXPECT_NE(form->result(), int(QDialog::Accepted)) << "the window stays open";
        EXPECT_EQ(form->focusWidget(), form->EditSmtpCaFile);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        return form->result();
    });
    dialogs.expectMessage("The server certificate is not an ordinary file", MsgBox::IdOk);
    services.Online->ShowFormMailSettings();
    EXPECT_TRUE(GetMyProfileString("Email", "SmtpCaFile", "").isEmpty());

    WriteMyProfileString("Email", "SmtpCaFile", fifo);
    QString question;
    SendRoute(false, [&] {
        dialogs.expectMessage("Your e-mail has not been sent! Do you want to check your e-mail settings?", [&] {
            question = dialogs.messagesShown().last();
            return int(MsgBox::IdNo);
        });
    });
    EXPECT_TRUE(question.contains("The server certificate is not an ordinary file")) << question.toStdString();
    EXPECT_TRUE(question.contains(fifo)) << question.toStdString();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(server.mails().isEmpty());
}

// No mail server set: the send is one message, the failure's reason below
// Q35; its Yes opens the e-mail preferences, whose OK refuses the built-in
// sender without a server, names it and puts the focus there. With the
// server typed, the next send goes out.
TEST_F(MailRoad, NoServerIsOneMessageAndThePreferencesAskForTheServer)
{
    WriteMyProfileString("Email", "SmtpHost", "");
    WriteMyProfileString("Email", "SmtpCaFile", server.caFile());
    QString question;
    SendRoute(false, [&] {
        dialogs.expectMessage("Your e-mail has not been sent! Do you want to check your e-mail settings?", [&] {
            question = dialogs.messagesShown().last();
            return int(MsgBox::IdYes);
        });
        dialogs.expectModal("FormMailSettings", [&](QObject *window) {
            auto *form = static_cast<TFormMailSettings *>(window);
            form->show();
            EXPECT_TRUE(form->RadioButton4->isChecked());
            form->EditSmtpHost->setFocus();
            QTest::keyClick(form->EditSmtpHost, Qt::Key_Return);
            EXPECT_NE(form->result(), int(QDialog::Accepted)) << "the window stays open";
            EXPECT_EQ(form->focusWidget(), form->EditSmtpHost);
            EXPECT_TRUE(GetMyProfileString("Email", "SmtpHost", "").isEmpty());
            QTest::keyClicks(form->EditSmtpHost, "127.0.0.1");
            form->EditSmtpPassword->setFocus();
            QTest::keyClicks(form->EditSmtpPassword, kPassword);
            QTest::keyClick(form->EditSmtpPassword, Qt::Key_Return);
            return form->result();
        });
        dialogs.expectMessage("the e-mail preferences name no mail server", MsgBox::IdOk);
    });
    EXPECT_TRUE(question.contains("the e-mail preferences name no mail server. Enter it under \"Server\"."))
        << question.toStdString();
    EXPECT_EQ(dialogs.messagesShown().size(), 2) << dialogs.messagesShown().join("\n").toStdString();
    EXPECT_EQ(GetMyProfileString("Email", "SmtpHost", ""), "127.0.0.1");
    EXPECT_EQ(server.connections(), 0);

    SendRoute(false, [&] { dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk); });
    EXPECT_EQ(server.mails().size(), 1);
}

// The copy address of a mail to the makers: the proposal is selected, so
// typing the address again replaces it; an address that is none is refused
// with a message before anything is sent. The window tells the truth about
// the way the mail goes.
TEST_F(MailRoad, TheCopyAddressIsTypedOverTheProposalAndCheckedBeforeSending)
{
    WriteMyProfileString("Email", "SmtpCaFile", server.caFile());
    SendRoute(true, [&] {
        dialogs.expectModal("FormEmailSender", [&](QObject *window) {
            auto *form = static_cast<TFormEmailSender *>(window);
            EXPECT_FALSE(form->Label1->text().contains("Vexa server")) << form->Label1->text().toStdString();
            EXPECT_TRUE(form->Label1->text().contains("your own mail server"))
                << form->Label1->text().toStdString();
            form->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form, 30000));
            EXPECT_EQ(form->Edit1->text(), kUser);
            QTest::keyClicks(form->Edit1, kUser);
            EXPECT_EQ(form->Edit1->text(), kUser) << "typed over the proposal, not after it";

            QTest::keyClick(form->Edit1, Qt::Key_End);
            QTest::keyClicks(form->Edit1, kUser);
            QTest::keyClick(form->Edit1, Qt::Key_Return);
            EXPECT_NE(form->result(), int(QDialog::Accepted)) << "two addresses run together are refused";
            EXPECT_EQ(form->Edit1->selectedText(), kUser + kUser);
            EXPECT_EQ(server.connections(), 0);

            QTest::keyClicks(form->Edit1, "me@home.example");
            QTest::keyClick(form->Edit1, Qt::Key_Return);
            return form->result();
        });
        dialogs.expectMessage("\"" + kUser + kUser + "\" is not a valid e-mail address.", MsgBox::IdOk);
        dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk);
    });
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails()[0]["cc"].toString(), "me@home.example");
    EXPECT_EQ(server.mails()[0]["rcpt_tos"].toArray(),
              (QJsonArray{"makers@vexa.example", "me@home.example"}));
}

} // namespace

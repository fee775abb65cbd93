// The built-in sender against a mail server on 127.0.0.1 with implicit TLS
// and a login: what arrives, every way it fails, the Cc window of mails to
// the makers, the password store, and no password in the log.
#include "RegisteredOnline.h"
#include "MailSenders.h"
#include "Mail.h"
#include "ui/FormEmailSender.h"
#include "ui/FormMailSettings.h"
#include "ui/FormRecommendation.h"

#include "FormVexaState.h"
#include "MyMail.h"
#include "Services.h"
#include "TFormMaps.h"

#include "PasswordStore.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHome.h"
#include "TestSmtpServer.h"

#include "ProcessMessages.h"

#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kUser = "sender@vexa.example";
const QString kPassword = "Pw-7f3!kq9zXw2c";

QStringList logLines;

void CaptureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines << message;
}

class SmtpSenderTest : public ::testing::Test
{
public: // the failure cases arrange the fixture
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        ASSERT_TRUE(folder.isValid());
        const QString error = server.start(kUser, kPassword);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        Setting("Program", "4");
        Setting("SmtpHost", "127.0.0.1");
        Setting("SmtpPort", QString::number(server.port()));
        Setting("SmtpUser", kUser);
        Setting("SmtpFrom", "Vexa <noreply@vexa.example>");
        Setting("SmtpCaFile", server.caFile());
        // The exchange's own bounds (15 s and 120 s), which only a fault
        // reaches; the tests of a server that never answers shorten them.
        Setting("SmtpConnectSeconds", "");
        Setting("SmtpTotalSeconds", "");
        auto memory = platform::MakeMemoryPasswordStore();
        store = memory.get();
        platform::InstallPasswordStore(MailPasswordUse(), std::move(memory));
        store->save(MailPasswordKey(kUser, "127.0.0.1"), kPassword);
        state.MailToMe = "makers@vexa.example";
        logLines.clear();
        previousHandler = qInstallMessageHandler(CaptureLog);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        for (const QString &line : std::as_const(logLines))
            EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
        platform::InstallPasswordStore(MailPasswordUse(), nullptr);
    }
    static void Setting(const char *key, const QString &value) { WriteMyProfileString("Email", key, value); }
    QString File(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    TMyMail Mail(const QString &to = "a@b.cd")
    {
        TMyMail mail;
        mail.Recipients = to;
        mail.Subject = "Ä test";
        mail.Body = "line1\r\nline2";
        return mail;
    }

    QTemporaryDir folder{TestHome() + "/smtp-XXXXXX"};
    TestSmtpServer server{folder.path()};
    FormVexaState state;
    Services services;
    HelpAndOnlineServices &online = Registered(state, services);
    ScriptedDialogs dialogs;
    platform::PasswordStore *store = nullptr;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(SmtpSenderTest, AMailArrivesWithItsSenderSubjectBodyAndAttachments)
{
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary += char(i);
    TMyMail mail = Mail();
    mail.AddFile = {File("Tour.itn", binary), File("Tour Ä.vxr", "PK\x03\x04 route\r\n")};

    ASSERT_EQ(online.SendMyMail(mail), 1);

    const QList<QJsonObject> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject &got = mails[0];
    EXPECT_EQ(got["mail_from"].toString(), "noreply@vexa.example");
    EXPECT_EQ(got["from"].toString(), "Vexa <noreply@vexa.example>");
    EXPECT_EQ(got["rcpt_tos"].toArray(), QJsonArray{"a@b.cd"});
    EXPECT_TRUE(got["raw_subject"].toString().startsWith("=?UTF-8?B?")) << got["raw_subject"].toString().toStdString();
    EXPECT_EQ(got["subject"].toString(), "Ä test");
    EXPECT_EQ(got["text"].toString(), "line1\r\nline2");
    const QJsonArray attachments = got["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0]["name"].toString(), "Tour.itn");
    EXPECT_EQ(QByteArray::fromBase64(attachments[0]["bytes"].toString().toLatin1()), binary);
    EXPECT_EQ(attachments[1]["name"].toString(), "Tour Ä.vxr");
    EXPECT_EQ(QByteArray::fromBase64(attachments[1]["bytes"].toString().toLatin1()),
              QByteArray("PK\x03\x04 route\r\n"));
}

struct FailureCase
{
    const char *what;
    std::function<void(SmtpSenderTest &, TMyMail &, QTcpServer &)> arrange;
    bool connects;      // the server sees a connection
    const char *reason; // in what the user is told; empty: nothing more
};

class SmtpFailureTest : public SmtpSenderTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(SmtpFailureTest, GivesFalseAndDeliversNothing)
{
    QTcpServer silent; // accepts and never answers, when a case listens on it
    TMyMail mail = Mail();
    GetParam().arrange(*this, mail, silent);
    EXPECT_EQ(online.SendMyMail(mail), 0);
    EXPECT_TRUE(server.mails().isEmpty());
    EXPECT_EQ(server.connections() > 0, GetParam().connects);
    const QString reason = LastMailFailure();
    if (*GetParam().reason) {
        EXPECT_TRUE(reason.contains(GetParam().reason)) << reason.toStdString();
    } else {
        EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SmtpFailureTest,
    ::testing::Values(
        FailureCase{"wrong password",
                    [](SmtpSenderTest &t, TMyMail &, QTcpServer &) {
                        t.store->save(MailPasswordKey(kUser, "127.0.0.1"), "wrong");
                    },
                    true, "refused the user name or the password"},
        FailureCase{"untrusted certificate",
                    [](SmtpSenderTest &, TMyMail &, QTcpServer &) { SmtpSenderTest::Setting("SmtpCaFile", ""); },
                    true, "certificate of the mail server 127.0.0.1 is not trusted"},
        FailureCase{"closed port",
                    [](SmtpSenderTest &, TMyMail &, QTcpServer &) {
                        QTcpServer probe;
                        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
                        const quint16 port = probe.serverPort();
                        probe.close();
                        SmtpSenderTest::Setting("SmtpPort", QString::number(port));
                    },
                    false, "could not be reached on port"},
        FailureCase{"listener that never answers",
                    [](SmtpSenderTest &, TMyMail &, QTcpServer &silent) {
                        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
                        SmtpSenderTest::Setting("SmtpPort", QString::number(silent.serverPort()));
                        SmtpSenderTest::Setting("SmtpConnectSeconds", "2");
                        SmtpSenderTest::Setting("SmtpTotalSeconds", "4");
                    },
                    false, "did not answer in time"},
        FailureCase{"line break in a recipient",
                    [](SmtpSenderTest &, TMyMail &mail, QTcpServer &) {
                        mail.Recipients = "a@b.cd\r\nRCPT TO:<c@d.ef>";
                    },
                    false, "An address to send to is not a valid e-mail address"},
        FailureCase{"recipient the server refuses",
                    [](SmtpSenderTest &, TMyMail &mail, QTcpServer &) {
                        mail.Recipients = "rider@example.comrider@example.com";
                    },
                    true, "The mail server refused an address to send to."},
        FailureCase{"certificate that is a folder",
                    [](SmtpSenderTest &t, TMyMail &, QTcpServer &) {
                        SmtpSenderTest::Setting("SmtpCaFile", t.folder.path());
                    },
                    false, "The server certificate is not an ordinary file"},
        FailureCase{"certificate file without a certificate",
                    [](SmtpSenderTest &t, TMyMail &, QTcpServer &) {
                        SmtpSenderTest::Setting("SmtpCaFile", t.File("key.pem", "-----BEGIN PRIVATE KEY-----\n"));
                    },
                    false, "holds no certificate in the PEM form"},
        FailureCase{"no server set",
                    [](SmtpSenderTest &, TMyMail &, QTcpServer &) { SmtpSenderTest::Setting("SmtpHost", ""); },
                    false, "the e-mail preferences name no mail server. Enter it under \"Server\"."},
        FailureCase{"no sender address set",
                    [](SmtpSenderTest &, TMyMail &, QTcpServer &) {
                        SmtpSenderTest::Setting("SmtpFrom", "");
                        SmtpSenderTest::Setting("SmtpUser", "");
                    },
                    false, "name no sender address"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) {
        std::string name;
        for (const char *c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(SmtpSenderTest, ALineBreakInTheSubjectBecomesABlank)
{
    TMyMail mail = Mail();
    mail.Subject = "Trip\r\nBcc: c@d.ef";
    ASSERT_EQ(online.SendMyMail(mail), 1);
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails()[0]["subject"].toString(), "Trip Bcc: c@d.ef");
    EXPECT_EQ(server.mails()[0]["rcpt_tos"].toArray(), QJsonArray{"a@b.cd"});
}

TEST_F(SmtpSenderTest, MailToTheMakersAsksForACopyAddressAndCancelSendsNothing)
{
    WriteMyProfileString("Main", "SendCcMailTo", "");
    WriteMyProfileString("Main", "TomTomAccount", "me@home.example");
    dialogs.expectModal("FormEmailSender", [](QObject *window) {
        auto *form = static_cast<TFormEmailSender *>(window);
        EXPECT_EQ(form->Edit1->text(), "me@home.example");
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(online.SendMyMail(Mail("makers@vexa.example")), 0);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(state.SendCCMailTo.isEmpty());
}

TEST_F(SmtpSenderTest, MailToTheMakersGoesWithTheCopyAddressTyped)
{
    dialogs.expectModal("FormEmailSender", [](QObject *window) {
        auto *form = static_cast<TFormEmailSender *>(window);
        form->Edit1->setText("x@");
        form->Button1->click(); // refused: the window stays
        EXPECT_EQ(form->result(), int(QDialog::Rejected));
        form->Edit1->setText(" me@home.example ");
        form->Button1->click();
        return form->result();
    });
    dialogs.expectMessage("\"x@\" is not a valid e-mail address.", MsgBox::IdOk);
    ASSERT_EQ(online.SendMyMail(Mail("makers@vexa.example")), 1);
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails()[0]["cc"].toString(), "me@home.example");
    EXPECT_EQ(server.mails()[0]["rcpt_tos"].toArray(), (QJsonArray{"makers@vexa.example", "me@home.example"}));
    EXPECT_EQ(GetMyProfileString("Main", "SendCcMailTo", ""), " me@home.example ");
}

TEST_F(SmtpSenderTest, TheMakersAddressInOtherLettersIsSentWithoutAsking)
{
    ASSERT_EQ(online.SendMyMail(Mail("MAKERS@vexa.example")), 1);
    EXPECT_EQ(server.mails().size(), 1);
}

TEST_F(SmtpSenderTest, APasswordIsAskedOnceAndKeptInTheStore)
{
    store->save(MailPasswordKey(kUser, "127.0.0.1"), "");
    dialogs.expectSecret(kPassword);
    ASSERT_EQ(online.SendMyMail(Mail()), 1);
    EXPECT_EQ(store->load(MailPasswordKey(kUser, "127.0.0.1")), kPassword);
    ASSERT_EQ(online.SendMyMail(Mail()), 1); // no question the second time
    EXPECT_EQ(server.mails().size(), 2);
    EXPECT_FALSE(GetMyProfileString("Email", "SmtpPassword", "").contains(kPassword));
}

TEST_F(SmtpSenderTest, NoRouteChosenAndThePreferencesCancelledSendsNothing)
{
    Setting("Program", "0");
    dialogs.expectModal("FormMailSettings", [](QObject *) { return int(QDialog::Rejected); });
    EXPECT_EQ(online.SendMyMail(Mail()), 0);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(GetMyProfileInt("Email", "Program", -1), 0);
}

TEST_F(SmtpSenderTest, ASecondSendWhileOneRunsIsRefused)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Setting("SmtpPort", QString::number(silent.serverPort()));
    Setting("SmtpConnectSeconds", "2");
    Setting("SmtpTotalSeconds", "4");
    int second = -1;
    QTimer::singleShot(0, [&] { second = online.SendMyMail(Mail()); });
    EXPECT_EQ(online.SendMyMail(Mail()), 0);
    EXPECT_EQ(second, 0);
}

// A mail server that takes the connection and then says nothing holds the
// sending only until the command that waits is cancelled (or a termination
// signal comes), not for the exchange's own long bounds.
TEST_F(SmtpSenderTest, TheCancelOfTheWaitEndsAnExchangeAtOnce)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Setting("SmtpPort", QString::number(silent.serverPort()));
    Setting("SmtpConnectSeconds", "600");
    Setting("SmtpTotalSeconds", "600");
    QObject::connect(&silent, &QTcpServer::newConnection, [] { CancelCommandWaits(); });
    const CommandWait command("Test");
    EXPECT_EQ(online.SendMyMail(Mail()), 0);
    EXPECT_TRUE(command.Cancelled());
    EXPECT_TRUE(logLines.join('\n').contains("aborted")) << logLines.join('\n').toStdString();
}

TEST_F(SmtpSenderTest, AMissingSettingIsNamedAndThePreferencesSetUpTheSender)
{
    for (const char *key : {"SmtpHost", "SmtpPort", "SmtpUser", "SmtpFrom"})
        Setting(key, "");
    store->save(MailPasswordKey(kUser, "127.0.0.1"), "");
    // Nothing set: the one message of the failure names the field below
    // Q35, whose Yes opens the window where the account is entered.
    const int port = server.port();
    dialogs.expectMessage("Your e-mail has not been sent!", [this] {
        const QString shown = dialogs.messagesShown().last();
        EXPECT_TRUE(shown.contains("name no mail server")) << shown.toStdString();
        return int(MsgBox::IdYes);
    });
    dialogs.expectModal("FormMailSettings", [port](QObject *window) {
        auto *form = static_cast<TFormMailSettings *>(window);
        EXPECT_TRUE(form->RadioButton4->isChecked());
        EXPECT_TRUE(form->GroupBox2->isEnabled());
        EXPECT_EQ(form->EditSmtpPort->value(), 465);
        form->EditSmtpHost->setText(" 127.0.0.1 ");
        form->EditSmtpPort->setValue(port);
        form->EditSmtpUser->setText(kUser);
        form->EditSmtpPassword->setText(kPassword);
        form->EditSmtpFrom->setText("Vexa <noreply@vexa.example>");
        form->Button1->click();
        return form->result();
    });
    ReportBuiltInResult(online.SendMyMail(Mail()), [this] { online.ShowFormMailSettings(); });
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(GetMyProfileString("Email", "SmtpHost", ""), "127.0.0.1");
    EXPECT_EQ(GetMyProfileInt("Email", "SmtpPort", 0), port);
    EXPECT_EQ(GetMyProfileString("Email", "SmtpUser", ""), kUser);
    EXPECT_EQ(store->load(MailPasswordKey(kUser, "127.0.0.1")), kPassword);
    QFile settings(platform::Registry::DefaultFilePath());
    if (settings.open(QIODevice::ReadOnly))
        EXPECT_FALSE(settings.readAll().contains(kPassword.toUtf8())) << "the password stays out of the settings";

    // The next send goes out from what the window stored.
    dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk);
    ReportBuiltInResult(online.SendMyMail(Mail()), [this] { online.ShowFormMailSettings(); });
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_EQ(server.mails()[0]["from"].toString(), "Vexa <noreply@vexa.example>");

    // The window shows the account again; the mail program's choice turns
    // the server's fields off.
    TFormMailSettings form;
    EXPECT_EQ(form.EditSmtpHost->text(), "127.0.0.1");
    EXPECT_EQ(form.EditSmtpPort->value(), port);
    EXPECT_EQ(form.EditSmtpPassword->text(), kPassword);
    EXPECT_EQ(form.EditSmtpPassword->echoMode(), QLineEdit::Password);
    form.RadioButton1->setChecked(true);
    EXPECT_FALSE(form.GroupBox2->isEnabled());
}

TEST_F(SmtpSenderTest, ATipCommentReachesTheMakersFromItsWindow)
{
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    dialogs.expectModal("FormEmailSender", [](QObject *window) {
        auto *form = static_cast<TFormEmailSender *>(window);
        form->Edit1->setText("me@home.example");
        form->Button1->click();
        return form->result();
    });
    dialogs.expectMessage("Your e-mail has been sent!", MsgBox::IdOk);
    TFormRecommendation window(state, services);
    window.ShowTipAt(QPoint(0, 0), "A fine place", "Hotels", "Hotel Zon");
    window.Button1Click();
    window.Memo2->setPlainText("Still open in May");
    window.Button5Click();
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    ASSERT_EQ(server.mails().size(), 1);
    const QJsonObject got = server.mails()[0];
    EXPECT_EQ(got["subject"].toString(), "New comment for existing Vexa Tip");
    EXPECT_EQ(got["rcpt_tos"].toArray(), (QJsonArray{"makers@vexa.example", "me@home.example"}));
    EXPECT_TRUE(got["text"].toString().endsWith("Still open in May")) << got["text"].toString().toStdString();
}

// A password store that keeps nothing: no keyring, and a config folder that
// cannot be written.
class RefusingStore : public platform::PasswordStore
{
public:
    QString load(const QString &) override { return {}; }
    bool save(const QString &, const QString &) override { return false; }
};

// OK in the e-mail preferences with a password the store refuses: the user is
// told, the window stays open and nothing is written; without the password
// the account is stored and the next mail asks for it.
TEST_F(SmtpSenderTest, APasswordTheStoreRefusesIsToldAndTheWindowStaysOpen)
{
    platform::InstallPasswordStore(MailPasswordUse(), std::make_unique<RefusingStore>());
    dialogs.expectModal("FormMailSettings", [](QObject *window) {
        auto *form = static_cast<TFormMailSettings *>(window);
        form->EditSmtpHost->setText("mail.example");
        form->EditSmtpPassword->setText("new secret");
        form->Button1->click();
        EXPECT_NE(form->result(), int(QDialog::Accepted)) << "the window stays open";
        form->Button2->click();
        return form->result();
    });
    dialogs.expectMessage("The password could not be stored", MsgBox::IdOk);
    online.ShowFormMailSettings();
    EXPECT_EQ(GetMyProfileString("Email", "SmtpHost", ""), "127.0.0.1") << "nothing written";

    dialogs.expectModal("FormMailSettings", [](QObject *window) {
        auto *form = static_cast<TFormMailSettings *>(window);
        form->EditSmtpHost->setText("mail.example");
        form->EditSmtpPassword->clear();
        form->Button1->click();
        return form->result();
    });
    online.ShowFormMailSettings();
    EXPECT_EQ(GetMyProfileString("Email", "SmtpHost", ""), "mail.example");
}

} // namespace

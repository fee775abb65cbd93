/*
 * Edits the mail settings: the choice between the computer's mail program and the built-in sender,
 * with the latter's server account. The constructor fills the fields from the profile and from the
 * password store, and remembers the loaded password with its key. Button1Click checks the fields
 * first, then saves a changed password, and writes the profile last, so that a refusal at an
 * earlier step leaves the profile as it was. The password goes to the store alone, not to the
 * profile.
 */
#include "FormMailSettings.h"

#include "Mail.h"
#include "MailSenders.h"
#include "SmtpSender.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PasswordStore.h"
#include "PlaceChild.h"
#include "Settings.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// RemovableDevice is read at each call, so loading and saving here ask for the same store as long
// as it does not change.
platform::PasswordStore &MailPasswords()
{
    return platform::PasswordStoreFor(MailPasswordUse(), RemovableDevice == 1);
}

} // namespace

TFormMailSettings::TFormMailSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMailSettings"));
    setWindowTitle(QStringLiteral("E-mail preferences"));
    setFixedSize(400, 332);
    GroupBox1 = PlaceChild<QGroupBox>(this, "GroupBox1", 8, 8, 384, 76);
    GroupBox1->setTitle(QStringLiteral(" Sending emails "));
    RadioButton1 = PlaceCaptioned<QRadioButton>(
        GroupBox1, "RadioButton1", QStringLiteral("Use &email program on my computer (no webmail)"), 12, 22, 360, 20);
    RadioButton4 = PlaceCaptioned<QRadioButton>(GroupBox1, "RadioButton4", QStringLiteral("Use &Vexa to send emails"),
                                                12, 46, 360, 20);

    // The built-in sender's account: one row a field.
    GroupBox2 = PlaceChild<QGroupBox>(this, "GroupBox2", 8, 92, 384, 196);
    GroupBox2->setTitle(QStringLiteral(" Mail server for Vexa's own sending "));
    // Places a label and its field as one row. The label sits 3 pixels lower to line up with the
    // text in the field and ends at 116, just before the field at 120; as the field's buddy it
    // gives the field its hot key.
    const auto row = [this](const char *labelName, const QString &caption, QWidget *field, const char *fieldName,
                            int top, int width) {
        QLabel *label = PlaceLabel(GroupBox2, labelName, caption, 12, top + 3, 104);
        PlaceAt(field, fieldName, 120, top, width, 22);
        label->setBuddy(field);
        return label;
    };
    EditSmtpHost = new QLineEdit(GroupBox2);
    LabelSmtpHost = row("LabelSmtpHost", QStringLiteral("&Server:"), EditSmtpHost, "EditSmtpHost", 22, 252);
    EditSmtpPort = new QSpinBox(GroupBox2);
    // setValue keeps to this range, so it must be set before the stored port is shown below; a
    // value of 0 would appear as 1.
    EditSmtpPort->setRange(1, 65535);
    LabelSmtpPort = row("LabelSmtpPort", QStringLiteral("&Port (TLS):"), EditSmtpPort, "EditSmtpPort", 50, 72);
    EditSmtpUser = new QLineEdit(GroupBox2);
    LabelSmtpUser = row("LabelSmtpUser", QStringLiteral("&User name:"), EditSmtpUser, "EditSmtpUser", 78, 252);
    EditSmtpPassword = new QLineEdit(GroupBox2);
    EditSmtpPassword->setEchoMode(QLineEdit::Password);
    LabelSmtpPassword =
        row("LabelSmtpPassword", QStringLiteral("Pass&word:"), EditSmtpPassword, "EditSmtpPassword", 106, 252);
    EditSmtpFrom = new QLineEdit(GroupBox2);
    EditSmtpFrom->setPlaceholderText(QStringLiteral("you@example.org"));
    LabelSmtpFrom = row("LabelSmtpFrom", QStringLiteral("Sender &address:"), EditSmtpFrom, "EditSmtpFrom", 134, 252);
    // The certificate of a private server (self-signed, or signed by an own
    // authority); empty: the system's certificates.
    EditSmtpCaFile = new QLineEdit(GroupBox2);
    EditSmtpCaFile->setPlaceholderText(QStringLiteral("(the system's certificates)"));
    LabelSmtpCaFile =
        row("LabelSmtpCaFile", QStringLiteral("&Certificate:"), EditSmtpCaFile, "EditSmtpCaFile", 162, 220);
    ButtonSmtpCaFile =
        PlaceCaptioned<QPushButton>(GroupBox2, "ButtonSmtpCaFile", QStringLiteral("..."), 344, 162, 28, 22);
    connect(ButtonSmtpCaFile, &QPushButton::clicked, this, &TFormMailSettings::ButtonSmtpCaFileClick);

    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 236, 298, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 317, 298, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormMailSettings::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(RadioButton4, &QRadioButton::toggled, GroupBox2, &QWidget::setEnabled);

    FormInTaal(this, false);
    // A value above 1 selects the built-in sender; OK writes 4 for it, so a stored 2 or 3 becomes
    // 4 if the choice is left as it is.
    const bool builtIn = GetMyProfileInt(kEmailSection, QStringLiteral("Program"), 1) > 1;
    (builtIn ? RadioButton4 : RadioButton1)->setChecked(true);
    // Needed besides the connection above: if the built-in sender is not chosen, RadioButton4 does
    // not change, no toggled signal comes and the group would stay enabled.
    GroupBox2->setEnabled(builtIn);
    const SmtpAccount account = ReadSmtpAccount();
    EditSmtpHost->setText(account.host);
    EditSmtpPort->setValue(account.port);
    EditSmtpUser->setText(account.user);
    EditSmtpFrom->setText(GetMyProfileString(kEmailSection, QStringLiteral("SmtpFrom"), QString()).trimmed());
    EditSmtpCaFile->setText(account.caFile);
    // Without a user name nothing is looked up, and the remembered key and password stay empty for
    // the comparison in Button1Click.
    if (!EditSmtpUser->text().isEmpty()) {
        storedKey_ = MailPasswordKey(EditSmtpUser->text(), EditSmtpHost->text());
        storedPassword_ = MailPasswords().load(storedKey_);
    }
    EditSmtpPassword->setText(storedPassword_);
}

// The dialog opens in the folder of the file already entered: for "/certs/mail.pem" that is
// "/certs". A cancelled dialog leaves the field as it was, and the file itself is not read until
// OK.
void TFormMailSettings::ButtonSmtpCaFileClick()
{
    FileDialogRequest request;
    request.caption = GetText(QStringLiteral("Strings"), QStringLiteral("S_MailCertificate"),
                              QStringLiteral("Certificate of the mail server"));
    const QString current = EditSmtpCaFile->text().trimmed();
    if (!current.isEmpty())
        request.folder = QFileInfo(current).absolutePath();
    request.filter = QStringLiteral("Certificates|*.pem;*.crt;*.cer|All files|*.*");
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (answer.chosen())
        EditSmtpCaFile->setText(answer.path());
}

void TFormMailSettings::Button1Click()
{
    const QString host = EditSmtpHost->text().trimmed(), user = EditSmtpUser->text().trimmed();
    // The built-in sender chosen without a server (or a sender address) could
    // send nothing: the empty field is named and gets the focus.
    if (RadioButton4->isChecked()) {
        SmtpAccount account;
        account.host = host;
        account.from = EditSmtpFrom->text().trimmed();
        // An empty sender address falls back to the user name for this check, while the setting
        // written below keeps the field empty.
        if (account.from.isEmpty())
            account.from = user;
        if (const QString missing = MissingAccountField(account); !missing.isEmpty()) {
            myMessageBox(missing, MsgBox::IconWarning);
            (host.isEmpty() ? EditSmtpHost : EditSmtpFrom)->setFocus();
            return;
        }
    }
    // A certificate that cannot be read (or is no ordinary file, or holds
    // no certificate) is told before anything is written.
    const QString caFile = EditSmtpCaFile->text().trimmed();
    // Filled by ReadCaFile but not used further: what counts here is the refusal text, which is
    // empty when the file is accepted.
    QByteArray certificates;
    if (const QString refused = ReadCaFile(caFile, &certificates); !refused.isEmpty()) {
        myMessageBox(refused, MsgBox::IconWarning);
        EditSmtpCaFile->setFocus();
        return;
    }
    // The password goes to the store under the account it belongs to; an
    // unchanged one of an unchanged account leaves the store alone. A store
    // that refuses it is told and the window stays open with nothing
    // written, so nobody goes on believing the password is kept.
    const QString password = EditSmtpPassword->text(), key = MailPasswordKey(user, host);
    // The key is part of the comparison because the same password under another user or server
    // needs its own entry. With a user name given, the password is saved after a change; an empty
    // one is passed to the store too if a password is held for that key. Without a user name the
    // store is left alone.
    const bool changed = password != storedPassword_ || key != storedKey_;
    // An empty password where none is stored leaves nothing to remove.
    if (!user.isEmpty() && changed && !(password.isEmpty() && MailPasswords().load(key).isEmpty())) {
        if (!MailPasswords().save(key, password)) {
            myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M_MailPasswordNotStored"),
                                 QStringLiteral("The password could not be stored in the password store, so "
                                                "nothing was changed.____Leave the password empty to be asked "
                                                "for it when a mail is sent, or choose Cancel.")),
                         MsgBox::IconWarning);
            EditSmtpPassword->setFocus();
            return;
        }
        storedKey_ = key;
        storedPassword_ = password;
    }
    WriteMyProfileString(kEmailSection, QStringLiteral("Program"),
                         RadioButton4->isChecked() ? QStringLiteral("4") : QStringLiteral("1"));
    // The account is written with either choice, so it is still there when the user switches back
    // to the built-in sender.
    WriteMyProfileString(kEmailSection, QStringLiteral("SmtpHost"), host);
    WriteMyProfileString(kEmailSection, QStringLiteral("SmtpPort"), QString::number(EditSmtpPort->value()));
    WriteMyProfileString(kEmailSection, QStringLiteral("SmtpUser"), user);
    WriteMyProfileString(kEmailSection, QStringLiteral("SmtpFrom"), EditSmtpFrom->text().trimmed());
    WriteMyProfileString(kEmailSection, QStringLiteral("SmtpCaFile"), caFile);
    accept();
}

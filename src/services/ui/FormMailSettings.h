#pragma once
// The e-mail preferences window ("E-mail preferences", TFormMailSettings):
// whether mails leave by the user's own mail program (Email/Program "1") or
// by the built-in sender ("4"), and the built-in sender's mail server:
// Email/SmtpHost, SmtpPort, SmtpUser and SmtpFrom, the certificate of a
// private server (SmtpCaFile, chosen with a file dialog; empty: the system's
// certificates), the account's password in the password store (never in the
// settings). The server's fields are
// enabled while the built-in sender is chosen. Cancel writes nothing; nor
// does OK when the password store refuses the password (the user is told).

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFormMailSettings : public QDialog
{
public:
    explicit TFormMailSettings(QWidget *parent = nullptr);

    QGroupBox *GroupBox1, *GroupBox2;
    QRadioButton *RadioButton1, *RadioButton4;
    QLabel *LabelSmtpHost, *LabelSmtpPort, *LabelSmtpUser, *LabelSmtpPassword, *LabelSmtpFrom, *LabelSmtpCaFile;
    QLineEdit *EditSmtpHost, *EditSmtpUser, *EditSmtpPassword, *EditSmtpFrom, *EditSmtpCaFile;
    QSpinBox *EditSmtpPort;
    QPushButton *ButtonSmtpCaFile, *Button1, *Button2;

    // "...": chooses the server's certificate in a file dialog.
    void ButtonSmtpCaFileClick();

    // OK: stores the choice and the server's fields and closes; the built-in
    // sender chosen without a server or sender address, a
    // certificate that ReadCaFile refuses (unreadable, no ordinary file, too
    // large, no PEM certificate), or a password the password store refuses,
    // is told and the window stays open, with nothing written.
    void Button1Click();

private:
    QString storedKey_, storedPassword_; // as the window opened
};

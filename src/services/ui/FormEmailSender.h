#pragma once
// The Cc window of a mail to the makers ("Email Sender", TFormEmailSender):
// asks the sender's own address, which gets a copy so the makers know who
// wrote; the mail itself goes through the user's own mail server. The
// proposed address is selected, so typing replaces it. OK takes the address
// as typed once the trimmed text is one e-mail address; otherwise the window
// says so, selects the text and stays. Cancel leaves the address empty.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormEmailSender : public QDialog
{
public:
    // proposal: the address shown in Edit1 once the window is translated.
    explicit TFormEmailSender(const QString &proposal, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1, *Button2;

    // The address taken by OK; empty when cancelled.
    QString address() const { return address_; }

    void Button1Click();

private:
    QString address_;
};

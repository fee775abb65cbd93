#pragma once
// The support window (TFormSupport, "Contact Vexa Support"): a browser over
// the screen's work area with the FAQ, the troubleshooter, the contact form
// or the community page at the user's choice. Not modal; it frees itself on
// close. While it is up, right clicks on the current map page do not open
// the main window's pop-up menu, and while it is the active window the edit
// shortcuts act in its page.

#include "SupportAndVideos.h"

#include <QWidget>

#include <memory>

struct FormVexaState;
class FieldPage;
class Services;
class QLabel;
class QRadioButton;
class QTimer;

class TFormSupport : public QWidget
{
public:
    TFormSupport(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    ~TFormSupport() override;

    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr; // "Select the website you need:"
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr,
                 *RadioButton4 = nullptr;
    QLabel *lblFAQ = nullptr, *lblTroubleShooter = nullptr, *lblMessage = nullptr, *lblFacebook = nullptr;
    QWidget *CEFWindowParent1 = nullptr;
    QTimer *Timer1 = nullptr;
    FieldPage *page() const { return page_.get(); }
    // The address the browser was last asked to show.
    const QString &shownAddress() const { return shown_; }

    void Timer1Timer();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void choose(QLabel *addressLabel);
    void allowRightClick(const char *value);

    FormVexaState &state_;
    Services &services_;
    std::unique_ptr<FieldPage> page_;
    QString shown_;
};

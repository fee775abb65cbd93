#pragma once
// The message to users (TFormMessage, titled "Vexa"): the page copy in a
// browser and a Close button. The window sizes itself once the page is
// there, from the page's fields "width" and "height". Shown modally.

#include <QDialog>

#include <memory>

struct FormVexaState;
class FieldPage;
class Services;
class QPushButton;
class QTimer;

class TFormMessage : public QDialog
{
public:
    TFormMessage(FormVexaState &state, Services &services, const QString &pageFile, QWidget *parent = nullptr);
    ~TFormMessage() override;

    QWidget *CEFWindowParent1 = nullptr; // the page's place
    QPushButton *Button1 = nullptr;      // Close
    QTimer *Timer1 = nullptr;            // once, 10 ms after creation
    FieldPage *page() const { return page_.get(); }

    // Sizes the window from the page's fields once the page is there (the
    // timer ticks again until then).
    void Timer1Timer();
    bool sized() const { return sized_; }

private:
    std::unique_ptr<FieldPage> page_;
    int loadPolls_ = 0;
    bool sized_ = false;
};

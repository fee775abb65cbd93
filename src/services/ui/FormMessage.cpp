/*
 * Shows a page in a browser view above a Close button and sizes the window from values the page
 * itself carries. The constructor starts the load and a short timer; Timer1Timer then waits for
 * the page, starting the timer again until it has loaded or the polls run out, and sizes the
 * window once.
 */
#include "FormMessage.h"

#include "Messages.h"

#include "FieldPage.h"

#include "Language.h"
#include "WindowPlacement.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TFormMessage::TFormMessage(FormVexaState &, Services &, const QString &pageFile, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMessage"));
    setWindowTitle(QStringLiteral("Vexa"));
    // Only a start size: Timer1Timer sets the real one.
    resize(10, 10);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    CEFWindowParent1 = new QWidget(this);
    CEFWindowParent1->setObjectName(QStringLiteral("CEFWindowParent1"));
    auto *inner = new QVBoxLayout(CEFWindowParent1);
    inner->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CEFWindowParent1, 1);
    Button1 = new QPushButton(GetText(QStringLiteral("FormAbout"), QStringLiteral("Button1"), QStringLiteral("Close")),
                              this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    page_ = CreateFieldPage(CEFWindowParent1, FieldPageRequest{QStringLiteral("Chromium1"), true, QString()});
    // Without a browser view the window still opens with its button, and the timer gives it the
    // standard size.
    if (page_) {
        inner->addWidget(page_->view());
        page_->load(pageFile);
    }
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TFormMessage::Timer1Timer);
    Timer1->start();
}

TFormMessage::~TFormMessage() = default;

void TFormMessage::Timer1Timer()
{
    Timer1->stop();
    // The fields answer once the page is there; a page that does not come
    // within the field channel's bound leaves the standard size.
    constexpr int kLoadPollMs = 100, kLoadPolls = 50;
    // The first tick comes after 10 ms, then up to 50 more follow 100 ms apart, so the wait ends
    // after about five seconds.
    if (page_ && !page_->loaded() && loadPolls_ < kLoadPolls) {
        ++loadPolls_;
        Timer1->start(kLoadPollMs);
        return;
    }
    // A message page without one of the fields gets the standard size.
    const auto field = [this](const QString &name) {
        return page_ && page_->hasField(name) ? page_->myGetFieldValue(name) : QString();
    };
    const QString width = field(QStringLiteral("width"));
    const QString height = field(QStringLiteral("height"));
    const QScreen *screen = this->screen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    // The page gets the size; the button and the frame come on top.
    const QSize client = MessageWindowSize(width, height, screenHeight);
    const int below = Button1->sizeHint().height() + 8;
    QSize wanted(client.width(), client.height() + below);
    // Keeps the window 50 pixels lower than the screen: on a screen 768 high, a wanted height of
    // 900 becomes 718.
    if (wanted.height() > screenHeight - 50)
        wanted.setHeight(screenHeight - 50);
    resize(wanted);
    CenterOnMainForm(this);
    FocusOnDialogWindow(this);
    sized_ = true;
}

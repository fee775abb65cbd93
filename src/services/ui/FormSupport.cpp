/*
 * Offers four web pages in one embedded browser, chosen by radio buttons. The addresses are kept
 * in hidden labels; a button that is switched on passes its label to choose, which records the
 * address and loads it. The browser page may be absent, and then the window still works and keeps
 * the address. Opening turns the right click on the current map off and closing turns it on again,
 * while changeEvent reports whether the window is active.
 */
#include "FormSupport.h"

#include "FieldPage.h"
#include "Services.h"

#include "FormInTaal.h"
#include "WindowPlacement.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {

// The label serves as storage for an address. It is in no layout and has to be hidden explicitly,
// as a child widget otherwise appears together with its window.
QLabel *HiddenAddress(QWidget *parent, const char *name, const QString &address)
{
    auto *label = new QLabel(address, parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

} // namespace

TFormSupport::TFormSupport(FormVexaState &state, Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormSupport"));
    setWindowTitle(QStringLiteral("Contact Vexa Support"));
    setAttribute(Qt::WA_DeleteOnClose);
    // It stays beside the main window but does not keep the program running
    // once the main window is gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(Panel1);
    Label1 = new QLabel(QStringLiteral("Select the website you need:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(Label1);
    top->addSpacing(16);
    const auto radio = [this, top](const char *name, const char *caption) {
        auto *button = new QRadioButton(QLatin1String(caption), Panel1);
        button->setObjectName(QLatin1String(name));
        top->addWidget(button);
        return button;
    };
    RadioButton1 = radio("RadioButton1", "&FAQ page");
    RadioButton2 = radio("RadioButton2", "&Trouble shooter (the easy way to consult the FAQ)");
    RadioButton3 = radio("RadioButton3", "&Send a message (please try both other options first)");
    RadioButton4 = radio("RadioButton4", "Fa&cebook");
    top->addStretch();
    layout->addWidget(Panel1);
    CEFWindowParent1 = new QWidget(this);
    CEFWindowParent1->setObjectName(QStringLiteral("CEFWindowParent1"));
    auto *inner = new QVBoxLayout(CEFWindowParent1);
    inner->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CEFWindowParent1, 1);

    // Runs before the address labels exist, so it cannot touch their texts.
    FormInTaal(this, false);

    const SupportPages pages = CurrentSupportPages(state);
    lblFAQ = HiddenAddress(this, "lblFAQ", pages.faq);
    lblTroubleShooter = HiddenAddress(this, "lblTroubleShooter", pages.troubleShooter);
    lblMessage = HiddenAddress(this, "lblMessage", pages.contact);
    lblFacebook = HiddenAddress(this, "lblFacebook", pages.community);
    page_ = CreateFieldPage(CEFWindowParent1, FieldPageRequest{QStringLiteral("Chromium1"), true, QString()});
    if (page_) {
        inner->addWidget(page_->view());
        page_->load(pages.contact);
    }
    shown_ = pages.contact;

    allowRightClick("0");
    const std::pair<QRadioButton *, QLabel *> choices[] = {
        {RadioButton1, lblFAQ}, {RadioButton2, lblTroubleShooter}, {RadioButton3, lblMessage}, {RadioButton4, lblFacebook}};
    // The signal also comes from the button that is switched off, so only the "on" half loads a
    // page. The label is copied into the capture by name because C++17 does not let a lambda
    // capture a structured binding directly.
    for (const auto &[button, address] : choices)
        connect(button, &QRadioButton::toggled, this, [this, address = address](bool on) {
            if (on)
                choose(address);
        });
    // Has to follow the connections: checking the button emits toggled, and that loads the
    // troubleshooter in place of the contact page requested above.
    RadioButton2->setChecked(true);

    CoverWorkArea(this);
    // The timer can fire only once the event loop runs again, so a change to maximised comes after
    // the constructor is done and not in the middle of it.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &TFormSupport::Timer1Timer);
    Timer1->start();
}

TFormSupport::~TFormSupport() = default;

// The address is recorded even without a browser page, so shownAddress follows the choice in both
// cases.
void TFormSupport::choose(QLabel *addressLabel)
{
    shown_ = addressLabel->text();
    if (page_)
        page_->load(shown_);
}

// Asks for the current map window at each call and does nothing when there is none.
void TFormSupport::allowRightClick(const char *value)
{
    if (TFormMaps *window = services_.MapPage->GetCurrentFormMaps())
        services_.MapPage->SetPageField(window, QStringLiteral("allowrightclick"), QLatin1String(value));
}

// Takes over the maximised state of the main window. If the component is not found or is no
// widget, the cast gives null and the window keeps the size CoverWorkArea gave it.
void TFormSupport::Timer1Timer()
{
    Timer1->stop();
    auto *main = qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("FormVexa")));
    if (main && main->isMaximized())
        setWindowState(Qt::WindowMaximized);
}

void TFormSupport::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A minimised window gives the edit keys back to the waypoint list, even
    // where the desktop leaves it the active one.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)
        services_.Editing->SetClipBoardMode(!isMinimized() && isActiveWindow() ? 1 : 0);
}

// Undoes the "0" sent by the constructor. The base handler then accepts the event, and
// WA_DeleteOnClose frees the window.
void TFormSupport::closeEvent(QCloseEvent *event)
{
    allowRightClick("1");
    QWidget::closeEvent(event);
}

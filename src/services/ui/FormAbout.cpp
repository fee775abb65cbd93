/*
 * Builds the about window in code and reacts to the mouse on two of its labels. The constructor
 * creates the widgets, has them translated and then fills in the website, version and build taken
 * from the state and the services. After that, mouse events on the website label and the version
 * label pass through eventFilter, which calls Label1Click or Label2DblClick. The latter leaves a
 * flag behind that the caller reads through OpenEditorAsked after the window has closed.
 */
#include "FormAbout.h"

#include "AboutTexts.h"
#include "FormSplashForm.h"

#include "FormVexaState.h"
#include "Services.h"

#include "FormInTaal.h"
#include "Language.h"
#include "PlainText.h"

#include <QBoxLayout>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel *AboutLabel(QWidget *parent, const char *name, const QString &text, bool wrap = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(wrap);
    return label;
}

// The panel is created as a QFrame although it is returned as a QWidget; the constructor relies on
// that when it casts Panel2 back to give it a border. A plain child frame shows its parent's
// background, so the white takes effect through setAutoFillBackground.
QWidget *AboutWhitePanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

// Works on a copy of the label's font, so the other attributes, such as the bold of the website
// link, survive the change.
void SetLinkUnderline(QLabel *label, bool on)
{
    QFont font = label->font();
    font.setUnderline(on);
    label->setFont(font);
}

} // namespace

TFormAbout::TFormAbout(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = AboutWhitePanel(this, "Panel1");
    // The children of this panel have fixed coordinates derived from the logo's size, so the panel
    // keeps that size; Panel2 below uses a layout instead.
    Panel1->setFixedSize(kLogoWidth, kLogoHeight);
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    ShowLogo(this, Image2, kLogoWidth, kLogoHeight);
    Label3 = AboutLabel(Panel1, "Label3", QStringLiteral("Routes for the road ahead"));
    QPalette grey = Label3->palette();
    grey.setColor(QPalette::WindowText, kLogoCaptionGrey);
    Label3->setPalette(grey);
    Label3->setGeometry(12, int(kLogoHeight * 0.6) + 16, kLogoWidth - 24, 18);
    Label2 = AboutLabel(Panel1, "Label2", QString());
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setGeometry(12, kLogoHeight - 62, 260, 20);
    LabelBuild = AboutLabel(Panel1, "LabelBuild", QString());
    LabelBuild->setGeometry(12, kLogoHeight - 40, 260, 18);
    Button1 = new QPushButton(QStringLiteral("Close"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(kLogoWidth - 7 - 90, kLogoHeight - 36, 90, 26);
    layout->addWidget(Panel1);

    Panel2 = AboutWhitePanel(this, "Panel2");
    static_cast<QFrame *>(Panel2)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *bottom = new QVBoxLayout(Panel2);
    bottom->setContentsMargins(12, 8, 12, 8);
    Label11 = AboutLabel(Panel2, "Label11",
                   QStringLiteral("Vexa is free to use. Routes you make and the files you convert are yours; maps "
                                  "and points of interest remain the property of their providers and are used "
                                  "under their terms."),
                   true);
    Label12 = AboutLabel(Panel2, "Label12",
                   QStringLiteral("Navigator and brand names belong to their owners."));
    Label13 = AboutLabel(Panel2, "Label13",
                   QStringLiteral("Copyright \u00a9 %1 the Vexa developers.").arg(QDate::currentDate().year()));
    bottom->addWidget(Label11);
    bottom->addWidget(Label12);
    bottom->addWidget(Label13);
    auto *link = new QHBoxLayout;
    Label4 = AboutLabel(Panel2, "Label4", QStringLiteral("Visit the Vexa page:"));
    // The website's name from the server configuration.
    Label1 = PlainTextLabel(AboutLabel(Panel2, "Label1", QString()));
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Label1->setFont(bold);
    Label1->setCursor(Qt::PointingHandCursor);
    link->addWidget(Label4);
    link->addWidget(Label1);
    link->addStretch();
    bottom->addLayout(link);
    layout->addWidget(Panel2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The translation runs before the website, version and build are filled in, so these run-time
    // texts are the last ones set.
    FormInTaal(this, false);
    Label1->setText(state.WebsitePagina.Caption);
    const QString display = services.Online->GetMyVersion(true, false);
    Label2->setText(display.isEmpty() ? GetText(QStringLiteral("Strings"), QStringLiteral("S3"),
                                                QStringLiteral("Version info not available"))
                                      : display);
    LabelBuild->setText(BuildLabel(services.Online->GetMyVersion(true, true)));

    // A QLabel has no click signal of its own, so both labels send their events through this
    // dialog's eventFilter.
    Label1->installEventFilter(this);
    Label2->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

// Returning true ends the handling of a click that was acted on; hovering changes the underline
// and then still reaches the base class, like the other events.
bool TFormAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1) {
        switch (event->type()) {
        case QEvent::Enter:
            SetLinkUnderline(Label1, true);
            break;
        case QEvent::Leave:
            SetLinkUnderline(Label1, false);
            break;
        case QEvent::MouseButtonRelease:
            Label1Click();
            return true;
        default:
            break;
        }
    } else if (watched == Label2 && event->type() == QEvent::MouseButtonDblClick) {
        Label2DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAbout::Label1Click()
{
    // The text shown is also the address opened, so the state's caption must be a bare host name:
    // the scheme and the closing slash are added here.
    services_.MainWindow->OpenWebAddress(QStringLiteral("https://") + Label1->text() + u'/');
}

void TFormAbout::Label2DblClick()
{
    // The editor takes the main window's place: not while a document shows.
    if (state_.PageControl1.Visible)
        return;
    // Set before reject(), because Close ends the dialog with the same result and this flag alone
    // tells the two apart.
    openEditor_ = true;
    reject();
}

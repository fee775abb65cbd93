/*
 * Lets the user put a logo picture on the navigator and leaves the actual work to SplashInstaller.
 * The visible install button asks the installer for a kind and passes it on to one of two
 * handlers, which both end in Install with a name from SplashFileName. A successful install closes
 * the dialog. M_TomTom_SplashScreenClick looks for the device first and shows a message instead of
 * the dialog for kinds that can't use it.
 */
#include "FormSplashScreen.h"

#include "Services.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "ProcessMessages.h"

#include "DeviceKinds.h"
#include "PlaceChild.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

QLabel *SplashLabel(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                    int height)
{
    auto *label = PlaceLabel(parent, name, text, left, top, width, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The preview: the logo as the navigator shows it, drawn small.
QPixmap SplashPreview()
{
    // Same size as Image1, so the label shows the picture unscaled and uncropped.
    QPixmap picture(160, 120);
    picture.fill(QColor(0x1b, 0x3a, 0x5c));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // A size in pixels keeps the word in proportion to the picture whatever the screen's
    // resolution.
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Vexa"));
    return picture;
}

} // namespace

TFormSplashScreen::TFormSplashScreen(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), installer_(state, services)
{
    setObjectName(QStringLiteral("FormSplashScreen"));
    setWindowTitle(QStringLiteral("Splash Screen"));
    // The dialog can live on the stack, as it does below, where deletion by Qt on closing would be
    // fatal.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The fixed width of 560 also keeps the user from widening the window to reach the group boxes
    // at x 600.
    setFixedSize(560, 300);
    Label1 = SplashLabel(
        this, "Label1",
        QStringLiteral("Your TomTom shows a picture while it starts. Vexa can replace that picture "
                       "with the Vexa logo. The picture that was on your TomTom is kept beside "
                       "it under a numbered name."),
        12, 12, 340, 64);
    Label2 =
        SplashLabel(this, "Label2",
                    QStringLiteral("You do this at your own risk: Vexa cannot be held responsible for any "
                                   "harm to your TomTom."),
                    12, 84, 340, 40);
    Label3 =
        SplashLabel(this, "Label3",
                    QStringLiteral("Attach your TomTom to your computer properly before trying to download "
                                   "and install the Vexa logo!"),
                    12, 132, 340, 48);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Button4 = PlaceCaptioned<QPushButton>(this, "Button4", QStringLiteral("&Download and install..."), 12,
                                          196, 340, 25);
    Button3 = PlaceCaptioned<QPushButton>(
        this, "Button3", QStringLiteral("&I don't want to do this. Close the window!"), 12, 232, 340, 25);

    Panel1 = PlaceChild<QWidget>(this, "Panel1", 364, 12, 184, 180);
    Image1 = PlaceChild<QLabel>(Panel1, "Image1", 0, 8, 160, 120);
    Image1->setPixmap(SplashPreview());
    Label4 = SplashLabel(Panel1, "Label4", QStringLiteral("The Vexa logo on your TomTom"), 0, 136, 184, 36);
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // One group a logo size; they lie outside the visible area and serve
    // only as operations.
    GroupBox1 = PlaceChild<QGroupBox>(this, "GroupBox1", 600, 12, 200, 120);
    GroupBox1->setTitle(QStringLiteral("Image Size: 320 x 240"));
    SplashLabel(GroupBox1, "Label5", QStringLiteral("TomTom ONE, RIDER, GO 300, GO 500"), 8, 20, 184, 40);
    Button1 = PlaceCaptioned<QPushButton>(GroupBox1, "Button1", QStringLiteral("&Download and install..."), 8,
                                          80, 184, 25);
    GroupBox2 = PlaceChild<QGroupBox>(this, "GroupBox2", 600, 140, 200, 120);
    GroupBox2->setTitle(QStringLiteral("Image Size: 480 x 272"));
    SplashLabel(GroupBox2, "Label6", QStringLiteral("TomTom ONE XL, GO and newer RIDER"), 8, 20, 184, 40);
    Button2 = PlaceCaptioned<QPushButton>(GroupBox2, "Button2", QStringLiteral("&Download and install..."), 8,
                                          80, 184, 25);

    FormInTaal(this, false);
    // Has to follow the translation: Button4 borrows the translated caption of Button1.
    Button4->setText(Button1->text());
    // Centres the picture in its panel: (184 - 160) / 2 = 12 from the left, where it was placed at
    // 0.
    Image1->move((Panel1->width() - Image1->width()) / 2, Image1->y());

    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The button passes itself as sender, which makes Button2Click choose picture 2 rather than 3.
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TFormSplashScreen::Button4Click()
{
    // Kinds 2 and 3 share a handler and differ in the sender alone. Another value installs nothing
    // and leaves the dialog open.
    switch (installer_.ChooseKind()) {
    case 1:
        Button1Click();
        break;
    case 2:
        Button2Click(Button2);
        break;
    case 3:
        Button2Click(this);
        break;
    default:
        break;
    }
}

void TFormSplashScreen::Button1Click()
{
    Install(SplashFileName(1));
}

void TFormSplashScreen::Button2Click(QObject *sender)
{
    Install(SplashFileName(sender == this ? 3 : 2));
}

void TFormSplashScreen::Button3Click()
{
    reject();
}

void TFormSplashScreen::Install(const QString &fileName)
{
    // On failure the dialog stays open, so the user can try again or close it.
    if (installer_.GaOphalen(fileName))
        accept();
}

void M_TomTom_SplashScreenClick(FormVexaState &state, Services &services)
{
    const QString token = services.Navigator->ZoekTomTom(true, false, false, true, true);
    if (DeviceKindOf(token) == DeviceKind::Handheld || IsReachedWithoutFolders(token)) {
        // The search may still show a window; the message waits for it, a
        // minute at most.
        {
            // The block ends the pause as soon as the wait is over, before the message box opens.
            ProcessMessagesPause pause;
            // Without the limit of 60000 ms a window left open would hold back the message for
            // good. When the time is up the message comes anyway.
            WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 60000);
        }
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M65"),
                             QStringLiteral("This function is not supported by your TomTom.")),
                     MsgBox::IconInformation);
        return;
    }
    TFormSplashScreen dialog(state, services);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

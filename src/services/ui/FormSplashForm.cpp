/*
 * Paints a start-up window whose parts sit at fixed pixel positions on a 420 by 240 area, and
 * supplies the logo drawing it uses. The constructor sets the logo first and lays the captions and
 * the progress bar over it. After that the window only reacts: Progress moves the bar, and a key
 * press can set a flag in the shared state.
 */
#include "FormSplashForm.h"

#include "AboutTexts.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Language.h"
#include "QtDialogSeam.h"
#include "SplashLogo.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace {

QLabel *SplashCaption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// Draws the logo in code, so no picture file is needed. For 420 by 240 the box is 396 wide and 132
// high, runs from y 12 to y 144, and holds letters of 60 pixels.
QPixmap DesignedLogo(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1b, 0x3a, 0x5c));
    // The box ends at 60 % of the height: the windows' captions start
    // below it, on white.
    const QRectF box(12, 12, width - 24, height * 0.6 - 12);
    painter.drawRoundedRect(box, 14, 14);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(height / 4);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("Vexa"));
    return picture;
}

void ShowLogo(QWidget *form, QLabel *image, int width, int height)
{
    image->setPixmap(DesignedLogo(width, height));
    DisplayLogoWithImage(form);
    // A picture the main window does not have leaves the designed one.
    if (image->pixmap().isNull())
        image->setPixmap(DesignedLogo(width, height));
    // A picture set by DisplayLogoWithImage may have any size; scaling stretches it to the given
    // width and height, so the captions placed by pixels still fit.
    image->setScaledContents(true);
    image->setGeometry(0, 0, width, height);
}

TFormSplashForm::TFormSplashForm(FormVexaState &state, Services &services, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), state_(state)
{
    setObjectName(QStringLiteral("FormSplashForm"));
    setCursor(Qt::WaitCursor);
    // A plain QWidget does not accept the keyboard focus by default; this lets the splash take it,
    // so that key presses arrive in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    ShowLogo(this, Image2, kLogoWidth, kLogoHeight);
    setWindowTitle(ApplicationTitle());

    Label1 = SplashCaption(this, "Label1",
                     TTOnly == 1 ? GetText(QStringLiteral("Strings"), QStringLiteral("S77_"), QStringLiteral("For TomTom"))
                                 : GetText(QStringLiteral("Strings"), QStringLiteral("S77"),
                                           QStringLiteral("For TomTom and Garmin")));
    // The label must have its final width before it is centred. One of 100 pixels lands at x (420
    // - 100) / 2 + 32 = 192 and y 144 + 24 = 168.
    Label1->adjustSize();
    // Centred over the picture, then 32 pixels to the right.
    Label1->move((kLogoWidth - Label1->width()) / 2 + 32, int(kLogoHeight * 0.6) + 24);

    Label3 = SplashCaption(this, "Label3", SplashVersion(services.Online->GetMyVersion(true, true)));
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setBold(true);
    versionFont.setPixelSize(22);
    Label3->setFont(versionFont);
    QPalette orange = Label3->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 127, 39));
    Label3->setPalette(orange);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Puts the label at x 292 and y 204, so it ends 8 pixels from the right edge and 6 from the
    // bottom, just clear of the progress bar that begins at y 236.
    Label3->setGeometry(kLogoWidth - 8 - 120, kLogoHeight - 6 - 30, 120, 30);

    lblBits = SplashCaption(this, "lblBits", QStringLiteral("64 bits"));
    lblBits->adjustSize();
    lblBits->move(12, kLogoHeight - 6 - lblBits->height());

    Label2 = SplashCaption(this, "Label2", QStringLiteral("Routes for the road ahead"));
    QPalette grey = Label2->palette();
    grey.setColor(QPalette::WindowText, kLogoCaptionGrey);
    Label2->setPalette(grey);
    Label2->adjustSize();
    Label2->move((kLogoWidth - Label2->width()) / 2, int(kLogoHeight * 0.6) + 4);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(0, kLogoHeight - 4, kLogoWidth, 4);

    // The size is fixed before LocateOnDesktop, so that the placing works with the final
    // measurements.
    setFixedSize(kLogoWidth, kLogoHeight);
    LocateOnDesktop(this, true);
}

// QProgressBar ignores a value above its maximum, so the sum is capped: at 95 a step of 10 gives
// 100, where the bar would otherwise stay at 95. The direct repaint does not wait for the event
// loop, which may be idle during start-up work.
void TFormSplashForm::Progress(int step)
{
    ProgressBar1->setValue(std::min(ProgressBar1->maximum(), ProgressBar1->value() + step));
    repaint();
}

void TFormSplashForm::keyPressEvent(QKeyEvent *event)
{
    // The state of the keys now: the one just pressed counts as down.
    Qt::KeyboardModifiers down = QGuiApplication::queryKeyboardModifiers() | event->modifiers();
    // A modifier key may not yet be in the reported state at its own press. With Ctrl held and
    // Shift pressed, Ctrl comes from the state and Shift from the key, so either order works.
    if (event->key() == Qt::Key_Control)
        down |= Qt::ControlModifier;
    if (event->key() == Qt::Key_Shift)
        down |= Qt::ShiftModifier;
    if (down.testFlag(Qt::ControlModifier) && down.testFlag(Qt::ShiftModifier))
        state_.IgnoreMyDevicesOnOpening = 1;
    QWidget::keyPressEvent(event);
}

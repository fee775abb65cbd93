#include "StreetView.h"

#include "Services.h"

#include "Browser.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InputState.h"
#include "Language.h"
#include "TextFiles.h"
#include "WindowPlacement.h"

#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

QPointer<TFormStreetViewFullScreen> FormStreetViewFullScreen;

namespace {

constexpr int kHintTicks = 50; // five seconds of the 100 ms watch

} // namespace

QString InsertStreetViewData(const QString &page, const QString &data)
{
    const QString marker = QLatin1String(kStreetViewMarker);
    const qsizetype at = page.indexOf(marker);
    if (at < 0)
        return page;
    QString clean = data;
    clean.remove(u'<');
    clean.remove(u'>');
    const qsizetype seam = at + marker.size();
    return page.left(seam) + clean + page.mid(seam);
}

TFormStreetViewFullScreen::TFormStreetViewFullScreen(const QString &pagePath, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormStreetViewFullScreen"));
    setWindowTitle(QStringLiteral("StreetView"));
    setAttribute(Qt::WA_DeleteOnClose); // FormClose: the window frees itself
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    Button1 = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setEnabled(false);
    connect(Button1, &QShortcut::activated, this, &TFormStreetViewFullScreen::Button1Click);

    TimerFocus = new QTimer(this);
    TimerFocus->setObjectName(QStringLiteral("TimerFocus"));
    TimerFocus->setInterval(10);
    connect(TimerFocus, &QTimer::timeout, this, &TFormStreetViewFullScreen::TimerFocusTimer);
    TimerESC = new QTimer(this);
    TimerESC->setObjectName(QStringLiteral("TimerESC"));
    TimerESC->setInterval(100);
    connect(TimerESC, &QTimer::timeout, this, &TFormStreetViewFullScreen::TimerESCTimer);

    const QRect screenArea = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(screenArea);
    setWindowState(Qt::WindowFullScreen);

    CEFWindowParent1 = new BrowserWindowParent(this);
    CEFWindowParent1->setObjectName(QStringLiteral("CEFWindowParent1"));
    Chromium1 = new ChromiumBrowser(this);
    Chromium1->setObjectName(QStringLiteral("Chromium1"));

    panelCloseFullScreen = new QFrame(this);
    panelCloseFullScreen->setObjectName(QStringLiteral("panelCloseFullScreen"));
    panelCloseFullScreen->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelCloseFullScreen->setAutoFillBackground(true);
    QPalette grey = panelCloseFullScreen->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    panelCloseFullScreen->setPalette(grey);
    lblCloseFullScreen = new QLabel(panelCloseFullScreen);
    lblCloseFullScreen->setObjectName(QStringLiteral("lblCloseFullScreen"));
    QFont hintFont(QStringLiteral("Tahoma"));
    hintFont.setPixelSize(21);
    lblCloseFullScreen->setFont(hintFont);
    lblCloseFullScreen->setStyleSheet(QStringLiteral("color: white; background: transparent"));
    lblCloseFullScreen->setText(GetText(QStringLiteral("Strings"), QStringLiteral("S131"),
                                        QStringLiteral("Press ESC to close the Full Screen"), true));
    lblCloseFullScreen->adjustSize();
    panelCloseFullScreen->resize(lblCloseFullScreen->width() + 40, lblCloseFullScreen->height() + 16);
    lblCloseFullScreen->move(20, 8);
    panelCloseFullScreen->move((screenArea.width() - panelCloseFullScreen->width()) / 2, 50);

    setupChromiumBrowser(Chromium1, CEFWindowParent1, BrowserAlign::Client, true, pagePath);
    // Above the browser host, which the layout put in the window.
    panelCloseFullScreen->raise();
    // Started last: the browser's set-up may run the event loop, and the
    // focus must not be taken before the window is complete.
    TimerFocus->start();
}

TFormStreetViewFullScreen::~TFormStreetViewFullScreen()
{
    // The page goes before its view.
    delete Chromium1;
}

void TFormStreetViewFullScreen::TimerFocusTimer()
{
    TimerFocus->stop();
    FocusOnDialogWindow(this);
    // An Escape pressed while the browser had the focus does not count.
    ESC_Onderbreken(this);
    Button1->setEnabled(true);
    TimerESC->start();
}

void TFormStreetViewFullScreen::TimerESCTimer()
{
    if (ESC_Onderbreken(this)) {
        TimerESC->stop();
        close();
        return;
    }
    if (panelCloseFullScreen->isVisible()) {
        ++TimerESCTag;
        if (TimerESCTag >= kHintTicks) {
            panelCloseFullScreen->hide();
            TimerESCTag = 0;
        }
    }
}

void TFormStreetViewFullScreen::Button1Click()
{
    close();
}

void TFormStreetViewFullScreen::keyPressEvent(QKeyEvent *event)
{
    // Escape is the cancel key's (Button1), not the dialog's own rejection.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowStreetView(Services &services)
{
    const QString dataFile = PadDocCaption + QStringLiteral("SVData.txt");
    // Destroyed in reverse: the main window is enabled again, then the data
    // file goes, whichever way this ends.
    const auto removeData = qScopeGuard([&] { QFile::remove(dataFile); });
    EnvironmentPause pause(services);

    QString page;
    try {
        const QString data = OpenFileForText(dataFile);
        page = services.MapPage->Vexa_file_local(QStringLiteral("Vexa_sv"));
        // Only the local copy takes the data, never the template itself.
        if (!page.endsWith(QStringLiteral("_loc.html")))
            throw FileError(PadDocCaption + QStringLiteral("Vexa_sv_loc.html"),
                            QStringLiteral("Cannot create file"));
        const QString text = OpenFileForText3(page);
        if (!SaveFileInProperFormat(page, InsertStreetViewData(text, data), 1))
            throw FileError(page, QStringLiteral("Cannot create file"));
    } catch (const FileError &error) {
        myMessageBox(QString::fromUtf8(error.what()), MsgBox::IconWarning);
        return;
    }

    FormStreetViewFullScreen = new TFormStreetViewFullScreen(page);
    CurrentDialogSeam()->execModal(FormStreetViewFullScreen.data(), FormStreetViewFullScreen->objectName());
    // The window freed itself when it closed; one that was never closed goes
    // now, so none outlives its showing.
    if (FormStreetViewFullScreen)
        delete FormStreetViewFullScreen.data();
}

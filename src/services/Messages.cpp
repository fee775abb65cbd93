/*
 * Downloads a message page into the data folder, compares it with the text stored before, and
 * shows a separate copy of it in a modal window. DisplayMessage either refreshes the stored file,
 * when the marker file exists, or has MakeMessagePageCopy write the page that the window opens.
 * The files on disk are the only memory of earlier messages; nothing is cached here. The last
 * function sets the caption, width, place and visibility of one main-window button.
 */
#include "Messages.h"

#include "UpdateCheck.h"
#include "ui/FormMessage.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "Settings.h"

#include "SafeFile.h"

#include <QFile>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

namespace {

bool FetchMessage(const QString &address, const QString &file)
{
    // A standard exception from the download becomes false, so a failed request can go on to the
    // next address instead of ending the caller.
    try {
        return TFormOptionsBase::GetInetFile(address, file, true, SmallFileLimit);
    } catch (const std::exception &) {
        return false;
    }
}

int NumberOr(const QString &text, int otherwise)
{
    // Empty, non-numeric or overflowing text clears the flag and gives the fallback; zero and
    // negative numbers pass as they are.
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : otherwise;
}

} // namespace

QString StoredMessageFile()
{
    return PadDocCaption + QStringLiteral("MessageToUsers.html");
}

QString NoMessageMarkerFile()
{
    return PadDocCaption + QStringLiteral("nomessage.txt");
}

bool IsNewMessageAvailable(FormVexaState &state)
{
    if (state.lblNewMessage2NewUsers.Tag == 1)
        return false;
    const QString stored = StoredMessageFile();
    // The old text has to be read before the download, which writes over the same file.
    const QString old = ReadMarkedOrAnsi(stored);
    const QString base = state.lblInternetData.Caption;
    const QString language = GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en"));
    // The English page is requested only when the first download fails.
    if (!FetchMessage(base + QStringLiteral("MessageToUsers-") + language + QStringLiteral(".html"), stored) &&
        !FetchMessage(base + QStringLiteral("MessageToUsers-en.html"), stored))
        return false;
    return ReadMarkedOrAnsi(stored) != old;
}

QString MakeMessagePageCopy()
{
    const QString copy = PadDocCaption + QStringLiteral("MessageToUsers_loc.html");
    QByteArray bytes;
    if (platform::ReadWholeFile(StoredMessageFile(), &bytes) != platform::ReadResult::Read) {
        const QString none =
            GetText(QStringLiteral("Strings"), QStringLiteral("NoMessage"), QStringLiteral("There is no message."))
                .toHtmlEscaped();
        bytes = QByteArrayLiteral("<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Vexa</title>"
                                  "</head>\r\n<body><p>") +
                none.toUtf8() + QByteArrayLiteral("</p></body></html>\r\n");
    }
    // When the write fails, a page left from an earlier call is removed, so the window cannot show
    // an outdated message; the path is returned all the same.
    if (!platform::WriteFileAtomically(copy, bytes))
        QFile::remove(copy);
    return copy;
}

QSize MessageWindowSize(const QString &width, const QString &height, int screenHeight)
{
    const int w = NumberOr(width, 500);
    int h = NumberOr(height, 300);
    // Only the height is limited: "900" on a screen 800 high gives 750, while the width stays as
    // asked.
    if (h > screenHeight - 50)
        h = screenHeight - 50;
    return QSize(w, h);
}

void DisplayMessage(FormVexaState &state, Services &services)
{
    if (QFile::exists(NoMessageMarkerFile())) {
        // Called only to refresh the stored copy; whether the text changed does not matter here.
        IsNewMessageAvailable(state);
        QFile::remove(NoMessageMarkerFile());
        return;
    }
    TFormMessage window(state, services, MakeMessagePageCopy());
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

void btnAdvertizeCaption(Services &services)
{
    auto *button = qobject_cast<QWidget *>(services.MainWindow->Component(QStringLiteral("btnAdvertize")));
    if (!button)
        return;
    const QString current = button->property("text").toString();
    // The present caption is the fallback, so a language without this entry leaves the button's
    // text alone.
    const QString caption = GetText(QStringLiteral("Strings"), QStringLiteral("S149"),
                                    current.isEmpty() ? QStringLiteral("Click here for video routes") : current);
    button->setProperty("text", caption);
    button->setFixedWidth(QFontMetrics(button->font()).horizontalAdvance(caption) + 50);
    // In the main window's tool bar the row's layout keeps that place.
    const QWidget *bar = button->parentWidget();
    auto *panel = qobject_cast<QWidget *>(services.MainWindow->Component(QStringLiteral("Panel8")));
    // A button placed by its parent's layout is not moved by hand, since the layout would set its
    // position again.
    if (panel && !(bar && bar->layout() && bar->layout()->indexOf(button) >= 0))
        button->move(panel->x() + panel->width() + 8, button->y());
    button->setVisible(GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("OptionsDone"), 1) != 0);
}

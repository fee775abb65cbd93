/*
 * Looks up a text in the current language and shows it, with an optional path, as an error.
 */
#include "POIMessages.h"

#include "Dialogs.h"
#include "Language.h"

void ShowPOIMessage(const char *key, const char *englishDefault, const QString &path)
{
    QString text = GetText("Messages", key, englishDefault);
    if (!path.isEmpty())
        text += QStringLiteral("\r\n") + path;
    myMessageBox(text, MsgBox::IconError);
}

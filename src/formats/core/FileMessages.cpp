#include "FileMessages.h"

#include "Dialogs.h"
#include "Language.h"

void ShowFileNotFound(const QString &path)
{
    myMessageBox(
        GetText(QStringLiteral("Messages"), QStringLiteral("M7A"), QStringLiteral("The file")) +
            QStringLiteral(" \"") + path + QStringLiteral("\" ") +
            GetText(QStringLiteral("Messages"), QStringLiteral("M7B"), QStringLiteral("cannot be found.")),
        MsgBox::IconInformation);
}

void ShowOpenError(const QString &path)
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M47"),
                         QStringLiteral("An error has occurred trying to open the file:")) +
                     QStringLiteral("\r\n") + path,
                 MsgBox::IconInformation);
}

void ShowUnsupportedType()
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M20"),
                         QStringLiteral("This file type is not supported!")),
                 MsgBox::IconInformation);
}

#pragma once
// A mail for the built-in sender (ServicesOnline::SendMyMail). Every
// recipient address, the subject and the body are values of their own, never
// parts of a command line.

#include <QString>
#include <QStringList>

struct TMyMail
{
    QString Recipients;
    QString Subject;
    QString Body;
    QStringList AddFile; // the attachments' paths
};

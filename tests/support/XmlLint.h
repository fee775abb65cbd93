#pragma once
// xmllint (libxml2-utils) as the peer that judges written XML files.

#include <QProcess>
#include <QString>

// xmllint's verdict on the file: empty when it is well-formed.
inline QString XmlLint(const QString &path)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    if (!lint.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return QString::fromUtf8(lint.readAllStandardError()) +
               QStringLiteral(" (exit %1)").arg(lint.exitCode());
    return QString();
}

#pragma once
// A removable drive that holds a stick installation, as tests lay it out
// and look at it: the installation on a removable drive leaves a start
// script "Start-Vexa.sh" and the icon "Extra/Vexa.ico" at the root of the
// volume (a stick made for Windows has "Run.exe" in place of the script).

#include "TestFiles.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

inline const QString kStickScriptMark = QStringLiteral("Start-Vexa.sh");
inline const QString kStickWindowsMark = QStringLiteral("Run.exe");
inline const QString kStickIconMark = QStringLiteral("Extra/Vexa.ico");

// Lays the root out like a stick with a copy in "Vexa/": the start mark
// (the script, or "Run.exe" for a Windows stick), the icon and the folder
// "Vexa/RemovableDevice".
inline void LayOutStick(const QString &root, bool windowsStick = false)
{
    WriteBytes(root + u'/' + (windowsStick ? kStickWindowsMark : kStickScriptMark), "#!/bin/sh\n");
    WriteBytes(root + u'/' + kStickIconMark, QByteArray("\0\0\1\0", 4));
    WriteBytes(root + QStringLiteral("/Vexa/RemovableDevice/.keep"), QByteArray());
}

// The marks of a stick installation the root lacks (empty: it is one).
inline QStringList MissingStickMarks(const QString &root)
{
    QStringList missing;
    for (const QString &mark : {kStickScriptMark, kStickIconMark})
        if (!QFileInfo(root + u'/' + mark).isFile())
            missing << mark;
    return missing;
}

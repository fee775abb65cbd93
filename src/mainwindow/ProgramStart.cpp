#include "ProgramStart.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString RawCommandLine(const QStringList &arguments)
{
    return arguments.join(' ');
}

bool PrevInstFor(bool markTaken, const QString &rawCommandLine)
{
    return markTaken && !rawCommandLine.contains(QLatin1String("/GoOn"), Qt::CaseSensitive);
}

bool IsCommandLineSwitch(const QString &text)
{
    return text.startsWith('/') && text.indexOf('/', 1) < 0;
}

QString CommandLineText(const QStringList &arguments)
{
    // The arguments arrive as the shell split them; quotes left in them are
    // part of the names and stay.
    const QString text = arguments.mid(1).join(' ').trimmed();
    if (text.isEmpty() || IsCommandLineSwitch(text))
        return text;
    const QFileInfo file(text);
    return file.exists() ? file.absoluteFilePath() : text;
}

QString StartUpDataFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vexa/");
    QDir().mkpath(folder);
    return folder;
}

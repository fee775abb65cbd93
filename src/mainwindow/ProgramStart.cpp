#include "ProgramStart.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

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

CommandLineSwitch SwitchOf(const QString &text)
{
    if (text.trimmed() == QLatin1String("/GoOnRestartAfterBrowserError"))
        return CommandLineSwitch::RestartAfterBrowserError;
    const std::pair<const char *, CommandLineSwitch> switches[] = {{"/library", CommandLineSwitch::Library},
                                                                   {"/tim", CommandLineSwitch::Tim},
                                                                   {"/pois", CommandLineSwitch::Pois},
                                                                   {"/langedit", CommandLineSwitch::LangEdit}};
    const QString lower = text.toLower();
    for (const auto &[written, which] : switches) {
        if (lower == QLatin1StringView(written))
            return which;
    }
    return CommandLineSwitch::None;
}

bool AsksLanguageEditor(const QStringList &arguments)
{
    return arguments.join(u' ').toLower().contains(QLatin1String("/langedit"));
}

QString CommandLineText(const QStringList &arguments)
{
    // The arguments arrive as the shell split them. Quotes left in them are
    // part of a name only when that name exists; otherwise they quoted the
    // text, as a launcher that passes one quoted string does.
    QStringList rest = arguments.mid(1);
    // The program's own restart names the file of the start it replaces
    // after "/GoOn".
    if (rest.size() > 1 && rest.first() == QLatin1String("/GoOn"))
        rest.removeFirst();
    QString text = rest.join(' ').trimmed();
    if (!text.isEmpty() && !QFileInfo::exists(text))
        text = text.remove(u'"').trimmed();
    if (text.isEmpty() || IsCommandLineSwitch(text))
        return text;
    const QFileInfo file(text);
    return file.exists() ? QDir::cleanPath(file.absoluteFilePath()) : text;
}

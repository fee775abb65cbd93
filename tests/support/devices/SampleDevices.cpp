/*
 * Runs the sample script through bash, keeps the VEXA_ settings of its last output line in
 * printed_, and sets four environment variables from them or to a value that means nothing is
 * attached. set() saves the old value before each change, and the destructor puts the saved values
 * back. ResetLayers() has to follow the variables in both places, or the device layers could go on
 * with what they read earlier.
 */
#include "SampleDevices.h"

#include "DriveTable.h"
#include "NavigatorBackend.h"
#include "RapiBinding.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

SampleDevices::SampleDevices(int attached)
{
    // Bash gets the script as $0 and the target folder as $1. The eval undoes the quoting of the
    // printed line, so a value with spaces stays one word and is printed on a line of its own.
    QProcess shell;
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("set -e; line=$(\"$0\" \"$1\" | tail -n 1); eval \"set -- $line\"; "
                                "for word; do case $word in VEXA_*) printf '%s\\n' \"$word\";; esac; done"),
                 QStringLiteral(VEXA_SAMPLE_DEVICES_SCRIPT), dir_.filePath(QStringLiteral("samples"))});
    EXPECT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // Splits at the first "=" only: "VEXA_DRIVES=E=/x" gives the value "E=/x".
    for (const QString &line : QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        printed_.insert(line.section(u'=', 0, 0), line.section(u'=', 1));

    const QString noDevices = dir_.filePath(QStringLiteral("none"));
    QDir().mkpath(noDevices);
    // The mask picks samples by bit: 5 attaches Drive and Handheld and gives the others their
    // fallback, where nullopt unsets the variable.
    const auto value = [&](Sample sample, const char *name, const std::optional<QString> &otherwise) {
        return attached & sample ? std::optional<QString>(printed_.value(QLatin1String(name))) : otherwise;
    };
    set("VEXA_DRIVES", value(Drive, "VEXA_DRIVES", QString(QLatin1String(""))));
    set("VEXA_MTP_DEVICES", value(Portable, "VEXA_MTP_DEVICES", noDevices));
    set("VEXA_HANDHELD", value(Handheld, "VEXA_HANDHELD", std::nullopt));
    set("VEXA_NAVIGATOR", value(Navigator, "VEXA_NAVIGATOR", std::nullopt));
    ResetLayers();
}

SampleDevices::~SampleDevices()
{
    for (const auto &[name, value] : previous_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
    ResetLayers();
}

QString SampleDevices::path(const QString &relative) const
{
    return dir_.filePath(QStringLiteral("samples/") + relative);
}

void SampleDevices::set(const char *name, const std::optional<QString> &value)
{
    // nullopt records that the variable was unset, which the destructor must tell apart from an
    // empty value.
    previous_.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                         : std::nullopt});
    if (value)
        qputenv(name, value->toUtf8());
    else
        qunsetenv(name);
}

void SampleDevices::ResetLayers()
{
    DriveTable::Instance().reset();
    SetRapiBinding(nullptr);
    SetNavigatorBackend(nullptr);
}

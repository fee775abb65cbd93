// The sample devices that scripts/make-sample-devices writes for people, each
// found by the navigator search through its layer's own back end, with the
// environment the script prints.

#include "DriveTable.h"
#include "NavigatorBackend.h"
#include "PortableDeviceServices.h"
#include "RapiBinding.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Settings.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The variables of the printed start line, as the shell reads them.
QHash<QString, QString> WriteSamples(const QString &folder)
{
    QProcess shell;
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("set -e; line=$(\"$0\" \"$1\" | tail -n 1); eval \"set -- $line\"; "
                                "for word; do case $word in VEXA_*) printf '%s\\n' \"$word\";; esac; done"),
                 QStringLiteral(VEXA_SAMPLE_DEVICES_SCRIPT), folder});
    EXPECT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    QHash<QString, QString> variables;
    for (const QString &line :
         QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        variables.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return variables;
}

// Sets the variable for the life of the object, else leaves it unset.
class Variable
{
public:
    Variable(const char *name, const QString &value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        previous_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~Variable()
    {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray previous_;
};

TEST(SampleDevices, EachSampleIsFoundThroughItsLayer)
{
    QTemporaryDir dir;
    const QHash<QString, QString> env = WriteSamples(dir.filePath("samples"));
    ASSERT_EQ(env.size(), 4) << QStringList(env.keys()).join(' ').toStdString();
    const QString noDevices = dir.filePath("none");
    QDir().mkpath(noDevices);

    const struct
    {
        const char *variable;
        const char *token; // what the search finds
        bool garmin;       // a Garmin is attached too
    } cases[] = {
        {"VEXA_DRIVES", "E:", false},
        {"VEXA_MTP_DEVICES", "AND", true},
        {"VEXA_HANDHELD", "PDA", false},
        {"VEXA_NAVIGATOR", "NAV", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variable);
        const QString name = QString::fromLatin1(c.variable);
        ASSERT_TRUE(env.contains(name));
        const auto only = [&](const char *variable, const QString &otherwise) {
            return name == QLatin1String(variable) ? env.value(name) : otherwise;
        };
        // Only this sample is attached; the other layers see nothing.
        Variable drives("VEXA_DRIVES", only("VEXA_DRIVES", QStringLiteral("")));
        Variable mtp("VEXA_MTP_DEVICES", only("VEXA_MTP_DEVICES", noDevices));
        Variable handheld("VEXA_HANDHELD", only("VEXA_HANDHELD", QString()));
        Variable navigator("VEXA_NAVIGATOR", only("VEXA_NAVIGATOR", QString()));
        DriveTable::Instance().reset();
        SetRapiBinding(nullptr);
        SetNavigatorBackend(nullptr);
        WriteMyProfileString("Main", "Nav3Found", "0");
        WriteMyProfileString("Main", "Nav4Only", "0");
        PadDocCaption = dir.filePath("data/");
        QDir().mkpath(PadDocCaption);

        FormVexaState state;
        Services services;
        state.TTNav3Personal = NavigatorAddress() + QStringLiteral("/personal/");
        PortableDeviceServices layers(state, services, CreatePortableBackend());
        EXPECT_EQ(layers.ZoekTomTom(true, false, true, false, false), c.token);
        EXPECT_EQ(layers.IsGarminAttached(), c.garmin);
    }
    DriveTable::Instance().reset();
    SetRapiBinding(nullptr);
    SetNavigatorBackend(nullptr);
}

} // namespace

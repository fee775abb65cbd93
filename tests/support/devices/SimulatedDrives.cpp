/*
 * Keeps a table of drive letters, each with a folder and options, and hands it to the program
 * through VEXA_DRIVES. add() changes the table and publish() writes it out as a whole, then resets
 * the DriveTable so that it does not keep the former drives. The destructor restores the variable
 * first and resets the table last, for the same reason.
 */
#include "SimulatedDrives.h"

#include "DriveTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The old value is read before publish() overwrites it; hadPrevious_ tells an empty variable from
// an unset one.
SimulatedDrives::SimulatedDrives()
    : previous_(qgetenv("VEXA_DRIVES")), hadPrevious_(qEnvironmentVariableIsSet("VEXA_DRIVES"))
{
    publish();
}

SimulatedDrives::~SimulatedDrives()
{
    if (hadPrevious_)
        qputenv("VEXA_DRIVES", previous_);
    else
        qunsetenv("VEXA_DRIVES");
    DriveTable::Instance().reset();
}

// Adding a letter again keeps its folder and files and replaces its options.
QString SimulatedDrives::add(QChar letter, const QString &options)
{
    const QString root = dir_.path() + QStringLiteral("/drive") + letter;
    QDir().mkpath(root);
    roots_[letter] = root;
    options_[letter] = options;
    publish();
    return root;
}

void SimulatedDrives::publish()
{
    QStringList entries;
    // Entries come in letter order. E with "fixed" and F without options give
    // "E=<dir>/driveE,fixed;F=<dir>/driveF".
    for (auto it = roots_.cbegin(); it != roots_.cend(); ++it) {
        const QString options = options_.value(it.key());
        entries << QString(it.key()) + u'=' + it.value() + (options.isEmpty() ? QString() : u',' + options);
    }
    // An empty table still replaces the real mounts.
    qputenv("VEXA_DRIVES", entries.join(u';').toUtf8());
    DriveTable::Instance().reset();
}

void SimulatedDrives::file(QChar letter, const QString &path, const QByteArray &bytes)
{
    const QString full = roots_.value(letter) + u'/' + path;
    QDir().mkpath(QFileInfo(full).path());
    QFile out(full);
    // Opening for writing truncates, so a second call replaces the earlier contents.
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

void SimulatedDrives::folder(QChar letter, const QString &path)
{
    QDir().mkpath(roots_.value(letter) + u'/' + path);
}

bool SimulatedDrives::exists(QChar letter, const QString &path) const
{
    return QFileInfo::exists(roots_.value(letter) + u'/' + path);
}

void SimulatedDrives::tomTomMarker(QChar letter, bool go, const QByteArray &deviceName, const QByteArray &more)
{
    const QByteArray section = go ? "[TomTomGo]" : "[TomTom NAVIGATOR]";
    file(letter, go ? QStringLiteral("ttgo.bif") : QStringLiteral("ttnavigator.bif"),
         section + "\r\nDeviceName=" + deviceName + "\r\n" + more);
}

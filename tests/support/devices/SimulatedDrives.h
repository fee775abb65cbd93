#pragma once
// Drives for tests: folders laid out like a navigator's drive, named to the
// program through VEXA_DRIVES for the life of the object (the variable it
// replaced comes back afterwards). Never a real mount.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class SimulatedDrives
{
public:
    SimulatedDrives();
    ~SimulatedDrives();

    // Adds drive letter (a folder of its own); options as VEXA_DRIVES takes
    // them ("fixed", "nomedium", "label=NAME", comma-separated).
    QString add(QChar letter, const QString &options = QString());
    // A file below the drive's folder (path with "/"), its folders made.
    void file(QChar letter, const QString &path, const QByteArray &bytes = {});
    void folder(QChar letter, const QString &path);
    bool exists(QChar letter, const QString &path) const;
    QString root(QChar letter) const { return roots_.value(letter); }

    // A TomTom marker file naming a device ("ttgo.bif" with [TomTomGo], or
    // "ttnavigator.bif" with [TomTom NAVIGATOR]).
    void tomTomMarker(QChar letter, bool go, const QByteArray &deviceName = "TomTom GO",
                      const QByteArray &more = {});

private:
    void publish();
    QTemporaryDir dir_;
    QMap<QChar, QString> roots_;
    QMap<QChar, QString> options_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

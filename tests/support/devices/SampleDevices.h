#pragma once
// The sample devices that scripts/make-sample-devices writes for people,
// attached for the life of the object: the script writes them into a folder
// of the test, and the variables of the start line it prints are set as the
// shell reads them (the values they replaced come back afterwards). Samples
// left out are attached nowhere: no drives, an empty folder of MTP devices,
// no handheld, no network navigator. The device layers read the variables
// afresh on construction and destruction.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class SampleDevices
{
public:
    enum Sample {
        Drive = 1,     // VEXA_DRIVES: the TomTom drive "E:"
        Portable = 2,  // VEXA_MTP_DEVICES: the Garmin and the phone with the app
        Handheld = 4,  // VEXA_HANDHELD
        Navigator = 8, // VEXA_NAVIGATOR: the network navigator
        All = 15,
    };

    explicit SampleDevices(int attached = All);
    ~SampleDevices();
    SampleDevices(const SampleDevices &) = delete;
    SampleDevices &operator=(const SampleDevices &) = delete;

    // The variables of the printed start line (all four, attached or not).
    const QHash<QString, QString> &printed() const { return printed_; }
    // A path below the samples' folder ("drives/TomTom/itn").
    QString path(const QString &relative) const;

private:
    void set(const char *name, const std::optional<QString> &value);
    static void ResetLayers();

    QTemporaryDir dir_;
    QHash<QString, QString> printed_;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> previous_;
};

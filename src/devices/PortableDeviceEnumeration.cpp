// The enumeration of the attached portable devices, their classification by
// kind and the learned device lists.

#include "PortableDevices.h"

#include "FormVexaState.h"

#include "Settings.h"

#include <exception>

namespace {

const QString kGarminSection = QStringLiteral("GarminDefinitions");
const QString kTomTomSection = QStringLiteral("TomTomDefinitions");

// The highest list number that FixListOfDevicesInRegistry reads.
constexpr int kLastListNumber = 1000;

// An empty name never counts as listed, so a device without a name is examined anew each time.
bool InList(const QStringList &list, const QString &name)
{
    return !name.isEmpty() && list.contains(name);
}

// Writes the name under the first free number of the list, unless the list
// holds it already (the wizard's search examines refused devices anew each
// time it runs).
void Learn(const QString &section, const QString &prefix, const QString &name)
{
    // ReadLearnedList supplies both the values and the first free number in one pass. With numbers
    // 0 and 1 taken, a new name is written under 2.
    int firstFree = 0;
    if (InList(ReadLearnedList(section, prefix, &firstFree), name))
        return;
    WriteMyProfileString(section, prefix + QString::number(firstFree), name);
}

bool HasGarminModelWord(const QString &friendlyName)
{
    // Each zumo and nuvi word ends in a blank, so a model number or other text must follow: "zumo
    // 595" matches, "zumo" alone does not.
    static const QString words[] = {QStringLiteral("bmw motorrad navigator"), QStringLiteral("z\u016Bmo "),
                                    QStringLiteral("zumo "), QStringLiteral("n\u016Bvi "),
                                    QStringLiteral("nuvi ")};
    const QString lower = friendlyName.toLower();
    for (const QString &word : words) {
        if (lower.contains(word))
            return true;
    }
    return false;
}

} // namespace

QString LearnedName(const QString &friendlyName)
{
    QString name;
    name.reserve(friendlyName.size());
    for (const QChar c : friendlyName) {
        // Names are compared and stored only in this form, so the same cleaning must be applied
        // before every lookup. Names that differ only in these characters count as one.
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c != QChar::LineSeparator &&
            c != QChar::ParagraphSeparator)
            name.append(c);
    }
    return name;
}

QStringList ReadLearnedList(const QString &section, const QString &prefix, int *firstFree)
{
    QStringList values;
    // Reading stops at the first empty number. With 0 = A, 1 empty and 2 = B the result is only A,
    // with 1 as the first free number. Anything that empties an entry must therefore close the gap
    // with FixListOfDevicesInRegistry.
    for (int n = 0;; ++n) {
        const QString value = GetMyProfileString(section, prefix + QString::number(n), QString());
        if (value.isEmpty()) {
            if (firstFree)
                *firstFree = n;
            return values;
        }
        values.append(value);
    }
}

bool isPhone(const QString &deviceId)
{
    const QString lower = deviceId.toLower();
    if (lower.contains(QLatin1String("samsung_android")))
        return true;
    // For "usb#vid_1234&pid_5678&mtp#x#" the text after the first "#" is cut before the second
    // "&", leaving "vid_1234&pid_5678". The device is a phone if the Mobiles section holds that
    // text as the value of the same key in capitals.
    const qsizetype hash = lower.indexOf(u'#');
    if (hash < 0)
        return false;
    const QString rest = lower.mid(hash + 1);
    const qsizetype pid = rest.indexOf(QLatin1String("&pid_"));
    if (pid < 0)
        return false;
    const qsizetype amp = rest.indexOf(u'&', pid + 1);
    if (amp < 0)
        return false;
    const QString usb = rest.left(amp);
    return GetMyProfileString(QStringLiteral("Mobiles"), usb.toUpper(), QString()).toLower() == usb;
}

void FixListOfDevicesInRegistry()
{
    struct List
    {
        QString section, prefix;
        QStringList values;
        int highest = -1; // the highest number that held a value
    } lists[] = {{kGarminSection, QStringLiteral("noGarmin"), {}},
                 {kGarminSection, QStringLiteral("myGarmin"), {}},
                 {kTomTomSection, QStringLiteral("noTomTom"), {}},
                 {kTomTomSection, QStringLiteral("myTomTom"), {}}};
    // All numbers are read, past gaps too, before anything is written. With 0 = A, 1 empty and 2 =
    // C, the list becomes 0 = A, 1 = C, and 2 is emptied because highest is 2. A list without
    // values keeps highest at -1 and nothing is written.
    for (int n = 0; n <= kLastListNumber; ++n) {
        for (List &list : lists) {
            const QString value =
                GetMyProfileString(list.section, list.prefix + QString::number(n), QString());
            if (!value.isEmpty()) {
                list.values.append(value);
                list.highest = n;
            }
        }
    }
    for (const List &list : lists) {
        for (int n = 0; n < list.values.size(); ++n)
            WriteMyProfileString(list.section, list.prefix + QString::number(n), list.values.at(n));
        // Numbers above the compacted list are emptied, so that no value is
        // listed twice.
        for (int n = list.values.size(); n <= list.highest; ++n)
            WriteMyProfileString(list.section, list.prefix + QString::number(n), QString());
    }
}

// Decides whether the device is selected for the mode. WPD_IsWPDattached calls it with the device
// already open and closes it afterwards. Besides answering, it may learn names in the settings and
// fill the member lists.
bool PortableDevices::classify(const PortableDeviceInfo &device, const QString &, bool phone, int mode)
{
    const QString friendly = LearnedName(device.friendlyName);
    const QString display = device.friendlyName.isEmpty() ? device.description : device.friendlyName;
    switch (mode) {
    case WPD_FRIENDLY_NAME:
        myFriendlyNames.append(display);
        return true;
    case WPD_GARMIN_DEVICE: {
        // A name learned as a Garmin is accepted without searching folders again.
        if (InList(ReadLearnedList(kGarminSection, QStringLiteral("myGarmin")), friendly))
            return true;
        bool garmin = HasGarminModelWord(friendly);
        // A phone qualifies only by its name. Other devices need both a gpx and a garmin folder,
        // since either alone could be found on a device of another make.
        if (!garmin && !phone) {
            fullFolderPath.clear();
            garmin =
                !FindParticularFolder(device.id, QStringLiteral("DEVICE"), QStringLiteral("gpx"), QString())
                     .isEmpty() &&
                !FindParticularFolder(device.id, QStringLiteral("DEVICE"), QStringLiteral("garmin"),
                                      QString())
                     .isEmpty();
        }
        if (friendly.isEmpty())
            return garmin; // nothing to learn under an empty name
        if (!garmin) {
            Learn(kGarminSection, QStringLiteral("noGarmin"), friendly);
            return false;
        }
        // A device refused earlier may be accepted now, for example when FindAnyWpdDevice is 1, so
        // its name has to leave the refused list. Otherwise the caller would go on skipping it in
        // ordinary searches.
        bool emptied = false;
        for (int n = 0;; ++n) {
            const QString key = QStringLiteral("noGarmin") + QString::number(n);
            const QString value = GetMyProfileString(kGarminSection, key, QString());
            if (value.isEmpty())
                break;
            if (value == friendly) {
                // The loop goes on past the entry it has just emptied, because the test for the
                // end uses the value read before.
                WriteMyProfileString(kGarminSection, key, QString());
                emptied = true;
            }
        }
        Learn(kGarminSection, QStringLiteral("myGarmin"), friendly);
        // The emptied number is a gap that would hide every refused name after it from
        // ReadLearnedList, so the lists are renumbered.
        if (emptied)
            FixListOfDevicesInRegistry();
        return true;
    }
    case WPD_TOMTOM_DEVICE: {
        if (InList(ReadLearnedList(kTomTomSection, QStringLiteral("myTomTom")), friendly))
            return true;
        // Only phones go on to the folder check, which looks for the TomTom app's data folder. A
        // refusal is not learned here, so a phone is found once the app has been installed.
        if (!phone)
            return false;
        const QString main = WPD_GetMainFolder(device.id);
        if (main.isEmpty())
            return false;
        // With a main folder "Internal storage" the path begins "\Internal storage\Android\data\".
        const QString appFolder =
            QStringLiteral("\\") + main + QStringLiteral("\\Android\\data\\com.tomtom.gplay.navapp.nds\\");
        if (!WPD_DirectoryExists(device.id, appFolder))
            return false;
        if (!friendly.isEmpty())
            Learn(kTomTomSection, QStringLiteral("myTomTom"), friendly);
        return true;
    }
    case WPD_TOMTOM_RIDER_400: {
        // The single digit covers the whole series: "rider 4" matches both "Rider 400" and "Rider
        // 450".
        const QString lower = display.toLower();
        if (!lower.contains(QLatin1String("rider 4")) && !lower.contains(QLatin1String("rider 5")))
            return false;
        // If several devices match, the last one's name remains.
        rememFriendlyName = display;
        return true;
    }
    default:
        return true;
    }
}

// Goes through the attached devices, opens them one at a time and collects those that classify
// accepts. The early returns, for a refused entry or no devices, leave deviceIds, count and the
// name lists untouched, so callers must go by the result. After a full pass without a match both
// outputs are set, to an empty list and 0.
bool PortableDevices::WPD_IsWPDattached(QStringList &deviceIds, int &count, int mode)
{
    Entry entry(*this);
    if (entry.refused())
        return false;
    QList<PortableDeviceInfo> devices;
    if (!viaBackend([&](PortableBackend &b) { return b.listDevices(devices); }) || devices.isEmpty())
        return false;

    QStringList selected;
    myFriendlyNames.clear();
    myGarminNamesTMP.clear();
    rememFriendlyName.clear();
    QList<bool> phones;
    // Runs parallel to devices, so index i below refers to the same device in both.
    for (const PortableDeviceInfo &device : std::as_const(devices))
        phones.append(isPhone(device.id));

    for (qsizetype i = 0; i < devices.size(); ++i) {
        const PortableDeviceInfo &device = devices.at(i);
        try {
            const QString &friendly = device.friendlyName;
            // Drive test A: a name in the form of a drive letter and its colon.
            if (mode != WPD_USB_DEVICE && friendly.size() >= 2 && friendly.at(1) == u':')
                continue;
            // Refused names are skipped before the device is opened, which saves the slow folder
            // search. The value 1 lifts this, so that refused devices are examined again.
            if (state_.FindAnyWpdDevice != 1) {
                const QString name = LearnedName(friendly);
                if (mode == WPD_GARMIN_DEVICE &&
                    InList(ReadLearnedList(kGarminSection, QStringLiteral("noGarmin")), name))
                    continue;
                if (mode == WPD_TOMTOM_DEVICE &&
                    InList(ReadLearnedList(kTomTomSection, QStringLiteral("noTomTom")), name))
                    continue;
            }
            if (!openDevice(device.id))
                continue;
            QList<PortableObject> objects;
            // A device that shows no storages cannot be examined and is passed over. It must still
            // be closed, as on each way out after a successful open.
            if (!listChildren(QStringLiteral("DEVICE"), objects) || objects.isEmpty()) {
                closeDevice();
                continue;
            }
            // Drive test B: a first object named like a drive volume.
            const QString firstId = objects.first().id;
            if (mode != WPD_USB_DEVICE && firstId.size() >= 2 && firstId.at(1) == u':') {
                closeDevice();
                continue;
            }
            const bool take = classify(device, firstId, phones.at(i), mode);
            if (take) {
                selected.append(device.id);
                if (mode == WPD_GARMIN_DEVICE) {
                    // Keeps the names index for index with selected, so a name can be looked up by
                    // the position of its identifier. The name is stored uncleaned and may be
                    // empty.
                    while (myGarminNamesTMP.size() < selected.size())
                        myGarminNamesTMP.append(QString());
                    myGarminNamesTMP.last() = device.friendlyName;
                }
            }
            closeDevice();
        } catch (const std::exception &) {
            // A device that raises an error while it is examined is not selected.
            closeDevice();
        }
    }
    deviceIds = selected;
    count = static_cast<int>(selected.size());
    return count > 0;
}

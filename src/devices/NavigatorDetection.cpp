/*
 * Finds the navigation devices connected to the computer and answers questions about them, such as
 * which maps they hold and which folders they use. A TomTom search gathers tokens from drives,
 * phone, handheld, network and motorcycle navigator in that order, reduces them to one and readies
 * a chosen drive for writing. Garmin devices are recognised by their folders, on a drive or
 * through the portable-device interface. Results go into the shared FormVexaState, and later calls
 * build on them: the maps of a handheld, for instance, are listed from folder names that a search
 * left there. Outside services are mostly reached through the function objects in layers, which
 * the constructor fills.
 */
#include "NavigatorDetection.h"

#include "DeviceChoiceDialogs.h"
#include "DriveTable.h"
#include "Handheld.h"
#include "NetworkNavigator.h"
#include "PortableDevices.h"
#include "TomTomMarkers.h"

#include "BusyTexts.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "DriveWriteTest.h"
#include "InetFile.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "PrivateProfile.h"
#include "SafeFile.h"
#include "ServerLists.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <memory>
#include <system_error>

namespace {

// Marks lines in the choice list that would otherwise read the same: ChoiceLine adds one for a
// network navigator and two for a cloud account. NavigatorShownName takes them out again.
const QChar kNbsp(0x00A0);
// The two marker files in a drive's root. Each is read with its own section below, so file and
// section have to stay paired.
const QString kNavigatorBif = QStringLiteral("ttnavigator.bif");
const QString kGoBif = QStringLiteral("ttgo.bif");
const QString kNavigatorSection = QStringLiteral("TomTom NAVIGATOR");
const QString kGoSection = QStringLiteral("TomTomGo");

QString DeviceWord()
{
    return GetText(QStringLiteral("Strings"), QStringLiteral("S103"), QStringLiteral("Device"), true);
}

// The token of a drive with its mount root, as lines and messages show it.
QString ShownDrive(const QString &token)
{
    // The token must not be empty, as its first character is the drive letter. A letter that is
    // not in the table is shown as the bare token.
    Drive drive;
    if (!DriveTable::Instance().Find(token[0], &drive))
        return token;
    return token + QStringLiteral(" (") + drive.root + u')';
}

} // namespace

// An empty local path counts as a file that is not there, so callers need not check the
// translation themselves.
bool DriveFileExists(const QString &drivePath)
{
    const QString local = DriveLocalPath(drivePath);
    return !local.isEmpty() && QFileInfo(local).isFile();
}

bool DriveDirectoryExists(const QString &drivePath)
{
    const QString local = DriveLocalPath(drivePath);
    return !local.isEmpty() && QFileInfo(local).isDir();
}

// The function objects capture this object, so a copy or a moved instance would still call back
// into the old one. wpd may be null: the portable-device functions then answer with empty lists
// and names.
NavigatorDetection::NavigatorDetection(FormVexaState &state, Services &services, PortableDevices *wpd)
    : state_(state), services_(services), wpd_(wpd)
{
    // The callers go by the returned list alone; count is there because the call wants it.
    layers.wpdAttached = [this](int kind) {
        QStringList ids;
        int count = 0;
        if (wpd_)
            wpd_->WPD_IsWPDattached(ids, count, kind);
        return ids;
    };
    layers.wpdFriendlyName = [this](const QString &id) { return wpd_ ? wpd_->WPD_FriendlyName(id) : QString(); };
    layers.cloudConnected = [this](bool raise) { return services_.Navigator->Nav4_IsConnected(raise); };
    layers.checkJava = [this](bool raise) { return services_.Navigator->CheckJava(raise); };
    layers.urlValid = [](const QString &address) { return IsUrlValid(address); };
    layers.navCore = [] { return NAV3_GetDeviceNavcore(); };
    layers.navSerial = [] { return NAV3_GetDeviceSerial(); };
    layers.navName = [](const QString &serial) { return NAV3_GetDeviceName(serial); };
    layers.rememFriendlyName = [this] { return wpd_ ? wpd_->rememFriendlyName : QString(); };
    layers.garminNamesTmp = [this] { return wpd_ ? wpd_->myGarminNamesTMP : QStringList(); };
}

void NavigatorDetection::NormalCursor()
{
    services_.MainWindow->ShowHourglass(false);
}

// A marker file counts only when it names a device. One without a DeviceName entry is treated like
// a missing file.
bool NavigatorDetection::HasTomTomMarker(const QString &drive)
{
    return !GetTomProfileString(kNavigatorSection, QStringLiteral("DeviceName"), QString(),
                                DriveLocalPath(drive + u'\\' + kNavigatorBif))
                .isEmpty() ||
           !GetTomProfileString(kGoSection, QStringLiteral("DeviceName"), QString(),
                                DriveLocalPath(drive + u'\\' + kGoBif))
                .isEmpty();
}

// The folders in the drive's root that hold "cline.dat", in name order.
QStringList NavigatorDetection::MapFoldersOnDrive(const QString &drive)
{
    QStringList maps;
    const QString root = DriveLocalPath(drive + u'\\');
    if (root.isEmpty())
        return maps;
    // Hidden folders are searched too, and case is ignored in sorting so that the list reads the
    // same whatever way the folders are spelled.
    const QStringList folders =
        QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &folder : folders) {
        if (DriveFileExists(drive + u'\\' + folder + QStringLiteral("\\cline.dat")))
            maps.append(folder);
    }
    return maps;
}

// Returns the token of one navigator, or an empty string. Candidates keep the order in which they
// are found, drives first and the motorcycle navigator last, and that order decides which one is
// taken when no question is asked. Without allowPDA both the phone and the handheld are left out.
// The full set stays in attached_ for AttachedTomToms.
QString NavigatorDetection::ZoekTomTom(bool allowPDA, bool raiseMessage, bool findSDCard, bool showBusy,
                                       bool doNav4Only)
{
    ServicesMainWindow &window = *services_.MainWindow;
    // Cleared before any return, so that a search ending early does not leave the devices of the
    // previous one.
    attached_.clear();
    // This way out comes before the busy message and the hourglass, so it has nothing to undo.
    if (doNav4Only && state_.DefaultMode == 0 && GetMyProfileInt("Main", "Nav4Only", 0) == 1)
        return CloudAccountOnly(raiseMessage);
    if (showBusy) {
        state_.HideCancelButton = 1;
        window.ShowBusyMsgSaying(BusySearchingText());
    }
    window.ShowHourglass(true);
    // Only a handheld fills these two again. Without clearing, the folders of one that has since
    // been disconnected would stay in use.
    state_.StorageCardITN.clear();
    state_.StorageCardPOI.clear();

    QStringList found = TomTomDrives(findSDCard);
    state_.lblDevIdCaption.clear();
    if (allowPDA)
        AddPhoneAndHandheld(found);
    AddNetworkAndRider(found);

    // Every return below has to pass through this, or the busy message would stay up and the
    // cancel button hidden.
    auto closeBusy = [&] {
        if (showBusy) {
            window.ShowBusyMsg(false);
            state_.HideCancelButton = 0;
        }
    };
    if (found.isEmpty()) {
        // The pointer goes back to normal before the message box opens, as the user has to answer
        // it. MijnTomTom keeps its earlier value on this path.
        NormalCursor();
        if (raiseMessage)
            myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M24"),
                                 QStringLiteral("Your TomTom cannot be found!__Make sure it is properly attached "
                                                "to__your computer and try again!"),
                                 true),
                         MsgBox::IconInformation);
        closeBusy();
        return {};
    }

    attached_ = found;
    // A provisional value for the time the choice dialog is open; the final one follows below.
    state_.MijnTomTom = found.first();
    QString choice = found.size() > 1 ? ChooseAmong(found, raiseMessage, doNav4Only) : found.first();
    // Only a drive needs its routes folder and a write test. Handhelds and devices reached without
    // folders skip both. A drive that fails is dropped, which also empties MijnTomTom below.
    if (!choice.isEmpty() && DeviceKindOf(choice) != DeviceKind::Handheld && !IsReachedWithoutFolders(choice) &&
        !PrepareDrive(choice))
        choice.clear();
    closeBusy();
    state_.MijnTomTom = choice.toUpper();
    // A cloud account is handed to the caller only when the Java check succeeds.
    if (IsCloudAccountDevice(choice) && !layers.checkJava(true))
        choice.clear();
    NormalCursor();
    return choice;
}

// With only the cloud account to be used: its token while it is connected,
// else nothing (with the message when asked).
QString NavigatorDetection::CloudAccountOnly(bool raiseMessage)
{
    if (layers.cloudConnected(false)) {
        state_.MijnTomTom = DeviceToken(DeviceKind::CloudAccount);
        return state_.MijnTomTom;
    }
    if (raiseMessage)
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M66"),
                             QStringLiteral("Connection with MyDrive not possible!"), false),
                     MsgBox::IconInformation);
    return {};
}

// The drives with a medium that hold a TomTom marker (once for each marker),
// and, when asked for or when none does, those with a map folder.
QStringList NavigatorDetection::TomTomDrives(bool findSDCard)
{
    QStringList found;
    DriveTable &drives = DriveTable::Instance();
    QStringList withMedium;
    // The media are checked once, so that both passes below work on the same drives.
    for (const Drive &drive : drives.Drives()) {
        if (drives.HasMedium(drive.letter))
            withMedium.append(drive.token());
    }
    for (const QString &drive : withMedium) {
        // A drive with both markers enters the list twice. Even when it is the only one,
        // ZoekTomTom then counts two entries and goes through ChooseAmong.
        if (!GetTomProfileString(kNavigatorSection, QStringLiteral("DeviceName"), QString(),
                                 DriveLocalPath(drive + u'\\' + kNavigatorBif))
                 .isEmpty())
            found.append(drive);
        if (!GetTomProfileString(kGoSection, QStringLiteral("DeviceName"), QString(),
                                 DriveLocalPath(drive + u'\\' + kGoBif))
                 .isEmpty())
            found.append(drive);
    }
    // Drives with maps but no marker, such as a memory card, count when they are asked for or as a
    // last resort. The contains test keeps a drive already found by its marker from being added
    // again.
    if (findSDCard || found.isEmpty()) {
        for (const QString &drive : withMedium) {
            if (!found.contains(drive) && !MapFoldersOnDrive(drive).isEmpty())
                found.append(drive);
        }
    }
    return found;
}

// The phone app and a handheld with its navigator's folders.
void NavigatorDetection::AddPhoneAndHandheld(QStringList &found)
{
    // Several phones still give one entry; the first one's identifier is kept in the state.
    const QStringList phones = layers.wpdAttached(WPD_TOMTOM_DEVICE);
    if (!phones.isEmpty()) {
        found.append(DeviceToken(DeviceKind::PhoneApp));
        state_.lblDevIdCaption = phones.first();
    }
    if (!PDA_IsConnected())
        return;
    // Has to be set before FindHandheldFolders, which starts its map search in this folder.
    state_.MyStorageCardFolder = PDA_StorageCardFolder();
    const QString ipaq = QStringLiteral("\\iPAQ File Store\\iPAQ GPS\\");
    if (PDA_DirectoryExists(ipaq) ? UseIpaqFolders(ipaq) : FindHandheldFolders()) {
        found.append(DeviceToken(DeviceKind::Handheld));
        NormalCursor();
    }
}

// The routes and maps of a handheld with the iPAQ's own navigator folder.
bool NavigatorDetection::UseIpaqFolders(const QString &ipaq)
{
    state_.PDAProgramsDir = PDA_ProgramsFolder();
    state_.StorageCardITN = ipaq + QStringLiteral("Navigator\\ITN\\");
    // The folder is created from the path without its closing backslash, while the state keeps it
    // with one because file names are appended directly.
    if (!PDA_DirectoryExists(state_.StorageCardITN))
        PDA_CreateDirectory(state_.StorageCardITN.chopped(1));
    state_.StorageCardPOI = ipaq;
    // No map is looked for here, so a handheld with the iPAQ folder counts as found even when it
    // holds none.
    return true;
}

// The routes folder of a handheld's navigator and the folder above its
// maps; false when no map is found.
bool NavigatorDetection::FindHandheldFolders()
{
    state_.PDAProgramsDir = PDA_ProgramsFolder();
    // The parts are joined without a separator, so PDAProgramsDir has to end in a backslash:
    // "Programs\" gives "\Programs\Navigator\ITN\". When that folder is missing and the search
    // below finds no other, this path stays in the state all the same.
    state_.StorageCardITN = u'\\' + state_.PDAProgramsDir + QStringLiteral("Navigator\\ITN\\");
    if (!PDA_DirectoryExists(state_.StorageCardITN)) {
        const QString itn = PDA_FindITNFolder(QString());
        if (!itn.isEmpty())
            state_.StorageCardITN = itn.endsWith(u'\\') ? itn : itn + u'\\';
    }
    // The storage card is tried first, because listing one folder is enough there. Its name also
    // needs a closing backslash, as the map names are put straight behind it.
    state_.StorageCardPOI = state_.MyStorageCardFolder;
    if (PDA_DirectoryExists(state_.StorageCardPOI)) {
        for (const QString &name : PDA_ListNames(state_.StorageCardPOI, QStringLiteral("[]"))) {
            const QString folder = state_.StorageCardPOI + name;
            // Both files are required, so a folder with only one of them does not make the card a
            // map location.
            if (PDA_FileExists(folder + QStringLiteral("\\cline.dat")) &&
                PDA_FileExists(folder + QStringLiteral("\\cnode.dat")))
                return true;
        }
    }
    QString mapFolder = PDA_FindMapFolder(QString());
    if (mapFolder.isEmpty())
        return false;
    // The state wants the folder above the map. "\My Maps\Benelux\" loses its last backslash, the
    // remaining last one is at index 8, and the first 9 characters give "\My Maps\". Without the
    // chop the map folder itself would come out.
    if (mapFolder.endsWith(u'\\'))
        mapFolder.chop(1);
    state_.StorageCardPOI = mapFolder.left(mapFolder.lastIndexOf(u'\\') + 1);
    return true;
}

// A network navigator (or the cloud account it stands for) and a single
// motorcycle navigator.
void NavigatorDetection::AddNetworkAndRider(QStringList &found)
{
    if (NAV3_IsPresent(state_.TTNav3Personal, layers.urlValid)) {
        // Stored before the choice is made, because ChoiceLine looks up the device's name by this
        // serial number.
        state_.lblDeviceNav34.Caption = layers.navSerial();
        state_.lblDeviceNav34.Tag = layers.navCore();
        // A core number above 12 makes it a cloud account: 12 still gives the network token, 13
        // the cloud one.
        found.append(state_.lblDeviceNav34.Tag > 12 ? DeviceToken(DeviceKind::CloudAccount)
                                                    : DeviceToken(DeviceKind::Network));
        NormalCursor();
    }

    const QStringList riders = layers.wpdAttached(WPD_TOMTOM_RIDER_400);
    // Exactly one has to be connected. With two or more, none is added.
    if (riders.size() == 1) {
        state_.lblRider400Caption = riders.first();
        found.append(DeviceToken(DeviceKind::MotorcycleNavigator));
    }
}

// The navigator to use among several found: the last choice again, the
// first without a question, or the user's answer.
QString NavigatorDetection::ChooseAmong(const QStringList &found, bool raiseMessage, bool doNav4Only)
{
    // The dialog's answer is read back from this field, so the first entry stands when the dialog
    // leaves it alone.
    state_.SelDezeTomTomGarmin = found.first();
    const QString remembered = layers.rememFriendlyName();
    QStringList lines;
    for (const QString &entry : found)
        lines.append(ChoiceLine(entry, remembered));
    // The same navigators as at the last choice: a search the user did not
    // ask for (a file opened, a device check) takes that choice again; a
    // command asks with it preselected. Other navigators: ask again.
    const bool sameSet = !keptChoice_.isEmpty() && lines == keptLines_ && found.contains(keptChoice_);
    // All three conditions are needed: no message wanted, the call marked doNav4Only, and no
    // command behind the search.
    const bool quiet = !raiseMessage && doNav4Only && !commandSearch;
    if (sameSet && quiet)
        return keptChoice_;
    // Comes after the remembered choice, so a plain attached check also gets that one where it
    // applies. This exit leaves keptLines_ and keptChoice_ as they are, since the user has decided
    // nothing.
    if (answerWithoutQuestion_)
        return found.first();
    auto dialog = std::make_unique<TFormTTSelect>(state_, remembered);
    dialog->ListBox1->addItems(lines);
    dialog->ListBox1->setCurrentRow(sameSet ? int(found.indexOf(keptChoice_)) : 0);
    if (sameSet)
        state_.SelDezeTomTomGarmin = keptChoice_;
    dialog->ShowModal();
    const QString choice = state_.SelDezeTomTomGarmin;
    // The shown lines are remembered, not the tokens. A device with a new label or a different
    // order therefore counts as another set and the question is asked again.
    keptLines_ = lines;
    // An answer outside the list is not remembered, so the next search asks again.
    keptChoice_ = found.contains(choice) ? choice : QString();
    return choice;
}

// The chosen drive gets its "itn" folder where it has none; false when it
// cannot be written.
bool NavigatorDetection::PrepareDrive(const QString &choice)
{
    // The result of making the folder is not looked at; the write test that follows decides
    // whether the drive can be used.
    if (!DriveDirectoryExists(choice + QStringLiteral("\\itn"))) {
        const QString itn = DriveLocalPath(choice + QStringLiteral("\\itn"));
        if (!itn.isEmpty())
            platform::MakeFolder(itn, platform::NewFile::Document);
    }
    return ProbeerSchijf(choice, QString());
}

// Runs a full search without message or busy window and records the outcome in lblTomTom, Tag 1
// with the token or 0 with an empty caption. Cards that hold only maps count as attached. The
// search also updates MijnTomTom, unlike AttachedTomToms, which puts it back.
bool NavigatorDetection::IsTomTomAttached(bool allowPDA)
{
    // Whether one is attached needs no choice among several.
    answerWithoutQuestion_ = true;
    const QString token = ZoekTomTom(allowPDA, false, true, false, true);
    // Has to be reset after the search, or later searches would take the first device without
    // asking.
    answerWithoutQuestion_ = false;
    state_.lblTomTom.Tag = token.isEmpty() ? 0 : 1;
    state_.lblTomTom.Caption = token;
    return !token.isEmpty();
}

QStringList NavigatorDetection::AttachedTomToms(bool allowPDA)
{
    // Where a file may have come from needs no choice among several; the
    // navigator the user chose stays the current one.
    const QString current = state_.MijnTomTom;
    // Cleared here as well, because a service standing in for the search need not touch this list.
    // What is in it afterwards then comes from this call.
    attached_.clear();
    answerWithoutQuestion_ = true;
    // Through the navigator service, which may stand in for this search.
    const QString token = services_.Navigator->ZoekTomTom(allowPDA, false, false, false, true);
    answerWithoutQuestion_ = false;
    // The search writes its own result into MijnTomTom, so the user's navigator is put back.
    state_.MijnTomTom = current;
    // A token can come back with the list empty, for instance from the cloud-only branch of
    // ZoekTomTom. It is then the whole answer.
    if (attached_.isEmpty() && !token.isEmpty())
        return {token};
    return attached_;
}

// Gives the line for one found entry. ChooseAmong compares these lines with those of the last
// choice, so their wording has to stay the same for the same device.
QString NavigatorDetection::ChoiceLine(const QString &entry, const QString &remembered)
{
    switch (DeviceKindOf(entry)) {
    case DeviceKind::Handheld:
        return entry;
    case DeviceKind::PhoneApp:
        return DeviceWord() + QStringLiteral(" (Android)");
    case DeviceKind::Network:
        // The name is looked up by the serial number that AddNetworkAndRider stored. One no-break
        // space here and two for the cloud account keep the lines apart when the names are equal.
        return layers.navName(state_.lblDeviceNav34.Caption) + kNbsp;
    case DeviceKind::CloudAccount:
        return layers.navName(state_.lblDeviceNav34.Caption) + kNbsp + kNbsp;
    case DeviceKind::MotorcycleNavigator:
        return remembered.isEmpty() ? QStringLiteral("Rider > 40") : remembered;
    case DeviceKind::Portable:
    case DeviceKind::Other:
        break;
    }
    // Drives, and tokens not handled above, show their mount root and label: E: mounted at /mnt/e
    // with the label TOMTOM gives "E: (/mnt/e) - TOMTOM".
    return ShownDrive(entry) + QStringLiteral(" - ") + GetTTDriveLabel(entry);
}

QString NavigatorDetection::NavigatorShownName(const QString &token)
{
    // A portable device's identifier: its name.
    if (token.indexOf(u':') != 1 && token.size() > 3) {
        const QString name = GetTTDriveLabel(token);
        return name.isEmpty() ? token : name;
    }
    QString line = ChoiceLine(token, layers.rememFriendlyName());
    // The no-break spaces only serve the choice list, so they are removed from a name that is
    // shown by itself.
    line.remove(kNbsp);
    return line.trimmed();
}

// Builds a readable name. A portable device has its friendly name; a drive takes the label from
// autorun.inf or else from the drive table, followed by the hardware version from its marker
// files.
QString NavigatorDetection::GetTTDriveLabel(const QString &device)
{
    if (device.indexOf(u':') != 1)
        return layers.wpdFriendlyName(device);
    const QString drive = device.left(2);
    const QString autorun = DriveLocalPath(drive + QStringLiteral("\\autorun.inf"));
    // Only a small ordinary file: a FIFO or a link to a device never answers.
    const QFileInfo autorunInfo(autorun);
    const bool fromAutorun = !autorun.isEmpty() && !autorunInfo.isSymLink() && autorunInfo.isFile() &&
                             autorunInfo.size() <= kMarkerFileLimit;
    QString label;
    if (fromAutorun) {
        // Once the file qualifies it is the only source of the label. If it has no label entry,
        // the drive table is not asked.
        label = platform::GetPrivateProfileString(QStringLiteral("autorun"), QStringLiteral("label"), QString(),
                                                  autorun, 259);
    } else {
        Drive d;
        if (DriveTable::Instance().Find(drive[0], &d))
            label = d.label;
    }
    for (const auto &[file, section] : {std::pair{kGoBif, kGoSection}, std::pair{kNavigatorBif, kNavigatorSection}}) {
        const QString marker = DriveLocalPath(drive + u'\\' + file);
        if (marker.isEmpty() || !QFileInfo(marker).isFile())
            continue;
        const QString hardware = GetTomProfileString(section, QStringLiteral("DeviceVersionHW"), QString(), marker);
        // The version is left out when the autorun label already contains it, in whatever case:
        // "TomTom GO 720" with version "GO 720" stays as it is, while "TomTom" becomes "TomTom GO
        // 720". A label from the drive table gets the version without this test.
        if (!hardware.isEmpty() && !(fromAutorun && label.toLower().contains(hardware.toLower())))
            label += u' ' + hardware;
    }
    return label;
}

// The serial number comes from the ttgo.bif marker only. A drive that has just the other marker,
// or a device that is no drive, gives an empty string.
QString NavigatorDetection::GetTomTomMUID(const QString &drive)
{
    if (!IsDrivePath(drive))
        return {};
    return GetTomProfileString(kGoSection, QStringLiteral("DeviceSerialNumber"), QString(),
                               DriveLocalPath(drive.left(2) + u'\\' + kGoBif));
}

// Returns device and map joined by an underscore, such as "E:_Benelux". The result is empty when
// no device or map is found or the dialog is closed without a choice.
QString NavigatorDetection::GetTomTomMap(const QString &deviceGiven)
{
    services_.MainWindow->ShowHourglass(true);
    QString device = deviceGiven;
    // This search shows its own message on failure, so the empty case below returns without a
    // second one.
    if (device.isEmpty())
        device = ZoekTomTom(true, true, true, false, true);
    if (device.isEmpty()) {
        NormalCursor();
        return {};
    }
    QStringList names;
    if (IsReachedWithoutFolders(device)) {
        // These devices offer no folders to list, so a fixed name takes the place of the map.
        names.append(QStringLiteral("NAV3"));
    } else if (DeviceKindOf(device) == DeviceKind::Handheld) {
        // Relies on StorageCardPOI, which the last search filled in; the names are appended
        // directly, so it has to end in a backslash.
        for (const QString &name : PDA_ListNames(state_.StorageCardPOI, QStringLiteral("[]"))) {
            if (!name.isEmpty() && PDA_FileExists(state_.StorageCardPOI + name + QStringLiteral("\\cline.dat")))
                names.append(name);
        }
    } else if (IsDrivePath(device)) {
        names = MapFoldersOnDrive(device.left(2));
    }
    // The normal pointer is needed from here on, as either a message or the map dialog may follow.
    NormalCursor();
    if (names.isEmpty()) {
        myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S83"),
                             QStringLiteral("No map could be found on your TomTom device!"), true),
                     MsgBox::IconInformation);
        return {};
    }
    QString name = names.first();
    if (names.size() > 1) {
        auto dialog = std::make_unique<TFormMapSelect>(state_);
        dialog->ListBox1->addItems(names);
        dialog->ListBox1->setCurrentRow(0);
        dialog->ShowModal();
        name = state_.MyMapResult;
    }
    if (name.isEmpty())
        return {}; // the dialog was closed without a choice
    return device + u'_' + name;
}

QString NavigatorDetection::GetCurrentTTMap(const QString &device)
{
    if (DeviceKindOf(device) == DeviceKind::Network)
        return QStringLiteral("NAV_NAV3");
    // Both marker files are tried and the later assignment replaces the earlier one. Where both
    // are read, ttgo.bif decides, even when its entry is empty.
    QString value;
    for (const auto &[file, section] : {std::pair{kNavigatorBif, kNavigatorSection}, std::pair{kGoBif, kGoSection}}) {
        if (DeviceKindOf(device) == DeviceKind::Handheld) {
            const QString onHandheld = state_.MyStorageCardFolder + file;
            if (!PDA_FileExists(onHandheld))
                continue;
            // A file on the handheld has to be fetched to the computer before it can be parsed.
            // The copy is removed whether or not fetching succeeded.
            const QString copy = PadDocCaption + file;
            if (PDA_RetrieveFile(onHandheld, copy))
                value = GetTomProfileString(section, QStringLiteral("CurrentMap"), QString(), copy);
            QFile::remove(copy);
        } else if (IsDrivePath(device)) {
            const QString marker = DriveLocalPath(device.left(2) + u'\\' + file);
            if (!marker.isEmpty() && QFileInfo(marker).isFile())
                value = GetTomProfileString(section, QStringLiteral("CurrentMap"), QString(), marker);
        }
    }
    return value;
}

// Brings the map's settings file to the computer, under the name from which ReadMapSettingsCFG
// takes it. After false an older copy may still be lying there, so only true means that the copy
// belongs to this map.
bool NavigatorDetection::GetMapSettingsCFG(const QString &device, const QString &map)
{
    const QString copy = PadDocCaption + QStringLiteral("TTMapsettings.dat");
    if (DeviceKindOf(device) == DeviceKind::Handheld) {
        const QString onHandheld = state_.StorageCardPOI + map + QStringLiteral("\\mapsettings.cfg");
        return PDA_FileExists(onHandheld) && PDA_RetrieveFile(onHandheld, copy);
    }
    // An empty map name would make the path point at a file in the drive's root instead of in a
    // map folder.
    if (!IsDrivePath(device) || map.isEmpty())
        return false;
    const QString source = DriveLocalPath(device.left(2) + u'\\' + map + QStringLiteral("\\mapsettings.cfg"));
    QByteArray bytes;
    if (source.isEmpty() ||
        platform::ReadSmallFile(source, kDeviceDescriptionLimit, &bytes) != platform::ReadResult::Read)
        return false;
    // Written atomically, so ReadMapSettingsCFG cannot meet a half-written copy.
    return platform::WriteFileAtomically(copy, bytes);
}

// Uses up the copy made by GetMapSettingsCFG: a second call without a new copy gives an empty
// list. The lines are also kept in the state.
QStringList NavigatorDetection::ReadMapSettingsCFG()
{
    state_.myCFGLines.clear();
    const QString copy = PadDocCaption + QStringLiteral("TTMapsettings.dat");
    QByteArray bytes;
    const platform::ReadResult read = platform::ReadSmallFile(copy, kDeviceDescriptionLimit, &bytes);
    if (read == platform::ReadResult::Missing)
        return state_.myCFGLines;
    // The content is in memory by now, so the copy can go before it is parsed. It goes as well
    // when reading failed for a reason other than a missing file.
    platform::RemoveLeftover(copy);
    const QStringList favourites = MapSettingsFavourites(bytes);
    // The favourites are enclosed in two separator lines, so two favourites give four lines. With
    // none the list stays empty instead of showing bare separators.
    if (!favourites.isEmpty())
        state_.myCFGLines = QStringList{QStringLiteral("_____")} + favourites + QStringList{QStringLiteral("_____")};
    return state_.myCFGLines;
}

// Tells whether the device is a Garmin, by its folders. While FindGarminFolderNames is 1, a
// positive answer also stores the GPX and POI folder names in the state and sees to the POI
// folder; with another value it only tests. The names in the state thus belong to the last device
// accepted that way.
bool NavigatorDetection::IsDriveGarmin(const QString &device, bool checkWhenWPD)
{
    if (device.isEmpty())
        return false;
    if (device.size() < 2 || device[1] != u':') {
        // An identifier without a drive colon is accepted unseen when the caller does not want the
        // device itself queried.
        if (!checkWhenWPD)
            return true;
        if (!wpd_)
            return false;
        const QString garmin = wpd_->WPD_GetFolderPath(device, QStringLiteral("garmin"));
        if (garmin.isEmpty() || !wpd_->WPD_DirectoryExists(device, garmin))
            return false;
        if (state_.FindGarminFolderNames == 1) {
            state_.GarminGPXFolder = wpd_->WPD_GetFolderPath(device, QStringLiteral("GPX"));
            if (state_.GarminGPXFolder.isEmpty() || !wpd_->WPD_DirectoryExists(device, state_.GarminGPXFolder))
                return false;
            const QString gpx = state_.GarminGPXFolder;
            const qsizetype p = gpx.toUpper().indexOf(QStringLiteral("GPX"));
            // Swaps the first "GPX" for "POI\Vexa" and keeps what surrounds it. For
            // "\Internal\Garmin\GPX\" the position is 17, which gives
            // "\Internal\Garmin\POI\Vexa\". The search is done in upper case, so "gpx" is found
            // too.
            state_.GarminGPIFolder = gpx.left(p) + QStringLiteral("POI\\Vexa") + gpx.mid(p + 3);
            if (!wpd_->WPD_DirectoryExists(device, state_.GarminGPIFolder)) {
                // The parent comes first, as the second call makes a folder inside it.
                wpd_->WPD_MkDir(device, gpx.left(p) + QStringLiteral("POI"));
                wpd_->WPD_MkDir(device, state_.GarminGPIFolder);
            }
        }
        return true;
    }
    const QString drive = device.left(2);
    if (!DriveTable::Instance().HasMedium(device[0]))
        return false;
    // Two layouts are accepted: GPX inside Garmin, or both side by side in the root. Which one it
    // is also decides the folder names below.
    const bool garminGpx = DriveDirectoryExists(drive + QStringLiteral("\\Garmin\\GPX"));
    if (!garminGpx && !(DriveDirectoryExists(drive + QStringLiteral("\\Garmin")) &&
                        DriveDirectoryExists(drive + QStringLiteral("\\GPX"))))
        return false;
    // A TomTom that happens to carry these folders is no Garmin; its drive is
    // left as it was.
    if (HasTomTomMarker(drive))
        return false;
    if (state_.FindGarminFolderNames == 1) {
        // These names carry no drive letter; whoever uses them puts the drive in front, as is done
        // for the POI folder here.
        state_.GarminGPXFolder = garminGpx ? QStringLiteral("\\Garmin\\GPX\\") : QStringLiteral("\\GPX\\");
        state_.GarminGPIFolder = garminGpx ? QStringLiteral("\\Garmin\\POI\\Vexa\\") : QStringLiteral("\\POI\\Vexa\\");
        const QString poi = DriveLocalPath(drive + state_.GarminGPIFolder);
        if (!poi.isEmpty())
            platform::MakeFolder(poi, platform::NewFile::Document);
    }
    return true;
}

// Rebuilds the list of connected Garmins, drives first, and settles which one is current.
// myGarmins and myGarminNames run in parallel, so each entry has to be added to both.
bool NavigatorDetection::IsGarminAttached()
{
    state_.myGarmins.clear();
    state_.myGarminNames.clear();
    DriveTable &drives = DriveTable::Instance();
    for (const Drive &drive : drives.Drives()) {
        if (drives.HasMedium(drive.letter) && IsDriveGarmin(drive.token(), true)) {
            state_.myGarmins.append(drive.token().toUpper());
            state_.myGarminNames.append(drive.token().toUpper());
        }
    }
    const QStringList portable = layers.wpdAttached(WPD_GARMIN_DEVICE);
    const QStringList names = layers.garminNamesTmp();
    for (qsizetype i = 0; i < portable.size(); ++i) {
        state_.myGarmins.append(portable[i]);
        // With fewer names than devices, value() yields an empty string, which keeps the two lists
        // equally long.
        state_.myGarminNames.append(names.value(i));
    }
    if (state_.myGarmins.isEmpty()) {
        state_.lblGarmin.Tag = 0;
        state_.lblGarmin.Caption.clear();
        lblGarminCaption.clear();
        return false;
    }
    // Outside DefaultMode 1 a Garmin that is already current stays so. In that mode the first of
    // the list is taken each time.
    if (state_.lblGarmin.Tag == 1 && state_.DefaultMode != 1)
        return true;
    // The loop above may have stored the folder names of a later drive. Testing the first entry
    // again sets them for the one that becomes current, and a portable device gets its first real
    // check here.
    if (!IsDriveGarmin(state_.myGarmins.first(), true))
        return false;
    state_.lblGarmin.Caption = state_.myGarmins.first();
    lblGarminCaption = state_.lblGarmin.Caption;
    state_.lblGarmin.Tag = 1;
    return true;
}

// Lets the user pick from myGarmins, which an earlier IsGarminAttached has to have filled.
// ListBox1 holds the shown lines and ListBox2 the matching tokens, so a row added to one must be
// added to the other.
void NavigatorDetection::SelectGarminDevice(int menuTag)
{
    ServicesMainWindow &window = *services_.MainWindow;
    window.ShowHourglass(true);
    window.EnableEnvironment(false, false);
    if (menuTag == 1) {
        state_.HideCancelButton = 1;
        window.ShowBusyMsgSaying(BusySearchingText());
    }
    auto dialog = std::make_unique<TFormTTSelect>(state_, layers.rememFriendlyName());
    for (const QString &garmin : state_.myGarmins) {
        if (!IsDriveGarmin(garmin, true))
            continue;
        if (garmin.size() < 2 || garmin[1] != u':') {
            const QString label = QStringLiteral("WPD - ") + GetTTDriveLabel(garmin);
            dialog->ListBox1->addItem(label);
            dialog->ListBox2->addItem(garmin);
            QString cardId;
            // A portable device with a memory card gets a second row, its token followed by
            // "[CARD]", provided that it has a GPX folder.
            if (wpd_ && !wpd_->WPD_GetRootFolderOnCard(garmin, cardId).isEmpty() &&
                !wpd_->WPD_GetFolderPath(garmin, QStringLiteral("GPX")).isEmpty()) {
                dialog->ListBox1->addItem(
                    label + u' ' +
                    GetText(QStringLiteral("Strings"), QStringLiteral("S137"), QStringLiteral("(SD card)"), true));
                dialog->ListBox2->addItem(garmin + QStringLiteral("[CARD]"));
            }
        } else {
            dialog->ListBox1->addItem(ShownDrive(garmin.left(2)) + QStringLiteral(" - ") + GetTTDriveLabel(garmin));
            dialog->ListBox2->addItem(garmin);
        }
    }
    const QString current = state_.lblGarmin.Caption;
    if (!current.isEmpty()) {
        // The setting is stored per device: with 1 for the current one, the row of its card is
        // preselected instead of the device's own.
        const QString wanted =
            GetMyProfileInt(QStringLiteral("WPD_SD"), current, 0) == 1 ? current + QStringLiteral("[CARD]") : current;
        for (int row = 0; row < dialog->ListBox2->count(); ++row) {
            if (dialog->ListBox2->item(row)->text() == wanted) {
                dialog->ListBox1->setCurrentRow(row);
                break;
            }
        }
    } else if (dialog->ListBox1->count() > 0) {
        dialog->ListBox1->setCurrentRow(0);
    }
    const QString title = TTOnly == 1 ? DeviceWord() : QStringLiteral("Garmin");
    dialog->setWindowTitle(title);
    dialog->Button1->setText(title);
    // The busy message would be in the way of the dialog, so it is taken down and put up again
    // afterwards.
    if (menuTag == 1)
        window.ShowBusyMsg(false);
    // If the dialog leaves this empty, IsDriveGarmin refuses the empty token below and the current
    // Garmin stays.
    state_.SelDezeTomTomGarmin.clear();
    dialog->ShowModal();
    if (menuTag == 1)
        window.ShowBusyMsgSaying(BusySearchingText());
    const QString choice = state_.SelDezeTomTomGarmin;
    // This test also stores the folder names of the chosen device, which replaces those of the
    // last one tested while the list was filled.
    if (IsDriveGarmin(choice, true)) {
        state_.lblGarmin.Caption = choice;
        lblGarminCaption = choice;
    }
    if (state_.DefaultMode == 0) {
        // With 0 the attached check only tests. Otherwise its pass over the drives would overwrite
        // the folder names just stored for the choice.
        state_.FindGarminFolderNames = 0;
        if (!IsGarminAttached())
            services_.Navigator->Vexa2Garmin(false, false);
        state_.FindGarminFolderNames = 1;
    }
    if (menuTag == 1) {
        window.ShowBusyMsg(false);
        state_.HideCancelButton = 0;
    }
    window.EnableEnvironment(true, false);
    window.ShowHourglass(false);
}

// Starts no search: it goes by the tags that the last attached checks left.
int NavigatorDetection::CurrentGarminMode()
{
    return GarminFamilyActive(state_.DefaultMode, state_.lblGarmin.Tag == 1, state_.lblTomTom.Tag == 1) ? 1 : 0;
}

// Returns the first removable drive from D: on that has a BMWData folder and both subfolders,
// creating those where needed. The result is empty when there is none.
QString NavigatorDetection::FindDeviceBMW()
{
    DriveTable &drives = DriveTable::Instance();
    for (const Drive &drive : drives.Drives()) {
        if (drive.letter < u'D' || !drive.removable || !drives.HasMedium(drive.letter))
            continue;
        const QString token = drive.token();
        if (!DriveDirectoryExists(token + QStringLiteral("\\BMWData")))
            continue;
        for (const char *folder : {"\\BMWData\\Nav", "\\BMWData\\Navigation\\Routes"}) {
            const QString local = DriveLocalPath(token + QLatin1String(folder));
            if (!local.isEmpty())
                platform::MakeFolder(local, platform::NewFile::Document);
        }
        // The results of creating the folders are not used, so their presence is checked here. A
        // stick that cannot be written and lacks one is passed over and the next drive is tried.
        if (DriveDirectoryExists(token + QStringLiteral("\\BMWData\\Nav")) &&
            DriveDirectoryExists(token + QStringLiteral("\\BMWData\\Navigation\\Routes")))
            return token;
    }
    return {};
}

// Takes the model description from the device's GarminDevice.xml and looks it up in the list on
// the server. Whatever fails on the way, such as an unreadable file or no connection, gives false.
bool NavigatorDetection::IsGarminNewDevice(const QString &device)
{
    QString text;
    if (device.size() >= 2 && device[1] != u':') {
        if (!wpd_)
            return false;
        const QString onDevice =
            u'\\' + wpd_->WPD_GetMainFolder(device) + QStringLiteral("\\Garmin\\GarminDevice.xml");
        if (wpd_->WPD_FileExists(device, onDevice)) {
            // A portable device's file is copied to the computer to be read, and the copy is
            // deleted even when copying failed.
            const QString copy = PadDocCaption + QStringLiteral("GarminDevice.xml");
            if (wpd_->WPD_CopyFileFrom(device, onDevice, copy))
                text = DeviceDescriptionText(ReadNavigatorFile(copy, kDeviceDescriptionLimit));
            QFile::remove(copy);
        }
    } else if (IsDrivePath(device)) {
        const QString file = DriveLocalPath(device.left(2) + QStringLiteral("\\Garmin\\GarminDevice.xml"));
        text = DeviceDescriptionText(ReadNavigatorFile(file, kDeviceDescriptionLimit));
    }
    if (text.isEmpty())
        return false;
    const QString description = GarminModelDescription(text);
    return !description.isEmpty() && IsThisDeviceGarminWPD(description);
}

// Each line of the downloaded list is a piece of text, and the model matches when its description
// contains one of them: "Model 27" matches "Model 2797". Case and spaces within the line count.
bool NavigatorDetection::IsThisDeviceGarminWPD(const QString &description)
{
    const QString local = PadDocCaption + QStringLiteral("GarminComp0.txt");
    bool downloaded = false;
    // A system error during the download is treated as no list, so the answer becomes false. Other
    // exceptions go on to the caller.
    try {
        downloaded = TFormOptionsBase::GetInetFile(
            state_.lblInternetPagina.Caption + QStringLiteral("garmin/GarminWPDs.txt"), local, true, SmallFileLimit);
    } catch (const std::system_error &) {
        downloaded = false;
    }
    bool found = false;
    if (downloaded) {
        QByteArray list;
        if (platform::ReadWholeFile(local, &list, SmallFileLimit.bytes) == platform::ReadResult::Read) {
            // The number of lines read is limited, blank ones included. With a limit of 3 the
            // counter passes at 3, 2 and 1 and stops the loop at the fourth line.
            int lines = MaxServerListEntries(ServerList::DeviceNames);
            for (QByteArray line : list.split('\n')) {
                if (lines-- == 0)
                    break;
                // Splitting at the line feed leaves the carriage return of a Windows line ending,
                // which would keep the text from matching.
                if (line.endsWith('\r'))
                    line.chop(1);
                const QString fragment = QString::fromUtf8(line);
                // A blank line would match every model.
                if (!fragment.trimmed().isEmpty() && description.contains(fragment)) {
                    found = true;
                    break;
                }
            }
        }
    }
    // Removed after a failed download too, so that the next call does not find an old list.
    QFile::remove(local);
    return found;
}

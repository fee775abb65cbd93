/*
 * Downloads the ticked POI sets and puts them on a navigator, into a folder or into TomTom HOME,
 * one set after the other. Run removes old reports, settles the target, counts the work and calls
 * InstallSet for each section; End shows the outcome. InstallSet takes a SetInHand through
 * reading, locating, downloading, checking and copying, and a ticked set ends as installed, up to
 * date or failed. The form of target_ chooses the way: a leading "*" means a folder on the
 * computer, otherwise the device kind decides. The counters and name lists gather in result_.
 */
#include "POIInstallation.h"

#include "ChosenSets.h"
#include "SiteLogins.h"
#include "TomTomHome.h"

#include "POIInstallTarget.h"
#include "Services.h"

#include "FormVexaState.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "DriveCopy.h"
#include "Extra.h"
#include "InetFile.h"
#include "IniFiles.h"
#include "InputState.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "SafeFile.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

// NextBlock takes a block shorter than this as the end of the file, so both sides of a comparison
// must use the same size.
constexpr qint64 kCompareBlock = 8192;

QString Str(const char *key, const char *english)
{
    return GetText("Strings", key, english);
}

// Drops the last four characters, a dot and three letters: "Museum.ov2" gives "Museum". A name of
// four characters or fewer gives an empty stem.
QString Stem(const QString &name)
{
    return name.left(qMax<qsizetype>(0, name.size() - 4));
}

// The first occurrence of placeholder (any case) replaced by value.
QString ReplaceFirst(const QString &text, const QString &placeholder, const QString &value)
{
    const qsizetype at = text.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    return text.left(at) + value + text.mid(at + placeholder.size());
}

// Reserved characters are escaped as well, so "a&b" becomes "a%26b" and cannot start a new
// parameter in the address.
QString Encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A download into the data folder; a file that cannot be written counts as
// a failed download.
bool Download(const QString &address, const QString &local, bool secure, DownloadLimit limit = ArchiveLimit)
{
    // For icons and queries the callers carry on without the file, so a false here does not by
    // itself fail a set.
    try {
        return secure ? GetMyInetFile(address, local, limit)
                      : TFormOptionsBase::GetInetFile(address, local, true, limit);
    } catch (const std::system_error &) {
        return false;
    }
}

// How the download of a set's file from one address went.
enum class SetFetch {
    Fetched,
    Refused, // the address gave no answer 200: the next address may
    Failed,  // the answer began but the file did not arrive whole
};

// The download wants the answer 200 itself, so no probe goes before it and
// the server is asked for the file once.
SetFetch FetchSet(const QString &address, const QString &local)
{
    DownloadResult result;
    try {
        result = DownloadFile(address, local, true, ArchiveLimit);
    } catch (const std::system_error &) {
        // Not Refused, because the next address would be written to the same local file.
        return SetFetch::Failed;
    }
    if (result.ok())
        return SetFetch::Fetched;
    // Only these two outcomes let FetchCheckedSet go on to the next address; after anything else
    // it stops.
    return result.outcome == DownloadOutcome::Unreachable || result.outcome == DownloadOutcome::ErrorStatus
               ? SetFetch::Refused
               : SetFetch::Failed;
}

} // namespace

QString POIsReportFile()
{
    return PadDocCaption + QStringLiteral("POIsReport.txt");
}

QString POIsErrorsFile()
{
    return PadDocCaption + QStringLiteral("POIsErrors.txt");
}

QString POIsErrorText(int code)
{
    // The codes are the ones given to Fail and ReportError. These sentences are English in any
    // language setting, while the labels around them in POIsErrorEntry go through Str.
    switch (code) {
    case 1:
        return QStringLiteral("You did not enter a target folder.");
    case 2:
        return QStringLiteral("The target folder does not exist.");
    case 3:
        return QStringLiteral(
            "The URL is invalid. Is your internet connection OK? Is there a firewall that is obstructing Vexa?");
    case 4:
        return QStringLiteral("Something went wrong on downloading the file. Did you enter your user name and "
                              "password (correctly)? Is there a firewall that is obstructing Vexa?");
    case 5:
        return QStringLiteral("The file is not a valid POI file!");
    case 6:
        return QStringLiteral("The file could not be copied to the target folder.");
    case 7:
        return QStringLiteral("Downloading has been interrupted by the user.");
    case 9:
        return QStringLiteral(
            "The file that was downloaded, appeared to be empty (no data). Maybe the file is no longer offered.");
    default:
        return QStringLiteral("Unknown Error");
    }
}

QString POIsErrorEntry(const QString &name, const QString &target, int code)
{
    const QString unknown = Str("S29", "[unknown]");
    const QString error = Str("S64", "Error");
    // The two empty strings at the end close the last line and add one blank line, which separates
    // this entry from the next in the file.
    return QStringList{error,
                       Str("S65", "File:") + u' ' + (name.trimmed().isEmpty() ? unknown : name),
                       Str("S66", "Target:") + u' ' + (target.trimmed().isEmpty() ? unknown : target),
                       error + QStringLiteral(" #") + QString::number(code) + QStringLiteral(": ") +
                           POIsErrorText(code),
                       QString(), QString()}
        .join(QStringLiteral("\r\n"));
}

QString POIsSummaryText(const POIInstallResult &r)
{
    QString text = Str("S61", "POI files to download and install:") + u' ' + QString::number(r.todo) +
                   QStringLiteral("\r\n\r\n") + Str("S62", "Successful:") + u' ' + QString::number(r.installed) +
                   QStringLiteral("\r\n");
    if (!r.home && !r.garmin)
        text += Str("S67", "Skipped:") + u' ' + QString::number(r.upToDate) + u' ' +
                Str("S68", "(already up to date)") + QStringLiteral("\r\n");
    // The number is worked out from the total and not taken from r.failed, so sets a cancelled run
    // never reached count too. With 10 to do, 4 installed and 3 up to date it shows 3, even if
    // only one failure was recorded.
    text += Str("S63", "Not successful:") + u' ' + QString::number(r.todo - r.installed - r.upToDate) +
            QStringLiteral("\r\n\r\n") +
            GetText(QStringLiteral("Questions"), QStringLiteral("Q32"),
                    QStringLiteral("Do you want to see a full report?"));
    return text;
}

QString POIsReportText(const POIInstallResult &r)
{
    QStringList lines{Str("S61", "POI files to download and install:") + u' ' + QString::number(r.todo), QString(),
                      Str("S62", "Successful:") + u' ' + QString::number(r.installed)};
    lines += r.installedSets;
    lines += QString();
    if (!r.home && !r.garmin) {
        lines += Str("S67", "Skipped:") + u' ' + QString::number(r.upToDate) + u' ' +
                 Str("S68", "(already up to date)");
        lines += r.skippedSets;
        lines += QString();
    }
    lines += Str("S63", "Not successful:") + u' ' + QString::number(r.todo - r.installed - r.upToDate);
    QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // After a cancel the list can be shorter than the number above it, and it can hold an empty
    // name, which shows as a blank line.
    for (const QString &name : r.failedSets)
        text += name + QStringLiteral("\r\n");
    return text;
}

QString FilledSetAddress(const QString &address, const QString &site, const QString &version)
{
    // The address is rewritten before the login goes in, so that the user name and password are
    // not changed by these replacements.
    QString text = MyStringReplace(BijzondereTekensOmZetten(address, true), QStringLiteral("&&"),
                                   QStringLiteral("&"));
    const QString password = SitePassword(site);
    // Without a stored password the placeholder stays in the address. A "%" inside the password is
    // encoded as "%25", so the password cannot be mistaken for one of the placeholders filled in
    // after it.
    if (!password.isEmpty())
        text = ReplaceFirst(text, QStringLiteral("%password%"), Encoded(password));
    const QString user = SiteUserName(site);
    if (!user.isEmpty())
        text = ReplaceFirst(text, QStringLiteral("%username%"), Encoded(user));
    text = ReplaceFirst(text, QStringLiteral("%appname%"), QStringLiteral("Vexa"));
    return ReplaceFirst(text, QStringLiteral("%appver%"), Encoded(version));
}

QString SecureSetAddress(const QString &address, const QString &websiteBase, bool *moved)
{
    *moved = false;
    // Only addresses under the website's own "poi_/" folder are moved; others come back unchanged
    // with *moved false.
    if (websiteBase.isEmpty() ||
        !address.toLower().contains(websiteBase.toLower() + QStringLiteral("poi_/")))
        return address;
    *moved = true;
    QString rest = address;
    for (const char *scheme : {"http://", "https://"})
        if (rest.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
            rest = rest.mid(int(qstrlen(scheme)));
            break;
        }
    const qsizetype at = rest.indexOf(QStringLiteral("/poi_/"), 0, Qt::CaseInsensitive);
    // "/poi_/" is six characters long, so mid(at + 6) starts right after it: "/poi_/a.ov2" becomes
    // "/poidata/a.ov2".
    if (at >= 0)
        rest = rest.left(at) + QStringLiteral("/poidata/") + rest.mid(at + 6);
    return QStringLiteral("https://") + rest;
}

int POIFileCheck(const QByteArray &firstBlock)
{
    // The result is an error code for Fail, with 0 for a file that may be installed. Only the
    // first byte is judged: a web page sent instead of the set begins with "<", which is 60, and
    // gives 5.
    if (firstBlock.isEmpty())
        return 9;
    switch (quint8(firstBlock.at(0))) {
    case 0: case 1: case 2: case 3: case 100: case 228:
        return 0;
    default:
        return 5;
    }
}

namespace {

// The next block of the file: up to kCompareBlock bytes, fewer only at its
// end; empty with *failed set when it cannot be read.
QByteArray NextBlock(platform::BoundedFile &file, bool *failed)
{
    QByteArray block(kCompareBlock, Qt::Uninitialized);
    qint64 done = 0;
    // One read may return fewer bytes than asked for, so it is repeated until the block is full or
    // the file ends. BestandenVergelijken relies on this when it takes a short block as the end.
    while (done < block.size()) {
        const qint64 got = file.read(block.data() + done, block.size() - done);
        if (got < 0)
            *failed = true;
        if (got <= 0)
            break;
        done += got;
    }
    block.truncate(qsizetype(done));
    return block;
}

} // namespace

bool BestandenVergelijken(const QString &file1, const QString &file2)
{
    // Ordinary files only, each read no further than its size says.
    constexpr qint64 kAnySize = std::numeric_limits<qint64>::max();
    platform::BoundedFile a(file1, kAnySize), b(file2, kAnySize);
    // Unequal sizes settle the matter before anything is read.
    if (a.refusal() != platform::ReadRefusal::None || b.refusal() != platform::ReadRefusal::None ||
        a.size() != b.size())
        return false;
    bool failed = false;
    for (;;) {
        const QByteArray blockA = NextBlock(a, &failed);
        const QByteArray blockB = NextBlock(b, &failed);
        // The failure is tested together with the contents, since two reads that both fail would
        // give equal, empty blocks.
        if (failed || blockA != blockB)
            return false;
        // The blocks are equal here, so a short one ends both files. Files of exactly 16384 bytes
        // are settled by a third, empty block.
        if (blockA.size() < kCompareBlock)
            return true;
    }
}

QString SafeSetFileName(const QString &displayName)
{
    const QString name = MakeValidFileName(displayName);
    const QString trimmed = name.trimmed();
    // "." and ".." name folders, and an empty name would leave only the folder path. The trimmed
    // text serves this test alone; the name is returned with its blanks.
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u"..")
        return {};
    return name;
}

// --- One run ------------------------------------------------------------------

struct POIInstallation::SetInHand
{
    // The section is also the set's address before SecureSetAddress and FilledSetAddress have
    // worked on it.
    QString section, site, fileName, name, image, query, location;
    QString local;       // the download in the data folder
    QString destination; // the folder on the target
    bool secure = false;
};

POIInstallation::POIInstallation(FormVexaState &state, Services &services, QWidget *watched)
    : state_(state), services_(services), watched_(watched)
{
}

POIInstallation::~POIInstallation() = default;

bool POIInstallation::Cancelled()
{
    // Asked between the steps of a set and between sets; the run stops at the first such point
    // after the user's wish.
    return ESC_Onderbreken(watched_) || services_.MainWindow->ProgressPanelCancelled();
}

QString POIInstallation::Local(const QString &devicePath) const
{
    // For a "*" target the path already belongs to this computer. For a device it goes through
    // DriveLocalPath, and callers take an empty result as a place that cannot be reached.
    return target_.startsWith(u'*') ? devicePath : services_.Navigator->DriveLocalPath(devicePath);
}

bool POIInstallation::CopyToFolder(const QString &source, const QString &devicePath) const
{
    const QString local = Local(devicePath);
    return !local.isEmpty() && DriveCopier().copy(source, local) == DeviceCopyResult::Copied;
}

void POIInstallation::ReportError(const QString &name, const QString &location, int code)
{
    // The target shown depends on the kind of device: the Garmin folder, the location alone for a
    // folder target, or the device followed by the location.
    QString target;
    if (result_.garmin)
        target = state_.GarminGPIFolder;
    else if (location.trimmed().isEmpty())
        target.clear(); // "[unknown]"
    else if (DeviceKindOf(target_) == DeviceKind::Handheld)
        target = target_ + u'\\' + location;
    else if (target_.startsWith(u'*'))
        target = location;
    else
        target = target_ + location;
    // The file is read whole and written again with the entry at its end. Run deletes it at the
    // start, so it holds the entries of one run.
    QString text;
    if (QFileInfo(POIsErrorsFile()).isFile())
        text = OpenFileForText(POIsErrorsFile());
    SaveFileInProperFormat(POIsErrorsFile(), text + POIsErrorEntry(name, target, code), 1);
}

void POIInstallation::Fail(const QString &name, const QString &location, int code)
{
    // The counter, the list of names and the error file are kept in step here; a failure counted
    // elsewhere has to do all three, as the cancel in Run does.
    ++result_.failed;
    result_.failedSets.append(name);
    ReportError(name, location, code);
}

void POIInstallation::Fail(const SetInHand &set, int code)
{
    // local stays empty until InstallSet has a usable file name, so earlier failures have nothing
    // to delete.
    if (!set.local.isEmpty())
        QFile::remove(set.local);
    Fail(set.name, set.location, code);
}

bool POIInstallation::FindTarget(bool chooserRun)
{
    ServicesNavigator &nav = *services_.Navigator;
    target_ = state_.LabelTomTom.Caption;
    // The caption already names a folder, such as "*" followed by its path, so no device has to be
    // looked for.
    if (target_.startsWith(u'*')) {
        chosenFolder_ = target_.mid(1);
        return true;
    }
    // The chooser has already put the target in the caption; only whether it is attached remains
    // to be asked.
    if (chooserRun) {
        bool attached;
        if (result_.garmin) {
            device_ = lblGarminCaption;
            attached = !device_.isEmpty();
            // A second character ":" marks a drive such as "E:"; any other caption longer than one
            // character is a device reached through the WPD calls.
            mtp_ = device_.size() > 1 && device_[1] != u':';
        } else if (DeviceKindOf(target_) == DeviceKind::Handheld) {
            attached = nav.PDA_IsConnected();
        } else if (DeviceKindOf(target_) == DeviceKind::Network) {
            attached = nav.NAV3_IsConnected();
        } else if (IsPhoneLikeOrCloudDevice(target_)) {
            attached = nav.Nav4_IsConnected(false);
        } else {
            attached = nav.ProbeerSchijf(target_, QString());
        }
        // The device of this target, so that its current map is known.
        if (!result_.garmin)
            device_ = target_.endsWith(u'\\') ? target_.left(target_.size() - 1) : target_;
        // Run leaves without calling End when this returns false, so the hourglass has to be taken
        // away here.
        if (!attached) {
            services_.MainWindow->ShowHourglass(false);
            myMessageBox(Text2Garmin(GetText(QStringLiteral("Messages"), QStringLiteral("M24"),
                                             QStringLiteral("Your TomTom cannot be found!__Make sure it is "
                                                            "properly attached to__your computer and try again!")),
                                     false),
                         MsgBox::IconInformation);
            return false;
        }
        return true;
    }
    // Without the chooser the target is searched for and then published in the caption, which End
    // empties again.
    target_ = FindPOIInstallTarget(state_, nav);
    if (result_.garmin) {
        device_ = target_.isEmpty() ? QString() : lblGarminCaption;
        mtp_ = DeviceKindOf(target_) == DeviceKind::Portable;
    } else {
        device_ = target_.endsWith(u'\\') ? target_.left(target_.size() - 1) : target_;
    }
    state_.LabelTomTom.Caption = target_;
    if (!target_.isEmpty())
        return true;
    QString folder = ProposedPOIFolder();
    // A closed dialog and an empty folder both end the run, and the caption is emptied so that no
    // half-chosen target stays behind.
    if (services_.POIs->ShowFormSavePOIsTo(folder) == 0 || folder.isEmpty()) {
        state_.LabelTomTom.Caption.clear();
        return false;
    }
    chosenFolder_ = folder;
    // The "*" in front is what the other methods test to tell a folder from a device.
    target_ = u'*' + folder;
    state_.LabelTomTom.Caption = target_;
    return true;
}

QString POIInstallation::MapFolder()
{
    // Not used as a folder: ReadChosenSet puts chosenFolder_ in its place. Being not empty, it
    // keeps ReadChosenSet from asking again for each set.
    if (target_.startsWith(u'*'))
        return QStringLiteral("\\");
    ServicesNavigator &nav = *services_.Navigator;
    QString map = nav.GetCurrentTTMap(device_);
    // The current map may name a folder that is no longer there. It is emptied then, which leads
    // to GetTomTomMap below.
    if (DeviceKindOf(target_) == DeviceKind::Handheld && !map.isEmpty() &&
        !nav.PDA_DirectoryExists(state_.StorageCardPOI + map))
        map.clear();
    if (target_.size() > 1 && target_[1] == u':' && !map.isEmpty()) {
        const QString local = Local(target_ + map);
        if (local.isEmpty() || !QFileInfo(local).isDir())
            map.clear();
    }
    if (map.isEmpty()) {
        map = nav.GetTomTomMap(device_);
        // Everything up to the first "_" is dropped, so "a_b_c" gives "b_c".
        const qsizetype bar = map.indexOf(u'_');
        if (bar >= 0)
            map = map.mid(bar + 1);
    }
    if (DeviceKindOf(target_) == DeviceKind::Handheld)
        map = state_.StorageCardPOI + map;
    // File names are appended directly to this folder, so it has to end in a backslash.
    if (!map.endsWith(u'\\'))
        map += u'\\';
    return map;
}

bool POIInstallation::FetchNavigatorCopy(const SetInHand &set, const QString &copy)
{
    // Returning false makes IsUpToDate treat the set as new, so a copy that cannot be fetched
    // leads to an installation and not to an error.
    ServicesNavigator &nav = *services_.Navigator;
    if (DeviceKindOf(target_) == DeviceKind::Handheld)
        return nav.PDA_FileExists(set.destination + set.name) && nav.PDA_RetrieveFile(set.destination + set.name, copy);
    if (IsCloudAccountDevice(target_))
        return nav.Nav4_FileExists(set.name) && nav.Nav4_Download(set.name, copy);
    if (DeviceKindOf(target_) == DeviceKind::Network)
        return nav.NAV3_FileExists(set.name, false) && nav.NAV3_CopyFileFrom(set.name, copy);
    if (DeviceKindOf(target_) == DeviceKind::PhoneApp)
        return false; // the phone app gives nothing back: every set counts as new
    // A drive or folder: the file is read where it lies (an ordinary file only).
    const QFileInfo there(Local(set.destination + set.name));
    // The path is empty when Local could not turn the device path into one on this computer.
    if (there.filePath().isEmpty() || there.isSymLink() || !there.isFile())
        return false;
    QFile::remove(copy);
    return platform::CopyFileAtomically(there.filePath(), copy, platform::NewFile::Private, nullptr,
                                        std::numeric_limits<qint64>::max());
}

QString POIInstallation::POI2GPI(const QString &file)
{
    QStringList names, lines;
    // Failure is told by the text "ERROR" in place of a path; InstallOnTarget compares with
    // exactly this word.
    if (!services_.RouteFiles->ImportPOI2(file, &names, &lines, nullptr))
        return QStringLiteral("ERROR");
    TListView points;
    for (const QString &line : lines)
        points.Add().Caption = line;
    const QString gpi = Stem(file) + QStringLiteral(".gpi");
    const bool written =
        services_.Formats->Write(FileFormatRow(".gpi"), gpi, {.points = &points, .documentIcon = false});
    // The downloaded set goes whether or not the conversion succeeded, so after this call only the
    // .gpi file can be left.
    QFile::remove(file);
    // What Write reports is not enough: the file must also be there, and a partial one is deleted.
    if (!written || !QFileInfo(gpi).isFile()) {
        QFile::remove(gpi);
        return QStringLiteral("ERROR");
    }
    return gpi;
}

bool POIInstallation::InstallOnTarget(SetInHand &set)
{
    ServicesNavigator &nav = *services_.Navigator;
    if (result_.garmin) {
        const QString icon = PadDocCaption + QStringLiteral("Garmin/MyGPI.bmp");
        // The icon has one fixed name for all sets, so the picture of the set before must go
        // first; otherwise a set without an image would find it there.
        QFile::remove(icon);
        const QString image = set.image.trimmed();
        if (!image.isEmpty()) {
            platform::MakeFolder(PadDocCaption + QStringLiteral("Garmin"), platform::NewFile::Private);
            Download(image, icon, set.secure, SmallFileLimit);
        }
        const QString gpi = POI2GPI(set.local);
        if (gpi == u"ERROR")
            return false;
        const QString target = set.destination + Stem(set.name) + QStringLiteral(".gpi");
        // A device without a drive letter takes the file through WPD; a drive takes an ordinary
        // file copy. The local .gpi is removed in both cases.
        const bool copied = mtp_ ? nav.WPD_CopyFile(device_, gpi, target) : CopyToFolder(gpi, target);
        QFile::remove(gpi);
        return copied;
    }
    if (DeviceKindOf(target_) == DeviceKind::Handheld)
        return nav.PDA_CopyFile(set.local, set.destination + set.name);
    if (IsPhoneLikeOrCloudDevice(target_))
        return nav.Nav4_Upload(set.local, false);
    if (DeviceKindOf(target_) == DeviceKind::Network)
        return nav.NAV3_CopyFilesTo({set.local}, false);
    return CopyToFolder(set.local, set.destination + set.name);
}

void POIInstallation::InstallIcon(const SetInHand &set)
{
    // Garmin and TomTom HOME get their icon elsewhere, in InstallOnTarget and PackForHome.
    if (result_.garmin || result_.home || IsPhoneLikeOrCloudDevice(target_))
        return;
    const QString image = set.image.trimmed();
    if (image.isEmpty())
        return;
    ServicesNavigator &nav = *services_.Navigator;
    const QString iconName = Stem(set.name) + QStringLiteral(".bmp");
    const QString icon = PadDocCaption + iconName;
    if (DeviceKindOf(target_) == DeviceKind::Handheld) {
        // An icon already on the device is kept and not even downloaded. What becomes of the icon
        // is not reported, so a set counts as installed without one.
        if (!nav.PDA_FileExists(set.destination + iconName) && Download(image, icon, set.secure, SmallFileLimit))
            nav.PDA_CopyFile(icon, set.destination + iconName);
    } else if (DeviceKindOf(target_) == DeviceKind::Network) {
        if (!nav.NAV3_FileExists(iconName, false) && Download(image, icon, set.secure, SmallFileLimit))
            nav.NAV3_CopyFilesTo({icon}, false);
    } else {
        const QString there = Local(set.destination + iconName);
        // exists() follows links and is false for one that leads nowhere, hence the separate test
        // for a link.
        if (!there.isEmpty() && !QFileInfo::exists(there) && !QFileInfo(there).isSymLink() &&
            Download(image, icon, set.secure, SmallFileLimit))
            CopyToFolder(icon, set.destination + iconName);
    }
    QFile::remove(icon);
}

// Each way out for a ticked set has reported itself before it returns: through Fail, as up to
// date, or as installed. The order matters, since the folder is checked before the download and
// the icon follows only after the set is on the target.
void POIInstallation::InstallSet(const QString &section)
{
    QString address;
    bool download = false;
    SetInHand set = ReadChosenSet(section, &address, &download);
    // MapFolder ends in a backslash and a Garmin location is filled in, so this happens only for a
    // folder target whose path is empty.
    if (download && set.location.isEmpty()) {
        Fail(set, 1);
        return;
    }
    if (!download)
        return;
    // Run uses these two for the error entry when the user cancels between two sets.
    lastName_ = set.name;
    lastLocation_ = set.location;
    services_.MainWindow->SetProgressPanelItem(Stem(set.name));

    // The catalogue's name becomes the name of files here and on the target.
    const QString fileName = SafeSetFileName(set.name);
    // The panel has to move one step for this set too, so a failure before the common step further
    // down makes its own.
    if (fileName.isEmpty()) {
        services_.MainWindow->StepProgressPanel();
        Fail(set, 6);
        return;
    }
    set.name = fileName;
    set.local = PadDocCaption + fileName;
    const QString version = services_.Online->GetMyVersion(false, true);

    // The answer is not used: it is written to the set's local path and deleted at once, before
    // the set itself arrives there. A failed query does not stop the set.
    if (!set.query.trimmed().isEmpty()) {
        Download(FilledSetAddress(set.query, set.site, version), set.local, set.secure, SmallFileLimit);
        QFile::remove(set.local);
    }
    // stopped_ makes Run leave its loop, so the sets after this one are not begun.
    if (Cancelled()) {
        Fail(set, 7);
        stopped_ = true;
        return;
    }

    if (!FindDestination(set)) {
        services_.MainWindow->StepProgressPanel();
        Fail(set, 2);
        return;
    }

    const QStringList addresses = SetAddresses(address, set, version);
    if (Cancelled()) {
        Fail(set, 7);
        stopped_ = true;
        return;
    }
    // The one step for a set that has passed the name and folder checks, made before the download
    // and so whatever its outcome.
    services_.MainWindow->StepProgressPanel();
    // The failure has already been counted and reported there; doing it again here would count the
    // set twice.
    if (!FetchCheckedSet(set, addresses))
        return;

    if (result_.home) {
        PackForHome(set);
        return;
    }
    // A Garmin holds the converted .gpi and not the downloaded file, so there is nothing to
    // compare and the set is installed each time.
    if (!result_.garmin && IsUpToDate(set)) {
        ++result_.upToDate;
        QFile::remove(set.local);
        result_.skippedSets.append(set.name);
        return;
    }
    if (!InstallOnTarget(set)) {
        Fail(set, 6);
        return;
    }
    // The local file is needed until the copy has been made, and so is removed only here; on
    // failure Fail removes it.
    QFile::remove(set.local);
    ++result_.installed;
    InstallIcon(set);
    result_.installedSets.append(set.name);
}

// The set as the chosen sets file describes it under its section, with the
// folder it goes to, its address (made secure where the website is) and
// whether it is to be downloaded.
POIInstallation::SetInHand POIInstallation::ReadChosenSet(const QString &section, QString *address,
                                                          bool *download)
{
    const QString chosen = ChosenSetsFile();
    auto value = [&](const char *key) {
        return GetMyPrivateProfileStringANSI(section, QLatin1String(key), QString(), chosen);
    };
    SetInHand set;
    set.section = section;
    *download = value("Download") == u"1";
    set.location = value("Location");
    // The map folder is worked out at the first ticked set and kept for the rest of the run, so
    // all sets go to the same map and an unticked set causes no question to the device.
    if (!result_.garmin && *download) {
        if (mapFolder_.isEmpty())
            mapFolder_ = MapFolder();
        set.location = mapFolder_;
    }
    // Overrides both the stored location and the value MapFolder gives for such a target.
    if (target_.startsWith(u'*'))
        set.location = chosenFolder_;
    set.site = value("Site");
    set.fileName = value("FileName");
    set.name = value("DisplayName");
    set.image = value("Image");
    set.query = value("Query");

    const QString website = state_.lblInternetPagina.Caption;
    *address = SecureSetAddress(section, website, &set.secure);
    // The image moves only together with its set; with a set that stays where it is, the image
    // address is left alone.
    if (set.secure) {
        bool imageMoved = false;
        set.image = SecureSetAddress(set.image, website, &imageMoved);
    }
    // An https image alone makes the set secure too. SetAddresses then gives only one address, and
    // a refusal is reported with code 4 in place of 3.
    if (set.image.trimmed().startsWith(QLatin1String("https"), Qt::CaseInsensitive))
        set.secure = true;
    // Any text that is not empty will do here: it gets the set past the empty-location test in
    // InstallSet, while FindDestination uses garminFolder_ for an attached Garmin.
    if (result_.garmin && set.location.isEmpty())
        set.location = QStringLiteral("\\/");
    return set;
}

// The set's folder on the target; false when that folder is not there.
bool POIInstallation::FindDestination(SetInHand &set)
{
    ServicesNavigator &nav = *services_.Navigator;
    if (DeviceKindOf(target_) == DeviceKind::Handheld) {
        // The location is already a full path, since MapFolder put StorageCardPOI in front of the
        // map.
        set.destination = set.location;
        return nav.PDA_DirectoryExists(set.destination);
    }
    // These devices have one fixed folder; it is not looked for here, so a missing one shows up
    // only when the copy fails.
    if (DeviceKindOf(target_) == DeviceKind::PhoneApp || DeviceKindOf(target_) == DeviceKind::Network) {
        set.destination = state_.TTNav3PersonalPoi;
        return true;
    }
    // The upload takes a file and no folder, so the destination stays empty.
    if (IsPhoneLikeOrCloudDevice(target_)) {
        set.destination.clear();
        return true;
    }
    if (target_.startsWith(u'*')) {
        set.destination = chosenFolder_;
        return QFileInfo(chosenFolder_).isDir();
    }
    set.destination = result_.garmin && !lblGarminCaption.isEmpty() ? garminFolder_ : target_ + set.location;
    // WPD devices have no path on this computer, so the device itself is asked; the rest goes
    // through Local and the file system.
    if (mtp_)
        return nav.WPD_DirectoryExists(device_, set.destination);
    const QString local = Local(set.destination);
    return !local.isEmpty() && QFileInfo(local).isDir();
}

// The address as written; for a set that is not secure, when that one
// gives nothing, its file part in percent form, then the site and the
// file name. Each address is asked once.
QStringList POIInstallation::SetAddresses(const QString &address, const SetInHand &set, const QString &version)
{
    QStringList addresses{FilledSetAddress(address, set.site, version)};
    // A secure set has no second address, so one refusal settles it.
    if (set.secure)
        return addresses;
    const QString written = addresses.first();
    // Without a "/" the position is -1: left(0) is empty and mid(0) is the whole text, so all of
    // it is put in percent form.
    const qsizetype slash = written.lastIndexOf(u'/');
    // A name that cannot be put in percent form only loses this one address; the site and file
    // name are still added after it.
    try {
        addresses.append(written.left(slash + 1) + StringToHexString(written.mid(slash + 1)));
    } catch (const std::range_error &) {
    }
    addresses.append(FilledSetAddress(set.site + set.fileName, set.site, version));
    // Keeps the first of equal addresses, so the order of trying stays the same.
    addresses.removeDuplicates();
    return addresses;
}

// Downloads the set from the first address that does not refuse it and
// checks it is a set of points; false (the failure reported) otherwise.
bool POIInstallation::FetchCheckedSet(const SetInHand &set, const QStringList &addresses)
{
    SetFetch fetched = SetFetch::Refused;
    // A refusal moves on to the next address, while a success or a broken download ends the loop.
    for (const QString &candidate : addresses) {
        fetched = FetchSet(candidate, set.local);
        if (fetched != SetFetch::Refused)
            break;
    }
    if (fetched != SetFetch::Fetched) {
        // Code 3 means that each address refused an ordinary set. A secure set, or a download that
        // broke off, gives 4, whose text also mentions the login.
        Fail(set, fetched == SetFetch::Refused && !set.secure ? 3 : 4);
        return false;
    }
    QFile file(set.local);
    // A file that cannot be opened gives an empty block as well, and is reported with code 9 like
    // an empty one.
    const QByteArray first = file.open(QIODevice::ReadOnly) ? file.read(kCompareBlock) : QByteArray();
    file.close();
    if (const int code = POIFileCheck(first)) {
        Fail(set, code);
        return false;
    }
    return true;
}

// Whether the navigator holds this very set already.
bool POIInstallation::IsUpToDate(const SetInHand &set)
{
    bool upToDate = false;
    const QString copy = PadDocCaption + QStringLiteral("tmp_poi.ov2");
    // The sizes are compared first, which spares reading both files when they differ. The copy is
    // deleted afterwards whatever the result.
    if (FetchNavigatorCopy(set, copy))
        upToDate = QFileInfo(copy).size() == QFileInfo(set.local).size() && BestandenVergelijken(set.local, copy);
    QFile::remove(copy);
    return upToDate;
}

// For the home program: the set packed with its icon where that program
// takes it.
void POIInstallation::PackForHome(const SetInHand &set)
{
    // The icon lies beside the set under the same stem and has to be there before the packing; it
    // is removed afterwards on success and failure alike.
    const QString icon = Stem(set.local) + QStringLiteral(".bmp");
    const QString image = set.image.trimmed();
    if (!image.isEmpty())
        Download(image, icon, set.secure, SmallFileLimit);
    const bool packed = POIs2TTHOME(set.local, HomeIconPicture(state_));
    QFile::remove(icon);
    if (!packed) {
        Fail(set, 6);
        return;
    }
    QFile::remove(set.local);
    ++result_.installed;
    result_.installedSets.append(set.name);
}

void POIInstallation::Run()
{
    ServicesMainWindow &main = *services_.MainWindow;
    const bool chooserRun = state_.LabelTomTom.Tag == 1;
    // Comes before the sections are read, so that a file of the earlier layout is already
    // converted when its section names are used as addresses.
    MaakBasisBestandDLPois();
    ESC_Onderbreken(nullptr); // forgets an Escape pressed before the run
    main.ResetProgressPanelCancel();
    // Reports left from the last run go first, so that what End opens belongs to this run.
    QFile::remove(POIsErrorsFile());
    QFile::remove(POIsReportFile());
    // Has to be set before FindTarget, which takes a different way for a Garmin.
    result_.garmin = services_.Navigator->CurrentGarminMode() == 1;
    if (!FindTarget(chooserRun))
        return;
    if (result_.garmin) {
        QString gpi = state_.GarminGPIFolder;
        // On a drive the folder is joined to the two characters "E:", so it needs a leading
        // backslash: "Garmin" becomes "E:\Garmin". A WPD device gets the folder as it stands.
        if (!mtp_ && !gpi.startsWith(u'\\'))
            gpi.prepend(u'\\');
        garminFolder_ = mtp_ ? state_.GarminGPIFolder : lblGarminCaption.left(2) + gpi;
    }
    // TomTom HOME only when this run's target is the folder the choice gave.
    result_.home = target_.startsWith(u'*') && state_.LabelCopyPOI.Tag == 2;
    if (!QFileInfo(ChosenSetsFile()).isFile()) {
        state_.LabelTomTom.Tag = 0;
        myMessageBox(Text2Garmin(GetText(QStringLiteral("Messages"), QStringLiteral("M46"),
                                         QStringLiteral("There are no POI files selected to install onto your "
                                                        "TomTom!")),
                                 false),
                     MsgBox::IconInformation);
        return;
    }

    // N counts what the loop installs: sections whose Download the profile
    // reader gives as "1", blanks around "=" or not.
    const QStringList lines = OpenFileForLines(ChosenSetsFile());
    QStringList sections;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']'))
            sections.append(line.mid(1, line.size() - 2));
    }
    for (const QString &section : sections)
        if (GetMyPrivateProfileStringANSI(section, QStringLiteral("Download"), QString(), ChosenSetsFile()) == u"1")
            ++result_.todo;

    // From here on the window is disabled; the loop below is left only with break, so that End can
    // enable it again.
    main.EnableEnvironment(false, false);
    main.ShowHourglass(true);
    main.ShowProgressPanel(chooserRun ? watched_ : nullptr,
                           Str("S60", "Downloading and installing. Please wait."), result_.todo);

    for (const QString &section : sections) {
        // Covers a cancel between two sets. One during a set is recorded by InstallSet, which sets
        // stopped_ so that it is not counted here a second time.
        if (Cancelled()) {
            // An empty name in the list; the entry names the set handled last.
            ++result_.failed;
            result_.failedSets.append(QString());
            ReportError(lastName_, lastLocation_, 7);
            break;
        }
        InstallSet(section);
        if (stopped_)
            break;
    }
    End(chooserRun);
}

void POIInstallation::End(bool chooserRun)
{
    ServicesMainWindow &main = *services_.MainWindow;
    // The window is usable again before the questions below are shown.
    main.EnableEnvironment(true, false);
    main.ShowHourglass(false);
    // A chooser run keeps its target in the caption; the caption of any other run was filled in by
    // FindTarget.
    if (!chooserRun)
        state_.LabelTomTom.Caption.clear();
    main.HideProgressPanel();
    // The report is written only after a yes, and opened only if the writing succeeded.
    if (myMessageBox(POIsSummaryText(result_), MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes &&
        SaveFileInProperFormat(POIsReportFile(), POIsReportText(result_), 1))
        main.OpenLocalFile(POIsReportFile());
    // Counts recorded failures and not the "Not successful" number of the summary, since only
    // recorded ones have an entry to show.
    if (result_.failed > 0 &&
        myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q21"),
                             QStringLiteral("There were errors. Do you want to see the error report?")),
                     MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes &&
        QFileInfo(POIsErrorsFile()).isFile())
        main.OpenLocalFile(POIsErrorsFile());
    // The next run counts as a chooser run only if the tag is set to 1 again.
    state_.LabelTomTom.Tag = 0;
}

/*
 * Reads favourites from a networked navigator, a cloud account and a Garmin and brings them to
 * text lines that start with latitude, longitude and name, set between two frame lines. Each
 * reader replaces state_.myCFGLines, so a result must be used or copied before another reader
 * runs. With emptyOK set, an empty list means that the source could not be read, while two bare
 * frame lines mean that it holds nothing; the append depends on that difference. Home and work
 * places bypass the list and go straight into the settings section Map.
 */
#include "DeviceFavourites.h"

#include "FavouritesStore.h"
#include "FavouritesText.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "ControlTag.h"
#include "Coordinates.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "FileFormats.h"
#include "InetFile.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "TomTomNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Favourites;

namespace {

// A favourite line of three fields from a point line's integer coordinates.
QString DevFavLine(const QString &pointLine)
{
    // A point line starts with the longitude and a favourite line with the latitude, so fields 1
    // and 0 change places.
    const QStringList fields = pointLine.split(u'|');
    return TomTom2Google(fields.value(1)) + u'|' + TomTom2Google(fields.value(0)) + u'|' +
           CleanName(fields.value(2)) + u'|';
}

qint32 DevFavInteger(const QString &text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Writes the lowest byte first on any machine: 523700, which is 0x0007FDB4, becomes B4 FD 07 00.
// The unsigned type keeps the bit pattern of negative coordinates, so -1 becomes four FF bytes.
void DevAppendLE(QByteArray &bytes, qint32 value)
{
    const quint32 u = quint32(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((u >> shift) & 0xFF));
}

} // namespace

DeviceFavourites::DeviceFavourites(FormVexaState &state, Services &services, FavouritesStore &store)
    : state_(state), services_(services), store_(store)
{
}

// Works on a temporary local copy of the device file. The shared list is cleared first, so a
// missing file, a failed download or an unreadable file leaves it empty.
QStringList &DeviceFavourites::GetNav3Favorites(bool emptyOK)
{
    QStringList &out = state_.myCFGLines;
    out.clear();
    const QString local = PadDocCaption + QStringLiteral("TTFavorites.ov2");
    const QString source = QStringLiteral("Favorites.ov2");
    if (services_.Navigator->NAV3_FileExists(source, false) &&
        services_.Navigator->NAV3_CopyFileFrom(source, local)) {
        QStringList names, lines;
        // A file without a single record holds no favourites; the POI reader
        // would take it for a broken file.
        const bool read = QFileInfo(local).size() == 0 ||
                          services_.RouteFiles->ImportPOI2(local, &names, &lines, nullptr);
        if (read && (emptyOK || !lines.isEmpty())) {
            out.append(kFrame);
            for (const QString &line : lines)
                out.append(DevFavLine(line));
            out.append(kFrame);
        }
    }
    QFile::remove(local);
    return out;
}

// Trace: ":::Home***7***52.1***4.9:::Work***8***52.2***5.0:::" gives Home at 52.1, 4.9 and Work at
// 52.2, 5.0; the last ":::" has no "***" after it and ends the loop. The identifier between the
// first two separators is skipped.
QStringList DeviceFavourites::CloudFavouriteLines(const QString &list, bool emptyOK)
{
    const QString open = QStringLiteral(":::"), sep = QStringLiteral("***");
    QStringList out{kFrame};
    qsizetype pos = 0;
    for (;;) {
        const qsizetype at = list.indexOf(open, pos);
        if (at < 0)
            break;
        const qsizetype start = at + open.size();
        const qsizetype n1 = list.indexOf(sep, start);
        if (n1 < 0)
            break;
        const qsizetype n2 = list.indexOf(sep, n1 + sep.size());
        if (n2 < 0)
            break;
        const qsizetype n3 = list.indexOf(sep, n2 + sep.size());
        if (n3 < 0)
            break;
        const qsizetype close = list.indexOf(open, n3 + sep.size());
        const QString name = list.mid(start, n1 - start);
        const QString lat = list.mid(n2 + sep.size(), n3 - n2 - sep.size());
        const QString lon = close < 0 ? list.mid(n3 + sep.size()) : list.mid(n3 + sep.size(), close - n3 - sep.size());
        out.append(CleanName(lat) + u'|' + CleanName(lon) + u'|' + CleanName(name) + QStringLiteral("|0|"));
        if (close < 0)
            break;
        // Only the opening mark is passed, since the ":::" that closes one favourite also opens
        // the next; going on from behind the closing mark would skip every second favourite.
        pos = start;
    }
    out.append(kFrame);
    if (!emptyOK && out.size() == 2)
        out.clear();
    return out;
}

// The result tells whether the request was answered. The list cannot tell it when emptyOK is
// false, as a failed request and an empty account then both leave it empty.
bool DeviceFavourites::ReadCloudFavourites(bool emptyOK)
{
    QString list;
    const bool answered = services_.Navigator->Nav4_FAV_ReadList(&list);
    state_.myCFGLines = answered ? CloudFavouriteLines(list, emptyOK) : QStringList();
    return answered;
}

QStringList &DeviceFavourites::GetNav4Favorites(bool emptyOK)
{
    ReadCloudFavourites(emptyOK);
    return state_.myCFGLines;
}

QStringList &DeviceFavourites::GetGarminFavorites()
{
    QStringList &out = state_.myCFGLines;
    out.clear();
    const QString local = PadDocCaption + QStringLiteral("GarminFavs.gpx");
    // QFile::copy refuses to overwrite, so a file left from an earlier run would make the copy
    // from a drive fail.
    QFile::remove(local);
    const QString source = state_.GarminGPXFolder + QStringLiteral("Current.gpx");
    bool found = false;
    // A caption with a colon as its second character, such as "E:", is a drive and is read through
    // the file system; other captions of two or more characters go through the WPD calls.
    if (lblGarminCaption.size() >= 2 && lblGarminCaption.at(1) != u':') {
        found = services_.Navigator->WPD_FileExists(lblGarminCaption, source) &&
                services_.Navigator->WPD_CopyFile(lblGarminCaption, source, local);
    } else if (!lblGarminCaption.isEmpty()) {
        QString drivePath = source;
        if (!drivePath.startsWith(u'\\'))
            drivePath.prepend(u'\\');
        const QString path = services_.Navigator->DriveLocalPath(lblGarminCaption.left(2) + drivePath);
        found = !path.isEmpty() && QFileInfo(path).isFile() && QFile::copy(path, local);
    }
    if (!found)
        return out;

    TListView lines, names;
    state_.GettingGarminGeneralFavsNow = 1;
    services_.RouteFiles->ImportGPX(local, lines, names, nullptr, false);
    state_.GettingGarminGeneralFavsNow = 0;
    out.append(kFrame);
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = DevFavLine(lines.Items(i).Caption);
        // Whole lines are compared, so a repeat is dropped only when position and name both agree;
        // one place under two names stays twice.
        if (!out.contains(line))
            out.append(line);
    }
    out.append(kFrame);
    QFile::remove(local);
    if (out.size() == 2)
        out.clear();
    return out;
}

QByteArray DeviceFavourites::PoiRecord(qint32 lon, qint32 lat, const QString &name)
{
    QByteArray bytes;
    bytes.append(char(2));
    // The length covers the whole record: 1 type byte, 4 for the length itself, 8 for the
    // coordinates and 1 closing zero make 14, plus the name. "Home" gives 18. The loop below must
    // therefore write exactly one byte a character.
    DevAppendLE(bytes, qint32(14 + name.size()));
    DevAppendLE(bytes, lon);
    DevAppendLE(bytes, lat);
    for (QChar c : name) {
        const int b = CharToAnsi(c);
        bytes.append(char(b < 0 ? 0xFF : b));
    }
    bytes.append(char(0));
    return bytes;
}

void DeviceFavourites::Add2TTFavNAV3(const QString &pointLine)
{
    // With emptyOK a navigator without favourites still gives two frame lines, so an empty list
    // means that the file could not be read. Going on then would upload a file with the new
    // favourite alone.
    const QStringList onDevice = GetNav3Favorites(true);
    if (onDevice.isEmpty()) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M62"),
                             QStringLiteral("The favorites on your TomTom cannot be found!")),
                     MsgBox::IconInformation);
        return;
    }
    QStringList lines;
    for (const QString &line : onDevice) {
        if (!line.contains(u'|'))
            continue;
        const QStringList fields = line.split(u'|');
        // Back to longitude first, so that the old favourites and pointLine can share the loop
        // below.
        lines.append(Google2TomTom(fields.value(1)) + u'|' + Google2TomTom(fields.value(0)) + u'|' +
                     fields.value(2) + QStringLiteral("|0|"));
    }
    lines.append(pointLine);

    const int mode = state_.AutoNumbering.Tag;
    const QString ext = state_.ActiveEnding().toLower();
    const bool numbering = mode == 2 || (mode == 1 && !IsPoiListEnding(ext));
    QByteArray file;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'|');
        QString name = fields.value(2);
        // Only the favourite just added, the last line, loses its first word: "12 Museum" becomes
        // "Museum". A name without a blank stays whole.
        if (i == lines.size() - 1 && numbering) {
            const qsizetype blank = name.indexOf(u' ');
            if (blank >= 0)
                name = name.mid(blank + 1);
        }
        file += PoiRecord(DevFavInteger(fields.value(0)), DevFavInteger(fields.value(1)), ConvertToTTNaming(name));
    }
    const QString folder = PadDocCaption + QStringLiteral("TomTom/");
    platform::MakeFolder(folder, platform::NewFile::Private);
    const QString local = folder + QStringLiteral("Favorites.ov2");
    const bool written = platform::WriteFileAtomically(local, file);
    if (!written || !services_.Navigator->NAV3_CopyFilesTo({local}, false)) {
        myMessageBox(Text2Garmin(GetText(QStringLiteral("Messages"), QStringLiteral("M26"),
                                         QStringLiteral("An error occurred copying the file to your TomTom!\r\n"
                                                        "The file could not be copied to your TomTom.")),
                                 false),
                     MsgBox::IconInformation);
    }
    QFile::remove(local);
}

void DeviceFavourites::SyncFavsNow(bool onOpening)
{
    // A request that failed is no empty account: the mirror and the active
    // set stay as they are.
    if (!ReadCloudFavourites(true))
        return;
    QStringList lines = state_.myCFGLines;
    for (QString &line : lines) {
        // Cloud lines end in an extra field: "52.1|4.9|Home|0|" loses "0|" and becomes
        // "52.1|4.9|Home|". Frame lines have no "|" and stay whole.
        if (line.contains(u'|'))
            line.chop(2);
    }
    const QString mirror = store_.MirrorSet();
    platform::MakeFolder(QFileInfo(mirror).path(), platform::NewFile::Document);
    QString text;
    for (const QString &line : lines)
        text += line + kCrLf;
    if (!SaveFileInProperFormat(mirror, text, 1)) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M48"),
                             QStringLiteral("An error has occurred trying to save the file:")) +
                         kCrLf + mirror,
                     MsgBox::IconInformation);
        return;
    }
    // The active set changes only once the mirror is saved; a failed save has already returned
    // with the setting untouched.
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"), QStringLiteral("TomTom MyDrive"));
    SetTag(services_.MainWindow->Component(QStringLiteral("FavButton3")), 1);
    if (!onOpening)
        state_.lblOptionsChanged.Tag = 1;
    store_.FavorietenBestand();
    store_.FavorietenOpnieuwInlezen();
}

// Settles one place: an answer from the account is taken over, an unreachable account leaves the
// stored position as it is, and a reachable one without the place resets it if it had come from
// there. All cases end in the same three writes.
void DeviceFavourites::ReadPlace(bool home, bool reachable)
{
    const QString map = QStringLiteral("Map");
    const QString key = home ? QStringLiteral("Home") : QStringLiteral("Work");
    QString position, name;
    int shown = 0;
    const QString answer = !reachable ? QString()
                           : home     ? services_.Navigator->Nav4_FAV_getHOME()
                                      : services_.Navigator->Nav4_FAV_getWORK();
    const QStringList fields = answer.split(u'|');
    if (reachable && !answer.isEmpty() && fields.size() >= 3) {
        name = CleanName(fields.value(0));
        position = fields.value(1) + u',' + fields.value(2);
        // The default of 1 shows a place that has no stored choice yet; a stored 0 is kept, so a
        // hidden place stays hidden.
        shown = GetMyProfileInt(map, key, 1);
        WriteMyProfileString(map, key + QStringLiteral("Pos"), position);
        // Lets a later run tell a place taken from the account from one set otherwise; only the
        // former is reset.
        WriteMyProfileString(map, key + QStringLiteral("FromMyDrive"), QStringLiteral("1"));
    } else {
        position = GetMyProfileString(map, key + QStringLiteral("Pos"), QStringLiteral("0,0"));
        shown = GetMyProfileInt(map, key, 0);
        name = home ? GetText(QStringLiteral("Strings"), QStringLiteral("S121"), QStringLiteral("Home"))
                    : GetText(QStringLiteral("Strings"), QStringLiteral("S122"), QStringLiteral("Work"));
        if (reachable && GetMyProfileInt(map, key + QStringLiteral("FromMyDrive"), 0) == 1) {
            // The place that came from the account is gone there.
            position = QStringLiteral("0,0");
            shown = 0;
        }
    }
    WriteMyProfileString(map, key, QString::number(shown != 0 ? 1 : 0));
    WriteMyProfileString(map, key + QStringLiteral("Pos"), position);
    WriteMyProfileString(map, key + QStringLiteral("Name"), name);
}

void DeviceFavourites::ReadHomeAndWork()
{
    const bool reachable = services_.Navigator->IsJavaInstalled() && services_.Navigator->IsJavaInPath() &&
                           IsInternetConnected();
    ReadPlace(true, reachable);
    ReadPlace(false, reachable);
}

// Any value other than "1" means work. A declined question, missing Java and a failed removal all
// return 0.
int DeviceFavourites::DeleteHomeOrWork(const QString &which)
{
    if (myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q2__"),
                             QStringLiteral("Are you sure you want to remove the selected favorite?")),
                     MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return 0;
    if (!services_.Navigator->IsJavaInstalled() || !services_.Navigator->IsJavaInPath())
        return 0;
    if (which == u"1")
        return services_.Navigator->Nav4_FAV_deleteHOME() ? 1 : 0;
    return services_.Navigator->Nav4_FAV_deleteWORK() ? 2 : 0;
}

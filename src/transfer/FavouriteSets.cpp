/*
 * Keeps named sets of favourites as ".vxl" files in one folder and carries out the commands of the
 * dialog that lists them. Open or VulLijst must run first, because they fill rows and selected,
 * which the other commands index; row 0 stands for the default set and the later rows are file
 * names without their ending. Commands that add, drop or rename a file end by calling VulLijst
 * again, so the list is rebuilt from the folder rather than patched. The active set is a name in
 * the profile, and MakeActive stores it and raises the flags that tell the caller to reload.
 * Device and GPX input is first turned into lines of fields closed by "|" and then written through
 * WriteSetFile, which reports its own failures.
 */
#include "FavouriteSets.h"

#include "DeviceFavourites.h"
#include "FavouritesStore.h"
#include "FavouritesText.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "QtDialogSeam.h"
#include "DriveWriteTest.h"
#include "Extra.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

using namespace Favourites;

namespace {

const QString kSetExt = QStringLiteral(".vxl");
// The default set has this fixed file name in every language; only its label in row 0 is
// translated. Code that needs the file must therefore go through SetFile and not build a name from
// the label.
const QString kDefaultSetFile = QStringLiteral("Default.vxl");

void SetsInfo(const QString &text)
{
    myMessageBox(text, MsgBox::IconInformation);
}

bool SetsAskYes(const QString &text)
{
    return myMessageBox(text, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

QString SetsDefaultName()
{
    return GetText("Strings", "S71", "Default");
}

QString SetsReplaceQuestion()
{
    return GetText("Questions", "Q7", "This file name already exists.__Do you want to replace the file?");
}

void SetsReportWriteFailure(const QString &path)
{
    SetsInfo(GetText("Messages", "M48", "An error has occurred trying to save the file:") + kCrLf + path);
}

QString SetsWithSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The name of the file in folder that equals name without regard to case,
// else name: a set chosen as "default.vxl" replaces "Default.vxl", as on the
// case-blind file systems the sets were made on.
QString SetsExistingCase(const QString &folder, const QString &name)
{
    // An exact match wins over one that differs in case, so on a file system that holds both
    // "Trip.vxl" and "trip.vxl" the file that was asked for is used.
    if (QFileInfo::exists(folder + name))
        return name;
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return file;
    }
    return name;
}

// The value of an attribute of an opening tag, written with double or single
// quotes; empty when the tag lacks it.
QString SetsAttribute(QStringView tag, QLatin1StringView name)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = tag.indexOf(name, from, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        // The search resumes one character further on, so each "continue" below tries the next
        // occurrence of the name and the loop ends when none is left.
        from = at + 1;
        // The name counts only after white space: when looking for "lat", the match inside "flat="
        // is passed over, and so is one at the very start of the tag.
        if (at == 0 || !tag.at(at - 1).isSpace())
            continue;
        qsizetype p = at + name.size();
        while (p < tag.size() && tag.at(p).isSpace())
            ++p;
        if (p >= tag.size() || tag.at(p) != u'=')
            continue;
        ++p;
        while (p < tag.size() && tag.at(p).isSpace())
            ++p;
        if (p >= tag.size())
            return {};
        const QChar quote = tag.at(p);
        if (quote != u'"' && quote != u'\'')
            continue;
        // The value ends at the same kind of quote that opened it, so an apostrophe may stand
        // inside double quotes. Without a closing quote the attribute counts as missing.
        const qsizetype end = tag.indexOf(quote, p + 1);
        if (end < 0)
            return {};
        return tag.mid(p + 1, end - p - 1).trimmed().toString();
    }
}

// The text of the first element of that name (any case); null when the
// element or its end is missing.
QString SetsElement(QStringView text, QLatin1StringView open, QLatin1StringView close)
{
    const qsizetype at = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype start = at + open.size();
    const qsizetype end = text.indexOf(close, start, Qt::CaseInsensitive);
    if (end < 0)
        return {};
    QString value = text.mid(start, end - start).toString();
    // Keeps an element that is present but empty apart from a missing one: the first gives an
    // empty string, the second a null one.
    if (value.isNull())
        value = QLatin1String("");
    return value;
}

// A coordinate as the set files hold it (five decimals), empty when the text
// is not a number within limit.
QString SetsCoordinate(const QString &value, double limit)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The limit itself is allowed: with limit 90, "90" and "-90" pass and "90.1" gives an empty
    // string, as does text that is no number.
    if (!ok || number < -limit || number > limit)
        return {};
    return decimalCount5(value, true);
}

// The two filters of the open and save dialogs: set files under the list's
// label (without its hot key and colon), then GPX files.
QString SetsFileFilter()
{
    QString label = GetText("FormSelFavSet", "Label4", "&Sets of favorites:");
    if (const qsizetype amp = label.indexOf(u'&'); amp >= 0)
        label.remove(amp, 1);
    if (const qsizetype colon = label.indexOf(u':'); colon >= 0)
        label.remove(colon, 1);
    // The order of the pairs matters to the callers: filter index 1 means set files and index 2
    // means GPX, and both file dialogs compare the answer with 2. The colon and "&" are dropped
    // from the label, so "&Sets of favorites:" is shown as "Sets of favorites".
    return label + QStringLiteral("|*.vxl|") + GetText("Strings", "S146", "GPX Files") +
           QStringLiteral("|*.gpx");
}

} // namespace

bool IsAcceptableSetName(const QString &name)
{
    // The dot rule also shuts out "." and "..", which would name folders. The length is counted
    // before the ending is added, so a file name can reach 204 characters.
    if (name.isEmpty() || name.size() > 200 || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QStringList FavouriteLinesFromGpx(const QString &text, const QString &defaultName)
{
    QStringList lines;
    const QStringView all(text);
    // Stays true while each waypoint's name starts with its own position. The first name that does
    // not clears it for the rest of the text, but numbers already cut from earlier names are not
    // put back.
    bool numbering = true;
    int count = 0;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype at = all.indexOf(QLatin1String("<wpt"), pos, Qt::CaseInsensitive);
        if (at < 0)
            break;
        pos = at + 4;
        // Counted before the coordinates are checked, so a waypoint that is left out still uses up
        // its number. If the second of three is dropped, the third is still expected to begin with
        // "3 ".
        ++count;
        // A waypoint ends at its "</wpt>", or with its own tag when that
        // closes itself; never inside the next waypoint.
        const qsizetype next = all.indexOf(QLatin1String("<wpt"), pos, Qt::CaseInsensitive);
        // Everything for this waypoint is searched inside this slice, so a waypoint without a name
        // cannot borrow the name of the one after it.
        const QStringView rest = next < 0 ? all.mid(at) : all.mid(at, next - at);
        const qsizetype tagEnd = rest.indexOf(u'>');
        // The coordinates are read from the opening tag alone, while the name and note come from
        // the elements that follow it.
        const QStringView tag = tagEnd < 0 ? rest : rest.left(tagEnd);
        QStringView waypoint = rest;
        // A "/" right before the first ">" means that the tag closes itself. Such a waypoint has
        // no child elements, so it gets the default name and no note.
        if (tagEnd > 0 && rest.at(tagEnd - 1) == u'/') {
            waypoint = rest.left(tagEnd + 1);
        } else {
            // Without an end tag the slice is cut at the first "/>" instead, and if that is
            // missing too the whole slice up to the next waypoint is used.
            qsizetype end = rest.indexOf(QLatin1String("</wpt>"), 0, Qt::CaseInsensitive);
            if (end < 0)
                end = rest.indexOf(QLatin1String("/>"));
            if (end >= 0)
                waypoint = rest.left(end);
        }

        QString name = SetsElement(waypoint, QLatin1String("<name>"), QLatin1String("</name>"));
        name = CleanName(BijzondereTekensOmZetten(name, false)).trimmed();
        if (name.isEmpty())
            name = defaultName;
        // With names "1 Start", "2 Lunch" and "Hotel" the results are "Start", "Lunch" and
        // "Hotel". A fourth name "4 Beach" then keeps its number, because "Hotel" ended the
        // numbering.
        if (numbering) {
            const QString prefix = QString::number(count) + u' ';
            if (name.startsWith(prefix))
                name = name.mid(prefix.size());
            else
                numbering = false;
        }

        QString note = SetsElement(waypoint, QLatin1String("<cmt>"), QLatin1String("</cmt>"));
        // The comment element is preferred; the description serves only when the comment is
        // missing or empty.
        if (note.isEmpty())
            note = SetsElement(waypoint, QLatin1String("<desc>"), QLatin1String("</desc>"));
        note = CleanName(BijzondereTekensOmZetten(note, true)).trimmed();

        const QString lat = SetsCoordinate(SetsAttribute(tag, QLatin1String("lat")), 90);
        const QString lon = SetsCoordinate(SetsAttribute(tag, QLatin1String("lon")), 180);
        if (lat.isEmpty() || lon.isEmpty())
            continue;
        // Each field is closed by "|", the last one included. A waypoint named Lunch with the note
        // Closed Monday ends in "|Lunch|Closed Monday|", and without a note the line ends after
        // the name.
        QString line = lat + u'|' + lon + u'|' + name + u'|';
        if (!note.isEmpty())
            line += note + u'|';
        lines.append(line);
    }
    return lines;
}

// All four arguments are kept as references, so the objects behind them must outlive this one.
FavouriteSets::FavouriteSets(FormVexaState &state, Services &services, FavouritesStore &store,
                             DeviceFavourites &device)
    : state_(state), services_(services), store_(store), device_(device)
{
}

QString FavouriteSets::Folder() const
{
    return store_.Folder();
}

QString FavouriteSets::DeviceTitle()
{
    return TTOnly == 1 ? GetText("Strings", "S103", "Device") : QStringLiteral("Garmin");
}

// For a device title of "Garmin", "&Import from TomTom" becomes "Import from &Garmin". The old "&"
// goes first so that the caption ends up with a single hot key, and a caption without "tomtom"
// ends up with none from here.
QString FavouriteSets::GarminImportCaption(const QString &caption)
{
    QString out = caption;
    const qsizetype amp = out.indexOf(u'&');
    if (amp >= 0)
        out.remove(amp, 1);
    const qsizetype at = out.indexOf(QLatin1String("tomtom"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        out.replace(at, 6, u'&' + DeviceTitle());
    return out;
}

QString FavouriteSets::SetFile(int row) const
{
    // Row 0 is mapped to the fixed file name because its label may be translated. The caller has
    // to pass a valid row: an index past the end gives an empty name and thus a path of just the
    // ending.
    return Folder() + (row == 0 ? kDefaultSetFile : rows.value(row) + kSetExt);
}

// Shows the message for a failed write itself, so callers only have to stop on false and should
// not report again.
bool FavouriteSets::WriteSetFile(const QString &path, const QByteArray &bytes)
{
    if (platform::WriteFileAtomically(path, bytes))
        return true;
    SetsReportWriteFailure(path);
    return false;
}

// Reads the whole source before anything is written, so a source that cannot be read leaves the
// target untouched. The message then names the target, not the source.
bool FavouriteSets::CopySetFile(const QString &from, const QString &to)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(from, &bytes) != platform::ReadResult::Read) {
        SetsReportWriteFailure(to);
        return false;
    }
    return WriteSetFile(to, bytes);
}

// Tries the plain name first and then adds a number: "Garmin", "Garmin 1", "Garmin 2", until no
// file of that name exists. Imports therefore add a set and do not replace an earlier one.
QString FavouriteSets::FreeSetFile(const QString &base) const
{
    QString file = Folder() + base + kSetExt;
    for (int n = 1; QFileInfo::exists(file); ++n)
        file = Folder() + base + u' ' + QString::number(n) + kSetExt;
    return file;
}

void FavouriteSets::Open()
{
    const QString defaultSet = Folder() + kDefaultSetFile;
    // A missing default set is made from the working list, and if that is missing as well, a list
    // of two frame lines with nothing between them is written first. An existing default set is
    // left as it is.
    if (!QFileInfo::exists(defaultSet)) {
        const QString working = FavouritesStore::WorkingList();
        if (!QFileInfo::exists(working))
            WriteSetFile(working, EncodeFile(kFrame + kCrLf + kFrame));
        CopySetFile(working, defaultSet);
    }
    VulLijst(QString());
}

void FavouriteSets::VulLijst(const QString &select)
{
    rows = QStringList{SetsDefaultName()};
    const QStringList files =
        QDir(Folder()).entryList(QStringList{QStringLiteral("*.vxl")}, QDir::Files | QDir::CaseSensitive,
                                 QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        // The default set already has row 0, and the cloud account's mirror is not offered as a
        // set. NameTaken still refuses both names, although neither file has a row here.
        if (file == kDefaultSetFile ||
            file.compare(QLatin1String("TomTom MyDrive.vxl"), Qt::CaseInsensitive) == 0)
            continue;
        rows.append(file.chopped(kSetExt.size()));
    }
    // Row 0 is the fallback for each way out of this method, so after a fill the selection is
    // valid.
    selected = 0;
    // Once the folder has been changed, the default set is made active on every refill and the
    // name in select is ignored.
    if (folderChanged) {
        MakeActive(QStringLiteral("Default"));
        return;
    }
    const QString target = select.isEmpty() ? GetMyProfileString(QStringLiteral("Options"),
                                                                 QStringLiteral("MFavSet"), rows.first())
                                            : select;
    // The profile holds "Default" for the default set, which may differ from the translated label
    // in row 0. The name is then not found and row 0 stays selected, which is the right row; a set
    // that no longer exists ends there too.
    const qsizetype at = rows.indexOf(target);
    if (at >= 0)
        selected = int(at);
}

// Takes the name to store, not the label: callers pass the literal "Default" for row 0, so the
// setting survives a change of language.
void FavouriteSets::MakeActive(const QString &name)
{
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"), name);
    state_.FavButton3.Tag = 1;
    state_.lblOptionsChanged.Tag = 1;
    activeChanged = true;
}

bool FavouriteSets::Ok()
{
    // The dialog sets selected from outside, so it is checked against the rows before it is used
    // as an index.
    if (selected < 0 || selected >= rows.size())
        return false;
    MakeActive(selected == 0 ? QStringLiteral("Default") : rows.at(selected));
    return true;
}

// Create passes -1, so that every row counts, while Rename passes the row being renamed, so that a
// set does not clash with itself.
bool FavouriteSets::NameTaken(const QString &name, int exceptRow) const
{
    for (int row = 0; row < rows.size(); ++row) {
        if (row != exceptRow && rows.at(row).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    // The cloud account's mirror, and files the list does not show (the
    // default set under its file name) are taken too.
    if (name.compare(QLatin1String("TomTom MyDrive"), Qt::CaseInsensitive) == 0)
        return true;
    const QString file = SetsExistingCase(Folder(), name + kSetExt);
    // The file test catches what the rows miss: where row 0 has a translated label, "default"
    // still matches the file of the default set and is refused.
    return QFileInfo::exists(Folder() + file) &&
           (exceptRow < 0 || file.compare(rows.value(exceptRow) + kSetExt, Qt::CaseInsensitive) != 0);
}

QString FavouriteSets::AskSetName(const QString &prompt, const QString &start, int exceptRow)
{
    QString answer = start;
    for (;;) {
        QString value = answer;
        if (!CurrentDialogSeam()->inputText(ApplicationTitle(), prompt, &value))
            return {};
        value = value.trimmed();
        if (value.isEmpty())
            return {};
        // A refused answer becomes the start text of the next question, so the user can correct it
        // instead of typing it again.
        answer = value;
        if (!IsAcceptableSetName(value)) {
            SetsInfo(
                GetText("Messages", "FavSetBadName",
                        "A name of a set of favorites cannot hold / \\ : * ? \" < > | or control characters, "
                        "cannot begin with a dot and can have at most 200 characters."));
            continue;
        }
        if (NameTaken(value, exceptRow)) {
            SetsInfo(GetText("Messages", "M57", "This name already exists! Enter a unique name."));
            continue;
        }
        return value;
    }
}

void FavouriteSets::Create()
{
    const QString name =
        AskSetName(GetText("Messages", "M56", "Enter a name for the new set of favorites:"), QString(), -1);
    if (name.isEmpty())
        return;
    // A new set is a file with a single empty line, without frame lines. The list is refilled,
    // with the new set selected, only if the file was written; the active set does not change.
    if (WriteSetFile(Folder() + name + kSetExt, kCrLf.toUtf8()))
        VulLijst(name);
}

void FavouriteSets::Remove()
{
    if (selected < 0 || selected >= rows.size())
        return;
    if (selected == 0) {
        SetsInfo(GetText("Messages", "M58", "The default set of favorites cannot be removed!"));
        return;
    }
    if (!SetsAskYes(GetText("Questions", "Q29", "Are you sure you want to remove this set of favorites?")))
        return;
    // Copied before the list is refilled, because the comparison with the active set below needs
    // the name after the file has gone.
    const QString name = rows.at(selected);
    QFile::remove(SetFile(selected));
    if (GetMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"), rows.first()) == name) {
        // The removed set was the active one: the default set takes its place
        // and the caller reloads, so no later write brings the removed set
        // back.
        MakeActive(QStringLiteral("Default"));
    }
    // An empty name selects the active set, not a neighbour of the removed row.
    VulLijst(QString());
}

void FavouriteSets::Rename()
{
    if (selected < 0 || selected >= rows.size())
        return;
    if (selected == 0) {
        SetsInfo(GetText("Messages", "M59", "The default set of favorites cannot be renamed!"));
        return;
    }
    const int row = selected;
    const QString old = rows.at(row);
    const QString prompt = GetText("Messages", "M10", "Enter the new name for") + QStringLiteral(" \"") +
                           old + QStringLiteral("\":");
    const QString name = AskSetName(prompt, old, row);
    // A name that differs only in case counts as unchanged, and nothing is renamed.
    if (name.isEmpty() || name.compare(old, Qt::CaseInsensitive) == 0)
        return;
    const QString from = Folder() + old + kSetExt, to = Folder() + name + kSetExt;
    // QFile::rename does not overwrite an existing file, so a file that appeared under the new
    // name since NameTaken looked makes this fail rather than be lost.
    if (!QFile::rename(from, to)) {
        SetsReportWriteFailure(to);
        return;
    }
    // The active set keeps being the active one under its new name.
    if (GetMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"), rows.first()) == old) {
        WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"), name);
        // The path of the set in use is kept in the shared state as well and has to follow the
        // file, or it would go on naming a file that no longer exists.
        if (state_.mySetOfFav == from)
            state_.mySetOfFav = to;
    }
    VulLijst(name);
}

void FavouriteSets::ImportDevice()
{
    ServicesNavigator &nav = *services_.Navigator;
    QStringList lines;
    QString file;
    // Held in an optional because only the Garmin branch starts it, and because it has to end
    // before a message is shown. Otherwise it lasts until the set is written and the list
    // refilled.
    std::optional<BusyScope> hourglass;
    if (nav.CurrentGarminMode() != 0) {
        // The device is looked for unless DefaultMode is other than 1 and the label's Tag is 1.
        // The import is given up only when both ways of finding it fail.
        if (state_.DefaultMode == 1 || state_.lblGarmin.Tag != 1) {
            if (!nav.IsDriveGarmin(state_.lblGarmin.Caption, true) && !nav.IsGarminAttached()) {
                SetsInfo(
                    Text2Garmin(GetText("Messages", "M24",
                                        "Your TomTom cannot be found!__Make sure it is properly attached to__"
                                        "your computer and try again!"),
                                true));
                return;
            }
        }
        if (state_.lblGarmin.Caption.isEmpty())
            return;
        hourglass.emplace(*services_.MainWindow);
        lines = device_.GetGarminFavorites();
        if (lines.isEmpty()) {
            hourglass.reset();
            SetsInfo(Text2Garmin(GetText("Messages", "M62", "The favorites on your TomTom cannot be found!"),
                                 true));
            return;
        }
        file = FreeSetFile(DeviceTitle());
    } else {
        const QString map = nav.GetTomTomMap(QString());
        if (map.isEmpty())
            return;
        const QString none = GetText("Messages", "M62", "The favorites on your TomTom cannot be found!");
        if (map == QLatin1String("NA4_NAV3")) {
            lines = device_.GetNav4Favorites(true);
            if (lines.isEmpty()) {
                SetsInfo(Text2MyDrive(none));
                return;
            }
            // The account's lines carry a type field: keep latitude,
            // longitude and name.
            for (QString &line : lines) {
                if (line.contains(u'|'))
                    line.chop(2);
            }
        } else {
            if (map == QLatin1String("NAV_NAV3")) {
                lines = device_.GetNav3Favorites(false);
            } else {
                // The map name is split at its first underscore, so "AB_CD_E" gives "AB" and
                // "CD_E". Without an underscore left(-1) returns the whole name and the second
                // part is empty.
                const qsizetype cut = map.indexOf(u'_');
                if (nav.GetMapSettingsCFG(map.left(cut), cut < 0 ? QString() : map.mid(cut + 1)))
                    lines = nav.ReadMapSettingsCFG();
            }
            // Also reached when the map settings could not be had, since lines is then still
            // empty; both cases give the same message.
            if (lines.isEmpty()) {
                SetsInfo(none);
                return;
            }
        }
        file = FreeSetFile(QStringLiteral("TomTom"));
    }
    // Written as every favourites file is (UTF-8), so names in any script
    // survive.
    if (WriteSetFile(file, EncodeFile(lines.join(kCrLf) + kCrLf)))
        VulLijst(QFileInfo(file).completeBaseName());
}

void FavouriteSets::OpenFileAsSet()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.folder = state_.VexaDocLocatie;
    request.filter = SetsFileFilter();
    request.filterIndex = 1;
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    const QString chosen = answer.path();
    // Points at an existing set whose name differs only in case, so that opening "trip.vxl"
    // replaces "Trip.vxl" instead of adding a second set.
    QString target = Folder() + SetsExistingCase(Folder(), QFileInfo(chosen).fileName());
    bool replaced = false;
    if (answer.filterIndex == 2) {
        QString text;
        try {
            text = OpenFileForText(chosen);
        } catch (const FileError &) {
            // A file that cannot be read is treated as an empty one and so ends in the format
            // message below.
            text.clear();
        }
        if (!text.contains(QLatin1String("<wpt"), Qt::CaseInsensitive)) {
            SetsInfo(
                GetText("Messages", "M22",
                        "This file does not have a valid format____or it does not contain any useful data!"));
            return;
        }
        target = target.left(target.size() - 4) + kSetExt;
        // The lookup is repeated because the ending has changed: the first one searched for
        // "trip.gpx", this one can find "Trip.vxl".
        target = Folder() + SetsExistingCase(Folder(), QFileInfo(target).fileName());
        if (QFileInfo::exists(target)) {
            if (!SetsAskYes(SetsReplaceQuestion()))
                return;
            replaced = true;
        }
        const QStringList lines = FavouriteLinesFromGpx(text, GetText("Strings", "S32", "WayPoint"));
        if (!WriteSetFile(target, EncodeFile(FileText(lines))))
            return;
    } else {
        // A chosen default set is confirmed even if the folder has no such file yet.
        if (chosen.contains(QLatin1String("default.vxl"), Qt::CaseInsensitive) || QFileInfo::exists(target)) {
            if (!SetsAskYes(SetsReplaceQuestion()))
                return;
            replaced = QFileInfo::exists(target);
        }
        // Choosing the file that already is the target skips the copy onto itself. A target that
        // does not exist has an empty canonical path, so it differs from the chosen file and the
        // copy is made.
        if (QFileInfo(chosen).canonicalFilePath() != QFileInfo(target).canonicalFilePath() &&
            !CopySetFile(chosen, target))
            return;
    }
    // A replaced set already has its row, so the list and the selection stay as they are.
    if (!replaced)
        VulLijst(QFileInfo(target).completeBaseName());
}

void FavouriteSets::SaveSetAs()
{
    if (selected < 0 || selected >= rows.size())
        return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.folder = state_.VexaDocLocatie;
    request.filter = SetsFileFilter();
    request.filterIndex = 1;
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    QString target = answer.path();
    // An ending that was typed is kept whatever filter is chosen; the filter only supplies a
    // missing one. "Trip" with the second filter becomes "Trip.gpx".
    if (!target.endsWith(QLatin1String(".vxl"), Qt::CaseInsensitive) &&
        !target.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive)) {
        target += answer.filterIndex == 2 ? QStringLiteral(".gpx") : kSetExt;
        // The dialog asked about the name as typed, not about this one.
        if (QFileInfo::exists(target) && !SetsAskYes(SetsReplaceQuestion() + kCrLf + kCrLf + target))
            return;
    }
    // The ending alone decides the format from here on, so "Trip.gpx" typed under the set filter
    // is still written as GPX.
    if (!target.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive)) {
        CopySetFile(SetFile(selected), target);
        return;
    }
    // The GPX form is made in a copy beside the target, which replaces the
    // target only once it is complete.
    const QString part = target + QStringLiteral(".part");
    if (!CopySetFile(SetFile(selected), part))
        return;
    // The conversion works on the copy, so the set file itself is not touched. std::rename is used
    // because QFile::rename refuses a target that exists; if either step fails, the copy is
    // removed and the old target remains.
    if (!services_.RouteFiles->SaveFAVsInGPX(part) ||
        std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        SetsReportWriteFailure(target);
    }
}

void FavouriteSets::ChangeFolder()
{
    QString folder = CurrentDialogSeam()->existingFolder(QString(), Folder());
    if (folder.isEmpty())
        return;
    folder = SetsWithSlash(folder);
    const QString old = Folder();
    // Compared in cleaned form, so a final slash or a doubled one does not make the same folder
    // look like a new one.
    if (QDir::cleanPath(folder) == QDir::cleanPath(old))
        return;
    // Nothing is stored or copied before the new folder has passed this test, so a refused folder
    // leaves the settings as they were.
    if (!ProbeerSchijf(folder, QString()))
        return;
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("FavoritesPath"), folder);
    {
        BusyScope hourglass(*services_.MainWindow);
        const QStringList files = QDir(old).entryList(QStringList{QStringLiteral("*.vxl")},
                                                      QDir::Files | QDir::CaseSensitive, QDir::Name);
        for (const QString &file : files) {
            // Answering no keeps the file that the new folder already has and goes on with the
            // next one.
            if (QFileInfo::exists(folder + file) && !SetsAskYes(SetsReplaceQuestion() + kCrLf + kCrLf + file))
                continue;
            // The sets are copied and the old folder keeps its files, so a failed copy loses
            // nothing; it is reported and the loop continues.
            CopySetFile(old + file, folder + file);
        }
    }
    state_.FavoritesPath = folder;
    // Must be set before the list is refilled, since VulLijst makes the default set active only
    // when it sees this flag.
    folderChanged = true;
    VulLijst(QString());
}

void FavouriteSets::Restore()
{
    if (!SetsAskYes(GetText("Questions", "Q55",
                            "This command will restore all your favorites groups from a previous backup.____"
                            "Do you want to continue?")))
        return;
    QString folder = CurrentDialogSeam()->existingFolder(
        GetText("Strings", "S142", "Select the folder where the backup of all favorites is located:"),
        QString());
    if (folder.isEmpty())
        return;
    const QString archivePath = SetsWithSlash(folder) + QStringLiteral("VexaFavorites.zip");
    if (!QFileInfo::exists(archivePath)) {
        SetsInfo(GetText("Strings", "S144", "Cannot find your backup file!"));
        return;
    }
    QString active = QStringLiteral("Default");
    {
        BusyScope hourglass(*services_.MainWindow);
        ZipArchive archive;
        if (!archive.open(archivePath)) {
            SetsInfo(
                GetText("Messages", "M22",
                        "This file does not have a valid format____or it does not contain any useful data!") +
                kCrLf + archivePath);
            return;
        }
        const QString base = Folder();
        bool activeRead = false;
        const QStringList names = archive.entryNames();
        for (int i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            // A backup holds bare file names only; anything else could write
            // outside the favourites folder and is left in the archive.
            if (!IsSafeEntryName(name) || name.size() < 5)
                continue;
            // Both ".vxl" and ".act" have four characters, and the length test above guarantees
            // that at least one character is left for the name.
            const QString setName = name.chopped(4);
            if (name.endsWith(QLatin1String(".vxl"), Qt::CaseInsensitive)) {
                if (!IsAcceptableSetName(setName))
                    continue;
                if (QFileInfo::exists(base + name)) {
                    // The question shows the default set under the label the user knows from the
                    // list, not under its file name.
                    const QString shown =
                        name.compare(kDefaultSetFile, Qt::CaseInsensitive) == 0 ? SetsDefaultName() : setName;
                    if (!SetsAskYes(shown + kCrLf + kCrLf + SetsReplaceQuestion()))
                        continue;
                }
                if (!archive.extract(i, base))
                    SetsReportWriteFailure(base + name);
            } else if (name.compare(QLatin1String("favorites.txt"), Qt::CaseInsensitive) == 0) {
                QByteArray bytes;
                const QString target = base + QStringLiteral("favorites.txt");
                // A link under this name is removed first, so the restored list is written as a
                // file of this folder wherever the link pointed.
                if (QFileInfo(target).isSymLink())
                    QFile::remove(target);
                if (!archive.read(i, &bytes) || !platform::WriteFileAtomically(target, bytes))
                    SetsReportWriteFailure(target);
            } else if (name.endsWith(QLatin1String(".act"), Qt::CaseInsensitive) && !activeRead) {
                // Only the first such entry counts, even if its name is then refused. Its name
                // carries the information and its content is not read: "Trips.act" makes "Trips"
                // the active set.
                activeRead = true;
                if (IsAcceptableSetName(setName))
                    active = setName;
            }
        }
    }
    // Runs after the files are in place, because the name can be selected only if its set is now
    // in the folder. The profile is then written from the row actually selected, so a backup that
    // names a missing set falls back to the default one.
    VulLijst(active);
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"),
                         selected <= 0 ? QStringLiteral("Default") : rows.at(selected));
    // The reload comes last, when both the restored files and the name of the active set are in
    // place.
    store_.FavorietenBestand();
    store_.FavorietenOpnieuwInlezen();
    SetsInfo(GetText("Strings", "S145", "Done!"));
}

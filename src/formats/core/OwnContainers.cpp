#include "OwnContainers.h"

#include "FileMessages.h"
#include "GpxReader.h"
#include "ItineraryFile.h"
#include "PoiFile.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Extra.h"
#include "Language.h"
#include "SafeFile.h"
#include "TextFiles.h"
#include "ZipArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kContainerCrLf = QStringLiteral("\r\n");

// Files staged while one archive is built or read; removed on every way out.
class StagedFiles
{
public:
    StagedFiles() = default;
    ~StagedFiles()
    {
        for (const QString &file : std::as_const(files_))
            QFile::remove(file);
    }
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    const QString &add(const QString &file)
    {
        files_ += file;
        return file;
    }

private:
    QStringList files_;
};

// The file name of Naam without its 4-character ending.
QString ContainerStem(const QString &Naam)
{
    const QString name = QFileInfo(Naam).fileName();
    return name.left(qMax(qsizetype(0), name.size() - 4));
}

bool OwnEndsWith(const QString &name, QLatin1String ending)
{
    return name.endsWith(ending, Qt::CaseInsensitive);
}

// Adds a file to the archive being built; a failure is noted for the
// message that tells the user.
bool AddOwnEntry(const QString &archive, const QString &file, bool overwrite)
{
    QString error;
    if (AddToZip(archive, file, overwrite, &error))
        return true;
    NoteWriteFailure(error);
    return false;
}

// Writes a side file (UTF-8 with byte-order mark) and adds it to the archive.
bool AddOwnSideFile(const QString &archive, const QString &folder, const QString &name, const QString &text,
                    StagedFiles &staged)
{
    const QString file = staged.add(folder + name);
    return SaveFileInProperFormat(file, text, 1) && AddOwnEntry(archive, file, false);
}

// Replaces Naam by the finished archive: the atomic writer renames a complete
// copy over it, so a failure leaves the old file (and is noted).
bool CommitOwnArchive(const QString &built, const QString &Naam)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(built, &bytes) != platform::ReadResult::Read) {
        NoteFileWriteFailure(built, QStringLiteral("cannot be read back"));
        return false;
    }
    QString error;
    if (platform::WriteFileAtomically(Naam, bytes, platform::NewFile::Document, &error))
        return true;
    NoteFileWriteFailure(Naam, error);
    return false;
}

// Field `field` of the per-file options line, counted from 0 as the line is
// written (walking 7, drive by 8), as a number; 0 when missing or no number.
int OwnOptionsField(const QString &options, int field)
{
    QStringList fields;
    Split(u'|', options, &fields);
    bool ok = false;
    const int value = fields.value(field).trimmed().toInt(&ok);
    return ok ? value : 0;
}

// What one archive may still give: an entry is taken only while its declared
// size keeps within the limit of its kind and, with all taken before, within
// kOwnArchiveLimit. Reading then never gives more than declared.
class ArchiveBudget
{
public:
    explicit ArchiveBudget(const ZipArchive &archive) : archive_(archive) {}

    bool take(int index, qint64 limit)
    {
        const qint64 size = archive_.entrySize(index);
        if (size < 0 || size > limit || size > kOwnArchiveLimit - taken_)
            return false;
        taken_ += size;
        return true;
    }

private:
    const ZipArchive &archive_;
    qint64 taken_ = 0;
};

// The limit of a side entry by its lower-case name; 0 for any other entry.
qint64 SideEntryLimit(const QString &name)
{
    if (name == u"track.txt")
        return kOwnTrackLimit;
    if (name == u"sounds.txt" || name == u"distances.txt" || name == u"fileinfo.txt" ||
        name == u"waypointnotes.txt")
        return kOwnSideTextLimit;
    return 0;
}

// The text of a side entry, read in memory as a text file is read
// (DecodeFileBytes: a note's own leading U+FEFF stays). False when it cannot
// be read.
bool ReadOwnEntryText(const ZipArchive &archive, int index, qint64 limit, QString *text)
{
    QByteArray bytes;
    if (!archive.read(index, &bytes, nullptr, limit))
        return false;
    *text = DecodeFileBytes(bytes);
    return true;
}

// The name under which an entry is staged: its stored name with every
// character a plain file name may not hold ("\", ":", control characters)
// turned into "_". The program names the itinerary and route entries after
// the file, so "Tour 10:30.vxr" holds "Tour 10:30.vx_"; such an entry is read
// in memory and staged under a name that stays in the folder.
QString StagedOwnEntryName(const QString &stored)
{
    QString name = stored;
    for (QChar &c : name)
        if (c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    return IsSafeEntryName(name) ? name : u'_' + name;
}

// Whether entry index lies in a folder of the archive (own files hold none).
bool IsInArchiveFolder(const ZipArchive &archive, int index)
{
    return archive.entryName(index).contains(u'/');
}

// Writes entry index of the archive (of at most maxBytes) into the staging
// folder S under its staged name, never through a link found there; the
// staged path, or empty when the entry lies in a folder of the archive or
// cannot be read or written.
QString StageOwnEntry(const ZipArchive &archive, int index, const QString &S, qint64 maxBytes)
{
    if (IsInArchiveFolder(archive, index))
        return QString();
    QByteArray bytes;
    if (!archive.read(index, &bytes, nullptr, maxBytes))
        return QString();
    const QString path = S + StagedOwnEntryName(archive.entryName(index));
    return platform::WriteFileAtomically(path, bytes, nullptr, platform::LinkAtTarget::Replace) ? path
                                                                                                : QString();
}

} // namespace

QString BareSoundName(const QString &name)
{
    const qsizetype cut = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString bare = name.mid(cut + 1);
    return bare == u"." || bare == u".." ? QString() : bare;
}

QString OwnContainers::StagingFolder()
{
    return PadDocCaption + QStringLiteral("TomTom/");
}

bool OwnContainers::SaveVXR(const QString &Naam, bool NieuwBestand, bool VXPBestand)
{
    TFormMaps *doc = FormVexa_.CurrentFormMaps;
    return doc && SaveVXR(*doc, Naam, NieuwBestand, VXPBestand);
}

bool OwnContainers::SaveVXP(const QString &Naam)
{
    TFormMaps *doc = FormVexa_.CurrentFormMaps;
    return doc && SaveVXP(*doc, Naam);
}

bool OwnContainers::SaveVXR(TFormMaps &document, const QString &Naam, bool NieuwBestand, bool VXPBestand)
{
    FormVexaState &s = FormVexa_;
    TFormMaps *doc = &document;
    const QString S = StagingFolder();
    if (!platform::MakeFolder(S, platform::NewFile::Private)) {
        NoteFileWriteFailure(S, QStringLiteral("the work folder cannot be made"));
        return false;
    }
    const QString stem = ContainerStem(Naam);
    StagedFiles staged;
    const QString entry = staged.add(S + stem + QStringLiteral(".vx_"));

    // The itinerary entry with its trailer.
    QString text;
    try {
        SaveITN(s, doc, entry, NieuwBestand, true);
        text = OpenFileForText(entry, false);
    } catch (const FileError &) {
        return false;
    }
    if (!text.endsWith(kContainerCrLf))
        text += kContainerCrLf;
    if (doc->lblMyOptions.Tag != 1 || doc->lblMyOptions.Caption.isEmpty())
        doc->lblMyOptions.Caption = services_.MapPage->MaakOptiesVoorVexaFile(doc);
    doc->lblMyOptions.Tag = 1;
    QString options = doc->lblMyOptions.Caption;
    const QChar kind = VXPBestand ? u'1' : u'0';
    if (options.isEmpty())
        options = kind;
    else
        options[0] = kind;
    text += options + kContainerCrLf + (doc->lblReadOnly.Tag == 1 ? u'X' : u'O');
    text = ReplaceRepeatedly(text, QStringLiteral("\r\n\r\n"), kContainerCrLf);
    if (!UTF8PreAmbule.isEmpty())
        text.remove(UTF8PreAmbule);
    text.remove(QChar(0xFEFF));
    if (isStringUTF8(text))
        s.myUTF8Formaat = 1;
    if (!SaveFileInProperFormat(entry, text, s.myUTF8Formaat == 1 ? 1 : 2))
        return false;

    // The sounds of the file being replaced, taken out into a private folder
    // so that a bare sound name can still find them.
    const int n = doc->Tag;
    s.growPerTabArrays(n);
    QTemporaryDir oldSounds;
    const QString oldFile = doc->Identity.baseName + doc->Identity.ending;
    if (!VXPBestand && !doc->Identity.unnamed() && OwnEndsWith(oldFile, QLatin1String(".vxr")) &&
        QFileInfo::exists(oldFile) && oldSounds.isValid()) {
        ZipArchive old;
        if (old.open(oldFile)) {
            for (int i = 0; i < old.entryNames().size(); ++i) {
                const QString name = old.entryName(i);
                if (OwnEndsWith(name, QLatin1String(".ogg")) || OwnEndsWith(name, QLatin1String(".mp3")))
                    old.extract(i, oldSounds.path());
            }
        }
    }

    const QString built =
        staged.add(S + stem + (VXPBestand ? QStringLiteral(".vxr.part") : QStringLiteral(".part")));
    if (!AddOwnEntry(built, entry, true))
        return false;

    // Sounds, their warning distances and the sound files.
    const TListView &sounds = doc->ListViewSounds;
    if (sounds.Count() > 0 && !VXPBestand) {
        QString soundLines, distanceLines;
        QStringList soundFiles;
        for (int i = 0; i < sounds.Count(); ++i) {
            const QString &caption = sounds.Items(i).Caption;
            if (caption.isEmpty())
                continue;
            const qsizetype star = caption.indexOf(u'*');
            const QString sound = star < 0 ? caption : caption.left(star);
            const QString distance = star < 0 ? QString() : caption.mid(star + 1);
            const QString number = QString::number(i + 1);
            soundLines += number + u'_' + BareSoundName(sound) + kContainerCrLf;
            distanceLines += number + u'_' + distance + kContainerCrLf;
            soundFiles += sound;
        }
        if (!AddOwnSideFile(built, S, QStringLiteral("sounds.txt"), soundLines, staged) ||
            !AddOwnSideFile(built, S, QStringLiteral("distances.txt"), distanceLines, staged))
            return false;
        const QString soundsFolder = S + QStringLiteral("Sounds/");
        for (const QString &sound : std::as_const(soundFiles)) {
            const QString bare = BareSoundName(sound);
            if (bare.isEmpty() || bare.compare(u"default", Qt::CaseInsensitive) == 0)
                continue;
            QString source;
            if (sound.contains(u'/') || sound.contains(u'\\'))
                source = QString(sound).replace(u'\\', u'/'); // a sound the user picked with its folder
            else if (oldSounds.isValid() && QFileInfo(oldSounds.filePath(bare)).isFile())
                source = oldSounds.filePath(bare);
            else
                source = soundsFolder + bare;
            // A sound whose file is gone is left out; its line stays.
            if (QFileInfo(source).isFile() && !AddOwnEntry(built, source, false))
                return false;
        }
    }

    if (!doc->MemoFileInfo.Text.isEmpty() &&
        !AddOwnSideFile(built, S, QStringLiteral("fileinfo.txt"), doc->MemoFileInfo.Text, staged))
        return false;

    // The route's track, unless the route is not calculated or this is the
    // inner file of an own POI file.
    if (doc->lblMyOptions.Caption.isEmpty())
        doc->lblMyOptions.Caption = services_.MapPage->MaakOptiesVoorVexaFile(doc);
    QStringList fields;
    Split(u'|', doc->lblMyOptions.Caption, &fields);
    if (fields.value(3) != u"1" && !VXPBestand) {
        s.GPXTracks = services_.MapPage->getMyTracks(doc->ListView1, false);
        s.PerTab[n].myGPXTracks = s.GPXTracks;
        if (!s.GPXTracks.trimmed().isEmpty()) {
            const QString track = QStringLiteral("<creator>") + NaamVanAuteur(s, doc, NieuwBestand) +
                                  QStringLiteral("</creator>") + kContainerCrLf + QStringLiteral("<trk>") +
                                  kContainerCrLf + QStringLiteral("<name>T-") + stem +
                                  QStringLiteral("</name>") + kContainerCrLf + QStringLiteral("<trkseg>") +
                                  services_.Formats->ConvertTracks(false) + kContainerCrLf +
                                  QStringLiteral("</trkseg>") + kContainerCrLf + QStringLiteral("</trk>");
            if (!AddOwnSideFile(built, S, QStringLiteral("track.txt"), track, staged))
                return false;
        }
    }

    if (!AddOwnSideFile(built, S, QStringLiteral("waypointnotes.txt"),
                        doc->ListViewNotes.Captions().join(kContainerCrLf), staged))
        return false;
    return CommitOwnArchive(built, Naam);
}

bool OwnContainers::SaveVXP(TFormMaps &document, const QString &Naam)
{
    TFormMaps *doc = &document;
    const QString S = StagingFolder();
    const QString stem = ContainerStem(Naam);
    StagedFiles staged;
    const QString route = staged.add(S + stem + QStringLiteral(".vxr"));
    if (!SaveVXR(document, route, true, true))
        return false;
    const QString built = staged.add(S + stem + QStringLiteral(".vxp.part"));
    if (!AddOwnEntry(built, route, true))
        return false;
    if (!doc->ImagePOIreal.Picture.isNull()) {
        const QString icon = staged.add(S + stem + QStringLiteral(".bmp"));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!doc->ImagePOIreal.Picture.save(&buffer, "BMP") || !platform::WriteFileAtomically(icon, bytes) ||
            !AddOwnEntry(built, icon, false))
            return false;
    }
    return CommitOwnArchive(built, Naam);
}

namespace {

// The side entries of an own route file, read in memory (its track goes to
// the state's myVexaTrack).
struct OwnSideEntries
{
    bool haveSounds = false, haveDistances = false;
    QStringList soundLines, distanceLines, noteLines;
    QString fileInfo;
};

// Reads the side entries within their limits; false when the archive goes
// beyond its budget.
bool ReadOwnSideEntries(const ZipArchive &archive, ArchiveBudget &budget, FormVexaState &s,
                        OwnSideEntries &side)
{
    for (int i = 0; i < archive.entryNames().size(); ++i) {
        const QString name = archive.entryName(i).toLower();
        const qint64 limit = SideEntryLimit(name);
        QString text;
        if (limit == 0)
            continue;
        if (!budget.take(i, limit))
            return false;
        if (!ReadOwnEntryText(archive, i, limit, &text))
            continue;
        if (name == u"sounds.txt") {
            side.haveSounds = true;
            side.soundLines = SplitLines(text);
        } else if (name == u"distances.txt") {
            side.haveDistances = true;
            side.distanceLines = SplitLines(text);
        } else if (name == u"fileinfo.txt") {
            side.fileInfo = text;
        } else if (name == u"track.txt") {
            s.myVexaTrack = text;
        } else {
            side.noteLines = SplitLines(text);
        }
    }
    return true;
}

// A file with a track read for a fixed route uses the track; for a window,
// with Ctrl held, the user chooses between points and track (false: Cancel).
bool ChooseOwnFileTrackOrPoints(FormVexaState &s, GpxImportUi &ui, const TFormMaps *Form)
{
    const bool hasTrack = (Form || s.CreatingFixedRoutes == 1) && !s.myVexaTrack.isEmpty();
    if (hasTrack && s.CreatingFixedRoutes == 1) {
        s.useVexaFileTrack = 1;
    } else if (hasTrack) {
        if (ui.CtrlHeld()) {
            ui.AskOwnFilePointsOrTrack(s);
            if (s.VexaPointsOrTrackSelected == 0)
                return false;
        } else {
            s.useVexaFileTrack = 0;
        }
    }
    return true;
}

// The sounds and their distances onto the sound list, one row a point; rowOf
// gives a point's row (-1 for one left out).
void PutOwnSounds(TFormMaps &Form, const OwnSideEntries &side, const std::function<int(int)> &rowOf)
{
    TListView &sounds = Form.ListViewSounds;
    for (int i = 0; i < Form.ListView1.Count(); ++i)
        sounds.Add();
    // "<point number>_<text>": the point's row, when there is one.
    auto row = [&sounds, &rowOf](const QString &line, QString *rest) -> TListItem * {
        const qsizetype bar = line.indexOf(u'_');
        if (bar < 1)
            return nullptr;
        bool ok = false;
        const int k = line.left(bar).trimmed().toInt(&ok);
        const int at = ok && k >= 1 ? rowOf(k - 1) : -1;
        if (at < 0 || at >= sounds.Count())
            return nullptr;
        *rest = line.mid(bar + 1);
        return &sounds.Items(at);
    };
    QString rest;
    for (const QString &line : std::as_const(side.soundLines))
        if (TListItem *item = row(line, &rest))
            item->Caption = BareSoundName(rest);
    for (int i = 0; i < sounds.Count(); ++i) {
        TListItem &item = sounds.Items(i);
        if (!side.haveDistances && !item.Caption.isEmpty())
            item.Caption += QStringLiteral("*250");
    }
    for (const QString &line : std::as_const(side.distanceLines))
        if (TListItem *item = row(line, &rest); item && !item->Caption.isEmpty())
            item->Caption += u'*' + rest;
}

// The notes, sounds and file information onto the window's lists.
void PutOwnSideEntries(TFormMaps &Form, OwnSideEntries &side, const QList<int> &leftOut)
{
    // Notes and sounds belong to the file's points: those left out off the
    // earth take theirs with them.
    const auto rowOf = [&leftOut](int place) {
        int before = 0;
        for (const int out : std::as_const(leftOut)) {
            if (out == place)
                return -1;
            if (out < place)
                ++before;
        }
        return place - before;
    };
    for (int i = 0; i < side.noteLines.size(); ++i) {
        const int row = rowOf(i);
        if (row >= 0 && row < Form.ListViewNotes.Count())
            Form.ListViewNotes.Items(row).Caption = side.noteLines[i];
    }
    if (side.haveSounds)
        PutOwnSounds(Form, side, rowOf);
    if (side.fileInfo.endsWith(kContainerCrLf))
        side.fileInfo.chop(2);
    Form.MemoFileInfo.Text = side.fileInfo;
}

// The travel mode of the file's options.
void ShowOwnRideMode(TFormMaps &Form)
{
    const QString &options = Form.lblMyOptions.Caption;
    const int walking = OwnOptionsField(options, 7);
    StateControl &ride = Form.ImgRide;
    if (walking == 1) {
        ride.Tag = 2;
        ride.Glyph = QStringLiteral("Image3");
    } else if (walking == 2) {
        ride.Tag = 3;
        ride.Glyph = QStringLiteral("Image6");
    } else if (OwnOptionsField(options, 8) == 1) {
        ride.Tag = 1;
        ride.Glyph = QStringLiteral("Image2");
    } else {
        ride.Tag = 0;
        ride.Glyph = QStringLiteral("Image1");
    }
    ride.Cursor = crDefault;
}

} // namespace

bool OwnContainers::ImportVXR(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form)
{
    FormVexaState &s = FormVexa_;
    s.useVexaFileTrack = 0;
    s.VexaPointsOrTrackSelected = 0;
    s.myVexaTrack.clear();

    QByteArray head;
    {
        QFile file(Naam);
        if (file.open(QIODevice::ReadOnly))
            head = file.read(2);
    }
    const bool isArchive = head.toLower() == "pk";
    const QString S = StagingFolder();
    ZipArchive archive;
    // The extracted itinerary entry goes again once it is read.
    StagedFiles staged;
    QString entry;
    const auto notValid = [&s] {
        s.myVexaTrack.clear();
        myMessageBox(NotAnItineraryText(true), MsgBox::IconInformation);
        return false;
    };
    ArchiveBudget budget(archive);
    if (isArchive) {
        if (!platform::MakeFolder(S, platform::NewFile::Private) || !archive.open(Naam)) {
            ShowOpenError(Naam);
            return false;
        }
        if (archive.entryNames().size() > kOwnRouteEntriesLimit)
            return notValid();
        for (int i = 0; i < archive.entryNames().size() && entry.isEmpty(); ++i) {
            if (!OwnEndsWith(archive.entryName(i), QLatin1String(".vx_")) || IsInArchiveFolder(archive, i))
                continue;
            if (!budget.take(i, kOwnItineraryLimit))
                return notValid();
            entry = StageOwnEntry(archive, i, S, kOwnItineraryLimit);
            if (!entry.isEmpty())
                staged.add(entry);
        }
    }

    if (entry.isEmpty()) {
        if (!ImportITN(s, Naam, L1, L2, Form, true, &ui_))
            return false;
    } else {
        OwnSideEntries side;
        if (!ReadOwnSideEntries(archive, budget, s, side))
            return notValid();
        if (!ChooseOwnFileTrackOrPoints(s, ui_, Form))
            return false;
        QList<int> leftOut;
        if (!ImportITN(s, entry, L1, L2, Form, true, &ui_, &leftOut))
            return false;
        if (Form)
            PutOwnSideEntries(*Form, side, leftOut);
    }
    if (Form)
        ShowOwnRideMode(*Form);
    return true;
}

QStringList UnpackPoiContainerBitmaps(const QString &container, const QString &folder)
{
    ZipArchive zip;
    if (!zip.open(container))
        return {};
    QStringList unpacked;
    const QStringList entries = zip.entryNames();
    for (int i = 0; i < entries.size(); ++i) {
        const QString &entry = entries[i];
        if (entry.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) && IsSafeEntryName(entry) &&
            !zip.isLink(i) && zip.extract(i, folder))
            unpacked.append(entry);
    }
    return unpacked;
}

bool OwnContainers::ImportVXP(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *Form)
{
    const QString S = StagingFolder();
    ZipArchive archive;
    if (!platform::MakeFolder(S, platform::NewFile::Private) || !archive.open(Naam)) {
        ShowOpenError(Naam);
        return false;
    }
    StagedFiles staged;
    QString route, icon;
    bool valid = archive.entryNames().size() <= kOwnPoiEntriesLimit;
    ArchiveBudget budget(archive);
    for (int i = 0; valid && i < archive.entryNames().size(); ++i) {
        const QString name = archive.entryName(i);
        const bool isRoute = OwnEndsWith(name, QLatin1String(".vxr"));
        QString &taken = isRoute ? route : icon;
        if ((!isRoute && !OwnEndsWith(name, QLatin1String(".bmp"))) || !taken.isEmpty() ||
            IsInArchiveFolder(archive, i))
            continue;
        const qint64 limit = isRoute ? kOwnArchiveLimit : kOwnPoiIconLimit;
        valid = budget.take(i, limit);
        const QString path = valid ? StageOwnEntry(archive, i, S, limit) : QString();
        if (!path.isEmpty())
            taken = staged.add(path);
    }
    archive.close();
    if (!valid || route.isEmpty()) {
        ShowNotAValidPoiFile();
        return false;
    }
    const bool result = ImportVXR(route, L1, L2, Form);
    if (Form)
        LoadPoiIconFile(FormVexa_, *Form, icon);
    return result;
}

// The backup of the open documents and its restore (OpenDocumentsBackup.h).

#include "OpenDocumentsBackup.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "StartUp.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FileEnding.h"
#include "Language.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "Utf8.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kBlockMark = QStringLiteral("^^^^^");
const QString kSectionEnd = QStringLiteral("^*^*^");
const QString kNone = QStringLiteral("<NONE>");
const QString kBackupTimer = QStringLiteral("TimerBackup");
const QString kConverted = QStringLiteral("ConvertFileName");
const QString kTabDistance = QStringLiteral("TabDistance");
// The lines of a block before its list sections (lines 0 to 22).
constexpr int kFixedLines = 23;

// The four pictures of a document window, by their companion file endings.
struct Picture
{
    const char *ending;
    StateImage TFormMaps::*image;
};
const Picture kBackupPictures[] = {
    {"POI.bmp", &TFormMaps::ImagePOI},
    {"POIReal.bmp", &TFormMaps::ImagePOIreal},
    {"GPI1.bmp", &TFormMaps::ImgGPI1},
    {"GPI2.bmp", &TFormMaps::ImgGPI2},
};

// Writes lines as UTF-8 into a buffer of known largest size (three bytes a
// UTF-16 unit): tab, CR and LF inside a value become blanks, and every line
// ends with CR LF. Encoding on the way saves a second copy of a text of many
// megabytes, which the timer would otherwise make every minute.
class LineWriter
{
public:
    explicit LineWriter(qsizetype units) : bytes_(3 * units + 3, Qt::Uninitialized)
    {
        begin_ = to_ = reinterpret_cast<unsigned char *>(bytes_.data());
        *to_++ = 0xEF, *to_++ = 0xBB, *to_++ = 0xBF; // the byte-order mark
    }
    void line(QStringView value)
    {
        const char16_t *from = value.utf16();
        const qsizetype count = value.size();
        for (qsizetype i = 0; i < count; ++i) {
            const char32_t c = from[i];
            if (c < 0x80) {
                *to_++ = (c == u'\t' || c == u'\r' || c == u'\n') ? ' ' : char(c);
            } else if (c < 0x800) {
                *to_++ = 0xC0 | (c >> 6);
                *to_++ = 0x80 | (c & 0x3F);
            } else if (QChar::isHighSurrogate(c) && i + 1 < count && QChar::isLowSurrogate(from[i + 1])) {
                const char32_t u = QChar::surrogateToUcs4(char16_t(c), from[++i]);
                *to_++ = 0xF0 | (u >> 18);
                *to_++ = 0x80 | ((u >> 12) & 0x3F);
                *to_++ = 0x80 | ((u >> 6) & 0x3F);
                *to_++ = 0x80 | (u & 0x3F);
            } else {
                const char32_t u = QChar::isSurrogate(c) ? 0xFFFD : c; // a lone half of a pair
                *to_++ = 0xE0 | (u >> 12);
                *to_++ = 0x80 | ((u >> 6) & 0x3F);
                *to_++ = 0x80 | (u & 0x3F);
            }
        }
        *to_++ = '\r';
        *to_++ = '\n';
    }
    // The bytes written (the room left over is cut off).
    QByteArray take()
    {
        bytes_.truncate(to_ - begin_);
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    unsigned char *begin_ = nullptr;
    unsigned char *to_ = nullptr;
};

int Number(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString BackupFile()
{
    return PadDocCaption + QLatin1String(kBackupFileName);
}

// The base name of the copy of the tab at a position: "XRESX_<position>",
// or with "_<k>" added when the backup file on disk names that copy. A
// backup cut off half-way thus never writes over a copy the previous one
// still needs.
QString FreshCopyBase(int position, const QStringList &inUse)
{
    const QString plain = PadDocCaption + QLatin1String(kBackupCopyPrefix) + QString::number(position);
    QString base = plain;
    for (int k = 1; inUse.contains(base); ++k)
        base = plain + u'_' + QString::number(k);
    return base;
}

// The file a block's copy was written to: the copy's path names the
// document's recorded ending, which for a Navigon route is not its file's.
QString CopyFile(const QString &copyPath)
{
    const FileNameParts parts = SplitFileName(copyPath);
    return parts.base + FileEnding(parts.ending);
}

// Whether a file of the data folder belongs to the copy with that base name:
// the copy under any ending, its pictures, its GPX text and what its writer
// put beside it. "XRESX_1" owns "XRESX_1.itn", "XRESX_1POI.bmp" and the icon
// "XRESX_1_x2.bmp", not "XRESX_12.itn" nor "XRESX_1_1.itn" (another copy's).
bool OwnedBy(const QString &name, const QString &stem)
{
    if (name.size() <= stem.size() || !name.startsWith(stem))
        return false;
    const QChar next = name[stem.size()];
    if (next.isDigit())
        return false;
    return next != u'_' || name.size() == stem.size() + 1 || !name[stem.size() + 1].isDigit();
}

// Deletes every file of the copies in the data folder that none of the base
// names kept owns: the copies the backup file named before, those of a
// backup cut off before its own file, and the pictures of earlier backups.
void DeleteCopiesBut(const QStringList &kept)
{
    if (PadDocCaption.isEmpty())
        return;
    QStringList stems;
    for (const QString &base : kept)
        stems.append(QFileInfo(base).fileName());
    const QDir folder(PadDocCaption);
    const QStringList names =
        folder.entryList({QLatin1String(kBackupCopyPrefix) + u'*'}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (std::none_of(stems.cbegin(), stems.cend(), [&](const QString &stem) { return OwnedBy(name, stem); }))
            DeleteFileIfExists(folder.filePath(name));
    }
}

// A picture of a copy; null when there is none or it cannot be read. Read
// whole first: a special file in its place (a FIFO) is refused, not waited on.
QImage ReadPicture(const QString &file)
{
    QByteArray bytes;
    QImage picture;
    if (platform::ReadWholeFile(file, &bytes, MaxOpenFileBytes()) == platform::ReadResult::Read)
        picture.loadFromData(bytes);
    return picture;
}

void WritePicture(const QString &file, const QImage &picture)
{
    if (picture.isNull()) {
        // No picture: a left-over one of an earlier backup must not come back.
        DeleteFileIfExists(file);
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.save(&buffer, "BMP"))
        platform::WriteFileAtomically(file, bytes);
}

void AddSection(LineWriter &out, const QString &name, const QStringList &rows)
{
    out.line(name);
    for (const QString &row : rows)
        out.line(row);
    out.line(kSectionEnd);
}

qsizetype TextSize(const QStringList &rows)
{
    qsizetype size = 0;
    for (const QString &row : rows)
        size += row.size() + 2;
    return size;
}

// The rows of the section of a document made from another file; none for
// any other document.
QStringList ConvertedRows(const BackupBlock &b)
{
    if (b.convertedTag == 0)
        return {};
    return {QString::number(b.convertedTag), b.convertedName, b.convertedCaption};
}

// The rows of the section of the distance the document's tab shows after its
// name; a row each part between its tab characters, which a line cannot hold.
QStringList DistanceRows(const BackupBlock &b)
{
    return b.tabDistance.isEmpty() ? QStringList() : b.tabDistance.split(u'\t');
}

// The point lines and names of the document as the block holds them, where
// the copy read back gives the same points in the same order. A format that
// cannot hold a name wrote it in a replacement ("Moskva 3" for "Москва 3",
// "A+B" in a tour for "A&B"), and one that holds no leg flags or kinds of
// its own (a skipped leg, a start point in a POI list) wrote what it could:
// neither may take the document's own place. A point whose position the copy
// gives otherwise (a format that rounds it) keeps the copy's line with the
// document's name.
void GiveBackPoints(TFormMaps &w, const BackupBlock &b)
{
    if (w.ListView1.Count() != b.points.size() || w.ListView2.Count() != b.names.size())
        return;
    for (int i = 0; i < w.ListView1.Count(); ++i) {
        TPointLine copy, own;
        QString &line = w.ListView1.Items(i).Caption;
        if (!ReadPointLine(line, &copy) || !ReadPointLine(b.points[i], &own))
            return;
        if (copy.Lon == own.Lon && copy.Lat == own.Lat) {
            line = b.points[i];
        } else if (copy.Name != own.Name) {
            // The name is the third field; what follows it stays.
            const qsizetype from = line.indexOf(u'|', line.indexOf(u'|') + 1) + 1;
            line.replace(from, line.indexOf(u'|', from) - from, own.Name);
        }
    }
    for (int i = 0; i < w.ListView2.Count(); ++i)
        w.ListView2.Items(i).Caption = b.names[i];
}

// A document staged from the temporary folder or the web cache ("TomTom/"
// of the data folder) that was found on no device: Save asks where to
// write it, as it did before the crash, instead of writing the staged copy.
bool StagedWithoutOrigin(const BackupBlock &b)
{
    return b.ownPath.startsWith(PadDocCaption + QStringLiteral("TomTom/")) && b.openFromPDA == 0 &&
           b.openFromNA4 == 0 && b.openFromNAV == 0 && b.openFromAND == 0 && b.openFromWPD == 0;
}

// A reopened document writes back to the kinds of device whose marks the
// backup kept (it keeps no path), and to no other.
void GiveBackOrigins(TFormMaps &w, const BackupBlock &b)
{
    const std::pair<int, DeviceKind> marks[] = {{b.openFromPDA, DeviceKind::Handheld},
                                                {b.openFromNA4, DeviceKind::CloudAccount},
                                                {b.openFromNAV, DeviceKind::Network},
                                                {b.openFromAND, DeviceKind::PhoneApp},
                                                {b.openFromWPD, DeviceKind::Portable}};
    for (const auto &[mark, kind] : marks)
        FormVexaState::SetOriginWritesBack(w, kind, mark == 1);
}

} // namespace

// The lines of a block before its list sections.
QList<QString> FixedLines(const BackupBlock &b)
{
    return {kBlockMark,
            kSectionEnd,
            QStringLiteral("NEWFILE_") + QString::number(b.position),
            b.options,
            b.ownPath,
            b.copyPath,
            QString::number(b.modified ? 1 : 0),
            b.device,
            b.devicePath,
            QString::number(b.openFromPDA),
            QString::number(b.openFromNA4),
            QString::number(b.openFromNAV),
            QString::number(b.openFromAND),
            QString::number(b.openFromWPD),
            QString::number(b.realPoiIcon),
            QString::number(b.gpxPart),
            b.gpxFileName,
            b.gpxPartName,
            QString::number(b.itnAsOwnRoute),
            b.itnAsOwnRouteName,
            b.soundFile,
            QString::number(b.soundDistance),
            kSectionEnd};
}

QByteArray BackupText(const BackupContents &contents)
{
    const QString empty = QString::number(contents.emptyDocuments);
    QList<QList<QString>> fixed;
    // Every section adds its name and its end line.
    qsizetype size = empty.size() + 2 + 2 * (kBlockMark.size() + 2);
    for (const BackupBlock &b : contents.blocks) {
        fixed.append(FixedLines(b));
        size += TextSize(fixed.last()) + 6 * (kSectionEnd.size() + 2) + 100 + TextSize(b.points) +
                TextSize(b.names) + TextSize(b.original) + TextSize(b.notes) + TextSize(b.sounds) +
                TextSize(ConvertedRows(b)) + TextSize(DistanceRows(b));
    }
    LineWriter out(size);
    out.line(empty);
    for (qsizetype i = 0; i < contents.blocks.size(); ++i) {
        const BackupBlock &b = contents.blocks[i];
        for (const QString &line : std::as_const(fixed[i]))
            out.line(line);
        AddSection(out, QStringLiteral("ListView1"), b.points);
        AddSection(out, QStringLiteral("ListView2"), b.names);
        AddSection(out, QStringLiteral("ListViewOriginal"), b.original);
        AddSection(out, QStringLiteral("ListViewNotes"), b.notes);
        AddSection(out, QStringLiteral("ListViewSounds"), b.sounds);
        if (b.convertedTag != 0)
            AddSection(out, kConverted, ConvertedRows(b));
        if (!b.tabDistance.isEmpty())
            AddSection(out, kTabDistance, DistanceRows(b));
    }
    out.line(kBlockMark);
    out.line(kBlockMark);
    return out.take();
}

BackupContents ParseBackupText(const QString &whole)
{
    BackupContents contents;
    QStringView text(whole);
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    const qsizetype firstEnd = text.indexOf(QLatin1String("\r\n"));
    const QStringView first = firstEnd < 0 ? text : text.left(firstEnd);
    bool ok = false;
    contents.emptyDocuments = first.trimmed().toInt(&ok);
    if (!ok || contents.emptyDocuments < 0)
        contents.emptyDocuments = 0;
    const QStringView rest = firstEnd < 0 ? QStringView() : text.mid(firstEnd + 2);

    for (QStringView piece : rest.split(QStringView(kBlockMark))) {
        if (piece.trimmed().isEmpty())
            continue;
        // Field k is line k of the block; field 0 is empty, its marker was
        // the separator.
        const QList<QStringView> fields = piece.split(QStringView(u"\r\n"));
        if (fields.size() < kFixedLines)
            continue; // a broken block
        BackupBlock b;
        const QString options = fields[3].toString();
        b.options = options == kNone ? QString() : options;
        b.position = Number(fields[2].mid(8).toString());
        b.ownPath = fields[4].toString();
        b.copyPath = fields[5].toString();
        b.modified = fields[6] != u"0";
        b.device = fields[7].toString();
        b.devicePath = fields[8].toString();
        b.openFromPDA = Number(fields[9].toString());
        b.openFromNA4 = Number(fields[10].toString());
        b.openFromNAV = Number(fields[11].toString());
        b.openFromAND = Number(fields[12].toString());
        b.openFromWPD = Number(fields[13].toString());
        b.realPoiIcon = Number(fields[14].toString());
        b.gpxPart = Number(fields[15].toString());
        b.gpxFileName = fields[16].toString();
        b.gpxPartName = fields[17].toString();
        b.itnAsOwnRoute = Number(fields[18].toString());
        b.itnAsOwnRouteName = fields[19].toString();
        b.soundFile = fields[20].toString();
        b.soundDistance = Number(fields[21].toString());
        // The list sections: after a section's name every line up to the
        // next "^*^*^" is one of its rows.
        QStringList *section = nullptr;
        QStringList converted, distance;
        for (qsizetype k = 22; k < fields.size(); ++k) {
            const QStringView line = fields[k];
            if (line == kSectionEnd) {
                section = nullptr;
            } else if (section) {
                section->append(line.toString());
            } else if (line == u"ListView1") {
                section = &b.points;
            } else if (line == u"ListView2") {
                section = &b.names;
            } else if (line == u"ListViewOriginal") {
                section = &b.original;
            } else if (line == u"ListViewNotes") {
                section = &b.notes;
            } else if (line == u"ListViewSounds") {
                section = &b.sounds;
            } else if (line == kConverted) {
                section = &converted;
            } else if (line == kTabDistance) {
                section = &distance;
            }
        }
        b.convertedTag = Number(converted.value(0));
        b.convertedName = converted.value(1);
        b.convertedCaption = converted.value(2);
        b.tabDistance = distance.join(u'\t');
        contents.blocks.append(b);
    }
    return contents;
}

bool IsBackupCopyPath(const QString &path)
{
    const QString start = PadDocCaption + QLatin1String(kBackupCopyPrefix);
    if (PadDocCaption.isEmpty() || !path.startsWith(start))
        return false;
    static const QRegularExpression rest(QStringLiteral("^[0-9]+(_[0-9]+)?(\\.tar\\.gz|\\.[^./\\\\]+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rest.match(QStringView(path).mid(start.size())).hasMatch();
}

void DeleteBackupFiles()
{
    DeleteFileIfExists(BackupFile());
    if (PadDocCaption.isEmpty())
        return;
    const QDir folder(PadDocCaption);
    const QStringList copies = folder.entryList({QLatin1String(kBackupCopyPrefix) + QStringLiteral("*.*")},
                                                QDir::Files | QDir::Hidden);
    for (const QString &name : copies)
        DeleteFileIfExists(folder.filePath(name));
}

namespace {

// The blocks of the documents that the restore could not reopen.
QList<BackupBlock> NotReopenedBlocks(const FormVexaState &state)
{
    if (state.BackupBlocksNotReopened.isEmpty())
        return {};
    return ParseBackupText(QString::fromUtf8(state.BackupBlocksNotReopened)).blocks;
}

} // namespace

void CollectDataFromCurrentSituation(FormVexaState &state, Services &services)
{
    ServicesMainWindow &window = *services.MainWindow;
    // The backup the start-up check offers stays as it is until the user
    // has answered.
    if (BackupHeldForStartUpCheck(window))
        return;
    window.SetTimerTag(kBackupTimer, BackupCheck::Over);
    const QList<BackupBlock> notReopened = NotReopenedBlocks(state);
    if (state.PageControl1.Pages.isEmpty() && notReopened.isEmpty()) {
        DeleteFileIfExists(BackupFile());
        state.BackupCopyBases.clear();
        DeleteCopiesBut({});
        return;
    }
    window.SetTimerEnabled(kBackupTimer, false);
    PrepareProcessMessages(true);
    // Every copy and what its writer puts beside it is the program's own,
    // whatever its format's writer makes of a user's file.
    const platform::OwnFilesIn ownFiles(PadDocCaption);

    TFormMaps *const current = state.CurrentFormMaps;
    // The writers take the track of "the current document" from these; each
    // copy must carry its own document's.
    const QString currentTracks = state.GPXTracks, currentElevationTracks = state.ElevationTracks,
                  currentElevationWaypoints = state.ElevationWaypoints;
    // So does a tour its picture's place in the work folder.
    QString currentPicture = state.BMWPlaatje;

    BackupContents contents;
    QStringList bases;
    const QList<TTabSheet> sheets = state.PageControl1.Pages;
    for (int t = 0; t < sheets.size(); ++t) {
        const int n = sheets[t].Tag;
        TFormMaps *w = sheets[t].Form;
        if (!w || w->ListView1.Count() == 0) {
            ++contents.emptyDocuments;
            continue;
        }
        state.growPerTabArrays(n);
        TTabEntries &entries = state.PerTab[n];
        const QString ownName = w->Identity.baseName;
        const QString ownExt = w->Identity.ending;
        const QString base = FreshCopyBase(t, state.BackupCopyBases);
        bases.append(base);

        BackupBlock b;
        b.position = t;
        b.options = ownExt.toLower() == u".vxr" ? w->lblMyOptions.Caption : kNone;
        b.ownPath = ownName + ownExt;
        b.copyPath = base + ownExt;

        // The copy, written by the File menu's silent Save; a GPX document is
        // written as a plain GPX file of its points.
        state.SetDocumentName(*w, base, ownExt);
        const QString gpxText = w->MemoGpxContent.Text;
        const int gpxPart = w->MemoGpxContent.Tag;
        w->MemoGpxContent.Text.clear();
        w->MemoGpxContent.Tag = 0;
        state.CurrentFormMaps = w;
        // A copy changes nothing of its document, its track texts included.
        const QString ownTracks = entries.myGPXTracks, ownElevationTracks = entries.myElevationTracks,
                      ownElevationWaypoints = entries.myElevationWaypoints;
        const bool shown = w == current;
        state.GPXTracks = shown ? currentTracks : entries.myGPXTracks;
        state.ElevationTracks = shown ? currentElevationTracks : entries.myElevationTracks;
        state.ElevationWaypoints = shown ? currentElevationWaypoints : entries.myElevationWaypoints;
        state.BMWPlaatje = shown ? currentPicture : entries.myBMWPlaatje;
        state.MM_File_Save.Tag = 1;
        try {
            services.RouteFiles->M_File_SaveClick(nullptr);
        } catch (...) {
            // No copy: the block names it, and the restore skips it.
        }
        state.MM_File_Save.Tag = 0;
        if (shown)
            currentPicture = state.BMWPlaatje; // a first stock picture the copy gave it
        entries.myGPXTracks = ownTracks;
        entries.myElevationTracks = ownElevationTracks;
        entries.myElevationWaypoints = ownElevationWaypoints;
        w->MemoGpxContent.Text = gpxText;
        w->MemoGpxContent.Tag = gpxPart;

        b.modified = entries.myDataGewijzigd == 1;
        b.device = w->lblMyDevice.Caption;
        b.devicePath = w->lblMyDevPath.Caption;
        // The backup keeps, a kind of device, whether Save writes back there.
        const auto writesBack = [](const DocumentOriginPlace *place) { return place && place->writesBack ? 1 : 0; };
        b.openFromPDA = writesBack(w->OpenFromPDA());
        b.openFromNA4 = writesBack(w->OpenFromNA4());
        b.openFromNAV = writesBack(w->OpenFromNAV());
        b.openFromAND = writesBack(w->OpenFromAND());
        b.openFromWPD = writesBack(w->OpenFromWPD());
        b.realPoiIcon = w->ImagePOIreal.Tag;
        for (const Picture &picture : kBackupPictures)
            WritePicture(base + QLatin1String(picture.ending), (w->*picture.image).Picture);
        b.gpxPart = gpxPart;
        b.gpxFileName = w->LabelGpxFileName.Caption;
        b.gpxPartName = w->LabelGpxPartName.Caption;
        platform::WriteFileAtomically(base + QStringLiteral("GPXContent.txt"),
                                      QByteArray("\xEF\xBB\xBF") + gpxText.toUtf8());
        b.itnAsOwnRoute = w->OpenITNasVXR.Tag;
        b.itnAsOwnRouteName = w->OpenITNasVXR.Caption;
        b.soundFile = entries.myGPIdataSND_File;
        b.soundDistance = entries.myGPIdataSND_Dist;
        b.points = w->ListView1.Captions();
        b.names = w->ListView2.Captions();
        b.original = w->ListViewOriginal.Captions();
        b.notes = w->ListViewNotes.Captions();
        b.sounds = w->ListViewSounds.Captions();
        if (w->ConvertFileName.Tag != 0) {
            b.convertedTag = w->ConvertFileName.Tag;
            b.convertedName = w->ConvertFileName.Caption;
            b.convertedCaption = sheets[t].Caption;
        }
        b.tabDistance = sheets[t].Distance;
        contents.blocks.append(b);

        state.SetDocumentName(*w, ownName, ownExt);
    }
    // The documents of the restored backup that could not be reopened stay
    // in every backup, their copies untouched, until the backup goes.
    for (const BackupBlock &b : notReopened) {
        contents.blocks.append(b);
        bases.append(SplitFileName(b.copyPath).base);
    }
    state.CurrentFormMaps = current;
    state.GPXTracks = currentTracks;
    state.ElevationTracks = currentElevationTracks;
    state.ElevationWaypoints = currentElevationWaypoints;
    state.BMWPlaatje = currentPicture;

    PrepareProcessMessages(false);
    // The backup file names the new copies once it is in place; only then do
    // the copies the one before it named go. Until then it names those.
    if (platform::WriteFileAtomically(BackupFile(), BackupText(contents))) {
        state.BackupCopyBases = bases;
        DeleteCopiesBut(bases);
    }
    window.SetTimerEnabled(kBackupTimer, true);
}

void ReOpenOldFiles(FormVexaState &state, Services &services, bool deleteBackup)
{
    const QString backup = BackupFile();
    if (!QFileInfo::exists(backup))
        return;
    ServicesMainWindow &window = *services.MainWindow;
    // A backup that cannot be read is reported and left as it is; nothing
    // changes.
    BackupContents contents;
    try {
        contents = ParseBackupText(OpenFileForText(backup));
    } catch (const FileError &error) {
        myMessageBox(QString::fromUtf8(error.what()), MsgBox::IconWarning);
        return;
    }
    std::optional<ProcessMessagesPause> pause(std::in_place);

    // The empty document of the start makes room; a document the user
    // opened (from the command line, say) stays.
    if (!state.PageControl1.Pages.isEmpty()) {
        const TTabSheet first = state.PageControl1.Pages.first();
        const int n = first.Tag;
        state.growPerTabArrays(n);
        const bool untouched = (!first.Form || first.Form->ListView1.Count() == 0) &&
                               (!first.Form || first.Form->Identity.unnamed()) && state.PerTab[n].myDataGewijzigd == 0;
        if (untouched) {
            state.PerTab[n].myDataGewijzigd = 0;
            state.DataGewijzigd = 0;
            window.RemoveTab(n);
        }
    }

    QList<BackupBlock> blocks;
    for (const BackupBlock &block : contents.blocks) {
        // A damaged backup must not open, and then delete, a user's file.
        if (IsBackupCopyPath(block.copyPath))
            blocks.append(block);
    }

    for (int i = 0; i < contents.emptyDocuments; ++i)
        services.RouteFiles->M_File_NewClick(nullptr);
    {
        const QScopedValueRollback<quint8> reopening(state.ReopeningBackup, 1);
        for (const BackupBlock &block : blocks)
            services.RouteFiles->BestandOpenenInTab(CopyFile(block.copyPath));
    }

    QList<BackupBlock> notReopened;
    for (const BackupBlock &b : blocks) {
        const QString base = SplitFileName(b.copyPath).base;
        const QString copy = CopyFile(b.copyPath);
        bool reopened = false;
        for (TTabSheet &sheet : state.PageControl1.Pages) {
            const int k = sheet.Tag;
            state.growPerTabArrays(k);
            TTabEntries &entries = state.PerTab[k];
            TFormMaps *w = sheet.Form;
            if (!w || w->Identity.file().compare(copy, Qt::CaseInsensitive))
                continue;
            reopened = true;
            w->lblMyOptions.Caption = b.options;
            w->lblMyDevice.Caption = b.device;
            w->lblMyDevPath.Caption = b.devicePath;
            GiveBackOrigins(*w, b);
            w->lblSaveDisabled.Tag = StagedWithoutOrigin(b) ? 1 : 0;
            w->lblRestored.Tag = 1;
            // A route longer than the limit was told so before the crash.
            w->lblSizeWarningDone.Tag = 1;
            w->ConvertFileName.Tag = b.convertedTag;
            w->ConvertFileName.Caption = b.convertedName;
            entries.myDataGewijzigd = b.modified ? 1 : 0;
            w->ImagePOIreal.Tag = b.realPoiIcon;
            for (const Picture &picture : kBackupPictures) {
                const QImage loaded = ReadPicture(base + QLatin1String(picture.ending));
                if (!loaded.isNull())
                    (w->*picture.image).Picture = loaded;
            }
            w->MemoGpxContent.Tag = b.gpxPart;
            w->LabelGpxFileName.Caption = b.gpxFileName;
            w->LabelGpxPartName.Caption = b.gpxPartName;
            const QString gpxFile = base + QStringLiteral("GPXContent.txt");
            QByteArray gpxBytes;
            // The GPX text as written: a U+FEFF of its own after the mark stays.
            if (platform::ReadWholeFile(gpxFile, &gpxBytes) == platform::ReadResult::Read)
                w->MemoGpxContent.Text = DecodeUtf8(gpxBytes);
            w->OpenITNasVXR.Tag = b.itnAsOwnRoute;
            w->OpenITNasVXR.Caption = b.itnAsOwnRouteName;
            entries.myGPIdataSND_File = b.soundFile;
            entries.myGPIdataSND_Dist = b.soundDistance;
            const auto fill = [](TListView &list, const QStringList &rows) {
                list.Clear();
                for (const QString &row : rows)
                    list.Add().Caption = row;
            };
            fill(w->ListViewOriginal, b.original);
            fill(w->ListViewNotes, b.notes);
            fill(w->ListViewSounds, b.sounds);
            GiveBackPoints(*w, b);

            const FileNameParts own = SplitFileName(b.ownPath);
            state.SetDocumentName(*w, own.base, own.ending.isEmpty() ? w->Identity.ending : own.ending);
            QString name = QFileInfo(w->Identity.baseName).fileName();
            if (name.isEmpty())
                name = b.convertedTag != 0 && !b.convertedCaption.isEmpty()
                           ? b.convertedCaption
                           : GetText(QStringLiteral("Strings"), QStringLiteral("S8"),
                                     QStringLiteral("New File"));
            sheet.Distance = b.tabDistance;
            window.SetTabCaption(k, name);
            if (state.CurrentFormMaps == w)
                state.DataGewijzigd = entries.myDataGewijzigd;
        }
        if (!reopened)
            notReopened.append(b);
    }

    window.ActivateTab(state.PageControl1.ActivePage());
    pause.reset();
    // A termination cut the reopen short: the backup and every copy stay as
    // they are, for the next start to offer again.
    if (ProgramEndRequested())
        return;
    if (deleteBackup) {
        DeleteBackupFiles();
        return;
    }
    // Every document is reopened: the start-up check is over. The copies go
    // once a new backup names the documents (a crash before that finds them
    // again, and the new copies take other names); those of documents that
    // could not be reopened stay with their blocks.
    window.SetTimerTag(kBackupTimer, BackupCheck::Over);
    state.BackupBlocksNotReopened = notReopened.isEmpty() ? QByteArray() : BackupText({0, notReopened});
    for (const BackupBlock &b : blocks)
        state.BackupCopyBases.append(SplitFileName(b.copyPath).base);
    CollectDataFromCurrentSituation(state, services);
}

void RestartAfterReset()
{
    QDir parent(PadDocCaption);
    if (PadDocCaption.isEmpty() || !parent.cdUp())
        return;
    const QString file = parent.filePath(QStringLiteral("VexaTmp/AdditionalInfo.txt"));
    if (!QFileInfo(file).isFile())
        return;
    const QStringList lines = OpenFileForLines(file);
    if (!lines.isEmpty() && !lines.first().isEmpty()) {
        WriteMyProfileString(QStringLiteral("Google"), QStringLiteral("APIKey"), lines.first());
        WriteMyProfileString(QStringLiteral("Google"), QStringLiteral("UseGMaps"), QStringLiteral("1"));
    }
    DeleteFileIfExists(file);
}

bool RestartWithBackup(FormVexaState &state, Services &services, const QString &executable)
{
    // A backup the start-up check still offers stays as it is: the new start
    // asks about it again.
    if (BackupHeldForStartUpCheck(*services.MainWindow))
        return StartNamedProgram(executable, {QStringLiteral("/GoOn")});
    CollectDataFromCurrentSituation(state, services);
    return StartNamedProgram(executable, {QStringLiteral("/GoOnRestartAfterBrowserError")});
}

/*
 * Keeps the favourites in two files, the working list and the active set, and shows them in the
 * window and on the map pages. Loading copies the set over the working list, cleans and sorts it,
 * writes the result to both and fills the lists. Changes go the other way: they are made on lines
 * read from the working list and then written to both files. mySetOfFav, the path of the active
 * set, links the two and is empty while no set is loaded. Handing the text to the map pages is a
 * separate step that callers take after a load.
 */
#include "FavouritesStore.h"

#include "FavouritesText.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Dialogs.h"
#include "Extra.h"
#include "Language.h"
#include "ListWidths.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"
#include "WaypointListServices.h"

#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QTreeWidget>

using namespace Favourites;

namespace {

void FavReportWriteFailure(const QString &path)
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M48"),
                         QStringLiteral("An error has occurred trying to save the file:")) +
                     kCrLf + path,
                 MsgBox::IconInformation);
}

// A set without favourites is still two frame lines and not an empty file.
const QString kEmptySet = kFrame + kCrLf + kFrame;

} // namespace

FavouritesStore::FavouritesStore(FormVexaState &state, Services &services) : state_(state), services_(services) {}

QString FavouritesStore::WorkingList()
{
    // No slash is added here, so PadDocCaption has to end in one already.
    return PadDocCaption + QStringLiteral("favorites.txt");
}

QString FavouritesStore::Folder() const
{
    // Without a favourites folder of their own the sets lie beside the working list.
    QString folder = state_.FavoritesPath.isEmpty() ? PadDocCaption : state_.FavoritesPath;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// Reports a failure to the user itself, so callers only have to decide whether to go on.
bool FavouritesStore::WriteFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (platform::WriteFileAtomically(path, bytes, &error))
        return true;
    FavReportWriteFailure(path);
    return false;
}

bool FavouritesStore::WriteWorkingList(const QString &text)
{
    return WriteFile(WorkingList(), EncodeFile(text));
}

bool FavouritesStore::WriteFavourites(const QStringList &lines)
{
    return WriteFavouriteBytes(EncodeFile(FileText(lines)));
}

bool FavouritesStore::WriteFavouriteBytes(const QByteArray &bytes)
{
    // The working list goes first, and if that fails the set is not touched. Without an active set
    // the working list alone counts as success.
    if (!WriteFile(WorkingList(), bytes))
        return false;
    return state_.mySetOfFav.isEmpty() || WriteFile(state_.mySetOfFav, bytes);
}

QStringList FavouritesStore::ReadFavourites() const
{
    QByteArray bytes;
    if (platform::ReadWholeFile(WorkingList(), &bytes) != platform::ReadResult::Read)
        return {};
    return FavouriteLines(DecodeLines(bytes));
}

bool FavouritesStore::NumberingApplies() const
{
    const int mode = state_.AutoNumbering.Tag;
    return mode > 0 && !(mode == 1 && IsFileOfPOI(state_.ActiveEnding()));
}

// Turns a document's point into a favourite line and puts it into lines, without writing a file.
// Returns the name it got, or an empty string when the same favourite is already there.
QString FavouritesStore::AddTo(QStringList &lines, const QString &pointLine, const QString &note) const
{
    QString point = pointLine;
    QString remark = note;
    if (GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("SyncFavs"), 0) == 1 &&
        GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("Nav4Only"), 0) == 1) {
        // With synchronisation on the note is dropped and accents are removed before the fields
        // are split, so the stored name is the one that is also sent to the account.
        remark.clear();
        point = StringZonderAccenten(point, false);
    }
    const QStringList fields = point.split(u'|');
    // Point lines start with the longitude and favourites with the latitude, so the first two
    // fields change places.
    const QString lat = TomTom2Google(fields.value(1));
    const QString lon = TomTom2Google(fields.value(0));
    QString name = fields.value(2);
    if (NumberingApplies()) {
        const qsizetype blank = name.indexOf(u' ');
        if (blank >= 0)
            name = name.mid(blank + 1);
    }
    // The name ends before the first ">", so "Hotel>0123" is stored as "Hotel".
    const qsizetype phone = name.indexOf(u'>');
    if (phone >= 0)
        name.truncate(phone);
    name = CleanName(name);
    remark = CleanNote(remark);

    const QString newLine = lat + u'|' + lon + u'|' + name + u'|' + remark + u'|';
    // Compared before the name is made unique. Afterwards the name would differ from the existing
    // one and the same point could be added again and again.
    if (lines.contains(newLine))
        return {};

    QSet<QString> taken;
    taken.reserve(lines.size());
    // Names are compared in folded form, so the set must hold them folded as well.
    for (const QString &line : lines)
        taken.insert(Folded(NameOf(line)));
    const QString stored = UniqueName(name, taken);
    InsertSorted(lines, lat + u'|' + lon + u'|' + stored + u'|' + remark + u'|', SortKey::Name);
    return stored;
}

QString FavouritesStore::Add2FavFile(const QString &pointLine, const QString &note)
{
    QStringList lines = ReadFavourites();
    const QString stored = AddTo(lines, pointLine, note);
    if (stored.isEmpty() || !WriteFavourites(lines))
        return {};
    return stored;
}

// Adds one favourite and brings files, list and pages up to date. With an active set this is done
// from the lines in memory, with one write and without loading the set again.
QString FavouritesStore::AddFavourite(const QString &pointLine, const QString &note)
{
    // Without an active set the full load is needed, since that is what chooses the set and fills
    // mySetOfFav.
    if (state_.mySetOfFav.isEmpty()) {
        const QString stored = Add2FavFile(pointLine, note);
        FavorietenBestand();
        FavorietenOpnieuwInlezen();
        return stored;
    }
    QStringList lines = ReadFavourites();
    const QString stored = AddTo(lines, pointLine, note);
    if (stored.isEmpty())
        return {};
    // What the load of the set would make of the file.
    lines.removeIf(IsByteOrderMarkLine);
    // Cleaning comes before encoding, so the files, the list and the pages all get the same lines.
    Clean(lines);
    const QByteArray bytes = EncodeFile(FileText(lines));
    if (!WriteFavouriteBytes(bytes))
        return {};
    ShowList(lines, state_.mySetOfFav);
    HandToPages(BytesAsOpenedText(bytes, WorkingList()));
    return stored;
}

void FavouritesStore::SortMyFavs()
{
    SortAndClean();
}

void FavouritesStore::Clean(QStringList &lines) const
{
    // The mirror of the cloud account is written as the account holds it: a
    // rename here would only differ from the account again.
    if (state_.mySetOfFav != MirrorSet())
        RenameDuplicates(lines);
    // Sorted last, because a renamed duplicate may belong in another place.
    SortLines(lines, SortKey::NameAndNote);
}

QStringList FavouritesStore::SortAndClean()
{
    QStringList lines = ReadFavourites();
    Clean(lines);
    WriteFavourites(lines);
    // The lines are returned even when the write failed, so the caller can still show them.
    return lines;
}

void FavouritesStore::FavorietenBestand()
{
    // Without a data folder there is no working list to load.
    if (PadDocCaption.isEmpty())
        return;
    // The first pass may repair the file and then asks for a second by returning false. The second
    // may not repair, so there are never more than two.
    if (!LoadOnce(true))
        LoadOnce(false);
}

bool FavouritesStore::LoadOnce(bool mayRepair)
{
    // The working list must exist before the next step, which uses it as the content of a missing
    // default set.
    if (!QFileInfo::exists(WorkingList()))
        WriteWorkingList(kEmptySet);
    const QString folder = Folder();
    const QString defaultSet = folder + QStringLiteral("Default.vxl");
    if (!QFileInfo::exists(defaultSet)) {
        QByteArray working;
        platform::ReadWholeFile(WorkingList(), &working);
        WriteFile(defaultSet, working);
    }

    const QString setName = GetMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"),
                                               QStringLiteral("Default"));
    // The set names a file in the favourites folder, never one elsewhere.
    QString setFile = folder + setName + QStringLiteral(".vxl");
    // A name that MakeValidFileName would change, or one without a file, leads to the default set.
    if (MakeValidFileName(setName) != setName || !QFileInfo::exists(setFile))
        setFile = defaultSet;

    QByteArray bytes;
    platform::ReadWholeFile(setFile, &bytes);
    // Tested before anything is copied, so a file that is not text never replaces the working
    // list.
    if (!LooksLikeText(bytes)) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("FavSetNotText"),
                             QStringLiteral("This favorites set is not a text file and was not loaded:")) +
                         kCrLf + setFile,
                     MsgBox::IconInformation);
        bool usable = false;
        // Another set that fails the test gives way to the default set, which must pass the same
        // test. If the default set itself failed, there is nothing left to try.
        if (setFile != defaultSet) {
            setFile = defaultSet;
            bytes.clear();
            platform::ReadWholeFile(setFile, &bytes);
            usable = LooksLikeText(bytes);
        }
        if (!usable) {
            // Nothing to show, and nothing written over the file.
            state_.mySetOfFav.clear();
            ShowList({}, setFile);
            // True although nothing was loaded, as a second pass would only show the message
            // again.
            return true;
        }
    }

    // SortAndClean reads the working list and not the set, so the set's bytes have to be there
    // first.
    WriteFile(WorkingList(), bytes);
    if (DecodeLines(bytes).isEmpty()) {
        const QByteArray empty = EncodeFile(kEmptySet);
        // The working list gets the empty frame only if the set file could be given it.
        if (WriteFile(setFile, empty))
            WriteFile(WorkingList(), empty);
    }
    // Must be set before SortAndClean, which writes to this path and compares it with the mirror
    // set to decide about renaming.
    state_.mySetOfFav = setFile;
    const QStringList lines = SortAndClean();

    if (mayRepair) {
        QStringList repaired;
        for (const QString &line : lines) {
            if (!IsByteOrderMarkLine(line))
                repaired.append(line);
        }
        // A difference in length means that byte order mark lines were found. The file is written
        // without them and loaded again.
        if (repaired.size() != lines.size()) {
            // Once per load: a set that cannot be written is shown as it is.
            WriteFavourites(repaired);
            return false;
        }
    }
    ShowList(lines, setFile);
    return true;
}

// Fills the hidden and the visible list from the same favourites in the same order, which is what
// lets a row number serve for both.
void FavouritesStore::ShowList(const QStringList &setLines, const QString &setFile)
{
    const QList<Shown> shown = ShownFavourites(setLines);
    state_.ListView3.Clear();
    auto *list = qobject_cast<QTreeWidget *>(services_.MainWindow->Component(QStringLiteral("ListView2")));
    if (list) {
        // Blocked so that clearing and filling do not run the selection handler while the two
        // lists differ.
        list->blockSignals(true);
        list->clear();
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(shown.size());
    for (const Shown &favourite : shown) {
        TListItem &row = state_.ListView3.Add();
        row.Caption = favourite.name + QChar(0x00A0) + favourite.line;
        row.ImageIndex = 4;
        if (list)
            items.append(new QTreeWidgetItem(QStringList{favourite.name}));
    }
    if (list) {
        // The tree takes ownership of the items here. They are created only when there is a tree
        // to take them.
        list->addTopLevelItems(items);
        list->blockSignals(false);
        ListViewBreedte(list);
    }
    // The new rows are not selected, so the buttons that need a selection are switched off. With
    // the signals blocked the selection handler did not do it.
    for (const char *button : {"FavButton0", "FavButton1", "FavButton2", "FavButton4"}) {
        if (QObject *control = services_.MainWindow->Component(QLatin1String(button)))
            control->setProperty("enabled", false);
    }
    QString title = QFileInfo(setFile).fileName();
    // Removes the four characters of ".vxl", so "Holiday.vxl" is shown as "Holiday". The default
    // set gets a translated title instead.
    title.chop(4);
    if (QFileInfo(setFile).fileName().compare(QStringLiteral("Default.vxl"), Qt::CaseInsensitive) == 0)
        title = GetText(QStringLiteral("Strings"), QStringLiteral("S71"), QStringLiteral("Default"));
    const QString caption =
        GetText(QStringLiteral("Form1"), QStringLiteral("Label2"), QStringLiteral("F&avorites")) +
        QStringLiteral(" (") + title + QStringLiteral("):");
    if (QObject *label = services_.MainWindow->Component(QStringLiteral("Label2")))
        label->setProperty("text", caption);
}

void FavouritesStore::FavorietenOpnieuwInlezen()
{
    QString text;
    try {
        text = OpenFileForText(WorkingList());
    } catch (const FileError &) {
        // If the file cannot be opened the pages keep the favourites they have.
        return;
    }
    HandToPages(text);
}

void FavouritesStore::HandToPages(const QString &text)
{
    for (const TTabSheet &sheet : state_.PageControl1.Pages) {
        if (!sheet.Form)
            continue;
        // The text is set before the reload command, so that the page finds the new favourites
        // when it acts on it. Tabs without a form are skipped.
        services_.MapPage->SetPageForm(sheet.Form, QStringLiteral("frmContent_Fav"), text);
        services_.MapPage->SetPageField(sheet.Form, QStringLiteral("thisaction"), QStringLiteral("reload"));
    }
}

void FavouritesStore::SelNewFavs()
{
    // Only the current map is told to reload, and no new text goes with it, so HandToPages must
    // have run before.
    if (state_.CurrentFormMaps)
        services_.MapPage->SetPageField(state_.CurrentFormMaps, QStringLiteral("thisaction"),
                                        QStringLiteral("reload"));
}

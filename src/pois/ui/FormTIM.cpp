/*
 * Downloads sets of tourist information and installs them on a navigator, removes installed sets
 * again, or unpacks one for preview. Installing runs from Button1Click through ChooseMapFolder,
 * BackUpMapSettings and InstallSets to InstallWarnings, with a TimRun carrying the outcome between
 * the steps. All access to the navigator goes through small helpers that take device paths and
 * branch on Handheld(): either calls of the navigator service or files on a local drive. They
 * depend on lblTomTom, the token of the navigator found, which has to be set before device paths
 * are built from it. Downloaded and extracted files are recorded in files_, a list owned by the
 * caller.
 */
#include "FormTIM.h"

#include "MapSettings.h"
#include "TouristInfo.h"

#include "Services.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "DeviceKinds.h"
#include "Dialogs.h"
#include "DriveCopy.h"
#include "FormInTaal.h"
#include "InetFile.h"
#include "InputState.h"
#include "Language.h"
#include "PlaceChild.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "ZipArchive.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <system_error>

namespace {

bool TimEndsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// Passing the list to the constructor appends the item and gives the list ownership. The explicit
// check state makes the box appear, and it is what CheckedSets and Button3Click read later.
void AddTimItem(QListWidget *list, const QString &text)
{
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

const QString kTimMapSettings = QStringLiteral("MapSettings.cfg");
// Name of the lasting backup in the map's folder on the navigator; BackUpMapSettings writes it
// only while no such file exists there.
const QString kTimBackup = QStringLiteral("MapSettingsTIM.old");

} // namespace

// --- The map choice -----------------------------------------------------------

TFormTIMMap::TFormTIMMap(const QStringList &maps, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormTIMMap"));
    setWindowTitle(QStringLiteral("Map"));
    setFixedSize(260, 220);
    auto *label = PlaceLabel(this, "Label1", QStringLiteral("&Select the map:"), 8, 8, 244);
    ListBox1 = PlaceChild<QListWidget>(this, "ListBox1", 8, 28, 244, 150);
    label->setBuddy(ListBox1);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 177, 186, 75, 25);
    Button1->setDefault(true);
    ListBox1->addItems(maps);
    // Preselecting the first map lets Enter confirm at once and satisfies the check in done().
    if (!maps.isEmpty())
        ListBox1->setCurrentRow(0);
    FormInTaal(this, false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

QString TFormTIMMap::Map() const
{
    // An item can be current without being selected, so both are tested; otherwise a deselected
    // row would still count as the choice.
    const QListWidgetItem *item = ListBox1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TFormTIMMap::done(int result)
{
    // A map must be chosen while there is one.
    if (Map().isEmpty() && ListBox1->count() > 0) {
        QApplication::beep();
        ListBox1->setFocus();
        return;
    }
    QDialog::done(result);
}

// --- The manager ------------------------------------------------------------

TFormTIM::TFormTIM(FormVexaState &state, Services &services, QStringList &files, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), files_(files)
{
    setObjectName(QStringLiteral("FormTIM"));
    setWindowTitle(QStringLiteral("Tourist Information Manager"));
    setFixedSize(420, 420);

    auto *panel = PlaceChild<QLabel>(this, "Panel1", 0, 0, 420, 56);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    auto *intro =
        PlaceLabel(this, "Label4",
                   QStringLiteral("This Tourist Information Manager will provide you with interesting "
                                  "information on your trips."),
                   12, 8, 396, 40);
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    intro->setStyleSheet(QStringLiteral("color: red; background: white;"));

    PageControl1 = PlaceChild<QTabWidget>(this, "PageControl1", 8, 64, 404, 348);
    // addTab takes ownership of the sheet. The order of the three calls below fixes the page
    // indexes: Install is 0, Remove is 1 and Preview is 2, and the currentChanged handler relies
    // on Remove being 1.
    auto page = [this](const char *name, const QString &caption) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QLatin1String(name));
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    TabSheet1 = page("TabSheet1", QStringLiteral("&Install"));
    TabSheet2 = page("TabSheet2", QStringLiteral("&Remove"));
    TabSheet3 = page("TabSheet3", QStringLiteral("&Preview"));

    // The Install and Remove pages: a text, the check list, a progress bar,
    // OK and Cancel.
    struct CheckPage
    {
        QListWidget *list;
        QProgressBar *bar;
        QPushButton *ok, *cancel;
    };
    auto checkPage = [](QWidget *sheet, const char *label, const QString &text, const char *list,
                        const char *bar, const char *ok, const char *cancel) {
        auto *caption = PlaceLabel(sheet, label, text, 8, 8, 380, 34);
        CheckPage page{
            PlaceChild<QListWidget>(sheet, list, 8, 46, 380, 200),
            PlaceChild<QProgressBar>(sheet, bar, 8, 254, 380, 16),
            PlaceCaptioned<QPushButton>(sheet, ok, QStringLiteral("OK"), 232, 280, 75, 25),
            PlaceCaptioned<QPushButton>(sheet, cancel, QStringLiteral("Cancel"), 313, 280, 75, 25)};
        caption->setBuddy(page.list);
        return page;
    };
    const CheckPage install = checkPage(
        TabSheet1, "Label1",
        QStringLiteral(
            "&Select the trip(s) with tourist information that you want to install on your TomTom device:"),
        "CheckListBox1", "ProgressBar1", "Button1", "Button2");
    CheckListBox1 = install.list;
    ProgressBar1 = install.bar;
    Button1 = install.ok;
    Button2 = install.cancel;
    const CheckPage remove = checkPage(
        TabSheet2, "Label2",
        QStringLiteral(
            "&Select the trip(s) with tourist information that you want to remove from your TomTom device:"),
        "CheckListBox2", "ProgressBar2", "Button3", "Button4");
    CheckListBox2 = remove.list;
    ProgressBar2 = remove.bar;
    Button3 = remove.ok;
    Button4 = remove.cancel;

    auto *label3 = PlaceLabel(
        TabSheet3, "Label3",
        QStringLiteral("&Select the trip with tourist information that you want to see a preview of:"), 8, 8,
        380, 34);
    ListBox1 = PlaceChild<QListWidget>(TabSheet3, "ListBox1", 8, 46, 380, 224);
    label3->setBuddy(ListBox1);
    Button5 = PlaceCaptioned<QPushButton>(TabSheet3, "Button5", QStringLiteral("OK"), 232, 280, 75, 25);
    Button6 = PlaceCaptioned<QPushButton>(TabSheet3, "Button6", QStringLiteral("Cancel"), 313, 280, 75, 25);

    FormInTaal(this, false);
    // Copied after FormInTaal, so the other two pages carry whatever texts it gave to the first
    // page's OK and Cancel.
    Button3->setText(Button1->text());
    Button5->setText(Button1->text());
    Button4->setText(Button2->text());
    Button6->setText(Button2->text());
    ProgressBar1->hide();
    ProgressBar2->hide();
    // Empty means that no navigator has been looked up yet; TabSheet2Show searches for one in that
    // case.
    lblTomTom.clear();

    // Each set appears twice: with a check box for installing several at once, and as a plain row
    // for previewing a single one.
    for (const QString &set : TouristInfoSetsOnOffer()) {
        AddTimItem(CheckListBox1, set);
        ListBox1->addItem(set);
    }

    connect(Button1, &QPushButton::clicked, this, &TFormTIM::Button1Click);
    for (QPushButton *cancel : {Button2, Button4, Button6})
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TFormTIM::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TFormTIM::Button5Click);
    // Postpones the search for a navigator until the user opens the Remove page, as the search and
    // the listing need the device.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            TabSheet2Show();
    });
    // Centres the window on its parent. For a parent of 800 by 600 at (100, 100) the centre is
    // (499, 399); this window's own centre is (209, 209), so it moves to (290, 190).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

QString TFormTIM::Local(const QString &devicePath) const
{
    // Gives the path on this computer for a path on the navigator. The callers treat an empty
    // result as "not reachable" and then touch no file.
    return services_.Navigator->DriveLocalPath(devicePath);
}

bool TFormTIM::DeviceFileExists(const QString &devicePath) const
{
    if (Handheld())
        return services_.Navigator->PDA_FileExists(devicePath);
    const QFileInfo local(Local(devicePath));
    // A link counts as present even if its target is gone, because the name is taken either way.
    return !local.filePath().isEmpty() && (local.isFile() || local.isSymLink());
}

bool TFormTIM::CopyToDevice(const QString &file, const QString &devicePath) const
{
    if (Handheld())
        return services_.Navigator->PDA_CopyFile(file, devicePath);
    const QString local = Local(devicePath);
    // Anything other than Copied counts as failure, including a path that cannot be mapped.
    return !local.isEmpty() && DriveCopier().copy(file, local) == DeviceCopyResult::Copied;
}

void TFormTIM::DeleteOnDevice(const QString &devicePath) const
{
    if (Handheld()) {
        services_.Navigator->PDA_DeleteFile(devicePath);
        return;
    }
    const QString local = Local(devicePath);
    const QFileInfo info(local);
    // A file, or a link as a link; never a folder.
    if (!local.isEmpty() && (info.isSymLink() || info.isFile()))
        QFile::remove(local);
}

bool TFormTIM::FetchFromDevice(const QString &devicePath, const QString &local) const
{
    // Removes an older copy first, so that after a failed fetch no stale file can be taken for the
    // navigator's current one.
    QFile::remove(local);
    if (Handheld())
        return services_.Navigator->PDA_RetrieveFile(devicePath, local);
    QByteArray bytes;
    const QString there = Local(devicePath);
    // On a drive only a regular file is read, not a link, and at most kMapSettingsLimit bytes;
    // this helper is therefore meant for map settings, not for files of arbitrary size.
    if (there.isEmpty() || QFileInfo(there).isSymLink() || !QFileInfo(there).isFile())
        return false;
    return platform::ReadSmallFile(there, kMapSettingsLimit, &bytes) == platform::ReadResult::Read &&
           platform::WriteFileAtomically(local, bytes);
}

bool TFormTIM::PutOnDevice(const QString &local, const QString &devicePath) const
{
    if (Handheld())
        return services_.Navigator->PDA_CopyFile(local, devicePath);
    QByteArray bytes;
    const QString there = Local(devicePath);
    // On a drive the bytes go through ReadMapSettings and WriteMapSettings, so a local file that
    // the reader does not accept is not written to the navigator. Handheld devices get the file as
    // it stands.
    return !there.isEmpty() && ReadMapSettings(local, &bytes) && WriteMapSettings(there, bytes);
}

QString TFormTIM::ItineraryFolder() const
{
    // Ends in a backslash in the drive case, because callers append the bare file name: a token
    // "X:" and "Trip.itn" give "X:\ITN\Trip.itn".
    return Handheld() ? state_.StorageCardITN : lblTomTom + QStringLiteral("\\ITN\\");
}

QString TFormTIM::FindNavigator()
{
    return services_.Navigator->ZoekTomTom(true, true, true, false, true);
}

QStringList TFormTIM::MapsOnNavigator()
{
    return MapFoldersOnNavigator(*services_.Navigator, state_, lblTomTom);
}

QStringList TFormTIM::CheckedSets() const
{
    // Returns texts rather than rows, in list order. The run works on this copy, so unticking an
    // item after a failure does not disturb the loop over the sets.
    QStringList sets;
    for (int row = 0; row < CheckListBox1->count(); ++row)
        if (CheckListBox1->item(row)->checkState() == Qt::Checked)
            sets.append(CheckListBox1->item(row)->text());
    return sets;
}

bool TFormTIM::Download(const QString &set) const
{
    // The name is checked first because it becomes part of both a file path and an internet
    // address; an unusable name does not even create the folder.
    if (!IsUsableTouristInfoSet(set) ||
        !platform::MakeFolder(PadDocCaption + QStringLiteral("TIMtmp"), platform::NewFile::Private))
        return false;
    const QString archive = TouristInfoArchive(set);
    // Turns an exception from the download into the same false as an ordinary failure, so callers
    // have one error path.
    try {
        return TFormOptionsBase::GetInetFile(TouristInfoAddress(state_.lblInternetPagina.Caption, set),
                                             archive, true);
    } catch (const std::system_error &) {
        return false;
    }
}

void TFormTIM::InstallWarnings(const QString &mapFolder)
{
    ServicesNavigator &nav = *services_.Navigator;
    const QString cfg = mapFolder + kTimMapSettings;
    const QString local = PadDocCaption + kTimMapSettings;
    // A map without settings, or settings that cannot be fetched, gets no warnings; the sets
    // themselves stay installed.
    if (!DeviceFileExists(cfg) || !FetchFromDevice(cfg, local)) {
        QFile::remove(local);
        return;
    }
    QByteArray content;
    POIWarningList &warnings = TouristInfoWarnings();
    // The records gathered while copying sit in the same shared list that Split works on. They are
    // taken out before it and added back after it, so they take part in Merge together with the
    // settings found on the navigator.
    const QList<QByteArray> fresh = warnings.NewRecords();
    if (ReadMapSettings(local, &content) && warnings.Split(content, nav, state_, lblTomTom)) {
        for (const QByteArray &record : fresh)
            warnings.AddNew(record);
        warnings.Merge(MapSettingsDistance(250, SerialNumberIsK4(nav, lblTomTom)) + kWarningRecordEnd);
        // The navigator's file is replaced only after the merged content was written locally, so a
        // failed write leaves the device as it was.
        if (WriteMapSettings(local, warnings.Content()))
            PutOnDevice(local, cfg);
    }
    QFile::remove(local);
}

void TFormTIM::Button1Click()
{
    ServicesMainWindow &main = *services_.MainWindow;
    // Clears the files of an earlier install or preview before new ones are collected.
    services_.Planning->RemoveTIMFiles();
    const QStringList sets = CheckedSets();
    if (sets.isEmpty()) {
        accept();
        return;
    }
    // The first set is passed along just to be named in the message for an unsuitable device. An
    // empty result keeps the window open with the ticks as they were.
    const QString mapFolder = ChooseMapFolder(sets.first());
    if (mapFolder.isEmpty())
        return;

    main.ShowHourglass(true);
    const QString cfg = mapFolder + kTimMapSettings;
    const QString snapshot = PadDocCaption + QStringLiteral("MapSettingsTIM.run");
    // False also when the map has no settings yet; there is then nothing to put back.
    const bool snapshotTaken = BackUpMapSettings(mapFolder, snapshot);

    TimRun run;
    // False means the user kept the set already on the navigator. The hourglass was switched off
    // before that question, so only the snapshot is left to clear up here.
    if (!InstallSets(sets, mapFolder, run)) {
        QFile::remove(snapshot);
        return;
    }
    if (!run.stopped) {
        InstallWarnings(mapFolder);
        main.ShowHourglass(false);
        // The summary grows as "(", then each name followed by a line break. For sets A and B,
        // chopped(2) drops the break after B and the bracket closes directly behind it.
        if (run.downloaded > 0)
            myMessageBox(GetText("Messages", "M25", "The file has been copied to your TomTom!") +
                             run.summary.chopped(2) + u')',
                         MsgBox::IconInformation);
    }
    main.ShowHourglass(false);
    ProgressBar1->hide();
    if (run.failed) {
        if (snapshotTaken)
            PutOnDevice(snapshot, cfg);
        QFile::remove(snapshot);
        return;
    }
    QFile::remove(snapshot);
    accept();
}

// The navigator and the map the sets go to, as the map's folder on it;
// empty when there is none or the user chose none.
QString TFormTIM::ChooseMapFolder(const QString &firstSet)
{
    const QString token = FindNavigator();
    // Tested on the local token before lblTomTom is changed, so a navigator that cannot take
    // folders does not replace one found earlier.
    if (IsReachedWithoutFolders(token)) {
        myMessageBox(
            GetText("Strings", "S84", "This set of Tourist Information is not valid for the device!") +
                QStringLiteral("\r\n\r\n(") + firstSet + QStringLiteral(".tiz)"),
            MsgBox::IconInformation);
        return {};
    }
    if (token.isEmpty()) {
        CheckListBox1->setFocus();
        return {};
    }
    // Has to be set before MapsOnNavigator, which searches the navigator named by this token, and
    // before the map folder is put together below.
    lblTomTom = token;
    const QStringList maps = MapsOnNavigator();
    if (maps.isEmpty()) {
        myMessageBox(GetText("Strings", "S83", "No map could be found on your TomTom device!"),
                     MsgBox::IconInformation);
        return {};
    }
    {
        TFormTIMMap choice(maps, this);
        CurrentDialogSeam()->execModal(&choice, choice.objectName());
        lblMap = choice.Map();
    }
    // lblMap becomes part of the path, so an empty choice stops here instead of yielding the
    // navigator's root.
    if (lblMap.isEmpty())
        return {};
    // The trailing backslash is part of the contract, since callers append file names directly:
    // token "X:" and map "Europe" give "X:\Europe\".
    return (Handheld() ? state_.StorageCardPOI : lblTomTom + u'\\') + lblMap + u'\\';
}

// The one backup of the map's settings before any set was installed, and
// the snapshot of what this run found: a failure puts that back, not the
// state before the first set ever installed, so later sets and sounds stay.
// True when the snapshot was taken.
bool TFormTIM::BackUpMapSettings(const QString &mapFolder, const QString &snapshot)
{
    const QString cfg = mapFolder + kTimMapSettings;
    const bool hasSettings = DeviceFileExists(cfg);
    // An existing backup is left alone, otherwise a second run would overwrite the original
    // settings with ones that already contain installed sets. The copy goes through a local file
    // because the helpers move data only between the navigator and this computer.
    if (hasSettings && !DeviceFileExists(mapFolder + kTimBackup)) {
        const QString local = PadDocCaption + QStringLiteral("MapSettings.vxa");
        if (FetchFromDevice(cfg, local))
            PutOnDevice(local, mapFolder + kTimBackup);
        QFile::remove(local);
    }
    return hasSettings && FetchFromDevice(cfg, snapshot);
}

// Downloads and installs each set under the progress panel; false when the
// user would not replace a set already on the navigator.
bool TFormTIM::InstallSets(const QStringList &sets, const QString &mapFolder, TimRun &run)
{
    ServicesMainWindow &main = *services_.MainWindow;
    run.summary = QStringLiteral("\r\n\r\n(");
    ProcessMessagesPause pause;
    // The list is shared and outlives a run; without clearing it, records of an earlier run would
    // be written to this map too.
    TouristInfoWarnings().Clear();
    // Escape in this window or the panel's Cancel stops the run as a
    // failed copy would.
    ESC_Onderbreken(nullptr);
    main.ResetProgressPanelCancel();
    main.ShowProgressPanel(this, GetText("Strings", "S60", "Downloading and installing. Please wait."),
                           int(sets.size()));
    for (const QString &set : sets) {
        // value(0) yields null when no row matches, which is why the item is tested before each
        // use.
        QListWidgetItem *item = CheckListBox1->findItems(set, Qt::MatchExactly).value(0);
        if (RunCancelled()) {
            run.failed = run.stopped = true;
            break;
        }
        main.SetProgressPanelItem(set);
        main.StepProgressPanel();
        // A failed download costs only this set: it is unticked, the run is marked failed, and the
        // loop goes on with the next one. A cancel or a failed copy sets stopped as well and ends
        // the loop.
        if (!Download(set)) {
            main.ShowHourglass(false);
            myMessageBox(GetText("Strings", "S82", "Cannot download data from internet!") +
                             QStringLiteral("\r\n\r\n(") + set + QStringLiteral(".tiz)"),
                         MsgBox::IconInformation);
            main.ShowHourglass(true);
            if (item)
                item->setCheckState(Qt::Unchecked);
            run.failed = true;
            continue;
        }
        ++run.downloaded;
        run.summary += set + QStringLiteral("\r\n");

        QStringList extracted;
        if (!ExtractWithoutClash(set, mapFolder, &extracted)) {
            main.HideProgressPanel();
            return false;
        }
        if (!CopySetFiles(set, item, extracted, mapFolder)) {
            run.failed = run.stopped = true;
            break; // no further set
        }
    }
    main.HideProgressPanel();
    // The local files are no longer needed once copying has ended, whether it was completed or
    // broken off.
    services_.Planning->RemoveTIMFiles();
    return true;
}

// Escape in this window or the progress panel's Cancel.
bool TFormTIM::RunCancelled()
{
    // Asked before each set and before each file, so a cancel takes effect at the next of these
    // points and not in the middle of a copy.
    return ESC_Onderbreken(this) || services_.MainWindow->ProgressPanelCancelled();
}

// Extracts the set's files, removing an installed set of the same name
// first when the user agrees to replace it; false when the user does not.
bool TFormTIM::ExtractWithoutClash(const QString &set, const QString &mapFolder, QStringList *extracted)
{
    ServicesMainWindow &main = *services_.MainWindow;
    // Each pass extracts the set and looks for its ".tim" marker on the map. If one is there and
    // the user agrees, the installed set is removed and the next pass checks again; the loop ends
    // when no marker clashes or the user refuses.
    for (;;) {
        *extracted = ExtractTouristInfoSet(TouristInfoArchive(set), TouristInfoStaging(set));
        // The caller's list gets the archive and the extracted files. The contains test is needed
        // because a second pass yields the same paths again.
        for (const QString &file : std::as_const(*extracted) + QStringList{TouristInfoArchive(set)})
            if (!files_.contains(file))
                files_.append(file);
        QString present;
        for (const QString &file : std::as_const(*extracted)) {
            const QString name = QFileInfo(file).fileName();
            // Only the marker decides whether a set is installed; other files of the same name do
            // not lead to the question.
            if (TimEndsWith(name, ".tim") && DeviceFileExists(mapFolder + name)) {
                present = name;
                break;
            }
        }
        if (present.isEmpty())
            return true;
        main.ShowHourglass(false);
        if (myMessageBox(GetText("Questions", "Q10",
                                 "This file name already exists on your TomTom.__Do you want to replace the "
                                 "file?"),
                         MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
            return false;
        main.ShowHourglass(true);
        RemoveThisSet(mapFolder, present, ProgressBar1);
    }
}

// Copies the set's extracted files to the navigator, routes to its routes
// folder and the rest to the map; false when the user cancelled or a copy
// failed.
bool TFormTIM::CopySetFiles(const QString &set, QListWidgetItem *item, const QStringList &extracted,
                            const QString &mapFolder)
{
    ServicesMainWindow &main = *services_.MainWindow;
    ProgressBar1->setRange(0, int(extracted.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    for (const QString &file : extracted) {
        // Lets a pending Escape or click on Cancel arrive before RunCancelled asks for it.
        QCoreApplication::processEvents();
        if (RunCancelled())
            return false;
        const QString name = QFileInfo(file).fileName();
        // Sorts by extension: "Trip.itn" goes to the routes folder, while "Trip.tim" and
        // "Trip.ov2" go to the map's folder.
        const QString target = (TimEndsWith(name, ".itn") ? ItineraryFolder() : mapFolder) + name;
        if (!CopyToDevice(file, target)) {
            main.ShowHourglass(false);
            myMessageBox(GetText("Messages", "M26",
                                 "An error occurred copying the file to your TomTom!__The file could not be "
                                 "copied to your TomTom.") +
                             QStringLiteral("\r\n") + set + QStringLiteral(".tiz"),
                         MsgBox::IconInformation);
            if (item)
                item->setCheckState(Qt::Unchecked);
            return false;
        }
        // Recorded after the copy succeeded, so InstallWarnings does not add a warning for a POI
        // file that failed to reach the navigator.
        if (TimEndsWith(name, ".ov2"))
            TouristInfoWarnings().AddNew(TouristInfoWarning(name));
        QFile::remove(file);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    return true;
}

void TFormTIM::TabSheet2Show()
{
    // With a token already known, from here or from an install, the search is skipped. A device
    // reached without folders leaves the page empty and disabled.
    if (!lblTomTom.isEmpty()) {
        if (IsReachedWithoutFolders(lblTomTom)) {
            CheckListBox2->clear();
            installed_.clear();
            CheckListBox2->setEnabled(false);
            return;
        }
        CheckListBox2->setEnabled(true);
        // A filled list is kept, so coming back to the page neither reads the navigator again nor
        // loses the ticks.
        if (CheckListBox2->count() > 0)
            return;
    } else {
        lblTomTom = FindNavigator();
        // An empty token leads to a new search the next time the page is shown, so a navigator
        // connected later is still found.
        if (lblTomTom.isEmpty() || IsReachedWithoutFolders(lblTomTom)) {
            CheckListBox2->clear();
            installed_.clear();
            CheckListBox2->setEnabled(false);
            return;
        }
        CheckListBox2->setEnabled(true);
    }
    CheckListBox2->clear();
    installed_.clear();
    ServicesNavigator &nav = *services_.Navigator;
    if (Handheld()) {
        const QStringList folders = nav.PDA_ListFilesInDir(state_.StorageCardPOI, QStringLiteral("[]"))
                                        .split(u';', Qt::SkipEmptyParts);
        for (const QString &folder : folders) {
            const QString path = state_.StorageCardPOI + folder + u'\\';
            const QStringList markers =
                nav.PDA_ListFilesInDir(path, QStringLiteral("tim")).split(u';', Qt::SkipEmptyParts);
            for (const QString &file : markers) {
                if (!TimEndsWith(file, "tim"))
                    continue;
                // Drops the four characters of ".tim" and adds the map: "Paris.tim" in "Europe" is
                // shown as "Paris (Europe)".
                AddTimItem(CheckListBox2, file.left(file.size() - 4) + QStringLiteral(" (") + folder + u')');
                // Appended together with the list item, so index n here describes row n of
                // CheckListBox2. Button3Click depends on this pairing.
                installed_.append({file, path});
            }
        }
        return;
    }
    const QString root = Local(lblTomTom + u'\\');
    if (root.isEmpty())
        return;
    for (const QFileInfo &folder : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Linked folders are passed over, and linked markers below as well, so the list shows sets
        // that really lie on the drive.
        if (folder.isSymLink())
            continue;
        const QStringList markers =
            QDir(folder.filePath())
                .entryList({QStringLiteral("*.tim")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QString &marker : markers) {
            AddTimItem(CheckListBox2,
                       marker.left(marker.size() - 4) + QStringLiteral(" (") + folder.fileName() + u')');
            // Stores the device path and not the local one, because RemoveThisSet maps it with
            // Local() itself.
            installed_.append({marker, lblTomTom + u'\\' + folder.fileName() + u'\\'});
        }
    }
}

void TFormTIM::Button3Click()
{
    // Rows are collected in ascending order before the question is asked; the loop below relies on
    // that order.
    QList<int> checked;
    for (int row = 0; row < CheckListBox2->count(); ++row)
        if (CheckListBox2->item(row)->checkState() == Qt::Checked)
            checked.append(row);
    if (checked.isEmpty()) {
        myMessageBox(GetText("Messages", "M27", "Select the file(s) to delete first!"),
                     MsgBox::IconInformation);
        if (CheckListBox2->isEnabled())
            CheckListBox2->setFocus();
        return;
    }
    // For three rows the parts join to "Are you sure you want to delete these 3 selected files?";
    // a single row has a sentence of its own.
    const QString question =
        checked.size() == 1
            ? GetText("Questions", "Q12", "Are you sure you want to delete the selected file?")
            : GetText("Questions", "Q13A", "Are you sure you want to delete these") + u' ' +
                  QString::number(checked.size()) + u' ' + GetText("Questions", "Q13B", "selected files?");
    if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    services_.MainWindow->ShowHourglass(true);
    // Runs from the last row to the first, so that a removal does not shift the rows still to
    // come. With rows 1 and 3 checked, 3 goes first and 1 keeps its number; the other way round,
    // row 3 would have become row 2.
    for (qsizetype i = checked.size() - 1; i >= 0; --i) {
        const int row = checked[i];
        if (row < installed_.size())
            RemoveThisSet(installed_[row].folder, installed_[row].marker, ProgressBar2);
        // takeItem hands the item over to the caller, hence the delete. The entry in installed_
        // goes with it to keep both lists aligned.
        delete CheckListBox2->takeItem(row);
        if (row < installed_.size())
            installed_.removeAt(row);
    }
    services_.MainWindow->ShowHourglass(false);
}

void TFormTIM::RemoveThisSet(const QString &mapFolder, const QString &marker, QProgressBar *bar)
{
    // Accepts the folder with or without its closing backslash, as the names are appended
    // directly.
    const QString folder = mapFolder.endsWith(u'\\') ? mapFolder : mapFolder + u'\\';
    QByteArray bytes;
    const QString local = PadDocCaption + marker;
    if (Handheld()) {
        // The marker's name is checked before the retrieval because it also forms the local path
        // the file is written to. If reading fails, bytes stays empty.
        if (IsSafeEntryName(marker) && services_.Navigator->PDA_RetrieveFile(folder + marker, local))
            platform::ReadSmallFile(local, kTouristInfoMarkerLimit, &bytes);
    } else {
        const QString there = Local(folder + marker);
        if (!there.isEmpty() && !QFileInfo(there).isSymLink() && QFileInfo(there).isFile())
            platform::ReadSmallFile(there, kTouristInfoMarkerLimit, &bytes);
    }
    // Only plain names of this map or itinerary folder are ever deleted.
    const QStringList names = ParseTouristInfoMarker(bytes);
    bar->setRange(0, int(names.size()));
    bar->setValue(0);
    bar->show();
    {
        ProcessMessagesPause pause;
        for (const QString &name : names) {
            QCoreApplication::processEvents();
            // Mirrors CopySetFiles: routes are deleted from the routes folder, everything else
            // from the map's folder.
            DeleteOnDevice((TimEndsWith(name, ".itn") ? ItineraryFolder() : folder) + name);
            bar->setValue(bar->value() + 1);
        }
    }
    // The marker goes last. If the removal breaks off earlier, the set is still listed as
    // installed and can be removed again.
    if (IsSafeEntryName(marker))
        DeleteOnDevice(folder + marker);
    // Only the handheld branch made a local copy of the marker; on a drive it was read in place.
    if (Handheld())
        QFile::remove(local);
    bar->hide();
}

void TFormTIM::Button5Click()
{
    // Preview does not touch the navigator: it clears old files, downloads the chosen set, unpacks
    // it and leaves the paths in files_ for the caller.
    services_.Planning->RemoveTIMFiles();
    const QListWidgetItem *item = ListBox1->currentItem();
    if (!item || !item->isSelected()) {
        services_.MainWindow->Beep();
        ListBox1->setFocus();
        return;
    }
    const QString set = item->text();
    services_.MainWindow->ShowHourglass(true);
    if (!Download(set)) {
        services_.MainWindow->ShowHourglass(false);
        myMessageBox(GetText("Strings", "S82", "Cannot download data from internet!"),
                     MsgBox::IconInformation);
        return;
    }
    files_.append(ExtractTouristInfoSet(TouristInfoArchive(set), TouristInfoStaging(set)));
    files_.append(TouristInfoArchive(set));
    // Set only after the set was downloaded and unpacked; the early returns above leave the Tag
    // unchanged and the window open.
    state_.lblTIM.Tag = 2;
    services_.MainWindow->ShowHourglass(false);
    accept();
}

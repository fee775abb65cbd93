/*
 * Shows the POI files that are drawn on the map and lets the user add, reread and remove them, and
 * set how POIs are clustered. A list row holds only an overlay name; the file behind it is looked
 * up by that name when the list is updated. Changes to the overlays raise tags in the shared state
 * object. The cluster settings stay in the controls while the dialog is open and are written when
 * it closes, which is what lets Reset go back to the stored values.
 */
#include "FormPOIsDisplay.h"

#include "POIsOnMap.h"

#include "Services.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FileFormats.h"
#include "FormInTaal.h"
#include "IconRowDelegate.h"
#include "Language.h"
#include "OverlayFiles.h"
#include "PlaceChild.h"
#include "Settings.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QString kDisplayMain = QStringLiteral("Main");

int DisplaySetting(const char *key, int defaultValue)
{
    return GetMyProfileInt(kDisplayMain, QLatin1String(key), defaultValue);
}

} // namespace

// Whether the dialog was opened from the preferences is fixed here once, from the state at that
// moment. The controls are filled before their signals are connected, so filling them does not
// count as a change by the user.
TFormPOIsDisplay::TFormPOIsDisplay(FormVexaState &state, Services &services, Reader readPoiFile,
                                   QCheckBox *preferencesSwitch, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), read_(std::move(readPoiFile)),
      preferencesSwitch_(preferencesSwitch), fromPreferences_(state.BezigMetVoorkeuren == 1)
{
    setObjectName(QStringLiteral("FormPOIsDisplay"));
    setWindowTitle(QStringLiteral("Display POI files"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(370, 397);

    auto *label = PlaceLabel(this, "Label1", QStringLiteral("Always &display POI files on map:"), 8, 8, 354);
    ListBox1 = PlaceChild<QListWidget>(this, "ListBox1", 8, 28, 260, 190);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    label->setBuddy(ListBox1);
    UseIconRows(ListBox1, DeviceFileIcon(1));
    ListBox1->installEventFilter(this);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("&Add..."), 276, 28, 86, 25);
    Button4 = PlaceCaptioned<QPushButton>(this, "Button4", QStringLiteral("&Update"), 276, 60, 86, 25);
    Button3 = PlaceCaptioned<QPushButton>(this, "Button3", QStringLiteral("&Remove"), 276, 92, 86, 25);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("Close"), 276, 193, 86, 25);
    auto *bevel = PlaceChild<QFrame>(this, "Bevel1", 8, 228, 354, 2);
    bevel->setFrameShape(QFrame::HLine);
    CheckBox25 = PlaceCaptioned<QCheckBox>(
        this, "CheckBox25", QStringLiteral("Always &display POI files on map"), 8, 240, 354, 20);
    CheckBox1 = PlaceCaptioned<QCheckBox>(
        this, "CheckBox1", QStringLiteral("&Cluster POIs for better performance"), 8, 266, 354, 20);
    CheckBox2 = PlaceCaptioned<QCheckBox>(this, "CheckBox2", QStringLiteral("&Make clusters visible"), 24,
                                          292, 338, 20);
    auto *density = PlaceLabel(this, "Label2", QStringLiteral("&Density:"), 24, 322, 80);
    ScrollBar1 = PlaceChild<QScrollBar>(this, "ScrollBar1", 110, 320, 252, 17);
    ScrollBar1->setOrientation(Qt::Horizontal);
    ScrollBar1->setRange(1, 15);
    ScrollBar1->setPageStep(1);
    density->setBuddy(ScrollBar1);
    Button5 = PlaceCaptioned<QPushButton>(this, "Button5", QStringLiteral("R&eset"), 196, 360, 80, 25);
    Button6 = PlaceCaptioned<QPushButton>(this, "Button6", QStringLiteral("De&fault"), 282, 360, 80, 25);
    Button1->setDefault(true);

    services_.MainWindow->ShowHourglass(true);
    FormInTaal(this, false);
    LoadClusterSettings();
    for (const QString &name : ReadOverlayNameList(UserPoiOverlayList()))
        ListBox1->addItem(name);
    // The preferences switch goes before the stored option, as it may hold a choice that is not
    // yet stored. Without a stored option the box starts ticked.
    if (fromPreferences_ && preferencesSwitch_)
        CheckBox25->setChecked(preferencesSwitch_->isChecked());
    else
        CheckBox25->setChecked(
            GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MPOIsDisplay"), 1) == 1);
    CheckBox25->setText(
        GetText(QStringLiteral("FormOptions"), QStringLiteral("CheckBox25"), CheckBox25->text()));
    Button3->setEnabled(false);
    services_.MainWindow->ShowHourglass(false);

    connect(Button1, &QPushButton::clicked, this, &TFormPOIsDisplay::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormPOIsDisplay::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormPOIsDisplay::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormPOIsDisplay::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormPOIsDisplay::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFormPOIsDisplay::Button6Click);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this,
            [this] { Button3->setEnabled(!ListBox1->selectedItems().isEmpty()); });
    // Clusters can only be made visible while clustering is on, so the second box follows the
    // first. Its own tick is kept while it is disabled.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        CheckBox2->setEnabled(on);
        OverlaysChanged();
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { OverlaysChanged(); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { OverlaysChanged(); });
    connect(CheckBox25, &QCheckBox::toggled, this, [this](bool on) {
        OverlaysChanged();
        if (fromPreferences_ && preferencesSwitch_)
            preferencesSwitch_->setChecked(on);
    });
    // Puts the middle of the dialog on the middle of its parent. With a size of 370 by 397 the
    // dialog's own centre is (184, 198), so a parent centred at (800, 500) gives the top left
    // corner (616, 302).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

QStringList TFormPOIsDisplay::Names() const
{
    QStringList names;
    for (int row = 0; row < ListBox1->count(); ++row)
        names << ListBox1->item(row)->text();
    return names;
}

void TFormPOIsDisplay::OverlaysChanged()
{
    state_.lblOverlaysChanged.Tag = 1;
}

// Used on opening and by Reset. The scroll bar limits the density to its range of 1 to 15, so a
// stored 20 becomes 15, and 15 is what closing then writes.
void TFormPOIsDisplay::LoadClusterSettings()
{
    // Loading must not mark the overlays as changed. With the signals blocked the toggle handler
    // does not run either, so CheckBox2 has to be enabled or disabled here by hand.
    const QSignalBlocker one(CheckBox1), two(CheckBox2), bar(ScrollBar1);
    CheckBox1->setChecked(DisplaySetting("UseClusters", 1) == 1);
    CheckBox2->setChecked(DisplaySetting("ShowClusters", 0) == 1);
    CheckBox2->setEnabled(CheckBox1->isChecked());
    ScrollBar1->setValue(DisplaySetting("ClusterDensity", 8));
}

// Insert and Delete in the list act as the Add and Remove buttons. Returning true keeps the key
// from the list itself. Delete gets here even when Button3 is disabled, so Button3Click checks the
// selection itself.
bool TFormPOIsDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert) {
            Button2Click();
            return true;
        }
        if (key == Qt::Key_Delete) {
            Button3Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPOIsDisplay::Button2Click()
{
    FileDialogRequest request;
    request.filter = GetText(
        "strings", "S28__",
        "Vexa POI Files|*.vxp|TomTom POI Files|*.ov2|Garmin POI Files|*.gpi|All Files|*.vxp;*.ov2;*.gpi");
    // The index counts the filter's entries from 1: 1 is *.vxp, 2 is *.ov2 and 3 is *.gpi. It
    // serves only until a choice has been stored under IndexPOI.
    const int fallback =
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("VexaFileTypeDefault"), 1) == 1
            ? 1
            : (services_.Navigator->CurrentGarminMode() == 1 ? 3 : 2);
    request.filterIndex = GetMyProfileInt(QStringLiteral("Dialog"), QStringLiteral("IndexPOI"), fallback);
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    // Stored before the file is looked at, so the chosen filter is remembered even when the file
    // is then refused.
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("IndexPOI"),
                         QString::number(answer.filterIndex));
    const QString file = answer.path();
    const QString ending = file.right(4).toLower();
    // Whether the file can be read at all the reading says, with the reason.
    if (!IsPoiListEnding(ending))
        return;
    const QString name = PoiOverlayName(file);
    // A name that is already listed, whatever its case, gets no second row: its row is selected
    // and the update runs over the whole list.
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->text().compare(name, Qt::CaseInsensitive) == 0) {
            ListBox1->setCurrentRow(row);
            Button4Click();
            return;
        }
    }
    const QString read = read_(file, true);
    if (read.isEmpty())
        return;
    // The name returned by the reading, not the one worked out above, becomes the row and the key
    // of the source path, so Button4Click finds the path again by the row's text.
    ListBox1->addItem(read);
    SetPoiFileSource(read, QFileInfo(file).absoluteFilePath());
}

void TFormPOIsDisplay::Button4Click()
{
    for (const QString &name : Names()) {
        // A name without a recorded source is passed over silently. A recorded file that has gone
        // is reported, and the loop goes on with the next name.
        const QString path = PoiFileSource(name);
        if (path.isEmpty())
            continue;
        if (QFileInfo(path).isFile()) {
            read_(path, false);
            continue;
        }
        myMessageBox(GetText("Messages", "M7A", "The file") + QStringLiteral("\r\n\r\n\"") + path +
                         QStringLiteral("\"\r\n\r\n") + GetText("Messages", "M7B", "cannot be found."),
                     MsgBox::IconInformation);
    }
}

void TFormPOIsDisplay::Button3Click()
{
    QListWidgetItem *row = ListBox1->currentItem();
    // A list can have a current row that is not selected, as after clearSelection below, so both
    // are checked.
    if (!row || !row->isSelected())
        return;
    if (myMessageBox(
            GetText("Questions", "Q3_", "Are you sure you want to remove the selected points of interest?"),
            MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    services_.MainWindow->ShowHourglass(true);
    // The name is needed here, so this comes before the row is deleted. takeItem hands the item
    // over to the caller, which must delete it.
    RemovePoiFileFromMaps(row->text());
    delete ListBox1->takeItem(ListBox1->row(row));
    // Taking a row out can make a neighbour current and selected. Clearing that keeps a second
    // Delete from offering a row the user did not pick.
    ListBox1->clearSelection();
    state_.lblOptionsChanged.Tag = 1;
    state_.lblOverlaysChanged.Tag = 1;
    Button3->setEnabled(false);
    services_.MainWindow->ShowHourglass(false);
}

void TFormPOIsDisplay::Button1Click()
{
    // When opened from the preferences the option is not written here: each toggle has already
    // been passed on to the preferences switch.
    if (!fromPreferences_)
        WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MPOIsDisplay"),
                             CheckBox25->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    accept();
}

// The stored values are still those from before the dialog's changes, since done() writes them
// only on closing. CheckBox25 is not part of the reset.
void TFormPOIsDisplay::Button5Click()
{
    OverlaysChanged();
    LoadClusterSettings();
}

void TFormPOIsDisplay::Button6Click()
{
    OverlaysChanged();
    // As the toggle handler of CheckBox1 is blocked, CheckBox2 is enabled by hand below.
    // CheckBox25 is not blocked, so a change of it still reaches the preferences switch.
    const QSignalBlocker one(CheckBox1), two(CheckBox2), bar(ScrollBar1);
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    CheckBox2->setEnabled(true);
    ScrollBar1->setValue(8);
    CheckBox25->setChecked(true);
}

// Close, Escape and the title bar's close button all end here, so the cluster settings are stored
// whichever way the dialog is closed; there is no way to cancel them.
void TFormPOIsDisplay::done(int result)
{
    WriteMyProfileString(kDisplayMain, QStringLiteral("UseClusters"),
                         CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteMyProfileString(kDisplayMain, QStringLiteral("ShowClusters"),
                         CheckBox2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteMyProfileString(kDisplayMain, QStringLiteral("ClusterDensity"),
                         QString::number(ScrollBar1->value()));
    QDialog::done(result);
}

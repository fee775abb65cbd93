/*
 * Shows the stored itineraries with their colours and the routes with video, and lets the user
 * add, remove, recolour and tick them. Each itinerary row lives in three places under the same
 * index: names_, colours_ and the tree, which InsertRow, RemoveRow and FillListBoxWithTracks keep
 * in step. Adding, removing and recolouring itineraries takes effect at once. The default colour,
 * the brightness and the display switch are written by Button1Click, while done stores the ticks
 * of the video routes however the dialog ends and passes the change on to the open maps.
 */
#include "FormTracksDisplay.h"

#include "FormAlpinePasses.h"
#include "ItineraryOverlays.h"

#include "BusyScope.h"
#include "FileFormats.h"
#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Language.h"
#include "OverlayFiles.h"
#include "Settings.h"

#include "ColourDialog.h"
#include "FormInTaal.h"
#include "PlaceChild.h"
#include "SafeFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include <stdexcept>

namespace {

// A caption broken into lines at spaces, each line as wide as fits (a word
// wider than the room stands on a line of its own).
QString WrappedCaption(const QString &caption, const QFontMetrics &metrics, int room)
{
    QStringList lines;
    for (const QString &word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = lines.isEmpty() ? word : lines.last() + u' ' + word;
        // The '&' marks the shortcut letter and is not drawn as a character, so it is left out of
        // the measurement but kept in the caption.
        if (!lines.isEmpty() && metrics.horizontalAdvance(QString(longer).remove(u'&')) <= room)
            lines.last() = longer;
        else
            lines << word;
    }
    return lines.join(u'\n');
}

const QString kTracksOptions = QStringLiteral("Options");
const QString kBlack = QStringLiteral("#000000");
// The constructor adds 4 to this width, and eventFilter treats the first 20 pixels of a row as the
// swatch. Change these numbers together.
constexpr int kSwatchColumn = 16;

// A text that is no colour, or that stands for clNone, gives the fallback, so an unusable setting
// does not keep the window from opening.
TColor ColourOf(const QString &web, TColor fallback)
{
    try {
        const TColor c = WebColorToColor(web);
        return c == clNone ? fallback : c;
    } catch (const std::invalid_argument &) {
        return fallback;
    }
}

QIcon Swatch(TColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QtColour(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    // With a pen one pixel wide, drawRect covers one pixel more than the given size, so 15 by 15
    // puts the border exactly on the edge of the 16 by 16 picture. The grey line keeps a white
    // swatch visible on a white list.
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

void FillPanel(QLabel *panel, TColor colour)
{
    // A label does not paint its own background by default; without this call the palette colour
    // set below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QtColour(colour));
    panel->setPalette(palette);
}


// The opening line of both failure messages in Button2Click: the folder that cannot be made and
// the files that cannot be read.
QString M47()
{
    return GetText(QStringLiteral("Messages"), QStringLiteral("M47"),
                   QStringLiteral("An error has occurred trying to open the file:"));
}

} // namespace

TFormTracksDisplay::TFormTracksDisplay(FormVexaState &state, Services &services, int page,
                                       QCheckBox *preferencesSwitch, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), preferencesSwitch_(preferencesSwitch),
      fromPreferences_(state.BezigMetVoorkeuren == 1)
{
    setObjectName(QStringLiteral("FormTracksDisplay"));
    setWindowTitle(QStringLiteral("Display routes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    PageControl1 = PlaceChild<QTabWidget>(this, "PageControl1", 8, 8, 394, 380);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("&Itineraries on map"));
    PageControl1->addTab(TabSheet2, QStringLiteral("&Routes with video"));

    // --- Itineraries
    lvwRoutes = PlaceChild<QTreeWidget>(TabSheet1, "lvwRoutes", 8, 8, 260, 250);
    lvwRoutes->setColumnCount(2);
    lvwRoutes->setHeaderHidden(true);
    lvwRoutes->setRootIsDecorated(false);
    lvwRoutes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwRoutes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwRoutes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwRoutes->setIconSize(QSize(16, 16));
    lvwRoutes->header()->setStretchLastSection(false);
    lvwRoutes->setColumnWidth(0, kSwatchColumn + 4);
    // Without mouse tracking, move events arrive only while a button is held down, and eventFilter
    // could not change the cursor over the swatches.
    lvwRoutes->setMouseTracking(true);
    lvwRoutes->installEventFilter(this);
    // Two filters are needed because key presses arrive at the tree itself and mouse events at its
    // viewport.
    lvwRoutes->viewport()->installEventFilter(this);
    Button2 = PlaceCaptioned<QPushButton>(TabSheet1, "Button2", QStringLiteral("&Add..."), 276, 8, 100, 25);
    Button3 = PlaceCaptioned<QPushButton>(TabSheet1, "Button3", QStringLiteral("Re&move"), 276, 40, 100, 25);
    Button5 = PlaceCaptioned<QPushButton>(TabSheet1, "Button5", QStringLiteral("Searc&h"), 276, 72, 100, 25);
    Button7 = PlaceCaptioned<QPushButton>(TabSheet1, "Button7", QStringLiteral("&Color..."), 276, 104, 100, 25);
    Button4 = PlaceCaptioned<QPushButton>(TabSheet1, "Button4", QStringLiteral("&Alpine passes"), 276, 136, 100, 25);
    auto *brightness = PlaceLabel(TabSheet1, "Label1", QStringLiteral("&Brightness of colors:"), 8, 268, 150);
    ScrollBarColor = PlaceChild<QScrollBar>(TabSheet1, "ScrollBarColor", 160, 266, 150, 17);
    ScrollBarColor->setOrientation(Qt::Horizontal);
    ScrollBarColor->setRange(5, 10);
    ScrollBarColor->setPageStep(1);
    brightness->setBuddy(ScrollBarColor);
    auto *defaultLabel = PlaceLabel(TabSheet1, "Label2", QStringLiteral("&Default color:"), 8, 296, 150);
    PanelColor = PlaceChild<QLabel>(TabSheet1, "PanelColor", 160, 292, 110, 25);
    PanelColor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Button6 = PlaceCaptioned<QPushButton>(TabSheet1, "Button6", QStringLiteral("..."), 276, 292, 34, 25);
    defaultLabel->setBuddy(Button6);
    CheckBox34 = PlaceCaptioned<QCheckBox>(TabSheet1, "CheckBox34",
                                           QStringLiteral("A&lways display itinerary files on map"), 8, 326, 370, 20);

    // --- Routes with video
    auto *videoLabel = PlaceLabel(TabSheet2, "Label3",
                                  QStringLiteral("&Select the itineraries to be displayed on the map:"), 8, 8, 370);
    CheckListBox1 = PlaceChild<QListWidget>(TabSheet2, "CheckListBox1", 8, 28, 370, 318);
    videoLabel->setBuddy(CheckListBox1);

    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("Close"), 327, 396, 75, 25);
    setFixedSize(410, 429);

    FormInTaal(this, false);

    // When opened from the preferences, the switch there holds the current choice, possibly not
    // stored yet, so it goes before the setting. The connection made further down copies each
    // change back to it.
    if (fromPreferences_ && preferencesSwitch_)
        CheckBox34->setChecked(preferencesSwitch_->isChecked());
    else
        CheckBox34->setChecked(GetMyProfileInt(kTracksOptions, QStringLiteral("MTracksDisplay"), 1) == 1);
    // This caption comes from the texts of FormOptions, after FormInTaal has run; the caption
    // present by then is the fallback.
    CheckBox34->setText(GetText(QStringLiteral("FormOptions"), QStringLiteral("CheckBox34"), CheckBox34->text()));
    Button3->setEnabled(false);
    Button5->setEnabled(false);
    Button7->setEnabled(false);

    // The alpine passes as the main window's item names and offers them.
    const auto *passes = qobject_cast<QAction *>(services_.MainWindow->Component(QStringLiteral("M_Extra_Overlays_Passes")));
    if (passes)
        Button4->setText(passes->text());
    // Without the menu item, or with a hidden one, the button stays visible but cannot be pressed.
    Button4->setEnabled(passes && passes->isVisible());
    if (Button4->fontMetrics().horizontalAdvance(Button4->text()) > Button4->width() - 5) {
        Button4->setText(WrappedCaption(Button4->text(), Button4->fontMetrics(), Button4->width() - 5));
        const int lines = int(Button4->text().count(u'\n')) + 1;
        // The button grows with its caption but is at least 40 high. At a line spacing of 15, two
        // lines need 2 * 15 + 10 = 40 and three lines need 55.
        Button4->resize(Button4->width(), qMax(40, lines * Button4->fontMetrics().lineSpacing() + 10));
    }

    // The default colour and the brightness must be known before FillListBoxWithTracks, because
    // SwatchColour uses both for every row it draws.
    default_ = ColourOf(GetMyProfileString(kTracksOptions, QStringLiteral("TracksColor"), kBlack), 0);
    // A stored value outside 5..10 puts the bar at its nearest end.
    ScrollBarColor->setValue(GetMyProfileInt(kTracksOptions, QStringLiteral("TracksBrightness"), 5));
    ShowPanelColour();

    FillListBoxWithTracks();
    PageControl1->setCurrentIndex(page == 1 ? 1 : 0);

    // The signals are connected after the starting values are set, so filling the window does not
    // run the handlers.
    connect(Button1, &QPushButton::clicked, this, &TFormTracksDisplay::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormTracksDisplay::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormTracksDisplay::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormTracksDisplay::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormTracksDisplay::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFormTracksDisplay::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TFormTracksDisplay::Button7Click);
    connect(ScrollBarColor, &QScrollBar::valueChanged, this, &TFormTracksDisplay::ScrollBarColorChange);
    connect(lvwRoutes, &QTreeWidget::itemSelectionChanged, this, &TFormTracksDisplay::lvwRoutesSelectItem);
    connect(CheckBox34, &QCheckBox::toggled, this, [this](bool on) {
        if (fromPreferences_ && preferencesSwitch_)
            preferencesSwitch_->setChecked(on);
    });
    // Centres the window on its parent. The middle of 410 by 429 is at (204, 214), so a parent
    // centred at (800, 600) puts the top left corner at (596, 386).
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

// The brightness is applied only to what is drawn. colours_ and default_ keep the plain colours,
// so moving the bar to and fro loses nothing and the stored colour does not change with it.
TColor TFormTracksDisplay::SwatchColour(int row) const
{
    return SetColorWithBrightness(ColourOf(colours_.value(row), default_), ScrollBarColor->value());
}

void TFormTracksDisplay::ShowPanelColour()
{
    FillPanel(PanelColor, SetColorWithBrightness(default_, ScrollBarColor->value()));
}

// The index must lie between 0 and the number of rows. Name and colour go into their lists first,
// because SwatchColour reads the colour back by index.
void TFormTracksDisplay::InsertRow(int index, const QString &name, const QString &colour)
{
    names_.insert(index, name);
    colours_.insert(index, colour);
    auto *row = new QTreeWidgetItem;
    row->setText(1, name);
    lvwRoutes->insertTopLevelItem(index, row);
    row->setIcon(0, Swatch(SwatchColour(index)));
}

void TFormTracksDisplay::RemoveRow(int index)
{
    names_.removeAt(index);
    colours_.removeAt(index);
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    delete lvwRoutes->takeTopLevelItem(index);
}

// Rebuilds both lists from what is stored. The selection is lost with the old rows, so the buttons
// that need one are switched off first.
void TFormTracksDisplay::FillListBoxWithTracks()
{
    platform::MakeFolder(OverlayTracksFolder(), platform::NewFile::Private);
    Button3->setEnabled(false);
    Button5->setEnabled(false);
    Button7->setEnabled(false);
    lvwRoutes->clear();
    names_.clear();
    colours_.clear();
    const QString fallback = GetMyProfileString(kTracksOptions, QStringLiteral("TracksColor"), kBlack);
    const QStringList names = ListedItineraries();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(names.size());
    for (const QString &name : names) {
        names_ << name;
        colours_ << ItineraryColour(name, fallback);
        auto *row = new QTreeWidgetItem;
        row->setText(1, name);
        // The row just added is the last one, so its index is the size less one: 0 for the first
        // name. Its colour must already be in colours_ at this point.
        row->setIcon(0, Swatch(SwatchColour(int(names_.size()) - 1)));
        rows << row;
    }
    lvwRoutes->addTopLevelItems(rows);
    // Measures the position of the last row, so it can run only after the rows are in the tree.
    RightScrollBar();

    // Routes with video, sorted.
    CheckListBox1->clear();
    QList<VideoRoute> routes = VideoRoutes(state_, services_);
    // Sorting ignores case, so "alps" comes before "Bern".
    std::sort(routes.begin(), routes.end(), [](const VideoRoute &a, const VideoRoute &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    for (const VideoRoute &route : std::as_const(routes)) {
        auto *item = new QListWidgetItem(route.name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(route.shown ? Qt::Checked : Qt::Unchecked);
    }
}

// Fits the name column to the room left beside the swatches and, if the rows do not fit, the
// scroll bar. For a list 260 wide that is 260 - 20 - 4 = 236, or 219 with a bar of 17. It has to
// be called again whenever rows come or go.
void TFormTracksDisplay::RightScrollBar()
{
    const int count = lvwRoutes->topLevelItemCount();
    const bool scrolls = count > 0 &&
                         lvwRoutes->visualItemRect(lvwRoutes->topLevelItem(count - 1)).top() + 16 >
                             lvwRoutes->viewport()->height();
    const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    lvwRoutes->setColumnWidth(1, lvwRoutes->width() - bar - 20 - 4);
    // eventFilter reads this to know whether the rows fill the whole height of the list.
    lvwRoutes->setProperty("Tag", scrolls ? 1 : 0);
}

// The rows come in ascending order, whatever order they were selected in. Button3Click depends on
// this when it removes from the bottom up.
QList<int> TFormTracksDisplay::SelectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < lvwRoutes->topLevelItemCount(); ++i) {
        if (lvwRoutes->topLevelItem(i)->isSelected())
            rows << i;
    }
    return rows;
}

void TFormTracksDisplay::lvwRoutesSelectItem()
{
    const qsizetype selected = SelectedRows().size();
    Button3->setEnabled(selected > 0);
    Button7->setEnabled(selected > 0);
    // Searching needs exactly one itinerary and a visible map to show it on, whereas removing and
    // colouring work on any number of rows.
    Button5->setEnabled(selected == 1 && state_.PageControl1.Visible && state_.CurrentFormMaps);
}

void TFormTracksDisplay::SelectAll()
{
    lvwRoutes->selectAll();
    Button3->setEnabled(lvwRoutes->topLevelItemCount() > 0);
    Button7->setEnabled(lvwRoutes->topLevelItemCount() > 0);
    Button5->setEnabled(false);
}

void TFormTracksDisplay::Button2Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenMany;
    request.filter = GetText(QStringLiteral("Strings"), QStringLiteral("S28__+"), QString(), false);
    if (request.filter.isEmpty())
        request.filter = FileDialogFilter(FileDialogKind::AddRoutes);
    request.caption = Text2Garmin(GetText(QStringLiteral("Strings"), QStringLiteral("S7"), QStringLiteral("Open File")), false);
    request.folder = MyDialogPath;
    // This number counts only until a filter choice has been stored under IndexAdd2. It is 1 when
    // VexaFileTypeDefault is 1; otherwise it is 3 with a CurrentGarminMode other than 0, and 2
    // with 0.
    int fallbackIndex = 1;
    if (GetMyProfileInt(kTracksOptions, QStringLiteral("VexaFileTypeDefault"), 1) != 1)
        fallbackIndex = services_.Navigator->CurrentGarminMode() != 0 ? 3 : 2;
    request.filterIndex = GetMyProfileInt(QStringLiteral("Dialog"), QStringLiteral("IndexAdd2"), fallbackIndex);
    const FileDialogAnswer answer = ShowFileDialog(request);
    // Leaving the file dialog without a choice returns before the change flags are set, so nothing
    // counts as changed.
    if (!answer.chosen())
        return;

    if (!platform::MakeFolder(OverlayTracksFolder(), platform::NewFile::Private)) {
        myMessageBox(M47() + QStringLiteral("\r\n") + answer.path(), MsgBox::IconInformation);
        return;
    }

    QStringList failed;
    {
        // The objects in this block are released in reverse order at its end, before the message
        // about failed files opens, so the window is enabled again by then.
        BusyScope hourglass(*services_.MainWindow);
        // The window is back on on every way out.
        struct Disabled
        {
            QWidget *window;
            explicit Disabled(QWidget *w) : window(w) { window->setEnabled(false); }
            ~Disabled() { window->setEnabled(true); }
        } disabled(this);
        BusyMessageScope busy(state_, *services_.MainWindow);
        ItineraryAdder adder(state_, services_);
        // The callback holds a reference to answer, which is declared outside this block and
        // therefore outlives the adder.
        adder.afterRead = [&answer] {
            WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("IndexAdd2"),
                                 QString::number(answer.filterIndex));
        };
        adder.added = [this](const AddedItinerary &itinerary) {
            // A name the list hides (a server's prefix) gets no row.
            int row = int(names_.indexOf(itinerary.name));
            // An itinerary that already has a row gets no second one; its row and colour stay as
            // they are.
            if (row < 0 && IsListedOverlayTrack(itinerary.name)) {
                row = 0;
                // Finds the place that keeps the list in order regardless of case: "bern" added to
                // "Alps" and "Dolomites" stops at row 1.
                while (row < names_.size() && names_[row].compare(itinerary.name, Qt::CaseInsensitive) < 0)
                    ++row;
                InsertRow(row, itinerary.name, GetMyProfileString(kTracksOptions, QStringLiteral("TracksColor"), kBlack));
                lvwRoutes->clearSelection();
                QTreeWidgetItem *item = lvwRoutes->topLevelItem(row);
                item->setSelected(true);
                // NoUpdate moves the current row without touching the selection made just above.
                // As each new row clears the selection first, the last one added ends up selected.
                lvwRoutes->setCurrentItem(item, 1, QItemSelectionModel::NoUpdate);
                lvwRoutes->scrollToItem(item);
            }
            RightScrollBar();
        };
        failed = adder.Add(answer.paths);
    }
    if (!failed.isEmpty()) {
        QString text = M47() + QStringLiteral("\r\n");
        for (const QString &file : std::as_const(failed))
            text += QStringLiteral("\r\n") + file;
        myMessageBox(text, MsgBox::IconInformation);
    }
    // Both flags are set once files were chosen and the folder exists, even if some of the files
    // failed.
    state_.lblOptionsChanged.Tag = 1;
    state_.lblOverlaysChanged.Tag = 1;
    const QList<int> selected = SelectedRows();
    if (!selected.isEmpty())
        lvwRoutes->scrollToItem(lvwRoutes->topLevelItem(selected.first()));
    raise();
    activateWindow();
    lvwRoutes->setFocus();
}

void TFormTracksDisplay::Button3Click()
{
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    const QString question = GetText(QStringLiteral("Questions"), QStringLiteral("Q3____"),
                                     QStringLiteral("Are you sure you want to remove the selected track(s) from the list?"));
    if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    // Removing from the bottom up keeps the remaining indices valid. With rows 1 and 3 selected,
    // taking out row 1 first would turn row 3 into row 2.
    for (auto row = selected.crbegin(); row != selected.crend(); ++row) {
        // The name must be used before RemoveRow takes it out of names_.
        RemoveItinerary(names_[*row]);
        RemoveRow(*row);
    }
    Button3->setEnabled(false);
    Button5->setEnabled(false);
    Button7->setEnabled(false);
    RightScrollBar();
    state_.lblOptionsChanged.Tag = 1;
    state_.lblOverlaysChanged.Tag = 1;
}

void TFormTracksDisplay::Button7Click()
{
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    // A single row offers its own colour as the starting point. Several rows may differ, so the
    // dialog then starts from the default colour.
    const TColor start = selected.size() == 1 ? ColourOf(colours_[selected.first()], default_) : default_;
    if (const std::optional<QColor> chosen = AskColour(QtColour(start))) {
        const QString web = ColorToWebColor(FromQtColour(*chosen)).toLower();
        for (const int row : selected) {
            colours_[row] = web;
            // A name that cannot be a settings key keeps the default colour
            // next time; this time it shows the choice.
            SetItineraryColour(names_[row], web);
            lvwRoutes->topLevelItem(row)->setIcon(0, Swatch(SwatchColour(row)));
        }
    }
    lvwRoutes->setFocus();
}

// The new default is kept in memory and shown in the panel; the setting itself is written by
// Button1Click.
void TFormTracksDisplay::Button6Click()
{
    if (const std::optional<QColor> chosen = AskColour(QtColour(default_))) {
        default_ = FromQtColour(*chosen);
        ShowPanelColour();
    }
}

// Each swatch is worked out anew from its plain colour, not from the picture shown before, so the
// steps of the bar do not add up.
void TFormTracksDisplay::ScrollBarColorChange()
{
    ShowPanelColour();
    for (int row = 0; row < lvwRoutes->topLevelItemCount(); ++row)
        lvwRoutes->topLevelItem(row)->setIcon(0, Swatch(SwatchColour(row)));
}

void TFormTracksDisplay::Button5Click()
{
    const QList<int> selected = SelectedRows();
    if (selected.size() != 1 || !state_.CurrentFormMaps)
        return;
    const std::optional<OverlayTrack> track = ReadOverlayTrack(OverlayTrackFile(names_[selected.first()]));
    if (!track)
        return;
    QString points = track->points;
    // The track separates its points with '*', while the page gets them separated by commas: "a*b"
    // is sent as "a,b" behind the action's name, all in one field.
    points.replace(u'*', u',');
    services_.MapPage->SetPageField(state_.CurrentFormMaps, QStringLiteral("thisaction"),
                                    QStringLiteral("displayRoute_") + points);
}

void TFormTracksDisplay::Button4Click()
{
    // The result is copied out because the dialog is destroyed at the end of the block. The lists
    // are filled again only after a change, since that drops the selection.
    bool changed = false;
    {
        TFormAlpinePasses passes(state_, services_, true, this);
        CurrentDialogSeam()->execModal(&passes, passes.objectName());
        changed = passes.RoutesChanged();
    }
    if (changed)
        FillListBoxWithTracks();
}

void TFormTracksDisplay::keyPressEvent(QKeyEvent *event)
{
    // Esc is Close, with what it stores.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would answer Escape with reject, which ends in done but does not write the
        // settings stored by Button1Click.
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true keeps a handled key from the tree. Mouse events are passed on, so the tree still
// does its own work with them. The modifiers must match exactly: Shift with Delete, for example,
// is left to the tree.
bool TFormTracksDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvwRoutes && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            SelectAll();
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Delete) {
            Button3Click();
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && key->key() == Qt::Key_Insert) {
            Button2Click();
            return true;
        }
    } else if (watched == lvwRoutes->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A click on the swatches chooses the colour of the selected rows.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The press before this release has already selected the row under the mouse, so the
        // colour chosen applies to that row as well.
        if (mouse->button() == Qt::LeftButton && mouse->position().x() < 20 && !SelectedRows().isEmpty())
            Button7Click();
    } else if (watched == lvwRoutes->viewport() && event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The hand appears only over rows. A list that scrolls is full of them, so the height is
        // not tested; otherwise 17 pixels are counted for each row, which makes 3 rows reach down
        // to 51.
        const bool onSwatches = mouse->position().x() < 20 &&
                                (lvwRoutes->property("Tag").toInt() == 1 ||
                                 mouse->position().y() <= 17 * lvwRoutes->topLevelItemCount());
        lvwRoutes->viewport()->setCursor(onSwatches ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    return QDialog::eventFilter(watched, event);
}

void TFormTracksDisplay::Button1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PageControl1->setEnabled(false);
    Button1->setEnabled(false);
    // When opened from the preferences, the choice has already been copied to the switch there and
    // is not written here.
    if (!fromPreferences_)
        WriteMyProfileString(kTracksOptions, QStringLiteral("MTracksDisplay"),
                             CheckBox34->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The colour is stored without the brightness, which has its own setting; otherwise it would
    // be applied a second time at the next opening.
    WriteMyProfileString(kTracksOptions, QStringLiteral("TracksColor"), ColorToWebColor(default_));
    WriteMyProfileString(kTracksOptions, QStringLiteral("TracksBrightness"), QString::number(ScrollBarColor->value()));
    QApplication::restoreOverrideCursor();
    accept();
}

// Passes on every route in the list, ticked or not, so that a removed tick is stored too. The
// leading :: selects the free function, since the plain name would find this method.
void TFormTracksDisplay::UpdateVideoRoutes()
{
    QList<VideoRoute> routes;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        routes << VideoRoute{CheckListBox1->item(i)->text(), CheckListBox1->item(i)->checkState() == Qt::Checked};
    ::UpdateVideoRoutes(routes);
}

// Both accept and reject end here, and closing the window by its close box does so through reject.
// The video ticks are therefore stored on each of these ways out, and closed_ keeps the work from
// being done twice.
void TFormTracksDisplay::done(int result)
{
    if (!closed_) {
        closed_ = true;
        UpdateVideoRoutes();
        // Each open map gets Tag 1, or 0 when the window came from the preferences; in that case
        // the repaint below is left out as well. Pages without a form are passed over.
        for (const TTabSheet &sheet : std::as_const(state_.PageControl1.Pages)) {
            if (sheet.Form)
                sheet.Form->lblPermanentRoutes.Tag = fromPreferences_ ? 0 : 1;
        }
        if (!fromPreferences_ && state_.PageControl1.Visible)
            services_.MapPage->repaintPermanentRoutes();
    }
    QDialog::done(result);
}

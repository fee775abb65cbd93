/*
 * Lets the user pick POI sets through a chain of lists, from catalogue to map, group and set, and
 * records the ticks for an installation on a TomTom. Each of the first three choices empties the
 * lists after it and refills the next from MemoXMLContent. A set's tick goes into the store of
 * chosen sets, from which TotaleLijstWeergeven rebuilds the complete selection. Rows with the same
 * number belong together in CheckListBox1, ListBox6 and sets_, and likewise in CheckListBox2 and
 * ListBox4. A change of row starts a step, so code that moves such a row itself blocks the list's
 * signals and calls the step directly.
 */
#include "FormInstallPOI.h"

#include "CatalogueLists.h"
#include "ChosenSets.h"
#include "SiteLogins.h"

#include "FormVexaState.h"
#include "Services.h"

#include "DeviceWording.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "IconRowDelegate.h"
#include "Language.h"
#include "PlaceChild.h"
#include "PlainText.h"
#include "QtDialogSeam.h"
#include "Settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString kSettings = QStringLiteral("InstallPOI");
// Separates the visible text from the set's section in the rows of ListBox4. An ordinary space
// could not do this, as descriptions may contain spaces.
constexpr QChar kNoBreakSpace(0x00A0);

// The information text; at the opening its default adds why logins matter.
QString InformationText(bool opening)
{
    const QString text =
        QStringLiteral("For some sites you need a user name and a password.__For those sites, if "
                       "you did not subscribe yet, go there first (click 'Open site...') and "
                       "register.____When you are finished, click 'Enter user name and password'.");
    return GetText("Strings", "S57", opening ? text + QStringLiteral(" (Necessary for downloads.)") : text);
}

// The 16 x 16 pictures of the catalogue, map and group lists.
QPixmap ChooserIcon(int which)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined pixels; without this fill, rubbish would show around the
    // drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (which == 0) { // a catalogue: a page with lines
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        // The half-pixel offsets put the one-pixel outline exactly on whole pixels, so
        // antialiasing does not blur it.
        p.drawRect(QRectF(2.5, 0.5, 11, 15));
        for (int y = 4; y <= 12; y += 3)
            p.drawLine(QPointF(5, y), QPointF(11, y));
    } else if (which == 1) { // a map: three folded panels
        const QColor panels[] = {QColor(120, 180, 90), QColor(230, 210, 120), QColor(120, 170, 220)};
        // The panels start at 1, 6 and 11 and are 5 wide, which ends at 16, the edge of the
        // picture. The middle one sits 2 lower and so looks folded.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(1 + i * 5, i % 2 ? 3 : 1, 5, 12), panels[i]);
    } else { // a group: stacked cards
        p.setPen(QColor(70, 70, 140));
        // Drawn from the back card (i = 2) to the front one (i = 0), so that each card covers part
        // of the one behind it.
        for (int i = 2; i >= 0; --i) {
            p.setBrush(QColor(160 + i * 30, 170 + i * 25, 230));
            p.drawRect(QRectF(1.5 + i * 2, 1.5 + i * 3, 10, 8));
        }
    }
    return pixmap;
}

// The height is that of the list alone, which starts 18 below the label: top 106 and height 170
// end at 294, just above the sets panel at 300.
QListWidget *PlaceList(QWidget *parent, const char *name, const char *labelName, const QString &caption,
                       int left, int top, int width, int height)
{
    auto *label = PlaceLabel(parent, labelName, caption, left, top, width);
    auto *list = PlaceChild<QListWidget>(parent, name, left, top + 18, width, height);
    label->setBuddy(list);
    return list;
}

// A column of the sets panel: its label above its list.
QListWidget *SplitterColumn(QSplitter *splitter, const char *name, const char *labelName,
                            const QString &caption)
{
    auto *column = new QWidget(splitter);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto *label = new QLabel(caption, column);
    label->setObjectName(QLatin1String(labelName));
    auto *list = new QListWidget(column);
    list->setObjectName(QLatin1String(name));
    label->setBuddy(list);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    // Together with the splitter's ban on collapsing, this keeps a column from being dragged out
    // of sight.
    column->setMinimumWidth(30);
    splitter->addWidget(column);
    return list;
}

// The tick is set before the item belongs to a list, so no itemChanged is sent for it. The list
// that the item is added to becomes its owner.
QListWidgetItem *CheckItem(const QString &text, bool ticked)
{
    auto *item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The text of a complete-selection row up to its first ".ov2" (case
// ignored): the set's description.
QString DescriptionOfRow(const QString &text)
{
    // "Cameras.OV2 (north)" gives "Cameras"; a text without ".ov2" comes back whole.
    const qsizetype ov2 = text.indexOf(QLatin1String(".ov2"), 0, Qt::CaseInsensitive);
    return ov2 < 0 ? text : text.left(ov2);
}

} // namespace

// The hourglass and the busy panel of a step, both gone on every way out.
struct TFormInstallPOI::BusyStep
{
    TFormInstallPOI &form;
    bool catalogue;
    // Only the hourglass and the flag are set here; the panel itself appears with ShowBusy. While
    // catalogueStep_ is on, ListBox1Click refuses another catalogue and done refuses to close the
    // dialog.
    BusyStep(TFormInstallPOI &form, bool catalogue) : form(form), catalogue(catalogue)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (catalogue)
            form.catalogueStep_ = true;
    }
    ~BusyStep()
    {
        form.Panel1->hide();
        form.ProgressBar1->hide();
        if (catalogue)
            form.catalogueStep_ = false;
        QApplication::restoreOverrideCursor();
    }
};

TFormInstallPOI::TFormInstallPOI(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormInstallPOI"));
    setWindowTitle(QStringLiteral("Install POIs onto TomTom"));
    setFixedSize(760, 600);

    // The order matters: tracking copies each control's enabled state and connecting needs the
    // finished lists, so both come after all controls have been made.
    CreateInformationAndSiteButtons();
    CreateChooserLists();
    CreateSetsPanels();
    CreateBottomButtons();
    CreateBusyPanelAndTimer();
    TrackInstallationControls();
    ConnectControls();

    // Opening.
    MaakBasisBestandDLPois();
    TakeOverSitePasswords();
    for (StateControl *button : controls_.PushButtons + controls_.BitmapButtons)
        button->Tag = 0;
    // While this is on, FollowWithFirst does nothing, so the opening restores the remembered
    // choices and does not pick first rows in their place.
    opening_ = true;
    FitInformationText();
    // Centred only after FitInformationText, which may have made the dialog higher.
    Panel1->move((width() - Panel1->width()) / 2, (height() - Panel1->height()) / 2);
    FormInTaal(this, false);
    setWindowTitle(Text2Garmin(windowTitle(), false));
    Button7->setText(Text2Garmin(Button7->text(), false));
    // The caption's width depends on the language, so the label is measured again and the count in
    // Label9 is put 4 pixels to its right.
    Label8->adjustSize();
    Label9->move(Label8->x() + Label8->width() + 4, Label8->y());
    Label7->setText(InformationText(true));
    // No catalogue is chosen yet; ListBox1Click switches these buttons on.
    EnableCatalogueButtons(false);
    // From here on other code can change the Enabled flags in controls_, and the timer started
    // next carries them over to the widgets.
    services_.POIs->RegisterInstallationControls(&controls_);
    Timer1->start();

    FillCatalogues();
    ChooseLastChoices();
    // Runs after the last choices are restored, so that the row of the restored set can be
    // selected in the complete selection.
    TotaleLijstWeergeven(true);
    opening_ = false;
}

// The information panel on top and the row of site and catalogue buttons
// under it.
void TFormInstallPOI::CreateInformationAndSiteButtons()
{
    Panel6 = PlaceChild<QFrame>(this, "Panel6", 8, 8, 744, 60);
    Panel6->setFrameShape(QFrame::StyledPanel);
    Panel6->setAutoFillBackground(true);
    Panel6->setBackgroundRole(QPalette::Base);
    // The catalogue's note of a set shows here.
    Label7 = PlainTextLabel(PlaceLabel(Panel6, "Label7", QString(), 6, 4, 732, 52));
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Each entry holds the address of a member pointer, so the loop below makes the button and
    // stores it in its member in one go.
    struct ButtonPlace
    {
        QPushButton **button;
        const char *name, *caption;
        int left, width;
    } row[] = {
        {&Button2, "Button2", "Open &site...", 8, 110},
        {&Button3, "Button3", "&Enter username and password...", 122, 210},
        {&Button4, "Button4", "&Add...", 336, 100},
        {&Button5, "Button5", "&Remove...", 440, 100},
        {&Button6, "Button6", "S&how...", 544, 100},
        {&Button8, "Button8", "&Update...", 648, 104},
    };
    for (const ButtonPlace &b : row)
        *b.button =
            PlaceCaptioned<QPushButton>(this, b.name, QLatin1String(b.caption), b.left, 74, b.width, 25);
}

// The catalogue, map and group lists side by side, each with its picture.
void TFormInstallPOI::CreateChooserLists()
{
    ListBox1 =
        PlaceList(this, "ListBox1", "Label1", QStringLiteral("&POI files available in:"), 8, 106, 300, 170);
    ListBox2 = PlaceList(this, "ListBox2", "Label2", QStringLiteral("&Maps:"), 316, 106, 212, 170);
    ListBox3 = PlaceList(this, "ListBox3", "Label3", QStringLiteral("&Groups:"), 536, 106, 216, 170);
    for (int i = 0; i < 3; ++i)
        UseIconRows(QList<QListWidget *>{ListBox1, ListBox2, ListBox3}[i], ChooserIcon(i));
}

// The group's sets with their maps in a splitter, and the complete
// selection beside them.
void TFormInstallPOI::CreateSetsPanels()
{
    Panel5 = PlaceChild<QFrame>(this, "Panel5", 8, 300, 460, 250);
    auto *panelLayout = new QVBoxLayout(Panel5);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, Panel5);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    panelLayout->addWidget(Splitter1);
    CheckListBox1 = SplitterColumn(Splitter1, "CheckListBox1", "Label4", QStringLiteral("P&OIs:"));
    ListBox6 = SplitterColumn(Splitter1, "ListBox6", "Label5", QStringLiteral("M&ap:"));
    Splitter1->setSizes({300, 160});

    Label8 = PlaceLabel(this, "Label8", QStringLiteral("&Complete selection:"), 476, 300, 200);
    Label9 = PlaceLabel(this, "Label9", QString(), 600, 300, 60);
    CheckListBox2 = PlaceChild<QListWidget>(this, "CheckListBox2", 476, 318, 276, 232);
    Label8->setBuddy(CheckListBox2);
    // A hidden twin of CheckListBox2. Its rows hold the same text plus the section of the set,
    // which is how a visible row is traced back to its entry in the store.
    ListBox4 = PlaceChild<QListWidget>(this, "ListBox4", 476, 318, 276, 232);
    ListBox4->hide();
}

// The install, clear all and close buttons at the bottom.
void TFormInstallPOI::CreateBottomButtons()
{
    Button7 = PlaceCaptioned<QPushButton>(
        this, "Button7",
        QStringLiteral("Click here to &install or update selected POI files onto your TomTom"), 8, 562, 460,
        28);
    BitBtn1 =
        PlaceCaptioned<QPushButton>(this, "BitBtn1", QStringLiteral("Cl&ear all..."), 476, 562, 130, 28);
    BitBtn1->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogResetButton));
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("Close"), 677, 562, 75, 28);
}

// The hidden yellow busy panel with its progress bar, and the timer that
// applies the control states.
void TFormInstallPOI::CreateBusyPanelAndTimer()
{
    Panel1 = PlaceChild<QFrame>(this, "Panel1", 0, 0, 320, 70);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setAutoFillBackground(true);
    QPalette yellow = Panel1->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    Panel1->setPalette(yellow);
    lblBusy = PlaceLabel(Panel1, "lblBusy", QString(), 10, 10, 300);
    lblBusy->setAlignment(Qt::AlignCenter);
    ProgressBar1 = PlaceChild<QProgressBar>(Panel1, "ProgressBar1", 10, 38, 300, 18);
    // Positions run from 0 to 9; the steps that only read from the catalogue in memory pass 9.
    ProgressBar1->setRange(0, 9);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    Panel1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A flag changed from outside reaches its widget within about a tenth of a second.
    Timer1->setInterval(100);
}

// The controls the main window switches off around an installation.
void TFormInstallPOI::TrackInstallationControls()
{
    // Pairs a widget with a StateControl. The address of the new element is kept in controls_ and
    // controlWidgets_, so controlStates_ must be a container that does not move its elements when
    // it grows. The flag starts as the widget's present state, otherwise the first tick of the
    // timer would switch the widget over.
    const auto track = [this](QList<StateControl *> &group, QWidget *widget) {
        controlStates_.emplace_back();
        StateControl *control = &controlStates_.back();
        control->Enabled = widget->isEnabled();
        group.append(control);
        controlWidgets_.insert(control, widget);
    };
    for (QWidget *list : {ListBox1, ListBox2, ListBox3})
        track(controls_.ListBoxes, list);
    track(controls_.BitmapButtons, BitBtn1);
    for (QWidget *button : {Button1, Button2, Button3, Button4, Button5, Button6, Button7, Button8})
        track(controls_.PushButtons, button);
    for (QWidget *panel : {Panel5, Panel6})
        track(controls_.Panels, panel);
}

// The lists, buttons and timer to their steps.
void TFormInstallPOI::ConnectControls()
{
    // A row made current is the chosen one, whether a click, a key or the
    // focus put it there: a click makes the row current before it selects
    // it, and the focus alone never selects. It is selected at once, so the
    // list shows the row its step used.
    const auto onCurrentRow = [this](QListWidget *list, std::function<void()> step) {
        // The step is captured by value because the connection outlives this function. Row -1 also
        // arrives here, and each step copes with it by returning early. Selecting the row that is
        // already current sends no second signal.
        connect(list, &QListWidget::currentRowChanged, this, [list, step](int row) {
            if (row >= 0)
                list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            step();
        });
    };
    onCurrentRow(ListBox1, [this] { ListBox1Click(); });
    onCurrentRow(ListBox2, [this] { ListBox2Click(); });
    onCurrentRow(ListBox3, [this] { ListBox3Click(); });
    onCurrentRow(CheckListBox1, [this] { CheckListBox1Click(SetStep::RowClick); });
    // Any change to an item arrives here, the tick included, so code that sets ticks itself has to
    // block the list's signals.
    connect(CheckListBox1, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { CheckListBox1ClickCheck(CheckListBox1->row(item)); });
    // The chosen row is carried over to the sets list with its signals blocked; otherwise the step
    // would run twice, once as a row click and once as a click in the map column.
    connect(ListBox6, &QListWidget::currentRowChanged, this, [this](int row) {
        {
            const QSignalBlocker blocker(CheckListBox1);
            CheckListBox1->setCurrentRow(row);
        }
        CheckListBox1Click(SetStep::MapColumnClick);
    });
    connect(CheckListBox2, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { CheckListBox2Click(CheckListBox2->row(item)); });
    // Keeps the twin on the same row when the user moves through the visible list.
    connect(CheckListBox2, &QListWidget::currentRowChanged, this,
            [this](int row) { ListBox4->setCurrentRow(row); });
    for (QListWidget *list : {CheckListBox1, ListBox6})
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, list] { AlignScroll(list); });
    connect(Button2, &QPushButton::clicked, this, &TFormInstallPOI::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormInstallPOI::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormInstallPOI::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormInstallPOI::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFormInstallPOI::Button6Click);
    // Runs the same step as choosing the catalogue, but with forceDownload set.
    connect(Button8, &QPushButton::clicked, this, [this] { ListBox1Click(true); });
    connect(Button7, &QPushButton::clicked, this, &TFormInstallPOI::Button7Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormInstallPOI::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Timer1, &QTimer::timeout, this, &TFormInstallPOI::ApplyControlStates);
}

// The information text's four lines in the program's font: the panel grows
// to hold them and what lies below moves down as far.
void TFormInstallPOI::FitInformationText()
{
    // Example: with a line spacing of 16, four lines need 64 and the label has 52, so everything
    // grows by 12. With a spacing of 13 the result is 0 and nothing moves.
    const int grow = 4 * Label7->fontMetrics().lineSpacing() - Label7->height();
    if (grow <= 0)
        return;
    // Only direct children are moved, as deeper ones travel with their parent. Panel6 stays at the
    // top because it is the one that grows, and Panel1 is centred afterwards.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != Panel6 && child != Panel1)
            child->move(child->x(), child->y() + grow);
    Panel6->resize(Panel6->width(), Panel6->height() + grow);
    Label7->resize(Label7->width(), Label7->height() + grow);
    setFixedSize(width(), height() + grow);
}

// The catalogue, map, group and set chosen at the last closing, each as far
// as the one before it is still there.
void TFormInstallPOI::ChooseLastChoices()
{
    // SelectExact sends no signal, so each step is called by hand, and it has to run before the
    // next name can be looked up, since it fills the next list. When a name is gone the chain
    // stops there: with the group missing, the map stays chosen and its groups are shown with none
    // selected.
    if (!SelectExact(ListBox1, GetMyProfileString(kSettings, QStringLiteral("XMLFile"), QString())))
        return;
    ListBox1Click();
    if (!SelectExact(ListBox2, GetMyProfileString(kSettings, QStringLiteral("Map"), QString())))
        return;
    ListBox2Click();
    if (!SelectExact(ListBox3, GetMyProfileString(kSettings, QStringLiteral("Group"), QString())))
        return;
    ListBox3Click();
    if (SelectExact(CheckListBox1, GetMyProfileString(kSettings, QStringLiteral("POIsFile"), QString())))
        CheckListBox1Click(SetStep::Opening);
}

TFormInstallPOI::~TFormInstallPOI()
{
    // done normally ends the registration already; this covers a dialog destroyed without it. The
    // comparison keeps it from removing the registration of another dialog.
    if (services_.POIs->InstallationControls() == &controls_)
        services_.POIs->RegisterInstallationControls(nullptr);
}

QString TFormInstallPOI::SelectedText(const QListWidget *list) const
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->text() : QString();
}

QString TFormInstallPOI::Catalogue() const
{
    return SelectedText(ListBox1);
}

QString TFormInstallPOI::ServerBase() const
{
    return state_.lblInternetPagina.Caption;
}

// A row of -1 or one past the end gives an empty address, so callers can pass a list's current row
// unchecked.
QString TFormInstallPOI::SetAddressOfRow(int row) const
{
    return row >= 0 && row < sets_.size() ? sets_[row].setAddress : QString();
}

// Takes the first row with exactly this text, case included, and does so silently; the caller
// decides whether to run the step. Without a match the list stays as it is and the answer is
// false.
bool TFormInstallPOI::SelectExact(QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text) {
            const QSignalBlocker blocker(list);
            list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void TFormInstallPOI::ResetInformation()
{
    Label7->setText(InformationText(false));
}

void TFormInstallPOI::SetEnabled(QWidget *widget, bool on)
{
    // The flag has to change along with the widget: if only the widget were switched, the next
    // tick of ApplyControlStates would switch it back.
    for (auto it = controlWidgets_.cbegin(); it != controlWidgets_.cend(); ++it) {
        if (it.value() == widget)
            it.key()->Enabled = on;
    }
    widget->setEnabled(on);
}

void TFormInstallPOI::ApplyControlStates()
{
    for (auto it = controlWidgets_.cbegin(); it != controlWidgets_.cend(); ++it) {
        if (it.value()->isEnabled() != it.key()->Enabled)
            it.value()->setEnabled(it.key()->Enabled);
    }
}

void TFormInstallPOI::EnableCatalogueButtons(bool on)
{
    // These five buttons work on the chosen catalogue. Button4 is left out because a catalogue can
    // be added without one being chosen.
    for (QPushButton *button : {Button2, Button3, Button5, Button6, Button8})
        SetEnabled(button, on);
}

void TFormInstallPOI::FillCatalogues()
{
    // Blocked because refilling can change the current row. Afterwards no row is current, and the
    // caller decides whether to select one.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(XMLFilesInlezen(ServerBase()));
}

void TFormInstallPOI::ShowBusy(const QString &text, int position, bool barVisible)
{
    lblBusy->setText(text);
    ProgressBar1->setValue(position);
    ProgressBar1->setVisible(barVisible);
    Panel1->show();
    Panel1->raise();
    // Painted at once, as the work that follows may keep the event loop from running until it is
    // done.
    Panel1->repaint();
}

void TFormInstallPOI::ClearQuietly(std::initializer_list<QListWidget *> lists)
{
    // Clearing a list with a current row sends a row change, which would start that list's step in
    // the middle of another one.
    for (QListWidget *list : lists) {
        const QSignalBlocker blocker(list);
        list->clear();
    }
}

// Chooses the first row and runs its step, so a chosen catalogue leads straight on to its first
// map and that map's first group. The row is set silently and the step called directly, so it runs
// exactly once.
void TFormInstallPOI::FollowWithFirst(QListWidget *list, void (TFormInstallPOI::*step)())
{
    if (opening_ || list->count() == 0)
        return;
    {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(0);
    }
    (this->*step)();
}

// Checks that the local copy of the catalogue still exists; an empty CurrentXML counts as missing.
// If it is gone, the whole catalogue step runs again and the answer is true, which tells the
// caller to stop because the lists have been refilled in the meantime.
bool TFormInstallPOI::ObtainedAgain()
{
    if (QFileInfo::exists(CurrentXML))
        return false;
    ListBox1Click();
    return true;
}

void TFormInstallPOI::ListBox1Click(bool forceDownload)
{
    if (ListBox1->currentRow() < 0)
        return;
    if (catalogueStep_) {
        // A catalogue is still being obtained: the choice goes back.
        const QSignalBlocker blocker(ListBox1);
        ListBox1->setCurrentRow(catalogueTag_);
        return;
    }
    EnableCatalogueButtons(true);
    // Remembered so that a choice made during the loading can be put back to this row.
    catalogueTag_ = ListBox1->currentRow();
    // Everything from the former catalogue goes before the new one is obtained, so after a failure
    // no maps or sets of another catalogue remain on show.
    ClearQuietly({ListBox2, ListBox3, CheckListBox1, ListBox6});
    sets_.clear();
    ResetInformation();
    MemoXMLContent = POICatalogue();
    CurrentXML.clear();
    {
        // The block ends the busy step before FollowWithFirst runs. The next step opens a busy
        // step of its own, and catalogueStep_ must be off again in case that step has to obtain
        // the catalogue anew.
        BusyStep busy(*this, true);
        ShowBusy(QString(), 0, false);
        ProgressBar1->setValue(1);
        const QString downloading =
            GetText("Strings", "S52", QStringLiteral("Downloading file. Please wait."));
        const QString reading = GetText("Strings", "S53", QStringLiteral("Reading file. Please wait."));
        const auto obtained =
            ObtainCatalogue(ListBox1->currentItem()->text(), forceDownload, [&](int position, bool download) {
                ShowBusy(download ? downloading : reading, position, true);
            });
        // Nothing obtained: the lists stay empty, but the catalogue stays chosen and its buttons
        // stay on, so Button8 can try again. Leaving the block takes the busy panel away.
        if (!obtained)
            return;
        CurrentXML = obtained->localCopy;
        MemoXMLContent = POICatalogue(obtained->lines);
        const QSignalBlocker blocker(ListBox2);
        ListBox2->addItems(MapsQuery(MemoXMLContent));
    }
    FollowWithFirst(ListBox2, &TFormInstallPOI::ListBox2Click);
}

void TFormInstallPOI::ListBox2Click()
{
    const QString map = SelectedText(ListBox2);
    // The order matters: without a chosen map there is nothing to look up, and the local copy is
    // not checked either.
    if (map.isEmpty() || ObtainedAgain())
        return;
    ClearQuietly({ListBox3, CheckListBox1, ListBox6});
    sets_.clear();
    ResetInformation();
    {
        BusyStep busy(*this, false);
        ShowBusy(GetText("Strings", "S53", QStringLiteral("Reading file. Please wait.")), 9, false);
        // Kept in a member because ListBox3Click and CheckListBox1Click need the same table for
        // their own lookups.
        groups_ = ReadGroupTable(MemoXMLContent);
        const QSignalBlocker blocker(ListBox3);
        ListBox3->addItems(GroupsQuery(MemoXMLContent, map, groups_));
    }
    FollowWithFirst(ListBox3, &TFormInstallPOI::ListBox3Click);
}

void TFormInstallPOI::ListBox3Click()
{
    const QString group = SelectedText(ListBox3);
    if (group.isEmpty() || ObtainedAgain())
        return;
    ClearQuietly({CheckListBox1, ListBox6});
    ResetInformation();
    const QString site = CatalogueAddressBase(Catalogue(), ServerBase());
    BusyStep busy(*this, false);
    ShowBusy(GetText("Strings", "S53", QStringLiteral("Reading file. Please wait.")), 9, false);
    // Filled before the two lists, which are then built from it in the same order; SetAddressOfRow
    // relies on this when it turns a row into an address.
    sets_ = SetsQuery(MemoXMLContent, SelectedText(ListBox2), group, groups_, site);
    const QSignalBlocker blockSets(CheckListBox1);
    const QSignalBlocker blockMaps(ListBox6);
    for (const CatalogueSet &set : sets_) {
        // The tick comes from the store of chosen sets, not from the catalogue, so sets chosen
        // earlier show up ticked again.
        CheckListBox1->addItem(CheckItem(set.description, ChosenSetTicked(set.setAddress)));
        ListBox6->addItem(set.map);
    }
}

// The step for a single set: it aligns the map column, shows the set's note and writes the set
// with its present tick to the store. Simply moving to a set therefore writes it too, unticked if
// that is its state. The reason passed in decides only whether the complete selection is brought
// up to date here.
void TFormInstallPOI::CheckListBox1Click(SetStep why)
{
    const int row = CheckListBox1->currentRow();
    if (row < 0)
        return;
    {
        const QSignalBlocker blocker(ListBox6);
        // Set silently, since a row change in ListBox6 would call this step again.
        ListBox6->setCurrentRow(row);
    }
    const QString description = CheckListBox1->item(row)->text();
    const bool ticked = CheckListBox1->item(row)->checkState() == Qt::Checked;
    const QString site = CatalogueAddressBase(Catalogue(), ServerBase());
    const QString siteAsWritten = CatalogueSiteAsWritten(Catalogue(), ServerBase());
    SetDetails details;
    {
        BusyStep busy(*this, false);
        details = FindSetDetails(MemoXMLContent, description, SelectedText(ListBox2), SelectedText(ListBox3),
                                 groups_, site);
    }
    if (details.note.isEmpty())
        ResetInformation();
    else
        Label7->setText(details.note);
    // An empty address means there is no entry to write, and the store is left alone.
    if (!details.setAddress.isEmpty()) {
        WriteChosenSet(details.setAddress,
                       ChosenSet{ticked, siteAsWritten, details.iconAddress, details.queryAddress,
                                 details.fileName, details.displayName});
        // The login is asked for only when it is needed: the set is ticked, its address has the
        // user name placeholder in any case, and no name is stored for the site.
        if (ticked && details.setAddress.contains(QLatin1String("%username%"), Qt::CaseInsensitive) &&
            SiteUserName(siteAsWritten).isEmpty())
            Button3Click();
    }
    // A row click changes no tick, so selecting the matching row is enough. A changed tick and the
    // opening rebuild the list themselves once this step has returned.
    if (why == SetStep::RowClick)
        TotaleLijstWeergeven(false);
}

void TFormInstallPOI::CheckListBox1ClickCheck(int row)
{
    if (row < 0)
        return;
    {
        const QSignalBlocker blocker(CheckListBox1);
        // CheckListBox1Click works on the current row, and a changed tick need not be on it. The
        // row is made current silently, so the step does not run a second time as a row click.
        CheckListBox1->setCurrentRow(row);
    }
    CheckListBox1Click(SetStep::TickChange);
    // A changed tick adds or removes a row, so the list is built again from the store, after the
    // step has written to it.
    TotaleLijstWeergeven(true);
}

// Rebuilds the complete selection on request and then picks the row to select. First comes the row
// of the current set if that is ticked, then the row with the text selected before, then the row
// above the earlier one. With no set current, or an empty list, nothing is selected.
void TFormInstallPOI::TotaleLijstWeergeven(bool rebuild)
{
    const int selected = CheckListBox2->currentRow();
    // Text and position are taken down first, because the rebuild wipes both.
    const QString remembered = selected >= 0 ? CheckListBox2->item(selected)->text() : QString();
    // When the selected row 4 disappears, row 3 takes over. From row 0 this gives -1, and nothing
    // is selected.
    const int fallback = selected - 1;
    // Both lists stay silent here; otherwise the changes below would call CheckListBox2Click and
    // move the twin in between.
    const QSignalBlocker blockList(CheckListBox2);
    const QSignalBlocker blockTwin(ListBox4);
    if (rebuild) {
        Label9->clear();
        CheckListBox2->clear();
        ListBox4->clear();
        const QList<CompleteSelectionRow> rows = CompleteSelection();
        for (const CompleteSelectionRow &row : rows) {
            CheckListBox2->addItem(CheckItem(row.text, true));
            // Added in the same pass as the visible row, so both lists keep the same numbering.
            ListBox4->addItem(row.text + kNoBreakSpace + row.section);
        }
        if (!rows.isEmpty())
            Label9->setText(u'(' + QString::number(rows.size()) + u')');
    }
    const auto select = [this](int row) {
        CheckListBox2->setCurrentRow(row);
        ListBox4->setCurrentRow(row);
    };
    select(-1);
    const int set = CheckListBox1->currentRow();
    if (CheckListBox2->count() == 0 || set < 0)
        return;
    const QListWidgetItem *setItem = CheckListBox1->item(set);
    if (setItem->checkState() == Qt::Checked) {
        // The set's own row: its text and its set address.
        for (int row = 0; row < ListBox4->count(); ++row) {
            const QString twin = ListBox4->item(row)->text();
            // The description alone is not enough, since two sets can share one; the address
            // behind the separator in the twin has to match as well.
            if (DescriptionOfRow(CheckListBox2->item(row)->text()) == setItem->text() &&
                twin.mid(twin.indexOf(kNoBreakSpace) + 1) == SetAddressOfRow(set)) {
                select(row);
                return;
            }
        }
    }
    for (int row = 0; row < CheckListBox2->count(); ++row) {
        if (CheckListBox2->item(row)->text() == remembered) {
            select(row);
            return;
        }
    }
    if (fallback >= 0 && fallback < CheckListBox2->count())
        select(fallback);
}

void TFormInstallPOI::CheckListBox2Click(int row)
{
    // Rows are added ticked, so only taking a tick away has work to do. In the other cases the
    // twin just follows the row.
    if (row < 0 || CheckListBox2->item(row)->checkState() == Qt::Checked) {
        ListBox4->setCurrentRow(row);
        return;
    }
    const QString twin = ListBox4->item(row)->text();
    // The part after the separator is the section in the store: a twin made of "Cameras.ov2", the
    // separator and "abc" gives "abc".
    const QString section = twin.mid(twin.indexOf(kNoBreakSpace) + 1);
    SetChosenSetDownload(section, false);
    // The set's row in the sets list, when it is shown there.
    for (int set = 0; set < CheckListBox1->count(); ++set) {
        if (SetAddressOfRow(set) == section) {
            // Blocked because the store is already up to date; a tick change sent from here would
            // run the whole set step and write it once more.
            const QSignalBlocker blocker(CheckListBox1);
            CheckListBox1->item(set)->setCheckState(Qt::Unchecked);
        }
    }
    {
        const QSignalBlocker blocker(CheckListBox2);
        // Made current before the rebuild, so that once the row is gone the row above it can serve
        // as the fallback.
        CheckListBox2->setCurrentRow(row);
    }
    TotaleLijstWeergeven(true);
}

void TFormInstallPOI::BitBtn1Click()
{
    // The question comes first; without a Yes, or without a file of chosen sets, nothing is
    // touched.
    if (myMessageBox(
            GetText("Questions", "Q3_",
                    QStringLiteral("Are you sure you want to remove the selected points of interest?")),
            MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes ||
        !QFileInfo::exists(ChosenSetsFile()))
        return;
    // The store is emptied before the lists are cleared and the ticks taken away. These changes
    // are silent, so no row writes itself back on the way.
    ClearChosenSets();
    {
        const QSignalBlocker blockList(CheckListBox2);
        const QSignalBlocker blockTwin(ListBox4);
        CheckListBox2->clear();
        ListBox4->clear();
        Label9->clear();
    }
    {
        const QSignalBlocker blocker(CheckListBox1);
        for (int row = 0; row < CheckListBox1->count(); ++row)
            CheckListBox1->item(row)->setCheckState(Qt::Unchecked);
    }
    // The current set passes through its step once more, now without its tick, which also brings
    // its note up to date.
    CheckListBox1Click(SetStep::ClearAll);
}

// Asks for the name, with the stored one filled in, and then for the password, which starts empty.
// Cancelling either question stores nothing, so a name is never saved without its password
// question having been confirmed.
void TFormInstallPOI::Button3Click()
{
    if (Catalogue().isEmpty())
        return;
    // The login is filed under the site as written in the catalogue list, the same form
    // CheckListBox1Click uses to look up the user name.
    const QString site = CatalogueSiteAsWritten(Catalogue(), ServerBase());
    QString userName = SiteUserName(site);
    if (!CurrentDialogSeam()->inputText(ApplicationTitle(),
                                        GetText("Strings", "S55", QStringLiteral("Enter your user name:")),
                                        &userName))
        return;
    QString password;
    if (!CurrentDialogSeam()->inputSecret(
            ApplicationTitle(), GetText("Strings", "S56", QStringLiteral("Enter your password:")), &password))
        return;
    StoreSiteLogin(site, userName.trimmed(), password.trimmed());
}

void TFormInstallPOI::Button2Click()
{
    const QString site = CatalogueSite(Catalogue(), ServerBase());
    if (!site.isEmpty())
        services_.MainWindow->OpenWebAddress(site);
}

void TFormInstallPOI::Button6Click()
{
    const QString address = Catalogue();
    // An entry without a slash is not taken for an address, and nothing is opened.
    if (!address.contains(u'/'))
        return;
    const QString local = CatalogueLocalCopy(address);
    // The local copy is preferred when it really is a file; a missing copy or a folder leads to
    // the web address.
    if (!local.isEmpty() && QFileInfo(local).isFile())
        services_.MainWindow->OpenLocalFile(local);
    else
        services_.MainWindow->OpenWebAddress(address);
}

void TFormInstallPOI::Button4Click()
{
    QString address = QStringLiteral("https://");
    if (!CurrentDialogSeam()->inputText(
            ApplicationTitle(),
            GetText("Strings", "S58",
                    QStringLiteral("Enter the full internet path incl. the XLM file name:")),
            &address))
        return;
    address = address.trimmed();
    // Suggests everything up to and including the last slash: "host/poi/list.xml" gives
    // "host/poi/". Without a slash lastIndexOf returns -1 and the suggestion is empty.
    QString site = address.left(address.lastIndexOf(u'/') + 1);
    if (!CurrentDialogSeam()->inputText(
            ApplicationTitle(), GetText("Strings", "S59", QStringLiteral("Enter the site path:")), &site))
        return;
    AddCatalogue(address, site.trimmed());
    // Refilling loses the current row, so it is noted first and set again silently; with signals
    // on, the catalogue would be loaded again.
    const int before = ListBox1->currentRow();
    FillCatalogues();
    const QSignalBlocker blocker(ListBox1);
    ListBox1->setCurrentRow(before);
}

void TFormInstallPOI::Button5Click()
{
    // Read before the lists are cleared, since Catalogue() gives an empty text afterwards and the
    // entry could no longer be removed.
    const QString address = Catalogue();
    if (address.isEmpty() ||
        myMessageBox(
            GetText("Questions", "Q20",
                    "Are you sure you want to remove the selected XML file from the list?__(You cannot "
                    "undo this operation!)"),
            MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    ClearQuietly({ListBox1, ListBox2, ListBox3, CheckListBox1, ListBox6});
    sets_.clear();
    ResetInformation();
    // After the removal no catalogue is current, so the buttons that need one go off until the
    // next choice.
    EnableCatalogueButtons(false);
    RemoveCatalogue(address, ServerBase());
    FillCatalogues();
}

void TFormInstallPOI::Button7Click()
{
    // The window's controls are switched off while the sets are fetched,
    // which takes the keyboard from the control holding it; it goes back
    // there when they are on again.
    const QPointer<QWidget> keys = focusWidget();
    // The tag is 1 just for the duration of the call below, so any new way out added in between
    // has to set it back to 0.
    state_.LabelTomTom.Tag = 1;
    services_.POIs->POIsInstalleren();
    state_.LabelTomTom.Tag = 0;
    // Applied at once and not left to the next tick of the timer, because a control that is still
    // disabled cannot take the focus back.
    ApplyControlStates();
    const QWidget *holder = focusWidget();
    // If a usable control already has the focus, it keeps it.
    if (holder && holder->isEnabled() && holder->isVisible())
        return;
    // The QPointer becomes null if the control was deleted in the meantime. The other tests make
    // sure that it can take the keyboard and still belongs to this dialog; failing that, the focus
    // goes to the next control.
    if (keys && keys->isEnabled() && keys->isVisible() && isAncestorOf(keys))
        keys->setFocus(Qt::OtherFocusReason);
    else
        focusNextChild();
}

void TFormInstallPOI::AlignScroll(QListWidget *moved)
{
    // Setting the other scroll bar sends its own valueChanged, which comes back here; the flag
    // ends it there.
    if (aligning_)
        return;
    aligning_ = true;
    QListWidget *other = moved == CheckListBox1 ? ListBox6 : CheckListBox1;
    const QScrollBar *from = moved->verticalScrollBar();
    // If the two ranges differ, the position is scaled: 10 of 20 becomes 15 of 30. The product is
    // formed in 64 bits so that it cannot overflow, and a range of 0 is never divided by.
    QScrollBar *to = other->verticalScrollBar();
    // Row for row: both lists scroll by rows and hold the same rows.
    to->setValue(from->maximum() > 0 && to->maximum() != from->maximum()
                     ? int(qint64(from->value()) * to->maximum() / from->maximum())
                     : from->value());
    aligning_ = false;
}

void TFormInstallPOI::done(int result)
{
    if (catalogueStep_)
        return; // the catalogue being obtained ends first; its download has its own limits
    // Saved on every closing, as accept and reject both come through here. The four keys are the
    // ones ChooseLastChoices reads; a list without a current row saves an empty text.
    WriteMyProfileString(kSettings, QStringLiteral("XMLFile"), SelectedText(ListBox1));
    WriteMyProfileString(kSettings, QStringLiteral("Map"), SelectedText(ListBox2));
    WriteMyProfileString(kSettings, QStringLiteral("Group"), SelectedText(ListBox3));
    WriteMyProfileString(kSettings, QStringLiteral("POIsFile"), SelectedText(CheckListBox1));
    Timer1->stop();
    // Unregistered while the dialog still exists, so nothing outside keeps a pointer to controls_
    // after it has gone.
    services_.POIs->RegisterInstallationControls(nullptr);
    QDialog::done(result);
}

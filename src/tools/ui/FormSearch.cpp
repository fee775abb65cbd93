/*
 * Builds two dialogs that talk to the map page by writing named field values. The search dialog
 * cleans the typed text, adds it to the stored history, writes the place into the current
 * document's page and brings the main window forward; its overlay list sends a display action in
 * the same way. The results dialog keeps its visible rows and their data in two lists with equal
 * indexes, and turns the chosen row numbers into one form text. In both, the data goes to the page
 * before "thisaction", so the values are in place when the action arrives. The current document is
 * looked up at each click, because it can change while the search dialog is open.
 */
#include "FormSearch.h"

#include "PlaceSearch.h"

#include "FormVexaState.h"
#include "Services.h"
#include "ServicesPlanning.h"
#include "TFormMaps.h"

#include "FormInTaal.h"
#include "OverlayFiles.h"
#include "PlaceChild.h"
#include "SearchHistory.h"
#include "Settings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The top-left corner at the client origin of the main window's tabs.
void PlaceAtTabs(QWidget *window, Services &services)
{
    // The cast gives null when the component is absent or not a widget; the window then keeps its
    // own position.
    if (auto *tabs = qobject_cast<QWidget *>(services.MainWindow->Component(QStringLiteral("PageControl1"))))
        window->move(tabs->mapToGlobal(QPoint(0, 0)));
}

void BringMainWindowForward(Services &services)
{
    if (auto *main = qobject_cast<QWidget *>(services.MainWindow->Component(QStringLiteral("FormVexa")))) {
        main->raise();
        main->activateWindow();
    }
}

} // namespace

TFormSearch::TFormSearch(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormSearch"));
    setWindowTitle(QStringLiteral("Search"));
    // Closing destroys the object, so a plain pointer to it is invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    // The document's own search panel is put away first, so that the two search inputs do not
    // stand open together.
    if (TFormMaps *form = state_.CurrentFormMaps) {
        form->SearchPanel.Tag = 0;
        form->SearchPanel.Visible = false;
    }
    PlaceAtTabs(this, services_);

    Label1 = PlaceLabel(this, "Label1", QStringLiteral("&Search for:"), 8, 8, 300);
    SearchCombo = PlaceChild<QComboBox>(this, "SearchCombo", 8, 28, 280, 23);
    SearchCombo->setEditable(true);
    // Enter in the box must not add an item by itself: the list mirrors the stored history, which
    // grows in Button1Click.
    SearchCombo->setInsertPolicy(QComboBox::NoInsert);
    Label1->setBuddy(SearchCombo);
    SpeedButton1 = PlaceCaptioned<QToolButton>(this, "SpeedButton1", QStringLiteral("X"), 292, 28, 23, 23);
    SpeedButton1->setToolTip(QStringLiteral("Remove"));
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 160, 60, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Close"), 240, 60, 75, 25);
    Button1->setDefault(true);
    Bevel1 = PlaceChild<QFrame>(this, "Bevel1", 8, 94, 307, 2);
    Bevel1->setFrameShape(QFrame::HLine);
    GroupBox1 = PlaceChild<QGroupBox>(this, "GroupBox1", 8, 102, 307, 180);
    GroupBox1->setTitle(QStringLiteral(" O&verlays "));
    ListBox1 = PlaceChild<QListWidget>(GroupBox1, "ListBox1", 8, 20, 291, 120);
    ListBox1->setSortingEnabled(true);
    Button3 = PlaceCaptioned<QPushButton>(GroupBox1, "Button3", QStringLiteral("&Search"), 224, 146, 75, 25);

    // ExtraTaal runs second so that the texts it takes from the main window win over those already
    // set.
    FormInTaal(this, false);
    ExtraTaal();

    SearchCombo->addItems(LoadSearchHistory());
    // The window starts in its short form, ending below Button1, and grows to GroupBox1 further
    // down only if there are overlays to offer.
    GroupBox1->hide();
    Bevel1->hide();
    setFixedSize(323, BottomOf(Button1) + 8);
    // Adding items to an empty combo box makes the first one current, so index and text are reset
    // to open with an empty box.
    SearchCombo->setCurrentIndex(-1);
    SearchCombo->setEditText(QString());

    // Without a stored setting the default 1 leaves the overlays on. An empty offer adds no rows
    // and keeps the short form.
    if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MTracksDisplay"), 1) != 0) {
        const QStringList offered = OfferedOverlayNames(OverlayTrackNames());
        if (!offered.isEmpty()) {
            setFixedSize(323, BottomOf(GroupBox1) + 8);
            GroupBox1->show();
            Bevel1->show();
        }
        ListBox1->addItems(offered);
    }

    // The signals are connected after the filling above, so setting up the controls does not run
    // the handlers.
    connect(Button1, &QPushButton::clicked, this, &TFormSearch::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    connect(Button3, &QPushButton::clicked, this, &TFormSearch::Button3Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFormSearch::Button3Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormSearch::ListBox1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormSearch::SpeedButton1Click);
    connect(SearchCombo, &QComboBox::editTextChanged, this, &TFormSearch::SearchComboChange);
    connect(SearchCombo, &QComboBox::activated, this, &TFormSearch::SearchComboChange);
}

TFormSearch::~TFormSearch() = default;

void TFormSearch::ExtraTaal()
{
    QString overlays;
    // The component can be a submenu or a plain action, which keep their text in different
    // properties, hence the two casts. If neither matches, the group keeps the title it has.
    if (auto *menu = qobject_cast<QMenu *>(services_.MainWindow->Component(QStringLiteral("M_Extra_Overlays"))))
        overlays = menu->title();
    else if (auto *item = qobject_cast<QAction *>(services_.MainWindow->Component(QStringLiteral("M_Extra_Overlays"))))
        overlays = item->text();
    if (!overlays.isEmpty())
        GroupBox1->setTitle(u' ' + overlays + u' ');
    if (auto *remove = qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("Button3_")))) {
        SpeedButton1->setToolTip(remove->toolTip());
        SpeedButton1->setToolTipDuration(remove->toolTipDuration());
    }
}

void TFormSearch::Button1Click()
{
    const QString text = SearchHistoryLine(SearchCombo->currentText());
    // The history grows from the file, which the document windows' search
    // panels write too, so no search made meanwhile is lost; the list shows
    // it at once.
    const QStringList history = SearchHistoryAfter(LoadSearchHistory(), text);
    // An empty line is not stored, and the list is rebuilt only after a successful save, so it
    // does not show entries the file lacks. The search below goes on in either case.
    if (!text.isEmpty() && SaveSearchHistory(history)) {
        // Clearing and refilling would otherwise emit editTextChanged and run SearchComboChange.
        // The typed text is saved and put back because the refill replaces it with the first
        // history entry.
        QSignalBlocker quiet(SearchCombo);
        const QString typed = SearchCombo->currentText();
        SearchCombo->clear();
        SearchCombo->addItems(history);
        SearchCombo->setCurrentIndex(-1);
        SearchCombo->setEditText(typed);
    }
    const QString place = SearchPlaceText(text);
    TFormMaps *form = state_.CurrentFormMaps;
    // With no document or an unloaded page nothing is sent, but the history has already been
    // updated and the main window still comes forward.
    if (form && services_.MapPage->MapPageLoaded(form)) {
        services_.MapPage->SetPageField(form, QStringLiteral("flytoheretext"), place);
        services_.MapPage->SetPageField(form, QStringLiteral("newpointname"), place);
        services_.MapPage->SetPageField(form, QStringLiteral("thisaction"), QStringLiteral("btn_search_center"));
    }
    BringMainWindowForward(services_);
}

void TFormSearch::Button3Click()
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    QListWidgetItem *chosen = ListBox1->currentItem();
    // A list's current item can remain current after it is deselected, so both conditions are
    // needed to know that the user really chose a row.
    if (!chosen || !chosen->isSelected()) {
        ListBox1->setFocus();
        services_.MainWindow->Beep();
        return;
    }
    // If no track can be read, or it yields no action, the page is left as it is.
    if (const std::optional<OverlayTrack> track = ReadOverlayTrack(OverlayTrackFile(chosen->text()))) {
        const QString action = OverlayDisplayAction(track->points);
        if (!action.isEmpty())
            services_.MapPage->SetPageField(form, QStringLiteral("thisaction"), action);
    }
    BringMainWindowForward(services_);
}

void TFormSearch::SpeedButton1Click()
{
    // Empties the visible list and the stored history together, without asking first.
    SearchCombo->clear();
    SearchCombo->setEditText(QString());
    ClearSearchHistory();
}

void TFormSearch::SearchComboChange()
{
    // The default button follows the last input used: after typing, Enter searches for the place;
    // after a click in the list, ListBox1Click makes Enter show the overlay.
    Button1->setDefault(true);
    Button3->setDefault(false);
}

void TFormSearch::ListBox1Click()
{
    Button3->setDefault(true);
    Button1->setDefault(false);
}

void TFormSearch::changeEvent(QEvent *event)
{
    // The Waypoint menu's undo, redo and clipboard keys are off while the
    // window is active, so they edit the typed text.
    if (event->type() == QEvent::ActivationChange)
        services_.Editing->SetClipBoardMode(isActiveWindow() ? 1 : 0);
    QDialog::changeEvent(event);
}

void TFormSearch::closeEvent(QCloseEvent *event)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (BeforeClose)
        BeforeClose();
    // A window that is not active has already set the mode to 0 in changeEvent, so only an active
    // one has to do it here.
    if (isActiveWindow())
        services_.Editing->SetClipBoardMode(0);
    QDialog::closeEvent(event);
}

TFormSearchResults::TFormSearchResults(FormVexaState &state, Services &services, const TSearchResultsFill &fill,
                                       QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormSearchResults"));
    setWindowTitle(fill.caption);
    PlaceAtTabs(this, services_);

    CheckListBox1 = PlaceChild<QListWidget>(this, "CheckListBox1", 8, 8, 380, 200);
    CheckListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CheckListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 8, 216, 90, 25);
    Button4 = PlaceCaptioned<QPushButton>(this, "Button4", QStringLiteral("Display &selection"), 102, 216, 110, 25);
    Button3 = PlaceCaptioned<QPushButton>(this, "Button3", QStringLiteral("Display &all"), 216, 216, 90, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 310, 216, 78, 25);
    Button1->setDefault(true);
    setFixedSize(396, 249);
    FormInTaal(this, false);
    // Set a second time so that the caption from the fill holds whatever FormInTaal did to the
    // title.
    setWindowTitle(fill.caption);

    for (int i = 0; i < fill.names.size(); ++i) {
        auto *row = new QListWidgetItem(fill.names[i], CheckListBox1);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        // value(i) gives an empty string past the end, so the two lists stay aligned: with three
        // names and two positions, the third entry of ListBox2 is empty.
        ListBox2.append(fill.positions.value(i));
    }
    // No row is selected or checked yet and the signals are not connected, so the first button
    // states are set by hand.
    Button1->setEnabled(false);
    Button4->setEnabled(false);
    Button3->setEnabled(!fill.names.isEmpty());

    connect(CheckListBox1, &QListWidget::itemSelectionChanged, this, &TFormSearchResults::CheckListBox1Click);
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TFormSearchResults::CheckListBox1ClickCheck);
    for (QPushButton *button : {Button1, Button3, Button4})
        connect(button, &QPushButton::clicked, this, [this, button] { DisplayClick(button); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSearchResults::CheckListBox1Click()
{
    Button1->setEnabled(!CheckListBox1->selectedItems().isEmpty());
}

void TFormSearchResults::CheckListBox1ClickCheck()
{
    // The signal does not say what the check states now add up to, so all rows are scanned; one
    // checked row is enough for Button4.
    bool anyChecked = false;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        anyChecked = anyChecked || CheckListBox1->item(i)->checkState() == Qt::Checked;
    Button4->setEnabled(anyChecked);
    CheckListBox1Click();
}

void TFormSearchResults::DisplayClick(QPushButton *button)
{
    QStringList names;
    QList<int> rows;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem *row = CheckListBox1->item(i);
        names.append(row->text());
        // With five rows, rows 1 and 3 checked and row 2 selected, Button3 gives 0 to 4, Button4
        // gives 1 and 3, and Button1 gives 2.
        const bool chosen = button == Button3   ? true
                            : button == Button4 ? row->checkState() == Qt::Checked
                                                : row->isSelected();
        if (chosen)
            rows.append(i);
    }
    // The names of all rows are passed, not just the chosen ones, because the row numbers index
    // both names and ListBox2.
    const QString text = SearchResultsText(names, ListBox2, rows);
    CheckListBox1->setFocus();
    // An empty result keeps the dialog open for another choice.
    if (text.isEmpty()) {
        services_.MainWindow->Beep();
        return;
    }
    if (TFormMaps *form = state_.CurrentFormMaps) {
        services_.MapPage->SetPageForm(form, QStringLiteral("frmSearchResults"), text);
        services_.MapPage->SetPageField(form, QStringLiteral("thisaction"), QStringLiteral("display_searchresults"));
    }
    accept();
}

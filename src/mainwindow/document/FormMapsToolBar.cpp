// The document window's map tool bars, zoom bar, date panel, map search
// panel and map menus: the widgets and their binding to MapToolBar and
// MapSearch, which hold the logic.

#include "FormMapsWindow.h"

#include "FormWarning.h"
#include "MapSearch.h"
#include "MapToolBar.h"

#include "BuiltCommands.h"
#include "FormVexaState.h"
#include "Services.h"

#include "ApplicationEvents.h"
#include "Browser.h"
#include "ControlTag.h"
#include "InputState.h"
#include "Language.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

// A label that reports its mouse presses, moves, releases, clicks and
// double clicks (the zoom bar's images and track, the travel-mode image).
class MapBarMouseLabel : public QLabel
{
public:
    // The name becomes the Qt object name, so a label can be found again by a findChild lookup, as
    // ShowMapToolBar does with "ImagePlus".
    MapBarMouseLabel(QWidget *parent, const char *name) : QLabel(parent)
    {
        setObjectName(QLatin1String(name));
    }
    // A callback left unset is skipped, so each user of the label sets just the ones it needs. The
    // number passed is the pointer's x in the label's own coordinates, counted from its left edge.
    std::function<void(int)> pressed, moved, clicked, doubleClicked;
    std::function<void()> released;

protected:
    // The base class handler is not called, so the event stays accepted. Qt then sends the moves
    // and the release of this press to the label even when the pointer has left it, and a slider
    // drag depends on that.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && pressed)
            pressed(event->position().toPoint().x());
    }
    // Mouse tracking is not switched on, so Qt delivers moves to the label while a button is held
    // and not for mere hovering.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (moved)
            moved(event->position().toPoint().x());
    }
    // The released callback comes first and runs wherever the pointer is; a click counts only if
    // the button comes up inside the label. Qt ends a double click with a second release, so a
    // double click on the minus image runs clicked, doubleClicked and clicked again, in that
    // order.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (released)
            released();
        if (clicked && rect().contains(event->position().toPoint()))
            clicked(event->position().toPoint().x());
    }
    // Qt sends the second press of a double click as this event instead of a mouse press. As the
    // base handler is not called, the pressed callback does not run for it.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && doubleClicked)
            doubleClicked(event->position().toPoint().x());
    }
};

// Calls a function for the events of a watched widget.
class MapBarEventHook : public QObject
{
public:
    // Wraps a function without an answer in one that answers false, so the watched widget still
    // gets its events. A bare lambda returning bool would fit both constructors and be ambiguous,
    // which is why CreateDatePanel names std::function<bool(QEvent *)> in full.
    MapBarEventHook(QObject *parent, std::function<void(QEvent *)> onEvent)
        : QObject(parent), onEvent_([onEvent = std::move(onEvent)](QEvent *event) {
              onEvent(event);
              return false;
          })
    {
    }
    // An event the function answers true for does not reach the widget.
    MapBarEventHook(QObject *parent, std::function<bool(QEvent *)> takeEvent)
        : QObject(parent), onEvent_(std::move(takeEvent))
    {
    }

protected:
    // Runs before the widget handles the event. The watched object is not passed on, so a function
    // that needs its widget has to capture it. The hooks here are made as children of the widget
    // they watch and so are deleted along with it.
    bool eventFilter(QObject *, QEvent *event) override { return onEvent_(event); }

private:
    std::function<bool(QEvent *)> onEvent_;
};

namespace {

// The caller places the button; 25 by 25 is a start size that callers may replace with
// setGeometry, as the date buttons do with 21 by 21. With toggle set, Qt flips the checked state
// itself before it emits clicked.
QToolButton *MapBarButton(QWidget *parent, const char *name, const QString &hint, const QString &text,
                          bool toggle = false)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setText(text);
    button->setAutoRaise(true);
    button->setCheckable(toggle);
    button->resize(25, 25);
    return button;
}

// The main window's list search is on: its search button (not the date
// panel's button of the same name in a document window) is down.
bool MapBarListSearchDown(const QWidget *mainWindow)
{
    // The search goes through the whole widget tree, document windows included, so several buttons
    // may match. The first one outside a document window decides the answer, and with no such
    // button the answer is false.
    for (const QAbstractButton *button :
         mainWindow->findChildren<QAbstractButton *>(QStringLiteral("SpeedButton23"))) {
        bool inDocument = false;
        // Walks up the parents and stops at the first document window found. The accept button
        // made in CreateDatePanel bears the same object name and is ruled out here.
        for (const QObject *at = button->parent(); at && !inDocument; at = at->parent())
            inDocument = qobject_cast<const TFormMapsWindow *>(at) != nullptr;
        if (!inDocument)
            return button->isDown() || (button->isCheckable() && button->isChecked());
    }
    return false;
}

// Copies the document's state to the button and not the other way round. setChecked emits toggled
// but not clicked, and the handlers in this tool bar listen to clicked, so a refresh does not run
// a button's command.
void MapBarSync(QToolButton *button, const StateControl &control)
{
    button->setEnabled(control.Enabled);
    button->setVisible(control.Visible);
    if (button->isCheckable() && button->isChecked() != control.Down)
        button->setChecked(control.Down);
}

// The print-map button among the result buttons, if there is one.
QToolButton *PrintMapButton(const QList<QToolButton *> &resultButtons)
{
    // ResultButtons starts with SpeedButton7 at index 0, so index 3 is SpeedButton10. A list of
    // three or fewer has no such button, and callers must test for null.
    return resultButtons.size() > 3 ? resultButtons[3] : nullptr;
}

// Adds an item to a map menu, before `before` or at the end.
QAction *MapMenuItem(QMenu *menu, const char *name, const QString &caption, QAction *before = nullptr)
{
    // The menu owns the new item. insertAction with a null `before` appends, so one call serves
    // both cases.
    auto *item = new QAction(caption, menu);
    item->setObjectName(QLatin1String(name));
    menu->insertAction(before, item);
    return item;
}

} // namespace

// The search panel's own widgets, made before they are connected.
struct MapSearchPanelWidgets
{
    // SearchPanel is the parent of these widgets and owns them; the struct merely carries the
    // pointers from CreateSearchPanel to ConnectSearchPanel. The return statement there fills it
    // by position, so the order of the fields matters.
    QLabel *Title, *Clear;
    QToolButton *Close;
    QPushButton *Ok, *Cancel;
};

// Owned by the window as its child object.
struct MapToolBarWidgets : QObject
{
    // Both logic objects get the same state, services and document, which is how a change made
    // through one can be seen by the other. The click handlers keep references to these two
    // members, so this object has to stay in place as long as the handlers can run.
    MapToolBarWidgets(QObject *owner, FormVexaState &state, Services &services, TFormMaps &doc)
        : QObject(owner), bar(state, services, doc), search(state, services, doc)
    {
    }
    MapToolBar bar;
    MapSearch search;
    QToolButton *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton5 = nullptr,
                *SpeedButton6 = nullptr, *SpeedButton16 = nullptr, *SpeedButton17 = nullptr,
                *SpeedButton18 = nullptr, *SpeedButton20 = nullptr, *SpeedButton25 = nullptr,
                *SpeedButtonOtherRoutes = nullptr, *SpeedButton22 = nullptr, *SpeedButton24 = nullptr,
                *SpeedButton26 = nullptr;
    QFrame *PanelDate = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    MapBarMouseLabel *ImgRide = nullptr, *ImageSlider = nullptr, *LabelClick = nullptr;
    QLabel *LabelPercentage = nullptr, *LabelZoom = nullptr;
    // ComboBoxMap is looked up in PanelMap rather than created, so it can stay null and is tested
    // before use. SearchCombo is created by CreateSearchPanel.
    QComboBox *ComboBoxMap = nullptr, *SearchCombo = nullptr;
    QTimer *SearchTimer = nullptr;
    QAction *Map_M_TrafficInfo = nullptr, *Map_M_NewVexaTip = nullptr;
};

// The order of the steps matters. toolBar_ must exist first, because the steps dereference it. The
// calculation buttons must exist before the row is laid out, the row's end places the date
// buttons, and the map choice must be found before ConnectNewTipPanel hooks it.
// ShowToolBarStartState comes last, since ShowMapToolBar touches the widgets without null tests
// once toolBar_ is set.
void TFormMapsWindow::CreateMapToolBar()
{
    toolBar_ = new MapToolBarWidgets(this, state_, services_, document_);
    // Gives the logic a way to open the warning window with this window as its parent. It is set
    // before any button is connected, so no click can come ahead of it.
    toolBar_->bar.ShowRoadWorksWarning = [this] { ShowFormWarning(document_, this); };
    CreateLeftToolBar();
    CreateCalculationButtons();
    const int x = LayOutResultButtons();
    ConnectTopBarTabMenu();
    CreateDateButtons(x);
    CreateDatePanel();
    CreateMapChoice();
    CreateZoomBar();
    ConnectSearchPanel(CreateSearchPanel());
    CreateMapMenu();
    CreateRouteMenu();
    ConnectNewTipPanel();
    ShowToolBarStartState();
}

// The left tool bar: display all, pop-ups, other routes, GPS position, off
// road, search, information for the file, preferences.
void TFormMapsWindow::CreateLeftToolBar()
{
    MapToolBarWidgets &w = *toolBar_;
    MapToolBar &bar = toolBar_->bar;
    w.SpeedButton3 = MapBarButton(PanelButtonsOnLeft, "SpeedButton3", QStringLiteral("Display all"),
                                  QStringLiteral("[ ]"));
    w.SpeedButton17 = MapBarButton(PanelButtonsOnLeft, "SpeedButton17",
                                   QStringLiteral("Show or hide popups for waypoints not visible on the map"),
                                   QStringLiteral("P"), true);
    w.SpeedButtonOtherRoutes =
        MapBarButton(PanelButtonsOnLeft, "SpeedButtonOtherRoutes",
                     QStringLiteral("Display other active routes - on/off"), QStringLiteral("R"), true);
    w.SpeedButton16 = MapBarButton(PanelButtonsOnLeft, "SpeedButton16", QStringLiteral("GPS Position"),
                                   QStringLiteral("G"));
    w.SpeedButton18 = MapBarButton(PanelButtonsOnLeft, "SpeedButton18", QStringLiteral("Off Road"),
                                   QStringLiteral("O"), true);
    w.SpeedButton20 =
        MapBarButton(PanelButtonsOnLeft, "SpeedButton20",
                     QStringLiteral("Additional information for this file"), QStringLiteral("i"));
    w.SpeedButton25 =
        MapBarButton(PanelButtonsOnLeft, "SpeedButton25", QStringLiteral("Preferences"), QStringLiteral("*"));
    // Disabled until ShowMapToolBar finds both the document's Enabled flag set and IsBuiltCommand
    // true for the button. The same holds for SpeedButton20 below.
    w.SpeedButton16->setEnabled(false);
    connect(w.SpeedButton16, &QToolButton::clicked, this, [this] { services_.Planning->DisplayGPSPosition(); });
    MarkBuilt(w.SpeedButton16);
    w.SpeedButton20->setEnabled(false);
    connect(w.SpeedButton20, &QToolButton::clicked, this, [this] { services_.Planning->ShowFormRouteInfo(); });
    MarkBuilt(w.SpeedButton20);
    // The five buttons stand 27 apart at y 6, 33, 60, 87 and 114, which leaves y at 141 and puts
    // the search button at 145. What follows is placed from the search button's real height: at 25
    // high, SpeedButton19 comes to 176, SpeedButton20 to 203 and SpeedButton25 to 230.
    int y = 6;
    for (QToolButton *button :
         {w.SpeedButton3, w.SpeedButton17, w.SpeedButtonOtherRoutes, w.SpeedButton16, w.SpeedButton18}) {
        button->move(6, y);
        y += 27;
    }
    SpeedButtonSearch->move(6, y + 4);
    SpeedButton19->move(6, SpeedButtonSearch->y() + SpeedButtonSearch->height() + 6);
    w.SpeedButton20->move(6, SpeedButton19->y() + 27);
    w.SpeedButton25->move(6, SpeedButton19->y() + 54);
    connect(w.SpeedButton3, &QToolButton::clicked, this, [&bar] { bar.SpeedButton3Click(); });
    // For a checkable button Qt passes the state after the click, so `down` is the new state and
    // not the one being left.
    connect(w.SpeedButton17, &QToolButton::clicked, this,
            [&bar](bool down) { bar.SpeedButton17Click(down); });
    connect(w.SpeedButton18, &QToolButton::clicked, this,
            [&bar](bool down) { bar.SpeedButton18Click(down); });
    connect(w.SpeedButtonOtherRoutes, &QToolButton::clicked, this,
            [&bar](bool down) { bar.SpeedButtonOtherRoutesClick(down); });
    connect(SpeedButton19, &QToolButton::clicked, this, [&bar] { bar.SpeedButton19Click(); });
    // The main window's Preferences commands for this document.
    connect(w.SpeedButton25, &QToolButton::clicked, this, [this, &bar] {
        // The logic decides which preferences apply; the window just maps that answer to the
        // object name of a main window command and triggers it. If no such command is found, the
        // click does nothing more.
        const bool route = bar.SpeedButton25Click() == DocumentPreferences::Route;
        const QString item = route ? QStringLiteral("M_Extra_OptionsVXR") : QStringLiteral("M_Extra_Options");
        if (auto *command = qobject_cast<QAction *>(services_.MainWindow->Component(item))) {
            // The button's rule is the route item's own; the item may still
            // show the state of the tab the menu last opened on.
            if (route && IsBuiltCommand(command))
                command->setEnabled(true);
            // Qt ignores trigger() on an action that has been disabled, so the route item has to
            // be enabled before this point. The general options item is triggered in whatever
            // state it is in.
            command->trigger();
        }
    });
    MarkBuilt(SpeedButton19);
    MarkBuilt(w.SpeedButton25);
}

// The top tool panel's calculation buttons and travel-mode image.
void TFormMapsWindow::CreateCalculationButtons()
{
    MapToolBarWidgets &w = *toolBar_;
    MapToolBar &bar = toolBar_->bar;
    w.SpeedButton4 =
        MapBarButton(PanelButtonsOnTop, "SpeedButton4", QStringLiteral("Calculate"), QStringLiteral(">"));
    w.SpeedButton6 = MapBarButton(PanelButtonsOnTop, "SpeedButton6", QStringLiteral("Stop calculation"),
                                  QStringLiteral("||"));
    w.SpeedButton5 = MapBarButton(PanelButtonsOnTop, "SpeedButton5", QStringLiteral("Calculate selected"),
                                  QStringLiteral(">>"));
    // The label gets no text here: ShowMapToolBar writes the travel mode into it from the
    // document's Tag. Its fixed width of 35 is what the row layout counts with.
    w.ImgRide = new MapBarMouseLabel(PanelButtonsOnTop, "ImgRide");
    w.ImgRide->resize(35, 23);
    w.ImgRide->setAlignment(Qt::AlignCenter);
    connect(w.SpeedButton4, &QToolButton::clicked, this, [&bar] { bar.SpeedButton4Click(); });
    connect(w.SpeedButton6, &QToolButton::clicked, this, [&bar] { bar.SpeedButton6Click(); });
    connect(w.SpeedButton5, &QToolButton::clicked, this, [&bar] { bar.SpeedButton5Click(); });
    w.ImgRide->clicked = [&bar](int) { bar.ImgRideClick(); };
    w.ImgRide->installEventFilter(new MapBarEventHook(w.ImgRide, [this, &bar, &w](QEvent *event) {
        if (event->type() != QEvent::Enter)
            return;
        // The logic goes first because ShowRideCursor reads the cursor from the document, so a
        // change made on entering shows at once.
        bar.ImgRideMouseEnter();
        ShowRideCursor(w.ImgRide);
    }));
}

// Connects the result buttons and lays the top row out, the result buttons
// after the travel-mode image; returns where the row ends.
int TFormMapsWindow::LayOutResultButtons()
{
    MapToolBarWidgets &w = *toolBar_;
    MapToolBar &bar = toolBar_->bar;
    // ResultButtons: SpeedButton7 to SpeedButton14, laid out after the image
    // as ride-along, road book, print, print map.
    const std::function<void()> results[] = {
        [&bar] { bar.SpeedButton7Click(); },  [&bar] { bar.SpeedButton8Click(); },
        [&bar] { bar.SpeedButton9Click(); },  [&bar] { bar.SpeedButton10Click(); },
        [&bar] { bar.SpeedButton11Click(); }, [&bar] { bar.SpeedButton12Click(); },
        [&bar] { bar.SpeedButton13Click(); }, [&bar] { bar.SpeedButton14Click(); }};
    // Connects by position: index 0 runs SpeedButton7Click and index 3 runs SpeedButton10Click.
    // The loop stops at the shorter of the list and the eight handlers. connect stores a copy of
    // the function, so the local array may go away afterwards.
    for (qsizetype i = 0; i < ResultButtons.size() && i < 8; ++i)
        connect(ResultButtons[i], &QToolButton::clicked, this, results[i]);
    const char *captions[] = {"RB", "Go", "Pr", "PM", "||", "[]", "<<", ">>"};
    for (qsizetype i = 0; i < ResultButtons.size() && i < 8; ++i) {
        // The short captions are a fallback for buttons without text; a text set earlier is kept.
        if (ResultButtons[i]->text().isEmpty())
            ResultButtons[i]->setText(QLatin1String(captions[i]));
    }
    // Positions in ResultButtons in the order they appear on screen. Index i stands for
    // SpeedButton(7 + i), so the row reads 8, 11, 12, 13, 14, 7, 9, 10.
    const int order[] = {1, 4, 5, 6, 7, 0, 2, 3};
    // x runs along the row with a gap of 2 after each widget. With buttons 25 wide and the image
    // 35 wide, they land at 2, 29, 56 and 83, and the first result button starts at 120. Each
    // widget is centred on the panel's height.
    int x = 2;
    for (QWidget *widget : {static_cast<QWidget *>(w.SpeedButton4), static_cast<QWidget *>(w.SpeedButton6),
                            static_cast<QWidget *>(w.SpeedButton5), static_cast<QWidget *>(w.ImgRide)}) {
        widget->move(x, (PanelButtonsOnTop->height() - widget->height()) / 2);
        x += widget->width() + 2;
    }
    for (int index : order) {
        // A button that is not in the list is passed over without advancing x, so the row closes
        // up and leaves no hole.
        if (index >= ResultButtons.size())
            continue;
        ResultButtons[index]->move(x, (PanelButtonsOnTop->height() - ResultButtons[index]->height()) / 2);
        x += ResultButtons[index]->width() + 2;
    }
    QToolButton *printMap = PrintMapButton(ResultButtons);
    if (printMap) {
        // The hook watches and lets the events through, so a left click first reaches
        // SpeedButton10MouseUp with false and then the clicked handler. The enabled test is needed
        // because an event filter sees mouse events before a disabled widget discards them.
        printMap->installEventFilter(new MapBarEventHook(printMap, [&bar, printMap](QEvent *event) {
            if (event->type() == QEvent::Enter)
                bar.SpeedButton10MouseEnter();
            else if (event->type() == QEvent::Leave)
                bar.SpeedButton10MouseLeave();
            else if (event->type() == QEvent::MouseButtonRelease && printMap->isEnabled())
                bar.SpeedButton10MouseUp(static_cast<QMouseEvent *>(event)->button() == Qt::RightButton);
        }));
    }
    return x;
}

// The top bar pops up the main window's tab menu, except over the enabled
// print-map button, whose right click prints.
void TFormMapsWindow::ConnectTopBarTabMenu()
{
    // With this policy Qt emits a signal in place of its default context menu handling.
    // Panel1TabMenu is read at each request, so a change in the document counts from the next
    // right click. The signal's position is in Panel1 coordinates, while popup wants screen
    // coordinates.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (!document_.Panel1TabMenu)
            return;
        if (auto *menu =
                qobject_cast<QMenu *>(services_.MainWindow->Component(QStringLiteral("PopupMenuTabs"))))
            menu->popup(Panel1->mapToGlobal(at));
    });
}

// The date buttons at x on the top tool panel, which then ends after them.
void TFormMapsWindow::CreateDateButtons(int x)
{
    MapToolBarWidgets &w = *toolBar_;
    MapToolBar &bar = toolBar_->bar;
    QToolButton *printMap = PrintMapButton(ResultButtons);
    w.PanelDate = Panel(PanelButtonsOnTop, "PanelDate");
    // Room for three buttons at a pitch of 23, so 69 wide. The loop below puts them at 1, 24 and
    // 47, each 21 wide, and the last one ends at 68.
    w.PanelDate->setGeometry(x + 4, (PanelButtonsOnTop->height() - 23) / 2, 3 * 23, 23);
    w.SpeedButton22 =
        MapBarButton(w.PanelDate, "SpeedButton22", QStringLiteral("Ignore seasonal closures - on/off"),
                     QStringLiteral("S"), true);
    w.SpeedButton24 =
        MapBarButton(w.PanelDate, "SpeedButton24", QStringLiteral("Select date"), QStringLiteral("D"), true);
    w.SpeedButton26 =
        MapBarButton(w.PanelDate, "SpeedButton26", QStringLiteral("Ignore roadworks, etc. - on/off"),
                     QStringLiteral("W"), true);
    int dx = 1;
    for (QToolButton *button : {w.SpeedButton22, w.SpeedButton24, w.SpeedButton26}) {
        button->setGeometry(dx, 1, 21, 21);
        dx += 23;
    }
    // The document holds its own copy of the positions, so code that sees just the document can
    // work with them. SpeedButton24 is stored relative to PanelDate, while PanelDate is shifted by
    // the position of PanelButtonsOnTop and so is in the coordinates of that panel's parent.
    document_.SpeedButton24.Left = w.SpeedButton24->x();
    document_.SpeedButton24.Top = w.SpeedButton24->y();
    document_.PanelDate.Left = PanelButtonsOnTop->x() + w.PanelDate->x();
    document_.PanelDate.Top = PanelButtonsOnTop->y() + w.PanelDate->y();
    // The panel has to be resized before its width is stored below, because ShowToolBarStartState
    // later sizes it from the stored width. For x = 300 the date panel stands at 304, ends at 373,
    // and the tool panel becomes 377 wide.
    PanelButtonsOnTop->resize(w.PanelDate->x() + w.PanelDate->width() + 4, PanelButtonsOnTop->height());
    document_.PanelButtonsOnTop.Left = PanelButtonsOnTop->x();
    document_.PanelButtonsOnTop.Width = PanelButtonsOnTop->width();
    if (printMap) {
        document_.SpeedButton10.Left = printMap->x();
        document_.SpeedButton10.Width = printMap->width();
    }
    connect(w.SpeedButton22, &QToolButton::clicked, this,
            [&bar](bool down) { bar.SpeedButton22Click(down); });
    // Ctrl is read at the moment of the click and handed over, so the logic need not ask for the
    // keyboard state.
    connect(w.SpeedButton26, &QToolButton::clicked, this,
            [this, &bar](bool down) { bar.SpeedButton26Click(down, CTRL_Pressed(this)); });
    // Qt has already flipped this checkable button when the handler runs. ShowMapToolBar then sets
    // it to the document's Down value, so the document has the last word, and shows or hides the
    // date panel to match.
    connect(w.SpeedButton24, &QToolButton::clicked, this, [this, &bar] {
        bar.SpeedButton24Click();
        ShowMapToolBar();
    });
}

// The date panel: the date picker with its accept and close buttons.
void TFormMapsWindow::CreateDatePanel()
{
    MapToolBarWidgets &w = *toolBar_;
    MapToolBar &bar = toolBar_->bar;
    w.DateTimePicker1 = new QDateEdit(PanelDate2);
    w.DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    w.DateTimePicker1->setCalendarPopup(true);
    w.DateTimePicker1->setGeometry(2, 1, 130, 23);
    auto *accept = MapBarButton(PanelDate2, "SpeedButton23", QString(), QStringLiteral(">"));
    accept->move(134, 0);
    auto *close = MapBarButton(PanelDate2, "SpeedButton27", QString(), QStringLiteral("X"));
    close->move(160, 0);
    // Keeps the document's date in step with the picker for typed, picked and program-set dates
    // alike. When ShowMapToolBar sets the picker from the document, the same date is written back
    // and nothing changes.
    connect(w.DateTimePicker1, &QDateEdit::dateChanged, this,
            [this](const QDate &date) { document_.DateTimePicker1Date = date; });
    connect(accept, &QToolButton::clicked, this, [this, &bar] {
        bar.SpeedButton23Click(QDate::currentDate());
        ShowMapToolBar();
    });
    connect(close, &QToolButton::clicked, this, [this, &bar] {
        bar.SpeedButton27Click();
        ShowMapToolBar();
    });
    // Enter and Escape in the picker, taken from it; leaving it for another
    // control of this program closes the panel, its own calendar and a
    // switch to another window do not.
    w.DateTimePicker1->installEventFilter(new MapBarEventHook(
        w.DateTimePicker1, std::function<bool(QEvent *)>([this, &bar](QEvent *event) {
            // Enter on either key block becomes '\r' and Escape becomes 0x1B, the characters the
            // logic expects. Other keys become a null QChar and go on to the picker: typing 5
            // gives null, the filter answers false, and the digit is entered as usual.
            if (event->type() == QEvent::KeyPress) {
                const auto *key = static_cast<QKeyEvent *>(event);
                const QChar typed = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? QChar(u'\r')
                                    : key->key() == Qt::Key_Escape                              ? QChar(0x1B)
                                                                                                : QChar();
                // The null test has to come first, so the logic is not asked about ordinary keys.
                // If the logic declines Enter or Escape, the picker handles the key itself.
                if (typed.isNull() || !bar.DateTimePicker1KeyPress(typed, QDate::currentDate()))
                    return false;
                ShowMapToolBar();
                return true;
            }
            // The test of the document's Visible flag matters because hiding the panel can itself
            // take the focus from the picker. If the document already has the panel closed by
            // then, the exit step is not run again. The event still goes on to the picker, which
            // needs it for its own focus handling.
            if (event->type() == QEvent::FocusOut) {
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                    document_.PanelDate2.Visible) {
                    bar.DateTimePicker1Exit();
                    ShowMapToolBar();
                }
            }
            return false;
        })));
}

// The map choice.
void TFormMapsWindow::CreateMapChoice()
{
    MapToolBarWidgets &w = *toolBar_;
    MapToolBar &bar = toolBar_->bar;
    w.ComboBoxMap = PanelMap->findChild<QComboBox *>(QStringLiteral("ComboBoxMap"));
    if (w.ComboBoxMap) {
        QFont bold = w.ComboBoxMap->font();
        bold.setBold(true);
        bold.setPixelSize(13);
        w.ComboBoxMap->setFont(bold);
        // activated is emitted for a choice by the user and not for changes made by code, so
        // putting the old map back below does not call this handler again. The "shownMap" property
        // keeps the last map accepted and is first filled by ShowToolBarStartState. After a
        // successful choice the focus goes to the map, if there is one.
        connect(w.ComboBoxMap, &QComboBox::activated, this, [this, &bar, &w](int) {
            if (bar.ComboBoxMapClick(w.ComboBoxMap->currentText())) {
                w.ComboBoxMap->setProperty("shownMap", w.ComboBoxMap->currentText());
                if (CEFWindowParent1)
                    CEFWindowParent1->setFocus();
            } else if (const QString shown = w.ComboBoxMap->property("shownMap").toString(); !shown.isEmpty()) {
                // A map that cannot be shown: the choice goes back to the map in view.
                w.ComboBoxMap->setCurrentText(shown);
            }
        });
    }
}

// The zoom bar: minus, the track with its click label and slider, plus.
void TFormMapsWindow::CreateZoomBar()
{
    MapToolBarWidgets &w = *toolBar_;
    MapToolBar &bar = toolBar_->bar;
    auto *minus = new MapBarMouseLabel(PanelZoom, "ImageMinus");
    minus->setText(QStringLiteral("-"));
    minus->setAlignment(Qt::AlignCenter);
    minus->setGeometry(35, 2, 26, 23);
    w.LabelZoom = new QLabel(PanelZoom);
    w.LabelZoom->setObjectName(QStringLiteral("LabelZoom"));
    w.LabelZoom->setFrameShape(QFrame::HLine);
    w.LabelClick = new MapBarMouseLabel(PanelZoom, "LabelClick");
    w.ImageSlider = new MapBarMouseLabel(PanelZoom, "ImageSlider");
    w.ImageSlider->setStyleSheet(QStringLiteral("background: #4a7ab8; border-radius: 6px"));
    auto *plus = new MapBarMouseLabel(PanelZoom, "ImagePlus");
    plus->setText(QStringLiteral("+"));
    plus->setAlignment(Qt::AlignCenter);
    w.LabelPercentage = new QLabel(QStringLiteral("0%"), PanelZoom);
    w.LabelPercentage->setObjectName(QStringLiteral("LabelPercentage"));
    minus->clicked = [&bar](int) { bar.ImageMinusClick(); };
    minus->doubleClicked = [&bar](int) { bar.ImageMinusDblClick(); };
    plus->clicked = [&bar](int) { bar.ImagePlusClick(); };
    plus->doubleClicked = [&bar](int) { bar.ImagePlusDblClick(); };
    w.LabelClick->clicked = [&bar](int x) { bar.LabelClickClick(x); };
    w.LabelClick->doubleClicked = [&bar](int x) { bar.LabelClickDblClick(x); };
    // The slider reports its mouse in track coordinates.
    w.ImageSlider->pressed = [this, &bar](int x) {
        bar.ImageSliderMouseDown(x + document_.ImageSlider.Left);
    };
    w.ImageSlider->moved = [this, &bar](int x) {
        bar.ImageSliderMouseMove(x + document_.ImageSlider.Left);
        // The logic changes the document alone, so each move needs a refresh for the slider and
        // the percentage to follow the pointer.
        ShowMapToolBar();
    };
    w.ImageSlider->released = [&bar] { bar.ImageSliderMouseUp(); };
    plus->setObjectName(QStringLiteral("ImagePlus"));
    // No position is set, because it depends on the length of the track. ShowMapToolBar finds this
    // label by its object name and places it.
    plus->resize(26, 23);
}

// The widgets of the search panel.
MapSearchPanelWidgets TFormMapsWindow::CreateSearchPanel()
{
    MapToolBarWidgets &w = *toolBar_;
    SearchPanel->resize(277, 93);
    // The selector names the panel because QLabel is itself a QFrame: a plain QFrame rule would
    // paint the labels inside yellow as well.
    SearchPanel->setStyleSheet(QStringLiteral("QFrame#SearchPanel { background: yellow }"));
    auto *lblSearch = Label(SearchPanel, "lblSearch", QStringLiteral("Search on map"));
    QFont boldSearch = lblSearch->font();
    boldSearch.setBold(true);
    lblSearch->setFont(boldSearch);
    lblSearch->setGeometry(30, 4, 217, 18);
    lblSearch->setAlignment(Qt::AlignCenter);
    Image5->setGeometry(6, 4, 18, 18);
    auto *clear = Label(SearchPanel, "Image12", QStringLiteral("x"));
    clear->setGeometry(250, 30, 18, 18);
    clear->setCursor(Qt::PointingHandCursor);
    auto *closeSearch =
        MapBarButton(SearchPanel, "SpeedButton15", QStringLiteral("Close"), QStringLiteral("X"));
    closeSearch->setGeometry(252, 2, 21, 21);
    w.SearchCombo = new QComboBox(SearchPanel);
    w.SearchCombo->setObjectName(QStringLiteral("SearchCombo"));
    w.SearchCombo->setEditable(true);
    // Without this, Qt would add typed text to the list when Enter is pressed. The items are meant
    // to come from the document's SearchComboItems.
    w.SearchCombo->setInsertPolicy(QComboBox::NoInsert);
    w.SearchCombo->setGeometry(6, 28, 240, 24);
    auto *ok = new QPushButton(QStringLiteral("OK"), SearchPanel);
    ok->setObjectName(QStringLiteral("SearchButtonOK"));
    ok->setGeometry(106, 60, 75, 25);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), SearchPanel);
    cancel->setObjectName(QStringLiteral("SearchButtonCancel"));
    cancel->setGeometry(190, 60, 75, 25);
    w.SearchTimer = new QTimer(this);
    w.SearchTimer->setObjectName(QStringLiteral("SearchTimer"));
    // Fires once after half a second of hovering over the search button. Entering the button
    // starts it and leaving stops it, so passing the pointer across does not open the panel.
    w.SearchTimer->setSingleShot(true);
    w.SearchTimer->setInterval(500);
    // The order must match the fields of MapSearchPanelWidgets. Swapping the two labels or the two
    // push buttons would still compile and would connect the wrong handlers.
    return {lblSearch, clear, closeSearch, ok, cancel};
}

// Opens the search panel from the search button and connects its controls.
void TFormMapsWindow::ConnectSearchPanel(const MapSearchPanelWidgets &panel)
{
    MapToolBarWidgets &w = *toolBar_;
    MapSearch &search = toolBar_->search;
    QLabel *lblSearch = panel.Title, *clear = panel.Clear;
    QToolButton *closeSearch = panel.Close;
    QPushButton *ok = panel.Ok, *cancel = panel.Cancel;
    SpeedButtonSearch->setToolTip(lblSearch->text());
    // Shared by the hover timer and a click on the search button. The panel's widgets are captured
    // as pointer copies, because the `panel` argument is gone by the time this runs.
    const auto openPanel = [this, &w, &search, lblSearch, clear, closeSearch, ok, cancel] {
        // A click can come while the hover delay is still running. Without the stop, the timer
        // would then open the panel a second time and fill the search field anew.
        w.SearchTimer->stop();
        if (!search.OpenSearchPanel())
            return;
        // The close button speaks as the window's own close button; OK and
        // Cancel as the search window's; the title is the search button's
        // hint; the images show hints as the full-screen button does.
        closeSearch->setToolTip(SpeedButton1->toolTip());
        CopyShowHint(SpeedButton1, closeSearch);
        ok->setText(GetText(QStringLiteral("FormSearch"), QStringLiteral("Button1"), ok->text()));
        cancel->setText(GetText(QStringLiteral("FormSearch"), QStringLiteral("Button2"), cancel->text()));
        lblSearch->setText(SpeedButtonSearch->toolTip());
        // Centres the title again. At its first width of 217 in the panel's 277 this gives (277 -
        // 217) / 2 = 30, the x it was created with; a label of another width is moved to suit.
        lblSearch->move((SearchPanel->width() - lblSearch->width()) / 2, lblSearch->y());
        CopyShowHint(SpeedButton2, Image5);
        CopyShowHint(SpeedButton2, clear);
        if (auto *remove =
                qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("Button3_"))))
            clear->setToolTip(remove->toolTip());
        w.SearchCombo->clear();
        w.SearchCombo->addItems(document_.SearchComboItems);
        w.SearchCombo->setEditText(document_.SearchComboText);
        // Makes the panel visible from the document's flag. The panel is shown and raised before
        // the field is given the focus, so that typing can start at once.
        ShowMapToolBar();
        SearchPanel->raise();
        w.SearchCombo->setFocus();
    };
    // Closes nothing by itself: it shows the document's state again. The search method called just
    // before it has to have changed the document, so the order in the handlers below must be kept.
    const auto closePanel = [this] { ShowMapToolBar(); };
    connect(w.SearchTimer, &QTimer::timeout, this, openPanel);
    SpeedButtonSearch->setCursor(Qt::PointingHandCursor);
    SpeedButtonSearch->installEventFilter(
        new MapBarEventHook(SpeedButtonSearch, [this, &w, &search, openPanel, ok, cancel](QEvent *event) {
            const QEvent::Type type = event->type();
            if (type == QEvent::Enter) {
                // Whether the window is active and whether the list search button is down are
                // facts of the widgets, so they are gathered here and the decision is left to the
                // logic.
                if (!search.MayOpenOnHover(window()->isActiveWindow(), MapBarListSearchDown(window())))
                    return;
                // Opened by hovering the panel shows OK alone, in Cancel's
                // place; Escape still cancels.
                if (cancel->x() < SearchPanel->width()) {
                    // OK takes Cancel's x of 190 before Cancel goes to 277 + 1000 = 1277. At the
                    // next hover 1277 is no longer inside the panel, so the swap is skipped;
                    // repeated, it would send OK off the panel too. Cancel stays enabled, so
                    // Escape can still click it, and it loses its focus policy so that Tab does
                    // not stop on a button out of sight.
                    ok->move(cancel->x(), ok->y());
                    cancel->move(SearchPanel->width() + 1000, cancel->y());
                    cancel->setFocusPolicy(Qt::NoFocus);
                }
                w.SearchTimer->start();
            } else if (type == QEvent::Leave) {
                w.SearchTimer->stop();
            } else if (type == QEvent::MouseButtonRelease) {
                openPanel();
            }
        }));
    connect(ok, &QPushButton::clicked, this, [&w, &search, closePanel] {
        w.SearchCombo->setProperty("searched", true);
        search.SearchButtonOKClick();
        closePanel();
    });
    // textChanged also reports text set by code or by picking an item, where textEdited would
    // report typing alone. The document therefore holds the field's text when the OK handler runs.
    connect(w.SearchCombo->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { document_.SearchComboText = text; });
    // Enter goes through the OK button, so both ways of starting a search run the same handler.
    connect(w.SearchCombo->lineEdit(), &QLineEdit::returnPressed, ok, &QPushButton::click);
    connect(w.SearchCombo, &QComboBox::textActivated, this, [this, &w, &search](const QString &) {
        search.SearchComboSelect();
        // Keep the pointer over the panel (no effect where the platform
        // does not let programs move it).
        QCursor::setPos(QCursor::pos().x(), w.SearchCombo->mapToGlobal(QPoint(0, 0)).y());
    });
    // In an editable combo box the line edit passes its focus to the combo, so a filter on the
    // combo sees the focus changes and the keys typed into the field. The hook just reports them,
    // and the combo still handles each one.
    w.SearchCombo->installEventFilter(new MapBarEventHook(w.SearchCombo, [&search](QEvent *event) {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn)
            search.SearchComboEnter();
        else if (type == QEvent::FocusOut)
            search.SearchComboExit();
        else if (type == QEvent::KeyPress)
            search.SearchComboKeyPress();
    }));
    for (QWidget *closer : {static_cast<QWidget *>(cancel), static_cast<QWidget *>(closeSearch)}) {
        if (auto *button = qobject_cast<QAbstractButton *>(closer))
            connect(button, &QAbstractButton::clicked, this, [&search, closePanel] {
                search.SearchButtonCancelClick();
                closePanel();
            });
    }
    // Keys that the focused control leaves unused travel up to the panel. Escape is turned into a
    // click on Cancel, so it takes the same path as the button.
    SearchPanel->installEventFilter(new MapBarEventHook(SearchPanel, [cancel](QEvent *event) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            cancel->click();
    }));
    // A QLabel has no clicked signal, so the mouse release is watched instead. The combo has to be
    // emptied here as well, because ShowMapToolBar does not refill it.
    clear->installEventFilter(new MapBarEventHook(clear, [&w, &search](QEvent *event) {
        if (event->type() == QEvent::MouseButtonRelease) {
            search.Image12Click();
            w.SearchCombo->clear();
        }
    }));
    Image5->installEventFilter(new MapBarEventHook(Image5, [this, &search](QEvent *event) {
        if (event->type() == QEvent::MouseButtonRelease) {
            search.Image5Click();
            ShowMapToolBar();
        }
    }));
}

// The map's right-click menu.
void TFormMapsWindow::CreateMapMenu()
{
    MapToolBarWidgets &w = *toolBar_;
    MapSearch &search = toolBar_->search;
    QAction *streetView =
        MapMenuItem(PopupMenuRightMouseClick, "Map_M_Streetview", QStringLiteral("Street view"));
    w.Map_M_NewVexaTip =
        MapMenuItem(PopupMenuRightMouseClick, "Map_M_NewVexaTip", QStringLiteral("New Vexa Tip"));
    QAction *findTips = MapMenuItem(PopupMenuRightMouseClick, "Map_M_FindVexaTips",
                                    QStringLiteral("Find Vexa &Tips near here..."));
    QAction *favourite =
        MapMenuItem(PopupMenuRightMouseClick, "Map_M_NewVexaFavorite", QStringLiteral("Add to favorites"));
    QAction *fromPicture = MapMenuItem(PopupMenuRightMouseClick, "Map_M_AddFromPic",
                                       QStringLiteral("Add fr&om picture location..."));
    PopupMenuRightMouseClick->addSeparator();
    w.Map_M_TrafficInfo = MapMenuItem(PopupMenuRightMouseClick, "Map_M_TrafficInfo",
                                      QStringLiteral("Display traffic information"));
    w.Map_M_TrafficInfo->setCheckable(true);
    // The traffic item is brought up to date each time the menu is about to open. The logic runs
    // first, and its result in the document is then copied to the item.
    connect(PopupMenuRightMouseClick, &QMenu::aboutToShow, this, [&w, &search, this] {
        search.PopupMenuRightMouseClickPopup();
        w.Map_M_TrafficInfo->setVisible(document_.Map_M_TrafficInfo.Visible);
        w.Map_M_TrafficInfo->setChecked(document_.Map_M_TrafficInfo.Checked);
    });
    connect(streetView, &QAction::triggered, this, [&search] { search.Map_M_StreetviewClick(); });
    connect(w.Map_M_NewVexaTip, &QAction::triggered, this, [this] { services_.MainWindow->Map_M_NewVexaTipClick(); });
    connect(findTips, &QAction::triggered, this, [&search] { search.Map_M_FindVexaTipsClick(); });
    connect(favourite, &QAction::triggered, this, [&search] { search.Map_M_NewVexaFavoriteClick(); });
    connect(fromPicture, &QAction::triggered, this, [&search] { search.Map_M_AddFromPicClick(); });
    connect(w.Map_M_TrafficInfo, &QAction::triggered, this, [&w, &search, this] {
        // Qt has flipped the check mark before triggered arrives, so the negation gives back the
        // state before the click: an item that was off is now checked, and the document gets
        // false. The logic works from that old state, and what it leaves in the document is copied
        // to the item. setChecked does not emit triggered, so the handler does not call itself.
        document_.Map_M_TrafficInfo.Checked = !w.Map_M_TrafficInfo->isChecked();
        search.Map_M_TrafficInfoClick();
        w.Map_M_TrafficInfo->setChecked(document_.Map_M_TrafficInfo.Checked);
    });
    for (QAction *item : {streetView, w.Map_M_NewVexaTip, findTips, favourite, fromPicture, w.Map_M_TrafficInfo})
        MarkBuilt(item);
}

// The items of the menu of a route on the map.
void TFormMapsWindow::CreateRouteMenu()
{
    MapSearch &search = toolBar_->search;
    QAction *separator = new QAction(PopupMenuPermanentRoute);
    separator->setSeparator(true);
    // The separator, open and display items are each inserted before the video item, so they
    // appear in the order of the calls, with the video item after them.
    PopupMenuPermanentRoute->insertAction(M_PopRoute_Video, separator);
    QAction *open = MapMenuItem(PopupMenuPermanentRoute, "M_PopRoute_Open",
                                QStringLiteral("&Open this route"), M_PopRoute_Video);
    QAction *display = MapMenuItem(PopupMenuPermanentRoute, "M_PopRoute_Display",
                                   QStringLiteral("&Zoom map to display this route"), M_PopRoute_Video);
    M_PopRoute_Video->setText(QStringLiteral("Go to this route's &video"));
    connect(open, &QAction::triggered, this, [&search] { search.M_PopRoute_OpenClick(); });
    connect(display, &QAction::triggered, this, [&search] { search.M_PopRoute_DisplayClick(); });
    connect(M_PopRoute_Video, &QAction::triggered, this, [&search] { search.M_PopRoute_VideoClick(); });
    M_PopRoute_Video->setEnabled(true);
    MarkBuilt(open);
    MarkBuilt(display);
    MarkBuilt(M_PopRoute_Video);
}

// The new-tip panel follows the pointer over the map.
void TFormMapsWindow::ConnectNewTipPanel()
{
    MapToolBarWidgets &w = *toolBar_;
    connect(TimerNewTip, &QTimer::timeout, this, [this] {
        if (!CEFWindowParent1)
            return;
        // The pointer is given in the map widget's own coordinates, while geometry() is in those
        // of its parent. NewTipTick returns what to do, and the timer's tag carries the state from
        // one tick to the next.
        const NewTipStep step =
            NewTipTick(TagOf(TimerNewTip), CEFWindowParent1->mapFromGlobal(QCursor::pos()),
                       CEFWindowParent1->geometry());
        // The tag must be stored before the stop branch. StopNewTipHere resets it to 0, and
        // storing it afterwards would undo that reset.
        SetTag(TimerNewTip, step.Tag);
        if (step.Stop) {
            StopNewTipHere();
            return;
        }
        if (step.BringToFront)
            PanelNewTip->raise();
        if (step.ShowPanel) {
            // Moved before it is shown, so the panel does not flash up at its previous place.
            PanelNewTip->move(step.PanelAt);
            PanelNewTip->show();
        }
    });
    if (w.ComboBoxMap) {
        w.ComboBoxMap->installEventFilter(new MapBarEventHook(w.ComboBoxMap, [this](QEvent *event) {
            // Entering the map choice ends the new-tip mode. The timer test keeps ordinary
            // hovering from telling the planning service to stop something that is not running.
            if (event->type() == QEvent::Enter && TimerNewTip->isActive())
                StopNewTipHere();
        }));
    }
}

// The tool bar's start state from the settings and the document.
void TFormMapsWindow::ShowToolBarStartState()
{
    MapToolBarWidgets &w = *toolBar_;
    // Called ahead of the reads below, so that they see the document as this call leaves it. It
    // returns the map list and the index to select.
    const MapChoice choice = MapToolBarInitialState(state_, document_);
    PanelButtonsOnTop->resize(document_.PanelButtonsOnTop.Width, PanelButtonsOnTop->height());
    if (w.ComboBoxMap) {
        w.ComboBoxMap->clear();
        w.ComboBoxMap->addItems(choice.Items);
        w.ComboBoxMap->setCurrentIndex(choice.ItemIndex);
        // Filling the combo by code does not emit activated, so no map change is started here. The
        // property gives the first refused choice a map to go back to; with an empty list it is
        // empty, and the handler in CreateMapChoice then leaves the choice alone.
        w.ComboBoxMap->setProperty("shownMap", w.ComboBoxMap->currentText());
    }
    w.DateTimePicker1->setDate(document_.DateTimePicker1Date);
    ShowRideCursor(w.ImgRide);
    ShowMapToolBar();
}

// Knows two cursors: the hand when the document says crHandPoint, and the arrow for every other
// value.
void TFormMapsWindow::ShowRideCursor(QWidget *image)
{
    image->setCursor(document_.ImgRide.Cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Ends the mode for the widgets alone. The tag goes back to 0 so that the next run does not
// continue from the last one's state. Use StopNewTipHere where the planning service has to be told
// too.
void TFormMapsWindow::EndNewTipMode()
{
    TimerNewTip->stop();
    SetTag(TimerNewTip, 0);
    PanelNewTip->hide();
}

// The timer is stopped and the panel hidden before the service is called, so the widgets are
// already at rest if the service calls back into this window.
void TFormMapsWindow::StopNewTipHere()
{
    EndNewTipMode();
    services_.Planning->StopNewTip();
}

// Brings the widgets in line with the document, and has to be called after logic that changed it.
// Before CreateMapToolBar has run there is nothing to show, and the call returns at once.
void TFormMapsWindow::ShowMapToolBar()
{
    if (!toolBar_)
        return;
    MapToolBarWidgets &w = *toolBar_;
    MapBarSync(w.SpeedButton17, document_.SpeedButton17);
    MapBarSync(w.SpeedButton18, document_.SpeedButton18);
    MapBarSync(w.SpeedButtonOtherRoutes, document_.SpeedButtonOtherRoutes);
    MapBarSync(w.SpeedButton22, document_.SpeedButton22);
    MapBarSync(w.SpeedButton24, document_.SpeedButton24);
    MapBarSync(w.SpeedButton26, document_.SpeedButton26);
    // These three need two conditions: the document's flag and IsBuiltCommand for the button.
    // Unlike the toggles above, just their enabled state is refreshed.
    w.SpeedButton16->setEnabled(document_.SpeedButton16.Enabled && IsBuiltCommand(w.SpeedButton16));
    w.SpeedButton20->setEnabled(document_.SpeedButton20.Enabled && IsBuiltCommand(w.SpeedButton20));
    w.SpeedButton25->setEnabled(document_.SpeedButton25.Enabled && IsBuiltCommand(w.SpeedButton25));
    w.PanelDate->setVisible(document_.PanelDate.Visible);
    w.ImgRide->setText(document_.ImgRide.Tag == 0   ? QStringLiteral("Moto")
                       : document_.ImgRide.Tag == 1 ? QStringLiteral("Car")
                       : document_.ImgRide.Tag == 2 ? QStringLiteral("Walk")
                                                    : QStringLiteral("Bike"));
    w.ImgRide->setEnabled(document_.ImgRide.Enabled);

    // The zoom bar.
    w.LabelZoom->setGeometry(document_.LabelZoom.Left, 12, document_.LabelZoom.Width, 3);
    // Covers the same stretch as the line but the full height of 27, so a click's x counts from
    // the left end of the track. With Left 70 and Width 100 the track ends at 170, the plus label
    // goes to 180 and the percentage to 210.
    w.LabelClick->setGeometry(document_.LabelZoom.Left, 0, document_.LabelZoom.Width, 27);
    // Left in the document marks the middle of the slider. At 120 the 13 wide widget covers 114 to
    // 126, with 120 at its centre.
    w.ImageSlider->setGeometry(document_.ImageSlider.Left - 6, 1, 13, 25);
    if (auto *plus = PanelZoom->findChild<QLabel *>(QStringLiteral("ImagePlus")))
        plus->move(document_.LabelZoom.Left + document_.LabelZoom.Width + 10, 2);
    w.LabelPercentage->setText(document_.LabelPercentage.Caption);
    w.LabelPercentage->setGeometry(document_.LabelZoom.Left + document_.LabelZoom.Width + 40, 4, 40, 19);
    // LabelClick spans the whole track, so the slider has to lie above it to get its own mouse
    // presses.
    w.ImageSlider->raise();

    PanelDate2->setVisible(document_.PanelDate2.Visible);
    // A hidden panel is left as it is; its position and date are brought up to date at the next
    // refresh that shows it.
    if (document_.PanelDate2.Visible) {
        PanelDate2->move(document_.PanelDate2.Left, document_.PanelDate2.Top);
        PanelDate2->raise();
        if (w.DateTimePicker1->date() != document_.DateTimePicker1Date)
            w.DateTimePicker1->setDate(document_.DateTimePicker1Date);
        // A request for focus that is served once. It is cleared before setFocus, so neither a
        // refresh set off by the focus change nor a later one pulls the focus back to the picker.
        if (document_.DateTimePicker1Focused) {
            document_.DateTimePicker1Focused = false;
            w.DateTimePicker1->setFocus();
        }
    }
    // Sets the visibility alone. The texts and the list are filled when the panel is opened, in
    // ConnectSearchPanel, so a refresh does not disturb what is being typed.
    SearchPanel->setVisible(document_.SearchPanel.Visible);
}

/*
 * Shows route files from three sources in one list and lets the user search, sort, display, open,
 * copy and delete them. The data lives in library, and the list's items stand in the same order as
 * library.rows, so a change of the rows has to be followed by ShowRows before an item index is
 * used again. LoadFiles carries the ticks into the library and brings rows and counts back, while
 * ListView1SelectItem derives the command buttons from the selection. Timer1 starts the first load
 * after the constructor has returned, and Timer2 then polls the browser pages until done() closes
 * the window. The flags openingLib_, deletingFiles_, searchTextChanging_ and closed_ hold handlers
 * back while the window changes its own state.
 */
#include "FormLibrary.h"

#include "FormLibraryComputer.h"

#include "FieldPage.h"
#include "FormVexaState.h"
#include "ServiceCalls.h"
#include "Services.h"

#include "AppGlobals.h"
#include "BusyScope.h"
#include "BusyTexts.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "InetFile.h"
#include "Language.h"
#include "PlainText.h"
#include "SafeFile.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Tab indexes, fixed by the order in which CreateTabs adds the tabs; the website tab is 0. The
// ActiveTab setting holds the index plus one.
constexpr int kLocalPage = 1, kChainPage = 2, kPreviewPage = 3;
// The list is never narrower.
constexpr int kMinimumListWidth = 250;

// Hands the widget back with its own type, so a control can be made, named and stored in one
// expression.
template <typename W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QString Setting(const char *section, const char *key, const char *defaultValue)
{
    return GetMyProfileString(QLatin1String(section), QLatin1String(key), QLatin1String(defaultValue));
}

void WriteSetting(const char *section, const char *key, const QString &value)
{
    WriteMyProfileString(QLatin1String(section), QLatin1String(key), value);
}

// A page of the window: a browser view made through the factory, or an
// empty place without one.
std::unique_ptr<FieldPage> AddPage(QWidget *host, const char *name, const QString &pageTemplate = QString(),
                                   bool webSite = false)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    FieldPageRequest request{QLatin1String(name), true, pageTemplate, webSite};
    if (webSite)
        request.unavailableText = GetText(QStringLiteral("FormLibrary"), QStringLiteral("PageUnavailable"),
                                          QStringLiteral("This page cannot be shown now: the Vexa server does "
                                                         "not have it or does not answer. Try again later."));
    std::unique_ptr<FieldPage> page = CreateFieldPage(host, request);
    // The result may be null or have no view. The host then keeps an empty layout, and users of
    // the page have to test the pointer, as Timer2Timer does with preview_.
    if (page && page->view())
        layout->addWidget(page->view());
    return page;
}

// What identifies a row across a sort, when its index no longer does. The tuple holds copies of
// the fields, so it stays valid when library.rows is rearranged. Rows equal in all five fields
// count as the same row.
auto RowKey(const LibraryRow &row)
{
    return std::make_tuple(row.source, row.path, row.name, row.type, row.country);
}

// The 16 x 16 icon of a row's source (its image): 0 the website (a globe),
// 1 the computer (a screen on its foot), 2 a navigator, 3 a Garmin.
QIcon SourceIcon(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (image == 0) {
        p.setPen(QPen(QColor(20, 80, 160), 1.2));
        p.setBrush(QColor(120, 180, 240));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        // The ellipse runs from x 5 to 11 and the circle from 1.5 to 14.5, so both are centred on
        // 8. With the line at y 8 they give a meridian and the equator.
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    } else if (image == 1) {
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(QColor(170, 210, 240));
        p.drawRect(QRectF(1.5, 2.5, 13, 9));
        p.fillRect(QRectF(6, 12, 4, 2), QColor(60, 60, 60));
        p.fillRect(QRectF(4, 14, 8, 1.5), QColor(60, 60, 60));
    } else {
        // A navigator: a dark case with its screen, green for a TomTom and
        // the like, blue for a Garmin.
        QPainterPath body;
        body.addRoundedRect(QRectF(1, 3, 14, 10), 2, 2);
        p.fillPath(body, QColor(50, 50, 50));
        // Any image number other than 0, 1 and 3 ends here with the green screen.
        p.fillRect(QRectF(3, 5, 10, 6), image == 3 ? QColor(60, 130, 220) : QColor(70, 180, 90));
    }
    return QIcon(pixmap);
}

// The list's width at the opening when the user has set none: its columns'
// widths (the icon column first, the path column last) with what the list
// takes beside them, as far as two thirds of the room beside the buttons
// allow, and at least the 250 pixels every width is kept at.
int OpeningListWidth(const QList<int> &columnWidths, int besides, int room)
{
    int width = besides;
    for (int w : columnWidths)
        width += w;
    // The minimum wins over the two thirds. Columns of 600 with 20 besides in a room of 900 give
    // min(620, 600) = 600; a room of 300 would allow only 200, so the result is 250.
    return std::max(kMinimumListWidth, std::min(width, room * 2 / 3));
}

} // namespace

// The order of the steps matters: the panels exist before CreateLocalPage puts them into the
// splitter, the hosts before CreateBrowserPages fills them, and FormInTaal has had the window
// before SetStartingTexts reads the check box captions. The signals are connected after the
// starting state is set.
TFormLibrary::TFormLibrary(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), library(state, services), preview(state, services, library), state_(state),
      services_(services)
{
    setObjectName(QStringLiteral("FormLibrary"));
    setWindowTitle(QStringLiteral("Library"));
    // Paired with EnableEnvironment(true, false) below. An early return between the two would
    // leave the main window in the state set here.
    services_.MainWindow->EnableEnvironment(false, false);
    state_.LibActive = 1;

    CreateTabs();
    CreateSourceBox();
    QWidget *listPanel = CreateListPanel();
    QWidget *buttonColumn = CreateButtonColumn();
    const PreviewHosts hosts = CreatePreviewPanel();
    CreateLocalPage(listPanel, buttonColumn);
    CreateWaitPanelAndTimers();
    CreateDownloadPanels();

    FormInTaal(this, false);

    CreateBrowserPages(hosts);
    SetStartingTexts(buttonColumn);

    // While this is set, CheckBoxClick returns at once and ShowPage does not write ActiveTab.
    openingLib_ = true;
    TickSources();
    int page = OpeningPage();
    DisableUnreachableSources();
    Label1->clear();
    openingLib_ = false;
    services_.MainWindow->EnableEnvironment(true, false);
    routeShown_ = false;
    const QString base = state_.lblInternetPagina.Caption;
    // Settled before the first load. LoadFiles then disables the website source, and
    // ListView1SelectItem keeps the display button off.
    library.notConnected = base.isEmpty() || !IsUrlValid(base);

    SetUpPages();
    PageControl1->setTabVisible(0, false);
    MyWebRoutes.clear();
    PageControl1->setTabText(kLocalPage, QStringLiteral("Vexa"));
    // The website tab is hidden, so its index cannot be opened. A missing ActiveTab with a chain
    // country set is read as "1", gives page 0 and ends on the local page here.
    if (page == 0)
        page = kLocalPage;

    ConnectControls();

    PageControl1->setCurrentIndex(page);
    // currentChanged comes only when the index really changes, so ShowPage is also called
    // directly. Without this, a page that is already current would keep the wrong Timer2 interval.
    ShowPage(page);
    // The first load waits for the event loop, so it runs after the constructor has returned.
    Timer1->start();
}

// The four tabs of the window: website, local, chain route, routes with preview.
void TFormLibrary::CreateTabs()
{
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    TabSheet1 = Named(new QWidget, "TabSheet1");
    TabSheet2 = Named(new QWidget, "TabSheet2");
    TabSheet3 = Named(new QWidget, "TabSheet3");
    TabSheet4 = Named(new QWidget, "TabSheet4");
    PageControl1->addTab(TabSheet1, QStringLiteral("Website"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Local"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Chain route"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Routes with preview"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(PageControl1);
}

// The box of the three sources, each with its tick, update button and count.
void TFormLibrary::CreateSourceBox()
{
    GroupBox1 = Named(new QGroupBox(QStringLiteral(" Source "), TabSheet2), "GroupBox1");
    auto *sourceRow = new QHBoxLayout(GroupBox1);
    const char *boxNames[] = {"CheckBox1", "CheckBox2", "CheckBox3"};
    const char *boxCaptions[] = {"&Vexa website", "&Computer", "GPS &Device"};
    // The index stands for the same source throughout: 0 website, 1 computer, 2 device, in
    // CheckBoxes, library.sources and library.sourceTexts. CheckBoxClick gets the index plus one.
    for (int i = 0; i < 3; ++i)
        CheckBoxes[size_t(i)] = Named(new QCheckBox(QLatin1String(boxCaptions[i]), GroupBox1), boxNames[i]);
    Button1 = Named(new QPushButton(QStringLiteral("&Update"), GroupBox1), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Upd&ate"), GroupBox1), "Button2");
    Button2a = Named(new QPushButton(QStringLiteral("..."), GroupBox1), "Button2a");
    Button3 = Named(new QPushButton(QStringLiteral("Updat&e"), GroupBox1), "Button3");
    lblWeb = Named(new QLabel(QStringLiteral("0"), GroupBox1), "lblWeb");
    lblCom = Named(new QLabel(QStringLiteral("0"), GroupBox1), "lblCom");
    lblDev = Named(new QLabel(QStringLiteral("0"), GroupBox1), "lblDev");
    const std::array<QList<QWidget *>, 3> perSource{QList<QWidget *>{CheckBoxes[0], Button1, lblWeb},
                                                    QList<QWidget *>{CheckBoxes[1], Button2, Button2a, lblCom},
                                                    QList<QWidget *>{CheckBoxes[2], Button3, lblDev}};
    for (const QList<QWidget *> &widgets : perSource) {
        for (QWidget *w : widgets)
            sourceRow->addWidget(w);
        sourceRow->addSpacing(16);
    }
    sourceRow->addStretch();
}

// The list of routes with its search bar above it (hidden until typed into).
QWidget *TFormLibrary::CreateListPanel()
{
    // Made without a parent; the splitter takes it over in CreateLocalPage, as it does the button
    // column and Panel1.
    auto *listPanel = new QWidget;
    listPanel->setMinimumWidth(kMinimumListWidth);
    auto *listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    SearchPanel = Named(new QFrame(listPanel), "SearchPanel");
    auto *searchRow = new QHBoxLayout(SearchPanel);
    searchRow->setContentsMargins(0, 0, 0, 0);
    SpeedButton22 = Named(new QToolButton(SearchPanel), "SpeedButton22");
    SpeedButton22->setText(QStringLiteral("|<"));
    SpeedButton22->setCheckable(true);
    Edit1 = Named(new QLineEdit(SearchPanel), "Edit1");
    UpDownUp = Named(new QToolButton(SearchPanel), "UpDown2Up");
    UpDownUp->setArrowType(Qt::UpArrow);
    UpDownDown = Named(new QToolButton(SearchPanel), "UpDown2Down");
    UpDownDown->setArrowType(Qt::DownArrow);
    for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton22, Edit1, UpDownUp, UpDownDown})
        searchRow->addWidget(w);
    // Whether this panel is hidden also tells if a search is going on: ListView1SelectItem,
    // Edit1Change and eventFilter all ask it.
    SearchPanel->hide();
    ListView1 = Named(new QTreeWidget(listPanel), "ListView1");
    // Column 0 holds the icon, 1 to 4 the texts under headerNames_, and 5 the path. ShowRows and
    // SetHeaderCaptions have to supply six texts each.
    ListView1->setColumnCount(6);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setSectionsClickable(true);
    // The filter sees the keys before the widgets do: a printable key in the list opens the search
    // bar instead of the tree's own keyboard search, and Enter, Escape or a lost focus in Edit1
    // closes the bar.
    ListView1->installEventFilter(this);
    Edit1->installEventFilter(this);
    // Escape wherever the keyboard is in the window, the pages included,
    // which keep the keys they are given.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &TFormLibrary::EscapePressed);
    listLayout->addWidget(SearchPanel);
    listLayout->addWidget(ListView1);
    return listPanel;
}

// The column of command buttons beside the list: display, open, copy,
// delete, description.
QWidget *TFormLibrary::CreateButtonColumn()
{
    auto *buttonColumn = Named(new QWidget, "PanelListButtons");
    auto *buttonLayout = new QVBoxLayout(buttonColumn);
    auto speedButton = [buttonColumn](const char *name, const char *text) {
        auto *b = Named(new QToolButton(buttonColumn), name);
        b->setText(QLatin1String(text));
        return b;
    };
    SpeedButton4 = speedButton("SpeedButton4", ">");
    SpeedButton1 = speedButton("SpeedButton1", "Open");
    SpeedButton2 = speedButton("SpeedButton2", "Copy");
    SpeedButton3 = speedButton("SpeedButton3", "Delete");
    SpeedButton5 = speedButton("SpeedButton5", "Description");
    for (QToolButton *b : {SpeedButton4, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton5})
        buttonLayout->addWidget(b);
    buttonLayout->addStretch();
    return buttonColumn;
}

// The preview panel: its warning line, the place of the preview map and,
// hidden, the place of a website route's description.
TFormLibrary::PreviewHosts TFormLibrary::CreatePreviewPanel()
{
    // Only empty places are made here and handed back. CreateBrowserPages puts the views into them
    // later.
    PreviewHosts hosts;
    Panel1 = Named(new QWidget, "Panel1");
    auto *previewLayout = new QVBoxLayout(Panel1);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    Label1 = Named(PlainTextLabel(new QLabel(Panel1)), "Label1");
    Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    previewLayout->addWidget(Label1);
    hosts.preview = Named(new QWidget(Panel1), "PanelPreviewMap");
    previewLayout->addWidget(hosts.preview, 1);
    Panel2 = Named(new QWidget(Panel1), "Panel2");
    auto *descriptionLayout = new QVBoxLayout(Panel2);
    descriptionLayout->setContentsMargins(0, 0, 0, 0);
    Label2 = Named(PlainTextLabel(new QLabel(Panel2)), "Label2");
    Label2->setStyleSheet(QStringLiteral("font-weight: bold"));
    descriptionLayout->addWidget(Label2);
    hosts.description = new QWidget(Panel2);
    descriptionLayout->addWidget(hosts.description, 1);
    Panel2->hide();
    return hosts;
}

// The local page: the source box over the splitter of list, buttons and preview.
void TFormLibrary::CreateLocalPage(QWidget *listPanel, QWidget *buttonColumn)
{
    splitter_ = Named(new QSplitter(TabSheet2), "Splitter1");
    // The order list, buttons, preview is relied on elsewhere: setSizes is given three widths in
    // this order, and OpenListToItsColumns finds the buttons at index 1.
    splitter_->addWidget(listPanel);
    splitter_->addWidget(buttonColumn);
    splitter_->addWidget(Panel1);
    // Room gained by a larger window goes to the preview, the one part with a stretch factor.
    splitter_->setStretchFactor(2, 1);
    splitter_->installEventFilter(this);
    // Moving the splitter ends the automatic width: with the flag cleared, later resizes no longer
    // call OpenListToItsColumns.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { listWidthPending_ = false; });
    auto *localLayout = new QVBoxLayout(TabSheet2);
    localLayout->addWidget(GroupBox1);
    localLayout->addWidget(splitter_, 1);
}

// The hidden "Reading file" panel and the window's four timers.
void TFormLibrary::CreateWaitPanelAndTimers()
{
    // A child of the window, not of a tab page, so it can lie over whichever page shows. It is in
    // no layout, which is why ShowWaitPanel sizes and places it by hand.
    PanelWaitOuter = Named(new QFrame(this), "PanelWaitOuter");
    PanelWaitOuter->setFrameShape(QFrame::Box);
    auto *waitLayout = new QVBoxLayout(PanelWaitOuter);
    waitLayout->addWidget(new QLabel(
        GetText(QStringLiteral("Strings"), QStringLiteral("S53"), QStringLiteral("Reading file. Please wait."))));
    PanelWaitOuter->hide();

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    Timer2 = new QTimer(this);
    // Single shot: Timer2Timer starts it again at its end, so ticks do not pile up while one is
    // still at work, for instance in a message box.
    Timer2->setSingleShot(true);
    Timer2->setInterval(1000);
    Timer3 = new QTimer(this);
    Timer4 = new QTimer(this);
    for (QTimer *t : {Timer3, Timer4}) {
        t->setSingleShot(true);
        t->setInterval(10);
    }
}

// The hidden download panels (open, copy, cancel) of the website and routes
// pages, and the chain page's line for a missing chain route.
void TFormLibrary::CreateDownloadPanels()
{
    // Builds both panels. It gets the addresses of the label and button members and fills them in.
    // Button, name and text are matched by position, so each list has to keep the order open,
    // copy, cancel; ConnectControls relies on it when it gives the buttons of both panels the same
    // handlers.
    auto downloadPanel = [](QWidget *page, const char *name, QLabel **question, const char *questionName,
                            std::array<QToolButton **, 3> buttons, std::array<const char *, 3> names) {
        auto *panel = Named(new QFrame(page), name);
        panel->setFrameShape(QFrame::Box);
        panel->setAutoFillBackground(true);
        auto *row = new QHBoxLayout(panel);
        // The route's name comes from the web page: shown as it stands.
        *question = Named(PlainTextLabel(new QLabel(panel)), questionName);
        row->addWidget(*question);
        const char *texts[] = {"Open", "Copy", "Cancel"};
        for (size_t i = 0; i < 3; ++i) {
            *buttons[i] = Named(new QToolButton(panel), names[i]);
            (*buttons[i])->setText(QLatin1String(texts[i]));
            row->addWidget(*buttons[i]);
        }
        panel->hide();
        return panel;
    };
    PanelDownload = downloadPanel(TabSheet1, "PanelDownload", &LabelDownload, "LabelDownload",
                                  {&SpeedButton6, &SpeedButton7, &SpeedButton8},
                                  {"SpeedButton6", "SpeedButton7", "SpeedButton8"});
    PanelDownload2 = downloadPanel(TabSheet4, "PanelDownload2", &LabelDownload2, "LabelDownload2",
                                   {&SpeedButton9, &SpeedButton10, &SpeedButton11},
                                   {"SpeedButton9", "SpeedButton10", "SpeedButton11"});
    LabelChainMissing = Named(new QLabel(TabSheet3), "LabelChainMissing");
    LabelChainMissing->setWordWrap(true);
    LabelChainMissing->hide();
}

// The browser pages: the preview map, the description, the website, the
// routes with preview and the chain route.
void TFormLibrary::CreateBrowserPages(const PreviewHosts &hosts)
{
    preview_ = AddPage(hosts.preview, "ChromiumPreview", QStringLiteral("Vexa_libs"));
    // A plain pointer to a page that preview_ owns. The destructor clears it before it releases
    // the page.
    preview.page = preview_.get();
    description_ = AddPage(hosts.description, "ChromiumDescription");
    // The website and the routes pages are browsed like any web site.
    website_ = AddPage(TabSheet1, "ChromiumKWQ", QString(), true);
    routesPreview_ = AddPage(TabSheet4, "ChromiumRoutes", QString(), true);
    chain_ = AddPage(TabSheet3, "ChromiumChain");
}

// The sources' names, the buttons' first states, the column headers and the
// list's width of the last opening; then the window covers the work area.
void TFormLibrary::SetStartingTexts(QWidget *buttonColumn)
{
    for (int i = 0; i < 3; ++i) {
        QString caption = CheckBoxes[size_t(i)]->text();
        // Takes out the first shortcut mark: "GPS &Device" becomes "GPS Device". Without a mark,
        // indexOf gives -1 and the count is 0, so the text stays as it is.
        caption.remove(caption.indexOf(u'&'), caption.contains(u'&') ? 1 : 0);
        library.sourceTexts[size_t(i)] = caption;
    }
    // Nothing is selected yet. ListView1SelectItem enables these once a row is chosen.
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        b->setEnabled(false);
    SpeedButton5->hide();
    SpeedButton22->setChecked(Setting("Options", "SearchFromLeft", "0") == u"1");
    const char *headerKeys[] = {"Name", "Country", "Source", "Type"};
    for (int i = 0; i < 4; ++i)
        headerNames_[size_t(i)] = GetText(objectName(), QLatin1String(headerKeys[i]), QLatin1String(headerKeys[i]));
    SetHeaderCaptions();
    // The width the list had when the window last closed; without one the
    // list takes the width of its columns once it is first filled.
    const int listWidth = Setting("Library", "ListSplitH", "0").toInt();
    // A missing or unreadable width becomes 0 and counts as not kept, and Timer1Timer then fits
    // the list to its columns. A kept width below 250 is raised to 250.
    listWidthKept_ = listWidth > 0;
    if (listWidthKept_)
        splitter_->setSizes({std::max(kMinimumListWidth, listWidth), buttonColumn->sizeHint().width(), 400});
    CoverWorkArea(this);
}

// The sources ticked at the last closing, each update button usable with its tick.
void TFormLibrary::TickSources()
{
    const char *tickKeys[] = {"Web", "Computer", "Device"};
    // A setting never written counts as "1", so all three sources are ticked at the first opening.
    for (int i = 0; i < 3; ++i)
        CheckBoxes[size_t(i)]->setChecked(Setting("Library", tickKeys[i], "1") == u"1");
    Button1->setEnabled(CheckBoxes[0]->isChecked());
    Button2->setEnabled(CheckBoxes[1]->isChecked());
    Button2a->setEnabled(Button2->isEnabled());
    Button3->setEnabled(CheckBoxes[2]->isChecked());
}

// The page the window opens on: the page last used, the chain page at the
// first opening while no chain country is set, the routes page once when
// asked for; the local page otherwise.
int TFormLibrary::OpeningPage()
{
    const QString last = Setting("Library", "ActiveTab", "");
    // A saved "3" gives index 2, the chain page. Text that is no number gives 0 and so -1, which
    // the range check below turns into the local page.
    int page = (last.isEmpty() ? QStringLiteral("1") : last).toInt() - 1;
    if (last.isEmpty() &&
        GetMyProfileString(QStringLiteral("Google"), QStringLiteral("ChainCountry"), QString()).isEmpty())
        page = kChainPage;
    if (Setting("Library", "RoutesPreviewForce", "0") == u"1") {
        // Overrides both the page last used and the chain page. The setting is reset at once, so
        // the next opening goes by ActiveTab again.
        page = kPreviewPage;
        WriteSetting("Library", "RoutesPreviewForce", QStringLiteral("0"));
    }
    if (page < 0 || page > kPreviewPage)
        page = kLocalPage;
    return page;
}

// The device source off without a navigator family, the computer source off
// when the program runs from a removable drive.
void TFormLibrary::DisableUnreachableSources()
{
    if (!library.DetectDeviceFamily()) {
        // LoadFiles takes the enabled state of this box as that of the source and restores it
        // afterwards, so disabling it here keeps the source disabled in later loads, until
        // DeviceChange decides anew.
        CheckBoxes[2]->setEnabled(false);
        Button3->setEnabled(false);
    }
    library.DetectAccessLayers();
    if (RemovableDevice == 1) {
        CheckBoxes[1]->setEnabled(false);
        Button2->setEnabled(false);
        Button2a->setEnabled(false);
    }
}

// Every control, timer and the tabs to what they do.
void TFormLibrary::ConnectControls()
{
    // clicked comes from the user, not from setChecked, so setting ticks in code starts no load.
    for (int i = 0; i < 3; ++i)
        connect(CheckBoxes[size_t(i)], &QCheckBox::clicked, this, [this, i] { CheckBoxClick(i + 1); });
    // These modes differ from the tags of the check boxes: 5 for the website and 4 for the
    // computer. The device uses 3 for both its button and its box, and the first load uses 0.
    connect(Button1, &QPushButton::clicked, this, [this] { LoadFiles(5); });
    connect(Button2, &QPushButton::clicked, this, [this] { LoadFiles(4); });
    connect(Button2a, &QPushButton::clicked, this, [this] { Button2aClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { LoadFiles(3); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int column) { ColumnClick(column); });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1SelectItem(); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The same condition as for the button, since a double click would otherwise display a
        // route while displaying is switched off.
        if (SpeedButton4->isEnabled())
            SpeedButton4Click();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
    connect(Timer4, &QTimer::timeout, this, [this] { Timer4Timer(); });
    for (QToolButton *b : {SpeedButton6, SpeedButton9})
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    for (QToolButton *b : {SpeedButton7, SpeedButton10})
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    for (QToolButton *b : {SpeedButton8, SpeedButton11})
        connect(b, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    connect(SpeedButton22, &QToolButton::clicked, this, [this] { SpeedButton22Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(UpDownUp, &QToolButton::clicked, this, [this] { UpDownClick(false); });
    connect(UpDownDown, &QToolButton::clicked, this, [this] { UpDownClick(true); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { ShowPage(index); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

TFormLibrary::~TFormLibrary()
{
    // The pages go before the widgets that hold their views.
    preview.page = nullptr;
    // By now preview no longer points to this page, so it cannot reach it after the release.
    preview_.reset();
    chain_.reset();
    routesPreview_.reset();
    website_.reset();
    description_.reset();
    // done() lowers this as well; here it covers a window destroyed without having been closed.
    state_.LibActive = 0;
}

// --- Timers and pages -------------------------------------------------------

void TFormLibrary::Timer1Timer()
{
    Timer1->stop();
    activateWindow();
    // Has to come before the width is worked out, because the columns get their widths from the
    // rows filled in here.
    LoadFiles(0);
    // Without the width of the last opening the list takes the width of its
    // columns, once its page shows, and again as the window changes its
    // size, until the user moves the splitter.
    listWidthPending_ = !listWidthKept_;
    // When another tab is showing, the flag stays set and eventFilter does the fitting once the
    // splitter appears.
    if (listWidthPending_ && splitter_->isVisible())
        OpenListToItsColumns();
    Timer2->start();
}

void TFormLibrary::OpenListToItsColumns()
{
    QList<int> columns;
    for (int c = 0; c < ListView1->columnCount(); ++c)
        columns.append(ListView1->columnWidth(c));
    // The scroll bar's width is counted even when the bar is not showing, so the columns still fit
    // when it appears.
    const int besides = 2 * ListView1->frameWidth() + ListView1->verticalScrollBar()->sizeHint().width();
    // The splitter may not have placed its parts yet: the room is what its
    // width leaves beside the buttons.
    const int buttons = splitter_->widget(1)->sizeHint().width();
    // Three parts have two handles between them. A splitter of 1200 with buttons of 90 and handles
    // of 5 leaves 1100: the list may take up to 733, and the preview gets at least 367.
    const int room = splitter_->width() - buttons - 2 * splitter_->handleWidth();
    const int list = OpeningListWidth(columns, besides, room);
    // Keeps this change from passing for a move by the user, which would clear listWidthPending_.
    const QSignalBlocker quiet(splitter_);
    // The list never gets less than 250, so in a room of 200 the rest would be -50; the preview
    // then gets 0.
    splitter_->setSizes({list, buttons, std::max(0, room - list)});
}

void TFormLibrary::ShowWaitPanel()
{
    // In the middle of the window, where the program's busy signs stand.
    PanelWaitOuter->adjustSize();
    // Centring needs the final size, so adjustSize comes first.
    PanelWaitOuter->move((width() - PanelWaitOuter->width()) / 2, (height() - PanelWaitOuter->height()) / 2);
    PanelWaitOuter->show();
    // The tabs are a sibling widget, so the panel has to be brought above them.
    PanelWaitOuter->raise();
}

void TFormLibrary::Timer2Timer()
{
    Timer2->stop();
    if (PageControl1->currentIndex() == kChainPage && Timer2Tag != 1)
        ChainPoll();
    if (PageControl1->currentIndex() == kLocalPage && preview_ &&
        preview_->myGetFieldValue(QStringLiteral("error")) == u"1") {
        // Emptied before the message is shown, so one failure is reported once and not again at
        // the next tick.
        preview_->mySetFieldValue(QStringLiteral("error"), QString());
        myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S80"),
                             QStringLiteral("Failed to obtain directions.")),
                     MsgBox::IconInformation);
    }
    // The window may have been closed while the message box was open. done() has then already
    // stopped the timer, and it must not start again.
    if (!closed_)
        Timer2->start();
}

void TFormLibrary::ShowPage(int index)
{
    HideDownloadPanels();
    // The polling pace by page: 1000 ms on the local page, 500 on the chain page and 100 on the
    // others. A timer that is running changes over at once.
    Timer2->setInterval(index == kLocalPage ? 1000 : index == kChainPage ? 500 : 100);
    if (!openingLib_)
        WriteSetting("Library", "ActiveTab", QString::number(index + 1));
}

// --- Sources ----------------------------------------------------------------

void TFormLibrary::LoadFiles(int mode)
{
    // One load from start to end: lock the controls, hand the ticks to the library, load, show
    // rows and counts, unlock. The ticks and update buttons start loads themselves, so they stay
    // disabled until it is over.
    ShowWaitPanel();
    ListView1->setEnabled(false);
    // Read before the loop below disables the boxes. Afterwards a source that was switched off
    // could not be told from one that is only locked for the load.
    const bool computerEnabled = CheckBoxes[1]->isEnabled();
    const bool deviceEnabled = CheckBoxes[2]->isEnabled();
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBoxes[0], CheckBoxes[1], CheckBoxes[2], Button1,
                                                        Button2, Button2a, Button3})
        w->setEnabled(false);
    setCursor(Qt::WaitCursor);

    for (int i = 0; i < 3; ++i)
        library.sources[size_t(i)].ticked = CheckBoxes[size_t(i)]->isChecked();
    // The website has no lasting disabled state here; a missing connection is dealt with at the
    // end through notConnected.
    library.source(LibrarySource::Web).enabled = true;
    library.source(LibrarySource::Computer).enabled = computerEnabled;
    library.source(LibrarySource::Device).enabled = deviceEnabled;
    library.LoadFiles(mode);
    ShowRows();
    ShowCounts();

    CheckBoxes[0]->setEnabled(true);
    CheckBoxes[1]->setEnabled(computerEnabled);
    CheckBoxes[2]->setEnabled(deviceEnabled);
    Button1->setEnabled(CheckBoxes[0]->isChecked());
    // For a source that is switched off the buttons stay disabled, whatever its tick says.
    if (computerEnabled) {
        Button2->setEnabled(CheckBoxes[1]->isChecked());
        Button2a->setEnabled(Button2->isEnabled());
    }
    if (deviceEnabled)
        Button3->setEnabled(CheckBoxes[2]->isChecked());
    ListView1->setEnabled(true);
    // Disabling the list took the keyboard focus from it. It gets it back only when its page is
    // showing.
    if (PageControl1->currentIndex() == kLocalPage)
        ListView1->setFocus();
    // Comes last because it has to undo the enabling of the website box and button above.
    if (library.notConnected) {
        CheckBoxes[0]->setEnabled(false);
        Button1->setEnabled(false);
    }
    unsetCursor();
    PanelWaitOuter->hide();
}

void TFormLibrary::DeviceChange()
{
    // The same family rule as at the opening, with the access layers of the
    // navigators attached now.
    const bool any = library.DetectDeviceFamily();
    library.DetectAccessLayers();
    // Set before LoadFiles, which reads the box's enabled state to decide whether the device takes
    // part.
    CheckBoxes[2]->setEnabled(any);
    Button3->setEnabled(any && CheckBoxes[2]->isChecked());
    LoadFiles(3);
}

void TFormLibrary::CheckBoxClick(int tag)
{
    // The tag runs from 1 to 3 and the arrays from 0, hence the tag - 1 below.
    if (openingLib_ || tag < 1 || tag > 3)
        return;
    const bool ticked = CheckBoxes[size_t(tag - 1)]->isChecked();
    if (tag == 1) {
        Button1->setEnabled(ticked);
    } else if (tag == 2) {
        Button2->setEnabled(ticked);
        Button2a->setEnabled(ticked);
    } else {
        Button3->setEnabled(ticked);
    }
    // Cleared before the load, which ends in ShowCounts.
    if (!ticked)
        library.sources[size_t(tag - 1)].count = 0;
    // Ticking and clearing both load again, with the tag as the mode.
    LoadFiles(tag);
}

void TFormLibrary::Button2aClick()
{
    TFormLibraryComputer dialog(this);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    // Leaving the dialog without a change costs no new load of the computer's files.
    if (dialog.changed())
        LoadFiles(4);
}

void TFormLibrary::ShowCounts()
{
    lblWeb->setText(QString::number(library.source(LibrarySource::Web).count));
    lblCom->setText(QString::number(library.source(LibrarySource::Computer).count));
    lblDev->setText(QString::number(library.source(LibrarySource::Device).count));
}

// --- The list ---------------------------------------------------------------

void TFormLibrary::ShowRows()
{
    // Rebuilds the items so that item i shows library.rows.at(i), which SelectedRows and its
    // callers depend on. Signals are blocked because clear() would call ListView1SelectItem while
    // items and rows do not match. The old selection is lost; ColumnClick puts it back itself.
    const QSignalBlocker quiet(ListView1);
    ListView1->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(library.rows.size());
    for (const LibraryRow &row : std::as_const(library.rows)) {
        // The empty first text belongs to the icon column, and sub-items 0 to 4 fill columns 1 to
        // 5.
        QStringList texts{QString()};
        for (int i = 0; i < 5; ++i)
            texts.append(library.SubItem(row, i));
        auto *item = new QTreeWidgetItem(texts);
        item->setData(0, Qt::UserRole, row.image);
        item->setIcon(0, SourceIcon(row.image));
        items.append(item);
    }
    ListView1->addTopLevelItems(items);
    SetHeaderCaptions();
    // Each column as wide as its texts, at the first fill; later fills only
    // widen a column that a longer text would cut, keeping the user's widths.
    for (int c = 0; c < ListView1->columnCount(); ++c) {
        const int before = ListView1->columnWidth(c);
        ListView1->resizeColumnToContents(c);
        // With a user's width of 200, texts needing 150 leave it at 200, while texts needing 260
        // widen it to 260.
        if (columnsFitted_ && ListView1->columnWidth(c) < before)
            ListView1->setColumnWidth(c, before);
    }
    // An empty fill does not count, so the first one with rows still fits the columns closely.
    columnsFitted_ = columnsFitted_ || !items.isEmpty();
}

void TFormLibrary::SetHeaderCaptions()
{
    QStringList captions{QString()};
    for (int i = 0; i < 4; ++i) {
        QString caption = headerNames_[size_t(i)];
        // The size of sortTag names the sorted column and its sign the direction: 2 puts "\/"
        // behind Country, -2 puts "/\" there. The path column gets no mark.
        if (std::abs(library.sortTag) == i + 1)
            caption += library.sortTag > 0 ? QStringLiteral("   \\/") : QStringLiteral("   /\\");
        captions.append(caption);
    }
    captions.append(QStringLiteral("Path"));
    ListView1->setHeaderLabels(captions);
}

QList<int> TFormLibrary::SelectedRows() const
{
    // Going through the items gives the rows in ascending order, in whatever order the user
    // selected them.
    QList<int> selected;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->isSelected())
            selected.append(i);
    return selected;
}

void TFormLibrary::SelectOnly(int row)
{
    // Clearing and selecting would each report a change. Signals are blocked, and
    // ListView1SelectItem is called once at the end instead.
    const QSignalBlocker quiet(ListView1);
    ListView1->clearSelection();
    // A row outside the list gives a null item, and then nothing is left selected.
    if (QTreeWidgetItem *item = ListView1->topLevelItem(row)) {
        item->setSelected(true);
        // NoUpdate moves the current item, from which UpDownClick counts, without touching the
        // selection just made.
        ListView1->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        ListView1->scrollToItem(item);
    }
    ListView1SelectItem();
}

void TFormLibrary::ColumnClick(int column)
{
    // The icon column does not sort.
    if (column < 1 || column > 5)
        return;
    // Copies of the rows, not their indexes, because the sort gives the same indexes to other
    // rows. RowKey finds them again afterwards.
    QList<LibraryRow> chosen;
    for (int i : SelectedRows())
        chosen.append(library.rows.at(i));
    library.ColumnClick(column);
    ShowRows();
    const QSignalBlocker quiet(ListView1);
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < library.rows.size(); ++i) {
        const auto key = RowKey(library.rows.at(i));
        if (std::any_of(chosen.cbegin(), chosen.cend(), [&](const LibraryRow &r) { return RowKey(r) == key; })) {
            ListView1->topLevelItem(i)->setSelected(true);
            if (!first)
                first = ListView1->topLevelItem(i);
        }
    }
    // Scrolls to the topmost of the rows selected again, since the sort may have moved them out of
    // sight.
    if (first)
        ListView1->scrollToItem(first);
}

// The arguments go to SpeedButton1, 4, 2 and 3 in that order, not by button number.
void TFormLibrary::SetCommandButtons(bool open, bool display, bool copy, bool remove)
{
    SpeedButton1->setEnabled(open);
    SpeedButton4->setEnabled(display);
    SpeedButton2->setEnabled(copy);
    SpeedButton3->setEnabled(remove);
}

// Sets the command buttons for the present selection. During a search the displayed route is left
// alone and only the first selected row is looked at; otherwise a change of selection also takes
// the displayed route off the map.
void TFormLibrary::ListView1SelectItem()
{
    SpeedButton5->hide();
    // During a delete, rows may already be gone from the library while their items still stand, so
    // an item index must not be used to read library.rows.
    if (deletingFiles_)
        return;
    const QList<int> selected = SelectedRows();
    auto isDevice = [this](int i) { return library.rows.at(i).source == LibrarySource::Device; };
    if (!SearchPanel->isHidden()) {
        if (selected.isEmpty())
            SetCommandButtons(false, false, false, false);
        else
            SetCommandButtons(true, true, !isDevice(selected.first()), true);
    } else {
        // The flag lets the map, the warning and the description be cleared once, not at each
        // later change of selection.
        if (routeShown_) {
            preview.DisplayOnMap(nullptr, false);
            Label1->clear();
            Panel2->hide();
        }
        routeShown_ = false;
        if (selected.size() == 1) {
            // A single file that is already on the device cannot be copied.
            SetCommandButtons(true, true, !isDevice(selected.first()), true);
            SpeedButton5->setVisible(library.rows.at(selected.first()).source == LibrarySource::Web);
        } else if (selected.isEmpty()) {
            SetCommandButtons(false, false, false, false);
        } else {
            // Displaying takes one row, so it is off for several. Copying stays on even when
            // device files are among them.
            SetCommandButtons(true, false, true, true);
            ListView1->setFocus();
        }
    }
    // Comes last so that it overrides both branches above.
    if (library.notConnected)
        SpeedButton4->setEnabled(false);
}

// --- Search -----------------------------------------------------------------

bool TFormLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == splitter_) {
        // Once the splitter has placed its parts after it showed or took a
        // new size (a page shown first delivers its size before it shows).
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && listWidthPending_)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Asked again because the call is queued: by the time it runs, the user may
                    // have moved the splitter or changed to another tab.
                    if (listWidthPending_ && splitter_->isVisible())
                        OpenListToItsColumns();
                },
                Qt::QueuedConnection);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enterOrEscape = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                   key->key() == Qt::Key_Escape;
        if (watched == ListView1) {
            if (key->key() == Qt::Key_Delete) {
                // With nothing selected this returns without effect, but the key is still used up.
                SpeedButton3Click();
                return true;
            }
            // Enter displays the file, as the display button does.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && SpeedButton4->isEnabled()) {
                SpeedButton4->click();
                return true;
            }
            // These keys start no search: Enter, Escape, the space, keys without text such as the
            // arrows, and control characters. The text is tested for being empty before its first
            // character is read.
            if (enterOrEscape || key->text().isEmpty() || key->text() == u" " || !key->text().at(0).isPrint() ||
                ListView1->topLevelItemCount() == 0)
                return QDialog::eventFilter(watched, event);
            StartSearch(key->text());
            return true;
        }
        if (watched == Edit1 && enterOrEscape) {
            // The focus moves first, while the bar still shows. Edit1's focus-out event then
            // closes the bar and updates the buttons for the row found; with the bar hidden
            // beforehand, that branch would be skipped.
            ListView1->setFocus();
            HideSearch();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == Edit1 && !SearchPanel->isHidden()) {
        // A focus-out also comes when the user changes to another window, so that ends the search
        // too.
        HideSearch();
        // With the bar hidden, the single row found is treated as an ordinary selection, which
        // also decides whether the description button shows.
        if (SelectedRows().size() == 1)
            ListView1SelectItem();
    }
    return QDialog::eventFilter(watched, event);
}

void TFormLibrary::StartSearch(const QString &character)
{
    // The text is set while the bar is hidden: the first character selects
    // nothing yet.
    Edit1->setText(character);
    SearchPanel->show();
    Edit1->setFocus();
    // Behind the first character, so that the next key adds to it.
    Edit1->setCursorPosition(int(character.size()));
}

void TFormLibrary::HideSearch()
{
    SearchPanel->hide();
    // Clearing the text is not a search, so the flag keeps Edit1Change from acting on it. The row
    // found stays selected.
    searchTextChanging_ = true;
    Edit1->clear();
    searchTextChanging_ = false;
}

void TFormLibrary::Edit1Change()
{
    if (searchTextChanging_ || SearchPanel->isHidden() || ListView1->topLevelItemCount() == 0)
        return;
    // Each change of the text searches again from row 0, so a longer text can also land on a row
    // above the present one.
    const int row = library.FindRow(Edit1->text(), 0, true, SpeedButton22->isChecked());
    if (row < 0) {
        const QSignalBlocker quiet(ListView1);
        ListView1->clearSelection();
        // Without a current item UpDownClick counts from -1, so the down button begins again at
        // row 0.
        ListView1->setCurrentItem(nullptr);
        ListView1SelectItem();
        return;
    }
    SelectOnly(row);
}

void TFormLibrary::UpDownClick(bool down)
{
    const int current = ListView1->currentItem() ? ListView1->indexOfTopLevelItem(ListView1->currentItem()) : -1;
    // Starts beside the current row, so that it is not found again: from row 4, down begins at 5
    // and up at 3. When nothing is found, the selection stays.
    const int from = down ? current + 1 : current - 1;
    const int row = library.FindRow(Edit1->text(), from, down, SpeedButton22->isChecked());
    if (row >= 0)
        SelectOnly(row);
}

void TFormLibrary::SpeedButton22Click()
{
    WriteSetting("Options", "SearchFromLeft", SpeedButton22->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Repeats the search at once under the new rule; with the bar hidden this returns immediately.
    Edit1Change();
}

// --- Commands ---------------------------------------------------------------

void TFormLibrary::SpeedButton1Click()
{
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    ShowWaitPanel();
    // The whole window is disabled while the files open, so no second command can be given in the
    // meantime.
    setEnabled(false);
    library.Open(selected);
    setEnabled(true);
    PanelWaitOuter->hide();
    // Closes the window through done(), which saves its settings.
    accept();
}

void TFormLibrary::SpeedButton2Click()
{
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    // Handed over afresh, as LoadFiles does, so that the copy works with the device source as it
    // stands in the window now.
    library.source(LibrarySource::Device).ticked = CheckBoxes[2]->isChecked();
    library.source(LibrarySource::Device).enabled = CheckBoxes[2]->isEnabled();
    {
        // The program's busy window, as for every copy to the navigator (and
        // out of the way of the copy's questions).
        const BusyMessageScope busy(state_, *services_.MainWindow, BusyCopyingText());
        // The inner block ends the busy scope as soon as the copy is over, before the list is
        // rebuilt and the window comes to the front.
        library.Copy(selected);
    }
    ShowRows();
    ShowCounts();
    raise();
    activateWindow();
}

void TFormLibrary::SpeedButton3Click()
{
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    // Set before the first file goes and kept until ShowRows has rebuilt the list, so that
    // ListView1SelectItem does not read rows that no longer match the items.
    deletingFiles_ = true;
    setCursor(Qt::WaitCursor);
    const bool removed = library.Remove(selected);
    if (removed) {
        ShowRows();
        ShowCounts();
    }
    deletingFiles_ = false;
    unsetCursor();
    // The rebuilt list has no selection, so open, copy and delete go off. The display button keeps
    // the state it had.
    if (removed)
        SetCommandButtons(false, SpeedButton4->isEnabled(), false, false);
    ListView1->setFocus();
}

// --- Closing ----------------------------------------------------------------

void TFormLibrary::done(int result)
{
    // QDialog brings accepting, rejecting and closing together here. The flag makes the saving and
    // clearing up happen once, even when done() is reached again.
    if (!closed_) {
        closed_ = true;
        Timer1->stop();
        Timer2->stop();
        // The same keys in the same order as in TickSources, which reads them at the next opening.
        const char *tickKeys[] = {"Web", "Computer", "Device"};
        for (int i = 0; i < 3; ++i)
            WriteSetting("Library", tickKeys[i],
                         CheckBoxes[size_t(i)]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // An empty path would make QDir stand for the working directory, and files there would
        // then match the pattern.
        if (!PadDocCaption.isEmpty()) {
            const QDir data(PadDocCaption);
            for (const QString &name : data.entryList({QStringLiteral("KNPT*.txt")}, QDir::Files | QDir::Hidden))
                platform::RemoveLeftover(data.filePath(name));
        }
        // The list's parent is the panel in the splitter, so this is the width of the splitter's
        // first part. It is written even if the user never moved the splitter, and the next
        // opening then takes it as a kept width.
        WriteSetting("Library", "ListSplitH", QString::number(ListView1->parentWidget()->width()));
        // Lowered before QDialog::done, so that whatever reacts to the finished dialog already
        // finds it at 0.
        state_.LibActive = 0;
    }
    QDialog::done(result);
}

/*
 * Builds and runs the preferences dialog, in one of two modes that the constructor picks from
 * VexaFileOpts: the settings of the program, kept in the profile, or the options of the route in
 * front, kept in its form. The pages are built from the rows of OptionSettings(); Add files the
 * controls it makes in controls_ under their object names, and filling, handlers and storing find
 * them there by name. CreateGeneral or CreatePerRoute fills the controls while filling_ holds back
 * some handlers, and OkGeneral or OkPerRoute stores them on OK. A few choices reach the profile
 * earlier, such as the options of the "OSM Google Map" panel. On the first run the disabled Cancel
 * button marks that the dialog may not yet be left without OK, which done and AcceptsClose check.
 */
#include "FormOptions.h"
#include "StepSpinBox.h"

#include "MapAndDeviceLists.h"
#include "OptionsPages.h"
#include "RouteOptionsLine.h"

#include "FieldPage.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "WindowTranslation.h"

#include "AppGlobals.h"
#include "ColourDialog.h"
#include "ControlTag.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Extra.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlainText.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace {

const QString kOptionsSection = QStringLiteral("Options");
// The provider's layers this version cannot show, whichever map is chosen
// (traffic, the provider's POIs): their boxes stay disabled and unticked,
// and OK leaves their stored values as they are.
const char *const kLayersNotShown[] = {"CheckBox48", "CheckBox6"};

// Takes the object name, which must match exactly. ReadTable and OkGeneral both ask it: the first
// to leave the box unticked, the second to skip the row, since storing that forced empty box would
// overwrite the user's value.
bool LayerNotShown(const QString &control)
{
    return std::any_of(std::begin(kLayersNotShown), std::end(kLayersNotShown),
                       [&control](const char *name) { return control == QLatin1String(name); });
}
// The index is the row of ComboBox2, so the order here must be that of its entries: row 3 stands
// for 7. SetSpeed and CreatePerRoute search the array for a speed, ComboBox2Click reads it by row.
// The searching loops run to 5, so a change of length has to be made there too.
const int kSpeeds[] = {1, 2, 4, 7, 10};
// How long the check of the product server may go without an answer.
const int kServerCheckDefaultMs = 5000;

QString OneOrZero(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Writes to the "Options" section only; values of the sections Main, Map, Names and Google go
// through WriteMyProfileString directly.
void Store(const char *key, const QString &value)
{
    WriteMyProfileString(kOptionsSection, QLatin1String(key), value);
}

// A label does not paint a background of its own unless autoFillBackground is on; without that the
// Window colour set here would not be seen.
void Paint(QLabel *panel, TColor colour)
{
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QtColour(colour));
    panel->setPalette(palette);
}

// Two failures end in the fallback: a text that makes the conversion throw, and one that it turns
// into clNone. A TColor has blue in its highest byte, so the callers' fallback 0xFF0000 is the
// same blue as the web colour #0000ff.
TColor ColourOf(const QString &web, TColor fallback)
{
    try {
        const TColor c = WebColorToColor(web);
        return c == clNone ? fallback : c;
    } catch (const std::exception &) {
        return fallback;
    }
}

} // namespace

// --- Building the pages

template <typename W>
W *TFormOptions::Add(QBoxLayout *layout, const char *name, const QString &caption)
{
    // The dialog is the parent from the start, so a widget made with a null layout is owned too;
    // the caller then places it itself, as BuildMapChoice does with its grid.
    auto *w = new W(this);
    w->setObjectName(QLatin1String(name));
    // Only buttons and labels take the caption. The test is made at compile time because this
    // template is also used for types without a setText, such as QSpinBox and QWidget.
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>)
        w->setText(caption);
    // The object name is the key for Button, Control and controls_.value, so it must be unique in
    // the dialog: a second control with the same name would take the place of the first in the
    // map.
    controls_.insert(w->objectName(), w);
    if (layout)
        layout->addWidget(w);
    return w;
}

QPushButton *TFormOptions::Ellipsis(QBoxLayout *row, const char *name)
{
    auto *button = Add<QPushButton>(row, name, QStringLiteral("..."));
    button->setFixedWidth(26);
    return button;
}

// Push buttons, check boxes and radio buttons share this base class, so one lookup serves them
// all. An unknown name, or a control of another kind, gives null, and the callers use the result
// at once: a control renamed in its settings row must be renamed at each lookup as well.
QAbstractButton *TFormOptions::Button(const QString &name) const
{
    return qobject_cast<QAbstractButton *>(controls_.value(name));
}

QWidget *TFormOptions::MakePage(OptionsPage page, const char *name, const QString &caption)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(sheet);
    // The whole table is walked for each page and the rows of other pages are passed over, so the
    // order of the rows in the table is their order on the page.
    for (const OptionSetting &row : OptionSettings())
        if (row.page == page)
            BuildRow(row, layout);
    layout->addStretch();
    PageControl1->addTab(sheet, caption);
    TabSheet[page] = sheet;
    return sheet;
}

// Turns one row of the table into controls by its kind. Custom rows go to BuildCustom; a Number
// becomes a label with a spin box, a Choice a set of radio buttons, and the remaining kinds one
// check box. The names come from the row, and ReadTable and OkGeneral find the controls again
// through the same names.
void TFormOptions::BuildRow(const OptionSetting &row, QBoxLayout *layout)
{
    if (row.kind == OptionKind::Custom) {
        BuildCustom(row, layout);
        return;
    }
    const QStringList names = row.Controls();
    const QStringList captions = row.Captions();
    auto *line = new QHBoxLayout;
    layout->addLayout(line);
    // Kept in a variable because Add takes a bare character pointer, which must stay valid while
    // the control is made. For a number the label's name is derived from it: UpDown3 gets the
    // label "Label_UpDown3".
    const QByteArray first = names.first().toLatin1();
    if (row.kind == OptionKind::Number) {
        auto *label = Add<QLabel>(line, ("Label_" + first).constData(), captions.value(0));
        auto *box = Add<QSpinBox>(line, first.constData());
        box->setRange(row.min, row.max);
        label->setBuddy(box);
        line->addStretch();
        return;
    }
    if (row.kind == OptionKind::Choice) {
        // The group makes the choices exclude one another. Without it Qt would treat all the
        // ungrouped radio buttons with the same parent as one set, and choosing in one list of a
        // page would clear another list.
        auto *group = new QButtonGroup(this);
        auto *column = new QVBoxLayout;
        // "Below the first / last selected waypoint" answers a question of
        // "Below the currently selected waypoint" alone: it stands indented
        // under that choice with its question, so the page never shows two
        // choices of one list selected.
        if (names.first() == u"RadioButton7") {
            line->addSpacing(24);
            auto *question = Add<QLabel>(column, "LabelAddAfterSelected",
                                         QStringLiteral("If more than one waypoint is selected in the list, where "
                                                        "should the new waypoints be added?"));
            question->setWordWrap(true);
            question->setMinimumWidth(360);
        }
        line->addLayout(column);
        for (int i = 0; i < names.size(); ++i) {
            // Each choice has a row of its own, so that a "..." button can stand right beside it.
            // Inside the loop this name hides the settings row passed as parameter.
            auto *row = new QHBoxLayout;
            column->addLayout(row);
            group->addButton(Add<QRadioButton>(row, names[i].toLatin1().constData(), captions.value(i)));
            // The device choices each have their device selection beside them.
            if (names[i].startsWith(u"RadioButtonSelect"))
                Ellipsis(row, i == 0 ? "Button8" : "Button9");
            row->addStretch();
        }
        line->addStretch();
        return;
    }
    // Check and CheckNonZero rows look the same on the page; they differ in ReadTable, in which
    // stored numbers tick the box.
    Add<QCheckBox>(line, first.constData(), captions.value(0));
    // The "..." buttons beside their boxes.
    static const QHash<QString, const char *> beside{{QStringLiteral("CheckBox20"), "Button5"},
                                                     {QStringLiteral("CheckBox25"), "Button6"},
                                                     {QStringLiteral("CheckBox34"), "Button7"},
                                                     {QStringLiteral("CheckBox7"), "Button13"}};
    // The lookup gives null for a name that is not in the table, and then no button is added.
    if (const char *button = beside.value(names.first()))
        Ellipsis(line, button);
    line->addStretch();
}

// Recognises a custom row by the name of its first control and builds what that row needs. A name
// that matches no branch leaves an empty line on the page. The larger groups have their own Build
// methods, which add to the line passed in and, where they need more rows, to the page's layout.
void TFormOptions::BuildCustom(const OptionSetting &row, QBoxLayout *layout)
{
    const QStringList names = row.Controls();
    const QStringList captions = row.Captions();
    const QString name = names.first();
    auto *line = new QHBoxLayout;
    layout->addLayout(line);
    // Makes one exclusive group from all names of the row. The caller chooses the layout: a column
    // puts the choices below each other, the line itself puts them side by side.
    auto radios = [&](QBoxLayout *into) {
        auto *group = new QButtonGroup(this);
        for (int i = 0; i < names.size(); ++i)
            group->addButton(Add<QRadioButton>(into, names[i].toLatin1().constData(), captions.value(i)));
        return group;
    };
    if (name == u"CheckBox1") {
        auto *column = new QVBoxLayout;
        line->addLayout(column);
        for (int i = 0; i < names.size(); ++i)
            Add<QCheckBox>(column, names[i].toLatin1().constData(), captions.value(i));
    } else if (name == u"CheckBox38") {
        // Points from Google Earth always follow these settings.
        Add<QLabel>(line, "Label25", captions.value(0));
        auto *earth = Add<QCheckBox>(line, "CheckBox38");
        earth->setToolTip(QStringLiteral("Google Earth"));
        earth->setChecked(true);
        earth->setEnabled(false);
    } else if (name == u"ComboBox1") {
        auto *label = Add<QLabel>(line, "Label8", captions.value(0));
        ComboBox1 = Add<QComboBox>(line, "ComboBox1");
        label->setBuddy(ComboBox1);
    } else if (name == u"CheckBox13") {
        auto *box = Add<QCheckBox>(line, "CheckBox13", captions.value(0));
        // Three states, for the values 0 to 2 of numbering_, which are cast to Qt::CheckState when
        // shown: 0 is unticked, 1 partly ticked, 2 ticked.
        box->setTristate(true);
    } else if (name == u"UpDown4") {
        BuildPointLimits(captions, line);
    } else if (name == u"RadioButton12a") {
        Add<QLabel>(line, "Label26", QStringLiteral("Waypoint images:"));
        radios(line);
    } else if (name == u"CheckBox50" || name == u"CheckBox15") {
        Add<QCheckBox>(line, name.toLatin1().constData(), captions.value(0));
    } else if (name == u"CheckBox44") {
        Add<QCheckBox>(line, "CheckBox44", captions.value(0));
        Add<QCheckBox>(line, "CheckBox45", captions.value(1));
    } else if (name == u"RadioButton1") {
        auto *column = new QVBoxLayout;
        line->addLayout(column);
        Label9 = Add<QLabel>(column, "Label9", QStringLiteral("If a TomTom Itinerary File has grown too large:"));
        radios(column);
    } else if (name == u"Edit4") {
        auto *label = Add<QLabel>(line, "Label10", captions.value(0));
        Edit4 = Add<QLineEdit>(line, "Edit4");
        label->setBuddy(Edit4);
    } else if (name == u"CheckBox8") {
        auto *column = new QVBoxLayout;
        line->addLayout(column);
        Add<QCheckBox>(column, "CheckBox8", captions.value(0));
        Add<QPushButton>(column, "Button3", QStringLiteral("Repair the Google Earth &installation"));
    } else if (name == u"ComboBoxMapType") {
        BuildMapChoice(captions, line, layout);
    } else if (name == u"Edit6") {
        BuildHomePlace(captions, line, layout);
    } else if (name == u"EditGeocoder") {
        // The line is replaced by the last row made, so that the stretch added at the end of this
        // method goes to that row; the row before it got its stretch while the rows were built.
        line = BuildServiceAddresses(names, captions, line, layout);
    } else if (name == u"TrackBar1") {
        auto *label = Add<QLabel>(line, "Label23", captions.value(0));
        TrackBar1 = Add<QSlider>(line, "TrackBar1");
        TrackBar1->setOrientation(Qt::Horizontal);
        TrackBar1->setRange(row.min, row.max);
        label->setBuddy(TrackBar1);
    } else if (name == u"RadioButton9a") {
        Add<QLabel>(line, "Label20", QStringLiteral("Drive by:"));
        radios(line);
    } else if (name == u"ComboBox2") {
        BuildSpeedChoice(captions, line);
    } else if (name == u"Panel2") {
        BuildRouteColour(row, captions, line);
    }
    line->addStretch();
}

// The most points a route file takes, with the Garmin limit beside it.
void TFormOptions::BuildPointLimits(const QStringList &captions, QHBoxLayout *line)
{
    auto *label = Add<QLabel>(line, "Label17", captions.value(0));
    UpDown4 = Add<QSpinBox>(line, "UpDown4");
    label->setBuddy(UpDown4);
    // The 100 in this text is replaced by the user's own maximum in CreateGeneral, and again in
    // ComboBox1Change. A translation has to contain "100" for that to work; without it the text
    // stays as translated.
    Label18 = Add<QLabel>(line, "Label18", QStringLiteral("(max. 100)"));
    auto *garmin = Add<StepSpinBox>(line, "UpDown7");
    // The rule is given the value shown and the number of steps, and passes on the old value and
    // the one wanted: one step up from 250 asks for GarminLimitStep(250, 251). What that returns
    // decides where the box lands.
    garmin->stepRule = [](int value, int steps) { return GarminLimitStep(value, value + steps); };
    UpDown7 = garmin;
    UpDown7->setRange(10, 1000);
    Label29 = Add<QLabel>(line, "Label29", captions.value(1));
    Add<QPushButton>(line, "Button12", QStringLiteral("&Set for Garmin..."));
}

// The map type and map lists, and below them the hidden options of the
// "OSM Google Map" family.
void TFormOptions::BuildMapChoice(const QStringList &captions, QHBoxLayout *line, QBoxLayout *layout)
{
    auto *label = Add<QLabel>(line, "Label32", captions.value(0));
    ComboBoxMapType = Add<QComboBox>(line, "ComboBoxMapType");
    label->setBuddy(ComboBoxMapType);
    label = Add<QLabel>(line, "Label33", captions.value(1));
    ComboBoxMap = Add<QComboBox>(line, "ComboBoxMap");
    label->setBuddy(ComboBoxMap);
    btnMap = Add<QPushButton>(line, "btnMap", QStringLiteral(">>"));
    // The options of the "OSM Google Map" family, below the map list.
    PanelOSMGoogleOptions = Add<QWidget>(layout, "PanelOSMGoogleOptions");
    auto *panel = new QGridLayout(PanelOSMGoogleOptions);
    auto *types = new QButtonGroup(PanelOSMGoogleOptions);
    // The order is tied to the letters "mysp" in ShowOsmGoogleOptions: road is m, hybrid y,
    // satellite s and terrain p, for RadioButton12 to 15. RadioButton12Click makes the same pairs
    // the other way round.
    const char *const names[] = {"RadioButton12", "RadioButton13", "RadioButton14", "RadioButton15"};
    const char *const typeCaptions[] = {"Road Map", "Hybrid Map", "Satellite Map", "Terrain Map"};
    for (int i = 0; i < 4; ++i) {
        // Made without a layout, because a grid needs a row and a column with each widget: the
        // four types fill column 0, the two check boxes column 1.
        auto *radio = Add<QRadioButton>(nullptr, names[i], QLatin1String(typeCaptions[i]));
        types->addButton(radio);
        panel->addWidget(radio, i, 0);
    }
    panel->addWidget(Add<QCheckBox>(nullptr, "CheckBox4", QStringLiteral("Display traffic information")), 0, 1);
    panel->addWidget(Add<QCheckBox>(nullptr, "CheckBox5", QStringLiteral("Display cycle paths")), 1, 1);
    panel->addWidget(Add<QPushButton>(nullptr, "Button11", QStringLiteral("X")), 0, 2);
    PanelOSMGoogleOptions->hide();
}

// The place each new map is centred on, and the zoom factor on a row below.
void TFormOptions::BuildHomePlace(const QStringList &captions, QHBoxLayout *line, QBoxLayout *layout)
{
    Image1 = Add<QLabel>(line, "Image1", QStringLiteral("\u2302"));
    lblHome = Add<QLabel>(line, "lblHome", captions.value(0));
    Edit6 = Add<QLineEdit>(line, "Edit6");
    Edit6->setToolTip(QStringLiteral("Center each new map here"));
    auto *zoom = new QHBoxLayout;
    layout->addLayout(zoom);
    auto *label = Add<QLabel>(zoom, "Label22", QStringLiteral("Zoom factor (max. &21):"));
    UpDown5 = Add<QSpinBox>(zoom, "UpDown5");
    UpDown5->setRange(0, 18);
    label->setBuddy(UpDown5);
    Add<QPushButton>(zoom, "Button10", QStringLiteral("Map&..."));
    zoom->addStretch();
    // Labels send no clicked signal, so eventFilter watches the mouse on the symbol and its
    // caption. For the field it watches the focus, to take the placeholder away and put it back.
    for (QWidget *w :
         {static_cast<QWidget *>(Image1), static_cast<QWidget *>(lblHome), static_cast<QWidget *>(Edit6)})
        w->installEventFilter(this);
}

// The services' addresses, one row each; the environment's address (a local
// run) stands as the hint while it is set, as it wins. Returns the last row.
QHBoxLayout *TFormOptions::BuildServiceAddresses(const QStringList &names, const QStringList &captions,
                                                 QHBoxLayout *line, QBoxLayout *layout)
{
    // Pointers to the member pointers, so that the loop can fill both members; names, captions and
    // environment variables have to be in this same order.
    QLineEdit **fields[] = {&EditGeocoder, &EditGeolocation};
    const char *const environment[] = {"VEXA_GEOCODER", "VEXA_GEOLOCATION"};
    QHBoxLayout *row = line;
    for (int i = 0; i < 2; ++i) {
        // The first address uses the line the caller made. Before a second row is begun the first
        // is closed with a stretch, which the caller can then no longer add.
        if (i > 0) {
            row->addStretch();
            row = new QHBoxLayout;
            layout->addLayout(row);
        }
        auto *label = Add<QLabel>(row, i == 0 ? "LabelGeocoder" : "LabelGeolocation", captions.value(i));
        // The same least width for both labels lines the two fields up under each other, as long
        // as neither caption needs more.
        label->setMinimumWidth(110);
        *fields[i] = Add<QLineEdit>(row, names.value(i).toLatin1().constData());
        (*fields[i])->setMinimumWidth(300);
        (*fields[i])->setPlaceholderText(qEnvironmentVariable(environment[i]));
        label->setBuddy(*fields[i]);
    }
    return row;
}

// The speed list with the colour square of the roads it applies to.
void TFormOptions::BuildSpeedChoice(const QStringList &captions, QHBoxLayout *line)
{
    auto *label = Add<QLabel>(line, "Label21", captions.value(0));
    ComboBox2 = Add<QComboBox>(line, "ComboBox2");
    label->setBuddy(ComboBox2);
    // Hidden, but it is the real holder of the speed: OkGeneral and OkPerRoute store its value,
    // not the entry of ComboBox2. So a stored speed of 3, which is not in kSpeeds, survives an OK
    // although the list then shows no entry.
    ScrollBar1 = Add<QScrollBar>(line, "ScrollBar1");
    ScrollBar1->setRange(1, 10);
    ScrollBar1->hide();
    Add<QLabel>(line, "lblSpeedApplies1", QStringLiteral("Applies to:"));
    Panel4 = Add<QLabel>(line, "Panel4");
    Panel4->setFixedSize(16, 16);
    // A click on the square switches CheckBox27, see eventFilter.
    Panel4->installEventFilter(this);
}

// The route colour as shown in its brightness, over the brightness slider,
// with the colour button beside them.
void TFormOptions::BuildRouteColour(const OptionSetting &row, const QStringList &captions, QHBoxLayout *line)
{
    auto *label = Add<QLabel>(line, "Label19", captions.value(0));
    auto *bar = new QVBoxLayout;
    line->addLayout(bar);
    Panel2 = Add<QLabel>(bar, "Panel2");
    // This strip shows the colour after the brightness is applied. The label's buddy is the scroll
    // bar below it, as that is the part that takes the focus.
    Panel2->setFixedHeight(10);
    ScrollBar2 = Add<QScrollBar>(bar, "ScrollBar2");
    ScrollBar2->setOrientation(Qt::Horizontal);
    ScrollBar2->setRange(row.min, row.max);
    label->setBuddy(ScrollBar2);
    Ellipsis(line, "Button4");
}

// --- Creation

TFormOptions::TFormOptions(FormVexaState &state, Services &services, OptionsPages &pages, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), pages_(pages)
{
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(QStringLiteral("Preferences"));
    // Stays 1 as long as the dialog object exists; the destructor sets it back to 0.
    state_.BezigMetVoorkeuren = 1;
    // Read once, so the mode stays fixed for this dialog even if the state changes while it is
    // open.
    perRoute_ = state_.VexaFileOpts == 1;

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    controls_.insert(PageControl1->objectName(), PageControl1);
    auto *pagesAndPreview = new QHBoxLayout;
    layout->addLayout(pagesAndPreview);
    pagesAndPreview->addWidget(PageControl1);
    PreviewHost = new QWidget(this);
    PreviewHost->setObjectName(QStringLiteral("PreviewHost"));
    // The two preview pages lie on top of each other here, and BringPreviewToFront picks the one
    // seen. The host stays hidden and empty until btnMapClick makes the pages.
    previewStack_ = new QStackedLayout(PreviewHost);
    pagesAndPreview->addWidget(PreviewHost, 1);
    PreviewHost->hide();
    // The page constants serve as tab indexes elsewhere, in setCurrentIndex, setTabEnabled and
    // TabSheetShow, so the pages must be added in the order of those values.
    MakePage(PageGeneral, "TabSheet1", QStringLiteral("&General"));
    MakePage(PageAdding, "TabSheet2", QStringLiteral("Adding &waypoints"));
    MakePage(PageWaypoints, "TabSheet3", QStringLiteral("Way&points"));
    MakePage(PageFiles, "TabSheet4", QStringLiteral("&Files"));
    MakePage(PageGoogleEarth, "TabSheet5", QStringLiteral("G&oogle Earth"));
    MakePage(PageMap, "TabSheet6", QStringLiteral("&Map"));
    MakePage(PageRoute, "TabSheet7", QStringLiteral("&Route"));
    // Every tab shows its whole caption: the window is as wide as the tabs
    // need, in any language, rather than scrolling or cutting them.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideNone);
    // Both spin boxes come from rows of the table, so they can be looked up only after the pages
    // have been made.
    UpDown3 = Control<QSpinBox>("UpDown3");
    UpDown6 = Control<QSpinBox>("UpDown6");

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    BitBtn1 = Add<QPushButton>(buttons, "BitBtn1", QStringLiteral("Automatic bac&kup..."));
    buttons->addStretch();
    Button1 = Add<QPushButton>(buttons, "Button1", QStringLiteral("OK"));
    Button2 = Add<QPushButton>(buttons, "Button2", QStringLiteral("Cancel"));
    Button1->setDefault(true);
    // The Route page's link to the options of the route itself: a framed
    // row whose "Click here" reads as a link.
    auto *link = Add<QFrame>(layout, "PanelPrefsVXR");
    link->setFrameShape(QFrame::StyledPanel);
    link->setCursor(Qt::PointingHandCursor);
    PanelPrefsVXR = link;
    auto *panel = new QHBoxLayout(PanelPrefsVXR);
    Add<QLabel>(panel, "lblPrefsVXR1");
    // The caption of the document's tab: its file name.
    Label31 = PlainTextLabel(Add<QLabel>(panel, "Label31"));
    Label30 = Add<QLabel>(panel, "Label30");
    Label30->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
    // The frame and both labels lead to Label30Click, so a click on the text works like one on the
    // frame around it.
    for (QWidget *w : {static_cast<QWidget *>(PanelPrefsVXR), static_cast<QWidget *>(Label30),
                       static_cast<QWidget *>(Label31)})
        w->installEventFilter(this);
    PanelPrefsVXR->hide();

    TimerDialog = new QTimer(this);
    TimerDialog->setObjectName(QStringLiteral("TimerDialog"));
    // Runs once, after the filling has started it and the event loop is turning, so that the focus
    // is set on a dialog that had time to appear.
    TimerDialog->setSingleShot(true);
    TimerDialog->setInterval(10);
    connect(TimerDialog, &QTimer::timeout, this, [this] { FocusOnDialogWindow(this); });

    // The connections; the handlers ignore what the filling does.
    connect(Button1, &QPushButton::clicked, this, &TFormOptions::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // toggled comes from the button switched off as well as from the one switched on; the test of
    // "on" keeps the handler to one run for each change, with the device just chosen.
    connect(Button(QStringLiteral("RadioButtonSelect1")), &QAbstractButton::toggled, this,
            [this](bool on) { if (on) RadioButtonSelectClick(false); });
    connect(Button(QStringLiteral("RadioButtonSelect2")), &QAbstractButton::toggled, this,
            [this](bool on) { if (on) RadioButtonSelectClick(true); });
    // clicked, not toggled: the handler sets the state of the box itself, and setCheckState sends
    // no clicked, so it does not call itself.
    connect(Button(QStringLiteral("CheckBox13")), &QAbstractButton::clicked, this, &TFormOptions::CheckBox13Click);
    for (const char *name : {"CheckBox44", "CheckBox45"}) {
        auto *box = Control<QCheckBox>(name);
        connect(box, &QAbstractButton::clicked, this, [this, box] { CheckBox44Click(box); });
    }
    connect(Button(QStringLiteral("CheckBox50")), &QAbstractButton::clicked, this, &TFormOptions::CheckBox50Click);
    connect(ComboBox2, &QComboBox::activated, this, &TFormOptions::ComboBox2Click);
    // This signal also comes when code fills the list or picks an entry. ComboBox1Change therefore
    // looks at filling_ before it translates any window.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormOptions::ComboBox1Change);
    // Choices made from code run no handler: only the user's do.
    connect(ComboBoxMapType, &QComboBox::activated, this, &TFormOptions::ComboBoxMapTypeClick);
    connect(ComboBoxMap, &QComboBox::activated, this, &TFormOptions::ComboBoxMapClick);
    for (const char *name : {"RadioButton12", "RadioButton13", "RadioButton14", "RadioButton15", "CheckBox4", "CheckBox5"})
        connect(Button(QLatin1String(name)), &QAbstractButton::clicked, this, &TFormOptions::RadioButton12Click);
    connect(Button(QStringLiteral("Button11")), &QAbstractButton::clicked, PanelOSMGoogleOptions, &QWidget::hide);
    connect(btnMap, &QAbstractButton::clicked, this, &TFormOptions::btnMapClick);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TFormOptions::RedrawColour);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormOptions::TabSheetShow);
    // The handler reads RadioButton6 afresh whichever button changed, so it does not matter which
    // of the three sent the signal.
    for (const char *name : {"RadioButton4", "RadioButton5", "RadioButton6"})
        connect(Button(QLatin1String(name)), &QAbstractButton::toggled, this, [this] {
            const bool below = Button(QStringLiteral("RadioButton6"))->isChecked();
            for (const char *answer : {"RadioButton7", "RadioButton8", "LabelAddAfterSelected"})
                controls_.value(QLatin1String(answer))->setEnabled(below);
        });
    // The choice between RadioButton9a and RadioButton9b belongs to RadioButton9 alone and
    // disappears for the other two.
    for (const char *name : {"RadioButton9", "RadioButton10", "RadioButton11"})
        connect(Button(QLatin1String(name)), &QAbstractButton::toggled, this, [this] {
            const bool drive = Button(QStringLiteral("RadioButton9"))->isChecked();
            for (const char *shown : {"Label20", "RadioButton9a", "RadioButton9b"})
                controls_.value(QLatin1String(shown))->setVisible(drive);
        });
    connect(Button(QStringLiteral("Button10")), &QAbstractButton::clicked, this, &TFormOptions::Button10Click);
    connect(Button(QStringLiteral("Button4")), &QAbstractButton::clicked, this, &TFormOptions::Button4Click);
    // The placeholder is real text in the field, not Qt's own placeholder, so its look is made
    // here: grey text and a bold red caption while no place is given, the application's colours
    // otherwise. It also runs when code sets the text, as in ShowHome.
    connect(Edit6, &QLineEdit::textChanged, this, [this] {
        const bool placeholder = Edit6->text() == Placeholder();
        QPalette palette = Edit6->palette();
        palette.setColor(QPalette::Text, placeholder ? QColor(Qt::gray) : QGuiApplication::palette().color(QPalette::Text));
        Edit6->setPalette(palette);
        QFont font = lblHome->font();
        font.setBold(placeholder);
        lblHome->setFont(font);
        QPalette label = lblHome->palette();
        label.setColor(QPalette::WindowText,
                       placeholder ? QColor(Qt::red) : QGuiApplication::palette().color(QPalette::WindowText));
        lblHome->setPalette(label);
    });

    // The dialogs opened from the pages.
    auto open = [this](const char *name, std::function<void()> run) {
        // The button is looked up when the connection is made, so it must have been built by then.
        connect(Button(QLatin1String(name)), &QAbstractButton::clicked, this, std::move(run));
    };
    open("BitBtn1", [this] {
        services_.Preferences->ShowFormBackup();
        PageControl1->setFocus();
    });
    open("Button12", [this] { pages_.ShowGarminLimits(*this); });
    open("Button13", [this] { services_.Planning->ShowFormOtherRoutesColor(ComboBox1->currentText()); });
    open("Button5", [this] {
        if (services_.Devices->ShowFormSelFavSet())
            state_.FavButton3.Tag = 1;
    });
    open("Button6", [this] { services_.POIs->ShowFormPOIsDisplay(); });
    open("Button7", [this] { services_.Planning->ShowFormTracksDisplay(ServicesPlanning::TracksItineraries); });
    open("Button3", [this] { services_.Preferences->Button3Click(Button(QStringLiteral("Button3"))); });
    for (const auto &[name, tag] : {std::pair{"Button8", 1}, std::pair{"Button9", 2}})
        open(name, [this, tag = tag] {
            // The choice of a device is an action of the main window. It is triggered with the tag
            // of the button: 1 from Button8, beside the first device choice, 2 from Button9,
            // beside the second. The tag is set before the trigger, so the action's handler finds
            // it. Without such an action the click does nothing.
            auto *select = qobject_cast<QAction *>(services_.MainWindow->Component(QStringLiteral("M_TomTom_DeviceSelect")));
            if (!select)
                return;
            SetTag(select, tag);
            select->trigger();
        });

    // The filling comes after the connections because it relies on them: choosing a radio button
    // from code runs the toggled handlers, which enable, show or hide the controls that depend on
    // it.
    if (perRoute_)
        CreatePerRoute();
    else
        CreateGeneral();
}

TFormOptions::~TFormOptions()
{
    state_.BezigMetVoorkeuren = 0;
}

// Looked up anew at each call, as the text follows the language in use. Comparing Edit6 with it is
// how the dialog tells "no place given" from a place.
QString TFormOptions::Placeholder() const
{
    return GetText("Strings", "S132", "[Center each new map here]");
}

QString TFormOptions::ActiveTabCaption() const
{
    TTabSheet *sheet = state_.PageControl1.ActivePage();
    return sheet ? sheet->Caption : QString();
}

// Fills the dialog for the settings of the program. The map lists come first, then the translation
// of the dialog, then the stored or first-run values, and last what depends on the system and the
// server. The translation goes before any text that is adapted to the user, since it could put the
// plain caption back.
void TFormOptions::CreateGeneral()
{
    // Button10 takes over the zoom of the open map, so it needs one.
    Button(QStringLiteral("Button10"))->setEnabled(state_.CurrentFormMaps != nullptr);
    if (RemovableDevice == 1)
        Button(QStringLiteral("Button4"))->setEnabled(false);
    // The map lists: the provider in use and its maps.
    useOsmTmp_ = state_.UseOSM != 0;
    osmInFront_ = useOsmTmp_;
    ComboBoxMapType->addItems({QStringLiteral("Google Maps"), QStringLiteral("Open Street Maps")});
    ComboBoxMapType->setCurrentIndex(useOsmTmp_ ? 1 : 0);
    ProviderControls(!useOsmTmp_);
    // The order matters: the list is loaded, its lines are copied, and only then can FillMaps pick
    // the maps of the provider from them.
    pages_.LoadMapList();
    mapLines_ = pages_.MapLines();
    FillMaps(!useOsmTmp_, GetMyProfileString(QStringLiteral("Map"), QStringLiteral("MapName"), QString()));
    btnMap->setEnabled(CanCreateFieldPages());
    // 0 makes ComboBoxMapTypeClick return at once, 1 means the notice about open maps is still
    // due, and MapTypeNotice sets 2 once that moment has passed.
    mapTypeTag_ = 1;

    filling_ = true;
    FormInTaal(this, false);
    UpDown6->setValue(18);
    Edit6->setText(Placeholder());
    UpDown5->setValue(2);

    // The languages: English, then the one in use.
    for (const LanguageChoice &language : AvailableLanguages())
        ComboBox1->addItem(language.displayName, language.fileName);
    // MatchFixedString compares the whole text without regard to case. A language in use that is
    // not in the list falls back to English.
    int english = ComboBox1->findText(QStringLiteral("English"), Qt::MatchFixedString);
    int active = ComboBox1->findText(Taal, Qt::MatchFixedString);
    ComboBox1->setCurrentIndex(active >= 0 ? active : english);

    const QString user = GetMyProfileString(QStringLiteral("Names"), state_.CurrentUser.Caption, QString());
    // The name stored for this user goes first; without a user, or without a name stored for that
    // user, the present creator is shown.
    Edit4->setText(!state_.CurrentUser.Caption.isEmpty() && !user.isEmpty() ? user : state_.CurrentCreator.Caption);
    PageControl1->setCurrentIndex(PageGeneral);

    // OkGeneral writes OptionsDone, so every opening counts as the first run until OK has been
    // pressed once.
    firstRun_ = GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("OptionsDone"), 0) != 1;
    // At least 5, the lower bound of the spin box, so that the range cannot turn out upside down.
    const int current = std::max(state_.CurrentMaxWayPoints, 5);
    UpDown4->setRange(5, current);
    QString maximum = Label18->text();
    // Replaces just the three characters of the number: with a maximum of 48, "(max. 100)" becomes
    // "(max. 48)".
    if (const int at = maximum.indexOf(QStringLiteral("100")); at >= 0)
        Label18->setText(maximum.replace(at, 3, QString::number(current)));
    if (!firstRun_) {
        ReadTable();
        ReadCustom();
        // An earlier choice goes above the stored map name that FillMaps used, and is written at
        // once instead of waiting for OK.
        const QString earlier = TakeEarlierMapChoice();
        if (!earlier.isEmpty()) {
            ComboBoxMap->setCurrentIndex(ComboBoxMap->findText(earlier));
            WriteMyProfileString(QStringLiteral("Map"), QStringLiteral("MapName"), earlier);
        }
        // Happens once: a missing ShowMapTab counts as 1 and is set to 0 here. The dialog then
        // opens on the map page with the caption marked, but only while no place has been given.
        if (GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("ShowMapTab"), 1) == 1) {
            WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("ShowMapTab"), QStringLiteral("0"));
            if (Edit6->text() == Placeholder()) {
                PageControl1->setCurrentIndex(PageMap);
                lblHome->setStyleSheet(QStringLiteral("background: yellow"));
            }
        } else if (state_.SelectRoutePrefs == 1) {
            // The request is used up as it is followed, so the next opening starts on the general
            // page again.
            state_.SelectRoutePrefs = 0;
            PageControl1->setCurrentIndex(PageRoute);
        }
    } else {
        FirstRunValues();
    }

    // Registration is per user here; in portable mode nothing is registered.
    const bool portable = RemovableDevice == 1;
    const bool registration = pages_.FileTypesAvailable() && !portable;
    // (Asking the desktop takes its tools a while: only when the boxes can be used.)
    const QList<bool> registered = !registration ? QList<bool>{}
                                   : firstRun_   ? QList<bool>{true, true, true, false}
                                                 : pages_.RegisteredFileTypes();
    const char *const boxes[] = {"CheckBox1", "CheckBox11", "CheckBox30", "CheckBox36"};
    // value(i) gives false beyond the end of the list, so the empty list of a system without
    // registration leaves the four boxes unticked. On the first run the first three are ticked and
    // the last is not.
    for (int i = 0; i < 4; ++i) {
        Button(QLatin1String(boxes[i]))->setChecked(registration && registered.value(i));
        Button(QLatin1String(boxes[i]))->setEnabled(registration);
    }
    if (portable) {
        Button(QStringLiteral("Button3"))->setEnabled(false);
        const QString root = QStorageInfo(state_.PadCaption).rootPath();
        if (!services_.Online->IsUSBStickVexa(root))
            BitBtn1->setEnabled(false);
    }

    // The overlay choosers need the product server; a bounded check.
    const int bound = GetMyProfileInt(kOptionsSection, QStringLiteral("ServerCheckMs"), kServerCheckDefaultMs);
    // Asked once, as the dialog opens: a server that answers later does not enable the two buttons
    // until the dialog is opened again.
    if (!IsUrlValid(state_.lblInternetPagina.Caption, bound)) {
        Button(QStringLiteral("Button6"))->setEnabled(false);
        Button(QStringLiteral("Button7"))->setEnabled(false);
    }

    // The map holds plain widgets, which have no setText; the property reaches the label's text
    // without a cast.
    controls_.value(QStringLiteral("lblPrefsVXR1"))->setProperty("text", windowTitle());
    Label30->setText(GetText("Strings", "S119", "Click here"));
    Label31->setText(ActiveTabCaption());
    // Called directly because the tab widget sends no signal when the page chosen was already the
    // current one, and the link to the route's options has to be right from the start.
    TabSheetShow(PageControl1->currentIndex());
    filling_ = false;
    TimerDialog->start();
}

// Shows the rows of the table that need no special care; Custom rows are left to ReadCustom or
// FirstRunValues. ShownOption is told whether this is the first run, so both ways of filling share
// this loop.
void TFormOptions::ReadTable()
{
    for (const OptionSetting &row : OptionSettings()) {
        const QString name = row.Controls().first();
        switch (row.kind) {
        case OptionKind::Check:
        case OptionKind::CheckNonZero: {
            const int v = ShownOption(row, firstRun_);
            // Check ticks the box for exactly 1, CheckNonZero for anything but 0: a stored 2
            // leaves the first unticked and ticks the second.
            Button(name)->setChecked(!LayerNotShown(name) && (row.kind == OptionKind::Check ? v == 1 : v != 0));
            break;
        }
        case OptionKind::Choice:
            SetChoice(row, ShownOption(row, firstRun_));
            break;
        case OptionKind::Number:
            qobject_cast<QSpinBox *>(controls_.value(name))->setValue(ShownOption(row, firstRun_));
            break;
        case OptionKind::Custom:
            break;
        }
    }
}

void TFormOptions::ReadCustom()
{
    // Clamped because the number is cast to Qt::CheckState, which has the values 0 to 2: a stored
    // 7 shows as 2, ticked.
    numbering_ = std::clamp(GetMyProfileInt(kOptionsSection, QStringLiteral("AutoNumber"), 0), 0, 2);
    Control<QCheckBox>("CheckBox13")->setCheckState(Qt::CheckState(numbering_));
    UpDown4->setValue(MaxWayPointsShown(GetMyProfileInt(kOptionsSection, QStringLiteral("MaxWayPoints"), 0),
                                        UpDown4->maximum()));
    {
        QSignalBlocker quiet(UpDown7);
        UpDown7->setValue(MaxWayPointsGShown(GetMyProfileInt(kOptionsSection, QStringLiteral("MaxWayPointsG"), 250)));
    }
    const OptionSetting &images = *FindOptionSetting(QStringLiteral("RadioButton12a"));
    SetChoice(images, ShownOption(images, false));
    Button(QStringLiteral("CheckBox50"))->setChecked(GetMyProfileInt(kOptionsSection, QStringLiteral("useElevationData"), 0) != 0);
    Button(QStringLiteral("CheckBox15"))->setChecked(GetMyProfileInt(kOptionsSection, QStringLiteral("MDisplayMiles"), 0) == 1);
    Control<QCheckBox>("CheckBox44")->setChecked(GetMyProfileInt(kOptionsSection, QStringLiteral("GPXNewFormatOnly"), 0) == 1);
    Control<QCheckBox>("CheckBox45")->setChecked(GetMyProfileInt(kOptionsSection, QStringLiteral("GPXOldFormatOnly"), 0) == 1);
    Control<QCheckBox>("CheckBox8")->setChecked(TakeRecMin() == 1);
    TrackBar1->setValue(ShownOption(*FindOptionSetting(QStringLiteral("TrackBar1")), false));
    Button(GetMyProfileInt(kOptionsSection, QStringLiteral("DriveBy"), 0) != 0 ? QStringLiteral("RadioButton9b")
                                                                        : QStringLiteral("RadioButton9a"))
        ->setChecked(true);
    int speed = GetMyProfileInt(kOptionsSection, QStringLiteral("MSpeed"), 2);
    // A speed outside 1 to 10 becomes 2. One within it but not in kSpeeds, such as 3, is kept, and
    // the list then shows no entry.
    SetSpeed(speed < 1 || speed > 10 ? 2 : speed);
    int brightness = GetMyProfileInt(kOptionsSection, QStringLiteral("MBrightness"), 5);
    baseColour_ = ColourOf(GetMyProfileString(kOptionsSection, QStringLiteral("RouteColor"), QStringLiteral("#0000ff")), 0xFF0000);
    // Outside 5 to 10 the brightness falls back to 5.
    ScrollBar2->setValue(brightness < 5 || brightness > 10 ? 5 : brightness);
    // Needed even though the scroll bar is connected to it: no signal comes when the bar already
    // stood at this value, and the base colour may have changed.
    RedrawColour();
    // The device mode, which also reads the large-file choice.
    const int mode = GetMyProfileInt(kOptionsSection, QStringLiteral("DefaultMode"), 0) == 1 ? 1 : 0;
    Button(mode == 1 ? QStringLiteral("RadioButtonSelect2") : QStringLiteral("RadioButtonSelect1"))->setChecked(true);
    // Called as well as ticking the button, since a button that was already ticked, for instance
    // by ReadTable, sends no signal.
    RadioButtonSelectClick(mode == 1);
    home_ = ReadHome(Placeholder());
    ShowHome();
    ReadServiceAddresses();
}

// Used by both ways of filling, so addresses already in the profile are shown on the first run
// too.
void TFormOptions::ReadServiceAddresses()
{
    EditGeocoder->setText(GetMyProfileString(kOptionsSection, QStringLiteral("GeocoderAddress"), QString()).trimmed());
    EditGeolocation->setText(
        GetMyProfileString(kOptionsSection, QStringLiteral("GeolocationAddress"), QString()).trimmed());
}

// Checks the addresses in turn and stops at the first one refused, with its page in front and its
// text selected for correction. Button1Click asks this before it stores anything, so a refusal
// leaves the settings as they were.
bool TFormOptions::ServiceAddressesUsable()
{
    for (QLineEdit *field : {EditGeocoder, EditGeolocation}) {
        if (IsUsableServiceAddress(field->text()))
            continue;
        myMessageBox(
            GetText("FormOptions", "ServiceAddressRefused",
                    "This address cannot be used: %s____A service's address begins with https:// (or "
                    "with http:// for a service on this computer), or stays empty for none.")
                .replace(QStringLiteral("%s"), field->text().trimmed()),
            MsgBox::Ok | MsgBox::IconWarning);
        PageControl1->setCurrentIndex(PageMap);
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

// The counterpart of ReadTable and ReadCustom for a profile without an OK so far: fixed starting
// values, with the size, units and language taken from the system. It runs inside the filling, so
// choosing the language at the end does not translate the open windows.
void TFormOptions::FirstRunValues()
{
    BitBtn1->setEnabled(false);
    ReadTable();
    numbering_ = 0;
    Control<QCheckBox>("CheckBox13")->setCheckState(Qt::Unchecked);
    UpDown4->setValue(UpDown4->maximum());
    {
        QSignalBlocker quiet(UpDown7);
        UpDown7->setValue(250);
    }
    SetChoice(*FindOptionSetting(QStringLiteral("RadioButton12a")), 2);
    Button(QStringLiteral("RadioButton9a"))->setChecked(true);
    SetSpeed(2);
    baseColour_ = 0xFF0000;
    ScrollBar2->setValue(5);
    RedrawColour();
    Button(QStringLiteral("RadioButtonSelect1"))->setChecked(true);
    RadioButtonSelectClick(false);
    const QScreen *screen = QGuiApplication::primaryScreen();
    TrackBar1->setValue(FirstRunMapSize(screen ? screen->logicalDotsPerInch() : 96));
    home_ = ReadHome(Placeholder());
    // With a home place known from the account the map can start close by.
    if (!AccountHome().isEmpty())
        home_.zoom = 15;
    ShowHome();
    ReadServiceAddresses();
    for (OptionsPage page : {PageAdding, PageWaypoints, PageGoogleEarth})
        PageControl1->setTabEnabled(page, false);
    // More than a disabled button: AcceptsClose and done take it as the sign that the first run is
    // not finished. OkGeneral enables it again.
    Button2->setEnabled(false);

    // The country of the system chooses the units and the language.
    const QLocale locale;
    const QString country = WindowsCountryCode(locale);
    const QString language = LanguageForCountry(country, AvailableLanguages(), PadDocCaption);
    // A country without a matching language leaves the entry chosen in CreateGeneral.
    if (!language.isEmpty())
        ComboBox1->setCurrentIndex(ComboBox1->findText(language));
    // QLocale writes its name with an underscore; it is passed on with a hyphen, so en_US goes in
    // as en-US.
    Control<QCheckBox>("CheckBox15")->setChecked(CountryUsesMiles(country, locale.name().replace(u'_', u'-')));
}

// The names and values of a row belong together by position. A value that is not in the list ticks
// nothing and leaves the buttons as they were.
void TFormOptions::SetChoice(const OptionSetting &row, int value)
{
    const QStringList names = row.Controls();
    const QList<int> values = row.Values();
    const int i = values.indexOf(value);
    if (i >= 0)
        Button(names[i])->setChecked(true);
}

// The reverse of SetChoice. With no button ticked it gives the first value of the row, or 0 for a
// row without values, so there is always something to store.
int TFormOptions::Choice(const OptionSetting &row) const
{
    const QStringList names = row.Controls();
    const QList<int> values = row.Values();
    for (int i = 0; i < names.size(); ++i)
        if (Button(names[i])->isChecked())
            return values.value(i);
    return values.value(0);
}

// Sets the holder first and then looks for the matching row: 7 selects row 3, while 3 finds none
// and the index -1 empties the list's display.
void TFormOptions::SetSpeed(int speed)
{
    ScrollBar1->setValue(speed);
    int entry = -1;
    for (int i = 0; i < 5; ++i)
        if (kSpeeds[i] == speed)
            entry = i;
    ComboBox2->setCurrentIndex(entry);
}

// Works out the shown colour from baseColour_ each time and leaves that untouched, so moving the
// bar to and fro does not change the colour step by step. OK stores the colour and the brightness
// apart for the same reason.
void TFormOptions::RedrawColour()
{
    const TColor shown = SetColorWithBrightness(baseColour_, ScrollBar2->value());
    Paint(Panel2, shown);
    Paint(Panel4, shown);
}

// Puts home_ on the page. The caption and the symbol get the hand cursor and the hint only where a
// click can switch to the account's place.
void TFormOptions::ShowHome()
{
    Edit6->setText(home_.text);
    Edit6->setEnabled(home_.enabled);
    UpDown5->setValue(home_.zoom);
    const QString hint =
        home_.toggles ? GetText("Strings", "S133",
                                "Click here to use the Home location from your TomTom account (on/off)")
                      : QString();
    for (QLabel *label : {Image1, lblHome}) {
        label->setCursor(home_.toggles ? Qt::PointingHandCursor : Qt::ArrowCursor);
        label->setToolTip(hint);
    }
}

void TFormOptions::CreatePerRoute()
{
    filling_ = true;
    FormInTaal(this, false);
    UpDown6->setValue(std::min(GetMyProfileInt(kOptionsSection, QStringLiteral("UseArrowsZoom"), 18), 18));
    UpDown6->setEnabled(false);
    BitBtn1->hide();
    // Backwards, because removing a tab moves the later ones down. removeTab takes the page out
    // without deleting it, so the controls of the removed pages still exist and can be looked up
    // by name, as happens below.
    for (int i = PageControl1->count() - 1; i >= 0; --i)
        if (PageControl1->widget(i)->objectName().compare(u"tabsheet7", Qt::CaseInsensitive) != 0)
            PageControl1->removeTab(i);
    // Only the route page is left, so it has index 0 now, whatever its constant says. That is also
    // why TabSheetShow returns early in this mode.
    PageControl1->setTabText(0, ActiveTabCaption());

    TFormMaps *form = state_.CurrentFormMaps;
    const QString fresh = form ? services_.MapPage->MaakOptiesVoorVexaFile(form) : QString();
    // The route's own line goes first; a route without one is shown with the fresh line. Without a
    // form both texts are empty.
    const QString line = form && !form->lblMyOptions.Caption.isEmpty() ? form->lblMyOptions.Caption : fresh;
    const RouteOptions o = ReadRouteOptions(line, fresh);
    Control<QCheckBox>("CheckBox15")->setChecked(o.miles);
    Control<QCheckBox>("CheckBox18")->setChecked(o.calculate);
    Control<QCheckBox>("CheckBox17")->setChecked(o.avoidHighways);
    Control<QCheckBox>("CheckBox24")->setChecked(o.avoidTolls);
    static const char *const modes[] = {"RadioButton9", "RadioButton10", "RadioButton11"};
    // The mode is used directly as an index, so it must be 0, 1 or 2; OkPerRoute writes the same
    // numbers back.
    Button(QLatin1String(modes[o.travelMode]))->setChecked(true);
    Button(o.car ? QStringLiteral("RadioButton9b") : QStringLiteral("RadioButton9a"))->setChecked(true);
    baseColour_ = ColourOf(o.colour, 0xFF0000);
    ScrollBar2->setValue(o.brightness);
    RedrawColour();
    // The speed goes into the holder whether or not the list has an entry for it, so OK writes
    // back the same number.
    ScrollBar1->setValue(o.speed);
    for (int i = 0; i < 5; ++i)
        if (kSpeeds[i] == o.speed)
            ComboBox2->setCurrentIndex(i);
    Control<QCheckBox>("CheckBox22")->setChecked(o.routeInfo);
    Control<QCheckBox>("CheckBox27")->setChecked(o.speedRoute);
    Control<QCheckBox>("CheckBox28")->setChecked(o.speedRoadBook);
    Control<QCheckBox>("CheckBox31")->setChecked(o.arrows);
    Control<QCheckBox>("CheckBox35")->setChecked(o.draggable);
    filling_ = false;
    TimerDialog->start();
}

// --- Handlers

void TFormOptions::RadioButtonSelectClick(bool garmin)
{
    // The caption of CheckBox12 in the language chosen in the list.
    {
        // The braces end the preview before the rest of the handler runs. It is begun only when
        // the list shows another language than the active one.
        LanguagePreview preview;
        if (ComboBox1->currentText().compare(Taal, Qt::CaseInsensitive) != 0)
            preview.Begin(true, ComboBox1->currentText());
        Button(QStringLiteral("CheckBox12"))
            ->setText(garmin ? GetText("Strings", "S147", "&Distinct between shaping points and via points")
                             : GetText("FormOptions", "CheckBox12",
                                       "&Distinct between waypoints and destinations"));
    }
    Button(QStringLiteral("Button8"))->setEnabled(!garmin);
    Button(QStringLiteral("Button9"))->setEnabled(garmin);
    // UpDown7 is hidden for both devices, yet it keeps the Garmin limit, which Button12's dialog
    // serves to set and OkGeneral stores. For TomTom the limit stands on the page itself in
    // UpDown4.
    UpDown7->hide();
    Label29->hide();
    Button(QStringLiteral("Button12"))->setVisible(garmin);
    for (QWidget *w : {static_cast<QWidget *>(UpDown4), static_cast<QWidget *>(Label18),
                       controls_.value(QStringLiteral("Label17"))})
        w->setVisible(!garmin);
    // Swaps the maker's name within the translated sentence instead of needing two sentences. If
    // the name is not found, as when it has already been swapped, the text stays.
    QString heading = Label9->text();
    const QString from = garmin ? QStringLiteral("TomTom") : QStringLiteral("Garmin");
    const int at = heading.indexOf(from);
    if (at >= 0)
        Label9->setText(heading.replace(at, from.size(), garmin ? QStringLiteral("Garmin") : QStringLiteral("TomTom")));
    // Each device has its own key for large files. For Garmin the second choice is ticked first,
    // so it stands when the stored number is not 1 to 3; for TomTom such a number leaves the
    // buttons as they are.
    const int large = GetMyProfileInt(kOptionsSection, garmin ? QStringLiteral("LargeFileGarmin") : QStringLiteral("LargeFile"), 2);
    if (garmin)
        Button(QStringLiteral("RadioButton2"))->setChecked(true);
    if (large >= 1 && large <= 3)
        Button(QStringLiteral("RadioButton%1").arg(large))->setChecked(true);
}

// Steps through 0, 1, 2 and back to 0. numbering_ is the value that OkGeneral stores; the box is
// set to follow it.
void TFormOptions::CheckBox13Click()
{
    if (filling_)
        return;
    numbering_ = (numbering_ + 1) % 3;
    Control<QCheckBox>("CheckBox13")->setCheckState(Qt::CheckState(numbering_));
}

// The two boxes exclude one another, but unlike radio buttons both may be off. Unticking one
// therefore does nothing to the other.
void TFormOptions::CheckBox44Click(QCheckBox *clicked)
{
    if (!clicked->isChecked())
        return;
    auto *other = Control<QCheckBox>(clicked->objectName() == u"CheckBox44" ? "CheckBox45" : "CheckBox44");
    other->setChecked(false);
}

void TFormOptions::CheckBox50Click()
{
    auto *box = Control<QCheckBox>("CheckBox50");
    // The question comes only when the user ticks the box. Any answer but Yes unticks it again,
    // which sends no clicked signal and so does not bring the question back.
    if (filling_ || !box->isChecked())
        return;
    const QString question = GetText(
        "Questions", "Q56",
        "Activating this option means that more calculations have to be made. This means that the level at "
        "which Google will send an invoice will be reached sooner.____Do you still want to activate this "
        "option?");
    if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        box->setChecked(false);
}

void TFormOptions::ComboBox2Click()
{
    // With no entry chosen the index is -1; the first row is taken then, so the array is not read
    // before its start.
    const int entry = std::max(ComboBox2->currentIndex(), 0);
    ScrollBar1->setValue(kSpeeds[entry]);
}

void TFormOptions::Image1Click()
{
    // The text in the field is taken over first, so that ToggleHome starts from what the user has
    // typed and not from what was last shown.
    home_.text = Edit6->text();
    home_ = ToggleHome(home_, Placeholder());
    ShowHome();
}

void TFormOptions::Label30Click()
{
    // Leaves word for the code that opened the dialog, then closes it as Cancel does: what was
    // changed on the pages is not stored.
    state_.lblRunRouteOptions.Tag = 1;
    reject();
}

void TFormOptions::Button10Click()
{
    bool number = false;
    const int zoom = services_.MapPage->CurrentPageField(QStringLiteral("curzoom")).trimmed().toInt(&number);
    // A page that gives no number counts as 2. The spin box limits the rest to its range, so a
    // zoom of 20 becomes 18.
    UpDown5->setValue(number ? zoom : 2);
    UpDown5->setFocus();
}

void TFormOptions::Button4Click()
{
    QColorDialog dialog(QtColour(baseColour_), this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (CurrentDialogSeam()->execModal(&dialog, dialog.objectName()) != QDialog::Accepted)
        return;
    // Reached only after the colour dialog was accepted. The brightness stays where it was, so the
    // strip may show a darker or lighter shade than the colour picked.
    baseColour_ = FromQtColour(dialog.selectedColor());
    RedrawColour();
}

// Sets the hidden limit with the box's signals held back. The value reaches the profile through
// OkGeneral.
void TFormOptions::SetGarminLimit(int value)
{
    QSignalBlocker quiet(UpDown7);
    UpDown7->setValue(value);
}

void TFormOptions::ComboBox1Change()
{
    if (!Label9)
        return;
    if (!filling_ && !perRoute_) {
        // Every window shows the chosen language at once; the active language
        // stays until OK (Cancel translates them back).
        const QString placeholder = Placeholder();
        LanguagePreview preview;
        preview.Begin(true, ComboBox1->currentText());
        FormInTaal(this, false);
        TranslateOpenWindows();
        if (Edit6->text() == placeholder)
            Edit6->setText(Placeholder());
        // Translating the dialog may have put back the caption with its plain 100, so the maximum
        // is filled in again as in CreateGeneral.
        QString maximum = Label18->text();
        if (const int at = maximum.indexOf(QStringLiteral("100")); at >= 0)
            Label18->setText(maximum.replace(at, 3, QString::number(std::max(state_.CurrentMaxWayPoints, 5))));
    }
    // Comes after the translation because the caption of CheckBox12 and the heading in Label9
    // depend on the device too, which the translation does not know.
    RadioButtonSelectClick(Button(QStringLiteral("RadioButtonSelect2"))->isChecked());
}

// Says at most once for each dialog that open maps stay as they are. When no document is showing
// the message is left out, but the moment still counts as passed.
void TFormOptions::MapTypeNotice()
{
    if (mapTypeTag_ != 1)
        return;
    if (state_.PageControl1.Visible)
        myMessageBox(GetText("Strings", "S123",
                             "Changing the map or map type will not affect maps that are already open."),
                     MsgBox::Ok | MsgBox::IconInformation);
    mapTypeTag_ = 2;
}

// Enables the options that apply to Google's maps alone, and disables them for the other provider
// without changing their ticks.
void TFormOptions::ProviderControls(bool google)
{
    for (const char *name : {"RadioButton10", "RadioButton11", "CheckBox46", "CheckBox49", "CheckBox14", "CheckBox50",
                             "CheckBox24"})
        if (QWidget *w = controls_.value(QLatin1String(name)))
            w->setEnabled(google);
    for (const char *name : kLayersNotShown)
        if (auto *box = qobject_cast<QAbstractButton *>(controls_.value(QLatin1String(name)))) {
            box->setEnabled(false);
            box->setChecked(false);
            // The mark of the shortcut letter is taken out of a copy of the caption, so the box
            // keeps its own.
            box->setToolTip(QStringLiteral("\"%1\" is not available in this version.")
                                .arg(box->text().remove(u'&')));
        }
}

// Refills the list with the maps of one provider. If none is chosen the index can be -1, which
// Button1Click refuses as long as there is a list of maps at all.
void TFormOptions::FillMaps(bool google, const QString &choose)
{
    const QStringList maps = MapsOfProvider(mapLines_, google);
    ComboBoxMap->clear();
    ComboBoxMap->addItems(maps);
    ComboBoxMap->setCurrentIndex(ChosenMap(maps, choose, google));
    ShowOsmGoogleOptions();
}

void TFormOptions::ComboBoxMapTypeClick()
{
    if (mapTypeTag_ == 0)
        return;
    MapTypeNotice();
    const bool google = IsGoogleMap(ComboBoxMapType->currentText());
    // Equal means changed, since the two flags say opposite things: Google chosen while OSM was in
    // use, or the reverse. Choosing the same provider again skips the exchange of pages.
    if (google == useOsmTmp_) {
        // The position travels from the page in front to the other one.
        if (previewOpen_) {
            // Read before BringPreviewToFront below, which changes what FrontPreview gives.
            // Chromium1 is the OSM page and Chromium2 the Google one. The action is written last,
            // when the position already stands in the fields.
            FieldPage *from = FrontPreview();
            FieldPage *to = google ? Chromium2.get() : Chromium1.get();
            const QString lat = from->myGetFieldValue(QStringLiteral("lat"));
            const QString lng = from->myGetFieldValue(QStringLiteral("lng"));
            const QString zoom = from->myGetFieldValue(QStringLiteral("zoom"));
            to->mySetFieldValue(QStringLiteral("lat"), lat);
            to->mySetFieldValue(QStringLiteral("lng"), lng);
            to->mySetFieldValue(QStringLiteral("zoom"), zoom);
            to->mySetFieldValue(QStringLiteral("thisaction"), QStringLiteral("GO"));
        }
        // Done with the preview closed as well: the choice is remembered, and btnMapClick opens
        // with the right page in front.
        BringPreviewToFront(!google);
    }
    ProviderControls(google);
    useOsmTmp_ = !google;
    FillMaps(google, QString());
    // Brings the preview and the options panel in line with the new list; an empty list has no map
    // to show.
    if (ComboBoxMap->count() > 0)
        ComboBoxMapClick();
    if (google) {
        // The key is read again at each choice of Google, so the question comes only while none is
        // stored.
        state_.myKey = GetMyProfileString(QStringLiteral("Google"), QStringLiteral("APIKey"), QString());
        if (state_.myKey.isEmpty()) {
            const QString question =
                GetText("Questions", "Q39",
                        "Activating this option may cause problems, unless you have a Google API "
                        "Key.____Do you want to enter that key now?");
            if (myMessageBox(question, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes)
                services_.Preferences->ShowFormGoogleAPI();
        }
    }
}

void TFormOptions::ComboBoxMapClick()
{
    MapTypeNotice();
    if (previewOpen_)
        services_.MapPage->MyMapPreview(mapLines_, ComboBoxMap->currentText(), true, Chromium1.get(), Chromium2.get());
    ShowOsmGoogleOptions();
}

void TFormOptions::ShowOsmGoogleOptions()
{
    if (!IsOsmGoogleMap(ComboBoxMap->currentText())) {
        PanelOSMGoogleOptions->hide();
        return;
    }
    const OsmGoogleOptions options = ReadOsmGoogleOptions(
        GetMyProfileString(QStringLiteral("Map"), QStringLiteral("MapOptionsOSMGoogle"), QStringLiteral("m,traffic")));
    // The place of the letter gives the button: s is at 2, so RadioButton14 is ticked. An unknown
    // letter gives -1, which max turns into 0 for the road map.
    const int type = int(QStringLiteral("mysp").indexOf(options.type)); // RadioButton12..15
    Button(QStringLiteral("RadioButton%1").arg(12 + std::max(type, 0)))->setChecked(true);
    Button(QStringLiteral("CheckBox4"))->setChecked(options.traffic);
    Button(QStringLiteral("CheckBox5"))->setChecked(options.bike);
    PanelOSMGoogleOptions->show();
}

void TFormOptions::RadioButton12Click()
{
    OsmGoogleOptions options;
    options.type = Button(QStringLiteral("RadioButton13"))->isChecked()   ? u'y'
                   : Button(QStringLiteral("RadioButton14"))->isChecked() ? u's'
                   : Button(QStringLiteral("RadioButton15"))->isChecked() ? u'p'
                                                                         : u'm';
    options.traffic = Button(QStringLiteral("CheckBox4"))->isChecked();
    options.bike = Button(QStringLiteral("CheckBox5"))->isChecked();
    // Written straight away and not on OK, ahead of the refresh of the preview; Cancel does not
    // take it back.
    WriteMyProfileString(QStringLiteral("Map"), QStringLiteral("MapOptionsOSMGoogle"), OsmGoogleOptionsText(options));
    if (previewOpen_)
        services_.MapPage->MyMapPreview(mapLines_, ComboBoxMap->currentText(), true, Chromium1.get(), Chromium2.get());
}

FieldPage *TFormOptions::FrontPreview() const
{
    return osmInFront_ ? Chromium1.get() : Chromium2.get();
}

// Keeps the choice even when the pages do not exist yet; they are then put in order when the
// preview opens.
void TFormOptions::BringPreviewToFront(bool osm)
{
    osmInFront_ = osm;
    if (Chromium1 && Chromium2)
        previewStack_->setCurrentWidget(osm ? Chromium1->view() : Chromium2->view());
}

void TFormOptions::btnMapClick()
{
    if (previewOpen_)
        return;
    // The pages are made at the first opening and kept: ClosePreview only hides them.
    if (!Chromium1 || !Chromium2) {
        Chromium1 = CreateFieldPage(PreviewHost, {QStringLiteral("CEFWindowParent1"), true, QStringLiteral("Vexa_ShowMap_OSM")});
        Chromium2 = CreateFieldPage(PreviewHost, {QStringLiteral("CEFWindowParent2"), true, QStringLiteral("Vexa_ShowMap_GOO")});
        // Both pages or neither, because the other methods use the two together once the preview
        // is open. After a failure the button stays disabled.
        if (!Chromium1 || !Chromium2) {
            Chromium1.reset();
            Chromium2.reset();
            btnMap->setEnabled(false);
            return;
        }
        previewStack_->addWidget(Chromium1->view());
        previewStack_->addWidget(Chromium2->view());
        // The pages take the map and the place only once they have loaded:
        // written before, the first preview would lose them. The wait is
        // bounded (Map/PreviewWaitSeconds); pages that do not load by then
        // stay blank.
        const int seconds = GetMyProfileInt(QStringLiteral("Map"), QStringLiteral("PreviewWaitSeconds"), 10);
        WaitUntil([this] { return Chromium1->hasField(QStringLiteral("thisaction")) &&
                                  Chromium2->hasField(QStringLiteral("thisaction")); },
                  std::max(0, seconds) * 1000);
    }
    BringPreviewToFront(osmInFront_);
    // previewShown_ is false for the first opening of the preview and true for each later one.
    services_.MapPage->MyMapPreview(mapLines_, ComboBoxMap->currentText(), previewShown_, Chromium1.get(),
                                    Chromium2.get());
    previewShown_ = true;
    // Remembered before the window is doubled, so that ClosePreview can return to this width.
    narrowWidth_ = width();
    PreviewHost->show();
    resize(narrowWidth_ * 2, height());
    previewOpen_ = true;
    btnMap->setEnabled(false);
}

void TFormOptions::ClosePreview()
{
    if (!previewOpen_)
        return;
    PreviewHost->hide();
    resize(narrowWidth_, height());
    previewOpen_ = false;
    btnMap->setEnabled(true);
}

void TFormOptions::TabSheetShow(int index)
{
    if (perRoute_)
        return;
    // Goes away at each change of page; ShowOsmGoogleOptions brings it back when a map of that
    // family is chosen.
    PanelOSMGoogleOptions->hide();
    // The preview belongs to the map page, and the window gets its narrow width back on the
    // others.
    if (index != PageMap)
        ClosePreview();
    bool show = false;
    // The link is offered on the route page for a visible .vxr document only, and then not for a
    // form marked as preview or read-only.
    if (index == PageRoute && state_.PageControl1.Visible && state_.ActiveEnding().compare(u".vxr", Qt::CaseInsensitive) == 0) {
        const TFormMaps *form = state_.CurrentFormMaps;
        show = !form || (form->lblPreview.Tag != 1 && form->lblReadOnly.Tag != 1);
    }
    // isHidden tells what was asked of the panel itself. isVisible would also be false while the
    // dialog is not yet on the screen, as during the filling.
    if (show == !PanelPrefsVXR->isHidden())
        return;
    // The dialog is as high as the link needs while it shows, and gives that
    // height back when it goes: the other pages keep the size they opened in.
    const int before = minimumSizeHint().height();
    PanelPrefsVXR->setVisible(show);
    if (!show) {
        // Makes the layout count again without the panel, so the new least height is known at
        // once. If that falls from 600 to 560, a dialog of 700 shrinks to 660, never below the new
        // least height.
        layout()->activate();
        const int freed = before - minimumSizeHint().height();
        if (freed > 0)
            resize(width(), std::max(minimumSizeHint().height(), height() - freed));
    }
}

// Handles the clicks and focus changes of widgets that have no signals for them. The event is
// still passed on afterwards, so the widgets go on working as usual.
bool TFormOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Image1 || watched == lblHome)
            Image1Click();
        else if (watched == Panel4)
            Button(QStringLiteral("CheckBox27"))->toggle();
        else if (watched == PanelPrefsVXR || watched == Label30 || watched == Label31)
            Label30Click();
    } else if (watched == Edit6 && event->type() == QEvent::FocusIn) {
        // Clicking into the field removes the placeholder, so the user types into an empty one;
        // leaving it empty puts the placeholder back.
        if (Edit6->text() == Placeholder())
            Edit6->clear();
    } else if (watched == Edit6 && event->type() == QEvent::FocusOut) {
        if (Edit6->text().isEmpty())
            Edit6->setText(Placeholder());
    }
    return QDialog::eventFilter(watched, event);
}

void TFormOptions::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    if (event->modifiers() & Qt::ControlModifier) {
        const bool back = event->modifiers() & Qt::ShiftModifier;
        switch (event->key()) {
        case Qt::Key_Tab:
            step = back ? -1 : 1;
            break;
        // Qt reports Shift+Tab as a key of its own, Backtab, so the way back by Ctrl+Shift+Tab is
        // covered in both forms.
        case Qt::Key_Backtab:
        case Qt::Key_PageUp:
            step = -1;
            break;
        case Qt::Key_PageDown:
            step = 1;
            break;
        default:
            break;
        }
    }
    if (step == 0) {
        QDialog::keyPressEvent(event);
        return;
    }
    // The next page that can be shown, the way round.
    const int count = PageControl1->count();
    // Adding the count before the remainder keeps the index from going negative: with 7 pages, one
    // step back from 0 gives 6. Disabled pages, as on the first run, are passed over, and the
    // counter ends the search after one full round.
    for (int page = PageControl1->currentIndex(), turned = 0; turned < count; ++turned) {
        page = (page + step + count) % count;
        if (PageControl1->isTabEnabled(page) && PageControl1->isTabVisible(page)) {
            PageControl1->setCurrentIndex(page);
            break;
        }
    }
}

// --- OK

void TFormOptions::Button1Click()
{
    // Both refusals come before anything is stored and leave the dialog open on the map page.
    if (!perRoute_ && !mapLines_.isEmpty() && ComboBoxMap->currentIndex() < 0) {
        // The list has no map of the chosen provider: there is nothing to
        // store. (Without a list at all the stored map stays as it is.)
        myMessageBox(
            GetText("FormOptions", "NoMapOfType",
                    "There is no map of this kind in the list of maps (%s). Choose another map type.")
                .replace(QStringLiteral("%s"), QLatin1String(kMapListFile)),
            MsgBox::Ok | MsgBox::IconWarning);
        PageControl1->setCurrentIndex(PageMap);
        return;
    }
    if (!perRoute_ && !ServiceAddressesUsable())
        return;
    if (perRoute_)
        OkPerRoute();
    else
        OkGeneral();
    // Set before accept, which runs done: there it counts as permission to close.
    okPressed_ = true;
    accept();
}

void TFormOptions::OkGeneral()
{
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("OptionsDone"), QStringLiteral("1"));
    // The language.
    Taal = ComboBox1->currentText();
    // Written together with the switch of the language, so that the texts made below, and those in
    // CloseGeneral, are already in the new one.
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("Language"), Taal);
    TaalBestand = LanguageFileOf(Taal);
    ActivateLanguage(TaalBestand);
    WaypointInDezeTaal(state_.ActiveEnding(), true);
    services_.Planning->ExtraOverlays();
    // File types.
    if (pages_.FileTypesAvailable() && RemovableDevice != 1) {
        // The order of these four must be the one CreateGeneral uses for its boxes, since the list
        // carries no names.
        QList<bool> boxes;
        for (const char *name : {"CheckBox1", "CheckBox11", "CheckBox30", "CheckBox36"})
            boxes.append(Button(QLatin1String(name))->isChecked());
        pages_.RegisterFileTypes(boxes);
    }

    // The settings of the table.
    const int hintsBefore = GetMyProfileInt(kOptionsSection, QStringLiteral("ShowHints"), 1);
    for (const OptionSetting &row : OptionSettings()) {
        const QString name = row.Controls().first();
        switch (row.kind) {
        case OptionKind::Check:
        case OptionKind::CheckNonZero:
            if (!LayerNotShown(name))
                StoreOption(row, Button(name)->isChecked() ? 1 : 0);
            break;
        case OptionKind::Choice:
            StoreOption(row, Choice(row));
            break;
        // These rows are stored by the lines below, each in its own way: UpDown3 through
        // StoreRecentCount, UpDown6 as UseArrowsZoom.
        case OptionKind::Number:
        case OptionKind::Custom:
            break;
        }
    }
    // Set before the large-file choice is stored, because the mode decides which of the two keys
    // that goes to.
    state_.DefaultMode = Choice(*FindOptionSetting(QStringLiteral("RadioButtonSelect1")));
    const bool hints = Button(QStringLiteral("CheckBox3"))->isChecked();
    state_.Hints = OneOrZero(hints);
    // Stored before the menu of recent files is read again in the next line.
    StoreRecentCount(UpDown3->value());
    services_.MainWindow->ReadRecentFilesMenu();

    // The map (kept as it is when there is no list of maps).
    if (!mapLines_.isEmpty())
        StoreMapChoice();

    Store("MDisplayMiles", OneOrZero(Button(QStringLiteral("CheckBox15"))->isChecked()));
    Store("DriveBy", OneOrZero(Button(QStringLiteral("RadioButton9b"))->isChecked()));
    Store("MSpeed", QString::number(ScrollBar1->value()));
    // The colour is stored without the brightness, which has its own key, so that the next opening
    // can work out the same shade.
    Store("RouteColor", ColorToWebColor(baseColour_));
    Store("MBrightness", QString::number(ScrollBar2->value()));
    Store("MWaypoints", QString::number(WaypointImagesStored(Choice(*FindOptionSetting(QStringLiteral("RadioButton12a"))),
                                                             PadDocCaption)));
    // With tag 1 the place goes to StoreHome as home_ holds it; otherwise the text and zoom are
    // taken from the controls. The field then shows the text that StoreHome returns.
    Edit6->setText(StoreHome(home_.tag == 1 ? home_ : HomeField{Edit6->text(), true, 0, UpDown5->value(), home_.toggles},
                             Placeholder()));

    // GPX formats: a change asks the format question again.
    const bool newOnly = Button(QStringLiteral("CheckBox44"))->isChecked();
    const bool oldOnly = Button(QStringLiteral("CheckBox45"))->isChecked();
    // Has to come before the two writes below, after which old and new would always be equal.
    if (newOnly != (GetMyProfileInt(kOptionsSection, QStringLiteral("GPXNewFormatOnly"), 0) == 1) ||
        oldOnly != (GetMyProfileInt(kOptionsSection, QStringLiteral("GPXOldFormatOnly"), 0) == 1))
        Store("GpxFormatAsk", QStringLiteral("1"));
    Store("GPXNewFormatOnly", OneOrZero(newOnly));
    Store("GPXOldFormatOnly", OneOrZero(oldOnly));

    const int maxPoints = UpDown4->value();
    Store("MaxWayPoints", QString::number(MaxWayPointsShown(maxPoints, std::max(state_.CurrentMaxWayPoints, 5))));
    const int garmin = UpDown7->value();
    Store("MaxWayPointsG", QString::number(garmin < 10 || garmin > 1000 ? 1000 : garmin));
    // The second choice counts when none of the three is ticked.
    int large = 2;
    for (int i = 1; i <= 3; ++i)
        if (Button(QStringLiteral("RadioButton%1").arg(i))->isChecked())
            large = i;
    Store(state_.DefaultMode == 1 ? "LargeFileGarmin" : "LargeFile", QString::number(large));

    state_.NaamErbij.Tag = Button(QStringLiteral("CheckBox10"))->isChecked() ? 1 : 0;
    Store("AutoNumber", QString::number(numbering_));
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("RecMin"), OneOrZero(Button(QStringLiteral("CheckBox8"))->isChecked()));
    state_.ConfirmDelete = Button(QStringLiteral("CheckBox33"))->isChecked() ? 1 : 0;
    Store("useElevationData", OneOrZero(Button(QStringLiteral("CheckBox50"))->isChecked()));

    const QString name = Edit4->text().trimmed();
    // An emptied field does not erase the name: the stored one and the present creator stay.
    if (!name.isEmpty()) {
        WriteMyProfileString(QStringLiteral("Names"), state_.CurrentUser.Caption, name);
        state_.CurrentCreator.Caption = name;
    }
    Store("UseArrowsZoom", QString::number(UpDown6->value()));
    Store("MapSize", QString::number(TrackBar1->value()));
    Store("GeocoderAddress", EditGeocoder->text().trimmed());
    Store("GeolocationAddress", EditGeolocation->text().trimmed());

    // Ends the state of the first run, in which the dialog could not be cancelled.
    Button2->setEnabled(true);
    // The document's tracks and elevations are fetched again, also after a
    // switch of tabs.
    if (state_.CurrentFormMaps)
        ForgetRoadGeometry(state_, state_.CurrentFormMaps);
    state_.lblOptionsChanged.Tag = 1;
    // Compared with the value read before the table was stored, so the main window hears of it
    // only when the setting really changed.
    if (hintsBefore != (hints ? 1 : 0))
        services_.MainWindow->HintsChange();
}

void TFormOptions::StoreMapChoice()
{
    const QString map = ComboBoxMap->currentText();
    // Both the map and its type must be Google's; any other combination is stored as OSM. The
    // flag, the state and the group maximum all follow from this one result, so they cannot
    // disagree.
    const bool google = IsGoogleMap(map) && IsGoogleMap(ComboBoxMapType->currentText());
    WriteMyProfileString(QStringLiteral("Google"), QStringLiteral("UseGMaps"), OneOrZero(google));
    state_.UseOSM = google ? 0 : 1;
    state_.WP_GROUPMAX = google ? state_.WP_GROUPMAX_GOO : state_.WP_GROUPMAX_OSM;
    WriteMyProfileString(QStringLiteral("Map"), QStringLiteral("MapName"), map);
    WriteMyProfileString(QStringLiteral("Map"), QStringLiteral("MapInfo"), MapInfoOf(mapLines_, map));
}

void TFormOptions::OkPerRoute()
{
    TFormMaps *form = state_.CurrentFormMaps;
    // With no form in front there is nowhere to keep the options, and the dialog just closes.
    if (!form)
        return;
    const QString fresh = services_.MapPage->MaakOptiesVoorVexaFile(form);
    if (form->lblMyOptions.Caption.isEmpty())
        form->lblMyOptions.Caption = fresh;
    // Starts from the line the route already has and replaces only what the page shows, so
    // anything else that the options hold is written back as it was read.
    RouteOptions o = ReadRouteOptions(form->lblMyOptions.Caption, fresh);
    o.miles = Button(QStringLiteral("CheckBox15"))->isChecked();
    o.calculate = Button(QStringLiteral("CheckBox18"))->isChecked();
    o.avoidHighways = Button(QStringLiteral("CheckBox17"))->isChecked();
    o.avoidTolls = Button(QStringLiteral("CheckBox24"))->isChecked();
    o.travelMode = Button(QStringLiteral("RadioButton10"))->isChecked()   ? 1
                   : Button(QStringLiteral("RadioButton11"))->isChecked() ? 2
                                                                         : 0;
    o.car = Button(QStringLiteral("RadioButton9b"))->isChecked();
    o.colour = ColorToWebColor(baseColour_);
    o.brightness = ScrollBar2->value();
    o.speed = ScrollBar1->value();
    o.routeInfo = Button(QStringLiteral("CheckBox22"))->isChecked();
    o.speedRoute = Button(QStringLiteral("CheckBox27"))->isChecked();
    o.speedRoadBook = Button(QStringLiteral("CheckBox28"))->isChecked();
    o.arrows = Button(QStringLiteral("CheckBox31"))->isChecked();
    o.draggable = Button(QStringLiteral("CheckBox35"))->isChecked();
    // The line in the form is the store for this mode: CreatePerRoute reads it again at the next
    // opening. The picture is then taken from the tag, so the tag must be set first.
    form->lblMyOptions.Caption = RouteOptionsLine(o);
    form->ImgRide.Tag = RideTag(o);
    form->ImgRide.Glyph = RideGlyph(form->ImgRide.Tag);
    DropAvoidFlags(form->ListView1);
    // Refreshes the buttons for the selected entry, which is only clear when exactly one is
    // selected.
    if (state_.ListView1.SelCount() == 1)
        services_.Editing->Knoppen_Weergeven(state_.ListView1.ItemIndex());
    state_.Button2Tag = 1;
}

// --- Closing

bool TFormOptions::AcceptsClose(bool fromWindowSystem)
{
    // Closing is free in the route mode, after OK and whenever Cancel can be used. What remains is
    // the first run: there the user's attempt through the window system is refused, while a close
    // from the program itself is let through and remembered for done.
    if (perRoute_ || Button2->isEnabled() || okPressed_)
        return true;
    if (fromWindowSystem)
        return false;
    closedByProgram_ = true;
    return true;
}

void TFormOptions::closeEvent(QCloseEvent *event)
{
    // spontaneous is true for events from the window system, such as the close button of the
    // frame, and false for a close() in code.
    if (!AcceptsClose(event->spontaneous())) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormOptions::done(int result)
{
    if (!perRoute_) {
        // Catches what does not pass closeEvent, such as the Escape key, which reaches this method
        // through reject.
        if (!Button2->isEnabled() && !okPressed_ && !closedByProgram_)
            return; // the first run ends only through OK
        CloseGeneral();
    }
    QDialog::done(result);
}

void TFormOptions::CloseGeneral()
{
    // Every window back into the active language (the new one after OK).
    const QString click = GetText("Strings", "S70", "double click on the map");
    // Makes the hint of each open document again, for example "New Waypoint: double click on the
    // map". Tabs without a form are passed over.
    for (TTabSheet &sheet : state_.PageControl1.Pages) {
        if (!sheet.Form)
            continue;
        const bool poi = IsDocumentOfPOI(*sheet.Form);
        sheet.Form->lblClickOnMap.Caption =
            (poi ? GetText("Maps", "G21", "New Point Of Interest") : GetText("Maps", "G20", "New Waypoint")) +
            QStringLiteral(": ") + click;
    }
    // Runs after Cancel too, and that is what undoes the language shown by ComboBox1Change in the
    // other windows.
    WaypointInDezeTaal(state_.ActiveEnding(), true);
    TranslateOpenWindows();
}

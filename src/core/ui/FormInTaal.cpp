#include "FormInTaal.h"

#include "AppGlobals.h"
#include "ControlTag.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "OnlineServices.h"
#include "QtDialogSeam.h"
#include "Settings.h"
#include "WaypointListServices.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QVariant>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kMainWindow = QStringLiteral("FormVexa");
const QString kPreferences = QStringLiteral("FormOptions");

// The section of a window in the language file.
QString SectionOf(const QString &name)
{
    if (name.compare(u"formcreatetracks_1", Qt::CaseInsensitive) == 0)
        return name.chopped(2);
    if (name.left(8).compare(u"formmaps", Qt::CaseInsensitive) == 0)
        return QStringLiteral("FormMaps");
    if (name == kMainWindow)
        return QStringLiteral("Form1");
    return name;
}

// A tab sheet is a page of a tab strip; returns the strip and the page's index.
QTabWidget *TabStripOf(const QWidget *page, int *index)
{
    auto *stack = page ? qobject_cast<QStackedWidget *>(page->parentWidget()) : nullptr;
    auto *strip = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    *index = strip ? strip->indexOf(const_cast<QWidget *>(page)) : -1;
    return *index >= 0 ? strip : nullptr;
}

QString CaptionOf(const QObject *o)
{
    if (auto *label = qobject_cast<const QLabel *>(o))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(o))
        return button->text();
    if (auto *box = qobject_cast<const QGroupBox *>(o))
        return box->title();
    if (auto *menu = qobject_cast<const QMenu *>(o))
        return CaptionOf(menu->menuAction());
    if (auto *action = qobject_cast<const QAction *>(o)) {
        // A hidden menu of the menu bar keeps its text with its access key
        // aside while it is hidden.
        const QVariant keyed = action->property(kKeyedTextProperty);
        return keyed.isValid() ? keyed.toString() : action->text();
    }
    int index = -1;
    if (QTabWidget *strip = TabStripOf(qobject_cast<const QWidget *>(o), &index))
        return strip->tabText(index);
    return o ? o->property("text").toString() : QString();
}

void SetCaption(QObject *o, const QString &caption)
{
    if (!o || CaptionOf(o) == caption)
        return;
    int index = -1;
    if (auto *label = qobject_cast<QLabel *>(o))
        label->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(o))
        button->setText(caption);
    else if (auto *box = qobject_cast<QGroupBox *>(o))
        box->setTitle(caption);
    else if (auto *menu = qobject_cast<QMenu *>(o))
        menu->setTitle(caption);
    else if (auto *action = qobject_cast<QAction *>(o))
        action->setText(caption);
    else if (QTabWidget *strip = TabStripOf(qobject_cast<QWidget *>(o), &index))
        strip->setTabText(index, caption);
    else
        o->setProperty("text", caption);
}

QString HintOf(const QObject *o)
{
    if (auto *widget = qobject_cast<const QWidget *>(o))
        return widget->toolTip();
    if (auto *action = qobject_cast<const QAction *>(o))
        return action->toolTip();
    return {};
}

void SetHint(QObject *o, const QString &hint)
{
    if (!o || HintOf(o) == hint)
        return;
    if (auto *widget = qobject_cast<QWidget *>(o))
        widget->setToolTip(hint);
    else if (auto *action = qobject_cast<QAction *>(o))
        action->setToolTip(hint);
}

void SetShown(QObject *o, bool shown)
{
    if (auto *menu = qobject_cast<QMenu *>(o))
        menu->menuAction()->setVisible(shown);
    else if (auto *action = qobject_cast<QAction *>(o))
        action->setVisible(shown);
    else if (auto *widget = qobject_cast<QWidget *>(o))
        widget->setVisible(shown);
}

// A window of its own inside this one (a dialog, or a document window on a
// tab sheet): its components are translated when it translates itself.
bool IsOtherWindow(const QObject *o)
{
    auto *widget = qobject_cast<const QWidget *>(o);
    if (!widget || qobject_cast<const QMenu *>(widget))
        return false;
    return widget->isWindow() || widget->objectName().startsWith(u"Form", Qt::CaseInsensitive);
}

// The window's components in creation order: every named descendant, without
// Qt's own parts and without other windows and their components.
void CollectComponents(QObject *parent, QList<QObject *> *out)
{
    for (QObject *child : parent->children()) {
        if (IsOtherWindow(child))
            continue;
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(u"qt_"))
            *out += child;
        CollectComponents(child, out);
    }
}

struct Translatable
{
    bool caption = false;
    bool hint = false;
};

// Which texts of a component a language file can give, by its kind.
Translatable KindOf(const QObject *o, bool mainWindow)
{
    if (auto *label = qobject_cast<const QLabel *>(o)) {
        if (!label->pixmap().isNull()) // an image
            return {false, true};
        const QString name = label->objectName();
        const bool keepCaption =
            mainWindow && (name == u"bestandsnaam" || (name == u"Label2" && label->text().contains(u'_')));
        return {!keepCaption, true};
    }
    if (qobject_cast<const QRadioButton *>(o) || qobject_cast<const QCheckBox *>(o) ||
        qobject_cast<const QGroupBox *>(o))
        return {true, false};
    if (qobject_cast<const QAbstractButton *>(o))
        return {true, true};
    if (qobject_cast<const QScrollBar *>(o) || qobject_cast<const QComboBox *>(o) ||
        qobject_cast<const QLineEdit *>(o))
        return {false, true};
    if (qobject_cast<const QMenu *>(o) || qobject_cast<const QAction *>(o))
        return {true, false};
    int index = -1;
    if (const QTabWidget *strip = TabStripOf(qobject_cast<const QWidget *>(o), &index))
        // The main window's document tabs carry their documents' names, which
        // no language file gives (read as a text of one, a name's "_" would
        // turn into a blank).
        return {!(mainWindow && strip->objectName() == u"PageControl1"), false};
    // Panels: plain containers. Only the main window's carry texts of the
    // language file.
    const QMetaObject *meta = o->metaObject();
    if (mainWindow && (meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject))
        return {true, true};
    return {};
}

// The main window's texts that the pass itself changes after the language
// file gave them (by the document's kind, or by a tail it adds): each starts
// from the text it was made with, so that no pass builds on an earlier one.
bool DerivedText(const QString &name)
{
    static const QStringList names = {"Label1",       "M_Waypoint",  "M_Waypoint_ShowSelected",
                                      "M_Waypoint_Turn", "M_Extra_Send", "M_TomTom_Copy",
                                      "M_File_Exit",  "M_Waypoint_Retrieve", "SpeedButton14"};
    return names.contains(name);
}

// The text a component was made with, kept on it the first time it is asked.
QString MadeWith(QObject *o, const char *property, const QString &now)
{
    const QVariant kept = o->property(property);
    if (kept.isValid())
        return kept.toString();
    o->setProperty(property, now);
    return now;
}

// The English text of a component: the one it was made with, so that every
// translation starts from the window's own texts and going back to English
// (which has no file) leaves no other language behind. A text that the
// program changed since the last translation is its English text from then
// on. 'made' and 'left' name the properties that keep the made-with text and
// the text the last translation left.
QString OwnText(QObject *o, const char *made, const char *left, const QString &now)
{
    const QVariant kept = o->property(made);
    const QVariant after = o->property(left);
    if (!kept.isValid() || (after.isValid() && after.toString() != now)) {
        o->setProperty(made, now);
        return now;
    }
    return kept.toString();
}

// The text a component had when its window was first translated (the text
// it was made with), else the one it has now.
QString FirstText(const QObject *o, const char *made, const QString &now)
{
    const QVariant kept = o->property(made);
    return kept.isValid() ? kept.toString() : now;
}

constexpr const char *kCaptionMade = "vexaCaptionOwn";
constexpr const char *kCaptionLeft = "vexaCaptionLeft";
constexpr const char *kHintMade = "vexaHintOwn";
constexpr const char *kHintLeft = "vexaHintLeft";
constexpr const char *kTitleMade = "vexaTitleOwn";
constexpr const char *kTitleLeft = "vexaTitleLeft";

// Translates the window's components; with a record, notes instead what it
// would look up and changes nothing.
void TranslateComponents(QWidget *window, const QString &section, QList<NameableText> *record = nullptr)
{
    const bool mainWindow = window->objectName() == kMainWindow;
    const bool documentTemplate = window->objectName() == u"FormMaps";
    QList<QObject *> components;
    CollectComponents(window, &components);
    for (QObject *o : components) {
        const QString name = o->objectName();
        const Translatable kind = KindOf(o, mainWindow);
        const bool derived = mainWindow && DerivedText(name);
        if (record) {
            if (kind.caption)
                *record += NameableText{section, name, FirstText(o, derived ? "vexaCaptionMadeWith" : kCaptionMade,
                                                                 CaptionOf(o))};
            if (kind.hint)
                *record += NameableText{section, name + ".Hint",
                                        FirstText(o, derived ? "vexaHintMadeWith" : kHintMade, HintOf(o))};
            continue;
        }
        if (kind.caption)
            SetCaption(o, GetText(section, name,
                                  derived ? MadeWith(o, "vexaCaptionMadeWith", CaptionOf(o))
                                          : OwnText(o, kCaptionMade, kCaptionLeft, CaptionOf(o))));
        if (kind.hint)
            SetHint(o, GetText(section, name + ".Hint",
                               derived ? MadeWith(o, "vexaHintMadeWith", HintOf(o))
                                       : OwnText(o, kHintMade, kHintLeft, HintOf(o))));
        if (!documentTemplate)
            continue;
        if (name == u"btnElevation") {
            if (auto *button = qobject_cast<QWidget *>(o))
                button->setFixedWidth(QFontMetrics(window->font()).horizontalAdvance(CaptionOf(o)) + 16);
        } else if (name == u"SpeedButtonSaveElevationImage") {
            SetHint(o, GetText("Form1", "SpeedButton3.Hint", HintOf(o)));
        }
    }
}

// What the whole pass left in each text, so that the next pass can tell a
// text the program changed meanwhile from one it left as it was.
void NoteTextsLeft(QWidget *window)
{
    window->setProperty(kTitleLeft, window->windowTitle());
    const bool mainWindow = window->objectName() == kMainWindow;
    QList<QObject *> components;
    CollectComponents(window, &components);
    for (QObject *o : components) {
        const Translatable kind = KindOf(o, mainWindow);
        if (kind.caption && o->property(kCaptionMade).isValid())
            o->setProperty(kCaptionLeft, CaptionOf(o));
        if (kind.hint && o->property(kHintMade).isValid())
            o->setProperty(kHintLeft, HintOf(o));
    }
}

QString S(const char *key, const char *englishDefault)
{
    return GetText("Strings", key, englishDefault);
}

void ClearDeviceMark(QObject *label)
{
    SetCaption(label, QString());
    SetTag(label, 0);
}

// The main window's texts that depend on the device, the document and the
// settings rather than on one key of the language file.
void TranslateMainWindow(QWidget *w, bool lookForGarmin, const QString &keptGarmin,
                         const QString &keptGarminCaption, const MainWindowDocuments &documents)
{
    auto named = [w](const char *name) { return w->findChild<QObject *>(QString::fromLatin1(name)); };
    auto append = [&](const char *name, const QString &tail) {
        SetCaption(named(name), CaptionOf(named(name)) + tail);
    };

    const QString device = u'&' + S("S103", "Device");
    SetCaption(named("M_Interphone"), device + " (Interphone)");
    SetCaption(named("M_TomTom"), device + " (TomTom)");
    SetCaption(named("MM_TomTom_RouteActive_Save"), CaptionOf(named("M_TomTom_RouteActive_Save")));
    SetCaption(named("MM_TomTom_Copy"), CaptionOf(named("M_TomTom_Copy")));
    QString tracks = GetText("FormOptions", "CheckBox29", "Use route tra&cks (Garmin, Google Earth)");
    SetCaption(named("MM_Garmin_Copy_Tracks"), tracks.left(tracks.indexOf(u'(')).trimmed());
    SetCaption(named("MM_Garmin_Copy_Waypoints"), S("S30", "Waypoints"));
    SetCaption(named("M_TomTom_GarminSelect"), TTOnly == 1 ? device + "..." : QStringLiteral("Gar&min..."));
    const QString version = Online().GetMyVersion(true, false);
    SetCaption(named("Label3"), version.isEmpty() ? S("S3", "Version info not available") : version);
    append("M_File_Exit", "\t\t\t\tAlt+F4");
    SetApplicationTitle(w->windowTitle());

    SetShown(named("M_File_XML"), false);
    if (IsFileOfPOI(documents.activeEnding)) {
        SetCaption(named("Label1"), S("S35", "&POIs:"));
        SetHint(named("SpeedButton14"), S("S40", "Send POIs"));
        append("M_TomTom_Copy", "...");
        SetShown(named("M_File_XML"), true);
        SetCaption(named("M_Waypoint"), S("S38", "Po&int Of Interest"));
        SetCaption(named("M_Waypoint_ShowSelected"), S("S41", "Show &selected POI(s)"));
        SetCaption(named("M_Waypoint_Turn"), GetText("Form1", "BitBtn1", "Re&verse..."));
        SetCaption(named("M_Extra_Send"), S("S43", "&Send current POIs by email..."));
    }
    SetHint(named("SpeedButton21"), GetText("Form1", "SpeedButton12.Hint", "Run Google Earth"));

    QObject *garmin = named("lblGarmin");
    ClearDeviceMark(named("lblTomTom"));
    SetCaption(garmin, keptGarmin);
    lblGarminCaption = keptGarminCaption;
    if (lookForGarmin) {
        // Both families are looked at, so the wording and the next transfer
        // follow the same family.
        NavigatorServices &navigators = Navigators();
        navigators.IsGarminAttached();
        navigators.IsTomTomAttached(false);
        navigators.Vexa2Garmin(navigators.CurrentGarminMode() == 1, false);
    } else {
        ClearDeviceMark(garmin);
        lblGarminCaption.clear();
    }
    if (TagOf(named("lblInterphone")) > 0)
        SetShown(named("M_TomTom"), false);

    QString favourites = GetMyProfileString("Options", "MFavSet", "Default");
    if (favourites == u"Default")
        favourites = S("S71", "Default");
    SetCaption(named("Label2"), GetText("Form1", "Label2", "F&avorites") + " (" + favourites + "):");
    append("M_Waypoint_Retrieve", " (Google Earth)");

    if (auto *tabs = w->findChild<QTabWidget *>("PageControl1")) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *sheet = tabs->widget(i);
            const int tab = TagOf(sheet);
            const QString documentName = "formmaps_" + QString::number(tab);
            for (QWidget *document : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (document->objectName().toLower() != documentName)
                    continue;
                if (!documents.namedTabs.contains(tab) &&
                    TagOf(document->findChild<QObject *>("ConvertFileName")) == 0)
                    tabs->setTabText(i, S("S8", "New File"));
                break;
            }
        }
    }
    Online().btnAdvertizeCaption();
}

void TranslatePreferences(QWidget *w)
{
    auto named = [w](const char *name) { return w->findChild<QObject *>(QString::fromLatin1(name)); };
    SetCaption(named("Label24"), S("S71", "Default") + ":");

    auto *speeds = w->findChild<QComboBox *>("ComboBox2");
    if (speeds) {
        speeds->clear();
        speeds->addItems({S("S72", "Slow"), S("S73", "Regular"), S("S74", "Fast"), S("S75", "Very fast"),
                          S("S76", "Racing")});
    }
    int speed = GetMyProfileInt("Options", "MSpeed", 2);
    if (speed < 1 || speed > 10)
        speed = 2;
    if (auto *slider = w->findChild<QAbstractSlider *>("ScrollBar1"))
        slider->setValue(speed);
    const int item = speed == 1 ? 0 : speed == 2 ? 1 : speed == 4 ? 2 : speed == 7 ? 3 : speed == 10 ? 4 : -1;
    if (speeds && item >= 0)
        speeds->setCurrentIndex(item);

    // Each family's tail once, also when the label kept an earlier one.
    const auto withTail = [&](const char *name, const QString &tail) {
        const QString caption = CaptionOf(named(name));
        SetCaption(named(name), caption.endsWith(tail) ? caption : caption + tail);
    };
    withTail("Label18", " (TomTom)");
    withTail("Label29", " (Garmin)");
    for (const char *name : {"CheckBox39", "Image4"})
        SetHint(named(name), S("S85", "Clipboard"));
    for (const char *name : {"CheckBox40", "Image5"})
        SetHint(named(name), S("S86", "From file / Manually"));

    auto *applies = w->findChild<QWidget *>("lblSpeedApplies1");
    auto *anchor = w->findChild<QWidget *>("CheckBox27");
    if (applies && anchor)
        applies->move(anchor->x() - applies->width() - 10, applies->y());
}

// Makes a window at least as wide as a title bar needs for its title: the
// title in a bold face of the window's font, with room for the window's icon
// and buttons. A desktop cuts a longer title in the middle.
void KeepTitleWhole(QWidget *window)
{
    constexpr int kTitleBarRoom = 110;
    if (!window->isWindow() || window->windowTitle().isEmpty())
        return;
    QFont bold = window->font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kTitleBarRoom;
    if (qMax(window->minimumWidth(), window->minimumSizeHint().width()) >= needed)
        return;
    if (window->minimumWidth() == window->maximumWidth())
        window->setFixedWidth(needed);
    else
        window->setMinimumWidth(qMax(needed, window->minimumSizeHint().width()));
}

} // namespace

void FormInTaal(QWidget *window, bool lookForGarmin, const MainWindowDocuments &documents)
{
    if (!window)
        return;
    const QString name = window->objectName();
    QObject *garmin = window->findChild<QObject *>("lblGarmin");
    const QString keptGarmin = CaptionOf(garmin);
    const QString keptGarminCaption = lblGarminCaption;

    TranslateComponents(window, SectionOf(name));
    window->setWindowTitle(
        GetText("Forms", name, OwnText(window, kTitleMade, kTitleLeft, window->windowTitle())));
    if (name != kMainWindow)
        KeepTitleWhole(window);

    if (name == kMainWindow)
        TranslateMainWindow(window, lookForGarmin, keptGarmin, keptGarminCaption, documents);
    else if (name == kPreferences)
        TranslatePreferences(window);
    NoteTextsLeft(window);
}

QList<NameableText> NameableTexts(QWidget *window)
{
    QList<NameableText> texts;
    if (!window)
        return texts;
    // A window inside another (a document on its tab sheet) shows no title.
    if (window->isWindow())
        texts += NameableText{QStringLiteral("Forms"), window->objectName(),
                              FirstText(window, kTitleMade, window->windowTitle())};
    TranslateComponents(window, SectionOf(window->objectName()), &texts);
    texts.removeIf([](const NameableText &t) { return t.text.trimmed().isEmpty(); });
    return texts;
}

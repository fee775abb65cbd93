// The main window's wording for the device family: the device menu, the copy
// button and the point-kind buttons name TomTom or Garmin.

#include "NavigatorDetection.h"

#include "FormVexaState.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace {

// A named item of a window: a menu, a menu item, a button or a label.
class Item
{
public:
    // Looks for a menu first, then an action, then any other widget. A menu is handled through its
    // menuAction, so visibility and tool tip act on its entry in the parent menu. For a missing
    // window or name all pointers stay null, the setters do nothing and the getters return empty
    // values; callers need no check of their own.
    Item(QWidget *window, const char *name)
    {
        if (!window)
            return;
        const QString n = QString::fromLatin1(name);
        menu_ = window->findChild<QMenu *>(n);
        action_ = menu_ ? menu_->menuAction() : window->findChild<QAction *>(n);
        // Left null when an action was found, so the action and the widget are never both set.
        widget_ = action_ ? nullptr : window->findChild<QWidget *>(n);
    }
    QString caption() const
    {
        if (menu_)
            return menu_->title();
        if (action_)
            return action_->text();
        // Only buttons have a caption here; a label or any other widget gives an empty text.
        if (auto *button = qobject_cast<QAbstractButton *>(widget_))
            return button->text();
        return {};
    }
    void setCaption(const QString &text)
    {
        if (menu_)
            menu_->setTitle(text);
        else if (action_)
            action_->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget_))
            button->setText(text);
    }
    QString hint() const { return action_ ? action_->toolTip() : widget_ ? widget_->toolTip() : QString(); }
    void setHint(const QString &text)
    {
        if (action_)
            action_->setToolTip(text);
        else if (widget_)
            widget_->setToolTip(text);
    }
    void setVisible(bool on)
    {
        if (action_)
            action_->setVisible(on);
        else if (widget_)
            widget_->setVisible(on);
    }
    QIcon icon() const
    {
        if (auto *button = qobject_cast<QAbstractButton *>(widget_))
            return button->icon();
        return action_ ? action_->icon() : QIcon();
    }
    void setIcon(const QIcon &icon)
    {
        if (auto *button = qobject_cast<QAbstractButton *>(widget_))
            button->setIcon(icon);
        else if (action_)
            action_->setIcon(icon);
    }
    // The picture of a hidden image label.
    QIcon picture() const
    {
        auto *label = qobject_cast<QLabel *>(widget_);
        // An empty icon stands for a name that is no label as well as for a label without a
        // picture, so callers test isNull once.
        return label && !label->pixmap().isNull() ? QIcon(label->pixmap()) : QIcon();
    }
    bool exists() const { return menu_ || action_ || widget_; }

private:
    QMenu *menu_ = nullptr;
    QAction *action_ = nullptr;
    QWidget *widget_ = nullptr;
};

QString Form1(const char *key, const char *englishDefault)
{
    return GetText("Form1", key, englishDefault, true);
}

QString Strings(const char *key, const char *englishDefault)
{
    return GetText("Strings", key, englishDefault, true);
}

// The current text with its first "&" removed and its first "tomtom" (any
// case) replaced by the Garmin device word, with the "&" before it on a
// caption.
QString RuleG(QString text, bool hint)
{
    // The old access key goes first, so that a caption ends up with just one, placed before the
    // device word. "&Copy to TomTom..." becomes "Copy to TomTom..." and then "Copy to &Garmin...";
    // as a hint it gets no "&". A caption without "tomtom" is left without an access key.
    const qsizetype amp = text.indexOf(u'&');
    if (amp >= 0)
        text.remove(amp, 1);
    const qsizetype at = text.indexOf(QStringLiteral("tomtom"), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        // With TTOnly at 1 the brand is not named: the translated word for "Device" takes its
        // place.
        const QString word = TTOnly == 1 ? Strings("S103", "Device") : QStringLiteral("Garmin");
        // 6 is the length of "tomtom"; only the first occurrence is replaced.
        text.replace(at, 6, hint ? word : u'&' + word);
    }
    return text;
}

} // namespace

void NavigatorDetection::Vexa2Garmin(bool useGarmin, QWidget *w, QWidget *library)
{
    if (!w)
        return;
    const QString device = Strings("S103", "Device");
    Item deviceMenu(w, "M_TomTom");
    deviceMenu.setVisible(true);
    deviceMenu.setCaption(u'&' + device + (useGarmin ? QStringLiteral(" (Garmin)") : QStringLiteral(" (TomTom)")));

    Item copyButton(w, "SpeedButton15");
    // With Garmin and TTOnly at 1 the button keeps the picture it has, as it does when the picture
    // label is missing or empty.
    if (!(useGarmin && TTOnly == 1)) {
        const QIcon glyph = Item(w, useGarmin ? "imgButtonGarmin" : "imgButtonTomTom").picture();
        if (!glyph.isNull())
            copyButton.setIcon(glyph);
    }
    Item(w, "M_TomTom_GarminSelect").setVisible(useGarmin);
    // The Garmin wording is made from the TomTom wording each time, so a
    // second change keeps every item's access key.
    const QString copyHint = Form1("SpeedButton15.Hint", "Copy to TomTom");
    copyButton.setHint(useGarmin ? RuleG(copyHint, true) : copyHint);

    // Each name serves twice: as the object name of the menu item and as the key of its text in
    // the language file. Only captions that hold "TomTom" belong here, because RuleG puts the new
    // access key before that word.
    static const struct
    {
        const char *name;
        const char *englishDefault;
    } reworded[] = {
        {"M_File_Convert1", "&Convert to TomTom POI file"}, {"M_File_Convert2", "&Convert to TomTom itinerary"},
        {"M_TomTom_Open", "&Open from TomTom..."},          {"M_TomTom_OpenFav", "Op&en TomTom favorites..."},
        {"M_TomTom_Copy", "&Copy to TomTom..."},            {"M_TomTom_Delete", "&Delete from TomTom..."},
    };
    for (const auto &r : reworded) {
        Item item(w, r.name);
        const QString tomTom = Form1(r.name, r.englishDefault);
        item.setCaption(useGarmin ? RuleG(tomTom, false) : tomTom);
    }
    // These items exist for TomTom only: they are hidden for Garmin and shown again on the way
    // back.
    for (const char *name : {"M_TomTom_RouteActive", "M_TomTom_CopyHOME", "M_TomTom_RunHOME", "M_TomTom_SplashScreen",
                             "N18", "M_TomTom_POI_Install", "M_TomTom_POI_Delete", "M_TomTom_Tracks"})
        Item(w, name).setVisible(!useGarmin);
    // For Garmin this single item carries the wording of the POI menu; for TomTom it is hidden and
    // the M_TomTom_POI caption is set instead. The text after the tab is shown in the menu's
    // shortcut column and does not itself register a key.
    Item management(w, "M_TomTom_POI_POIManagement");
    management.setVisible(useGarmin);
    if (useGarmin)
        management.setCaption(Form1("M_TomTom_POI", "&POI Management") + QStringLiteral("\tF7"));
    else
        Item(w, "M_TomTom_POI").setCaption(Form1("M_TomTom_POI", "&POI Management"));

    const QString myDevice = Form1("SpeedButton27.Hint", "My TomTom Device");
    Item(w, "SpeedButton27").setHint(useGarmin ? Text2Garmin(myDevice, false) : myDevice);
    // The hints are set first and then read back, so for Garmin the menu captions below repeat the
    // button's words with a leading "&". TomTom captions have texts of their own.
    Item markW(w, "MarkW1"), markB(w, "MarkB1");
    markW.setHint(useGarmin ? Strings("S134", "Shaping point (without obligation)") : Form1("MarkW1.Hint", "Waypoint"));
    markB.setHint(useGarmin ? Strings("S135", "Via point (obliged)") : Form1("MarkB1.Hint", "Destination"));
    Item(w, "M_Waypoint_Mark_W1")
        .setCaption(useGarmin ? u'&' + markW.hint() : Form1("M_Waypoint_Mark_W1", "&Waypoint"));
    Item(w, "M_Waypoint_Mark_B1")
        .setCaption(useGarmin ? u'&' + markB.hint() : Form1("M_Waypoint_Mark_B1", "&Destination"));
    // The state keeps a copy of both hints, so it has to follow every change of family made here.
    state_.MarkW1.Hint = markW.hint();
    state_.MarkB1.Hint = markB.hint();

    // Must stay after the copy button's changes above: the library window takes over the icon and
    // hint as they now stand. Three of its buttons share the icon, but only SpeedButton2 gets the
    // hint.
    if (state_.LibActive == 1 && library) {
        for (const char *name : {"SpeedButton2", "SpeedButton7", "SpeedButton10"})
            Item(library, name).setIcon(copyButton.icon());
        Item(library, "SpeedButton2").setHint(copyButton.hint());
    }
}

/*
 * Edits a colour, a brightness and a line weight kept in the settings, with a live preview in two
 * panels. base_ is the colour as chosen and shown_ the same colour after the brightness is
 * applied; only base_ is stored, so opening and confirming the dialog again does not lighten the
 * colour a second time. Changes of colour or brightness go through ShowColour, which works out
 * shown_ afresh from base_. clNone in base_ stands for a stored text that could not be read: the
 * panels turn white and OK stores the default colour. Nothing is written before OK, so Cancel has
 * nothing to restore.
 */
#include "FormOtherRoutesColor.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "ColourDialog.h"
#include "FormInTaal.h"
#include "PlaceChild.h"
#include "Settings.h"

#include <QPushButton>
#include <QScrollBar>

#include <stdexcept>

namespace {

const QString kLookSection = QStringLiteral("Options");

// The stored base colour; a text that is no web colour gives no colour.
TColor StoredBaseColour()
{
    // Without this catch, an unreadable colour in the settings would throw out of the constructor
    // and the dialog could not open.
    try {
        return WebColorToColor(
            GetMyProfileString(kLookSection, QStringLiteral("OtherRoutesColor"), QLatin1String(DefaultOtherRoutesColor)));
    } catch (const std::invalid_argument &) {
        return clNone;
    }
}

void Fill(QLabel *panel, TColor colour)
{
    // A label does not paint its own background by default, so without this the palette colour
    // would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    // clNone is a marker and not a colour, so it is replaced by white before QtColour could see
    // it.
    palette.setColor(QPalette::Window, colour == clNone ? QColor(Qt::white) : QtColour(colour));
    panel->setPalette(palette);
}

QLabel *Panel(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *panel = PlaceChild<QLabel>(parent, name, left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

QScrollBar *Bar(QWidget *parent, const char *name, int top, int minimum, int maximum)
{
    auto *bar = PlaceChild<QScrollBar>(parent, name, 100, top, 150, 17);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(minimum, maximum);
    // Qt's default page step of 10 is wider than either range used here, so a click beside the
    // slider would jump to the end. With 1 it moves a single step.
    bar->setPageStep(1);
    return bar;
}

} // namespace

TFormOtherRoutesColor::TFormOtherRoutesColor(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormOtherRoutesColor"));
    setWindowTitle(QStringLiteral("Color to display other active routes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    Label1 = PlaceLabel(this, "Label1", QStringLiteral("&Color:"), 8, 12, 88);
    PanelColor = Panel(this, "PanelColor", 100, 8, 110, 25);
    Button3 = PlaceCaptioned<QPushButton>(this, "Button3", QStringLiteral("..."), 216, 8, 34, 25);
    QFont bold = Button3->font();
    bold.setBold(true);
    Button3->setFont(bold);
    Label1->setBuddy(Button3);
    LabelColor = PlaceLabel(this, "LabelColor", QStringLiteral("BasisKleur"), 0, 0, 0);
    LabelColor->hide();
    Label2 = PlaceLabel(this, "Label2", QStringLiteral("&Brightness:"), 8, 44, 88);
    ScrollBarColor = Bar(this, "ScrollBarColor", 44, 5, 10);
    Label2->setBuddy(ScrollBarColor);
    Label3 = PlaceLabel(this, "Label3", QStringLiteral("&Weight:"), 8, 72, 88);
    ScrollBarWeight = Bar(this, "ScrollBarWeight", 72, 2, 5);
    Label3->setBuddy(ScrollBarWeight);
    PanelWeight = Panel(this, "PanelWeight", 100, 98, 150, 11);
    // Removes the sunken frame set by Panel, so that the whole height of this strip reads as line
    // thickness.
    PanelWeight->setFrameStyle(QFrame::NoFrame);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 94, 124, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 175, 124, 75, 25);
    Button1->setDefault(true);
    setFixedSize(258, 157);

    FormInTaal(this, false);

    // Has to be set before ShowColour runs below, because both panels are painted from it.
    base_ = StoredBaseColour();
    // A stored value outside a bar's range puts it at the nearest end.
    ScrollBarColor->setValue(GetMyProfileInt(kLookSection, QStringLiteral("OtherRoutesBrightness"), 5));
    ScrollBarWeight->setValue(GetMyProfileInt(kLookSection, QStringLiteral("OtherRoutesWeight"), 5));
    // The bars are not connected yet, and setValue emits nothing when the value stays the same, so
    // the preview is brought up to date by these two direct calls.
    ShowColour();
    ScrollBarWeightChange();

    connect(Button3, &QPushButton::clicked, this, &TFormOtherRoutesColor::Button3Click);
    connect(ScrollBarColor, &QScrollBar::valueChanged, this, &TFormOtherRoutesColor::ScrollBarColorChange);
    connect(ScrollBarWeight, &QScrollBar::valueChanged, this, &TFormOtherRoutesColor::ScrollBarWeightChange);
    connect(Button1, &QPushButton::clicked, this, &TFormOtherRoutesColor::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

void TFormOtherRoutesColor::ShowColour()
{
    shown_ = base_ == clNone ? clNone : SetColorWithBrightness(base_, ScrollBarColor->value());
    Fill(PanelColor, shown_);
    Fill(PanelWeight, shown_);
}

void TFormOtherRoutesColor::Button3Click()
{
    // Starts from base_ and not from the lighter colour in the panel; otherwise confirming the
    // picker unchanged would turn the lightened colour into the new base.
    const std::optional<QColor> chosen = AskColour(base_ == clNone ? QColor(Qt::white) : QtColour(base_));
    if (!chosen)
        return;
    base_ = FromQtColour(*chosen);
    ShowColour();
}

void TFormOtherRoutesColor::ScrollBarColorChange()
{
    ShowColour();
}

void TFormOtherRoutesColor::ScrollBarWeightChange()
{
    // An odd height with the width left alone: weight 2 gives 5 pixels and weight 5 gives 11, the
    // height the panel was placed with.
    PanelWeight->resize(PanelWeight->width(), 2 * ScrollBarWeight->value() + 1);
}

void TFormOtherRoutesColor::Button1Click()
{
    // A stored text that was no colour is not written back as one.
    const QString colour =
        base_ == clNone ? QString::fromLatin1(DefaultOtherRoutesColor) : ColorToWebColor(base_);
    // The settings are written before the open tabs are gone through, so code that reads them
    // during the refresh finds the new values.
    WriteMyProfileString(kLookSection, QStringLiteral("OtherRoutesColor"), colour);
    WriteMyProfileString(kLookSection, QStringLiteral("OtherRoutesBrightness"), QString::number(ScrollBarColor->value()));
    WriteMyProfileString(kLookSection, QStringLiteral("OtherRoutesWeight"), QString::number(ScrollBarWeight->value()));
    services_.MapPage->ConvertIconColor();
    for (const TTabSheet &sheet : state_.PageControl1.Pages) {
        // Tabs without a form, or with another kind of form, are skipped. A tab with Tag 3 matches
        // a form named FormMaps_3, since the name is lowered before the comparison.
        if (sheet.Form && sheet.Form->Name().toLower() == QStringLiteral("formmaps_") + QString::number(sheet.Tag))
            services_.MapPage->GetTracksIfAvailable(sheet.Form, QString(), true, true);
    }
    accept();
}

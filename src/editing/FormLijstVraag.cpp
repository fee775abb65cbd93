/*
 * Builds a fixed-size question dialog, loads its choices from the settings and hands the answer
 * back through a label that belongs to the caller. The constructor works in layers: widgets with
 * English texts, then FormInTaal, then the POI texts over those, then the stored choices, with the
 * signal connections near the end. PlaceRadioClick keeps the two lowest radio buttons in step with
 * the one above them. Button1Click turns the widget states back into settings and into the label's
 * Tag, which also served as input while the dialog was built.
 */
#include "FormLijstVraag.h"

#include "StateControls.h"

#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The answer label is held by reference, so it has to outlive the dialog. Its Tag is read here
// once, to choose the layout, and this class leaves it alone until Button1Click.
TFormLijstVraag::TFormLijstVraag(StateLabel &answer, bool poiWording, QWidget *parent)
    : QDialog(parent), answer_(answer)
{
    setObjectName(QStringLiteral("FormLijstVraag"));
    setWindowTitle(QStringLiteral("Import list of waypoints"));
    resize(420, 330);

    Label1 = new QLabel(QStringLiteral("You are about to add a list of waypoints to your route."), this);
    PlaceAt(Label1, "Label1", 12, 10, 396, 18);
    Label2 = new QLabel(QStringLiteral("Do you wish to continue?"), this);
    PlaceAt(Label2, "Label2", 12, 30, 396, 18);
    GroupBox1 = new QGroupBox(QStringLiteral(" Options "), this);
    PlaceAt(GroupBox1, "GroupBox1", 12, 54, 396, 226);
    CheckBox1 = new QCheckBox(QStringLiteral("&Add the list of waypoints in reverse order"), GroupBox1);
    PlaceAt(CheckBox1, "CheckBox1", 10, 20, 376, 20);
    Label10 = new QLabel(QStringLiteral("How to add waypoints from Google Earth to your route:"), GroupBox1);
    PlaceAt(Label10, "Label10", 10, 48, 376, 18);
    RadioButton4 = new QRadioButton(QStringLiteral("On to&p of the list"), GroupBox1);
    PlaceAt(RadioButton4, "RadioButton4", 20, 68, 360, 20);
    RadioButton5 = new QRadioButton(QStringLiteral("At the end o&f the list"), GroupBox1);
    PlaceAt(RadioButton5, "RadioButton5", 20, 90, 360, 20);
    RadioButton6 = new QRadioButton(QStringLiteral("Be&low the currently selected waypoint"), GroupBox1);
    PlaceAt(RadioButton6, "RadioButton6", 20, 112, 360, 20);
    Label14 =
        new QLabel(QStringLiteral("If more than one waypoint is selected in the route list, where should the "
                                  "new waypoints be added?"),
                   GroupBox1);
    Label14->setWordWrap(true);
    PlaceAt(Label14, "Label14", 36, 136, 350, 34);
    // Radio buttons with the same parent exclude one another. The panel gives RadioButton7 and
    // RadioButton8 a parent of their own; placed straight in GroupBox1, choosing one of them would
    // uncheck RadioButton4, 5 or 6.
    Panel1 = new QWidget(GroupBox1);
    PlaceAt(Panel1, "Panel1", 36, 172, 350, 46);
    RadioButton7 = new QRadioButton(QStringLiteral("Below the f&irst selected waypoint"), Panel1);
    PlaceAt(RadioButton7, "RadioButton7", 0, 0, 350, 20);
    RadioButton8 = new QRadioButton(QStringLiteral("Below the &last selected waypoint"), Panel1);
    PlaceAt(RadioButton8, "RadioButton8", 0, 22, 350, 20);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    PlaceAt(Button1, "Button1", 252, 292, 75, 28);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    PlaceAt(Button2, "Button2", 333, 292, 75, 28);

    FormInTaal(this, false);
    if (poiWording) {
        // The title is looked up in section Forms with this name as its key, while the other texts
        // below use the same name as the section and the widget's name as the key.
        const QString section = QStringLiteral("FormLijstVraag1");
        setWindowTitle(
            GetText(QStringLiteral("Forms"), section, QStringLiteral("Import Points Of Interest")));
        const struct
        {
            QWidget *widget;
            const char *key, *english;
        } texts[] = {
            {Label1, "Label1", "You are about to add multiple POI's to your list."},
            {CheckBox1, "CheckBox1", "&Add the list of POI's in reverse order"},
            {Label10, "Label10", "How to add POI's from Google Earth to your list:"},
            {RadioButton6, "RadioButton6", "Be&low the currently selected POI"},
            {Label14, "Label14",
             "If more than one POI is selected in the list, where should the new POI's be "
             "added?"},
            {RadioButton7, "RadioButton7", "Below the f&irst selected POI"},
            {RadioButton8, "RadioButton8", "Below the &last selected POI"},
        };
        // QWidget has no setText, so the cast finds the right kind: labels first, then the check
        // box and radio buttons through their common base QAbstractButton.
        for (const auto &t : texts) {
            const QString text = GetText(section, t.key, t.english);
            if (auto *label = qobject_cast<QLabel *>(t.widget))
                label->setText(text);
            else if (auto *button = qobject_cast<QAbstractButton *>(t.widget))
                button->setText(text);
        }
    }

    const QString options = QStringLiteral("Options");
    // Only a stored 1 checks the box, and a missing setting counts as 1.
    CheckBox1->setChecked(GetMyProfileInt(options, QStringLiteral("ReverseOrder"), 1) == 1);
    // The end of the list is the fallback: a stored 1 or 3 moves the check by exclusion, and 2 or
    // an unexpected value such as 7 leaves it here.
    RadioButton5->setChecked(true);
    switch (GetMyProfileInt(options, QStringLiteral("WhereToAdd"), 2)) {
    case 1:
        RadioButton4->setChecked(true);
        break;
    case 3:
        RadioButton6->setChecked(true);
        break;
    default:
        break;
    }
    if (GetMyProfileInt(options, QStringLiteral("AddAfterSelected"), 1) == 0)
        RadioButton7->setChecked(true);
    else
        RadioButton8->setChecked(true);
    // setChecked does not emit clicked, and nothing is connected yet, so the enabled state has to
    // be set by hand once the stored choice is in place.
    PlaceRadioClick();

    // Without the reverse-order box the group's other controls move up.
    if (answer_.Tag == 10) {
        CheckBox1->hide();
        for (QWidget *w : {static_cast<QWidget *>(Label10), static_cast<QWidget *>(RadioButton4),
                           static_cast<QWidget *>(RadioButton5), static_cast<QWidget *>(RadioButton6),
                           static_cast<QWidget *>(Label14), Panel1})
            w->move(w->x(), w->y() - 12);
    }

    for (QRadioButton *radio : {RadioButton4, RadioButton5, RadioButton6})
        connect(radio, &QRadioButton::clicked, this, &TFormLijstVraag::PlaceRadioClick);
    connect(Button1, &QPushButton::clicked, this, &TFormLijstVraag::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    CenterOnMainForm(this);
}

// Reads the state of RadioButton6 instead of asking which button was clicked, so the constructor
// can call it as well. Disabling leaves the check marks alone, and Button1Click can still read
// RadioButton7.
void TFormLijstVraag::PlaceRadioClick()
{
    const bool below = RadioButton6->isChecked();
    RadioButton7->setEnabled(below);
    RadioButton8->setEnabled(below);
}

void TFormLijstVraag::Button1Click()
{
    const QString options = QStringLiteral("Options");
    const bool reverse = CheckBox1->isChecked();
    WriteMyProfileString(options, QStringLiteral("ReverseOrder"),
                         reverse ? QStringLiteral("1") : QStringLiteral("0"));
    answer_.Tag = reverse ? 2 : 1;
    // RadioButton5 is what remains when neither of the others is checked; the numbers match the
    // cases of the constructor's switch.
    const QString where = RadioButton4->isChecked()   ? QStringLiteral("1")
                          : RadioButton6->isChecked() ? QStringLiteral("3")
                                                      : QStringLiteral("2");
    WriteMyProfileString(options, QStringLiteral("WhereToAddNow"), where);
    WriteMyProfileString(options, QStringLiteral("AddAfterSelectedNow"),
                         RadioButton7->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    accept();
}

/*
 * Lets the user change one point's coordinates by turning a wheel for each digit. The constructor
 * finds the selected row, and LatLonWeergeven spreads its coordinates over the edits and wheels.
 * From then on a wheel movement runs through WheelChanged to LatLonAanpassen, which builds the
 * panel texts again, checks them and sends the new position to the map page. The panel texts are
 * what Button2Click reads when it writes the point line. Two flags guard the order: wheelsSet_
 * holds back half-filled digits, and filling_ keeps the map from being told about the opening
 * values.
 */
#include "FormEditWayPoint.h"

#include "DocumentRows.h"
#include "PointLine.h"

#include "FormVexaState.h"
#include "Services.h"
#include "UndoActions.h"

#include "Coordinates.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlainText.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

// The detour through the integer form and back gives the number its fixed decimals. "+052.37291"
// loses its plus and its leading zero and ends as "52.37291"; "-000.50000" ends as "-.50000".
QString NormalisedDegrees(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'+'))
        t.remove(0, 1);
    t = TomTom2Google(Google2TomTom(t));
    const bool negative = t.startsWith(u'-');
    QString digits = negative ? t.mid(1) : t;
    // Stops at the decimal point, so a value below 1 keeps no integer digit at all.
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return negative ? u'-' + digits : digits;
}

namespace {

// The hundreds digits: the latitude's is always 0, the longitude's 0 or 1.
constexpr int kLatHundreds = 3;
constexpr int kLonHundreds = 13;

// The highest position of a wheel: two positions for a sign, ten for an ordinary digit.
int WheelMaximum(int tag)
{
    if (tag == 2 || tag == 12)
        return 1;
    // A range of 0 to 0 pins this wheel, as no latitude reaches 100 degrees.
    if (tag == kLatHundreds)
        return 0;
    if (tag == kLonHundreds)
        return 1;
    return 9;
}

// The digit a wheel position shows (and the position that shows a digit).
int ShownDigit(int tag, int position)
{
    if (tag == kLatHundreds)
        return 0;
    // Subtracting from the top value is its own inverse, so one formula serves both directions:
    // digit 7 sits at position 2, and position 2 shows 7.
    return (tag == kLonHundreds ? 1 : 9) - position;
}

// Sign and eight digits of a decimal-degree text (three integer digits,
// five decimals).
void SplitDegrees(const QString &text, bool *negative, QString *digits)
{
    QString t = text;
    *negative = t.startsWith(u'-');
    if (*negative || t.startsWith(u'+'))
        t.remove(0, 1);
    // Without the point, "-4.89510" leaves "489510", padded to "00489510": 004 degrees and 89510
    // behind the point. This relies on exactly five decimals; "4.5" would become "00000045" and
    // land in the wrong places.
    t.remove(u'.');
    *digits = t.rightJustified(8, u'0').right(8);
}

// Prepares a panel text for IsThisAValidPoint; a minus stays in place.
QString WithoutPlus(const QString &text)
{
    return text.startsWith(u'+') ? text.mid(1) : text;
}

// A panel text ("+052.37291") as a number without leading zeros in its
// integer part ("52.37291"); the sign only when negative.
QString PanelAsNumber(const QString &panel)
{
    const bool negative = panel.startsWith(u'-');
    // The first character is dropped unread, so the text must start with a sign, as the texts
    // built in LatLonAanpassen do. "-004.89510" gives "004.89510", then "4", and finally
    // "-4.89510".
    const QString body = panel.mid(1);
    const qsizetype dot = body.indexOf(u'.');
    const QString whole = QString::number(body.left(dot).toInt());
    return (negative ? QStringLiteral("-") : QString()) + whole + body.mid(dot);
}

} // namespace

TFormEditWayPoint::TFormEditWayPoint(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormEditWayPoint"));
    setWindowTitle(QStringLiteral("Edit Waypoint"));
    auto *grid = new QGridLayout(this);

    Label3 = PlainTextLabel(new QLabel(this));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    grid->addWidget(Label3, 0, 0, 1, 12);
    // Never placed in the grid: it only carries the telephone part from opening until OK joins it
    // to the name again.
    LabelPhone = PlainTextLabel(new QLabel(this));
    LabelPhone->setObjectName(QStringLiteral("LabelPhone"));
    LabelPhone->hide();

    Label1 = new QLabel(QStringLiteral("L&atitude:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("L&ongitude:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Label2, 2, 0);

    for (int line = 0; line < 2; ++line) {
        // The tag of the line's sign; the next three tags are integer digits and the last five are
        // decimals.
        const int first = line == 0 ? 2 : 12;
        int column = 1;
        for (int tag = first; tag <= first + 8; ++tag) {
            // The first decimal, tag 6 or 16, gets the point in the column before it.
            if (tag == first + 4) {
                auto *point = new QLabel(QStringLiteral("."), this);
                point->setObjectName(line == 0 ? QStringLiteral("Label4") : QStringLiteral("Label5"));
                grid->addWidget(point, line + 1, column++);
            }
            auto *pair = new QHBoxLayout;
            pair->setSpacing(0);
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("Edit%1").arg(tag));
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignCenter);
            // Read-only and without focus, the edits change only through the wheels, so both stay
            // in step.
            edit->setFocusPolicy(Qt::NoFocus);
            edit->setFixedWidth(22);
            auto *wheel = new QScrollBar(Qt::Vertical, this);
            wheel->setObjectName(QStringLiteral("ScrollBar%1").arg(tag));
            wheel->setRange(0, WheelMaximum(tag));
            wheel->setPageStep(1);
            wheel->setFixedHeight(edit->sizeHint().height());
            pair->addWidget(edit);
            pair->addWidget(wheel);
            grid->addLayout(pair, line + 1, column++);
            edits_[tag] = edit;
            wheels_[tag] = wheel;
            // The tag is captured by value, so each wheel keeps reporting its own number after the
            // loop has ended.
            connect(wheel, &QScrollBar::valueChanged, this, [this, tag] { WheelChanged(tag); });
        }
    }

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->hide();

    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button3 = new QPushButton(QStringLiteral("Cancel"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    grid->addWidget(Button2, 3, 6, 1, 3);
    grid->addWidget(Button3, 3, 9, 1, 3);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { reject(); });

    FormInTaal(this, false);
    filling_ = true;

    // The selected point: the row the point list shows selected (the
    // command asks for exactly one). The document's own marks can still lag
    // behind a click that came while the map echoed an earlier selection, so
    // they only count when the list holds none.
    form_ = state_.CurrentFormMaps;
    // The row number comes from the main window's list but is used on the document's list, so it
    // is checked against that list's length too.
    if (const int shown = state_.ListView1.SelCount() == 1 ? state_.ListView1.ItemIndex() : -1;
        form_ && shown >= 0 && shown < form_->ListView1.Count()) {
        row_ = shown;
    } else if (form_) {
        for (int i = 0; i < form_->ListView1.Count(); ++i) {
            if (form_->ListView1.Items(i).Selected) {
                row_ = i;
                break;
            }
        }
    }
    TPointLine point;
    if (row_ >= 0 && ReadPointLine(form_->ListView1.Items(row_).Caption, &point)) {
        // Kept whole because OK takes the type field from it.
        oldLine_ = form_->ListView1.Items(row_).Caption;
        const bool poi = IsDocumentOfPOI(*form_);
        QString name = point.Name;
        // A POI name can carry a telephone number behind ">". The two are parted here, so that the
        // red label shows the name alone, and joined again in Button2Click.
        if (poi && name.contains(u'>')) {
            LabelPhone->setText(PhoneOf(name));
            name = DisplayNameOf(name);
        }
        Label3->setText(name);
        LatLonWeergeven(point.Lat, point.Lon);
        if (poi)
            setWindowTitle(GetText(QStringLiteral("Forms"), QStringLiteral("FormEditWayPoint1"),
                                   QStringLiteral("Edit Point Of Interest")));
    }
    // No buddy widget is set for these labels, and a QLabel without one shows the ampersand as an
    // ordinary character, so "L&atitude:" is made "Latitude:".
    for (QLabel *label : {Label1, Label2}) {
        QString text = label->text();
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0)
            text.remove(amp, 1);
        label->setText(text);
    }
    // Taken from the panels after filling, so the position to restore has the same form as the
    // ones sent while editing.
    OudeLat = CurLat = NormalisedDegrees(Panel1->text());
    OudeLon = CurLon = NormalisedDegrees(Panel2->text());
    filling_ = false;
}

void TFormEditWayPoint::LatLonWeergeven(const QString &lat, const QString &lon)
{
    // Until all digits are in place, LatLonAanpassen must not build a position out of old and new
    // ones.
    wheelsSet_ = false;
    const QString texts[2] = {TomTom2Google(lat), TomTom2Google(lon)};
    Panel1->setText(texts[0]);
    Panel2->setText(texts[1]);
    for (int line = 0; line < 2; ++line) {
        const int sign = line == 0 ? 2 : 12;
        bool negative = false;
        QString digits;
        SplitDegrees(texts[line], &negative, &digits);
        edits_[sign]->setText(negative ? QStringLiteral("-") : QStringLiteral("+"));
        // Blocked so that setting the sign does not run WheelChanged in the middle of the filling.
        QSignalBlocker block(wheels_[sign]);
        wheels_[sign]->setValue(negative ? 1 : 0);
        for (int k = 0; k < 8; ++k)
            edits_[sign + 1 + k]->setText(digits.mid(k, 1));
    }
    // Must be set before the second loop: from here WheelChanged reads a wheel position as a
    // reversed digit, and the panels may be built.
    wheelsSet_ = true;
    for (int line = 0; line < 2; ++line) {
        const int sign = line == 0 ? 2 : 12;
        for (int tag = sign + 1; tag <= sign + 8; ++tag) {
            const int digit = edits_[tag]->text().toInt();
            const int position = tag == kLatHundreds ? 0 : (tag == kLonHundreds ? 1 : 9) - digit;
            // The signal is blocked and WheelChanged called directly, so it runs exactly once for
            // each digit, even when the wheel already stood at the right position and would send
            // no signal.
            QSignalBlocker block(wheels_[tag]);
            wheels_[tag]->setValue(position);
            WheelChanged(tag);
        }
    }
}

// Brings the edit in line with its wheel and then has the position rebuilt. The latitude's
// hundreds digit is left alone, as its wheel cannot move.
void TFormEditWayPoint::WheelChanged(int tag)
{
    QScrollBar *wheel = wheels_[tag];
    if (tag == 2 || tag == 12)
        edits_[tag]->setText(wheel->value() == 1 ? QStringLiteral("-") : QStringLiteral("+"));
    else if (tag != kLatHundreds)
        edits_[tag]->setText(QString::number(wheelsSet_ ? ShownDigit(tag, wheel->value()) : wheel->value()));
    LatLonAanpassen();
}

QString TFormEditWayPoint::Shown(int signTag) const
{
    QString text;
    for (int tag = signTag; tag <= signTag + 8; ++tag)
        text += edits_[tag]->text();
    return text;
}

void TFormEditWayPoint::LatLonAanpassen()
{
    if (!wheelsSet_)
        return;
    // Joins the sign, three digits, a point and five digits: the edits "+05237291" become
    // "+052.37291".
    auto panel = [this](int sign) {
        QString text = edits_[sign]->text();
        for (int tag = sign + 1; tag <= sign + 3; ++tag)
            text += edits_[tag]->text();
        text += u'.';
        for (int tag = sign + 4; tag <= sign + 8; ++tag)
            text += edits_[tag]->text();
        return text;
    };
    Panel1->setText(panel(2));
    Panel2->setText(panel(12));
    // On an invalid combination the panels already hold the new text, but CurLat, CurLon and the
    // marker stay at the last valid position. OK therefore has to check the panels again.
    if (!IsThisAValidPoint(WithoutPlus(Panel1->text()), WithoutPlus(Panel2->text()))) {
        Beep();
        return;
    }
    if (filling_)
        return;
    CurLat = NormalisedDegrees(Panel1->text());
    CurLon = NormalisedDegrees(Panel2->text());
    Relocate(QStringLiteral("relocate_"), CurLat, CurLon);
}

void TFormEditWayPoint::Beep()
{
    ++beeps;
    QApplication::beep();
}

void TFormEditWayPoint::Relocate(const QString &command, const QString &lat, const QString &lon)
{
    // Without a document or a row there is no marker to move. For row 4 the page field becomes,
    // for instance, "relocate_4_52.37291,4.89510", latitude first.
    if (form_ && row_ >= 0)
        services_.MapPage->SetPageField(form_, QStringLiteral("thisaction"),
                                        command + QString::number(row_) + u'_' + lat + u',' + lon);
}

void TFormEditWayPoint::Button2Click()
{
    if (!IsThisAValidPoint(WithoutPlus(Panel1->text()), WithoutPlus(Panel2->text()))) {
        Beep();
        return;
    }
    // The list may have become shorter since the dialog opened, so the row is checked again before
    // it is used.
    if (!form_ || row_ < 0 || row_ >= form_->ListView1.Count()) {
        reject();
        return;
    }
    // Tells done() not to send the marker back; it is cleared again below if the undo point is
    // refused.
    okDone_ = true;
    const QString lon = Google2TomTom(PanelAsNumber(Panel2->text()));
    const QString lat = Google2TomTom(PanelAsNumber(Panel1->text()));
    QString name = Label3->text();
    if (!LabelPhone->text().isEmpty())
        name += u'>' + LabelPhone->text();
    // The type field goes back as it stood, flags and all.
    const QString typeField = oldLine_.section(u'|', 3, 3);
    // A point line has the longitude first, the other way round from the dialog and the map
    // command.
    const QString line = lon + u'|' + lat + u'|' + PointLineName(name) + u'|' + typeField + u'|';
    if (line != form_->ListView1.Items(row_).Caption) {
        // The undo point comes before the new caption, so that it can still hold the old position.
        if (!services_.Editing->MaakUndoPunt(UNDO_RENAME)) {
            // The document is no longer the current one: its point goes back.
            okDone_ = false;
            reject();
            return;
        }
        form_->ListView1.Items(row_).Caption = line;
    }
    SetModified(state_, *form_);
    // The shared tracks and those of the document's tab are cleared together, so neither keeps
    // tracks from before the edit. Tag is the index into PerTab and is tested first.
    state_.GPXTracks.clear();
    if (form_->Tag >= 0 && form_->Tag < state_.PerTab.length())
        state_.PerTab[form_->Tag].myGPXTracks.clear();
    accept();

    // The main window's coordinate panels show the confirmed position.
    const QString latText = TomTom2Google(lat), lonText = TomTom2Google(lon);
    // accept() only ends the dialog, so this code still runs. Tag 1 selects degrees, minutes and
    // seconds, with 0 for latitude and 1 for longitude as the second argument; the four arrows are
    // hidden in that notation.
    const bool dms = state_.PanelLat.Tag == 1;
    state_.PanelLat.Caption = dms ? ConvertToDMS(latText, 0) : latText;
    state_.PanelLon.Caption = dms ? ConvertToDMS(lonText, 1) : lonText;
    for (StateControl *arrow : {&state_.Image2, &state_.Image3, &state_.Image4, &state_.Image5})
        arrow->Visible = !dms;
}

// Accepting, rejecting and closing the window all pass through here, so this one test puts the
// marker back for every way out except a completed OK.
void TFormEditWayPoint::done(int result)
{
    if (!okDone_)
        Relocate(QStringLiteral("relocaterestore_"), OudeLat, OudeLon);
    QDialog::done(result);
}

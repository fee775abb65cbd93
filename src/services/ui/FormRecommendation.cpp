/*
 * Shows one of three equally sized panels that lie on the same spot, and mails what the user typed
 * on two of them. The two Show...At methods fill the fields, place the window and choose the first
 * panel. ShowPanel does each switch and also sets which button Enter and Esc press, so panel and
 * keys stay in step. The send handlers check lengths first, then build a body, and close the
 * window only when SendVexaTipInfo returns true.
 */
#include "FormRecommendation.h"

#include "TipMail.h"
#include "Tips.h"

#include "TipWidgets.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlainText.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QPushButton *NamedButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = TipNamed(new QPushButton(text, parent), name);
    // Push buttons inside a QDialog are auto-default unless told otherwise, so Enter would press
    // whichever one has the focus. With that off, Enter goes to the default button that ShowPanel
    // sets.
    button->setAutoDefault(false);
    return button;
}

QToolButton *SettingsButton(QWidget *parent, const char *name)
{
    auto *button = TipNamed(new QToolButton(parent), name);
    button->setText(QStringLiteral("@"));
    button->setToolTip(QStringLiteral("E-mail settings"));
    return button;
}

} // namespace

TFormRecommendation::TFormRecommendation(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormRecommendation"));
    setWindowTitle(QStringLiteral("Recommendation"));

    // Reading a tip.
    lblPanelRec1 = TipNamed(new QWidget(this), "lblPanelRec1");
    {
        auto *layout = new QVBoxLayout(lblPanelRec1);
        Memo1 = TipNamed(new QPlainTextEdit(lblPanelRec1), "Memo1");
        Memo1->setReadOnly(true);
        layout->addWidget(Memo1, 1);
        auto *buttons = new QHBoxLayout;
        Button1 = NamedButton(lblPanelRec1, "Button1", QStringLiteral("&Add a comment..."));
        Button3 = NamedButton(lblPanelRec1, "Button3", QStringLiteral("&Translation..."));
        Button2 = NamedButton(lblPanelRec1, "Button2", QStringLiteral("Close"));
        buttons->addWidget(Button1);
        buttons->addWidget(Button3);
        buttons->addStretch();
        buttons->addWidget(Button2);
        layout->addLayout(buttons);
    }
    // Commenting on it.
    lblPanelRec2 = TipNamed(new QWidget(this), "lblPanelRec2");
    {
        auto *layout = new QVBoxLayout(lblPanelRec2);
        lblTipTitle = TipNamed(PlainTextLabel(new QLabel(lblPanelRec2)), "lblTipTitle");
        lblTipTitle->setStyleSheet(QStringLiteral("font-weight: bold; color: red"));
        lblTipName = TipNamed(PlainTextLabel(new QLabel(lblPanelRec2)), "lblTipName");
        lblTipName->setStyleSheet(QStringLiteral("font-weight: bold"));
        layout->addWidget(lblTipTitle);
        layout->addWidget(lblTipName);
        Memo2 = TipNamed(new QPlainTextEdit(lblPanelRec2), "Memo2");
        layout->addWidget(Memo2, 1);
        auto *buttons = new QHBoxLayout;
        SpeedButton1 = SettingsButton(lblPanelRec2, "SpeedButton1");
        Button4 = NamedButton(lblPanelRec2, "Button4", QStringLiteral("Cancel"));
        Button5 = NamedButton(lblPanelRec2, "Button5", QStringLiteral("&Send"));
        buttons->addWidget(SpeedButton1);
        buttons->addStretch();
        buttons->addWidget(Button4);
        buttons->addWidget(Button5);
        layout->addLayout(buttons);
    }
    // Suggesting a new tip.
    lblPanelRec3 = TipNamed(new QWidget(this), "lblPanelRec3");
    {
        auto *layout = new QVBoxLayout(lblPanelRec3);
        auto *form = new QFormLayout;
        Label2 = TipNamed(PlainTextLabel(new QLabel(lblPanelRec3)), "Label2");
        form->addRow(TipNamed(new QLabel(QStringLiteral("Location:"), lblPanelRec3), "Label1"), Label2);
        // Adds one row to the form and returns its field. The buddy link makes the & letter of the
        // caption move the focus into the field, so Alt+N reaches Edit2 by way of "&Name:".
        const auto edit = [this, form](const char *name, const char *label, const QString &text) {
            auto *field = TipNamed(new QLineEdit(lblPanelRec3), name);
            auto *caption = TipNamed(new QLabel(text, lblPanelRec3), label);
            caption->setBuddy(field);
            form->addRow(caption, field);
            return field;
        };
        Edit1 = edit("Edit1", "Label3", QStringLiteral("&Type (hotel, etc.):"));
        Edit2 = edit("Edit2", "Label4", QStringLiteral("&Name:"));
        Edit3 = edit("Edit3", "Label5", QStringLiteral("&Information link:"));
        Edit4 = edit("Edit4", "Label6", QStringLiteral("&Booking link:"));
        layout->addLayout(form);
        auto *caption = TipNamed(new QLabel(QStringLiteral("&Recommendation"), lblPanelRec3), "Label7");
        Memo3 = TipNamed(new QPlainTextEdit(lblPanelRec3), "Memo3");
        caption->setBuddy(Memo3);
        layout->addWidget(caption);
        layout->addWidget(Memo3, 1);
        auto *buttons = new QHBoxLayout;
        SpeedButton2 = SettingsButton(lblPanelRec3, "SpeedButton2");
        Button6 = NamedButton(lblPanelRec3, "Button6", QString());
        Button7 = NamedButton(lblPanelRec3, "Button7", QString());
        buttons->addWidget(SpeedButton2);
        buttons->addStretch();
        buttons->addWidget(Button6);
        buttons->addWidget(Button7);
        layout->addLayout(buttons);
    }

    FormInTaal(this, false);
    // Button6 and Button7 were created without text. They copy the captions only after FormInTaal
    // has run, so they show whatever Button4 and Button5 carry by then.
    Button6->setText(Button4->text());
    Button7->setText(Button5->text());

    // The three panels lie on top of each other; the window has their size.
    const QSize size(420, 320);
    // No layout manages the panels within the window, so each gets its rectangle by hand. Since
    // the rectangles are equal, visibility alone decides what the user sees.
    for (QWidget *panel : {lblPanelRec1, lblPanelRec2, lblPanelRec3})
        panel->setGeometry(QRect(QPoint(0, 0), size));
    setFixedSize(size);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    // Cancel on the suggestion panel closes the window, while Button4 on the comment panel only
    // goes back, because there a tip lies behind it.
    connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    for (QToolButton *settings : {SpeedButton1, SpeedButton2})
        connect(settings, &QToolButton::clicked, this, [this] { services_.Online->ShowFormMailSettings(); });
    // Gives the window a valid state before either Show...At method is called: one visible panel,
    // a default button and a cancel_ that is not null.
    ShowPanel(lblPanelRec1, Button2, Button2);
}

TFormRecommendation::~TFormRecommendation()
{
    // A destructor is noexcept by default, so an exception that left it would end the program.
    // That is why whatever SetPageField may throw is swallowed here.
    try {
        services_.MapPage->SetPageField(state_.CurrentFormMaps, QStringLiteral("thisaction"),
                                        QStringLiteral("lightgifhide"));
    } catch (...) {
        // The window goes in any case.
    }
}

// Makes the given panel the only visible one. Esc will press the button passed as cancel and Enter
// the one passed as fallback; on the reading panel both are Button2, on the other two they are
// that panel's Cancel and Send.
void TFormRecommendation::ShowPanel(QWidget *panel, QPushButton *cancel, QPushButton *fallback)
{
    for (QWidget *each : {lblPanelRec1, lblPanelRec2, lblPanelRec3})
        each->setVisible(each == panel);
    panel->raise();
    // The search covers the push buttons of all three panels, hidden ones too, so the default of
    // the panel just left is cleared and a hidden Send cannot answer Enter.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setDefault(button == fallback);
    cancel_ = cancel;
}

// The move comes first, so that KeepFormOnMap starts from the wanted position and can correct it.
void TFormRecommendation::PlaceAt(QPoint at)
{
    move(at);
    KeepFormOnMap(this);
}

// Fills the title and name labels of the comment panel as well. Button1Click therefore only has to
// switch panels, and Button5Click reads both texts back from those labels for the mail.
void TFormRecommendation::ShowTipAt(QPoint at, const QString &tip, const QString &title, const QString &name)
{
    Memo1->setPlainText(tip);
    lblTipTitle->setText(title);
    lblTipName->setText(name);
    PlaceAt(at);
    ShowPanel(lblPanelRec1, Button2, Button2);
    Memo1->setFocus();
}

// Label2 only displays the position. The mail that Button7Click builds takes the coordinates from
// state_.myLatLng, not from this text.
void TFormRecommendation::ShowSuggestionAt(QPoint at, const QString &position)
{
    Label2->setText(position);
    PlaceAt(at);
    ShowPanel(lblPanelRec3, Button6, Button7);
    Edit1->setFocus();
}

void TFormRecommendation::Button1Click()
{
    ShowPanel(lblPanelRec2, Button4, Button5);
    Memo2->setFocus();
}

// Changes the panel only; a comment already typed stays in Memo2 and is there again when the user
// returns to it.
void TFormRecommendation::Button4Click()
{
    ShowPanel(lblPanelRec1, Button2, Button2);
    Memo1->setFocus();
}

// Builds the address from the text now in Memo1 and the language code stored under "GMLang", with
// "en" as the default.
void TFormRecommendation::Button3Click()
{
    services_.MainWindow->OpenWebAddress(TipTranslationAddress(
        Memo1->toPlainText(), GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en"))));
}

void TFormRecommendation::Refuse(QWidget *field)
{
    QApplication::beep();
    field->setFocus();
}

// Needs at least 10 characters, with spaces and line breaks counted: "Nice hotel" has 10 and goes
// on, "Nice food" has 9 and is refused. The memo separates lines with \n; the split and join turn
// each into \r\n for the mail, so "a\nb" becomes "a\r\nb".
void TFormRecommendation::Button5Click()
{
    const QString comment = Memo2->toPlainText();
    if (comment.size() < 10) {
        Refuse(Memo2);
        return;
    }
    // The window stays open with the text when the mail did not leave.
    if (SendVexaTipInfo(state_, services_,
                        TipCommentBody(lblTipTitle->text(), lblTipName->text(),
                                       services_.MapPage->CurrentPageField(QStringLiteral("recommendpos")),
                                       comment.split(u'\n').join(QStringLiteral("\r\n"))),
                        false))
        accept();
}

// Checks the recommendation first and then the four fields from top to bottom. The first one that
// is too short gets the beep and the focus, and nothing is sent.
void TFormRecommendation::Button7Click()
{
    if (Memo3->toPlainText().size() < 10) {
        Refuse(Memo3);
        return;
    }
    // Both links are required too, as all four fields need 3 characters or more: "B&B" is accepted
    // as a type, while "NY" or an empty link stops the sending.
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4})
        if (edit->text().size() < 3) {
            Refuse(edit);
            return;
        }
    // Comes after the checks and before the mail is made, so the hint about an image appears only
    // for a complete suggestion and while it can still be followed.
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M73"),
                         QStringLiteral("If you have a nice image (size 32x32 pixels) to indicate this location on "
                                        "the map, feel free to add it to your e-mail.")),
                 MsgBox::Ok | MsgBox::IconInformation);
    if (SendVexaTipInfo(state_, services_,
                        TipSuggestionBody(state_.myLatLng, Edit1->text(), Edit2->text(), Edit3->text(),
                                          Edit4->text(), Memo3->toPlainText().split(u'\n').join(QStringLiteral("\r\n"))),
                        true))
        accept();
}

// Clicking the button runs the same handler as the mouse would. On the comment panel Esc thus
// leads back to the tip, where QDialog's own handling would close the whole window. Other keys,
// and Esc with a modifier, go on to QDialog.
void TFormRecommendation::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cancel_) {
        cancel_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

/*
 * Builds the small windows around reading and saving GPX files and runs them for the reader. The
 * modal ones live on the stack, run through the dialog seam and hand their answers back as fields
 * of the shared FormVexaState, or as settings for the GPX version question, not as return values.
 * The progress window is modeless instead: it lives on the heap from the outermost ProgressShow to
 * the matching ProgressClose, and only asks for a stop through StopImport.Tag. lblImportGPX.Tag
 * has to be set before TFormImportGPX is constructed, because the constructor picks its layout
 * from it.
 */
#include "ImportDialogs.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Ansi.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "InputState.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates a child widget with its object name set, which findChild and the dialog seam can look
// up. The caption is applied only to buttons and labels; for other widget types, such as QFrame
// and QListWidget, the constexpr test drops it at compile time, since they have no setText.
template <typename Widget>
Widget *Named(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    if constexpr (std::is_base_of_v<QAbstractButton, Widget> || std::is_same_v<Widget, QLabel>)
        widget->setText(caption);
    return widget;
}

QFrame *Separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The stretch comes first, so the buttons sit at the right edge in the order given. The row has no
// parent yet; the layout it is added to takes ownership.
QHBoxLayout *ButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

// A caption of layout 3 from a label text: its first ":" goes; the first
// character becomes the hot key, or, when it has no ANSI code, the key
// letter follows in parentheses.
QString ChoiceCaption(QString text, QChar key)
{
    // Only the first colon goes: "Destinations:" becomes "&Destinations". An empty text takes the
    // last return and yields just the key, " (&D)".
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0)
        text.remove(colon, 1);
    if (!text.isEmpty() && IsAnsiRepresentable(text.left(1)))
        return u'&' + text;
    return text + QStringLiteral(" (&") + key + u')';
}

} // namespace

// --- Import choice

TFormImportGPX::TFormImportGPX(FormVexaState &FormVexa, QWidget *parent)
    : QDialog(parent), FormVexa_(FormVexa), layout_(FormVexa.lblImportGPX.Tag)
{
    // The captions set here are the English defaults; FormInTaal further down works on the
    // finished widgets, so they must all exist, with their object names, before it runs.
    setObjectName(QStringLiteral("FormImportGPX"));
    setWindowTitle(QStringLiteral("Import"));
    Label1 = Named<QLabel>(this, "Label1", QStringLiteral("Import:"));
    Image1 = Named<QLabel>(this, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    CheckBox2 = Named<QCheckBox>(this, "CheckBox2", QStringLiteral("&Favorites / Waypoints"));
    // Radio buttons exclude each other per parent. RadioButton1 and 2 belong to Panel1 and 5 to 7
    // to Panel2, while 3 and 4 belong to the dialog, so choosing between favourites and waypoints
    // in Panel1 does not uncheck RadioButton3.
    Panel1 = Named<QFrame>(this, "Panel1");
    RadioButton1 = Named<QRadioButton>(Panel1, "RadioButton1", QStringLiteral("F&avorites"));
    RadioButton2 = Named<QRadioButton>(Panel1, "RadioButton2", QStringLiteral("&Waypoints"));
    CheckBox1 = Named<QCheckBox>(this, "CheckBox1", QStringLiteral("&Track points"));
    RadioButton3 = Named<QRadioButton>(this, "RadioButton3", QStringLiteral("&Favorites / Waypoints"));
    RadioButton4 = Named<QRadioButton>(this, "RadioButton4", QStringLiteral("&Track points"));
    Panel2 = Named<QFrame>(this, "Panel2");
    RadioButton5 = Named<QRadioButton>(Panel2, "RadioButton5", QStringLiteral("&Favorites"));
    RadioButton6 = Named<QRadioButton>(Panel2, "RadioButton6", QStringLiteral("&Waypoints"));
    RadioButton7 = Named<QRadioButton>(Panel2, "RadioButton7", QStringLiteral("&Track points"));
    CheckBoxAlwaysTheSame =
        Named<QCheckBox>(Panel2, "CheckBoxAlwaysTheSame", QStringLiteral("&Always make this choice"));
    Button1 = Named<QPushButton>(this, "Button1", QStringLiteral("OK"));
    Button2 = Named<QPushButton>(this, "Button2", QStringLiteral("Cancel"));
    Button1->setDefault(true);

    auto *panel1 = new QVBoxLayout(Panel1);
    panel1->addWidget(RadioButton1);
    panel1->addWidget(RadioButton2);
    auto *panel2 = new QVBoxLayout(Panel2);
    panel2->addWidget(RadioButton5);
    panel2->addWidget(RadioButton6);
    panel2->addWidget(RadioButton7);
    panel2->addWidget(Separator(Panel2));
    panel2->addWidget(CheckBoxAlwaysTheSame);
    auto *choices = new QVBoxLayout;
    choices->addWidget(Label1);
    choices->addWidget(CheckBox2);
    choices->addWidget(RadioButton3);
    choices->addWidget(Panel1);
    choices->addWidget(CheckBox1);
    choices->addWidget(RadioButton4);
    choices->addWidget(Panel2);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(choices, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(ButtonRow({Button1, Button2}));
    // Panel2 starts hidden and is shown again only for layouts 2 to 5.
    Panel2->hide();

    FormInTaal(this, false);
    // Several captions are copies of others, so they are taken after FormInTaal to carry the
    // translated text. The order counts here too: RadioButton7 below copies RadioButton4, which
    // first gets its own text from CheckBox1.
    RadioButton3->setText(CheckBox2->text());
    RadioButton4->setText(CheckBox1->text());
    if (layout_ == 1) {
        Panel1->setFrameShape(QFrame::Box);
        CheckBox2->hide();
        CheckBox1->hide();
    } else {
        RadioButton3->hide();
        RadioButton4->hide();
    }
    RadioButton5->setText(RadioButton1->text());
    RadioButton6->setText(RadioButton2->text());
    RadioButton7->setText(RadioButton4->text());
    // Layouts 2 to 5 use Panel2 alone. The widgets of layout 1 are hidden rather than left out, as
    // their captions have just served as the source for RadioButton5 to 7.
    if (layout_ >= 2 && layout_ <= 5) {
        for (QWidget *widget : {static_cast<QWidget *>(RadioButton3), static_cast<QWidget *>(CheckBox2),
                                static_cast<QWidget *>(Panel1), static_cast<QWidget *>(CheckBox1),
                                static_cast<QWidget *>(RadioButton4)})
            widget->hide();
        Panel2->show();
        // Layout 3 offers two kinds only and renames them with label texts of another form, which
        // end in a colon; ChoiceCaption turns those into button captions with a hot key.
        if (layout_ == 3) {
            RadioButton7->hide();
            RadioButton5->setText(
                ChoiceCaption(GetText(QStringLiteral("FormProperties"), QStringLiteral("Label4"),
                                      QStringLiteral("Destinations:")),
                              u'D'));
            RadioButton6->setText(
                ChoiceCaption(GetText(QStringLiteral("FormProperties"), QStringLiteral("Label3"),
                                      QStringLiteral("Waypoints:")),
                              u'W'));
        } else if (layout_ == 4) {
            // hide() also serves as a marker: Button1Click skips a button that is hidden, even if
            // it is checked.
            RadioButton6->hide();
            Button2->setEnabled(false);
        }
    }
    if (FormVexa_.LibActive == 1)
        setWindowTitle(FormVexa_.MyCopyFile);

    // Both buttons lead to the same slot, because a change between them toggles the two. The slot
    // then runs twice, which does no harm as it only derives the enabled states from RadioButton3.
    connect(RadioButton3, &QRadioButton::toggled, this, &TFormImportGPX::RadioButton3Click);
    connect(RadioButton4, &QRadioButton::toggled, this, &TFormImportGPX::RadioButton3Click);
    connect(Button1, &QPushButton::clicked, this, &TFormImportGPX::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormImportGPX::RadioButton3Click()
{
    // Favourites and waypoints can be picked only while RadioButton3 is chosen and the file offers
    // that kind, so with CanImportFavorites 1 and CanImportRoutePoints 0 just RadioButton1 is
    // enabled.
    const bool chosen = RadioButton3->isChecked();
    RadioButton1->setEnabled(chosen && FormVexa_.CanImportFavorites == 1);
    RadioButton2->setEnabled(chosen && FormVexa_.CanImportRoutePoints == 1);
}

void TFormImportGPX::Button1Click()
{
    FormVexaState &s = FormVexa_;
    // Sets a flag to 1 for the chosen kind and clears none of the others, so flags left from an
    // earlier import stay as they are. With no button checked nothing is set, yet the dialog still
    // closes as accepted.
    if (layout_ == 1) {
        if (RadioButton3->isChecked()) {
            if (RadioButton1->isChecked())
                s.ImportFavorites = 1;
            else
                s.ImportRoutePoints = 1;
        } else if (RadioButton4->isChecked()) {
            s.ImportTrackPoints = 1;
        }
    } else {
        // isHidden() is true only for a button hidden itself, not for one whose window is not on
        // screen. The test therefore drops RadioButton7 in layout 3 and RadioButton6 in layout 4,
        // and works the same before the dialog is shown.
        if (RadioButton5->isChecked() && !RadioButton5->isHidden())
            s.ImportFavorites = 1;
        else if (RadioButton6->isChecked() && !RadioButton6->isHidden())
            s.ImportRoutePoints = 1;
        else if (RadioButton7->isChecked() && !RadioButton7->isHidden())
            s.ImportTrackPoints = 1;
        if (layout_ == 2 || layout_ == 5) {
            // OK writes the setting in either case: without the tick it goes back to "0", with it
            // the number of the chosen kind is stored. Waypoints with the tick give "2", for
            // example.
            QString type = QStringLiteral("0");
            if (CheckBoxAlwaysTheSame->isChecked())
                type = RadioButton5->isChecked()   ? QStringLiteral("1")
                       : RadioButton6->isChecked() ? QStringLiteral("2")
                       : RadioButton7->isChecked() ? QStringLiteral("3")
                                                   : QStringLiteral("0");
            WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("OpenRouteTypeFromFile"), type);
        }
    }
    accept();
}

void TFormImportGPX::done(int result)
{
    // accept() and reject() both end in done(), so the layout number is cleared whichever way the
    // user leaves. Otherwise the next import choice would open in the layout of this one. layout_
    // keeps the dialog's own copy.
    FormVexa_.lblImportGPX.Tag = 0;
    QDialog::done(result);
}

// --- Progress

TFormImport::TFormImport(FormVexaState &FormVexa, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), FormVexa_(FormVexa)
{
    // The window deletes itself once it is closed, so a holder needs a guarded pointer such as the
    // QPointer in QtGpxImportUi.
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(QStringLiteral("Import"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = Named<QLabel>(this, "Label1", QStringLiteral("Importing waypoints:"));
    Label2 = Named<QLabel>(this, "Label2", QStringLiteral("0"));
    Button1 = Named<QPushButton>(this, "Button1", QStringLiteral("Cancel"));
    auto *all = new QVBoxLayout(this);
    all->addWidget(Label1, 0, Qt::AlignHCenter);
    all->addWidget(Label2, 0, Qt::AlignHCenter);
    all->addWidget(Button1, 0, Qt::AlignHCenter);
    Label2->setAlignment(Qt::AlignCenter);
    FormInTaal(this, false);
    // Cancel is pressed by a click, Space or Escape; a Return (typed ahead to
    // answer the box that comes after the reading, say) stops nothing, though
    // the button holds the keyboard.
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    // Cancel only raises the stop tag; the window stays until the reader notices the tag and calls
    // Finish(). The event filter on the same button serves the cursor.
    connect(Button1, &QPushButton::clicked, this, [this] { FormVexa_.StopImport.Tag = 1; });
    Button1->installEventFilter(this);
    // A tag left from a cancelled import would stop this one at once, so it is cleared before the
    // reading starts.
    FormVexa_.StopImport.Tag = 0;
    FormVexa_.BusyImporting = 1;
}

TFormImport::~TFormImport()
{
    // Covers a window that is destroyed without having been closed; after a normal close the value
    // is 0 already.
    FormVexa_.BusyImporting = 0;
}

void TFormImport::SetCount(int count)
{
    // Changes the text only. The new number appears on screen when events are next handled, which
    // ProgressCount sees to.
    Label2->setText(QString::number(count));
}

void TFormImport::reject()
{
    // QDialog's own close handling calls reject() as well. During Finish() that call has to go
    // through to hide the window; at other times, such as on Escape, it is turned into a stop
    // request.
    if (finishing_)
        QDialog::reject();
    else
        FormVexa_.StopImport.Tag = 1;
}

void TFormImport::Finish()
{
    // The flag has to be set before close(), because close() delivers the close event at once and
    // closeEvent refuses it while finishing_ is false.
    finishing_ = true;
    close();
}

void TFormImport::closeEvent(QCloseEvent *event)
{
    // Only the reader closes the window; the user's close asks it to stop.
    if (!finishing_) {
        FormVexa_.StopImport.Tag = 1;
        event->ignore();
        return;
    }
    // Cleared here and not just in the destructor, as WA_DeleteOnClose merely schedules the
    // deletion and the import is over by now.
    FormVexa_.BusyImporting = 0;
    QDialog::closeEvent(event);
}

bool TFormImport::eventFilter(QObject *watched, QEvent *event)
{
    // Over Cancel the cursor is the normal one, elsewhere the hourglass.
    if (watched == Button1 && QGuiApplication::overrideCursor()) {
        if (event->type() == QEvent::Enter)
            QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
        else if (event->type() == QEvent::Leave)
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    }
    return QDialog::eventFilter(watched, event);
}

// --- Route or track picker

TFormImportTracksGDB::TFormImportTracksGDB(FormVexaState &FormVexa, QWidget *parent)
    : QDialog(parent), FormVexa_(FormVexa)
{
    setObjectName(QStringLiteral("FormImportTracksGDB"));
    ListBox1 = Named<QListWidget>(this, "ListBox1");
    // The list sorts by text, so a row number says nothing about the position in the file. That is
    // why the selection is handed over as text.
    ListBox1->setSortingEnabled(true);
    Button1 = Named<QPushButton>(
        this, "Button1",
        GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button1"), QStringLiteral("OK")));
    Button2 = Named<QPushButton>(
        this, "Button2",
        GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button2"), QStringLiteral("Cancel")));
    Button3 = Named<QPushButton>(this, "Button3",
                                 GetText(QStringLiteral("Strings"), QStringLiteral("S130"),
                                         QStringLiteral("&Open all and create one route")));
    Button1->setDefault(true);
    auto *all = new QVBoxLayout(this);
    all->addWidget(ListBox1, 1);
    all->addLayout(ButtonRow({Button1, Button2}));
    auto *separator = Separator(this);
    // OfferOneRoute finds the line by this name, so the two must change together.
    separator->setObjectName(QStringLiteral("Bevel1"));
    all->addWidget(separator);
    all->addWidget(Button3);
    separator->hide();
    Button3->hide();
    Button3->setEnabled(false);
    resize(246, 246);

    connect(Button1, &QPushButton::clicked, this, &TFormImportTracksGDB::Button1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFormImportTracksGDB::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Taking all of them needs no selection: CreateOneRTE is set, and GeselecteerdeTracks and
    // GeselecteerdeRoute keep their values.
    connect(Button3, &QPushButton::clicked, this, [this] {
        FormVexa_.CreateOneRTE = 1;
        accept();
    });
}

void TFormImportTracksGDB::SetNames(const QStringList &names)
{
    ListBox1->clear();
    ListBox1->addItems(names);
    // Row 0 is the first name in sorted order. The list may be empty; then nothing is selected and
    // OK does nothing.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void TFormImportTracksGDB::OfferOneRoute()
{
    findChild<QFrame *>(QStringLiteral("Bevel1"))->show();
    Button3->show();
    Button3->setEnabled(true);
    // The extra 43 pixels over the initial height of 246 make room for the line and the third
    // button.
    resize(width(), 289);
}

void TFormImportTracksGDB::Button1Click()
{
    // An item can be current without being selected, so both are checked. Entries with the same
    // name give the same answer, as just the text is stored.
    const QListWidgetItem *item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return;
    FormVexa_.GeselecteerdeTracks = item->text();
    FormVexa_.GeselecteerdeRoute = item->text();
    accept();
}

// --- GPX version

TFormGPXFormat::TFormGPXFormat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGPXFormat"));
    setWindowTitle(QStringLiteral("GPX format"));
    auto *icon = Named<QLabel>(this, "Image1");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    // Each pair holds the object name of a label and its English text; the name has to be set
    // before FormInTaal runs below.
    const char *texts[][2] = {
        {"Label1",
         "You are about to save your file in the GPX 1.0 format, which is an older format. You may be "
         "doing this on purpose, for exchange reasons. Or maybe you have an older device type."},
        {"Label2", "If so, select the option to save your file in the GPX 1.0 format below."},
        {"Label3",
         "If not, you probably want your file saved in the most recent format (GPX 1.1). In that case "
         "select the option to save your file in the GPX 1.1 format."},
        {"Label4", "And if you always want to use that format, check the option to enable that."}};
    auto *explanation = new QVBoxLayout;
    for (const auto &text : texts) {
        auto *label = Named<QLabel>(this, text[0], QString::fromLatin1(text[1]));
        label->setWordWrap(true);
        explanation->addWidget(label);
    }
    RadioButton1 = Named<QRadioButton>(this, "RadioButton1",
                                       QStringLiteral("Save my file in the &older GPX 1.0 format"));
    CheckBox1 = Named<QCheckBox>(this, "CheckBox1", QStringLiteral("&And don't ask this from now on"));
    RadioButton2 = Named<QRadioButton>(this, "RadioButton2",
                                       QStringLiteral("Save my file in the &newer GPX 1.1 format"));
    CheckBox2 =
        Named<QCheckBox>(this, "CheckBox2",
                         QStringLiteral("&From now on always save my GPX files in the newer GPX 1.1 format"));
    Button1 = Named<QPushButton>(this, "Button1", QStringLiteral("OK"));
    Button2 = Named<QPushButton>(this, "Button2", QStringLiteral("Cancel"));
    Button1->setDefault(true);
    explanation->addWidget(RadioButton1);
    explanation->addWidget(CheckBox1);
    explanation->addWidget(RadioButton2);
    explanation->addWidget(CheckBox2);
    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(explanation, 1);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(ButtonRow({Button1, Button2}));
    resize(631, 286);
    FormInTaal(this, false);

    // setChecked() does not emit clicked(), so the slot is called by hand to bring the check boxes
    // in line with the preselected format.
    RadioButton2->setChecked(true);
    RadioButton2Click();
    connect(RadioButton1, &QRadioButton::clicked, this, &TFormGPXFormat::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFormGPXFormat::RadioButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormGPXFormat::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGPXFormat::RadioButton1Click()
{
    // Each format has one check box of its own. The other box is disabled and also unticked, so a
    // tick made before a change of mind does not remain visible or count on OK.
    CheckBox1->setEnabled(true);
    CheckBox2->setEnabled(false);
    CheckBox2->setChecked(false);
}

void TFormGPXFormat::RadioButton2Click()
{
    CheckBox2->setEnabled(true);
    CheckBox1->setEnabled(false);
    CheckBox1->setChecked(false);
}

void TFormGPXFormat::Button1Click()
{
    // The chosen format is stored every time, the lasting preference only with its tick. Choosing
    // the newer format with the tick writes GpxFormatSelectedNew "1", GPXNewFormatOnly "1" and
    // GPXOldFormatOnly "0".
    const QString options = QStringLiteral("Options");
    if (RadioButton1->isChecked()) {
        WriteMyProfileString(options, QStringLiteral("GpxFormatSelectedNew"), QStringLiteral("0"));
        if (CheckBox1->isChecked())
            WriteMyProfileString(options, QStringLiteral("GpxFormatAsk"), QStringLiteral("0"));
    } else if (RadioButton2->isChecked()) {
        WriteMyProfileString(options, QStringLiteral("GpxFormatSelectedNew"), QStringLiteral("1"));
        if (CheckBox2->isChecked()) {
            WriteMyProfileString(options, QStringLiteral("GPXNewFormatOnly"), QStringLiteral("1"));
            WriteMyProfileString(options, QStringLiteral("GPXOldFormatOnly"), QStringLiteral("0"));
        }
    }
    // Cancel leaves the earlier value alone, so this setting tells OK from Cancel only if it was
    // not "1" before the dialog opened.
    WriteMyProfileString(options, QStringLiteral("GpxFormatSelected"), QStringLiteral("1"));
    accept();
}

void AskGpxFormat(bool newerChecked)
{
    TFormGPXFormat dialog;
    // As in the constructor, checking a button from code does not run its slot, so each branch
    // calls it to set the check boxes as well.
    if (newerChecked) {
        dialog.RadioButton2->setChecked(true);
        dialog.RadioButton2Click();
    } else {
        dialog.RadioButton1->setChecked(true);
        dialog.RadioButton1Click();
    }
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

// --- The reader's windows

QtGpxImportUi::~QtGpxImportUi()
{
    // A reader that leaves early, by an exception for instance, may not have closed what it
    // opened. Each pass lowers depth_ by one, and the last one enables the main window and
    // restores its timer. The referenced state and services must therefore outlive this object.
    while (depth_ > 0)
        ProgressClose();
}

bool QtGpxImportUi::CtrlHeld()
{
    return CTRL_Pressed(nullptr);
}

void QtGpxImportUi::AskImportKind(FormVexaState &FormVexa, const TGpxKindChoice &choice)
{
    // The constructor reads the layout from lblImportGPX.Tag. Only RadioButton5 to 7 are prepared
    // here, so the choice and its preselection show in layouts 2 to 5. A preselected value that is
    // neither favourites nor route points means track points.
    TFormImportGPX dialog(FormVexa);
    dialog.RadioButton5->setEnabled(choice.favourites);
    dialog.RadioButton6->setEnabled(choice.routePoints);
    dialog.RadioButton7->setEnabled(choice.trackPoints);
    QRadioButton *preselected = choice.preselected == TGpxKindChoice::Favourites    ? dialog.RadioButton5
                                : choice.preselected == TGpxKindChoice::RoutePoints ? dialog.RadioButton6
                                                                                    : dialog.RadioButton7;
    preselected->setChecked(true);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    // done() clears the tag when the dialog closes; clearing it again makes sure it is 0 however
    // execModal came back.
    FormVexa.lblImportGPX.Tag = 0;
}

void QtGpxImportUi::PickContainer(FormVexaState &FormVexa, const QString &caption, const QStringList &names,
                                  bool offerAll)
{
    // Nothing is returned: the answer is in GeselecteerdeTracks and GeselecteerdeRoute, or in
    // CreateOneRTE, and after Cancel these are unchanged. A caller has to reset them beforehand to
    // recognise a Cancel.
    TFormImportTracksGDB dialog(FormVexa);
    dialog.setWindowTitle(caption);
    dialog.SetNames(names);
    if (offerAll)
        dialog.OfferOneRoute();
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void QtGpxImportUi::ProgressShow()
{
    // Calls may be nested and only the outermost one acts. A second pass would record Timer1 as
    // off, since the first has switched it off, and the timer would then stay off after the
    // import.
    if (depth_++ > 0)
        return;
    ServicesMainWindow &window = *services_.MainWindow;
    // The progress window clears this too, but a headless run creates no such window.
    FormVexa_.StopImport.Tag = 0;
    timer1WasOn_ = window.TimerEnabled(QStringLiteral("Timer1"));
    window.SetTimerEnabled(QStringLiteral("Timer1"), false);
    // Without a windowed application (a headless run) the reading shows
    // nothing.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progress_ = new TFormImport(FormVexa_);
        // The exchange empties progressTitle_, so a special caption serves one showing and the
        // next returns to the window's own.
        if (!progressTitle_.isEmpty())
            progress_->setWindowTitle(std::exchange(progressTitle_, QString()));
        progress_->show();
    }
    // ProgressCount handles events in the middle of the reading, so the main window is disabled to
    // keep the user from working in it meanwhile.
    window.EnableEnvironment(false, false);
}

void QtGpxImportUi::ProgressCount(int count)
{
    if (progress_)
        progress_->SetCount(count);
    // Handling events here repaints the counter and lets a click on Cancel reach StopImport.Tag;
    // without it the window would look frozen and could not stop the reader. The pause object
    // covers just this call.
    ProcessMessagesPause pause;
    QCoreApplication::processEvents();
}

void QtGpxImportUi::ProgressClose()
{
    // A call without a matching ProgressShow is ignored, and an inner one only lowers the count.
    // With depth_ at 2 the first call returns here and the second closes.
    if (depth_ == 0 || --depth_ > 0)
        return;
    if (progress_) {
        progress_->Finish();
        // Finish() only schedules the deletion, which needs the event loop; deleting now removes
        // the window before the main window is enabled again. If it is gone already, the QPointer
        // is null and the delete does nothing.
        delete progress_.data();
    }
    ServicesMainWindow &window = *services_.MainWindow;
    window.EnableEnvironment(true, false);
    // Puts back the state recorded by ProgressShow, so a timer that was off before the import
    // stays off.
    window.SetTimerEnabled(QStringLiteral("Timer1"), timer1WasOn_);
}

/*
 * Shows the sets of favourites in a list and runs commands on them through FavouriteSets, which
 * holds the rows and the selected row; the list box is a view that ShowList refills. Button3 to
 * Button8 go through Run, which stores the current row, runs the command and draws the list again.
 * OK asks sets_.Ok whether the choice can stand. While the wait cursor is on, Run, OK and Cancel
 * do nothing. The caller learns the outcome from a flag in the shared FavouriteSets object, not
 * from the dialog's result.
 */
#include "FavouriteSetsDialog.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Dialogs.h"
#include "FormInTaal.h"

#include "PlaceChild.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton *SetsSpeedButton(QWidget *parent, const char *name, const QString &text,
                             QStyle::StandardPixmap icon, const QString &hint, int left, int top)
{
    auto *button = PlaceChild<QToolButton>(parent, name, left, top, 25, 25);
    button->setText(text);
    // The icon counts only for a button without text; with a text such as "..." the argument has
    // no effect.
    if (text.isEmpty())
        button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    return button;
}

// The caption of a main-window menu item, else the given one.
QString SetsMenuCaption(Services &services, const QString &item, const QString &fallback)
{
    // A missing item and one without a text both lead to the fallback, so a failed lookup keeps
    // the button's own caption.
    QObject *action = services.MainWindow->Component(item);
    const QString text = action ? action->property("text").toString() : QString();
    return text.isEmpty() ? fallback : text;
}

} // namespace

TFormSelFavSet::TFormSelFavSet(FavouriteSets &sets, FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), sets_(sets), services_(services)
{
    preview_.Begin(state.BezigMetVoorkeuren == 1,
                   state.BezigMetVoorkeuren == 1 ? services.Preferences->ChosenLanguage() : QString());
    setObjectName(QStringLiteral("FormSelFavSet"));
    setWindowTitle(QStringLiteral("Select set of Favorites"));
    setFixedSize(420, 392);
    Label1 =
        PlaceLabel(this, "Label1", QStringLiteral("You can use different sets of favorites."), 12, 8, 396);
    Label2 = PlaceLabel(this, "Label2",
                        QStringLiteral("Select the one you want to use or click 'Create' to add a new set of "
                                       "favorites."),
                        12, 28, 396, 32);
    Label3 = PlaceLabel(
        this, "Label3",
        QStringLiteral("If you create a new set, the new set will be empty. You can add new favorite "
                       "locations to it from the main list."),
        12, 62, 396, 32);
    Label4 = PlaceLabel(this, "Label4", QStringLiteral("&Sets of favorites:"), 12, 100, 396);
    ListBox1 = PlaceChild<QListWidget>(this, "ListBox1", 12, 120, 280, 222);
    Label4->setBuddy(ListBox1);
    Button3 = PlaceCaptioned<QPushButton>(this, "Button3", QStringLiteral("&Create..."), 308, 120, 100, 25);
    Button4 = PlaceCaptioned<QPushButton>(this, "Button4", QStringLiteral("&Remove"), 308, 150, 100, 25);
    Button5 = PlaceCaptioned<QPushButton>(this, "Button5", QStringLiteral("Re&name..."), 308, 180, 100, 25);
    Button6 = PlaceCaptioned<QPushButton>(this, "Button6", QStringLiteral("&TomTom..."), 308, 220, 100, 25);
    Button7 = PlaceCaptioned<QPushButton>(this, "Button7", QStringLiteral("&Open..."), 308, 250, 100, 25);
    Button8 = PlaceCaptioned<QPushButton>(this, "Button8", QStringLiteral("Save &as..."), 308, 280, 100, 25);
    SpeedButton1 = SetsSpeedButton(this, "SpeedButton1", QStringLiteral("..."), QStyle::SP_DirOpenIcon,
                                   QStringLiteral("Use another path for your sets of favorites"), 308, 317);
    SpeedButton2 = SetsSpeedButton(this, "SpeedButton2", QString(), QStyle::SP_DialogSaveButton,
                                   QStringLiteral("Backup"), 345, 317);
    SpeedButton3 = SetsSpeedButton(this, "SpeedButton3", QString(), QStyle::SP_BrowserReload,
                                   QStringLiteral("Restore"), 383, 317);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 204, 356, 100, 25);
    Button1->setDefault(true);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 308, 356, 100, 25);

    FormInTaal(this, false);
    // Comes before ShowList, which displays the rows and the selection that sets_ holds at that
    // moment.
    sets_.Open();
    // These captions are changed after FormInTaal because they start from, or fall back on, the
    // text it leaves in the button.
    if (services_.Navigator->CurrentGarminMode() != 0)
        Button6->setText(FavouriteSets::GarminImportCaption(Button6->text()));
    Button7->setText(SetsMenuCaption(services_, QStringLiteral("M_File_Open"), Button7->text()));
    Button8->setText(SetsMenuCaption(services_, QStringLiteral("M_File_SaveAs"), Button8->text()));
    ShowList();

    // From here on a click or an arrow key keeps sets_.selected equal to the visible row; -1 means
    // no row.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { sets_.selected = row; });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

// Ends the preview for a dialog that did not pass through done; after a normal close this is a
// second End.
TFormSelFavSet::~TFormSelFavSet()
{
    preview_.End();
}

void TFormSelFavSet::done(int result)
{
    preview_.End();
    QDialog::done(result);
}

// Esc and the window's close button arrive here as well as Cancel, so this one check keeps all
// three from closing the dialog under a running command.
void TFormSelFavSet::reject()
{
    if (!Busy())
        QDialog::reject();
}

// A command counts as running while the application's override cursor is the wait cursor. Without
// an override cursor the pointer is null and the answer is false, as it is for another cursor
// shape.
bool TFormSelFavSet::Busy()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

void TFormSelFavSet::ShowList()
{
    // Clearing the list would report row -1 to the handler that writes sets_.selected. With row 2
    // selected, the value would be -1 by the time setCurrentRow reads it, and the selection would
    // be lost.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(sets_.rows);
    ListBox1->setCurrentRow(sets_.selected);
}

// The row is stored before the command, which works on sets_ and not on the list box. The command
// may change rows and selection, so the list is refilled afterwards and shows the selection it
// left.
template <typename Command> void TFormSelFavSet::Run(Command command)
{
    if (Busy())
        return;
    sets_.selected = ListBox1->currentRow();
    command();
    ShowList();
}

// A double-click on a row comes here too, so it passes the same checks as the OK button.
void TFormSelFavSet::Button1Click()
{
    if (Busy())
        return;
    sets_.selected = ListBox1->currentRow();
    // A refused choice leaves the dialog open with the focus back in the list.
    if (!sets_.Ok()) {
        services_.MainWindow->Beep();
        ListBox1->setFocus();
        return;
    }
    accept();
}

void TFormSelFavSet::Button2Click()
{
    reject();
}

void TFormSelFavSet::Button3Click()
{
    Run([this] { sets_.Create(); });
}

void TFormSelFavSet::Button4Click()
{
    Run([this] { sets_.Remove(); });
}

void TFormSelFavSet::Button5Click()
{
    Run([this] { sets_.Rename(); });
}

void TFormSelFavSet::Button6Click()
{
    Run([this] { sets_.ImportDevice(); });
}

void TFormSelFavSet::Button7Click()
{
    Run([this] { sets_.OpenFileAsSet(); });
}

void TFormSelFavSet::Button8Click()
{
    Run([this] { sets_.SaveSetAs(); });
}

void TFormSelFavSet::SpeedButton1Click()
{
    sets_.selected = ListBox1->currentRow();
    sets_.ChangeFolder();
    ShowList();
}

void TFormSelFavSet::SpeedButton2Click()
{
    // Goes through the devices service, so this is the same backup that its other callers get.
    services_.Devices->FavButton5Click();
}

void TFormSelFavSet::SpeedButton3Click()
{
    sets_.selected = ListBox1->currentRow();
    sets_.Restore();
    // Redraws whatever the outcome, so the list again matches sets_.
    ShowList();
}

bool ShowFormSelFavSet(FavouriteSets &sets, FormVexaState &state, Services &services)
{
    // The sets object outlives the dialog, so without clearing the flags a change from an earlier
    // showing would be reported again.
    sets.folderChanged = false;
    sets.activeChanged = false;
    TFormSelFavSet dialog(sets, state, services, QApplication::activeWindow());
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    // The flag is returned however the dialog was closed, so a change made before Cancel counts as
    // well.
    return sets.activeChanged;
}

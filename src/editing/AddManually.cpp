/*
 * Turns lines typed by the user into point lines and adds the ticked ones to the current document.
 * Button1Click sends each line through TypedLocationResult, which first tries it as UTM
 * coordinates and otherwise asks GetLocation. That method writes the query into fields of a hidden
 * page and waits while TimerData polls for the answer, which arrives through MijnLocatie. Results
 * are kept in ListBox1 under the row numbers of CheckListBox1, and Button3Click copies the ticked
 * ones to the transfer list. Events keep running during the wait, so the dialog can be closed in
 * mid-search.
 */
#include "AddManually.h"

#include "PointInsertion.h"

#include "FormVexaState.h"
#include "NamesPage.h"
#include "PointLine.h"
#include "Services.h"

#include "Coordinates.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "InetFile.h"
#include "Language.h"
#include "PlaceChild.h"
#include "ListWidths.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "UtmMercator.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// MijnLocatie holds this mark while a query is open; any other value ends the wait. The second
// mark stands for a line without a position, both as an answer and as an entry of ListBox1.
const QString kAwaitingLocation = QStringLiteral("[dataresult]");
const QString kNotFound = QStringLiteral("LEEG");

// "lon|lat|name|0|" from a "lat, lon" text, the name under the point-line
// rule; empty when the two values are no coordinates.
QString TypedResultLine(const QString &latLon, const QString &name)
{
    const qsizetype comma = latLon.indexOf(u',');
    if (comma < 0)
        return QString();
    const QString lat = latLon.left(comma).trimmed();
    const QString lon = latLon.mid(comma + 1).trimmed();
    if (!IsDecimalLatLon(lat, lon))
        return QString();
    // The typed order is latitude first, while a point line starts with the longitude. "52.1, 4.9"
    // is split at its first comma into latitude 52.1 and longitude 4.9, then passed on swapped.
    return MakePointLine(Google2TomTom(lon), Google2TomTom(lat), name, 0);
}

} // namespace

QString TypedLocationQuery(const QString &entry)
{
    // The two spellings differ in length, hence 3 and 4: "PC: 1234 AB" and "pc :1234 AB" both give
    // "1234 AB". An entry without the prefix is returned untrimmed.
    if (entry.startsWith(QLatin1String("PC:"), Qt::CaseInsensitive))
        return entry.mid(3).trimmed();
    if (entry.startsWith(QLatin1String("PC :"), Qt::CaseInsensitive))
        return entry.mid(4).trimmed();
    return entry;
}

QString TypedLocationResult(const QString &entry, const std::function<QString(const QString &)> &getLocation)
{
    const QString query = TypedLocationQuery(entry);
    const QString utm = UTM2LatLng(query);
    if (!utm.isEmpty()) {
        // The point is named after the full entry, including a "PC:" prefix, not after the query.
        // If the converted text gives no usable line, the entry still goes to the lookup below.
        const QString line = TypedResultLine(utm, entry);
        if (!line.isEmpty())
            return line;
    }
    const QString answer = getLocation(ProperDMS(query));
    // The size test also protects the cut below: "(52.1, 4.9)" loses its first and last character,
    // and an answer shorter than two has none to lose.
    if (answer == kNotFound || answer.size() < 2)
        return kNotFound;
    // The brackets around the position go.
    const QString line = TypedResultLine(answer.mid(1, answer.size() - 2), entry);
    return line.isEmpty() ? kNotFound : line;
}

TFormAddManually::TFormAddManually(QStringList &transfer, QWidget *parent)
    : QDialog(parent), transfer_(transfer)
{
    setObjectName(QStringLiteral("FormAddManually"));
    setWindowTitle(QStringLiteral("Add manually"));
    Label1 =
        new QLabel(QStringLiteral("Enter on each line a location that you want to add (any address, post "
                                  "code or coordinates):"),
                   this);
    Label1->setWordWrap(true);
    PlaceAt(Label1, "Label1", 8, 8, 404, 34);

    Panel1 = new QWidget(this);
    PlaceAt(Panel1, "Panel1", 8, 46, 404, 330);
    Label2 = new QLabel(QStringLiteral("&Locations:"), Panel1);
    PlaceAt(Label2, "Label2", 0, 0, 404, 18);
    Memo1 = new QPlainTextEdit(Panel1);
    PlaceAt(Memo1, "Memo1", 0, 20, 404, 270);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label2->setBuddy(Memo1);
    Button1 = new QPushButton(QStringLiteral("&Search..."), Panel1);
    PlaceAt(Button1, "Button1", 248, 300, 75, 28);
    // Matches the empty text box; the textChanged handler below enables the button once there is
    // something other than blanks.
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("Cancel"), Panel1);
    PlaceAt(Button2, "Button2", 329, 300, 75, 28);

    // The results view lies where the text view is; one of them shows.
    Panel2 = new QWidget(this);
    PlaceAt(Panel2, "Panel2", 8, 46, 404, 330);
    Label3 = new QLabel(QStringLiteral("&Locations:"), Panel2);
    PlaceAt(Label3, "Label3", 0, 0, 404, 18);
    CheckListBox1 = new QListWidget(Panel2);
    PlaceAt(CheckListBox1, "CheckListBox1", 0, 20, 404, 270);
    Label3->setBuddy(CheckListBox1);
    Button5 = new QPushButton(QStringLiteral("&Edit..."), Panel2);
    PlaceAt(Button5, "Button5", 0, 300, 75, 28);
    Button3 = new QPushButton(QStringLiteral("OK"), Panel2);
    PlaceAt(Button3, "Button3", 248, 300, 75, 28);
    Button4 = new QPushButton(QStringLiteral("Cancel"), Panel2);
    PlaceAt(Button4, "Button4", 329, 300, 75, 28);
    Panel2->hide();

    // The progress bar lies where Label1 is.
    ProgressBar1 = new QProgressBar(this);
    PlaceAt(ProgressBar1, "ProgressBar1", 8, 16, 404, 17);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    // The names page's browser lies outside the visible client area.
    CEFWindowParent1 = new QWidget(this);
    PlaceAt(CEFWindowParent1, "CEFWindowParent1", -2000, -2000, 400, 300);

    TimerData = new QTimer(this);
    TimerData->setObjectName(QStringLiteral("TimerData"));
    TimerData->setInterval(10);
    connect(TimerData, &QTimer::timeout, this, &TFormAddManually::TimerDataTimer);
    TimerFocus = new QTimer(this);
    TimerFocus->setObjectName(QStringLiteral("TimerFocus"));
    TimerFocus->setInterval(100);
    // The timer repeats by nature, so its handler stops it to make it fire once.
    connect(TimerFocus, &QTimer::timeout, this, [this] {
        TimerFocus->stop();
        FocusOnDialogWindow(this);
    });

    // Both panels have the same place and size, so one of them is enough to measure. With the
    // positions given above this is 8 + 404 + 8 = 420 wide and 46 + 330 + 8 = 384 high.
    setFixedSize(Panel1->x() + Panel1->width() + 8, Panel1->y() + Panel1->height() + 8);
    connect(Memo1, &QPlainTextEdit::textChanged, this,
            [this] { Button1->setEnabled(!Memo1->toPlainText().trimmed().isEmpty()); });
    connect(Button1, &QPushButton::clicked, this, &TFormAddManually::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TFormAddManually::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button5, &QPushButton::clicked, this, &TFormAddManually::Button5Click);
    Button1->setDefault(false);
    Button3->setDefault(true);

    FormInTaal(this, false);
    Memo1->clear();
    CenterOnMainForm(this);
    // The page needs its host widget, so it is created after the controls.
    Chromium1 = CreateNamesPage(CEFWindowParent1);
    TimerFocus->start();
}

TFormAddManually::~TFormAddManually()
{
    // The page goes before the window that hosts its browser.
    Chromium1.reset();
}

void TFormAddManually::ShowResults(bool results)
{
    // Label1 and the progress bar share one spot, so they are switched in opposite directions.
    // After a search Button1Click swaps them back by itself while the results stay visible.
    Panel1->setVisible(!results);
    Label1->setVisible(!results);
    Panel2->setVisible(results);
    ProgressBar1->setVisible(results);
}

void TFormAddManually::SetButtonsEnabled(bool enabled)
{
    // The search handles events while it waits, so an enabled button could start a second search
    // or close the dialog from inside the first.
    for (QPushButton *button : {Button1, Button2, Button3, Button4, Button5})
        button->setEnabled(enabled);
}

void TFormAddManually::Button1Click()
{
    const QString text = Memo1->toPlainText();
    if (text.trimmed().isEmpty()) {
        QApplication::beep();
        Memo1->setFocus();
        return;
    }
    ShowResults(true);
    ProgressBar1->setValue(0);
    SetButtonsEnabled(false);
    // Has to be paired with the restoreOverrideCursor below. The loop is left by break, not
    // return, so that this cleanup also runs for a closed dialog.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CheckListBox1->clear();
    ListBox1.clear();

    QString lines = text;
    lines.remove(u'\r');
    // Splitting text that ends in a line break yields one last empty part, which the loop skips.
    // "A", an empty line and " B " become the entries "A" and "B".
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    for (const QString &line : lines.split(u'\n')) {
        // An empty line is skipped; a line of blanks stays as an empty entry.
        if (line.isEmpty())
            continue;
        auto *item = new QListWidgetItem(line.trimmed(), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    HorizontalScrollBar(CheckListBox1);
    // The text held at least one character that is not blank, so the count is at least 1; a
    // maximum of 0 would turn the bar into a busy indicator.
    ProgressBar1->setMaximum(CheckListBox1->count());

    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        const QString result = TypedLocationResult(
            item->text(), [this, i](const QString &query) { return GetLocation(query, i); });
        if (result == kNotFound) {
            // A disabled row cannot be ticked, so it stays visible as not found but cannot be
            // chosen.
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        } else {
            item->setCheckState(Qt::Checked);
        }
        // One result is appended for each row, found or not, which keeps the indexes of both lists
        // equal.
        ListBox1.append(result);
        ProgressBar1->setValue(i + 1);
        // Keeps the current line in view with seven rows above it: at i = 8, row 1 moves to the
        // top.
        if (i > 7)
            CheckListBox1->scrollToItem(CheckListBox1->item(i - 7), QAbstractItemView::PositionAtTop);
        // A dialog closed during the search stops after this line.
        if (closed_)
            break;
    }

    ProgressBar1->hide();
    Label1->show();
    CheckListBox1->scrollToTop();
    QApplication::restoreOverrideCursor();
    SetButtonsEnabled(true);
}

QString TFormAddManually::GetLocation(const QString &query, int)
{
    // Without a page each lookup ends at once as not found, while lines with UTM coordinates still
    // work.
    if (!Chromium1)
        return kNotFound;
    Chromium1->mySetFieldValue(
        QStringLiteral("namedetails"),
        QString::number(GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("NameDetails"), 0)));
    Chromium1->mySetFieldValue(QStringLiteral("thiscontent"), QString());
    // The query is written last: the old answer must be gone first, or the poll could take it for
    // the answer to this line.
    Chromium1->mySetFieldValue(QStringLiteral("thisaction2"), query);
    MijnLocatie = kAwaitingLocation;
    {
        ProcessMessagesPause pause;
        // The timer only fires while events are processed, so the wait below has to let them
        // through for MijnLocatie to change.
        TimerData->start();
        // A page that never answers leaves the line not found.
        WaitUntil([this] { return MijnLocatie != kAwaitingLocation; }, LocationTimeoutMs);
        TimerData->stop();
    }
    if (MijnLocatie == kAwaitingLocation)
        MijnLocatie = kNotFound;
    return MijnLocatie;
}

void TFormAddManually::TimerDataTimer()
{
    // Stopped for the time of the read and started again only while the answer is still awaited,
    // so polling ends by itself once one has come.
    TimerData->stop();
    if (!Chromium1)
        return;
    const QString content = Chromium1->myGetFieldValue(QStringLiteral("thiscontent"));
    if (!content.isEmpty()) {
        // The field is emptied as soon as it is read, so one answer is taken once.
        Chromium1->mySetFieldValue(QStringLiteral("thiscontent"), QString());
        MijnLocatie = content;
    } else if (MijnLocatie == kAwaitingLocation) {
        TimerData->start();
    }
}

void TFormAddManually::Button3Click()
{
    // A search cut short leaves fewer results than rows, so both counts limit the loop. The mark
    // is tested besides the tick to keep it out of the transfer list.
    for (int i = 0; i < CheckListBox1->count() && i < ListBox1.size(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked && ListBox1[i] != kNotFound)
            transfer_.append(ListBox1[i]);
    }
    accept();
}

void TFormAddManually::Button5Click()
{
    // The typed text was not touched by the search, so it can be changed and searched again; the
    // next search clears the old results.
    ShowResults(false);
}

void TFormAddManually::done(int result)
{
    // OK, Cancel and Escape all end in done, so the flag set here tells a running search to stop,
    // whichever way the dialog was closed.
    closed_ = true;
    QDialog::done(result);
}

bool AddManually(FormVexaState &F, Services &services, bool withFileContent)
{
    // Remembered for the comparison after the dialog, which must come before ListBox3 is read
    // because the form may be gone by then.
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    if (!CheckInternetConnection())
        return false;
    form->ListBox3.clear();
    {
        TFormAddManually dialog(form->ListBox3);
        // Setting the text fires textChanged, so the search button is enabled at once when the
        // content is not blank.
        if (withFileContent)
            dialog.Memo1->setPlainText(F.FileContent);
        CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    }
    // The document may have closed while the dialog was open.
    if (F.CurrentFormMaps != form || form->ListBox3.isEmpty())
        return false;
    return InsertTransferList(F, services, false);
}

/*
 * Lets the user pick a start row, or a start and an end row, from lists of the same points, and
 * writes the picks as row numbers into the settings object passed by reference. AddPoint appends
 * each point to all three lists in the same order, so a row number means the same point
 * everywhere; copying the start between lists and comparing start with end both rest on that. The
 * points go in first, then FitLists makes the first one the start, then the dialog is shown.
 * Button1Click writes the choice and accepts; all other ways out end in reject, so the caller has
 * to look at OptimizeMode before it uses the other fields.
 */
#include "FormOptimize.h"

#include "Optimizer.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "ListWidths.h"
#include "PlaceChild.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// A tree widget made to look like a flat list: no header, no expand marks, one column. Rows are
// top-level items, which the row lookups below depend on.
QTreeWidget *PlacePointList(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *list = PlaceChild<QTreeWidget>(parent, name, left, top, width, height);
    list->setHeaderHidden(true);
    list->setColumnCount(1);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setIconSize(QSize(16, 16));
    return list;
}

// The selected row, else the framed (current) one: a list shows its current
// row framed once it has the focus, and that is what the user sees as chosen.
int SelectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (!selected.isEmpty())
        return list->indexOfTopLevelItem(selected.first());
    // An empty list, or one whose current row was cleared, gives -1, so callers test for row >= 0.
    return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
}

void SelectRow(QTreeWidget *list, int row)
{
    // topLevelItem gives null for a row outside the list, so asking for row 0 of an empty list
    // does nothing. Making an item current also selects it here, and that fires
    // itemSelectionChanged if the selection changes.
    if (QTreeWidgetItem *item = list->topLevelItem(row))
        list->setCurrentItem(item);
}

} // namespace

TFormOptimize::TFormOptimize(const FormVexaState &state, Services &services, TOptimizeSettings &settings,
                             QWidget *parent)
    : QDialog(parent), services_(services), settings_(settings)
{
    setObjectName(QStringLiteral("FormOptimize"));
    setWindowTitle(QStringLiteral("Optimize"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    Label4 = PlaceLabel(this, "Label4",
                        QStringLiteral("Reorganize the locations to create the most optimized route or round trip."),
                        8, 8, 542);
    RadioButton1 = PlaceCaptioned<QRadioButton>(this, "RadioButton1", QStringLiteral("&Optimized route"), 8, 32,
                                                200, 17);
    RadioButton2 = PlaceCaptioned<QRadioButton>(this, "RadioButton2", QStringLiteral("Optimized &round trip"), 220,
                                                32, 200, 17);

    GroupBox1 = PlaceChild<QGroupBox>(this, "GroupBox1", 8, 56, 542, 260);
    Label1 = PlaceLabel(GroupBox1, "Label1", QStringLiteral("&Select the location to start with:"), 8, 16, 526);
    ListView1 = PlacePointList(GroupBox1, "ListView1", 8, 36, 526, 216);
    Label1->setBuddy(ListView1);

    // Takes the same rectangle as GroupBox1, so one of the two has to be hidden at any time.
    GroupBox2 = PlaceChild<QGroupBox>(this, "GroupBox2", 8, 56, 542, 260);
    Label2 = PlaceLabel(GroupBox2, "Label2", QStringLiteral("S&elect the location to start with:"), 8, 16, 259);
    Label3 = PlaceLabel(GroupBox2, "Label3", QStringLiteral("Se&lect the location to end with:"), 275, 16, 259);
    ListView2 = PlacePointList(GroupBox2, "ListView2", 8, 36, 259, 216);
    ListView3 = PlacePointList(GroupBox2, "ListView3", 275, 36, 259, 216);
    Label2->setBuddy(ListView2);
    Label3->setBuddy(ListView3);

    CheckBox1 = PlaceCaptioned<QCheckBox>(this, "CheckBox1",
                                          QStringLiteral("&Faster (but less accurate in most cases)"), 8, 328, 300,
                                          17);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 394, 324, 75, 25);
    Button1->setDefault(true);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 475, 324, 75, 25);

    connect(RadioButton1, &QRadioButton::clicked, this, &TFormOptimize::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFormOptimize::RadioButton2Click);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TFormOptimize::ListView1SelectItem);
    connect(ListView2, &QTreeWidget::itemSelectionChanged, this, &TFormOptimize::ListView2SelectItem);
    connect(Button1, &QPushButton::clicked, this, &TFormOptimize::Button1Click);
    // reject is virtual, so this connection runs the override below and not just the QDialog
    // version.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate
    FormInTaal(this, false);
    setFixedSize(558, Button1->y() + Button1->height() + 8);
    // setChecked does not emit clicked, so RadioButton1Click does not run during construction. The
    // second box is hidden by hand to match the button checked on the next line.
    GroupBox2->hide();
    RadioButton1->setChecked(true);
    // Only a stored 1 switches the option on; a missing entry gives the default 0. The
    // OpenStreetMap case comes after this line so that it overrides the stored value.
    CheckBox1->setChecked(GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("OptimizeFast"), 0) == 1);
    if (state.UseOSM == 1) {
        // With OpenStreetMap the fast option is always on.
        CheckBox1->setChecked(true);
        CheckBox1->hide();
    }
    CenterOnMainForm(this);
}

void TFormOptimize::AddPoint(const QString &name, const QIcon &icon)
{
    // An item can belong to only one tree, so each list gets its own. Passing the list to the
    // constructor appends the item as a top-level row and makes the list its owner.
    for (QTreeWidget *list : {ListView1, ListView2, ListView3}) {
        auto *item = new QTreeWidgetItem(list, QStringList{name});
        item->setIcon(0, icon);
    }
}

void TFormOptimize::FitLists()
{
    for (QTreeWidget *list : {ListView1, ListView2, ListView3})
        ListViewBreedte(list);
    // The first point is the start until another is chosen (it shows
    // selected in both start lists); the end has no such default.
    ListView3->setCurrentItem(nullptr);
    // The signals are already connected, so this selection runs ListView1SelectItem, which copies
    // row 0 to ListView2 while RadioButton1 is checked. That is why only one start list is set
    // here.
    SelectRow(ListView1, 0);
}

void TFormOptimize::RadioButton1Click()
{
    GroupBox1->show();
    GroupBox2->hide();
}

void TFormOptimize::RadioButton2Click()
{
    // Hiding a box leaves the selections in its lists alone, so switching back and forth loses
    // neither start nor end.
    GroupBox2->show();
    GroupBox1->hide();
}

// The start carries over between the route and the round trip.
void TFormOptimize::ListView1SelectItem()
{
    const int row = SelectedRow(ListView1);
    // The radio button test stops the two handlers from calling each other in turn. Selecting row
    // 3 here selects row 3 in ListView2, whose handler then finds RadioButton2 unchecked and does
    // nothing.
    if (row >= 0 && RadioButton1->isChecked())
        SelectRow(ListView2, row);
}

void TFormOptimize::ListView2SelectItem()
{
    const int row = SelectedRow(ListView2);
    if (row >= 0 && RadioButton2->isChecked())
        SelectRow(ListView1, row);
}

bool TFormOptimize::Refuse(QTreeWidget *list, const QLabel *label)
{
    // False means a row is chosen and the caller may go on; true means the user has been told and
    // the caller must stop.
    if (SelectedRow(list) >= 0)
        return false;
    services_.MainWindow->Beep();
    list->setFocus();
    // Say what is missing: the list's own caption, or that there is nothing
    // to choose from.
    QString text;
    if (list->topLevelItemCount() == 0) {
        text = GetText(QStringLiteral("Messages"), QStringLiteral("OptimizeNoPoints"),
                       QStringLiteral("The document has no locations to reorder."));
    } else {
        // Turns the caption into a sentence: "Se&lect the location to end with:" becomes "Select
        // the location to end with."
        text = label->text().remove(u'&').trimmed();
        if (text.endsWith(u':'))
            text.chop(1);
        text += u'.';
    }
    myMessageBox(text, MsgBox::IconInformation);
    return true;
}

void TFormOptimize::Button1Click()
{
    if (RadioButton1->isChecked()) {
        if (Refuse(ListView1, Label1))
            return;
        settings_.OptimizeMode = 1;
        settings_.OptimizeStart = SelectedRow(ListView1);
        // This mode has no chosen end; -1 cannot be mistaken for a row, since rows count from 0.
        settings_.OptimizeEnd = -1;
    } else {
        // The start is checked first, and the || skips the second check after a refusal, so the
        // user gets one message at a time. Past this point both rows are 0 or higher.
        if (Refuse(ListView2, Label2) || Refuse(ListView3, Label3))
            return;
        settings_.OptimizeStart = SelectedRow(ListView2);
        settings_.OptimizeEnd = SelectedRow(ListView3);
        // Equal row numbers mean the same point, since the lists are filled alike. Start 2 and end
        // 2 give mode 3; start 2 and end 5 give mode 2.
        settings_.OptimizeMode = settings_.OptimizeStart == settings_.OptimizeEnd ? 3 : 2;
    }
    // Stored on every OK, also while the box is hidden and forced on.
    const bool fast = CheckBox1->isChecked();
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("OptimizeFast"),
                         fast ? QStringLiteral("1") : QStringLiteral("0"));
    settings_.FastOptimize = fast ? 1 : 0;
    accept();
}

void TFormOptimize::reject()
{
    // Escape and the close button also reach this override through QDialog. Only the mode is
    // reset: start, end and the fast option keep the values they had, so they mean nothing while
    // the mode is 0.
    settings_.OptimizeMode = 0;
    QDialog::reject();
}

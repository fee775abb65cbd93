/*
 * Shows the pages of a DeleteFromNavigator in tabs and turns button clicks into calls on it. The
 * logic must be prepared before the dialog is built, because the constructor copies captions, help
 * lines, visibility and entries from its pages. After that the selected row numbers go to the
 * logic, it changes its entries, and the list is filled again from them. Tab index, page number
 * and array index are the same number throughout.
 */
#include "FormDelete.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "IconRowDelegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

// Object names by page, spelled out because the lists are not numbered consecutively. Both tables
// have four rows and are indexed by page, so a larger kPages needs more rows here.
const char *const kDelListNames[] = {"ListBox1", "ListBox2", "ListBox4", "ListBox7"};
const char *const kDelLabelNames[4][4] = {{"Label1", "Label2", "Label3", "Label4"},
                                          {"Label5", "Label6", "Label7", "Label8"},
                                          {"Label9", "Label10", "Label11", "Label12"},
                                          {"Label1__", "Label14", "Label15", "Label16"}};

} // namespace

TFormDelete::TFormDelete(DeleteFromNavigator &logic, QWidget *parent) : QDialog(parent), logic_(logic)
{
    setObjectName(QStringLiteral("FormDelete"));
    setWindowTitle(QStringLiteral("Delete from TomTom"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    const bool garmin = logic.kind == DeleteFromNavigator::Device::GarminDrive ||
                        logic.kind == DeleteFromNavigator::Device::GarminMtp;
    for (int page = 0; page < DeleteFromNavigator::kPages; ++page) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(page + 1));
        auto *column = new QVBoxLayout(sheet);
        for (int line = 0; line < 4; ++line) {
            auto *label = new QLabel(sheet);
            label->setObjectName(QLatin1String(kDelLabelNames[page][line]));
            label->setWordWrap(true);
            labels_[page][line] = label;
            column->addWidget(label);
        }
        auto *list = new QListWidget(sheet);
        list->setObjectName(QLatin1String(kDelListNames[page]));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Page 3 takes icon 2 and page 2 icon 1. Page 1 depends on the device: icon 0 for the two
        // Garmin kinds, otherwise icon 1. Page 0 takes icon 0.
        const int icon = page == 3 ? 2 : (page == 2 || (page == 1 && !garmin)) ? 1 : 0;
        UseIconRows(list, DeviceFileIcon(icon));
        // An ampersand in the first help line makes a shortcut that moves the focus to the list.
        labels_[page][0]->setBuddy(list);
        lists_[page] = list;
        column->addWidget(list, 1);
        PageControl1->addTab(sheet, QString());
    }
    auto *buttons = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("Delete &active route"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1 = new QPushButton(QStringLiteral("&Delete"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("&Close"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    setFixedSize(460, 380);

    FormInTaal(this, false);
    // The texts the command chose for this device replace the translated ones.
    setWindowTitle(logic.caption);
    for (int page = 0; page < DeleteFromNavigator::kPages; ++page) {
        const DeletePage &shown = logic.pages[page];
        PageControl1->setTabText(page, shown.caption);
        for (int line = 0; line < 4; ++line)
            labels_[page][line]->setText(shown.help[line]);
        // A hidden tab keeps its index, so page numbers still match tab indexes when pages before
        // them are hidden.
        PageControl1->setTabVisible(page, shown.visible);
        Refill(page);
    }
    Button3->setVisible(logic.activeRouteShown);
    Button3->setEnabled(logic.activeRouteShown && logic.activeRouteEnabled);
    // Comes after the visibility loop, since hiding the current tab can make the tab widget switch
    // to another.
    ShowPage(logic.FirstPage());
}

int TFormDelete::CurrentPage() const
{
    return PageControl1->currentIndex();
}

void TFormDelete::ShowPage(int page)
{
    PageControl1->setCurrentIndex(page);
}

void TFormDelete::Refill(int page)
{
    QListWidget *list = lists_[page];
    list->clear();
    // Row i shows entry i: the entry, not its text, says what is deleted.
    for (const DeleteEntry &entry : logic_.pages[page].entries)
        list->addItem(entry.text);
}

void TFormDelete::Button1Click()
{
    const int page = CurrentPage();
    QList<int> rows;
    // Qt returns the selected indexes unsorted, so the logic can't count on ascending rows.
    for (const QModelIndex &index : lists_[page]->selectionModel()->selectedIndexes())
        rows.append(index.row());
    // An empty selection just puts the focus back in the list, and a declined deletion keeps the
    // selection for another try. Other outcomes refill, because row i must keep standing for entry
    // i.
    const DeleteFromNavigator::Outcome outcome = logic_.Delete(page, rows);
    if (outcome == DeleteFromNavigator::Outcome::NothingSelected)
        lists_[page]->setFocus();
    else if (outcome != DeleteFromNavigator::Outcome::Declined)
        Refill(page);
}

void TFormDelete::Button2Click()
{
    reject();
}

void TFormDelete::Button3Click()
{
    logic_.DeleteActiveRoute();
    Button3->setEnabled(false);
}

void M_TomTom_DeleteClick(FormVexaState &state, Services &services, const QString &senderName)
{
    DeleteFromNavigator logic(state, services);
    if (!logic.Prepare(DeleteFromNavigator::OriginOf(senderName)))
        return;
    // Declared after the logic, so it is destroyed first: the dialog holds a reference to it.
    TFormDelete dialog(logic, QApplication::activeWindow());
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

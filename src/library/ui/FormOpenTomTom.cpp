/*
 * Builds the whole dialog in its constructor: widgets first, then captions, then the entries that
 * picker reads, whose garmin flag and tabVisible settle wording, icons and visible tabs. One tab
 * number indexes TabSheets, Lists and picker.lists alike, and a row in a list widget is the
 * entry's position in its picker list. Button1Click relies on both when it hands the choice back
 * to picker.Open.
 */
#include "FormOpenTomTom.h"

#include "FormVexaState.h"

#include "DeviceWording.h"
#include "FormInTaal.h"
#include "IconRowDelegate.h"
#include "Language.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Both arrays are indexed by tab number, so each needs an entry for every tab below
// OpenFromNavigator::kTabs.
const char *const kPickerListNames[] = {"ListBox1", "ListBox2", "ListBox4"};
const char *const kPickerCaptions[] = {"&Itineraries", "&POI files", "&POI files"};

} // namespace

TFormOpenTomTom::TFormOpenTomTom(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), picker(state, services)
{
    setObjectName(QStringLiteral("FormOpenTomTom"));
    setWindowTitle(QStringLiteral("Open from TomTom"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    for (int tab = 0; tab < OpenFromNavigator::kTabs; ++tab) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(tab + 1));
        auto *column = new QVBoxLayout(sheet);
        auto *list = new QListWidget(sheet);
        list->setObjectName(QLatin1String(kPickerListNames[tab]));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        column->addWidget(list);
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
        TabSheets[size_t(tab)] = sheet;
        Lists[size_t(tab)] = list;
        PageControl1->addTab(sheet, QLatin1String(kPickerCaptions[tab]));
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 360);

    // Runs once the widgets exist and carry their object names, and before tab texts are copied
    // below, so the copies start from the captions it leaves.
    FormInTaal(this, false);
    // The GPI tab is captioned like the POI tab.
    PageControl1->setTabText(2, PageControl1->tabText(1));
    picker.Read();
    if (picker.garmin) {
        // The order matters: tab 1 takes tab 0's caption before tab 0 gets its suffix. From
        // "Itineraries" this gives "Itineraries (*.gpx)" and "Itineraries (*.gdb)"; reversed, tab
        // 1 would end in both suffixes.
        PageControl1->setTabText(1, PageControl1->tabText(0));
        PageControl1->setTabText(0, PageControl1->tabText(0) + QStringLiteral(" (*.gpx)"));
        PageControl1->setTabText(1, PageControl1->tabText(1) + QStringLiteral(" (*.gdb)"));
        setWindowTitle(Text2Garmin(windowTitle(), true));
    }
    if (state.lblInterphone.Tag > 0)
        setWindowTitle(Text2Interphone(GetText(QStringLiteral("Forms"), objectName(), windowTitle())));

    // Garmin databases and GPI files show the POI icon only on a TomTom's POI list.
    const QPixmap routeIcon = DeviceFileIcon(0), poiIcon = DeviceFileIcon(1);
    UseIconRows(Lists[0], routeIcon);
    UseIconRows(Lists[1], picker.garmin ? routeIcon : poiIcon);
    UseIconRows(Lists[2], poiIcon);
    for (int tab = 0; tab < OpenFromNavigator::kTabs; ++tab) {
        // Entries are added in picker order and must stay unsorted, since the row number alone
        // identifies the entry later.
        for (const PickerEntry &entry : picker.lists[size_t(tab)])
            Lists[size_t(tab)]->addItem(entry.text);
        PageControl1->setTabVisible(tab, picker.tabVisible[size_t(tab)]);
    }
    // Selected after the visibility changes, because hiding the current tab makes Qt move to
    // another one.
    ShowTab(picker.FirstTab());
}

int TFormOpenTomTom::CurrentTab() const
{
    return PageControl1->currentIndex();
}

void TFormOpenTomTom::ShowTab(int tab)
{
    PageControl1->setCurrentIndex(tab);
}

void TFormOpenTomTom::Button1Click()
{
    const int tab = CurrentTab();
    // currentIndex() is -1 when no tab is current, so the range is checked before indexing.
    QListWidget *list = tab >= 0 && tab < OpenFromNavigator::kTabs ? Lists[size_t(tab)] : nullptr;
    const QList<QListWidgetItem *> chosen = list ? list->selectedItems() : QList<QListWidgetItem *>();
    if (chosen.isEmpty()) {
        // Row -1 stands for no choice; the dialog stays open for another try.
        picker.Open(tab, -1);
        if (list)
            list->setFocus();
        return;
    }
    const int row = list->row(chosen.first());
    // Takes the window off the screen while the entry opens; accept() then sets the Accepted
    // result.
    hide();
    picker.Open(tab, row);
    accept();
}

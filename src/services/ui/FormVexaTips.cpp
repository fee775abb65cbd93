/*
 * Lists tips by kind, shows the chosen one on the map and opens its links. CategorieInlezen fills
 * the kinds and LijstInlezen the tips of one kind; each widget has a plain string list beside it
 * that holds the full data, found again by the text shown. SearchAt limits the list to tips near a
 * position and moves on to the first kind that has one. The buttons and the zoom bar depend on the
 * selected tip, which SelectedTip looks up anew each time.
 */
#include "FormVexaTips.h"

#include "TipWidgets.h"

#include "FormVexaState.h"
#include "Services.h"

#include "FormInTaal.h"
#include "Language.h"
#include "MainWindowView.h"
#include "PlainText.h"
#include "Settings.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

TFormVexaTips::TFormVexaTips(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormVexaTips"));
    setWindowTitle(QStringLiteral("Vexa Tips"));
    auto *layout = new QVBoxLayout(this);
    Panel1 = TipNamed(new QWidget(this), "Panel1");
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    Label4 = TipNamed(PlainTextLabel(new QLabel(Panel1)), "Label4");
    panelLayout->addWidget(Label4);
    Panel1->hide();
    layout->addWidget(Panel1);
    ComboBox1 = TipNamed(new QComboBox(this), "ComboBox1");
    layout->addWidget(ComboBox1);

    auto *middle = new QHBoxLayout;
    ListBox1 = TipNamed(new QListWidget(this), "ListBox1");
    // Sorting moves rows as they are added, so a row number does not point to the same entry in
    // ListBox2. SelectedTip therefore goes by name.
    ListBox1->setSortingEnabled(true);
    middle->addWidget(ListBox1, 1);
    auto *zoom = new QVBoxLayout;
    LabelZoom = TipNamed(new QLabel(QStringLiteral("Zoom"), this), "LabelZoom");
    LabelZoom->setAlignment(Qt::AlignRight);
    zoom->addWidget(LabelZoom);
    ScrollBar1 = TipNamed(new QScrollBar(Qt::Vertical, this), "ScrollBar1");
    ScrollBar1->setRange(2, 18);
    zoom->addWidget(ScrollBar1, 1);
    middle->addLayout(zoom);
    layout->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    // The object names differ from the member names: Info is "Button2", Book is "Button1" and
    // Close is "Button3". A search by object name has to use these.
    ButtonInfo = TipNamed(new QPushButton(QStringLiteral("&Info..."), this), "Button2");
    ButtonBook = TipNamed(new QPushButton(QStringLiteral("&Book..."), this), "Button1");
    ButtonClose = TipNamed(new QPushButton(QStringLiteral("Close"), this), "Button3");
    buttons->addWidget(ButtonInfo);
    buttons->addWidget(ButtonBook);
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    layout->addLayout(buttons);
    ButtonClose->setDefault(true);

    EditRange = TipNamed(new QLineEdit(this), "EditRange");
    EditRange->hide();
    lblLocation = TipNamed(PlainTextLabel(new QLabel(this)), "lblLocation");
    lblLocation->hide();

    FormInTaal(this, false);
    resize(360, 420);
    // Over the top left corner of the tab strip while a document is shown.
    if (const MainWindowView *main = RegisteredMainWindowView(); main && state_.PageControl1.Visible)
        move(main->frameRect().topLeft() + main->pageControlRect().topLeft());
    // Restored before valueChanged is connected, so loading the setting neither writes it back nor
    // sends a zoom to the map. A stored value outside 2 to 18 is brought into that range by the
    // scroll bar.
    ScrollBar1->setValue(GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("TipScrollBar"), 10));

    connect(ComboBox1, &QComboBox::activated, this, [this](int index) { LijstInlezen(index); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ChooseTip(true); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    connect(ButtonBook, &QPushButton::clicked, this, [this] { BookClick(); });
    connect(ButtonInfo, &QPushButton::clicked, this, [this] { InfoClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    // The hidden field works as a switch: the text "1" starts a search by position, and
    // LijstInlezen later reads the same text to know that the limit applies.
    connect(EditRange, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text != QLatin1String("1"))
            return;
        EditRangeTag = 1;
        CategorieInlezen();
    });
    CategorieInlezen();
}

void TFormVexaTips::SearchAt(const QString &location, const QString &shown)
{
    lblLocation->setText(location);
    Label4->setText(shown);
    Panel1->show();
    // Must come last, since the text change runs the whole search before setText returns, and that
    // search reads lblLocation.
    EditRange->setText(QStringLiteral("1"));
}

// Fills the combo box with sorted display names and ComboBox2 with display name, separator and
// kind. A kind without a translation is shown under its own name.
void TFormVexaTips::CategorieInlezen()
{
    ComboBox1->clear();
    ComboBox2.clear();
    QStringList names;
    for (const QString &kind : ReadTipKinds(TipFileLines(PadDocCaption + QStringLiteral("Tip/read.txt")))) {
        const QString display = GetText(QStringLiteral("Strings"), kind, kind);
        names << display;
        ComboBox2 << display + kTipSeparator + kind;
    }
    names.sort(Qt::CaseInsensitive);
    ComboBox1->addItems(names);
    // Setting the index in code does not emit activated, so the list is loaded by a direct call.
    // Without kinds the index is -1, and the lookup of item 0 gives an empty name and thus an
    // empty list.
    ComboBox1->setCurrentIndex(names.isEmpty() ? -1 : 0);
    LijstInlezen(0);
}

void TFormVexaTips::LijstInlezen(int index)
{
    ButtonBook->setEnabled(false);
    ButtonInfo->setEnabled(false);
    ScrollBar1->setEnabled(false);
    ListBox1->clear();
    ListBox2.clear();
    const QString display = ComboBox1->itemText(index);
    QString kind;
    for (const QString &entry : ComboBox2)
        if (!display.isEmpty() && entry.contains(display + kTipSeparator)) {
            kind = entry.mid(entry.indexOf(kTipSeparator) + kTipSeparator.size());
            break;
        }
    // Stays empty in normal use, and ReadKindTips then gets no position to measure from.
    std::optional<TLocationReading> at;
    if (EditRange->text() == QLatin1String("1")) {
        // A position that cannot be read leaves nothing in range.
        at = ReadTipPosition(lblLocation->text());
        if (!at)
            at = TLocationReading{900 * 10000, 0, 1};
    }
    if (!kind.isEmpty())
        for (const TipRecord &tip : ReadKindTips(PadDocCaption + QStringLiteral("Tip/") + kind, at)) {
            ListBox1->addItem(tip.name);
            ListBox2 << TipRecordText(tip);
        }
    // During a position search an empty kind hands over to the next one. With three kinds and tips
    // only in the third, the calls go from index 0 to 1 to 2 and stop there.
    if (ListBox1->count() == 0 && EditRangeTag == 1) {
        if (index + 1 < ComboBox1->count()) {
            ComboBox1->setCurrentIndex(index + 1);
            LijstInlezen(index + 1);
        } else {
            // Cleared before going back to the first kind; otherwise that kind, empty as well,
            // would start the round again without end.
            EditRangeTag = 0;
            ComboBox1->setCurrentIndex(0);
            LijstInlezen(0);
        }
    }
    // The search is over once a list is settled. If the user later picks an empty kind, the list
    // simply stays empty, while the limit by position remains.
    EditRangeTag = 0;
}

// The current item counts only if it is also selected. On false the caller's record is left
// untouched.
bool TFormVexaTips::SelectedTip(TipRecord *tip) const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return false;
    for (const QString &record : ListBox2)
        if (record.left(record.indexOf(kTipSeparator)) == item->text()) {
            *tip = ParseTipRecordText(record);
            return true;
        }
    return false;
}

// Both buttons go off first, so every early return leaves them disabled. Only a click in the list
// beeps when no tip is selected; a move of the zoom bar stays silent.
void TFormVexaTips::ChooseTip(bool fromList)
{
    ButtonBook->setEnabled(false);
    ButtonInfo->setEnabled(false);
    if (!state_.PageControl1.Visible)
        return;
    TipRecord tip;
    if (!SelectedTip(&tip)) {
        if (fromList) {
            QApplication::beep();
            ListBox1->setFocus();
        }
        return;
    }
    ScrollBar1->setEnabled(true);
    // Position, name and zoom travel to the page in one string joined by underscores, with the
    // zoom taken from the scroll bar by way of TipZoom.
    services_.MapPage->SetPageField(state_.CurrentFormMaps, QStringLiteral("thisaction"),
                                    QStringLiteral("showVexaTip_") + tip.position + u'_' + tip.name + u'_' +
                                        QString::number(TipZoom(ScrollBar1->value())));
    ButtonInfo->setEnabled(IsWebLink(tip.infoLink));
    ButtonBook->setEnabled(IsWebLink(tip.bookLink));
}

// Stores the value at each change and sends the selected tip again, so the map follows the bar
// while it moves.
void TFormVexaTips::ScrollBar1Change()
{
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("TipScrollBar"),
                         QString::number(ScrollBar1->value()));
    ChooseTip(false);
}

// A missing selection beeps, whereas a link that is not a web address is passed over in silence
// when onlyWeb is set, as it is in the three handlers below.
void TFormVexaTips::OpenLink(bool booking, bool onlyWeb)
{
    TipRecord tip;
    if (!SelectedTip(&tip)) {
        QApplication::beep();
        ListBox1->setFocus();
        return;
    }
    const QString link = booking ? tip.bookLink : tip.infoLink;
    if (onlyWeb && !IsWebLink(link))
        return;
    services_.MainWindow->OpenWebAddress(link);
}

void TFormVexaTips::BookClick()
{
    OpenLink(true, true);
}

void TFormVexaTips::InfoClick()
{
    OpenLink(false, true);
}

// Makes the same call as BookClick. ChooseTip keeps "Book..." off while PageControl1 is not
// visible, but OpenLink does not look at that, so a double click opens the link then too.
void TFormVexaTips::ListBox1DblClick()
{
    // Also while "Book..." is disabled, but only a web address.
    OpenLink(true, true);
}

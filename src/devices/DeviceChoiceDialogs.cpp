/*
 * Asks the user to pick a navigator or a map and leaves the answer in the shared main-window
 * state. The caller fills the list boxes between construction and ShowModal. In the navigator
 * dialog the chosen row also selects the hidden line at the same index, and DeviceLineChoice turns
 * the pair into a device token. That dialog refuses to close without a choice while it has lines;
 * the map dialog may be left at any time with an empty answer.
 */
#include "DeviceChoiceDialogs.h"

#include "FormVexaState.h"

#include "DeviceKinds.h"
#include "Dialogs.h"
#include "Language.h"
#include "ListWidths.h"
#include "Settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QChar kNoBreakSpace(0x00A0);

} // namespace

QString DeviceLineChoice(const QString &line, const QString &hiddenLine, const QString &rememFriendlyName)
{
    // The tests below run from general to special and a later match replaces an earlier one, so
    // their order matters. A line that matches none keeps its first two characters, such as "E:".
    QString choice = line.left(2);
    if (choice == u"PD")
        choice = DeviceToken(DeviceKind::Handheld);
    if (choice == u"WP") {
        choice = hiddenLine;
        const QString card = QStringLiteral("[CARD]");
        // The suffix is noted before it is cut, so that the setting is stored under the bare
        // identifier: "ABC[CARD]" writes "1" under "ABC" and gives "ABC".
        const bool onCard = choice.endsWith(card);
        if (onCard)
            choice.chop(card.size());
        WriteMyProfileString(QStringLiteral("WPD_SD"), choice, onCard ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (line.endsWith(kNoBreakSpace))
        choice = DeviceToken(DeviceKind::Network);
    // Two trailing no-break spaces also pass the single-space test above, so this one must come
    // after it.
    if (line.endsWith(QString(2, kNoBreakSpace)))
        choice = DeviceToken(DeviceKind::CloudAccount);
    // Without the empty check an empty line would match a name that was never set.
    if (!rememFriendlyName.isEmpty() && line == rememFriendlyName)
        choice = DeviceToken(DeviceKind::MotorcycleNavigator);
    if (line == u"Rider > 40")
        choice = DeviceToken(DeviceKind::MotorcycleNavigator);
    // The word "Device" is translated here, so the line must have been made with the same language
    // active to be recognised.
    if (line == GetText(QStringLiteral("Strings"), QStringLiteral("S103"), QStringLiteral("Device"), true) +
                    QStringLiteral(" (Android)"))
        choice = DeviceToken(DeviceKind::PhoneApp);
    return choice;
}

TFormTTSelect::TFormTTSelect(FormVexaState &state, const QString &rememFriendlyName, QWidget *parent)
    : QDialog(parent), state_(state), rememFriendlyName_(rememFriendlyName)
{
    setObjectName(QStringLiteral("FormTTSelect"));
    setWindowTitle(QStringLiteral("TomTom"));
    resize(242, 145);
    auto *layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    // Rows of both lists belong together by index: sorting, inserting or removing in one alone
    // would pair a line with the wrong device.
    ListBox2->hide();
    Button1 = new QPushButton(QStringLiteral("TomTom"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    layout->addWidget(ListBox1);
    layout->addWidget(ListBox2);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
}

void TFormTTSelect::ShowModal()
{
    // A drive line names its folder: the window is as wide as its longest line.
    WidenToLongestLine(ListBox1);
    CurrentDialogSeam()->execModal(this, objectName());
}

void TFormTTSelect::Button1Click()
{
    const int row = ListBox1->currentRow();
    // A current row need not be selected; without a selected line the click does nothing and the
    // dialog stays.
    if (row < 0 || !ListBox1->item(row)->isSelected())
        return;
    // The hidden list may be shorter than the visible one; the missing line is then read as empty.
    const QString hidden = row < ListBox2->count() ? ListBox2->item(row)->text() : QString();
    state_.SelDezeTomTomGarmin = DeviceLineChoice(ListBox1->item(row)->text(), hidden, rememFriendlyName_);
    // mayClose reads this mark, so it is set before the dialog ends.
    Tag = 1;
    accept();
    // Asked while the main window was hidden (at start-up): it shows now.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"FormVexa" && !window->isVisible())
            window->show();
    }
}

// Until a line is chosen the dialog stays; one without any line has nothing
// to choose and may be left.
bool TFormTTSelect::mayClose() const
{
    return Tag == 1 || ListBox1->count() == 0;
}

void TFormTTSelect::closeEvent(QCloseEvent *event)
{
    // The window's close button arrives here, while Escape calls reject directly, so both need the
    // same test.
    if (mayClose())
        event->accept();
    else
        event->ignore();
}

void TFormTTSelect::reject()
{
    if (mayClose())
        QDialog::reject();
}

TFormMapSelect::TFormMapSelect(FormVexaState &state, QWidget *parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FormMapSelect"));
    resize(325, 187);
    const QString map = GetText(QStringLiteral("Forms"), QStringLiteral("FormTIMMap"), QStringLiteral("Map"));
    setWindowTitle(map);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(u'&' + map + u':', this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Label1->setBuddy(ListBox1);
    Button1 = new QPushButton(GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button1"), QStringLiteral("OK")),
                              this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    // Clears an earlier answer at once, so leaving the dialog without the button gives an empty
    // result and not the last map.
    state_.MyMapResult.clear();
}

void TFormMapSelect::ShowModal()
{
    CurrentDialogSeam()->execModal(this, objectName());
}

void TFormMapSelect::Button1Click()
{
    QListWidgetItem *item = ListBox1->currentItem();
    // Unlike the navigator dialog, this one also closes without a selected line, and the answer is
    // then empty.
    state_.MyMapResult = item && item->isSelected() ? item->text() : QString();
    accept();
}

/*
 * Builds a dialog that lists instruction videos for one language and opens the chosen one in the
 * web browser. A click on a language button, or the constructor at opening, leads to
 * ChooseLanguage, which refills the visible titles and the hidden addresses from the index.
 * Button1Click then uses the selected row of the titles to look up the address, so both lists must
 * be filled and cleared together. The Watch button, a double click and Enter in the list all end
 * in Button1Click.
 */
#include "FormVideoInstructions.h"

#include "Services.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "Settings.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

QLabel *Text(QWidget *parent, const char *name, const char *text)
{
    auto *label = new QLabel(QLatin1String(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TFormVideoInstructions::TFormVideoInstructions(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormVideoInstructions"));
    setWindowTitle(QStringLiteral("Instruction Videos"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text(this, "Label1", "I found some old instruction videos."));
    layout->addWidget(Text(this, "Label2", "They were once made with an older version of Vexa."));
    layout->addWidget(Text(this, "Label3", "As a result, not everything works the same way as in the videos."));
    layout->addWidget(Text(this, "Label4", "But in many ways the videos may be useful to you."));
    QLabel *select = Text(this, "Label5", "&Select a video and click 'Watch':");
    layout->addWidget(select);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The label's "&S" is a keyboard shortcut that needs a buddy: it moves the focus to the list.
    select->setBuddy(ListBox1);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(Text(this, "Label6", "Video language:"));
    auto *languages = new QHBoxLayout;
    const auto radio = [this, languages](const char *name, const char *caption) {
        auto *button = new QRadioButton(QLatin1String(caption), this);
        button->setObjectName(QLatin1String(name));
        languages->addWidget(button);
        return button;
    };
    RadioButton1 = radio("RadioButton1", "English");
    RadioButton2 = radio("RadioButton2", "German");
    RadioButton3 = radio("RadioButton3", "Dutch");
    languages->addStretch();
    layout->addLayout(languages);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("&Watch"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Close"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    resize(480, 420);

    connect(Button1, &QPushButton::clicked, this, &TFormVideoInstructions::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // The signal carries the clicked item, which the lambda drops, since Button1Click reads the
    // row from the list itself.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    const std::pair<QRadioButton *, const char *> choices[] = {
        {RadioButton1, "EN"}, {RadioButton2, "DE"}, {RadioButton3, "NL"}};
    // The clicked signal answers to the user alone. ChooseLanguage calls setChecked, which does
    // not emit clicked, so it cannot start itself again from here.
    for (const auto &[button, code] : choices)
        connect(button, &QRadioButton::clicked, this, [this, code = code] { ChooseLanguage(QLatin1String(code)); });

    FormInTaal(this, false);
    const QStringList opening = VideoLanguagesAtOpening(
        GetMyProfileString(QStringLiteral("Main"), QStringLiteral("VideoLanguage"), QString()),
        GetText(QStringLiteral("Main"), QStringLiteral("TTLang"), QStringLiteral("en-US")));
    // Each pass clears what the one before it loaded, so with several languages the last one stays
    // on screen.
    for (const QString &language : opening)
        ChooseLanguage(language);
}

// Checks the matching button, empties both lists and fills them from the language's index. When
// loading fails, the lists stay empty and the user gets a message.
void TFormVideoInstructions::ChooseLanguage(const QString &language)
{
    // A code other than "DE" or "NL" checks the English button, while the index is still requested
    // with the code as it was passed.
    QRadioButton *button = language == QLatin1String("DE")   ? RadioButton2
                           : language == QLatin1String("NL") ? RadioButton3
                                                             : RadioButton1;
    button->setChecked(true);
    ListBox1->clear();
    ListBox2.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QList<VideoEntry> entries;
    if (!LoadVideoIndex(state_, language, &entries)) {
        // The waiting cursor must go before the message box opens, as the box blocks until it is
        // answered. The guard is dismissed first, or it would restore the cursor a second time on
        // return.
        restore.dismiss();
        QApplication::restoreOverrideCursor();
        myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S82"),
                             QStringLiteral("Cannot download data from internet!")),
                     MsgBox::IconInformation);
        return;
    }
    for (const VideoEntry &entry : entries) {
        ListBox1->addItem(entry.title);
        ListBox2.append(entry.address);
    }
}

void TFormVideoInstructions::Button1Click()
{
    const int row = ListBox1->currentRow();
    // A list can have a current row that is not selected, so both are checked. With an empty list
    // the row is -1 and nothing opens.
    if (row < 0 || row >= ListBox2.size() || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected())
        return;
    OpenWebPage(services_, ListBox2.at(row));
}

void TFormVideoInstructions::keyPressEvent(QKeyEvent *event)
{
    // Enter in the list means Watch. It is handled here and not passed on, because QDialog would
    // answer it by pressing its default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ListBox1->hasFocus()) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

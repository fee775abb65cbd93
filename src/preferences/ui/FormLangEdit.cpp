/*
 * Edits language files one text at a time, with the current language's text beside it as a
 * read-only example. The example file is read once and gives entries_, through which ScrollBar1
 * pages: position n shows entries_[n - 1], and 0 means no entry. Picking a file or turning a page
 * first stores the text being left through GegevensOpslaan. That works only while ThisFile,
 * Sectie, Onderdeel and DezeActief still name the old entry, so they are changed after the save.
 * Opening the editor hides the main window, and closing it ends the program.
 */
#include "FormLangEdit.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "OsWrappers.h"
#include "PlainText.h"
#include "QtDialogSeam.h"
#include "Settings.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextCursor>
#include <QTimer>

namespace {

template <typename W>
W *EditorPart(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    // The test is made at compile time: widgets without a setText for strings, such as the list
    // and the scroll bar, go through the same template, and the call is left out for them.
    if constexpr (requires { w->setText(caption); }) {
        if (!caption.isEmpty())
            w->setText(caption);
    }
    return w;
}

QPlainTextEdit *EditorMemo(QWidget *parent, const char *name)
{
    auto *memo = EditorPart<QPlainTextEdit>(parent, name);
    // Without wrapping, a line break on the screen is one in the text. Tab moves on to the next
    // control instead of being typed into the translation.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(true);
    return memo;
}

QLabel *EditorRedLabel(QWidget *parent, const char *name, bool bold)
{
    auto *label = EditorPart<QLabel>(parent, name);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    // WindowText is the role a label draws its text in.
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The pager: a horizontal scroll bar whose keys go the way it reads, Right
// (as Down and Page Down) to the next text and Left (as Up and Page Up) to
// the one before. A scroll bar's own Left and Right go the other way, as its
// controls are inverted for the vertical keys.
class PagerScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
            // The step changes the value as a click on the bar does, so it reaches
            // ScrollBar1Change by the same signal. At either end of the range the value stays and
            // no signal comes.
            triggerAction(event->key() == Qt::Key_Right ? SliderSingleStepAdd : SliderSingleStepSub);
            event->accept();
            return;
        }
        QScrollBar::keyPressEvent(event);
    }
    // A scroll bar draws no focus of its own: the frame shows where the
    // keys go.
    void paintEvent(QPaintEvent *event) override
    {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
};

// The language file of the current language as it is spelt in the data
// folder (matched without regard to case).
QString EditorExampleFile()
{
    // With TaalBestand "dutch", a file listed as "Dutch.kxl" is found and its own spelling
    // returned. Without a match the wanted name is returned all the same, so callers have to test
    // whether the file exists.
    const QString wanted = TaalBestand + QStringLiteral(".kxl");
    for (const QString &file : LanguageFiles())
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            return PadDocCaption + file;
    return PadDocCaption + wanted;
}

} // namespace

TFormLangEdit::TFormLangEdit(FormVexaState &state, Services &services, QWidget *parent)
    : QWidget(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormLangEdit"));
    setWindowTitle(QStringLiteral("Edit Language"));
    resize(760, 560);

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    layout->addLayout(left, 1);
    auto *listLabel = EditorPart<QLabel>(this, "Label1", QStringLiteral("&Language files:"));
    ListBox1 = EditorPart<QListWidget>(this, "ListBox1");
    listLabel->setBuddy(ListBox1);
    left->addWidget(listLabel);
    left->addWidget(ListBox1, 1);
    Button1 = EditorPart<QPushButton>(this, "Button1", QStringLiteral("&Add new language file..."));
    left->addWidget(Button1);

    auto *right = new QVBoxLayout;
    layout->addLayout(right, 2);
    Label5 = PlainTextLabel(EditorRedLabel(this, "Label5", false)); // names the language file
    right->addWidget(Label5);
    auto *pageLabel = EditorPart<QLabel>(this, "Label2", QStringLiteral("&Page through strings:"));
    ScrollBar1 = EditorPart<PagerScrollBar>(this, "ScrollBar1");
    ScrollBar1->setOrientation(Qt::Horizontal);
    // The range stays empty until ListBox1Click has loaded a file and raises the maximum to the
    // number of entries.
    ScrollBar1->setRange(0, 0);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setEnabled(false);
    // The pager takes the focus (Alt+P, Tab) and pages with the arrow keys,
    // Page Up and Down, Home and End: a scroll bar takes no focus of its own,
    // and without it only the first text could be reached without a mouse.
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);
    pageLabel->setBuddy(ScrollBar1);
    right->addWidget(pageLabel);
    right->addWidget(ScrollBar1);
    right->addWidget(EditorPart<QLabel>(this, "Label3", QStringLiteral("Example in the current language:")));
    Memo1 = EditorMemo(this, "Memo1");
    Memo1->setReadOnly(true);
    // The example is only read: the focus goes on to the translation.
    Memo1->setFocusPolicy(Qt::NoFocus);
    right->addWidget(Memo1, 1);
    auto *translationLabel =
        EditorPart<QLabel>(this, "Label4", QStringLiteral("&Translation in the new language:"));
    Memo2 = EditorMemo(this, "Memo2");
    translationLabel->setBuddy(Memo2);
    right->addWidget(translationLabel);
    right->addWidget(Memo2, 1);
    GroupBox1 = EditorPart<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral(" Notes for the currently selected text "));
    auto *notes = new QVBoxLayout(GroupBox1);
    Label6 = EditorPart<QLabel>(GroupBox1, "Label6",
                               QStringLiteral("Keep every entry as short as its example, and leave codes such "
                                              "as %s, | and & where the example has them."));
    Label6->setWordWrap(true);
    // A note of the language file being edited.
    Label7 = PlainTextLabel(EditorRedLabel(GroupBox1, "Label7", true));
    notes->addWidget(Label6);
    notes->addWidget(Label7);
    right->addWidget(GroupBox1);
    auto *buttons = new QHBoxLayout;
    right->addLayout(buttons);
    Button2 = EditorPart<QPushButton>(this, "Button2",
                                     QStringLiteral("S&end currently selected and edited file to Vexa webmaster..."));
    Button2->setEnabled(false);
    Button3 = EditorPart<QPushButton>(this, "Button3", QStringLiteral("&Close"));
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button3);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);

    connect(Timer1, &QTimer::timeout, this, &TFormLangEdit::Timer1Timer);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFormLangEdit::ListBox1Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TFormLangEdit::ScrollBar1Change);
    connect(Memo2, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo2->toPlainText();
        if (text.size() <= kMaxTranslation)
            return;
        // Blocked because setPlainText would raise textChanged again and enter this handler a
        // second time. It also puts the cursor at the start, so the cursor is moved to the end,
        // where typing goes on. A text of exactly kMaxTranslation characters is left alone.
        const QSignalBlocker block(Memo2);
        Memo2->setPlainText(text.left(kMaxTranslation));
        Memo2->moveCursor(QTextCursor::End);
    });
    connect(Button1, &QPushButton::clicked, this, &TFormLangEdit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormLangEdit::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormLangEdit::Button3Click);

    // FormCreate.
    FormInTaal(this, false);
    // Kept for later as well: Button1Click copies this file to start a new language.
    currentFile_ = EditorExampleFile();
    QString error;
    // Only a file that exists but cannot be read is reported here. A missing one leaves the
    // example empty, and Button1Click explains it when a new language is asked for.
    if (QFileInfo::exists(currentFile_) && !ReadLanguageFile(currentFile_, &MemoVoorbeeld, &error))
        ReportNotSaved(currentFile_, error);
    // The pages come from the example and not from the edited file, so each language has the same
    // texts in the same order, and one that the translation lacks still gets its page.
    entries_ = LanguageEntries(MemoVoorbeeld);
    MemoNieuw.clear();
    // The timer fires only when the event loop runs again. By then ShowFormLangEdit has shown the
    // editor, and the main window can be hidden.
    Timer1->start();
    BestandenInlezen();
    Label5->setText(GetText(QStringLiteral("Strings"), QStringLiteral("S20"), QStringLiteral("Your current language is:")) +
                    u' ' + Taal + QStringLiteral(". ") +
                    GetText(QStringLiteral("Strings"), QStringLiteral("S21"),
                            QStringLiteral("This language is used as an example and cannot be edited.")));
    Label7->clear();
    DezeActief = 0;
}

// Two timers bear the same name here: the editor's own is stopped first, then the main window's is
// switched off by its name.
void TFormLangEdit::Timer1Timer()
{
    Timer1->stop();
    services_.MainWindow->SetTimerEnabled(QStringLiteral("Timer1"), false);
    if (auto *main = qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("FormVexa"))))
        main->hide();
}

// With DezeActief at 0 GegevensOpslaan does nothing. Without that, the next save would write the
// emptied memos over the entry shown last.
void TFormLangEdit::ShowNoEntry()
{
    DezeActief = 0;
    Memo1->clear();
    Memo2->clear();
}

// Lists the editable languages afresh and leaves no entry shown. Unsaved text is lost here, so
// Button1Click stores it before calling.
void TFormLangEdit::BestandenInlezen()
{
    // Without the blockers, clearing and filling would run ListBox1Click and ScrollBar1Change
    // while the rows and Languages do not yet match.
    const QSignalBlocker blockList(ListBox1);
    const QSignalBlocker blockPaging(ScrollBar1);
    ListBox1->clear();
    Languages = EditableLanguages();
    for (const EditableLanguage &language : Languages)
        ListBox1->addItem(language.displayName);
    // Only marks the row of the current language, if it is listed. As the signals are blocked, its
    // file is not loaded.
    for (int row = 0; row < Languages.size(); ++row)
        if (Languages[row].displayName.compare(Taal, Qt::CaseInsensitive) == 0)
            ListBox1->setCurrentRow(row);
    ShowNoEntry();
    ScrollBar1->setValue(0);
}

// Loads the file of the chosen row and shows its first text. Runs on a change of row and is called
// directly by Button1Click.
void TFormLangEdit::ListBox1Click()
{
    // Must come first, while ThisFile still names the file being left. A failure has been reported
    // by then and does not hold up the switch.
    GegevensOpslaan();
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= Languages.size())
        return;
    {
        // Going back to 0 in silence makes the setValue(1) below a real change. With the pager
        // already at 1 from the last file, no signal would come and the first text of the new file
        // would not appear.
        const QSignalBlocker block(ScrollBar1);
        ScrollBar1->setValue(0);
    }
    ShowNoEntry();
    // Each row keeps the file it was listed from: a shown name that differs
    // from its file's name still opens that file.
    ThisFile = Languages[row].path;
    QString error;
    MemoNieuw.clear();
    if (!ReadLanguageFile(ThisFile, &MemoNieuw, &error)) {
        ReportNotSaved(ThisFile, error);
        // An empty ThisFile turns GegevensOpslaan into a no-op, so nothing is written to a file
        // that could not be read.
        ThisFile.clear();
        Button2->setEnabled(false);
        ScrollBar1->setEnabled(false);
        return;
    }
    Button2->setEnabled(true);
    ScrollBar1->setEnabled(true);
    // Position 0 stays in the range as "no entry": 250 entries give 0 to 250, and 250 shows
    // entries_[249]. Without entries the maximum is 0, the 1 below is cut to 0 and the memos stay
    // empty.
    ScrollBar1->setMaximum(int(entries_.size()));
    ScrollBar1->setValue(1);
}

// Stores the text of the page being left, then shows the one at the new position.
void TFormLangEdit::ScrollBar1Change()
{
    // Needs the old Sectie and Onderdeel, which are overwritten further down.
    GegevensOpslaan();
    Label7->clear();
    const int n = ScrollBar1->value();
    // Home leads to position 0, which shows empty memos and no entry.
    if (n <= 0 || n > entries_.size()) {
        ShowNoEntry();
        return;
    }
    const LanguageEntry &entry = entries_[n - 1];
    Sectie = entry.section;
    Onderdeel = entry.key;
    // A note is written as a caption is: "&&" stands for one "&", which is
    // what a label without a hot key shows.
    Label7->setText(EntryNote(entry).replace(QLatin1String("&&"), QLatin1String("&")));
    Memo1->setPlainText(GetPrivateProfileStringUTF8(Sectie, Onderdeel, QString(), MemoVoorbeeld));
    // A key that the new language lacks gives the empty default, so a text not yet translated
    // shows as blank.
    Memo2->setPlainText(GetPrivateProfileStringUTF8(Sectie, Onderdeel, QString(), MemoNieuw));
    // Set last: only now do the memos and the key fields belong to entry n, and a save may write
    // them.
    DezeActief = n;
}

// Writes the shown translation to ThisFile. True also means that there was nothing to store; false
// comes only from a failed write, which has then been reported. Of the callers only closeEvent
// looks at the result.
bool TFormLangEdit::GegevensOpslaan()
{
    if (DezeActief == 0 || ThisFile.isEmpty())
        return true;
    // There is no test for a change: leaving a page hands its text to the writer even when nothing
    // was typed.
    const QString translation = StoredTranslation(Memo2->toPlainText(), Memo1->toPlainText());
    QString error;
    if (WritePrivateProfileStringUTF8(Sectie, Onderdeel, translation, MemoNieuw, ThisFile, &error))
        return true;
    ReportNotSaved(ThisFile, error);
    return false;
}

void TFormLangEdit::ReportNotSaved(const QString &path, const QString &reason)
{
    // Both values go into one arg call, so a "%2" that happens to stand in the path is not taken
    // for a placeholder.
    myMessageBox(QStringLiteral("The language file %1 could not be read or saved:\n%2").arg(path, reason),
                 MsgBox::IconError);
}

// Asks for a name until one is accepted or the user cancels, copies the current language's file to
// it, enters it in the list of languages and opens it for editing.
void TFormLangEdit::Button1Click()
{
    // Stored now because BestandenInlezen empties the memos later on.
    GegevensOpslaan();
    // A new language starts as a copy of the current one's file.
    if (!QFileInfo(currentFile_).isFile()) {
        myMessageBox(QStringLiteral("There is no language file of %1 (%2) to start a new language from. Vexa "
                                    "writes the English one into its data folder when it starts; choose English "
                                    "in the Preferences, start Vexa again and try once more.")
                         .arg(Taal, currentFile_),
                     MsgBox::IconWarning);
        return;
    }
    for (;;) {
        QString typed;
        if (!CurrentDialogSeam()->inputText(
                ApplicationTitle(),
                GetText(QStringLiteral("Messages"), QStringLiteral("M37"), QStringLiteral("Enter the new language name:")),
                &typed))
            return;
        const NewLanguageName name = CheckNewLanguageName(typed);
        // Inside the switch, continue goes on with the loop and asks again, while the break of the
        // Ok case leaves only the switch.
        switch (name.verdict) {
        case NewLanguageName::Empty:
            myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M11"),
                                 QStringLiteral("You cannot enter an empty name!")),
                         MsgBox::IconWarning);
            continue;
        case NewLanguageName::Current:
            myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M38"),
                                 QStringLiteral("This language already exists. It is the current language, which "
                                                "cannot be edited.")),
                         MsgBox::IconWarning);
            continue;
        case NewLanguageName::Invalid:
            myMessageBox(QStringLiteral("\"%1\" cannot be the name of a language file.").arg(typed.trimmed()),
                         MsgBox::IconWarning);
            continue;
        case NewLanguageName::Ok:
            break;
        }
        // The question comes only when the file exists. Any answer but Yes asks for another name
        // and leaves that file as it is.
        if (QFileInfo::exists(name.path) &&
            myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q7"),
                                 QStringLiteral("This file name already exists.__Do you want to replace the file?")),
                         MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
            continue;
        QString error;
        if (!CopyLanguageFile(currentFile_, name.path, &error)) {
            ReportNotSaved(name.path, error);
            return;
        }
        // A failure here is told but does not stop the work: the copy already exists.
        if (!AddToLanguageList(name.fileName, typed.trimmed()))
            ReportNotSaved(PadDocCaption + QStringLiteral("Languages.vxa"), QStringLiteral("it cannot be written"));
        // DezeActief is 0 after this. If the replaced file was the one being edited, the save in
        // ListBox1Click therefore does not write its old text into the fresh copy.
        BestandenInlezen();
        for (int row = 0; row < Languages.size(); ++row) {
            if (Languages[row].path != name.path)
                continue;
            {
                // The row may already be the current one, and then no signal would come. Blocking
                // the signal and calling ListBox1Click directly loads the file exactly once in
                // either case.
                const QSignalBlocker block(ListBox1);
                ListBox1->setCurrentRow(row);
            }
            ListBox1Click();
        }
        return;
    }
}

void TFormLangEdit::Button2Click()
{
    // The attachment is the file on the disk, so the last edit has to be written before the mail
    // is made.
    GegevensOpslaan();
    if (ThisFile.isEmpty() || !QFileInfo(ThisFile).isFile()) {
        myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M16"),
                             QStringLiteral("An error occurred creating your email.__Your email has been cancelled.")),
                     MsgBox::IconError);
        return;
    }
    const QListWidgetItem *item = ListBox1->currentItem();
    // The setting LanguageMailbox goes before the built-in address, which is only its default.
    const QString mailbox = GetMyProfileString(QStringLiteral("Main"), QStringLiteral("LanguageMailbox"), state_.MailToMe);
    const bool handedOver = services_.Online->SendEMail(
        this, {QStringLiteral("to=") + mailbox,
               QStringLiteral("subject=") +
                   GetText(QStringLiteral("Strings"), QStringLiteral("S27"), QStringLiteral("Vexa Language File")),
               QStringLiteral("body=") + LanguageMailBody(item ? item->text() : QString()),
               QStringLiteral("attachment0=") + ThisFile,
               QStringLiteral("attachment1=") + PadDocCaption + QStringLiteral("Languages.vxa")});
    if (!handedOver) { // a mail that did not leave is never passed over in silence
        QString text = GetText(QStringLiteral("Messages"), QStringLiteral("M16"),
                               QStringLiteral("An error occurred creating your email.__Your email has been cancelled."));
        // The reason is added only when the mail service gives one; otherwise the general message
        // stands alone.
        if (const QString reason = services_.Online->TakeMailFailure(); !reason.isEmpty())
            text += QStringLiteral("\r\n\r\n") + reason;
        myMessageBox(text, MsgBox::IconError);
    }
}

void TFormLangEdit::Button3Click()
{
    // Goes through closeEvent, so this button saves and asks just as the window's own close button
    // does.
    close();
}

void TFormLangEdit::closeEvent(QCloseEvent *event)
{
    // The question is asked only when saving failed. Any answer but Yes keeps the editor open with
    // the text still in Memo2, so that it can be saved again or copied elsewhere.
    if (!GegevensOpslaan() &&
        myMessageBox(QStringLiteral("Close the editor without saving the last change?"),
                     MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes) {
        event->ignore();
        return;
    }
    event->accept();
    // Reached only once the close is certain: the main window is hidden by now, so the program
    // ends with the editor.
    MyTerminate();
}

// The language-file editor offscreen over a data folder with two language
// files written by the test: paging, storing, a new language, the mail (a
// recording xdg-email on PATH) and the end of the program when it closes.
#include "PreferencesServices.h"
#include "ui/FormLangEdit.h"

#include "HelpAndOnlineServices.h"

#include "FormVexaState.h"
#include "FoundationLink.h"
#include "Services.h"

#include "AppGlobals.h"
#include "TestFiles.h"
#include "Language.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The three UTF-8 byte-order-mark bytes stand before both language files. The saved Dutch file is
// compared byte for byte with this prefix, so the editor has to keep the mark when it writes.
const QByteArray kBom("\xEF\xBB\xBF");

// Four entries give the pager the positions 1 to 4: Title, S1, S2 and S3. In a stored text "__" is
// a line break and a "_" at either end is a framing blank, so S2 is shown as two lines and S3 as "
// framed ".
const QByteArray kEnglish = kBom + "[Main]\r\nTitle=Route planner\r\n\r\n[Strings]\r\nS1=One line\r\n"
                                   "S2=First__Second\r\nS3=_framed_\r\n";
// S2 stands before S1 here, and S3 and the [Main] section are absent. That lets the tests show
// that paging follows the English order while a save keeps the order of the Dutch file and appends
// what it lacked.
const QByteArray kDutch = kBom + "[Strings]\r\nS2=Eerste__Tweede\r\nS1=Een regel\r\n";

class FormLangEditTest : public ::testing::Test
{
protected:
    // Runs before the body of each test. The settings file is removed so that nothing stored by an
    // earlier test is read back, and both language files are written before an editor can list
    // them.
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        // The data folder is kept with its closing slash because file names are appended straight
        // to it.
        PadDocCaption = folder.path() + "/";
        Taal = "English";
        TaalBestand = "English";
        WriteBytes(folder.filePath("English.kxl"), kEnglish);
        WriteBytes(folder.filePath("Nederlands.kxl"), kDutch);
        // Ownership moves into the services here. The object itself stays where it is on the heap,
        // so the reference `preferences`, bound before the move, remains valid for the test.
        services.Preferences.replace(std::move(owned));
    }
    void TearDown() override { PadDocCaption.clear(); }

    TFormLangEdit &Editor()
    {
        // The editor is created by the service, not by the test, so the tests reach the same
        // window that the program would open. It must be shown first, because LangEditor() is
        // dereferenced without a check.
        preferences.ShowFormLangEdit();
        return *preferences.LangEditor();
    }
    // Opens the Dutch file (the only one listed).
    TFormLangEdit &Dutch()
    {
        TFormLangEdit &editor = Editor();
        // Choosing the row is what opens the file: the pager is enabled and goes to entry 1.
        // Before that there is no current entry and both text boxes are empty.
        editor.ListBox1->setCurrentRow(0);
        return editor;
    }
    QString Path(const char *name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    // The order of these members matters. `state` and `services` are handed by reference to the
    // objects below them, and members are destroyed from the bottom up, so both outlive `link` and
    // whatever `owned` still holds.
    FormVexaState state;
    Services services;
    FoundationLink link{services};
    std::unique_ptr<PreferencesServices> owned = std::make_unique<PreferencesServices>(state, services);
    PreferencesServices &preferences = *owned;
    ScriptedDialogs dialogs;
};

TEST_F(FormLangEditTest, EntriesFollowTheCurrentLanguageFile)
{
    // The timer is switched on first, so that finding it off after Timer1Timer() proves that the
    // editor stopped it.
    services.MainWindow->SetTimerEnabled("Timer1", true);
    TFormLangEdit &editor = Editor();
    EXPECT_FALSE(editor.ScrollBar1->isEnabled());
    EXPECT_FALSE(editor.Button2->isEnabled());
    EXPECT_TRUE(editor.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(editor.Label5->text().contains("English"));
    editor.Timer1Timer();
    EXPECT_FALSE(services.MainWindow->TimerEnabled("Timer1")) << "the housekeeping timer stops";

    ASSERT_EQ(editor.ListBox1->count(), 1) << "the current language is not listed";
    EXPECT_EQ(editor.ListBox1->item(0)->text(), "Nederlands");
    editor.ListBox1->setCurrentRow(0);
    EXPECT_TRUE(editor.ScrollBar1->isEnabled());
    // The maximum is the number of entries in the English file, 1 for [Main] and 3 for [Strings].
    // Position 0 is left over for "no entry".
    EXPECT_EQ(editor.ScrollBar1->maximum(), 4);
    EXPECT_EQ(editor.ScrollBar1->value(), 1);
    EXPECT_EQ(editor.Memo1->toPlainText(), "Route planner");
    // The Dutch file has no Title, so the translation box is empty and does not repeat the English
    // text.
    EXPECT_EQ(editor.Memo2->toPlainText(), "");
    // Position 3 is the third entry of the English file, S2, although S2 comes first in the Dutch
    // file. The two texts are therefore paired by section and key and not by their place in the
    // file.
    editor.ScrollBar1->setValue(3);
    EXPECT_EQ(editor.Memo1->toPlainText(), "First\nSecond");
    EXPECT_EQ(editor.Memo2->toPlainText(), "Eerste\nTweede");
    EXPECT_EQ(editor.Sectie, "Strings");
    EXPECT_EQ(editor.Onderdeel, "S2");
}

// Every text is reached with the keys: the pager takes the focus with its
// label's Alt+P (and with Tab); Right and Page Down go to the next text,
// Left and Page Up to the one before, End to the last and Home to none; Tab
// goes on to the translation and Shift+Tab back.
TEST_F(FormLangEditTest, ThePagerIsUsedWithTheKeys)
{
    TFormLangEdit &editor = Dutch();
    editor.show();
    editor.activateWindow();
    // Key focus exists only in an active window. Without this wait QApplication::focusWidget()
    // could still be null when the first key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor, 30000));
    editor.ListBox1->setFocus();
    // The receiver is looked up again at each call, so a key goes to the widget on which the
    // previous one left the focus, as with a real keyboard.
    const auto key = [](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    };
    key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor.ScrollBar1);
    // Opening the file left the pager at 1, so one step to the right shows entry 2, S1.
    key(Qt::Key_Right);
    EXPECT_EQ(editor.Memo1->toPlainText(), "One line");
    key(Qt::Key_End);
    EXPECT_EQ(editor.Memo1->toPlainText(), " framed ");
    key(Qt::Key_Left);
    EXPECT_EQ(editor.Memo1->toPlainText(), "First\nSecond");
    key(Qt::Key_PageUp);
    EXPECT_EQ(editor.Memo1->toPlainText(), "One line");
    key(Qt::Key_PageDown);
    EXPECT_EQ(editor.Memo1->toPlainText(), "First\nSecond");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.Memo2);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor.ScrollBar1);
    key(Qt::Key_Home);
    EXPECT_EQ(editor.ScrollBar1->value(), editor.ScrollBar1->minimum());
    // From the list, Tab passes the button and reaches the pager.
    editor.ListBox1->setFocus();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor.ScrollBar1);
}

// A translation takes over the layout marks of its English example. "One line" has none, so the
// typed line break is stored as a blank; "First__Second" allows a break, stored as "__";
// "_framed_" keeps the outer blanks, stored as "_".
TEST_F(FormLangEditTest, TranslationsAreStoredInTheFormOfTheirExampleAtEveryStep)
{
    TFormLangEdit &editor = Dutch();
    editor.ScrollBar1->setValue(2);
    editor.Memo2->setPlainText("Een\nregel");
    editor.ScrollBar1->setValue(3);
    editor.Memo2->setPlainText("Eerste\nTweede!");
    editor.ScrollBar1->setValue(4);
    editor.Memo2->setPlainText(" omlijst ");
    // Leaving an entry is what stores it, so the pager has to move once more after the last text
    // was typed. Position 0 does this without opening another entry.
    editor.ScrollBar1->setValue(0);
    const QByteArray saved = ReadBytes(Path("Nederlands.kxl"));
    // S1 and S2 keep their places, S3 is added at the end of its section, and [Main] follows as a
    // new section. Title was visited when the file was opened and is written with an empty value.
    EXPECT_EQ(saved, kBom + "[Strings]\r\nS2=Eerste__Tweede!\r\nS1=Een regel\r\nS3=_omlijst_\r\n\r\n"
                            "[Main]\r\nTitle=\r\n");
    editor.ScrollBar1->setValue(4);
    EXPECT_EQ(editor.Memo2->toPlainText(), " omlijst ") << "framing blanks survive";
}

TEST_F(FormLangEditTest, AFailedSaveIsToldAndTheTextIsKeptForTheNextTry)
{
    TFormLangEdit &editor = Dutch();
    editor.ScrollBar1->setValue(2);
    editor.Memo2->setPlainText("Bewaard");
    ASSERT_TRUE(QFile::remove(Path("Nederlands.kxl")));
    // A folder with the name of the file makes the write fail whatever rights the test runs with.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Nederlands.kxl"));
    dialogs.expectMessage("Nederlands.kxl", MsgBox::IdOk);
    editor.ScrollBar1->setValue(3);
    ASSERT_TRUE(dialogs.allConsumed());
    ASSERT_TRUE(QDir(folder.path()).rmdir("Nederlands.kxl"));
    // By now neither the file nor the folder exists. Finding S1 afterwards means that the editor
    // wrote its text from memory and had not dropped it with the failed save.
    editor.ScrollBar1->setValue(4);
    EXPECT_TRUE(ReadBytes(Path("Nederlands.kxl")).contains("S1=Bewaard\r\n"));
}

TEST_F(FormLangEditTest, ANameInTheListUnlikeItsFileOpensThatFile)
{
    // The list entry differs from the file name in its case and in the name to show. The entry has
    // to be matched with Nederlands.kxl regardless of case, and ThisFile must carry the spelling
    // found on disk.
    ASSERT_TRUE(AddToLanguageList("nederlands", "Dutch (NL)"));
    TFormLangEdit &editor = Editor();
    ASSERT_EQ(editor.ListBox1->count(), 1);
    EXPECT_EQ(editor.ListBox1->item(0)->text(), "Dutch (NL)");
    editor.ListBox1->setCurrentRow(0);
    EXPECT_EQ(editor.ThisFile, Path("Nederlands.kxl"));
    editor.ScrollBar1->setValue(2);
    EXPECT_EQ(editor.Memo2->toPlainText(), "Een regel");
}

TEST_F(FormLangEditTest, ANewLanguageIsACopyOfTheCurrentOneAfterItsQuestions)
{
    // Under this mask a plainly created file would get the mode 0644. Finding 0600 below therefore
    // shows that the program sets the mode itself.
    const UmaskScope umask(022);
    TFormLangEdit &editor = Editor();
    // The dialogs are answered in this order, and after each refusal the name is asked again: the
    // current language in another case, blanks alone, and an existing file that is not to be
    // replaced. The last name is trimmed, and its file is named without the cedilla.
    dialogs.expectInput("english")
        .expectMessage("It is the current language", MsgBox::IdOk)
        .expectInput("  ")
        .expectMessage("empty name", MsgBox::IdOk)
        .expectInput("Nederlands")
        .expectMessage("This file name already exists", MsgBox::IdNo)
        .expectInput(" Fran\u00e7ais ");
    editor.Button1->click();
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(ReadBytes(Path("Nederlands.kxl")), kDutch) << "No keeps the file";
    EXPECT_EQ(ReadBytes(Path("Francais.kxl")), kEnglish);
    EXPECT_EQ(FileMode(Path("Francais.kxl")), 0600) << "the program's own file, as the others of its folder";
    // The language list is read as Latin-1, unlike the language files. It ties the plain file name
    // to the name with its accent.
    EXPECT_TRUE(QString::fromLatin1(ReadBytes(Path("Languages.vxa"))).contains("Francais=Fran\u00e7ais"));
    ASSERT_NE(editor.ListBox1->currentItem(), nullptr);
    EXPECT_EQ(editor.ListBox1->currentItem()->text(), "Fran\u00e7ais");
    EXPECT_EQ(editor.ThisFile, Path("Francais.kxl"));
    EXPECT_EQ(editor.Memo2->toPlainText(), "Route planner") << "the new file opens at its first entry";

    // Cancel ends the command without a file.
    dialogs.expectInput("", false);
    editor.Button1->click();
    // English, Nederlands and Francais make three; the cancelled question added no fourth.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.kxl"}).size(), 3);
}

// A fresh profile: the data folder holds only what the start-up copies from
// the installation's shared folder, the English language file among it.
TEST_F(FormLangEditTest, AFreshProfileAddsALanguageFromEnglishAndEditsIt)
{
    // QFile::copy does not overwrite, so the fixture's English file has to go before the installed
    // one can take its place.
    for (const char *name : {"English.kxl", "Nederlands.kxl"})
        QFile::remove(Path(name));
    ASSERT_TRUE(QFile::copy(QDir(VEXA_SHARE_DIR).filePath("English.kxl"), Path("English.kxl")));
    TFormLangEdit &editor = Editor();
    EXPECT_EQ(editor.ListBox1->count(), 0) << "English itself is not edited";
    dialogs.expectInput("Nederlands");
    editor.Button1->click();
    ASSERT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(ReadBytes(Path("Nederlands.kxl")), ReadBytes(Path("English.kxl")));
    ASSERT_NE(editor.ListBox1->currentItem(), nullptr);
    EXPECT_EQ(editor.ListBox1->currentItem()->text(), "Nederlands");
    EXPECT_GT(editor.ScrollBar1->maximum(), 100) << "the program's texts to translate";

    // The English text of "OK" in the list question, translated.
    int entry = 1;
    // There is no search in the editor, so the test pages on until Sectie and Onderdeel name the
    // wanted entry. Each step also stores the entry it leaves, here with its unchanged English
    // text.
    for (; entry <= editor.ScrollBar1->maximum(); ++entry) {
        editor.ScrollBar1->setValue(entry);
        if (editor.Sectie == "FormLijstVraag" && editor.Onderdeel == "Button2")
            break;
    }
    ASSERT_EQ(editor.Memo1->toPlainText(), "Cancel");
    editor.Memo2->setPlainText("Annuleren");
    editor.ScrollBar1->setValue(0);
    // The saved file takes effect only when it is loaded. Both names are set first, and
    // ActivateLanguage then reads the file that the editor has just written.
    Taal = TaalBestand = "Nederlands";
    ActivateLanguage("Nederlands");
    EXPECT_EQ(GetText("FormLijstVraag", "Button2", "Cancel"), "Annuleren");
    EXPECT_EQ(GetText("FormLijstVraag", "Button1", "OK"), "OK");

    // Without the English file the editor says why it cannot add a language.
    Taal = TaalBestand = "English";
    QFile::remove(Path("English.kxl"));
    dialogs.expectMessage("There is no language file of", MsgBox::IdOk);
    editor.Button1->click();
    EXPECT_TRUE(dialogs.allConsumed());
}

// A recording xdg-email first on PATH: it writes its arguments NUL-separated.
// The note beside a text with a hot key, from the English file the build
// makes: its quotes as quotes, and the "&" a translator types shown once.
TEST_F(FormLangEditTest, TheHotKeyNoteShowsRealQuotesAroundOneAmpersand)
{
    QFile::remove(Path("English.kxl"));
    ASSERT_TRUE(QFile::copy(QDir(VEXA_SHARE_DIR).filePath("English.kxl"), Path("English.kxl")));
    ActivateLanguage("English"); // as the start-up does
    TFormLangEdit &editor = Dutch();
    int entry = 1;
    for (; entry <= editor.ScrollBar1->maximum(); ++entry) {
        editor.ScrollBar1->setValue(entry);
        const QString example = editor.Memo1->toPlainText();
        // A single "&" marks a hot key, while "&&" is how Qt writes a plain ampersand. Texts with
        // the doubled form are passed over for that reason.
        if (example.contains(u'&') && !example.contains(QLatin1String("&&")))
            break;
    }
    ASSERT_LE(entry, editor.ScrollBar1->maximum()) << "a text with a hot key";
    EXPECT_EQ(editor.Label7->text(), QString::fromUtf8("Use \u2018&\u2019 to assign a hotkey."));
    // The loaded texts are global and the fixture's TearDown does not clear them, so the test
    // empties them itself.
    myLanguageContent.clear();
}

TEST_F(FormLangEditTest, TheMailCarriesTheFileAndTheLanguageList)
{
    auto online = std::make_unique<HelpAndOnlineServices>(state, services);
    services.Online.replace(std::move(online));
    ASSERT_TRUE(QDir(folder.path()).mkdir("bin"));
    // The NUL after each argument keeps the mail's body, which contains line breaks, recognisable
    // as one argument.
    WriteBytes(Path("bin/xdg-email"), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$VEXA_TEST_ARGV\"\n");
    QFile(Path("bin/xdg-email")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The test's folder is searched first, so its script is found before an installed xdg-email.
    // The rest of PATH stays for the commands that need it.
    qputenv("PATH", (folder.path() + "/bin:").toUtf8() + path);
    qputenv("VEXA_TEST_ARGV", Path("argv").toUtf8());
    WriteMyProfileString("Email", "Program", "1");
    WriteMyProfileString("Email", "ProgramSeconds", "5");
    state.MailToMe = "languages@vexa.example";
    // This entry gives the language list some content; its file, Languages.vxa, is the second
    // attachment expected below.
    ASSERT_TRUE(AddToLanguageList("Nederlands", "Nederlands"));

    TFormLangEdit &editor = Dutch();
    editor.Button2->click();
    QStringList arguments = QString::fromUtf8(ReadBytes(Path("argv"))).split(QChar(0));
    // The last argument ends with a NUL too, so the split leaves an empty text behind it: "a",
    // NUL, "b", NUL gives "a", "b" and "".
    arguments.removeLast();
    // A mail program that fails is told, not passed over.
    WriteBytes(Path("bin/xdg-email"), "#!/bin/sh\nexit 3\n");
    dialogs.expectMessage("Your email has been cancelled", MsgBox::IdOk);
    editor.Button2->click();
    qputenv("PATH", path);
    // The built-in sender without a mail server: one message, which says why.
    WriteMyProfileString("Email", "Program", "4");
    QString shown;
    // The expected text is just a part of the message, so the answer is given by a function that
    // also keeps the whole message for the check of its reason.
    dialogs.expectMessage("Your email has been cancelled", [&] {
        shown = dialogs.messagesShown().last();
        return int(MsgBox::IdOk);
    });
    editor.Button2->click();
    EXPECT_TRUE(shown.contains("the e-mail preferences name no mail server")) << shown.toStdString();
    EXPECT_EQ(arguments, (QStringList{"--utf8", "--subject", "Vexa Language File", "--body",
                                      "You have been sent a Vexa Language File.\r\n\r\nThe language of this "
                                      "file is: Nederlands.",
                                      "--attach", Path("Nederlands.kxl"), "--attach", Path("Languages.vxa"),
                                      "languages@vexa.example"}));

    // Without the file there is nothing to send.
    ASSERT_TRUE(QFile::remove(Path("Nederlands.kxl")));
    // The folder in place of the file makes reading fail. Two messages must follow in this order:
    // first the reason, then the cancelled mail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Nederlands.kxl"));
    dialogs.expectMessage("could not be read or saved", MsgBox::IdOk)
        .expectMessage("Your email has been cancelled", MsgBox::IdOk);
    editor.Button2->click();
}

TEST_F(FormLangEditTest, ClosingSavesAndEndsTheEventLoop)
{
    TFormLangEdit &editor = Dutch();
    editor.ScrollBar1->setValue(2);
    editor.Memo2->setPlainText("Tot ziens");
    QPointer<TFormLangEdit> window(&editor);
    // The click is queued before the event loop starts and is delivered inside it. Clicked
    // directly, the button would ask to end a loop that is not running yet, and exec() below would
    // not return.
    QTimer::singleShot(0, &editor, [&editor] { editor.Button3->click(); });
    QApplication::exec(); // returns when the editor ends the program
    EXPECT_TRUE(ReadBytes(Path("Nederlands.kxl")).contains("S1=Tot ziens\r\n"));
    // A deferred delete that is still waiting when the loop ends is not carried out by itself.
    // Sending these events by hand lets the QPointer show that the window really went away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace

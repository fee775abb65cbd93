// The language-file editor's reader and writer on whole-text buffers, the
// entries and notes of the current language, the stored form of a
// translation, the files it lists and the name of a new one.
#include "LanguageFileText.h"

#include "AppGlobals.h"
#include "TestFiles.h"
#include "Language.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

TEST(LanguageFileText, TheReaderFindsSectionAndKeyWithoutRegardToCase)
{
    const struct
    {
        const char *buffer, *section, *key, *expected;
    } cases[] = {
        {"[Main]\r\nTitle=A__B_c\r\n", "MAIN", "title", "A\nB c"},
        {"[Main]\r\nTitle=\r\n", "Main", "Title", ""},
        {"[Main]\r\nTitle=x\r\n", "Main", "Other", "<default>"},
        {"  \r\n", "Main", "Title", "<default>"},
        {"[A]\r\nX=1\r\n[B]\r\nK=2\r\n", "A", "K", "<default>"},
        {"[A]\r\nK=1\r\n[B]\r\n", "a", "k", "1"},
        {"[A]\r\nKey2=1\r\nKey=2", "A", "Key", "2"},
        {"[A]\r\nK=a=b\r\n", "A", "K", "a=b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPrivateProfileStringUTF8(c.section, c.key, "<default>", c.buffer), c.expected) << c.buffer;
}

TEST(LanguageFileText, TheWriterReplacesInsertsAndAppends)
{
    const struct
    {
        const char *buffer, *section, *key, *value, *expected;
    } cases[] = {
        // In place: the key keeps its spelling in the file.
        {"[Main]\r\nTitle=Old\r\nOther=x\r\n", "main", "TITLE", "New", "[Main]\r\nTitle=New\r\nOther=x\r\n"},
        // Before the empty line that closes the section.
        {"[A]\r\nK1=a\r\n\r\n[B]\r\nK2=b\r\n", "A", "K3", "c", "[A]\r\nK1=a\r\nK3=c\r\n\r\n[B]\r\nK2=b\r\n"},
        // As the section's last line.
        {"[A]\r\nK1=a\r\n[B]\r\nK2=b\r\n", "A", "K3", "c", "[A]\r\nK1=a\r\nK3=c\r\n[B]\r\nK2=b\r\n"},
        {"[A]\r\nK1=a\r\n", "A", "K2", "b", "[A]\r\nK1=a\r\nK2=b\r\n"},
        {"[A]\r\nK1=a", "A", "K2", "b", "[A]\r\nK1=a\r\nK2=b"},
        // A key of another section, or a longer key, is not the entry.
        {"[A]\r\nK=1\r\n[B]\r\nX=2\r\n", "B", "K", "3", "[A]\r\nK=1\r\n[B]\r\nX=2\r\nK=3\r\n"},
        {"[A]\r\nKey2=1\r\n", "A", "Key", "x", "[A]\r\nKey2=1\r\nKey=x\r\n"},
        // A new section at the end; an empty buffer.
        {"[A]\r\nK1=a\r\n", "B", "K", "v", "[A]\r\nK1=a\r\n\r\n[B]\r\nK=v\r\n"},
        {"", "S", "K", "V", "[S]\r\nK=V\r\n"},
    };
    for (const auto &c : cases) {
        QString buffer = c.buffer;
        SetPrivateProfileStringUTF8(c.section, c.key, c.value, buffer);
        EXPECT_EQ(buffer, c.expected) << c.buffer;
    }
}

TEST(LanguageFileText, FilesAreSavedWithAByteOrderMarkAndCrLf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Nederlands.kxl");
    QString buffer = LanguageTextOf(kBom + "[Main]\nTitle=Ä\n");
    EXPECT_EQ(buffer, "[Main]\r\nTitle=Ä\r\n");
    QString error;
    ASSERT_TRUE(WritePrivateProfileStringUTF8("Main", "Name", "x", buffer, path, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), kBom + "[Main]\r\nTitle=\xC3\x84\r\nName=x\r\n");
    EXPECT_EQ(LanguageFileBytes("[S]\nK=V"), kBom + "[S]\r\nK=V\r\n");

    // A file that cannot be written is reported; the buffer keeps the change.
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.kxl"));
    EXPECT_FALSE(WritePrivateProfileStringUTF8("Main", "Name", "y", buffer, folder.filePath("taken.kxl"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(buffer.contains("Name=y"));
}

TEST(LanguageFileText, PagingThroughACanonicalFileWithoutTypingLeavesItByteIdentical)
{
    QByteArray file = kBom;
    for (int s = 1; s <= 200; ++s) {
        file += "[Section" + QByteArray::number(s) + "]\r\n";
        file += "Plain=A text with blanks\r\n";
        file += "Framed=_framed both ways_\r\n";
        file += "Lines=first__second__third\r\n";
        file += "Hotkey=&Open " + QByteArray::number(s) + "\r\n";
        file += "Filter=Routes|*.itn|All files|*.*\r\n";
        file += "Empty=\r\n\r\n";
    }
    const QString example = LanguageTextOf(file);
    QString edited = LanguageTextOf(file);
    const QList<LanguageEntry> entries = LanguageEntries(example);
    ASSERT_EQ(entries.size(), 1200);
    for (const LanguageEntry &entry : entries) {
        const QString shown = GetPrivateProfileStringUTF8(entry.section, entry.key, QString(), edited);
        const QString exampleText = GetPrivateProfileStringUTF8(entry.section, entry.key, QString(), example);
        SetPrivateProfileStringUTF8(entry.section, entry.key, StoredTranslation(shown, exampleText), edited);
    }
    EXPECT_EQ(LanguageFileBytes(edited), file);
}

TEST(LanguageFileText, EntriesAreTheLinesHoldingAnEqualsSign)
{
    const QList<LanguageEntry> entries =
        LanguageEntries("[Main]\r\nTitle=V\r\nno equals\r\n\r\n[Strings]\r\nS1=a=b\r\n[Odd]=x]\r\n");
    EXPECT_EQ(entries, (QList<LanguageEntry>{{"Main", "Title", "Title=V"},
                                             {"Strings", "S1", "S1=a=b"},
                                             {"Odd]=x", "[Odd]", "[Odd]=x]"}}));
}

TEST(LanguageFileText, EachNoteOverridesTheOneBefore)
{
    const struct
    {
        LanguageEntry entry;
        const char *note;
    } cases[] = {
        {{"Main", "Title", "Title=&File"}, "S22"},
        {{"Main", "Menu", "Menu=&&File"}, ""},
        {{"Strings", "M5A", "M5A=There are"}, "S23"},
        {{"Strings", "M5B", "M5B= files"}, "S24"},
        {{"Strings", "M6A", "M6A=&Copy"}, "S23"},
        {{"main", "country", "country=NL;BE"}, "S25"},
        {{"Strings", "Country", "Country=NL"}, ""},
        {{"Strings", "F1A", "F1A=&Routes|*.itn"}, "S26"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EntryNoteKey(c.entry), c.note) << c.entry.line.toStdString();
    EXPECT_TRUE(EntryNote(cases[0].entry).contains("&&"));
    EXPECT_TRUE(EntryNote(cases[1].entry).isEmpty());
}

TEST(LanguageFileText, TranslationsAreStoredInTheFormOfTheirExample)
{
    const struct
    {
        const char *translation, *example, *stored;
    } cases[] = {
        {"one\ntwo", "single", "one two"},
        {"one\r\ntwo", "first\nsecond", "one__two"},
        {" padded ", "x", "_padded_"},
        {"  two blanks  ", "x", "_ two blanks _"},
        {"  ", "x", "_ "},
        {" _x", "x", " _x"},
        {"", "x", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredTranslation(c.translation, c.example), c.stored) << c.translation;
    // What is stored reads back as it was typed.
    for (const char *typed : {" padded ", "  two blanks  ", "  "}) {
        const QString buffer = "[S]\r\nK=" + StoredTranslation(typed, "x") + "\r\n";
        EXPECT_EQ(GetPrivateProfileStringUTF8("S", "K", "", buffer), typed);
    }
}

class LanguageFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PadDocCaption = folder.path() + "/";
        Taal = "English";
        TaalBestand = "English";
        for (const char *name : {"English.kxl", "Deutsch.kxl", "francais.kxl"})
            WriteBytes(folder.filePath(name), "[Main]\r\n");
    }
    void TearDown() override { PadDocCaption.clear(); }
    QTemporaryDir folder;
};

TEST_F(LanguageFolderTest, FilesAreListedByTheirNamesAndKeepTheirFiles)
{
    EXPECT_EQ(EditableLanguages(), (QList<EditableLanguage>{{"Deutsch", PadDocCaption + "Deutsch.kxl"},
                                                            {"francais", PadDocCaption + "francais.kxl"}}));
    ASSERT_TRUE(AddToLanguageList("Deutsch", "German"));
    ASSERT_TRUE(AddToLanguageList("Francais", "Fran\u00e7ais"));
    EXPECT_EQ(EditableLanguages(), (QList<EditableLanguage>{{"German", PadDocCaption + "Deutsch.kxl"},
                                                            {"Fran\u00e7ais", PadDocCaption + "francais.kxl"}}));
    // The current language is never listed, English included.
    Taal = "German";
    TaalBestand = "Deutsch";
    EXPECT_EQ(EditableLanguages(), (QList<EditableLanguage>{{"English", PadDocCaption + "English.kxl"},
                                                            {"Fran\u00e7ais", PadDocCaption + "francais.kxl"}}));
}

TEST_F(LanguageFolderTest, ANewNameBecomesAFileNameInTheDataFolder)
{
    const struct
    {
        const char *typed;
        NewLanguageName::Verdict verdict;
        const char *fileName;
    } cases[] = {
        {"", NewLanguageName::Empty, ""},
        {"   ", NewLanguageName::Empty, ""},
        {"english", NewLanguageName::Current, ""},
        {" Fran\u00e7ais ", NewLanguageName::Ok, "Francais"},
        {"../../etc/x", NewLanguageName::Ok, ".._.._etc_x"},
        {"a=b", NewLanguageName::Ok, "a_b"},
        {"..", NewLanguageName::Invalid, ".."},
        {".", NewLanguageName::Invalid, "."},
    };
    for (const auto &c : cases) {
        const NewLanguageName name = CheckNewLanguageName(QString::fromUtf8(c.typed));
        EXPECT_EQ(name.verdict, c.verdict) << c.typed;
        if (c.verdict == NewLanguageName::Ok) {
            EXPECT_EQ(name.fileName, c.fileName) << c.typed;
            EXPECT_EQ(name.path, PadDocCaption + c.fileName + ".kxl") << c.typed;
        }
    }
}

} // namespace

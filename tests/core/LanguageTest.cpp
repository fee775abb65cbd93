#include "Language.h"

#include "LanguageTest.h"
#include "TestFiles.h"

namespace {

using LanguageTest = LanguageFixture;

TEST_F(LanguageTest, WithoutALanguageFileEveryTextIsItsDefault)
{
    EXPECT_EQ(GetText("Messages", "M7A", "The file"), "The file");
    EXPECT_EQ(GetText("Messages", "M1", "Yes__No_way"), "Yes\r\nNo way");
    EXPECT_EQ(GetText("Messages", "M1", "a___b"), "a\r\n b");
    // Loaded text without its file on disk counts for nothing.
    myLanguageContent = "[Messages]\r\nM7A=Le fichier\r\n";
    TaalBestand = "Francais";
    EXPECT_EQ(GetText("Messages", "M7A", "The file"), "The file");
}

TEST_F(LanguageTest, LookupRules)
{
    WriteBytes(PadDocCaption + "Test.kxl", "[Main]\r\nGMLang=xx\r\n"
                                           "[Strings]\r\n"
                                           "S5=\r\n"
                                           "S6=kept  \r\n"
                                           " S7=leading blank\r\n"
                                           "S8 =blank before equals\r\n"
                                           "S9=Premi\xC3\xA8re_ligne__Deuxi\xC3\xA8me_ligne\r\n"
                                           "S10=first\r\n"
                                           "S10=second\r\n"
                                           "[Messages]\r\n"
                                           "M1=message\r\n"
                                           "S11=not in Strings\r\n");
    TaalBestand = "Test";
    ActivateLanguage("Test");
    const struct
    {
        const char *section, *key, *expected;
    } cases[] = {
        {"strings", "s5", ""}, // an empty text, not the default
        {"Strings", "S6", "kept  "},  {"Strings", "S7", "DEFAULT"},
        {"Strings", "S8", "DEFAULT"}, {"Strings", "S9", "Première ligne\r\nDeuxième ligne"},
        {"Strings", "S10", "first"},  {"Strings", "S11", "DEFAULT"},
        {"STRINGS", "M1", "DEFAULT"}, {"messages", "m1", "message"},
        {"Nowhere", "M1", "DEFAULT"}, {"Main", "GMLang", "xx"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetText(c.section, c.key, "DEFAULT"), U(c.expected)) << c.section << "/" << c.key;

    // A file deleted while the program runs: its text stays loaded but unused.
    QFile::remove(PadDocCaption + "Test.kxl");
    EXPECT_EQ(GetText("Messages", "M1", "DEFAULT"), "DEFAULT");
    EXPECT_FALSE(myLanguageContent.isEmpty());
}

// Language files made on any system: UTF-8 without a byte-order mark (with
// line feeds only) and Windows-1252 (with CR LF).
TEST_F(LanguageTest, LoadsUtf8AndAnsiFiles)
{
    InstallLanguageFile("Francais.kxl");
    InstallLanguageFile("english.kxl");
    Taal = U("Français");
    TaalBestand = "Francais";
    ActivateLanguage(TaalBestand);
    EXPECT_EQ(GetText("Strings", "S71", "Default"), U("Par défaut"));
    EXPECT_EQ(GetText("Messages", "M40", ""), U("Première ligne\r\nDeuxième ligne"));
    EXPECT_TRUE(myLanguageContent.contains("\r\n[Strings]\r\n"));
    EXPECT_EQ(myLanguageContent.count(u'\n'), myLanguageContent.count("\r\n")) << "line feeds become CR LF";

    Taal = "English";
    TaalBestand = "english";
    ActivateLanguage(TaalBestand);
    EXPECT_EQ(GetText("Strings", "S110", ""), U("Café and résumé"));
    EXPECT_EQ(GetText("Strings", "S71", "-"), "Default");
}

TEST_F(LanguageTest, MissingOrUnreadableFilesChangeNothing)
{
    InstallLanguageFile("Francais.kxl");
    TaalBestand = "Francais";
    ActivateLanguage("Francais");
    const QString loaded = myLanguageContent;
    ActivateLanguage("Klingon");
    EXPECT_EQ(myLanguageContent, loaded);

    // Taken as UTF-8 (it has the mark) but not UTF-8: loads as nothing.
    WriteBytes(PadDocCaption + "Broken.kxl", "\xEF\xBB\xBF[Strings]\r\nS8=Caf\xE9\r\n");
    TaalBestand = "Broken";
    ActivateLanguage("Broken");
    EXPECT_TRUE(myLanguageContent.isEmpty());
    EXPECT_EQ(GetText("Strings", "S8", "New File"), "New File");
}

TEST_F(LanguageTest, WebShopFollowsTheLanguage)
{
    WebShop0 = "shop";
    WebShop0_nl = "winkel";
    WebShop0_de = "laden";
    WriteBytes(PadDocCaption + "x.kxl", "[Strings]\r\n");
    const struct
    {
        const char *language, *shop;
    } cases[] = {{"Nederlands", "winkel"}, {"FRYSK", "winkel"}, {"Deutsch", "laden"}, {"English", "shop"}};
    for (const auto &c : cases) {
        Taal = c.language;
        ActivateLanguage("x");
        EXPECT_EQ(WebShopLink, c.shop) << c.language;
    }
    Taal = "Deutsch";
    ActivateLanguage("missing");
    EXPECT_EQ(WebShopLink, "shop") << "unchanged without a file";
    WebShop0.clear();
    WebShop0_nl.clear();
    WebShop0_de.clear();
}

TEST_F(LanguageTest, TomTomOnlyWording)
{
    const struct
    {
        const char *text;
        bool flag;
        const char *expected;
    } cases[] = {
        {"Copy to &Garmin", true, "Copy to &Device"},
        {"Send to Garmin and Garmin", true, "Send to Device and Garmin"},
        {"E&xit", true, "E&xit"},
        {"Save && send to Garmin", true, "Save  send to &Device"},
        {"GARMIN_Copy", true, "Device Copy"},
        {"Copy to &Garmin", false, "Copy to &Garmin"},
    };
    TTOnly = 1;
    for (const auto &c : cases)
        EXPECT_EQ(GetText("Strings", "S999", c.text, c.flag), c.expected) << c.text;
    TTOnly = 0;
    EXPECT_EQ(GetText("Strings", "S999", "Copy to &Garmin"), "Copy to &Garmin");

    // A device word that itself names a Garmin is taken as it stands, also
    // when it is asked for itself.
    WriteBytes(PadDocCaption + "Test.kxl", "[Strings]\r\nS103=Garmin_or_other\r\n");
    TaalBestand = "Test";
    ActivateLanguage("Test");
    TTOnly = 1;
    EXPECT_EQ(GetText("Strings", "S999", "Copy to &Garmin"), "Copy to &Garmin or other");
    EXPECT_EQ(GetText("Strings", "S103", "Device"), "Garmin or other");
}

TEST_F(LanguageTest, LanguageList)
{
    for (const char *name : {"english.kxl", "Nederlands.kxl", "Francais.kxl", "notes.txt"})
        WriteBytes(PadDocCaption + name, "[Strings]\r\n");
    ASSERT_TRUE(AddToLanguageList("Francais", U("Français")));
    EXPECT_EQ(LanguageFiles(), (QStringList{"english.kxl", "Francais.kxl", "Nederlands.kxl"}));
    const QList<LanguageChoice> expected{
        {"English", "English"}, {"Francais", U("Français")}, {"Nederlands", "Nederlands"}};
    EXPECT_EQ(AvailableLanguages(), expected);
}

TEST_F(LanguageTest, AShownNameFindsItsFileWhateverItsCase)
{
    for (const char *name : {"francais.kxl", "deutsch.kxl", "espanol.kxl"})
        WriteBytes(PadDocCaption + name, "[Strings]\r\nS1=x\r\n");
    ASSERT_TRUE(AddToLanguageList("francais", U("Français")));
    const struct
    {
        QString shown, file;
    } cases[] = {
        {U("Français"), "francais"}, // its entry in the list of names
        {"Deutsch", "deutsch"},      // listed by its file name, any case
        {U("Español"), "espanol"},   // accents folded, then matched without regard to case
        {"English", "English"},
        {"Nederlands", "Nederlands"}, // no such file: the folded name
    };
    for (const auto &c : cases)
        EXPECT_EQ(LanguageFileOf(c.shown), c.file) << c.shown.toStdString();

    LanguagePreview preview;
    preview.Begin(true, U("Français"));
    EXPECT_EQ(TaalBestand, "francais");
    EXPECT_EQ(GetText("Strings", "S1", "default"), "x") << "the file was activated";
}

} // namespace

// Names in files that cannot hold every character: what each character set
// writes for a name, that what it writes reads back as written and never as
// another letter, and the one question before such a file is written.
#include "NameCharacters.h"

#include "Ansi.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

QString U8(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using enum NameCharacters;

TEST(NameCharacters, EachSetWritesTheNameAsItCan)
{
    const struct
    {
        const char *name;
        NameCharacters characters;
        const char *held;
    } cases[] = {
        {"Москва 3", Any, "Москва 3"},
        {"Москва 3", Windows1252, "Moskva 3"},
        {"Москва 3", Latin1, "Moskva 3"},
        {"Москва 3", PlainLetters, "Moskva 3"},
        {"Москва 3", TomTomPairs, "Москва 3"},
        {"Москва 3", Tour, "Москва 3"},
        {"Zürich", Windows1252, "Zürich"},
        {"Zürich", Latin1, "Zürich"},
        {"Zürich", PlainLetters, "Zurich"},
        {"A&B", Windows1252, "A&B"},
        {"A&B", Tour, "A+B"},
        {"Ride 😀", Any, "Ride 😀"},
        {"Ride 😀", Windows1252, "Ride ?"},
        {"Ride 😀", Latin1, "Ride ?"},
        {"Ride 😀", TomTomPairs, "Ride ?"},
        {"Ride 😀", Tour, "Ride 😀"},
        // Letters keep their letters without the accents the code page lacks.
        {"Łódź", Windows1252, "Lódz"},
        {"Łódź", PlainLetters, "Lodz"},
        {"Őrség Ţara", Windows1252, "Orség Tara"},
        {"Œuvre € 5 – “x”", Windows1252, "Œuvre € 5 – “x”"},
        {"Œuvre € 5 – “x”", Latin1, "Oeuvre EUR 5 - \"x\""},
        // Cyrillic and Greek in their Latin spelling; a capital spelled by
        // several letters is all capitals only among capitals.
        {"Жук ЖУК Щёлково", Windows1252, "Zhuk ZHUK Shchelkovo"},
        {"Київ Тверь", Windows1252, "Kiiv Tver"},
        {"Θεσσαλονίκη Κουφονήσια", Windows1252, "Thessaloniki Koufonisia"},
        // A syllable or an emoji with its skin tone is one "?", never one a
        // code unit; a character TomTom's pairs spell stays, a syllable
        // they lack in its letters.
        {"서울 👍🏽", Windows1252, "?? ?"},
        {"서울 👍🏽", TomTomPairs, "\u1109\u1165\u110b\u116e\u11af ?"},
        {"東京", TomTomPairs, "東京"},
        {"東京", Windows1252, "??"},
        {"ﬁne Ａ１", Windows1252, "fine A1"},
        // An accent written apart is joined to its letter.
        {"Cafe\u0301", Windows1252, "Café"},
        {"Cafe\u0301", TomTomPairs, "Cafe\u0301"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeldName(U8(c.name), c.characters), U8(c.held)) << int(c.characters);
    }
}

// Whatever the name, a file of the set holds every character written and
// gives it back; a character that was no "ÿ" never becomes one.
TEST(NameCharacters, WhatIsWrittenReadsBackAsWritten)
{
    QString all;
    for (char32_t c = 0x20; c < 0x3000; c += 7)
        if (!QChar::isSurrogate(c))
            all += QString::fromUcs4(&c, 1);
    all += U8("😀 👍🏽 🇩🇪 𝐀 ❤️ 한국");
    const QString names[] = {all, U8("Москва 3"), U8("Zürich"), U8("A&B")};
    for (const QString &name : names) {
        const QString ansi = HeldName(name, Windows1252);
        EXPECT_TRUE(IsAnsiRepresentable(ansi));
        EXPECT_EQ(AnsiToString(StringToAnsi(ansi)), ansi);
        EXPECT_EQ(ansi.count(u'\u00ff'), name.count(u'\u00ff'));
        const QString latin1 = HeldName(name, Latin1);
        EXPECT_EQ(QString::fromLatin1(latin1.toLatin1()), latin1);
        EXPECT_TRUE(IsAnsiRepresentable(HeldName(name, PlainLetters)));
        for (const char32_t c : HeldName(name, TomTomPairs).toUcs4())
            EXPECT_TRUE(c < 0xA000 || (c >= 0xF000 && c <= 0xFFFF)) << uint(c);
    }
}

TEST(NameCharacters, EachFormatHasItsSet)
{
    const struct
    {
        const char *ending;
        bool ansi;
        NameCharacters characters;
    } cases[] = {
        {".itn", false, Any},          {".itn", true, Windows1252},
        {".ITN", true, Windows1252},   {".ov2", false, TomTomPairs},
        {".rte", false, Windows1252},  {".rt2", false, Windows1252},
        {".rt3", false, PlainLetters}, {".freshroute", false, Latin1},
        {".tar.gz", true, Tour},       {".gpi", true, Any},
        {".gpx", true, Any},           {".kml", true, Any},
        {".kmz", true, Any},           {".csv", true, Any},
        {".xml", true, Any},           {".trp", true, Any},
        {".vxr", true, Any},           {".vxp", true, Any},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NameCharactersOf(c.ending, c.ansi), c.characters) << c.ending << c.ansi;
}

TEST(NameCharacters, OneQuestionListsTheFirstNamesThatChangeAndHowMany)
{
    const QStringList names{U8("Москва 1"), "Plain",        U8("Москва 2"), U8("Москва 1"),  U8("Москва 3"),
                            U8("Москва 4"), U8("Москва 5"), U8("Москва 6"), U8("Cafe\u0301")};
    int count = 0;
    EXPECT_EQ(ChangedNames(names, Windows1252, &count).size(), 6);
    EXPECT_EQ(count, 7);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("7 of the 9 names cannot be written as they are into \"Tour.rte\"",
                              MsgBox::IdOk);
        EXPECT_TRUE(AskBeforeNamesChange("/docs/Tour.rte", names, Windows1252));
        const QString shown = dialogs.messagesShown().value(0);
        EXPECT_TRUE(shown.contains(U8("Москва 1 → Moskva 1\r\n    Москва 2 → Moskva 2\r\n")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(U8("Москва 5 → Moskva 5\r\n    …\r\n"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(U8("Москва 6"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("OK writes the file with these names, Cancel writes nothing."));
    }
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(U8("Москва 1 → Moskva 1"), MsgBox::IdCancel);
        EXPECT_FALSE(AskBeforeNamesChange("/docs/Tour.rte", names, Windows1252));
    }
    // Nothing that changes: nothing asked.
    ScriptedDialogs dialogs;
    EXPECT_TRUE(AskBeforeNamesChange("/docs/Tour.itn", names, Any));
    EXPECT_TRUE(
        AskBeforeNamesChange("/docs/Tour.rte", {"Plain", U8("Zürich"), U8("Cafe\u0301")}, Windows1252));
    EXPECT_TRUE(AskBeforeNamesChange("/docs/Tour.ov2", {U8("서울")}, TomTomPairs));
}

// A file that keeps a name only up to its first ">" changes a name that
// holds one, also after its own replacements.
TEST(NameCharacters, AFileThatCutsAtThePhoneMarkChangesANameWithOne)
{
    const QStringList names{"A > B", "Plain", U8("Москва>1")};
    EXPECT_EQ(ChangedNames(names, Any, nullptr, true),
              (QList<NameChange>{{"A > B", "A "}, {U8("Москва>1"), U8("Москва")}}));
    EXPECT_EQ(ChangedNames(names, Windows1252, nullptr, true),
              (QList<NameChange>{{"A > B", "A "}, {U8("Москва>1"), "Moskva"}}));
    EXPECT_EQ(ChangedNames(names, Any), QList<NameChange>());
}

} // namespace

// An English text with letters beyond ASCII reads the same on every road to
// the language look-up: as the default a caller hands over, written in the
// sources (UTF-8), and from the English language file (UTF-8 with a
// byte-order mark), whichever window or command asks for it.
#include "AlpinePasses.h"
#include "POIMessages.h"

#include "AppGlobals.h"
#include "Language.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

class EnglishDefaultsTest : public ::testing::Test
{
protected:
    QTemporaryDir dataFolder;

    void SetUp() override
    {
        PadDocCaption = dataFolder.path() + "/";
        Forget();
    }
    void TearDown() override
    {
        Forget();
        PadDocCaption.clear();
    }
    static void Forget()
    {
        Taal.clear();
        TaalBestand.clear();
        myLanguageContent.clear();
        TTOnly = 0;
    }
};

// Each road is handed the English text as a literal of the sources and gives
// back what the user would read.
struct Road
{
    const char *name;
    std::function<QString(const char *english)> read;
};

TEST_F(EnglishDefaultsTest, ATextBeyondAsciiReadsTheSameOnEveryRoad)
{
    const Road roads[] = {
        {"a literal default", [](const char *english) { return GetText("Messages", "M9901", english); }},
        {"a text default",
         [](const char *english) {
             return GetText(QStringLiteral("Messages"), QStringLiteral("M9901"), QString::fromUtf8(english));
         }},
        {"a POI message box",
         [](const char *english) {
             ScriptedDialogs dialogs;
             dialogs.answerAnyMessage(MsgBox::IdOk);
             ShowPOIMessage("M9901", english);
             return dialogs.messagesShown().value(0);
         }},
        {"an alpine pass country",
         [](const char *english) { return AlpineCountryName({"C99", english, "X"}); }},
        {"the English language file",
         [](const char *english) {
             WriteBytes(PadDocCaption + "English.kxl",
                        QByteArray("\xEF\xBB\xBF[Messages]\r\nM9901=") + english + "\r\n");
             Taal = TaalBestand = QStringLiteral("English");
             ActivateLanguage(TaalBestand);
             const QString text = GetText("Messages", "M9901", "-");
             Forget();
             return text;
         }},
    };
    for (const char *english : {"Caf\xC3\xA9 au lait", "20 \xC2\xB0" "C", "\xE2\x80\x98" "File\xE2\x80\x99 menu"})
        for (const Road &road : roads)
            EXPECT_EQ(road.read(english).toStdString(), std::string(english)) << road.name << ": " << english;
}

} // namespace

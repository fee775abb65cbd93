/*
 * Each method runs the base class first, then writes the profile values itself; UseGMaps becomes 1
 * when APIKey holds any text, else 0.
 */
#include "DefaultAnswers.h"

#include "Settings.h"

void DefaultAnswersPreferences::ShowFormSelectMap()
{
    ServicesPreferences::ShowFormSelectMap();
    const bool keyStored = !GetMyProfileString("Google", "APIKey", QString()).isEmpty();
    WriteMyProfileString("Google", "UseGMaps", keyStored ? QStringLiteral("1") : QStringLiteral("0"));
}

void DefaultAnswersPreferences::ShowFormOptions()
{
    ServicesPreferences::ShowFormOptions();
    WriteMyProfileString("Main", "OptionsDone", QStringLiteral("1"));
}

// The online services' windows offscreen show every text whole: captions that
// fit their widgets and titles that fit their windows.
#include "RegisteredOnline.h"
#include "ui/FormAbout.h"
#include "ui/FormDownload.h"
#include "ui/FormEmailSender.h"
#include "ui/FormMail.h"
#include "ui/FormMailSettings.h"
#include "ui/FormRecommendation.h"
#include "ui/FormSupport.h"
#include "ui/FormUpdate.h"

#include "FormVexaState.h"
#include "Services.h"

#include "ScriptedDialogs.h"
#include "WholeTexts.h"

#include <gtest/gtest.h>

namespace {

// Builds each of eight service windows from a factory and hands the list to ExpectTextsWhole. The
// fixture's members are constructed in declaration order: online is initialised from state and
// services, so both must stand above it. The ScriptedDialogs member holds an empty script, so a
// dialog asked through the seam while a window is built fails the test.
class ServicesWholeTexts : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    HelpAndOnlineServices &online = Registered(state, services);
    ScriptedDialogs dialogs;
};

TEST_F(ServicesWholeTexts, EveryWindowShowsItsTextsWhole)
{
    // The label beside each factory tells the windows apart; factories that need the fixture's
    // state and services capture this.
    ExpectTextsWhole({
        {"mail settings", [] { return new TFormMailSettings; }},
        {"mail", [this] { return new TFormMail(state, services); }},
        {"sender", [] { return new TFormEmailSender(QStringLiteral("someone@example.org")); }},
        {"about", [this] { return new TFormAbout(state, services); }},
        {"update", [this] { return new TFormUpdate(state, services); }},
        {"support", [this] { return new TFormSupport(state, services); }},
        {"recommendation", [this] { return new TFormRecommendation(state, services); }},
        {"download", [] { return new TFormDownload; }},
    });
}

} // namespace

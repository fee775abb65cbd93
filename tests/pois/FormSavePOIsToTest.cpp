// The navigator-not-found choice offscreen: Garmin mode, a HOME download
// folder that cannot be there, the folder dialog, and what Yes leaves in
// LabelCopyPOI and the settings.
#include "POIsServices.h"
#include "ui/FormSavePOIsTo.h"

#include "FormVexaState.h"
#include "FoundationLink.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Opens the save-to dialog once per SaveToCase and checks where its answer ends up. SetUp puts
// GarminSwitch and a real POIsServices into services; the test body then seeds the settings and
// queues a callback that plays the user inside the modal dialog. ShowFormSavePOIsTo comes last,
// because the dialog reads what was seeded and runs the queued callback. Its return value, the
// folder argument, LabelCopyPOI and the stored settings must then agree with the case.
class GarminSwitch : public ServicesNavigator
{
public:
    int garmin = 0;
    int CurrentGarminMode() override { return garmin; }
};

struct SaveToCase
{
    const char *what;
    int garmin;
    const char *downLoadTo;  // InstallPOI/DownLoadTo before
    bool homeFolderPossible; // TTHOME/DownloadFolder can be made
    const char *chosen;      // the folder dialog's answer below the test folder ("" none)
    // Plays the user after the opening; returns what the dialog should leave.
    int expectedTag;
    const char *downLoadToAfter;
    bool folderShown; // the radio buttons gave way to Label3
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by it;
// otherwise it would dump the struct's bytes.
void PrintTo(const SaveToCase &c, std::ostream *os)
{
    *os << c.what;
}

class FormSavePOIsToTest : public ::testing::TestWithParam<SaveToCase>
{
protected:
    void SetUp() override
    {
        PadDocCaption = dir.path() + "/data/";
        auto navigator = std::make_unique<GarminSwitch>();
        // Taken before the move, which leaves the unique_ptr empty; services owns the object from
        // then on.
        nav = navigator.get();
        services.Navigator.replace(std::move(navigator));
        services.POIs.replace(std::make_unique<POIsServices>(state, services));
        // Emptied so that a path left by an earlier case cannot pass for one written by this case.
        WriteMyProfileString("InstallPOI", "Path", "");
    }
    void TearDown() override
    {
        WriteMyProfileString("TTHOME", "DownloadFolder", "");
        PadDocCaption.clear();
    }

    // Declared first and so destroyed last: the folder outlives the members that work with files
    // in it.
    QTemporaryDir dir{TestHome() + "/saveto-XXXXXX"};
    FormVexaState state;
    Services services;
    FoundationLink link{services};
    GarminSwitch *nav = nullptr;
    ScriptedDialogs dialogs;
};

TEST_P(FormSavePOIsToTest, TheAnswerLandsInLabelCopyPOI)
{
    const SaveToCase &c = GetParam();
    nav->garmin = c.garmin;
    WriteMyProfileString("InstallPOI", "DownLoadTo", c.downLoadTo);
    // A plain file, so no folder can be made below it: a-file/HOME/ is the path that must fail.
    WriteBytes(dir.path() + "/a-file", "x");
    const QString home = c.homeFolderPossible ? dir.path() + "/HOME/" : dir.path() + "/a-file/HOME/";
    WriteMyProfileString("TTHOME", "DownloadFolder", home);
    const QString proposed = dir.path() + "/proposed/";
    // Null, not merely empty, means that the folder dialog is never opened; the callback tests for
    // it with isNull.
    const QString chosen = QString(c.chosen).isEmpty() ? QString() : dir.path() + "/" + c.chosen;
    // Only "picked" exists. The answer "gone" names a folder that is not there, and the case
    // expects the proposed folder to stay.
    QDir().mkpath(dir.path() + "/picked");

    bool folderShown = false;
    QString label1;
    // The form is only at hand during the modal call, so the callback copies what is checked later
    // into locals captured by reference.
    dialogs.expectModal("FormSavePOIsTo", [&](QObject *o) {
        auto *form = static_cast<TFormSavePOIsTo *>(o);
        folderShown = form->RadioButton1->isHidden() && form->RadioButton2->isHidden() && !form->Label3->isHidden();
        label1 = form->Label1->text();
        EXPECT_EQ(form->Edit1->text(), proposed);
        EXPECT_EQ(form->Edit1->isEnabled(), form->RadioButton2->isChecked());
        if (!chosen.isNull()) {
            // Queued before the click, because Button3Click opens the folder dialog at once.
            dialogs.expectFolder(chosen);
            form->Button3Click();
        }
        if (!c.homeFolderPossible && form->RadioButton1->isChecked()) {
            // HOME's folder cannot be there: M50, and the dialog stays.
            dialogs.expectMessage("An error has occurred trying to run TomTom HOME!", MsgBox::IdOk);
            form->Button1Click();
            EXPECT_EQ(form->result(), 0);
            EXPECT_EQ(state.LabelCopyPOI.Tag, 0);
            form->Button2->click(); // No
            return form->result();
        }
        form->Button1Click();
        return form->result();
    });
    // Goes in as the proposal and comes back as the chosen folder, or empty when the answer is No.
    QString folder = proposed;
    EXPECT_EQ(services.POIs->ShowFormSavePOIsTo(folder), c.expectedTag);
    EXPECT_EQ(state.LabelCopyPOI.Tag, c.expectedTag);
    EXPECT_EQ(folderShown, c.folderShown);
    EXPECT_EQ(label1.contains("Garmin"), c.garmin == 1);
    EXPECT_EQ(GetMyProfileString("InstallPOI", "DownLoadTo", ""), c.downLoadToAfter);
    // Stays null for tag 0; QString treats null and empty as equal in the comparison below.
    QString expectedFolder;
    if (c.expectedTag == 1)
        expectedFolder = QString(c.chosen) == "picked" ? dir.path() + "/picked/" : proposed;
    else if (c.expectedTag == 2)
        expectedFolder = home;
    EXPECT_EQ(folder, expectedFolder);
    // In home_folder_missing the refused Yes has already put the HOME path into Caption, and No
    // leaves it there: Tag is 0 while Caption still ends in a-file/HOME/.
    EXPECT_EQ(state.LabelCopyPOI.Caption, c.expectedTag ? expectedFolder : QString(c.homeFolderPossible ? "" : home));
    EXPECT_EQ(GetMyProfileString("InstallPOI", "Path", ""), c.expectedTag == 1 ? expectedFolder : QString());
}

// The last case starts with DownLoadTo "1" but expects tag 1 and a stored "2": Garmin mode
// overrides the remembered choice. The names become part of the test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, FormSavePOIsToTest,
    ::testing::Values(SaveToCase{"home", 0, "1", true, "", 2, "1", false},
                      SaveToCase{"home_folder_missing", 0, "1", false, "", 0, "1", false},
                      SaveToCase{"folder", 0, "2", true, "", 1, "2", false},
                      SaveToCase{"folder_picked", 0, "2", true, "picked", 1, "2", false},
                      SaveToCase{"folder_picked_missing", 0, "2", true, "gone", 1, "2", false},
                      SaveToCase{"garmin_whatever_DownLoadTo", 1, "1", true, "", 1, "2", true}),
    [](const auto &info) { return std::string(info.param.what); });

} // namespace

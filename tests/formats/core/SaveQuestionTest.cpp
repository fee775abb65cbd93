// The question before a modified document closes.
#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A save command that succeeds: the document is no longer modified.
class QuestionRouteFiles : public ServicesRouteFiles
{
public:
    // Holds a reference, not a copy. The fixture declares its state before its services, so the
    // state outlives a fake that the services own.
    explicit QuestionRouteFiles(FormVexaState &state) : state_(state) {}
    void M_File_SaveClick(QObject *sender) override
    {
        ServicesRouteFiles::M_File_SaveClick(sender);
        // SaveCurrentFile judges the save by this flag: still 1 afterwards gives IdCancel, 0 gives
        // IdYes.
        state_.PerTab[1].myDataGewijzigd = 0;
    }

private:
    FormVexaState &state_;
};

class SaveQuestion : public ::testing::Test
{
protected:
    FormVexaState state;
    Services services;
    // Has to stay below state and services, because members are built in the order of declaration
    // and this one is constructed from both.
    RouteFilesServices files{state, services};
    TFormMaps doc{1};

    void SetUp() override
    {
        // Must come before Document(), which writes PerTab[1].
        state.growPerTabArrays(1);
        state.DefaultExt2 = ".ov2";
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.CurrentFormMaps = &doc;
        Document("/r/Route", ".itn", {"1|2|A|0|", "3|4|B|2|"});
    }

    // A modified document read from the file with these lines.
    void Document(const QString &name, const QString &ending, const QStringList &lines)
    {
        state.SetDocumentName(doc, name, ending);
        state.PerTab[1].myDataGewijzigd = 1;
        // Tests call Document() again in loops, so old rows have to go or the new lines would be
        // appended to them.
        doc.ListView1.Clear();
        doc.ListViewOriginal.Clear();
        for (const QString &line : lines) {
            // Both lists get the same lines. A test creates a real difference by editing a row of
            // ListView1 afterwards.
            doc.ListView1.Add().Caption = line;
            doc.ListViewOriginal.Add().Caption = line;
        }
    }
};

const char *const kRouteQuestion = "The list of waypoints has been changed.";

TEST_F(SaveQuestion, NothingToAskForUnchangedDocuments)
{
    state.PerTab[1].myDataGewijzigd = 0;
    EXPECT_EQ(files.SaveCurrentFile(&doc), MsgBox::IdYes);
    // Marked modified, but the points are the ones read and nothing was undone.
    state.PerTab[1].myDataGewijzigd = 1;
    EXPECT_EQ(files.SaveCurrentFile(&doc), MsgBox::IdYes);
    // IdYes here means that the document may close, not that it was saved: no save command ran.
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
}

TEST_F(SaveQuestion, EqualPointsStillAskWhenTheyCannotTell)
{
    struct Case
    {
        const char *what;
        QString name;
        QString ending;
        int undoPos;
        QString firstLine;
    } cases[] = {
        {"own route file", "/r/Route", ".vxr", 0, "1|2|A|0|"},
        {"own POI file", "/r/Route", ".vxp", 0, "1|2|A|0|"},
        {"unnamed", "", ".itn", 0, "1|2|A|0|"},
        {"after an undo", "/r/Route", ".itn", 1, "1|2|A|0|"},
        {"changed point", "/r/Route", ".itn", 0, "1|2|A2|0|"},
    };
    for (const Case &c : cases) {
        // Starts with equal lists, an ending and a name; the undo position and the first row are
        // then set for the case.
        Document(c.name, c.ending, {"1|2|A|0|", "3|4|B|2|"});
        state.PerTab[1].myUndoActions.UndoPos = c.undoPos;
        // Differs from the original row in the last case alone ("A2" against "A"); elsewhere the
        // name, the ending or the undo position forces the question.
        doc.ListView1.Items(0).Caption = c.firstLine;
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.ending == ".vxp" ? "The list of POIs has been changed." : kRouteQuestion,
                              MsgBox::IdNo);
        EXPECT_EQ(files.SaveCurrentFile(&doc), MsgBox::IdNo) << c.what;
    }
    EXPECT_EQ(services.Editing->calls.first(), "M_Waypoint_ClosePopUpClick(nil)");
}

TEST_F(SaveQuestion, AnswersToTheQuestion)
{
    // Makes row 1 differ from the original, so that all three runs below reach the question.
    doc.ListView1.Items(1).Caption = "5|6|C|2|";
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(kRouteQuestion, MsgBox::IdCancel);
        EXPECT_EQ(files.SaveCurrentFile(&doc), MsgBox::IdCancel);
    }
    // Yes saves; the document stays open when it is still modified afterwards.
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(kRouteQuestion, MsgBox::IdYes);
        // The plain fake records the save but leaves the flag at 1, so a Yes ends as a cancelled
        // close.
        EXPECT_EQ(files.SaveCurrentFile(&doc), MsgBox::IdCancel);
    }
    // A single entry: the earlier Cancel did not start a save.
    EXPECT_EQ(services.RouteFiles->calls, QStringList{"M_File_SaveClick(nil)"});
    services.RouteFiles.replace(std::make_unique<QuestionRouteFiles>(state));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(kRouteQuestion, MsgBox::IdYes);
        EXPECT_EQ(files.SaveCurrentFile(&doc), MsgBox::IdYes);
    }
}

TEST_F(SaveQuestion, AnEmptyDocumentCannotBeSaved)
{
    struct Case
    {
        QString ending;
        const char *question;
        const char *message;
    } cases[] = {
        {".itn", kRouteQuestion, "You cannot save an empty route!"},
        {".ov2", "The list of POIs has been changed.", "You cannot save an empty list!"},
    };
    for (const Case &c : cases) {
        // With no lines both lists are empty and therefore equal, so the points give no reason to
        // ask.
        Document("/r/Route", c.ending, {});
        state.PerTab[1].myDataGewijzigd = 1;
        // Without a base name the question comes although the lists are equal, as in the "unnamed"
        // case above.
        state.SetDocumentBaseName(doc, QString());
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.question, MsgBox::IdYes).expectMessage(c.message, MsgBox::IdOk);
        EXPECT_EQ(files.SaveCurrentFile(&doc), MsgBox::IdCancel) << c.message;
    }
    // The refusal comes before the save command, so nothing is recorded.
    EXPECT_TRUE(services.RouteFiles->calls.isEmpty());
}

} // namespace

/*
 * Checks which names are accepted for a file on a device and how the user is asked for one. A
 * scripted rename dialog hands its answers back through the shared state, and the asking repeats
 * until a name passes the check or the dialog is cancelled.
 */
#include "DeviceFileName.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

TEST(DeviceFileName, RefusesWhatADeviceFileSystemWouldRefuse)
{
    // Dots and spaces alone are refused although each character is allowed, while ".hidden"
    // passes. The length limit lies between 200 and 201.
    const struct {
        QString name;
        bool accepted;
    } cases[] = {
        {U("Tour 2026"), true},  {U("Café-Ärger_1"), true}, {U("a:b"), false},  {U("a/b"), false},
        {U("a\\b"), false},      {U("what?"), false},       {U("\"x\""), false}, {U("<x>"), false},
        {U("x*"), false},        {U("a|b"), false},         {U("tab\there"), false},
        {U("line\nbreak"), false}, {U("..."), false},       {U(" . "), false},   {QString(), false},
        {QString(200, u'x'), true}, {QString(201, u'x'), false}, {U(".hidden"), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsAcceptableDeviceFileName(c.name), c.accepted) << c.name.toStdString();
}

// Plays the user of the rename dialog: each answer in turn, empty for Cancel.
class AnsweringRename : public ServicesEditing
{
public:
    AnsweringRename(FormVexaState &state, std::deque<QString> answers) : state_(state), answers_(std::move(answers)) {}
    void ShowRenameDialog(const QString &label, const QString &name, const QString &phone, bool phoneRow) override
    {
        record("ShowRenameDialog", label, name, phone, phoneRow);
        const QString answer = answers_.front();
        // An answer is used up per call, and front() on an empty deque is undefined, so a test
        // must supply one for each expected question.
        answers_.pop_front();
        if (!answer.isEmpty()) {
            state_.lblRename.Tag = 1;
            state_.lblRename.Caption = answer;
        }
    }

private:
    FormVexaState &state_;
    std::deque<QString> answers_;
};

TEST(DeviceFileName, AsksAgainUntilTheNameIsAcceptableAndCancelGivesNothing)
{
    FormVexaState state;
    Services services;
    auto *rename = new AnsweringRename(state, {U("a:b"), U("..."), U("Tour")});
    services.Editing.replace(std::unique_ptr<ServicesEditing>(rename));
    EXPECT_EQ(AskDeviceFileName(state, services, U("Route 3")), U("Tour"));
    ASSERT_EQ(rename->calls.size(), 3);
    EXPECT_EQ(rename->calls.front(), U("ShowRenameDialog(\"Route 3\":, Route 3, , false)"));

    // The state still holds Tag 1 and "Tour" from the first round, and a cancelling dialog leaves
    // them alone. The empty result therefore requires the old answer to be discarded before
    // asking.
    auto *cancelling = new AnsweringRename(state, {QString()});
    services.Editing.replace(std::unique_ptr<ServicesEditing>(cancelling));
    EXPECT_TRUE(AskDeviceFileName(state, services, U("Route 3")).isEmpty());
}

} // namespace

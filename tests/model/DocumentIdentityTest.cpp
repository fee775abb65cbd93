/*
 * Checks how a document's identity, made of a base name, an ending and its device origins, yields
 * its file name, format row and write-back targets. Each form carries its own identity, and the
 * state's setters change the one in the form they are given. The state's active name and ending
 * are read through CurrentFormMaps, so they follow whichever form that points to.
 */
#include "DocumentIdentity.h"
#include "FormVexaState.h"

#include "FileFormats.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentIdentityTest, FileFormatRowAndNameFollowTheEnding)
{
    struct Case
    {
        // The row is the ending under which the format is looked up; null means that the ending
        // has no format.
        const char *base, *ending, *file, *row;
        bool poi;
    };
    const Case cases[] = {
        {"/r/Alps", ".VXR", "/r/Alps.VXR", ".vxr", false}, // the case it was opened with stays
        {"/r/Cams", ".ov2", "/r/Cams.ov2", ".ov2", true},
        {"/r/Trip", ".rt3", "/r/Trip.rte", ".rt3", false}, // the Navigon route's file
        {"", ".itn", "", ".itn", false},                    // new, unnamed
        {"/r/notes", ".txt", "/r/notes.txt", nullptr, false},
    };
    for (const Case &c : cases) {
        DocumentIdentity identity;
        identity.baseName = c.base;
        identity.ending = c.ending;
        EXPECT_EQ(identity.file(), c.file) << c.ending;
        // Only the base name decides this: a new document has an ending, and so a format, before
        // it has a name.
        EXPECT_EQ(identity.unnamed(), QString(c.base).isEmpty()) << c.ending;
        EXPECT_EQ(identity.poiByEnding(), c.poi) << c.ending;
        if (c.row)
            EXPECT_EQ(identity.format(), &FileFormatRow(c.row)) << c.ending;
        else
            EXPECT_EQ(identity.format(), nullptr) << c.ending;
    }
}

TEST(DocumentIdentityTest, TheActiveNameAndEndingAreTheShownDocumentsOwn)
{
    FormVexaState state;
    TFormMaps shown(2), other(3);
    state.SetDocumentName(shown, "/r/Alps", ".vxr");
    state.SetDocumentName(other, "/r/Cams", ".ov2");
    state.CurrentFormMaps = &shown;

    EXPECT_EQ(shown.Identity.file(), "/r/Alps.vxr");
    EXPECT_EQ(other.Identity.file(), "/r/Cams.ov2");
    EXPECT_EQ(state.ActiveBaseName(), "/r/Alps") << "only the active document's name is the current one";
    EXPECT_EQ(state.ActiveEnding(), ".vxr");

    state.SetDocumentEnding(shown, ".vxp"); // a Convert keeps the name
    EXPECT_EQ(shown.Identity.file(), "/r/Alps.vxp");
    EXPECT_EQ(state.ActiveEnding(), ".vxp");

    // With no tab open, a new document's ending and no name.
    state.CurrentFormMaps = nullptr;
    // Without a current form the ending is kept apart from the forms: .ov2 is reported now, not
    // the .vxp just given to the shown one.
    state.SetNewDocumentEnding(".ov2");
    EXPECT_EQ(state.ActiveEnding(), ".ov2");
    EXPECT_EQ(state.ActiveBaseName(), "");
}

TEST(DocumentIdentityTest, EachOriginIsKeptByItsKindOfDevice)
{
    TFormMaps form(1);
    FormVexaState::SetDocumentOrigin(form, {DeviceKind::Portable, "\\GPX\\trip.itn", true});
    // Origins are kept by kind, so this second one joins the portable one and does not replace it.
    FormVexaState::SetDocumentOrigin(form, {DeviceKind::Network, "trip.itn", true});
    // Fatal, because originOf gives null for a kind without an origin and the lines below
    // dereference it.
    ASSERT_TRUE(form.Identity.originOf(DeviceKind::Portable));
    ASSERT_TRUE(form.Identity.originOf(DeviceKind::Network));
    EXPECT_EQ(form.Identity.originOf(DeviceKind::Portable)->path, "\\GPX\\trip.itn");
    EXPECT_EQ(form.Identity.originOf(DeviceKind::Network)->path, "trip.itn");
    EXPECT_TRUE(form.Identity.writesBackTo(DeviceKind::Portable))
        << "a file found on two navigators goes back to both";
    EXPECT_TRUE(form.Identity.writesBackTo(DeviceKind::Network));
    EXPECT_EQ(form.Identity.originOf(DeviceKind::Handheld), nullptr);

    // A copy keeps where it came from but writes nowhere; the backup's marks
    // give a kind back without its path.
    FormVexaState::SetOriginWritesBack(form, DeviceKind::Network, false);
    // No handheld origin exists yet, so setting the mark creates one with an empty path. For the
    // network kind above, only the mark of the existing entry changes.
    FormVexaState::SetOriginWritesBack(form, DeviceKind::Handheld, true);
    EXPECT_EQ(form.Identity.originOf(DeviceKind::Network)->path, "trip.itn");
    EXPECT_FALSE(form.Identity.writesBackTo(DeviceKind::Network));
    ASSERT_TRUE(form.Identity.originOf(DeviceKind::Handheld));
    EXPECT_TRUE(form.Identity.writesBackTo(DeviceKind::Handheld));
    EXPECT_TRUE(form.Identity.originOf(DeviceKind::Handheld)->path.isEmpty());
    // Portable, network and handheld: changing a mark or asking for a kind that is absent adds no
    // further entry.
    EXPECT_EQ(form.Identity.origins.size(), 3);
    for (DeviceKind kind : {DeviceKind::PhoneApp, DeviceKind::CloudAccount})
        EXPECT_EQ(form.Identity.originOf(kind), nullptr);
}

} // namespace

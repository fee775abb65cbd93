/*
 * Checks the handheld file functions, from connecting and listing to copying and searching for
 * folders, without a real device. Most tests create a SimulatedHandheld, fill it by device path,
 * call the PDA functions and then look at the resulting files through local(). Two tests install a
 * RapiBinding of their own to count library loads or connection attempts, and must remove it
 * before their counters go out of scope. Folder searches also store what they found in the
 * settings, so within a test the order of calls matters.
 */
#include "Handheld.h"

#include "FormVexaState.h"
#include "PortableDeviceServices.h"
#include "Services.h"

#include "RapiBinding.h"
#include "Settings.h"
#include "SimulatedHandheld.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A library that counts the connection attempts it serves.
class CountingRapi : public RapiLibrary
{
public:
    // Takes ownership of the inner library but only borrows the counter, which must outlive the
    // binding that holds this object.
    CountingRapi(std::unique_ptr<RapiLibrary> inner, int *attempts)
        : m_inner(std::move(inner)), m_attempts(attempts)
    {
    }
    bool CeRapiInitEx(TRapiInit &init) override
    {
        // Counted before the call is passed on, so an attempt that fails counts as well. The other
        // overrides just forward.
        ++*m_attempts;
        return m_inner->CeRapiInitEx(init);
    }
    qint32 CeRapiUninit() override { return m_inner->CeRapiUninit(); }
    bool CeFindAllFiles(const QString &p, quint32 f, QList<TCe_Find_Data> *found) override
    {
        return m_inner->CeFindAllFiles(p, f, found);
    }
    bool CeFindClose(CeHandle h) override { return m_inner->CeFindClose(h); }
    quint32 CeGetFileAttributes(const QString &p) override { return m_inner->CeGetFileAttributes(p); }
    CeHandle CeCreateFile(const QString &p, quint32 a, quint32 d) override
    {
        return m_inner->CeCreateFile(p, a, d);
    }
    bool CeReadFile(CeHandle h, char *b, quint32 s, quint32 *r) override
    {
        return m_inner->CeReadFile(h, b, s, r);
    }
    bool CeWriteFile(CeHandle h, const char *b, quint32 s, quint32 *w) override
    {
        return m_inner->CeWriteFile(h, b, s, w);
    }
    bool CeCloseHandle(CeHandle h) override { return m_inner->CeCloseHandle(h); }
    bool CeCreateDirectory(const QString &p) override { return m_inner->CeCreateDirectory(p); }
    bool CeDeleteFile(const QString &p) override { return m_inner->CeDeleteFile(p); }
    bool CeMoveFile(const QString &f, const QString &t) override { return m_inner->CeMoveFile(f, t); }

private:
    std::unique_ptr<RapiLibrary> m_inner;
    int *m_attempts;
};

TEST(Handheld, WithoutTheLibraryNothingIsConnectedAndEachCallTriesAgain)
{
    int loads = 0;
    // The loader runs once for each PDA call below: a failed load is not remembered, so the count
    // goes from 1 to 2 with the second call.
    SetRapiBinding(std::make_unique<RapiBinding>([&loads] {
        ++loads;
        return LoadSystemRapi();
    }));
    EXPECT_FALSE(PDA_IsConnected());
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(PDA_FileExists(QStringLiteral("\\a.txt")));
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(PDA_ListFilesInDir(QStringLiteral("\\"), QString()), QString());
    EXPECT_EQ(PDA_ProgramsFolder(), QString());
    // Without a connection the card folder still has a default name, while the listing and the
    // programs folder come back empty.
    EXPECT_EQ(PDA_StorageCardFolder(), "\\Storage Card\\");
    // The loader holds a reference to the local count, so the binding must go before the test
    // returns.
    SetRapiBinding(nullptr);
}

TEST(Handheld, ConnectionAttemptsThatFailOrAnswerLate)
{
    {
        // 300 ms is well within the 5 s wait, so a slow answer still counts as connected.
        SimulatedHandheld late({.answerAfterMs = 300});
        EXPECT_TRUE(PDA_IsConnected());
    }
    {
        SimulatedHandheld refusing({.refuse = true});
        EXPECT_FALSE(PDA_IsConnected());
    }
    {
        // Past the 5 s wait the handheld counts as absent; the event loop ran
        // meanwhile (the late answer of the attempt is a timer event).
        SimulatedHandheld silent({.answerAfterMs = -1});
        EXPECT_FALSE(PDA_IsConnected());
        // Giving up on an attempt must not leave a connection open.
        EXPECT_EQ(Rapi().connections, 0);
    }
}

TEST(Handheld, ListingsByType)
{
    SimulatedHandheld pda;
    pda.addFolder("\\Program Files");
    pda.addFolder("\\Storage Card\\ITN");
    pda.addFile("\\a.OV2", "x");
    pda.addFile("\\b.txt");
    pda.addFile("\\x;y.ov2"); // would read back as two names
    pda.addFile("\\Storage Card\\route.itn");
    // Each name in a listing ends with ";". The type "[]" asks for folders; "*.*", "*" and ".*"
    // all ask for every file. An extension matches in any case and with or without its dot, so
    // ".ov2" finds "a.OV2". Spaces around the type are ignored, an empty folder means the root,
    // and a folder may end in "\" or "\*".
    const struct
    {
        const char *folder;
        const char *type;
        const char *names;
    } cases[] = {
        {"\\", "[]", "Program Files;Storage Card;"},
        {"\\", "*.*", "a.OV2;b.txt;"},
        {"", " * ", "a.OV2;b.txt;"},
        {"\\", ".*", "a.OV2;b.txt;"},
        {"\\", ".ov2", "a.OV2;"},
        {"\\storage card\\", "ITN", "route.itn;"},
        {"\\Storage Card\\*", "[]", "ITN;"},
        {"\\Missing", "", ""},
        {"\\Program Files", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PDA_ListFilesInDir(c.folder, c.type), c.names) << c.folder << " " << c.type;
}

TEST(Handheld, FileOperations)
{
    SimulatedHandheld pda;
    QTemporaryDir pc;
    const QString empty = pc.filePath("empty.itn");
    WriteBytes(empty, {});
    // An empty source has no block to write, yet the file must still appear on the handheld with
    // size 0.
    EXPECT_TRUE(PDA_CopyFile(empty, "\\empty.itn"));
    EXPECT_TRUE(QFileInfo(pda.local("\\empty.itn")).isFile());
    EXPECT_EQ(QFileInfo(pda.local("\\empty.itn")).size(), 0);
    EXPECT_FALSE(PDA_CopyFile(pc.filePath("missing.itn"), "\\m.itn"));

    EXPECT_TRUE(PDA_CreateDirectory("\\ITN"));
    EXPECT_FALSE(PDA_CreateDirectory("\\itn")); // names are matched without regard to case
    EXPECT_TRUE(PDA_DirectoryExists("\\itn"));
    // A file is not taken for a folder, even though the name matches.
    EXPECT_FALSE(PDA_DirectoryExists("\\EMPTY.ITN"));
    EXPECT_TRUE(PDA_FileExists("\\EMPTY.ITN"));

    // Several blocks of 400 bytes each way.
    QByteArray bytes;
    // 1234 bytes make three full blocks and a last one of 34. The pattern repeats every 251 bytes,
    // so the blocks start with the values 0, 149, 47 and 196, and a swapped or repeated block
    // would show.
    for (int i = 0; i < 1234; ++i)
        bytes += char(i % 251);
    WriteBytes(pc.filePath("route.itn"), bytes);
    // Asserted rather than expected, because the retrieval below needs this file.
    ASSERT_TRUE(PDA_CopyFile(pc.filePath("route.itn"), "\\ITN\\route.itn"));
    EXPECT_EQ(ReadBytes(pda.local("\\ITN\\route.itn")), bytes);
    ASSERT_TRUE(PDA_RetrieveFile("\\itn\\ROUTE.itn", pc.filePath("back.itn")));
    EXPECT_EQ(ReadBytes(pc.filePath("back.itn")), bytes);

    WriteBytes(pc.filePath("keep.itn"), "kept");
    // A failed retrieval must leave an existing file on the PC untouched, so the target may not be
    // emptied before the source is known to be there.
    EXPECT_FALSE(PDA_RetrieveFile("\\ITN\\gone.itn", pc.filePath("keep.itn")));
    EXPECT_EQ(ReadBytes(pc.filePath("keep.itn")), "kept");

    EXPECT_TRUE(PDA_DeleteFile("\\ITN\\route.itn"));
    EXPECT_FALSE(PDA_FileExists("\\ITN\\route.itn"));
    EXPECT_FALSE(PDA_DeleteFile("\\ITN\\route.itn"));

    // A path beyond 260 characters is refused, even where the folder exists.
    const QString deep = "\\ITN\\" + QString(256, u'x');
    // "\ITN\" has 5 characters, so with 256 more the path is 261 long, one over the limit.
    EXPECT_FALSE(PDA_CreateDirectory(deep));
    EXPECT_FALSE(PDA_DirectoryExists(deep));
    EXPECT_FALSE(PDA_CopyFile(empty, deep));
    // After all these calls, failed ones included, no connection is left open.
    EXPECT_EQ(Rapi().connections, 0);
}

TEST(Handheld, CopyFailingHalfWayKeepsTheOldFile)
{
    SimulatedHandheld pda({.failWritesAfter = 1000});
    pda.addFile("\\ITN\\route.itn", "the old route");
    QTemporaryDir pc;
    // At 3000 bytes the source is three times the write limit, so the copy breaks off after part
    // of it has been written.
    WriteBytes(pc.filePath("route.itn"), QByteArray(3000, 'n'));
    EXPECT_FALSE(PDA_CopyFile(pc.filePath("route.itn"), "\\ITN\\route.itn"));
    EXPECT_EQ(ReadBytes(pda.local("\\ITN\\route.itn")), "the old route");
    // The partly written file must be gone too, not just kept apart from the old one.
    EXPECT_EQ(FolderEntries(pda.local("\\ITN")), QStringList{"route.itn"});
}

// The old file waits aside while the new one takes its name: it is back
// under its name when the last move fails, and goes only once the new one
// is there.
TEST(Handheld, CopyReplacesTheOldFileOnlyOnceTheNewOneHasItsName)
{
    const struct
    {
        const char *what;
        // The new bytes are first written under a name with ".vexa-part", so refusing moves of
        // that name stops exactly the step that would give them the final name.
        QString refuseMovesOf;
        bool leftAside; // an earlier copy left the old file aside
        bool copied;
        const char *bytes;
    } cases[] = {
        {"the last move fails", ".vexa-part", false, false, "the old route"},
        {"replaced", {}, false, true, "the new route"},
        {"replaced, with what an earlier copy left aside", {}, true, true, "the new route"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedHandheld pda({.refuseMovesOf = c.refuseMovesOf});
        pda.addFile("\\ITN\\route.itn", "the old route");
        // A leftover under this name stands where the old file has to be moved, and must not make
        // the copy fail.
        if (c.leftAside)
            pda.addFile("\\ITN\\route.itn.vexa-old", "older still");
        QTemporaryDir pc;
        WriteBytes(pc.filePath("route.itn"), "the new route");
        EXPECT_EQ(PDA_CopyFile(pc.filePath("route.itn"), "\\ITN\\route.itn"), c.copied);
        EXPECT_EQ(ReadBytes(pda.local("\\ITN\\route.itn")), c.bytes);
        // Holds for all three cases: neither the part file nor the one set aside may remain,
        // whether the copy worked or not.
        EXPECT_EQ(FolderEntries(pda.local("\\ITN")), QStringList{"route.itn"});
    }
}

TEST(Handheld, ProgramFolderSearch)
{
    SimulatedHandheld pda;
    pda.addFile("\\Windows\\Navigator\\TomTom Navigator.exe");
    EXPECT_EQ(PDA_ProgramsFolder(), QString()); // "Windows" is never searched

    // Depth first in listing order; a folder with the program file beats one
    // with only a "Navigator" folder.
    pda.addFolder("\\A\\Deep\\Navigator");
    pda.addFolder("\\B\\Navigator");
    // A is listed before B and is searched to its depth first, so the deeper folder wins. The
    // answer has no leading "\" but ends in one; the setting below is stored without it.
    EXPECT_EQ(PDA_ProgramsFolder(), "A\\Deep\\");
    EXPECT_EQ(GetMyProfileString("Main", "PDAProgramFiles", ""), "A\\Deep");
    pda.addFile("\\C\\Navigator\\TomTom Navigator.exe");
    EXPECT_EQ(PDA_ProgramsFolder(), "A\\Deep\\"); // the stored folder still holds it

    // With A gone the stored folder no longer holds, so the search runs again. B comes first in
    // the listing but has only a "Navigator" folder, so C with the program file wins.
    QDir(pda.local("\\A")).removeRecursively();
    EXPECT_EQ(PDA_ProgramsFolder(), "C\\");
    EXPECT_EQ(GetMyProfileString("Main", "PDAProgramFiles", ""), "C");
}

TEST(Handheld, FolderSearchesKeepOneConnection)
{
    QTemporaryDir root;
    for (const char *folder : {"A/x/y", "B/z", "C", "D/Navigator"})
        QDir().mkpath(root.filePath(folder));
    int attempts = 0;
    const QString path = root.path();
    // The path is copied into the loader, while the count is held by reference so that the test
    // can read it.
    SetRapiBinding(std::make_unique<RapiBinding>([&attempts, path] {
        return std::make_unique<CountingRapi>(MakeFolderRapi(path, {.answerAfterMs = 20}), &attempts);
    }));
    // The match lies in D, the last folder listed, so the search has to list the others on the
    // way.
    EXPECT_EQ(PDA_ProgramsFolder(), "D\\");
    // A connection for each folder listed would raise this count and cost the 20 ms answer time
    // again each time.
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(Rapi().connections, 0);
    SetRapiBinding(nullptr);
}

TEST(Handheld, StorageCardItineraryAndMapFolders)
{
    SimulatedHandheld pda;
    EXPECT_EQ(PDA_StorageCardFolder(), "\\Storage Card\\");
    pda.addFile("\\Windows\\ttnavigator.bif");
    pda.addFile("\\SD Card\\ttnavigator.bif");
    // The same file under "\Windows" does not make that folder a storage card.
    EXPECT_EQ(PDA_StorageCardFolder(), "\\SD Card\\");

    pda.addFolder("\\SD Card\\itn");
    // The folder was created as "itn" but is answered as "ITN", so the spelling does not come from
    // the handheld's listing.
    EXPECT_EQ(PDA_FindITNFolder(""), "\\SD Card\\ITN");                            // answered without "\" ...
    EXPECT_EQ(GetMyProfileString("Main", "PDAFolderITN", ""), "\\SD Card\\ITN\\"); // ... stored with it
    // This time the stored value is the answer, which is why it now ends in "\".
    EXPECT_EQ(PDA_FindITNFolder(""), "\\SD Card\\ITN\\");

    pda.addFile("\\SD Card\\Maps\\Europe\\cline.dat");
    pda.addFile("\\SD Card\\Maps\\Europe\\cnode.dat");
    pda.addFile("\\SD Card\\Maps\\Half\\cline.dat");
    // Europe holds both cline.dat and cnode.dat, Half only the first. As with the itinerary
    // folder, the answer lacks the final "\" that the setting has.
    EXPECT_EQ(PDA_FindMapFolder(""), "\\SD Card\\Maps\\Europe");
    EXPECT_EQ(GetMyProfileString("Main", "PDAFolderMap", ""), "\\SD Card\\Maps\\Europe\\");
}

} // namespace

// The navigator service that other parts call answers the handheld's
// questions from the handheld layer.
TEST(Handheld, TheNavigatorServiceAnswersFromTheHandheld)
{
    SimulatedHandheld handheld;
    handheld.addFolder("\\My Documents");
    handheld.addFile("\\My Documents\\trip.itn", "1|2|A|4|\r\n");
    FormVexaState state;
    Services services;
    services.Navigator.replace(std::make_unique<PortableDeviceServices>(state, services));
    // Taken only after the replacement, since an earlier reference would belong to the service
    // that was replaced.
    ServicesNavigator &navigator = *services.Navigator;
    EXPECT_TRUE(navigator.PDA_FileExists("\\My Documents\\trip.itn"));
    EXPECT_FALSE(navigator.PDA_FileExists("\\My Documents\\other.itn"));
    EXPECT_TRUE(navigator.PDA_DirectoryExists("\\My Documents"));
    EXPECT_EQ(navigator.PDA_ListFilesInDir("\\My Documents", ".itn"), "trip.itn;");
    EXPECT_TRUE(navigator.calls.isEmpty()) << "no recording default answered";
}

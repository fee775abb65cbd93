// The backup of the open documents: its file format, the restore of the
// documents in tabs, the restart after a page error and the map key kept
// across a reset.
#include "ShutDownFixture.h"

#include "document/OpenDocumentsBackup.h"

#include "ProcessMessages.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Data() puts the data folder in front of this name, and the copies the backup names lie in that
// same folder.
const QString kBackup = "VEXA_RESTORE_.VXA";

// Tab() gives a document's number, which Doc() and PerTab take; AtPosition() counts tabs from the
// left. The two can differ once tabs were closed and restored, so the checks after a restore go by
// position.
class Backup : public DocumentsFixture
{
protected:
    // Decoding drops the byte order mark, so the text starts with the count of empty documents.
    // Inside this class the name hides the free function that builds a backup, which is why the
    // tests call that one as ::BackupText.
    QString BackupText() { return QString::fromUtf8(Read(Data(kBackup))); }
    // Tests use fixed indexes into this list. Index 0 is the count, 1 and 2 are the markers that
    // open the first block, 3 is its NEWFILE_ line, 8 the device and 16 to 18 the GPX values.
    QStringList Lines() { return BackupText().split("\r\n"); }
    // Closes every tab and opens the untouched start document, as a new
    // start does.
    void Restart()
    {
        for (int n : Numbers())
            tabs.RemoveTab(n);
        tabs.AddTab(false);
        // An ASSERT returns from the function it stands in, so this helper has to stay void.
        ASSERT_EQ(Captions(), QStringList{"New File"});
    }
    TFormMaps &AtPosition(int t) { return *state.PageControl1.Pages[t].Form; }
    // A stand-in for the program's executable: it writes its arguments, a
    // line each, into the file recorded.
    QString RecordingProgram(const QString &recorded)
    {
        // The script writes to a .tmp file and renames it when done, so a test that waits for the
        // recorded file finds it complete. The path stands in single quotes in the script and so
        // must not contain one.
        const QString program = root.filePath("vexa-stand-in");
        Write(program, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + recorded + ".tmp'\nmv '" + recorded +
                        ".tmp' '" + recorded + "'\n")
                           .toUtf8());
        // A script without the execute permission could not be started as a program.
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }
};

TEST_F(Backup, TheFileOfTwoDocumentsIsWrittenByteForByte)
{
    // With no base name the document's own path is the bare ending, so the block holds ".vxr"
    // where the second one holds "/home/rider/Camp.itn".
    const int route = Tab("", {"Start", "Finish"}, ".vxr");
    Doc(route).lblMyOptions.Caption = "AVOID=1;MODE=0";
    // The <br> is ordinary text to the file and stays in its line, while a real line break would
    // split the value over two lines.
    Doc(route).ListViewNotes.Items(1).Caption = "Fuel<br>here";
    Doc(route).OpenITNasVXR.Tag = 1;
    Doc(route).OpenITNasVXR.Caption = "old trip";
    state.PerTab[route].myDataGewijzigd = 1;
    const int pois = Tab("/home/rider/Camp.itn", {"Camp"});
    Doc(pois).lblMyDevice.Caption = "Rider";
    Doc(pois).lblMyDevPath.Caption = "/media/rider/Camp.itn";
    // This turns the third of the seven figures after the device path into 1; for the first
    // document all seven are 0.
    FormVexaState::SetOriginWritesBack(Doc(pois), DeviceKind::Network, true);
    Doc(pois).ListViewSounds.Items(0).Caption = "bell.wav";
    state.PerTab[pois].myGPIdataSND_File = "bell.wav";
    state.PerTab[pois].myGPIdataSND_Dist = 150;

    CollectDataFromCurrentSituation(state, services);

    // The count of empty documents comes first. Each block opens with ^^^^^ and ^*^*^, then come
    // its values in a fixed order and its five lists, each closed by ^*^*^; two ^^^^^ lines end
    // the file. The byte order mark is a literal of its own because the 0 after it would otherwise
    // be read as part of the last hex escape.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "0\r\n"
        "^^^^^\r\n^*^*^\r\nNEWFILE_0\r\nAVOID=1;MODE=0\r\n.vxr\r\n<DATA>XRESX_0.vxr\r\n1\r\n"
        "\r\n\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n1\r\nold trip\r\n\r\n0\r\n^*^*^\r\n"
        "ListView1\r\n500000|5200000|Start|4|\r\n500001|5200001|Finish|4|\r\n^*^*^\r\n"
        "ListView2\r\nStart\r\nFinish\r\n^*^*^\r\n"
        "ListViewOriginal\r\n500000|5200000|Start|4|\r\n500001|5200001|Finish|4|\r\n^*^*^\r\n"
        "ListViewNotes\r\n\r\nFuel<br>here\r\n^*^*^\r\n"
        "ListViewSounds\r\n\r\n\r\n^*^*^\r\n"
        "^^^^^\r\n^*^*^\r\nNEWFILE_1\r\n<NONE>\r\n/home/rider/Camp.itn\r\n<DATA>XRESX_1.itn\r\n0\r\n"
        "Rider\r\n/media/rider/Camp.itn\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n0\r\n\r\n"
        "bell.wav\r\n150\r\n^*^*^\r\n"
        "ListView1\r\n500000|5200000|Camp|4|\r\n^*^*^\r\n"
        "ListView2\r\nCamp\r\n^*^*^\r\n"
        "ListViewOriginal\r\n500000|5200000|Camp|4|\r\n^*^*^\r\n"
        "ListViewNotes\r\n\r\n^*^*^\r\n"
        "ListViewSounds\r\nbell.wav\r\n^*^*^\r\n"
        "^^^^^\r\n^^^^^\r\n";
    // The copies are named with their full path, so the data folder is swapped for <DATA> to keep
    // the expected bytes the same wherever the test runs.
    EXPECT_EQ(Read(Data(kBackup)).replace(PadDocCaption.toUtf8(), "<DATA>"), expected);
    EXPECT_EQ(Read(Data("XRESX_1.itn")), "500000|5200000|Camp|4|\r\n");
    // A document without GPX source text still gets this file beside its copy, holding just the
    // byte order mark.
    EXPECT_EQ(Read(Data("XRESX_0GPXContent.txt")), "\xEF\xBB\xBF");
    EXPECT_EQ(services.MainWindow->TimerTag("TimerBackup"), 1) << "backups are allowed from now on";
    EXPECT_TRUE(services.MainWindow->TimerEnabled("TimerBackup"));
    EXPECT_TRUE(polling.running);
    // The document's own names are back.
    EXPECT_EQ(Doc(pois).Identity.baseName, "/home/rider/Camp");
    EXPECT_TRUE(Doc(route).Identity.baseName.isEmpty());
    EXPECT_EQ(state.CurrentFormMaps, &Doc(pois));
}

TEST_F(Backup, AnEmptyTabInTheMiddleIsCountedAndTheOthersKeepTheirPositions)
{
    Tab("/r/a.itn", {"A"});
    Tab("", {});
    Tab("/r/c.itn", {"C"});
    CollectDataFromCurrentSituation(state, services);

    const QStringList lines = Lines();
    EXPECT_EQ(lines.first(), "1");
    // The number is the tab's position, not a running count of blocks: the empty tab at 1 adds to
    // the count in the first line and leaves a gap, in the block names as well as in the copies'
    // file names.
    EXPECT_EQ(lines.filter(QRegularExpression("^NEWFILE_")), (QStringList{"NEWFILE_0", "NEWFILE_2"}));
    EXPECT_TRUE(QFileInfo::exists(Data("XRESX_0.itn")));
    EXPECT_FALSE(QFileInfo::exists(Data("XRESX_1.itn")));
    EXPECT_TRUE(QFileInfo::exists(Data("XRESX_2.itn")));
}

TEST_F(Backup, WithNoTabTheBackupIsDeleted)
{
    Write(Data(kBackup), "0\r\n");
    // Before the start-up check the backup on disk is the one it offers.
    CollectDataFromCurrentSituation(state, services);
    EXPECT_TRUE(QFileInfo::exists(Data(kBackup)));
    // With no document to write, the call leaves the tag at Due, so the earlier backup can still
    // be offered.
    EXPECT_EQ(services.MainWindow->TimerTag("TimerBackup"), BackupCheck::Due);
    // Once the check is over, it is this run's own.
    services.MainWindow->SetTimerTag("TimerBackup", BackupCheck::Over);
    CollectDataFromCurrentSituation(state, services);
    EXPECT_FALSE(QFileInfo::exists(Data(kBackup)));
    EXPECT_EQ(services.MainWindow->TimerTag("TimerBackup"), 1);
}

TEST_F(Backup, ALiveGpxDocumentIsCopiedAsPlainGpxAndKeepsItsSourceText)
{
    const int n = Tab("/r/tour.gpx", {"A", "B"});
    Doc(n).MemoGpxContent.Text = "<gpx>\r\n<trk>é</trk>\r\n</gpx>";
    Doc(n).MemoGpxContent.Tag = 3;
    Doc(n).LabelGpxFileName.Caption = "/r/tour.gpx";
    Doc(n).LabelGpxPartName.Caption = "Day 1";
    CollectDataFromCurrentSituation(state, services);

    // The fake file service noted the text at the moment of saving. It was empty then and is whole
    // again below, so the backup takes the source text out for the copy and puts it back with its
    // Tag. The text itself goes into the file beside the copy.
    EXPECT_EQ(files->savedGpxTexts, QStringList{""}) << "the copy is written without the source text";
    EXPECT_EQ(Doc(n).MemoGpxContent.Text, "<gpx>\r\n<trk>é</trk>\r\n</gpx>");
    EXPECT_EQ(Doc(n).MemoGpxContent.Tag, 3);
    // The text is stored as UTF-8 with its line breaks as they are, and no line break is added at
    // the end.
    EXPECT_EQ(Read(Data("XRESX_0GPXContent.txt")), "\xEF\xBB\xBF<gpx>\r\n<trk>\xC3\xA9</trk>\r\n</gpx>");
    EXPECT_EQ(Lines().mid(16, 3), (QStringList{"3", "/r/tour.gpx", "Day 1"}));

    Restart();
    ReOpenOldFiles(state, services, true);
    TFormMaps &back = AtPosition(0);
    EXPECT_EQ(back.MemoGpxContent.Text, "<gpx>\r\n<trk>é</trk>\r\n</gpx>");
    EXPECT_EQ(back.MemoGpxContent.Tag, 3);
    EXPECT_EQ(back.LabelGpxPartName.Caption, "Day 1");
}

TEST_F(Backup, TabsAndLineBreaksInValuesBecomeBlanksAndAMarkerNoteEndsItsSection)
{
    const int n = Tab("/r/a.itn", {"A", "B"});
    // Each value has one line in the file, so a tab or a break inside it must go. Every such
    // character gives one blank: the tab becomes one, the \r\n two.
    Doc(n).lblMyDevice.Caption = "My\tdevice\r\nsecond";
    // This note is the same as the line that closes a list, so the reader takes the notes as ended
    // before the first one.
    Doc(n).ListViewNotes.Items(0).Caption = "^*^*^";
    Doc(n).ListViewNotes.Items(1).Caption = "two\nlines";
    CollectDataFromCurrentSituation(state, services);
    EXPECT_EQ(Lines().at(8), "My device  second");

    const BackupContents read = ParseBackupText(BackupText());
    ASSERT_EQ(read.blocks.size(), 1);
    EXPECT_EQ(read.blocks[0].device, "My device  second");

    // Any text survives as UTF-8, a broken surrogate pair as the replacement character.
    BackupContents text;
    text.blocks.append(BackupBlock());
    // The last character of the first name takes four bytes in UTF-8 and is a surrogate pair in a
    // QString, so it has to survive as a pair. The lone 0xD800 in the second name has no UTF-8
    // form and comes back as U+FFFD.
    text.blocks[0].names =
        QStringList{QString::fromUtf8("Zürich ∑ \xF0\x9F\x8F\x8D"), QString(QChar(0xD800)) + "x"};
    // value(0) gives an empty block if none was read, so a failure shows as a difference and not
    // as an index out of range.
    EXPECT_EQ(ParseBackupText(QString::fromUtf8(::BackupText(text))).blocks.value(0).names,
              (QStringList{QString::fromUtf8("Zürich ∑ \xF0\x9F\x8F\x8D"), QString(QChar(0xFFFD)) + "x"}));
    EXPECT_EQ(read.blocks[0].notes, QStringList{}) << "the note that reads as the section's end is lost";
    // The reader finds the next list by its title, so the leftover "two lines" between the early
    // end and ListViewSounds does no harm to the sounds.
    EXPECT_EQ(read.blocks[0].sounds, (QStringList{"", ""})) << "the sections after it are read as written";
}

TEST_F(Backup, ABrokenFileRestoresWhatItCan)
{
    BackupBlock good;
    good.copyPath = Data("XRESX_1.itn");
    good.ownPath = "/r/good.itn";
    good.notes = QStringList{"n"};
    BackupContents contents;
    contents.blocks = {good};
    QByteArray text = ::BackupText(contents);
    // The start of the file is replaced by a line that is no number and a block that breaks off
    // after its options line. The next ^^^^^ belongs to the good block, and there the reader finds
    // its way again.
    text.replace("\xEF\xBB\xBF"
                 "0\r\n",
                 "x\r\n^^^^^\r\n^*^*^\r\nNEWFILE_0\r\n<NONE>\r\n");

    const BackupContents read = ParseBackupText(QString::fromUtf8(text));
    EXPECT_EQ(read.emptyDocuments, 0) << "no leading number";
    ASSERT_EQ(read.blocks.size(), 1) << "the cut-off block is skipped";
    EXPECT_EQ(read.blocks[0].ownPath, "/r/good.itn");
    EXPECT_EQ(read.blocks[0].notes, QStringList{"n"});
}

TEST_F(Backup, OnlyTheBackupsOwnCopiesCountAsCopies)
{
    // A copy lies directly in the data folder and is called XRESX_, a number, if need be _ and a
    // second number, and then an ending. The ending is required, and .tar.gz passes as one while
    // .a.b does not.
    const struct
    {
        QString path;
        bool copy;
    } cases[] = {
        {Data("XRESX_0.itn"), true},      {Data("XRESX_12.gpx"), true},       {Data("XRESX_.itn"), false},
        {Data("XRESX_1a.itn"), false},    {Data("XRESX_1.itn/x"), false},     {Data("XRESX_1"), false},
        {Data("sub/XRESX_1.itn"), false}, {root.filePath("trip.itn"), false}, {Data("../XRESX_1.itn"), false},
        {"/tmp/XRESX_1.itn", false},      {Data("XRESX_3_1.rt3"), true},      {Data("XRESX_0.tar.gz"), true},
        {Data("XRESX_1_.itn"), false},    {Data("XRESX_1.a.b"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsBackupCopyPath(c.path), c.copy) << c.path.toStdString();
}

TEST_F(Backup, TheRestorePutsEmptyDocumentsFirstAndKeepsOrderListsAndState)
{
    const int a = Tab("/r/Alpha.itn", {"A1", "A2"});
    Doc(a).ListViewNotes.Items(1).Caption = "note";
    // The original list differs from the current one in its second row, so a restore that mixed up
    // the two lists would be noticed.
    Doc(a).ListViewOriginal.Items(1).Caption = "500009|5200009|A2 before|4|";
    Doc(a).ListViewSounds.Items(0).Caption = "ding.wav";
    QImage icon(4, 4, QImage::Format_RGB32);
    icon.fill(Qt::red);
    Doc(a).ImagePOIreal.Picture = icon;
    Doc(a).ImagePOIreal.Tag = 1;
    state.PerTab[a].myDataGewijzigd = 1;
    Tab("", {});
    const int r = Tab("", {"R1"}, ".vxr");
    Doc(r).lblMyOptions.Caption = "OPTS";
    const int b = Tab("/r/Beta.itn", {"B1"});
    FormVexaState::SetOriginWritesBack(Doc(b), DeviceKind::Handheld, true);
    CollectDataFromCurrentSituation(state, services);
    ASSERT_TRUE(QFileInfo::exists(Data("XRESX_0POIReal.bmp")));

    Restart();
    ReOpenOldFiles(state, services, true);

    // The tabs were Alpha, empty, route, Beta. The counted empty document moves to the front and
    // the rest keep their order; the second "New File" is the route, which has no name. The start
    // document adds no tab of its own.
    EXPECT_EQ(Captions(), (QStringList{"New File", "Alpha", "New File", "Beta"}));
    TFormMaps &alpha = AtPosition(1);
    // PerTab goes by the number the document has now, which need not be the one it had before the
    // restart.
    const int na = alpha.Tag;
    EXPECT_EQ(alpha.ListView1.Captions(), (QStringList{"500000|5200000|A1|4|", "500001|5200001|A2|4|"}));
    EXPECT_EQ(alpha.ListViewOriginal.Captions(),
              (QStringList{"500000|5200000|A1|4|", "500009|5200009|A2 before|4|"}));
    EXPECT_EQ(alpha.ListViewNotes.Captions(), (QStringList{"", "note"}));
    EXPECT_EQ(alpha.ListViewSounds.Captions(), (QStringList{"ding.wav", ""}));
    EXPECT_EQ(alpha.ImagePOIreal.Tag, 1);
    EXPECT_EQ(alpha.ImagePOIreal.Picture.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(alpha.Identity.baseName + alpha.Identity.ending, "/r/Alpha.itn");
    EXPECT_EQ(state.PerTab[na].myDataGewijzigd, 1);
    EXPECT_EQ(alpha.lblMyOptions.Caption, "") << "<NONE> gives an empty options line";

    TFormMaps &route = AtPosition(2);
    EXPECT_EQ(route.lblMyOptions.Caption, "OPTS");
    EXPECT_TRUE(route.Identity.baseName.isEmpty());
    EXPECT_EQ(route.Identity.ending, ".vxr");
    EXPECT_EQ(state.PerTab[route.Tag].myDataGewijzigd, 0);
    EXPECT_TRUE(AtPosition(3).Identity.writesBackTo(DeviceKind::Handheld));

    // With deleteBackup every backup file is gone.
    EXPECT_EQ(QDir(PadDocCaption).entryList({"XRESX_*", kBackup}, QDir::Files), QStringList{});
}

TEST_F(Backup, ABlockNamingAUsersFileIsSkippedAndTheFileSurvives)
{
    const QString trip = root.filePath("trip.itn");
    Write(trip, "1|2|Mine|4|\r\n");
    Tab("/r/Alpha.itn", {"A"});
    CollectDataFromCurrentSituation(state, services);
    QByteArray text = Read(Data(kBackup));
    // The block is complete in its values and differs from a real one in the path of its copy,
    // which is a file outside the data folder. That path alone has to get it skipped.
    const QByteArray foreign =
        "^^^^^\r\n^*^*^\r\nNEWFILE_1\r\n<NONE>\r\n/x/trip.itn\r\n" + trip.toUtf8() +
        "\r\n0\r\n\r\n\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n\r\n\r\n0\r\n\r\n\r\n0\r\n^*^*^\r\n";
    // Two ^^^^^ lines in a row stand just at the end of the file, so the block lands behind the
    // last real one.
    text.replace("^^^^^\r\n^^^^^\r\n", foreign + "^^^^^\r\n^^^^^\r\n");
    Write(Data(kBackup), text);

    Restart();
    // Deleting is asked for here because a restore that took the path for a copy would then remove
    // the user's file too.
    ReOpenOldFiles(state, services, true);
    EXPECT_EQ(Captions(), QStringList{"Alpha"});
    EXPECT_EQ(Read(trip), "1|2|Mine|4|\r\n");
    EXPECT_FALSE(files->calls.join(";").contains(trip));
}

TEST_F(Backup, ALeftmostDocumentTheUserOpenedStays)
{
    Tab("/r/Alpha.itn", {"A"});
    CollectDataFromCurrentSituation(state, services);
    // Restart() is not used, since it would leave the untouched start document, which a restore
    // replaces.
    for (int n : Numbers())
        tabs.RemoveTab(n);
    Tab("/r/Given.itn", {"G"}); // opened from the command line
    ReOpenOldFiles(state, services, true);
    EXPECT_EQ(Captions(), (QStringList{"Given", "Alpha"}));
}

TEST_F(Backup, AReopenWithoutDeleteWritesAFreshBackupAtOnce)
{
    Tab("/r/Alpha.itn", {"A"});
    Tab("/r/Beta.itn", {"B"});
    CollectDataFromCurrentSituation(state, services);
    Restart();
    ReOpenOldFiles(state, services, false);

    EXPECT_EQ(Captions(), (QStringList{"Alpha", "Beta"}));
    const QStringList lines = Lines();
    EXPECT_EQ(lines.filter(QRegularExpression("^/r/")), (QStringList{"/r/Alpha.itn", "/r/Beta.itn"}));
    // The fresh backup's copies are written beside the ones reopened, which
    // go once it is in place.
    const QStringList copies = lines.filter("XRESX_");
    ASSERT_EQ(copies.size(), 2);
    // XRESX_1.itn is still in use by the document just reopened from it, so the fresh copy for
    // position 1 gets the second number: XRESX_1_1.itn.
    EXPECT_EQ(copies[1], Data("XRESX_1_1.itn"));
    EXPECT_EQ(Read(copies[1]), "500000|5200000|B|4|\r\n");
    EXPECT_FALSE(QFileInfo::exists(Data("XRESX_0.itn")));
    EXPECT_FALSE(QFileInfo::exists(Data("XRESX_1.itn")));
}

TEST_F(Backup, AMissingCopyRestoresNothingForItsBlock)
{
    Tab("/r/Alpha.itn", {"A"});
    Tab("/r/Beta.itn", {"B"});
    CollectDataFromCurrentSituation(state, services);
    // The block stays in the backup and just its copy is gone; no empty tab may appear in its
    // place.
    QFile::remove(Data("XRESX_0.itn"));
    Restart();
    ReOpenOldFiles(state, services, false);
    EXPECT_EQ(Captions(), QStringList{"Beta"});
}

// A document whose copy could not be reopened keeps its block and what lies
// beside its copy in the backup the restore writes and in every later one,
// so a later restore offers it again.
TEST_F(Backup, ADocumentThatCouldNotBeReopenedStaysInEveryLaterBackup)
{
    Tab("/r/Alpha.itn", {"A"});
    Tab("/r/Beta.itn", {"B"});
    CollectDataFromCurrentSituation(state, services);
    QFile::remove(Data("XRESX_0.itn"));
    const QByteArray beside = Read(Data("XRESX_0GPXContent.txt"));
    Restart();
    ReOpenOldFiles(state, services, false);
    ASSERT_EQ(Captions(), QStringList{"Beta"});
    // The first round checks the backup the restore wrote, the second the one written at the end
    // of the first round.
    for (int backup = 0; backup < 2; ++backup) {
        SCOPED_TRACE(backup);
        const BackupContents contents = ParseBackupText(BackupText());
        QStringList documents;
        for (const BackupBlock &block : contents.blocks)
            documents << block.ownPath;
        // Documents that are open come first and the one still waiting follows, although Alpha was
        // the leftmost before.
        EXPECT_EQ(documents, (QStringList{"/r/Beta.itn", "/r/Alpha.itn"}));
        // The waiting document's file keeps the 0 in its name although Beta is now the tab at
        // position 0.
        EXPECT_EQ(Read(Data("XRESX_0GPXContent.txt")), beside);
        CollectDataFromCurrentSituation(state, services);
    }
}

// While the start-up check still offers the backup on disk (its question
// stands), the restart after a page error leaves the backup as it is and
// starts the program so that it asks again.
TEST_F(Backup, WhileTheQuestionStandsTheRestartLeavesTheBackupForTheNewStart)
{
    const QString recorded = root.filePath("arguments.txt");
    const QString program = RecordingProgram(recorded);
    Tab("/r/Alpha.itn", {"A"});
    CollectDataFromCurrentSituation(state, services);
    const QByteArray backup = Read(Data(kBackup));
    // Just the empty start document is open now, so a backup written at this point would lose
    // Alpha, and the comparison below would show it.
    Restart();
    services.MainWindow->SetTimerTag("TimerBackup", BackupCheck::Running);

    EXPECT_TRUE(RestartWithBackup(state, services, program));
    ASSERT_TRUE(WaitForFile(recorded)) << "the program was started";
    // The plain switch lets the new start ask its question; after a backup of its own the restart
    // passes /GoOnRestartAfterBrowserError instead.
    EXPECT_EQ(Read(recorded), "/GoOn\n");
    EXPECT_EQ(Read(Data(kBackup)), backup);
    EXPECT_TRUE(QFileInfo::exists(Data("XRESX_0.itn")));
}

TEST_F(Backup, AnUnreadableBackupIsReportedOnceAndTheTimersRunAgain)
{
    // There, but no file that can be read.
    ASSERT_TRUE(QDir(PadDocCaption).mkdir(kBackup));
    Restart();
    ScriptedDialogs dialogs;
    dialogs.expectMessage(kBackup, MsgBox::IdOk);
    ReOpenOldFiles(state, services, true);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(dialogs.messagesShown().size(), 1);
    EXPECT_TRUE(polling.running);
    // The pause has to be undone on the failing way out as well; a depth other than 0 would mean
    // one is still open.
    EXPECT_EQ(ProcessMessagesPauseDepth(), 0);
    EXPECT_EQ(Captions(), QStringList{"New File"}) << "nothing changes";
    EXPECT_TRUE(QFileInfo(Data(kBackup)).isDir());
}

TEST_F(Backup, TheRestartWritesTheBackupAndStartsTheProgramWithItsSwitch)
{
    const QString recorded = root.filePath("arguments.txt");
    const QString program = RecordingProgram(recorded);
    Tab("/r/Alpha.itn", {"A"});

    EXPECT_TRUE(RestartWithBackup(state, services, program));
    ASSERT_TRUE(WaitForFile(recorded)) << "the program was started";
    EXPECT_EQ(Read(recorded), "/GoOnRestartAfterBrowserError\n");
    // The two closing lines show that the backup was written to its end.
    EXPECT_TRUE(Read(Data(kBackup)).endsWith("^^^^^\r\n^^^^^\r\n"));
    EXPECT_TRUE(QFileInfo::exists(Data("XRESX_0.itn")));
}

TEST_F(Backup, TheMapKeyKeptAcrossAResetIsTakenOver)
{
    const struct
    {
        const char *content; // nullptr: no folder
        // Just the first line of the file counts as the key: with "\r\nKEY\r\n" it is empty and
        // nothing is taken over, while "ABC123\r\nmore\r\n" gives ABC123.
        const char *key;     // expected Google/APIKey, "" none written
    } cases[] = {{nullptr, ""}, {"", ""}, {"\r\nKEY\r\n", ""}, {"ABC123\r\nmore\r\n", "ABC123"}};
    const QString file = root.filePath("VexaTmp/AdditionalInfo.txt");
    for (const auto &c : cases) {
        // The settings file goes before each case, so a key taken over in one case cannot show up
        // in the next.
        QFile::remove(platform::Registry::DefaultFilePath());
        QDir(root.filePath("VexaTmp")).removeRecursively();
        if (c.content)
            Write(file, c.content);
        RestartAfterReset();
        EXPECT_EQ(GetMyProfileString("Google", "APIKey", ""), c.key) << (c.content ? c.content : "no folder");
        // The default "-" tells a value that was not written from one that was: UseGMaps becomes 1
        // together with a key and stays unset without one.
        EXPECT_EQ(GetMyProfileString("Google", "UseGMaps", "-"), *c.key ? "1" : "-");
        // The file is gone in each case, also where it held no usable key.
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

} // namespace

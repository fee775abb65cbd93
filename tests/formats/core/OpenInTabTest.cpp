// The road from a file name to a filled tab, with the tab strip a recording
// stand-in and no map pages.
#include "OpenInTabFixture.h"

#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Readers of further formats that read one point.
class OnePointFormats : public ServicesFormats
{
public:
    int Read(const FileFormat &format, const QString &file, TListView *L1, TListView *L2,
             TFormMaps *form) override
    {
        for (const char *ending :
             {".tar.gz", ".freshroute", ".mps", ".gdb", ".trk", ".wpt", ".plt", ".bcr"}) {
            if (qstrcmp(format.ending, ending) == 0) {
                L1->Add().Caption = "1|2|P|2|";
                L2->Add().Caption = "P";
                return 1;
            }
        }
        return ServicesFormats::Read(format, file, L1, L2, form);
    }
};

TEST_F(OpenInTab, AnItineraryFillsANewTab)
{
    const QString path = File("Route.itn");
    // Without a map page the data cannot be handed over.
    EXPECT_FALSE(files->BestandOpenenInTab(path));
    ASSERT_EQ(Numbers(), QList<int>{1});
    TFormMaps &doc = *Sheet(1).Form;
    EXPECT_EQ(Sheet(1).Caption, "Route");
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"A", "B"}));
    EXPECT_EQ(doc.ListViewOriginal.Captions(), doc.ListView1.Captions());
    EXPECT_EQ(Sheet(1).Form->Identity.baseName, folder + "Route");
    EXPECT_EQ(Sheet(1).Form->Identity.ending, ".itn");
    EXPECT_EQ(state.ActiveBaseName(), folder + "Route");
    EXPECT_EQ(state.ActiveEnding(), ".itn");
    EXPECT_EQ(state.PerTab[1].myDataGewijzigd, 0);
    EXPECT_EQ(state.CurrentFormMaps, &doc);
    EXPECT_EQ(state.ListView1.Captions(), (QStringList{"A", "B"}));
    EXPECT_TRUE(MainWindowCalls().contains("WriteRecentFilesMenu()"));
    EXPECT_TRUE(services.MapPage->calls.contains("OpenMap(object, -1)"));
    EXPECT_TRUE(services.Editing->calls.contains("DoAutoNumbering(true, true)"));
    EXPECT_EQ(services.MainWindow->TimerTag("TimerCheckUpdate"), 0);
    EXPECT_TRUE(services.MainWindow->TimerEnabled("Timer1"));
    EXPECT_EQ(state.BusyOpeningFile, 0);
}

TEST_F(OpenInTab, AnOpenPathInOtherLetterCaseBringsItsTabBack)
{
    files->BestandOpenenInTab(File("Route.itn"));
    files->BestandOpenenInTab(File("Other.itn"));
    ASSERT_EQ(Active(), 2);
    MainWindowCalls().clear();
    EXPECT_TRUE(files->BestandOpenenInTab(folder + "ROUTE.ITN"));
    EXPECT_EQ(Numbers(), (QList<int>{1, 2}));
    EXPECT_EQ(Active(), 1);
    EXPECT_TRUE(MainWindowCalls().contains("ShowTab(1)"));

    // A tab that holds one part of a GPX file is not matched by its path.
    Sheet(1).Form->MemoGpxContent.Tag = 2;
    EXPECT_FALSE(files->BestandOpenenInTab(folder + "Route.itn"));
    EXPECT_EQ(Numbers(), (QList<int>{1, 2, 3}));
}

TEST_F(OpenInTab, AnUnchangedNewFileGivesWayToTheFile)
{
    struct Case
    {
        const char *what;
        int modified;
        int libraryCopy;
        QList<int> tabsAfter;
    } cases[] = {
        {"unchanged", 0, 0, {2}},
        {"modified", 1, 0, {1, 2}},
        {"opened by the library for copying", 0, 1, {1, 2}},
    };
    for (const Case &c : cases) {
        while (!state.PageControl1.Pages.isEmpty())
            tabs.RemoveTab(state.PageControl1.Pages.first().Tag);
        ASSERT_EQ(tabs.AddTab(false), 1);
        state.PerTab[1].myDataGewijzigd = c.modified;
        state.LibActiveCopy = c.libraryCopy;
        files->BestandOpenenInTab(File("Route.itn"));
        EXPECT_EQ(Numbers(), c.tabsAfter) << c.what;
        EXPECT_EQ(Active(), 2) << c.what;
    }
}

TEST_F(OpenInTab, CaptionsAndEndings)
{
    services.Formats.replace(std::make_unique<OnePointFormats>());
    struct Case
    {
        const char *file;
        int simpleTabs;
        QString caption;
        QString ending;
    } cases[] = {
        {"R&D.itn", 1, "R&D", ".itn"},         {"R&D.itn", 0, "R&D", ".itn"},
        {"Tour.TAR.GZ", 0, "Tour", ".tar.gz"}, {"a.freshroute", 0, "a", ".freshroute"},
        {"Loop.ITN", 0, "Loop", ".itn"},
    };
    for (const Case &c : cases) {
        WriteMyProfileString("Main", "SimpleTabs", QString::number(c.simpleTabs));
        ASSERT_FALSE(files->BestandOpenenInTab(File(c.file)));
        const int n = Active();
        EXPECT_EQ(Sheet(n).Caption, c.caption) << c.file;
        EXPECT_EQ(Sheet(n).Form->Identity.ending, c.ending) << c.file;
        tabs.RemoveTab(n);
    }
}

TEST_F(OpenInTab, AForeignFileBecomesANewModifiedDocument)
{
    services.Formats.replace(std::make_unique<OnePointFormats>());
    struct Case
    {
        int startWithPOI;
        int favourites;
        QString ending;
    } cases[] = {{0, 0, ".itn"}, {1, 0, ".ov2"}, {0, 1, ".ov2"}};
    for (const Case &c : cases) {
        WriteMyProfileString("Options", "StartWithPOI", QString::number(c.startWithPOI));
        state.ImportFavorites = c.favourites;
        files->BestandOpenenInTab(File("track.gdb"));
        const int n = Active();
        EXPECT_TRUE(Sheet(n).Form->Identity.baseName.isEmpty());
        EXPECT_EQ(Sheet(n).Form->Identity.ending, c.ending);
        EXPECT_EQ(state.ActiveEnding(), c.ending);
        EXPECT_EQ(state.PerTab[n].myDataGewijzigd, 1);
        EXPECT_EQ(state.DataGewijzigd, 1);
        tabs.RemoveTab(n);
    }
    EXPECT_FALSE(MainWindowCalls().contains("WriteRecentFilesMenu()"));
}

TEST_F(OpenInTab, AForeignFileStaysUnnamedButItsTabShowsTheFile)
{
    services.Formats.replace(std::make_unique<OnePointFormats>());
    // Six kinds that become new documents: each tab names the file it came
    // from, with its ending, and Save as offers that folder and name.
    for (const char *file : {"a.gdb", "b.mps", "c.wpt", "d.plt", "e.bcr", "f.trk"}) {
        SCOPED_TRACE(file);
        files->BestandOpenenInTab(File(file));
        const int n = Active();
        const TFormMaps &doc = *Sheet(n).Form;
        EXPECT_EQ(Sheet(n).Caption, file);
        EXPECT_TRUE(Sheet(n).Form->Identity.baseName.isEmpty()) << "Save still asks for a name";
        EXPECT_EQ(state.PerTab[n].myDataGewijzigd, 1);
        EXPECT_EQ(doc.ConvertFileName.Tag, 2);
        EXPECT_EQ(doc.ConvertFileName.Caption, folder + QString(file).chopped(4));
    }
    WriteMyProfileString("Main", "SimpleTabs", "1");
    files->BestandOpenenInTab(File("R&D.plt"));
    EXPECT_EQ(Sheet(Active()).Caption, "R&D.plt");
}

TEST_F(OpenInTab, FilesThatDoNotOpenLeaveNoTab)
{
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("cannot be found", MsgBox::IdOk);
        EXPECT_FALSE(files->BestandOpenenInTab(folder + "missing.itn"));
    }
    // Itineraries that are none: each says so.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } notItineraries[] = {
        {"bad.itn", "no points here"},
        {"empty.itn", ""},
        {"binary.itn", QByteArray("PK\x03\x04\x00\xff\xfe\x01|\x00\x80", 12)},
        {"header.itn", "Route of the day\r\n1|2|A|2|"},
    };
    for (const auto &file : notItineraries) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This is not a valid TomTom File!", MsgBox::IdOk);
        EXPECT_FALSE(files->BestandOpenenInTab(File(file.name, file.bytes))) << file.name;
    }
    {
        // A reader that fails says so; its tab goes again.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This file does not have a valid format!", MsgBox::IdOk);
        state.CreateOneRTE = 1;
        EXPECT_FALSE(files->BestandOpenenInTab(File("a.gpx")));
        EXPECT_EQ(state.BestandAlsnogOpenen, folder + "a.gpx");
    }
    EXPECT_TRUE(state.PageControl1.Pages.isEmpty());
    EXPECT_TRUE(MainWindowCalls().contains("RemoveTab(1)"));
    EXPECT_TRUE(services.MainWindow->TimerEnabled("Timer1"));
    EXPECT_EQ(services.MainWindow->TimerTag("TimerCheckUpdate"), 0);
}

// File > Open refuses at once, with the reason, what is no ordinary file or
// gives other bytes than its size says: a link to /proc/self/pagemap (no
// size, endless bytes), to /proc/self/status (no size, a page of text) or to
// a sysfs file (a page claimed, a line given), a device, a FIFO; a sparse
// file far beyond the bound is too large. No tab is left.
TEST_F(OpenInTab, FileOpenRefusesFilesThatAreNoOrdinaryFilesOrLieAboutTheirSize)
{
    const QString open = "An error has occurred trying to open the file:\r\n";
    const QString lies = "\r\nIt does not hold what its size says";
    const QString notOrdinary = "\r\nIt is not an ordinary file";
    const struct
    {
        const char *name;
        const char *target; // of a link; nullptr: made below
        QString reason;
    } cases[] = {
        {"pagemap.itn", "/proc/self/pagemap", lies},
        {"status.gpx", "/proc/self/status", lies},
        {"cpus.kml", "/sys/devices/system/cpu/online", lies},
        {"zero.ov2", "/dev/zero", notOrdinary},
        {"fifo.gpx", nullptr, notOrdinary},
        {"sparse.gpx", nullptr, "\r\n20480 MB; files up to 256 MB are opened."},
    };
    MakeFifo(folder + "fifo.gpx");
    MakeSparseFile(folder + "sparse.gpx", qint64(20) << 30);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + c.name;
        if (c.target)
            MakeLink(path, c.target);
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(path, 1);
        dialogs.expectMessage(
            (c.reason == lies || c.reason == notOrdinary ? open : "The file is too large to open:\r\n") +
                path + c.reason,
            MsgBox::IdOk);
        files->M_File_OpenClick(nullptr);
        EXPECT_TRUE(dialogs.allConsumed());
        EXPECT_TRUE(state.PageControl1.Pages.isEmpty());
        EXPECT_EQ(state.BusyOpeningFile, 0);
    }
}

TEST_F(OpenInTab, ARefusedTemporaryFileLeavesNoStagedCopy)
{
    WriteBytes(TestHome() + "/tmp/Bad.itn", "no points here");
    ScriptedDialogs dialogs;
    dialogs.expectMessage("This is not a valid TomTom File!", MsgBox::IdOk);
    EXPECT_FALSE(files->BestandOpenenInTab(TestHome() + "/tmp/Bad.itn"));
    EXPECT_FALSE(QFile::exists(PadDocCaption + "TomTom/Bad.itn"));
    EXPECT_TRUE(QFile::exists(TestHome() + "/tmp/Bad.itn"));
}

TEST_F(OpenInTab, TheHandOverNameOpensNoTab)
{
    WriteMyProfileString("Main", "OptionsDone", "1");
    EXPECT_FALSE(files->BestandOpenenInTab(File("_RunVexa_.itn")));
    EXPECT_EQ(state.BestandOpstartenTag, 1);
    // No tab shows the file: File > New gave the program its empty document.
    ASSERT_EQ(Numbers(), QList<int>{1});
    EXPECT_TRUE(Sheet(1).Caption.startsWith("New File")) << Sheet(1).Caption.toStdString();
    EXPECT_TRUE(Sheet(1).Form->ListView1.Count() == 0);
    EXPECT_TRUE(Sheet(1).Form->Identity.baseName.isEmpty());
    // Before the first Preferences it is a file like any other (the
    // unchanged new document gives way to it).
    WriteMyProfileString("Main", "OptionsDone", "0");
    files->BestandOpenenInTab(folder + "_RunVexa_.itn");
    EXPECT_EQ(Numbers(), QList<int>{2});
    EXPECT_EQ(Sheet(2).Caption, "_RunVexa_");
}

TEST_F(OpenInTab, ATemporaryCopyIsOpenedFromTheStagingFolder)
{
    WriteBytes(TestHome() + "/tmp/Mail.itn", "1|2|A|2|");
    files->BestandOpenenInTab(TestHome() + "/tmp/Mail.itn");
    const TFormMaps &doc = *Sheet(1).Form;
    EXPECT_EQ(doc.lblSaveDisabled.Tag, 1);
    EXPECT_EQ(Sheet(1).Form->Identity.baseName, PadDocCaption + "TomTom/Mail");
}

TEST_F(OpenInTab, WaypointOnlyGpxFilesOpenOneTabEachAndAgainBringTheirTabForward)
{
    const auto waypoints = [](const char *name) {
        return QByteArray("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"me\">\n"
                          "<wpt lat=\"52.1\" lon=\"4.1\"><name>") +
               name + "</name></wpt>\n</gpx>\n";
    };
    const QString first = File("first.gpx", waypoints("Mill")),
                  second = File("second.gpx", waypoints("Bridge"));
    files->BestandOpenenInTab(first);
    files->BestandOpenenInTab(second);
    ASSERT_EQ(Numbers(), (QList<int>{1, 2}));
    EXPECT_EQ(Sheet(1).Form->ListView2.Captions(), QStringList{"Mill"});
    EXPECT_EQ(Sheet(2).Form->ListView2.Captions(), QStringList{"Bridge"});
    EXPECT_EQ(Active(), 2);

    files->BestandOpenenInTab(first);
    EXPECT_EQ(Numbers(), (QList<int>{1, 2}));
    EXPECT_EQ(Active(), 1);
}

// A GPX file of waypoints, or of a route cut short after `cutAfter` points.
QByteArray GpxPoints(const char *element, int count, int cutAfter = -1)
{
    QByteArray text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"me\">\n";
    const bool route = QByteArray(element) == "rtept";
    if (route)
        text += "<rte><name>R</name>\n";
    for (int i = 0; i < count; ++i) {
        if (i == cutAfter)
            return text + "<" + element + " lat=\"52.";
        text += QString("<%1 lat=\"52.%2\" lon=\"4.%2\"><name>P%2</name></%1>\n")
                    .arg(element)
                    .arg(1000 + i)
                    .toUtf8();
    }
    return text + (route ? "</rte>\n" : "") + "</gpx>\n";
}

TEST_F(OpenInTab, AThinnedGpxFileIsToldAndSaveAsksBeforeItWritesOverIt)
{
    const QByteArray bytes = GpxPoints("wpt", 1000);
    const QString path = File("many.gpx", bytes);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("holds 1000 points; this document keeps 250", MsgBox::IdOk);
        files->BestandOpenenInTab(path);
    }
    ASSERT_TRUE(state.CurrentFormMaps);
    EXPECT_EQ(state.CurrentFormMaps->ListView1.Count(), 250);
    {
        // No goes to Save as, which the user cancels: the file stays.
        ScriptedDialogs dialogs;
        dialogs.expectMessage("holds 1000 points, this document 250", MsgBox::IdNo);
        dialogs.expectFileDialog(QString());
        files->M_File_SaveClick(nullptr);
    }
    EXPECT_EQ(ReadBytes(path), bytes);

    WriteMyProfileString("Options", "GPXNewFormatOnly", "1");
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("holds 1000 points, this document 250", MsgBox::IdYes);
        files->M_File_SaveClick(nullptr);
    }
    EXPECT_NE(ReadBytes(path), bytes);
    {
        ScriptedDialogs dialogs; // the file holds the document now: no question
        files->M_File_SaveClick(nullptr);
    }
}

// A file in the temporary folder (a download, an attachment) opens from a
// copy staged in the data folder; what its reading left out is told for the
// file the user opened, not for that copy.
TEST_F(OpenInTab, WhatTheReadingLeftOutIsToldForTheFileTheUserOpened)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *told;
    } cases[] = {
        {"many.gpx", GpxPoints("wpt", 1000), "holds 1000 points; this document keeps 250"},
        {"cut.gpx", GpxPoints("rtept", 10, 5), "is damaged or incomplete"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString download = TestHome() + "/tmp/" + c.name;
        WriteBytes(download, c.bytes);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.told, MsgBox::IdOk);
        files->BestandOpenenInTab(download);
        ASSERT_EQ(dialogs.messagesShown().size(), 1);
        EXPECT_TRUE(dialogs.messagesShown().constFirst().contains('"' + download + '"'))
            << dialogs.messagesShown().constFirst().toStdString();
        EXPECT_FALSE(dialogs.messagesShown().constFirst().contains(PadDocCaption));
    }
}

TEST_F(OpenInTab, ACutGpxFileOpensWhatItHoldsAndSaysItIsIncomplete)
{
    const QString path = File("cut.gpx", GpxPoints("rtept", 10, 5));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("is damaged or incomplete", MsgBox::IdOk);
        files->BestandOpenenInTab(path);
    }
    ASSERT_TRUE(state.CurrentFormMaps);
    EXPECT_EQ(state.CurrentFormMaps->ListView2.Captions(),
              (QStringList{"P1000", "P1001", "P1002", "P1003", "P1004"}));
    {
        ScriptedDialogs dialogs; // a whole file opens without a word
        files->BestandOpenenInTab(File("whole.gpx", GpxPoints("rtept", 10)));
    }
}

// The progress window's Cancel takes Escape and a click; a Return typed while
// a file opens (to answer a box that comes next, say) stops nothing.
TEST_F(OpenInTab, ReturnInTheProgressWindowDoesNotStopTheOpening)
{
    const QString path = File("keys.gpx", GpxPoints("wpt", 20));
    bool pressed = false;
    QTimer keys;
    keys.setInterval(0);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *progress = qobject_cast<QDialog *>(widget);
            if (pressed || !progress || progress->objectName() != "FormImport" || !progress->isVisible())
                continue;
            auto *cancel = progress->findChild<QPushButton *>("Button1");
            ASSERT_NE(cancel, nullptr);
            cancel->setFocus();
            QTest::keyClick(cancel, Qt::Key_Return);
            QTest::keyClick(progress, Qt::Key_Enter);
            pressed = true;
        }
    });
    keys.start();
    {
        ScriptedDialogs dialogs; // no box
        files->BestandOpenenInTab(path);
    }
    keys.stop();
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(state.CurrentFormMaps);
    EXPECT_EQ(state.CurrentFormMaps->ListView1.Count(), 20);
    EXPECT_EQ(Numbers(), QList<int>{1});
}

TEST_F(OpenInTab, TabsShowWholeNamesExtensionsWhereNamesMeetAndTheirFilesAsToolTips)
{
    services.Formats.replace(std::make_unique<OnePointFormats>());
    files->BestandOpenenInTab(File("route.itn"));
    files->BestandOpenenInTab(File("route.gpx", GpxPoints("rtept", 2)));
    const QString name = "Route Ämsterdam Łódź ß";
    files->BestandOpenenInTab(File(name + ".itn"));
    ASSERT_EQ(Numbers(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(view.shown[1], "route.itn");
    EXPECT_EQ(view.shown[2], "route.gpx");
    EXPECT_EQ(view.toolTips[1], folder + "route.itn");
    EXPECT_EQ(view.toolTips[2], folder + "route.gpx");

    // The page reports the route's distance: it follows the whole name.
    state.PageControl1.Pages[2].Distance = "[0:34] \t\t39.5 km.";
    tabs.SetCaption(3, Sheet(3).Caption);
    EXPECT_EQ(Sheet(3).Caption, name);
    EXPECT_EQ(view.shown[3], name + " ([0:34] \t\t39.5 km.)");

    // Once the other "route" has gone, the name stands alone again.
    tabs.RemoveTab(2);
    EXPECT_EQ(view.shown[1], "route");
}

} // namespace

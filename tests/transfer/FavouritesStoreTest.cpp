// The favourites store on real files: the add pass, the sort-and-clean pass,
// the loading of the active set into the lists and the hand-over to the
// map pages.

#include "FavouritesStore.h"
#include "FavouritesText.h"
#include "TransferTestKit.h"

#include "ScriptedDialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The bases are constructed before the members, so the inherited state and services exist when
// store is built from them. Working() is the path of the working list and Set(name) that of a
// named set; the tests write and read these files directly, behind the store's back.
class FavouritesStoreTest : public ::testing::Test, public TransferFixture
{
protected:
    FavouritesStore store{state, services};

    // The favourite lines of a file, frames and blank lines left out.
    QStringList Lines(const QString &path)
    {
        return Favourites::FavouriteLines(OpenFileForLines(path));
    }
    // The lines go to the Default set and the load then brings them into the working list and the
    // window. The load reads the MFavSet setting, so a test that wants another set name has to
    // write that setting before it calls this.
    void StartWith(const QStringList &lines)
    {
        WriteBytes(Set("Default"), FavFile(lines));
        store.FavorietenBestand();
    }
};

// The cases below fill this by position, so a field moved or inserted here shifts their values. A
// point line gives whole numbers in hundred-thousandths and the stored line gives decimals with
// the first two fields swapped: 410000|5210000 is stored as 52.10000|4.10000.
struct AddCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char *title;
    QStringList before;
    QString pointLine;
    QString note;
    int numbering;
    bool sync;
    // What Add2FavFile returns: the name as it was finally stored, or an empty text when nothing
    // was added.
    QString stored;
    QStringList after;
};

class FavouritesAddTest : public FavouritesStoreTest, public ::testing::WithParamInterface<AddCase>
{
};

TEST_P(FavouritesAddTest, StoresUnderTheExpectedNameInNameOrder)
{
    const AddCase &c = GetParam();
    StartWith(c.before);
    state.AutoNumbering.Tag = c.numbering;
    // Written after the load, so the two settings can only affect the add itself.
    if (c.sync) {
        WriteMyProfileString("Main", "SyncFavs", "1");
        WriteMyProfileString("Main", "Nav4Only", "1");
    }
    EXPECT_EQ(store.Add2FavFile(c.pointLine, c.note), c.stored);
    EXPECT_EQ(Lines(Working()), c.after);
    // Compared byte for byte, because Lines leaves out the frames and blank lines and would miss a
    // difference there.
    EXPECT_EQ(ReadBytes(Working()), ReadBytes(Set("Default"))) << "the set follows the working list";
}

// A taken name gets the first free number, found without regard to case: with Home and home (1)
// present, HOME becomes HOME (2). The same name at the same place is not numbered but refused:
// 100|200|Castle equals the stored 0.00200|0.00100|Castle, so the result is empty. Since |
// separates the fields, one inside a note turns into _, while a line break becomes a blank in a
// name and <br> in a note. With the sync settings on, the accent and the note are dropped. Byte
// order would put Zebra first; the expected order ignores case.
INSTANTIATE_TEST_SUITE_P(
    Cases, FavouritesAddTest,
    ::testing::Values(
        AddCase{"second_home", {"52.00000|4.00000|Home||"}, "410000|5210000|Home|0|", "", 0, false, "Home (1)",
                {"52.00000|4.00000|Home||", "52.10000|4.10000|Home (1)||"}},
        AddCase{"third_home",
                {"52.00000|4.00000|Home||", "52.10000|4.10000|home (1)||"},
                "420000|5220000|HOME|0|", "", 0, false, "HOME (2)",
                {"52.00000|4.00000|Home||", "52.10000|4.10000|home (1)||", "52.20000|4.20000|HOME (2)||"}},
        AddCase{"numbered", {}, "100|200|3 Castle|0|", "old walls", 2, false, "Castle",
                {"0.00200|0.00100|Castle|old walls|"}},
        AddCase{"numbered_without_blank", {}, "100|200|Castle|0|", "", 2, false, "Castle",
                {"0.00200|0.00100|Castle||"}},
        AddCase{"phone_part", {}, "-100|-200|Shop>0612345678|0|", "", 0, false, "Shop",
                {"-0.00200|-0.00100|Shop||"}},
        AddCase{"sync_folds_accents", {}, "100|200|Caf\u00e9|0|", "a note", 0, true, "Cafe",
                {"0.00200|0.00100|Cafe||"}},
        AddCase{"line_breaks_never_split", {}, "100|200|Two\nlines|0|", "a|b\r\nc", 0, false, "Two lines",
                {"0.00200|0.00100|Two lines|a_b<br>c|"}},
        AddCase{"same_favourite_again", {"0.00200|0.00100|Castle||"}, "100|200|Castle|0|", "", 0, false, "",
                {"0.00200|0.00100|Castle||"}},
        AddCase{"collation_order",
                {"1.00000|1.00000|banana||", "1.00000|1.00000|Zebra||"},
                "100000|100000|apple|0|", "", 0, false, "apple",
                {"1.00000|1.00000|apple||", "1.00000|1.00000|banana||", "1.00000|1.00000|Zebra||"}}),
    [](const auto &info) { return std::string(info.param.title); });

TEST_F(FavouritesStoreTest, NumberingIsLeftAloneForAPoiListWhenOnlyRoutesAreNumbered)
{
    StartWith({});
    // With the value 1 the document's ending decides: under .ov2 the name 3 Castle keeps its
    // number, under .itn the name 4 Tower loses it. The value 2 in the cases above strips it with
    // no document set.
    state.AutoNumbering.Tag = 1;
    TFormMaps doc{1};
    state.CurrentFormMaps = &doc;
    state.SetDocumentEnding(doc, ".ov2");
    EXPECT_EQ(store.Add2FavFile("100|200|3 Castle|0|", ""), "3 Castle");
    state.SetDocumentEnding(doc, ".itn");
    EXPECT_EQ(store.Add2FavFile("100|300|4 Tower|0|", ""), "Tower");
    // The document is local to this test while the state lives on until the fixture is torn down,
    // so the pointer must not outlast it.
    state.CurrentFormMaps = nullptr;
}

TEST_F(FavouritesStoreTest, AddToAnUnorderedListOrdersItAll)
{
    // The map page appends favourites at the end of the working list.
    StartWith({});
    // Written after the load, so the store meets an unsorted working list that differs from the
    // set. Putting Mill in its place would not be enough; Zebra and apple have to change places as
    // well.
    WriteBytes(Working(), FavFile({"1.00000|1.00000|Zebra||", "1.00000|1.00000|apple||"}));
    EXPECT_EQ(store.Add2FavFile("100000|100000|Mill|0|", ""), "Mill");
    EXPECT_THAT(Lines(Working()),
                ElementsAre("1.00000|1.00000|apple||", "1.00000|1.00000|Mill||", "1.00000|1.00000|Zebra||"));
}

TEST_F(FavouritesStoreTest, MissingSetLoadsTheDefaultSetAndKeepsTheSetting)
{
    // The setting has to be there before StartWith, whose load is the one that finds no file for
    // it.
    WriteMyProfileString("Options", "MFavSet", "Gone");
    StartWith({"1.00000|2.00000|Mill|by the river|"});
    EXPECT_THAT(window->rows(), ElementsAre("Mill"));
    EXPECT_EQ(window->Label2.text(), "F&avorites (Default):");
    EXPECT_EQ(GetMyProfileString("Options", "MFavSet", ""), "Gone");
    // The state holds the path of the set that was really loaded, whereas the setting goes on
    // naming the one the user chose.
    EXPECT_EQ(state.mySetOfFav, Set("Default"));
    ASSERT_EQ(state.ListView3.Count(), 1);
    // The caption carries the shown name, a no-break space and then the whole stored line, so the
    // place and the note can be had from the entry although the window row shows just the name.
    EXPECT_EQ(state.ListView3.Items(0).Caption, QString("Mill") + QChar(0xA0) + "1.00000|2.00000|Mill|by the river|");
    for (const char *button : {"FavButton0", "FavButton1", "FavButton2", "FavButton4"})
        EXPECT_FALSE(window->enabled(button)) << button;
}

TEST_F(FavouritesStoreTest, OtherSetShowsItsTitle)
{
    // StartWith is not used here because it would write the Default set, and the last check needs
    // that file to come from the load.
    WriteMyProfileString("Options", "MFavSet", "Trips");
    WriteBytes(Set("Trips"), FavFile({"1.00000|2.00000|Pass||"}));
    store.FavorietenBestand();
    EXPECT_EQ(window->Label2.text(), "F&avorites (Trips):");
    EXPECT_EQ(ReadBytes(Working()), ReadBytes(Set("Trips")));
    EXPECT_TRUE(QFile::exists(Set("Default"))) << "made from the working list";
}

TEST_F(FavouritesStoreTest, ZeroByteSetLoadsEmptyAndGetsTheFrameLines)
{
    WriteBytes(Set("Default"), QByteArray());
    store.FavorietenBestand();
    EXPECT_TRUE(window->rows().isEmpty());
    // The empty form is a byte-order mark, a frame line, a blank line and a second frame without a
    // line break after it. The hex escape ends at the underscore; a digit or a letter from a to f
    // in that place would be read as part of it.
    EXPECT_EQ(ReadBytes(Set("Default")), QByteArray("\xEF\xBB\xBF_____\r\n\r\n_____"));
}

TEST_F(FavouritesStoreTest, LaterDuplicateIsRenamedNotDeleted)
{
    // The names differ only in case and still count as the same. The second line gets the number,
    // although sorting then puts it first.
    StartWith({"1.00000|1.00000|Home||", "2.00000|2.00000|HOME|note|"});
    // Ordered by name and note: "HOME (1)|note" before "Home|".
    EXPECT_THAT(window->rows(), ElementsAre("HOME (1)", "Home"));
    EXPECT_THAT(Lines(Set("Default")), ElementsAre("2.00000|2.00000|HOME (1)|note|", "1.00000|1.00000|Home||"));
}

TEST_F(FavouritesStoreTest, MirrorSetGetsNoDuplicateTest)
{
    // For this set name the load skips the renaming, so two names that differ only in case both
    // stay as they are.
    WriteMyProfileString("Options", "MFavSet", "TomTom MyDrive");
    WriteBytes(Set("TomTom MyDrive"), FavFile({"1.00000|1.00000|Home|", "2.00000|2.00000|home|"}));
    store.FavorietenBestand();
    EXPECT_THAT(window->rows(), ElementsAre("Home", "home"));
}

// The start loads the set and writes it back sorted: a favourite whose
// name or note holds five underscores stays, with its note; only lines that
// are the frame are frames.
TEST_F(FavouritesStoreTest, AFavouriteWithFiveUnderscoresKeepsItsPlaceAndNote)
{
    // Three near misses of the frame line: five underscores inside a name, five inside a note, and
    // a name made of six. A test for the mere presence of underscores would lose these lines.
    StartWith({"1.00000|1.00000|Rest_____stop|by the lake|", "2.00000|2.00000|Bridge|see _____ here|",
               "3.00000|3.00000|______|six|"});
    EXPECT_THAT(window->rows(), ElementsAre("______", "Bridge", "Rest_____stop"));
    EXPECT_EQ(ReadBytes(Set("Default")),
              FavFile({"3.00000|3.00000|______|six|", "2.00000|2.00000|Bridge|see _____ here|",
                       "1.00000|1.00000|Rest_____stop|by the lake|"}));
    // The add reads and writes the file again, so the same lines must survive this way too. Ferry
    // at 400000|5000000 becomes 50.00000|4.00000 and lands between Bridge and Rest_____stop.
    EXPECT_EQ(store.Add2FavFile("400000|5000000|Ferry|0|", ""), "Ferry");
    EXPECT_EQ(ReadBytes(Set("Default")),
              FavFile({"3.00000|3.00000|______|six|", "2.00000|2.00000|Bridge|see _____ here|",
                       "50.00000|4.00000|Ferry||", "1.00000|1.00000|Rest_____stop|by the lake|"}));
}

TEST_F(FavouritesStoreTest, LastFavouriteRemovedLeavesTheEmptyForm)
{
    StartWith({"1.00000|1.00000|Only||"});
    ASSERT_TRUE(store.WriteFavourites({}));
    store.FavorietenBestand();
    EXPECT_TRUE(window->rows().isEmpty());
    EXPECT_EQ(ReadBytes(Set("Default")), QByteArray("\xEF\xBB\xBF_____\r\n\r\n_____"));
}

TEST_F(FavouritesStoreTest, ThreeFieldLinesKeepTheirFormAndShortLinesAreNotShown)
{
    StartWith({"1.00000|1.00000|Bridge|", "broken|line|", "2.00000|2.00000|Castle|walls|"});
    EXPECT_THAT(window->rows(), ElementsAre("Bridge", "Castle"));
    // Whole lines are compared, so a line that had gained an empty fourth field would not be
    // found.
    EXPECT_TRUE(Lines(Set("Default")).contains("1.00000|1.00000|Bridge|"));
    EXPECT_TRUE(Lines(Set("Default")).contains("broken|line|")) << "kept in the file as it is";
}

TEST_F(FavouritesStoreTest, SetThatIsNoTextIsNotLoadedAndLeftUntouched)
{
    WriteBytes(Set("Default"), FavFile({"1.00000|1.00000|Safe||"}));
    // The length is given because the bytes begin with a null: 3 bytes, 7 letters and 1 more null
    // make 11. Without it the array would end up empty, and an empty set is one that loads.
    const QByteArray binary("\x00\x01\x02garbage\x00", 11);
    WriteBytes(Set("Broken"), binary);
    WriteMyProfileString("Options", "MFavSet", "Broken");
    ScriptedDialogs dialogs;
    // The expected message has to be queued before the load that shows it.
    dialogs.expectMessage("Broken.vxl", MsgBox::IdOk);
    store.FavorietenBestand();
    EXPECT_THAT(window->rows(), ElementsAre("Safe"));
    EXPECT_EQ(ReadBytes(Set("Broken")), binary);
    EXPECT_EQ(state.mySetOfFav, Set("Default"));
}

TEST_F(FavouritesStoreTest, DefaultSetThatIsNoTextShowsNothingAndStaysAsItIs)
{
    const QByteArray binary("\x00\x01", 2);
    WriteBytes(Set("Default"), binary);
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Default.vxl", MsgBox::IdOk);
    store.FavorietenBestand();
    EXPECT_TRUE(window->rows().isEmpty());
    EXPECT_EQ(ReadBytes(Set("Default")), binary);
    // There is no further set to fall back on, so no path is recorded as loaded.
    EXPECT_TRUE(state.mySetOfFav.isEmpty());
}

TEST_F(FavouritesStoreTest, ByteOrderMarkLineIsRemovedOnce)
{
    // A set written in the ANSI code page with a stray byte-order mark line.
    WriteBytes(Set("Default"), QByteArray("_____\r\n\xEF\xBB\xBF\r\n1.00000|1.00000|Caf\xE9||\r\n_____"));
    store.FavorietenBestand();
    // A lone E9 byte is not valid UTF-8, so the accent comes out right only if the text is read in
    // the code page, in spite of the mark in its second line.
    EXPECT_THAT(window->rows(), ElementsAre(QString("Caf\u00e9")));
    EXPECT_THAT(Lines(Set("Default")), ElementsAre(QString("1.00000|1.00000|Caf\u00e9||")));
}

TEST_F(FavouritesStoreTest, FailedWriteIsReportedAndKeepsTheSet)
{
    StartWith({"1.00000|1.00000|Keep||"});
    const QByteArray before = ReadBytes(Set("Default"));
    // The file must go first, since no folder can be made under a name that a file holds.
    QFile::remove(Working());
    QDir().mkpath(Working()); // a folder where the working list belongs
    ScriptedDialogs dialogs;
    dialogs.expectMessage("favorites.txt", MsgBox::IdOk);
    // An empty result also stands for a favourite that is already there; here the queued message
    // tells the failure apart.
    EXPECT_EQ(store.Add2FavFile("100|100|New|0|", ""), "");
    EXPECT_EQ(ReadBytes(Set("Default")), before);
}

// A favourite added in one step leaves the files, the favourites list and
// every tab's page as the add followed by a load of the set and a hand-over
// of the file to the pages left them, also for a set changed outside the
// program (out of order, a name twice, a byte-order mark line).
TEST_F(FavouritesStoreTest, AddingInOneStepShowsWhatALoadAfterTheAddShows)
{
    // The two ways are compared with each other and not with written-out results, so a case needs
    // only a starting file and a point.
    const struct
    {
        const char *title;
        QByteArray file;
        QString pointLine;
    } cases[] = {
        {"in order", FavFile({"1.00000|1.00000|Bridge||", "2.00000|2.00000|Mill|old|"}), "400000|5000000|Ferry|0|"},
        {"changed outside",
         FavFile({"2.00000|2.00000|mill||", "1.00000|1.00000|Mill|b|", "3.00000|3.00000|Abbey||"}),
         "400000|5000000|Mill|0|"},
        {"byte-order mark line", QByteArray("_____\r\n\xEF\xBB\xBF\r\n1.00000|1.00000|Caf\xE9||\r\n_____"),
         "400000|5000000|Ferry|0|"},
    };
    // Two tabs, so that the recorded calls also show whether each page is served and in which
    // order.
    TFormMaps first, second;
    for (TFormMaps *form : {&first, &second}) {
        state.PageControl1.Pages.append(TTabSheet{});
        state.PageControl1.Pages.last().Form = form;
    }
    struct Outcome
    {
        QString stored;
        QByteArray working, set;
        QStringList rows, pageCalls;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Brings both runs to the same start. The window first shows Loaded, then the files are
        // replaced without a load, so rows that match the file can only come from the add. The
        // page calls are cleared last, to leave out those of the preparation.
        const auto run = [&](const std::function<QString()> &add) {
            StartWith({"9.00000|9.00000|Loaded||"});
            WriteBytes(Working(), c.file);
            WriteBytes(Set("Default"), c.file);
            services.MapPage->calls.clear();
            // Has to run before the outcome is put together, which reads the files and the window
            // as the add left them.
            const QString stored = add();
            return Outcome{stored, ReadBytes(Working()), ReadBytes(Set("Default")), window->rows(),
                           services.MapPage->calls};
        };
        const Outcome before = run([&] {
            const QString stored = store.Add2FavFile(c.pointLine, "");
            store.FavorietenBestand();
            store.FavorietenOpnieuwInlezen();
            return stored;
        });
        const Outcome now = run([&] { return store.AddFavourite(c.pointLine, ""); });
        // Two adds that both failed would agree in everything below, so an empty name is ruled out
        // first.
        EXPECT_FALSE(now.stored.isEmpty());
        EXPECT_EQ(now.stored, before.stored);
        EXPECT_EQ(now.working, before.working);
        EXPECT_EQ(now.set, before.set);
        EXPECT_EQ(now.rows, before.rows);
        EXPECT_EQ(now.pageCalls, before.pageCalls);
    }
}

// The same favourite twice changes nothing the second time.
TEST_F(FavouritesStoreTest, AddingAFavouriteThatIsThereChangesNothing)
{
    StartWith({"1.00000|1.00000|Mill||"});
    const QByteArray before = ReadBytes(Set("Default"));
    // From here on a recorded call can only come from the add, so an empty list proves that no
    // page was reloaded.
    services.MapPage->calls.clear();
    EXPECT_EQ(store.AddFavourite("100000|100000|Mill|0|", ""), "");
    EXPECT_EQ(ReadBytes(Set("Default")), before);
    EXPECT_TRUE(services.MapPage->calls.isEmpty());
}

TEST_F(FavouritesStoreTest, EveryTabGetsTheListAndReloads)
{
    StartWith({"1.00000|1.00000|Mill||"});
    TFormMaps first, second;
    state.PageControl1.Pages.append(TTabSheet{});
    state.PageControl1.Pages.last().Form = &first;
    state.PageControl1.Pages.append(TTabSheet{});
    state.PageControl1.Pages.last().Form = &second;
    services.MapPage->calls.clear();
    store.FavorietenOpnieuwInlezen();
    // The reader's text: every line closed by CR LF, and one CR LF more.
    const QString text = "_____\r\n1.00000|1.00000|Mill||\r\n_____\r\n\r\n";
    // Each page gets the text before its reload, tab by tab.
    EXPECT_THAT(services.MapPage->calls,
                ElementsAre("SetPageForm(object, frmContent_Fav, " + text + ")",
                            "SetPageField(object, thisaction, reload)",
                            "SetPageForm(object, frmContent_Fav, " + text + ")",
                            "SetPageField(object, thisaction, reload)"));
    services.MapPage->calls.clear();
    state.CurrentFormMaps = &second;
    // Asks for a single reload with two tabs open, and passes no list text.
    store.SelNewFavs();
    EXPECT_THAT(services.MapPage->calls, ElementsAre("SetPageField(object, thisaction, reload)"));
}

} // namespace

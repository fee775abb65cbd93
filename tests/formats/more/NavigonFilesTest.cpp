// Navigon route texts and freshroutes: written, read back, opened through the
// file dispatch (after the OziExplorer reader declined a ".rte") and saved
// through Save as.
#include "FurtherFormatsFixture.h"

#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Feeds point lines and hand-made bytes to the Navigon readers and writers and compares exact
// bytes and captions. A point line is "longitude|latitude|name|type|" with degrees times 100000;
// the document's list holds such lines before a write, and a reader fills a list with them. Write
// and Read on a format row reach one format directly, Open goes through the file dispatch, and the
// Save tests use the menu handlers, where the document's name and ending matter. The files store
// no type, so reading gives the last point 2 and the points before it 0.
class Navigon : public FurtherFormats
{
};

TEST_F(Navigon, ARouteTextIsWrittenAndReadBack)
{
    // The first name has an accent to fold, the second has "&" and ">" that must go out unescaped.
    // The negative degrees check the signs: -100000 is written as -1.00000.
    Document({"854000|4737000|Z\u00fcrich|0|", "-100000|-200000|B&B >0612|2|"});
    const QString path = folder.filePath("tour.rt3");
    // Row and path both say ".rt3", yet the bytes land in "tour.rte". The check after this one
    // makes sure that no second file appears under the name that was passed in.
    ASSERT_TRUE(formats->Write(FileFormatRow(".rt3"), path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ReadBytes(folder.filePath("tour.rte")),
              "[Zurich|][0][10]|||8.54000|47.37000||\r\n[B&B >0612|][0][10]|||-1.00000|-2.00000||\r\n");

    // Not an OziExplorer route: the Navigon reader takes it.
    TFormMaps read{2};
    ASSERT_TRUE(Open(folder.filePath("tour.rte"), read.ListView1, read.ListView2, &read));
    EXPECT_EQ(read.ListView1.Captions(),
              (QStringList{"854000|4737000|Zurich|0|", "-100000|-200000|B&B >0612|2|"}));
    EXPECT_EQ(Types(read.ListView1), (QStringList{"0:0", "2:2"}));
    // The settings tell which reader took the file: 7 stands here after the Navigon reader, while
    // a PCX5 track leaves 3.
    EXPECT_EQ(GetMyProfileString("Dialog", "IndexImport", ""), "7");
    EXPECT_FALSE(files->CheckSize);
}

TEST_F(Navigon, RouteTextRecords)
{
    // A record starts at a "[" in the first column; an indented "[11]" still belongs to the record
    // above it. Longitude and latitude are the third and fourth values after the marker, so
    // "[17]|x|y|3.5|4.5[z]|" gives 350000 and 450000, and the text from the "[" on is dropped. A
    // missing marker stops the reading, a missing coordinate only skips the record. In both cases
    // the last point that was kept gets the type 2.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"[17] wins over [10]",
         "[A|][10]|||1.0|2.0||[17]|x|y|3.5|4.5[z]|\r\n[B|][8]|||5|6",
         {"350000|450000|A|0|", "500000|600000|B|2|"}},
        {"continuation line",
         "[ Two lines |][0]\r\n  [11]|||7.25|\r\n 8.5\r\n[|][15]|||1|1||",
         {"725000|850000|Two lines|0|", "100000|100000|WayPoint|2|"}},
        {"a record without a marker ends the route",
         "[A|][10]|||1|2||\r\n[Stop|]\r\n[B|][10]|||3|4||",
         {"100000|200000|A|2|"}},
        {"a record without both coordinates is no point",
         "[A|][10]|||1\r\n[B|][10]|1|\r\n[C|][10]|||3|4||",
         {"300000|400000|C|2|"}},
        {"only a start", "[Route]\r\n", {}},
    };
    for (const auto &c : cases) {
        TListView L1, L2;
        // Reading succeeds even for the case that yields no points, so a true result alone does
        // not mean that the list has entries.
        EXPECT_TRUE(formats->Read(FileFormatRow(".rt3"), File("r.rte", c.bytes), &L1, &L2, nullptr))
            << c.name;
        EXPECT_EQ(L1.Captions(), c.lines) << c.name;
    }
}

TEST_F(Navigon, AFreshrouteIsWrittenAndReadBack)
{
    Document(
        {"100000|5000000|A & B|0|", "200000|5100000|\u03b1Caf\u00e9 \u20ac5|2|", "-300000|-5200000|C|2|"});
    // The route's own name is built from the first and last captions of the second list, the point
    // names from the first list. The differing captions tell the two sources apart: the route ends
    // in "CO", the third point is just "C".
    doc.ListView2.Items(0).Caption = "A & B";
    doc.ListView2.Items(2).Caption = "C\u03a9";
    const QString path = folder.filePath("tour.freshroute");
    ASSERT_TRUE(formats->Write(FileFormatRow(".freshroute"), path));
    // ISO-8859-1 bytes as declared: Greek letters and the euro sign in their
    // Latin spelling.
    EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<Route>\n"
                               "    <Name>A &amp; B to CO</Name>\n"
                               "    <Point>\n        <Name>A &amp; B</Name>\n        <x>1.00000</x>\n"
                               "        <y>50.00000</y>\n    </Point>\n"
                               "    <Point>\n        <Name>aCaf\xe9 EUR5</Name>\n        <x>2.00000</x>\n"
                               "        <y>51.00000</y>\n    </Point>\n"
                               "    <Point>\n        <Name>C</Name>\n        <x>-3.00000</x>\n"
                               "        <y>-52.00000</y>\n    </Point>\n</Route>\r\n");

    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    // The second point went out with type 2 and comes back with 0, because the type now follows
    // from its place in the list.
    EXPECT_EQ(
        read.ListView1.Captions(),
        (QStringList{"100000|5000000|A & B|0|", "200000|5100000|aCaf\u00e9 EUR5|0|", "-300000|-5200000|C|2|"}));
}

TEST_F(Navigon, FreshroutePoints)
{
    // The route's own name stands before the points and must not be taken for a point's name. The
    // string also serves below as a bad file, as its root element stays open.
    const QByteArray head = "<?xml version=\"1.0\"?><ROUTE><Name>x to y</Name>";
    TListView L1, L2;
    // Element names match in any letter case, and y may stand before x. An empty name stays empty,
    // while a missing one becomes "WayPoint". A "|" in a name turns into "_", since it would
    // otherwise split the point line. The point with only an x is left out.
    ASSERT_TRUE(formats->Read(
        FileFormatRow(".freshroute"),
        File("f.freshroute", head + "<Point><x> 1.5 </x><y>2.5</y></Point>"
                                    "<POINT><NAME></NAME><X>3</X><Y>4</Y></POINT>"
                                    "<point><name>No position</name><x>5</x></point>"
                                    "<point><name> A|b &lt;c&gt; </name><y>6</y><x>7</x></point></ROUTE>"),
        &L1, &L2, nullptr));
    EXPECT_EQ(L1.Captions(),
              (QStringList{"150000|250000|WayPoint|0|", "300000|400000||0|", "700000|600000| A_b <c> |2|"}));

    // Each of these texts leaves an element open, so the reading must fail with the message
    // instead of returning what came before the break.
    for (const QByteArray &bad :
         {QByteArray("<Route><Point>"), head, QByteArray("<?xml version=\"1.0\"?><Point>")}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This file does not have a valid format!", 1);
        TListView none, noNames;
        EXPECT_FALSE(
            formats->Read(FileFormatRow(".freshroute"), File("b.freshroute", bad), &none, &noNames, nullptr))
            << bad.toStdString();
    }
}

TEST_F(Navigon, SaveAsWithTheNavigonEntryWritesTheRouteTextUnderItsName)
{
    state.SetDocumentName(doc, folder.filePath("trip"), ".itn");
    Document({"854000|4737000|Z\u00fcrich|0|", "100000|200000|End|2|"});
    state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
    {
        ScriptedDialogs dialogs;
        // The 11 selects the Navigon entry. The chosen name ends in ".rte", which is also the
        // OziExplorer ending, so the entry and not the name has to decide the format.
        dialogs.expectFileDialog(folder.filePath("nav.rte"), 11);
        // The route text folds the accent, and says so first.
        dialogs.expectMessage("Z\u00fcrich \u2192 Zurich", MsgBox::IdOk);
        services.RouteFiles->M_File_SaveAsClick(nullptr);
    }
    EXPECT_EQ(ReadBytes(folder.filePath("nav.rte")),
              "[Zurich|][0][10]|||8.54000|47.37000||\r\n[End|][0][10]|||1.00000|2.00000||\r\n");
    // The document carries ".rt3" although its file is "nav.rte". That ending is what lets a later
    // Save tell this layout from an OziExplorer route.
    EXPECT_EQ(state.ActiveEnding(), ".rt3");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("nav.rt3")));

    // Save writes the route text again; a ".rte" document is an OziExplorer route.
    Document({"100000|200000|Only|0|"});
    state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
    services.RouteFiles->M_File_SaveClick(nullptr);
    EXPECT_EQ(ReadBytes(folder.filePath("nav.rte")), "[Only|][0][10]|||1.00000|2.00000||\r\n");
    // Only the ending changes, not the name, so the same "nav.rte" is overwritten, this time in
    // the OziExplorer layout.
    state.SetDocumentEnding(doc, ".rte");
    state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
    services.RouteFiles->M_File_SaveClick(nullptr);
    EXPECT_TRUE(ReadBytes(folder.filePath("nav.rte")).startsWith("OziExplorer Route File"));
}

TEST_F(Navigon, TheOlderRouteTextOfFifteenFieldsOpens)
{
    // As the older navigators write it (and GPSBabel's "nmn4" format): one
    // point a line, "-" for an empty field; GPSBabel fills only the
    // coordinates.
    const QString path = File("nmn4.rte", "-|-|17|-|07545|Gera|07545|Untermhaus|5|-|-|12.07150|50.87800|-|-|\r\n"
                                          "-|-|17|-|-|Hof|-|-|-|-|-|11.91543|50.31319|-|-|\r\n"
                                          "\r\n"
                                          "-|-|-|-|-|-|-|-|-|-|-|12.10727|50.49425|-|-|\r\n");
    TFormMaps read{2};
    ASSERT_TRUE(Open(path, read.ListView1, read.ListView2, &read));
    // Longitude and latitude are the twelfth and thirteenth fields. The name is put together from
    // street, number, postcode and town, leaving out fields that hold "-"; with none of them
    // filled it becomes "WayPoint". The empty line between the points is skipped.
    EXPECT_EQ(read.ListView1.Captions(),
              (QStringList{"1207150|5087800|Untermhaus 5, 07545 Gera|0|", "1191543|5031319|Hof|0|",
                           "1210727|5049425|WayPoint|2|"}));
    EXPECT_EQ(GetMyProfileString("Dialog", "IndexImport", ""), "7");
}

// Save keeps the older layout a route was read in; Save as with the Navigon
// entry writes the route text as the program writes it, and so does every
// Save after it.
TEST_F(Navigon, SaveAsWritesTheNewerLayoutOfARouteReadInTheOlderOne)
{
    // The route is read into the document itself, not into scratch lists, because the layout it
    // was read in has to stay with the document for the saves below.
    ASSERT_TRUE(Open(File("old.rte", "-|-|17|-|07545|Gera|07545|Untermhaus|5|-|-|12.07150|50.87800|-|-|\r\n"),
                     doc.ListView1, doc.ListView2, &doc));
    state.SetDocumentName(doc, folder.filePath("old"), ".rt3");
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileDialog(folder.filePath("new.rte"), 11);
        services.RouteFiles->M_File_SaveAsClick(nullptr);
    }
    const QByteArray newer = "[Untermhaus 5, 07545 Gera|][0][10]|||12.07150|50.87800||\r\n";
    EXPECT_EQ(ReadBytes(folder.filePath("new.rte")), newer);
    state.DataGewijzigd = state.PerTab[1].myDataGewijzigd = 1;
    services.RouteFiles->M_File_SaveClick(nullptr);
    EXPECT_EQ(ReadBytes(folder.filePath("new.rte")), newer);
}

TEST_F(Navigon, AFileThatIsNoRouteIsRefused)
{
    // The second text has a good record, but a line without "[" comes before it. The binary one is
    // given its length of 3, as it would otherwise end at its leading zero byte.
    for (const QByteArray &bytes :
         {QByteArray(""), QByteArray("Route\r\n[A|][10]|||1|2||"), QByteArray("\0\x01[", 3),
          // Fifteen fields without numbers where the coordinates stand.
          QByteArray("-|-|17|-|-|-|-|-|-|-|-|x|y|-|-|\r\n"), QByteArray("-|-|17|1|2|\r\n")}) {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("This file does not have a valid format!", 1);
        TFormMaps read{2};
        EXPECT_FALSE(Open(File("n.rte", bytes), read.ListView1, read.ListView2, &read))
            << bytes.toStdString();
        EXPECT_EQ(read.ListView1.Count(), 0);
    }
}

} // namespace

// The tips browser and the recommendation window: the tip files, the range
// filter, the walk over the kinds, the map commands and the links; the
// comment and suggestion checks and the mails they send.
#include "RegisteredOnline.h"
#include "TipMail.h"
#include "Tips.h"
#include "ui/FormRecommendation.h"
#include "ui/FormVexaTips.h"

#include "FormVexaState.h"
#include "Services.h"

#include "../core/ui/FakeMainWindow.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "Settings.h"
#include "TestHome.h"
#include "TextFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes missing parent folders first, so a test can name a file in a kind folder that is not there
// yet. ASSERT_TRUE leaves this helper and not the calling test, so a failed open is reported while
// the test runs on. The file is flushed and closed when it goes out of scope, before the code
// under test reads it.
void WriteText(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Lays a tip out as ReadTipRecord takes it: two leading lines that the record skips, then name,
// position, extra, info link and booking link at line indexes 2 to 6.
QString TipFile(const QString &name, const QString &position, const QString &info = "https://info.example/x",
                const QString &book = "https://book.example/x")
{
    return "header\r\nkind\r\n" + name + "\r\n" + position + "\r\nextra\r\n" + info + "\r\n" + book + "\r\n";
}

// A position east of (0,0) on the equator whose distance GetDistanceBetween
// gives as exactly metres; found by walking the ten-thousandths of a degree.
QString PositionAt(qint32 metres)
{
    const TLocationReading origin = *ReadTipPosition("0,0");
    // The walk covers latitudes as well: 0.0001 degree is about 11 metres, so a single row along
    // the equator steps over most whole metre values, and further rows supply other distances.
    for (int lat = 0; lat < 900; ++lat)
        for (int lng = 0; lng < 1000; ++lng) {
            const QString text = QString("%1,%2").arg(lat / 10000.0, 0, 'f', 4).arg(lng / 10000.0, 0, 'f', 4);
            const qint32 d = GetDistanceBetween(origin, *ReadTipPosition(text));
            if (d == metres)
                return text;
            // Within a row the distance grows with the longitude, so once it is past the target
            // the rest of the row cannot hit it and the next latitude is tried.
            if (d > metres)
                break;
        }
    // Empty when no grid point gives exactly that distance; the caller has to check for it, since
    // an empty position would also count as out of range.
    return {};
}

// The map page of the current document as the windows reach it.
class RecordingMapPage : public ServicesMapPage
{
public:
    // One "field=text" entry for each write, in call order. Tests clear it between steps so that
    // an exact comparison also proves that nothing was written twice.
    QStringList written;
    // The comment mail takes its Location line from this page field; ShowTipAt is given no
    // position.
    QString recommendPos = "52.1,4.3";
    bool SetPageField(TFormMaps *, const QString &fieldName, const QString &text) override
    {
        written << fieldName + "=" + text;
        return true;
    }
    QString CurrentPageField(const QString &fieldName) override
    {
        return fieldName == "recommendpos" ? recommendPos : QString();
    }
};

// Online services whose mail program takes every mail.
class MailTakingOnline : public ServicesOnline
{
public:
    bool SendEMail(QWidget *window, const QStringList &nameValues) override
    {
        record("SendEMail", window, nameValues);
        return true;
    }
};

class TipsFixture : public ::testing::Test
{
protected:
    TipsFixture()
    {
        // Settings are kept in a file that outlives a test; without the removal a stored
        // TipScrollBar or mail Program value would carry over into the next one.
        QFile::remove(platform::Registry::DefaultFilePath());
        // The trailing slash matters, because paths are built by plain joining, as in
        // PadDocCaption + "Tip/read.txt".
        PadDocCaption = folder.path() + "/";
        auto page = std::make_unique<RecordingMapPage>();
        // The raw pointer is taken before the move hands ownership to services; it stays usable as
        // long as services keeps this page.
        map = page.get();
        services.MapPage.replace(std::move(page));
    }
    // PadDocCaption is global, so it is cleared before the temporary folder it points into is
    // removed with the members.
    ~TipsFixture() override { PadDocCaption.clear(); }

    // Writes the list of kinds between two lines of asterisks, the frame that ReadTipKinds drops
    // again.
    void Kinds(const QStringList &kinds)
    {
        WriteText(PadDocCaption + "Tip/read.txt", "*****\r\n" + kinds.join("\r\n") + "\r\n*****\r\n");
    }
    void Tip(const QString &kind, const QString &file, const QString &text)
    {
        WriteText(PadDocCaption + "Tip/" + kind + "/" + file, text);
    }
    void OpenDocument()
    {
        state.CurrentFormMaps = &doc;
        state.PageControl1.Visible = true;
    }

    QTemporaryDir folder{TestHome() + "/tips-XXXXXX"};
    FormVexaState state;
    Services services;
    RecordingMapPage *map = nullptr;
    TFormMaps doc;
    ScriptedDialogs dialogs;
};

TEST(TipFiles, KindsAndRecordsAreReadAsTheirFilesHoldThem)
{
    // Names are trimmed, and blank lines and asterisk lines fall away. The order of the file is
    // kept here; sorting is left to the browser window.
    EXPECT_EQ(ReadTipKinds({"*****", " Hotels ", "", "Camping", "*****"}), (QStringList{"Hotels", "Camping"}));
    EXPECT_TRUE(ReadTipKinds({"*****"}).isEmpty());
    const TipRecord tip = ReadTipRecord({"0", "1", "Name", "52.1, 4.3", "x", "http://i", "https://b"});
    EXPECT_EQ(TipRecordText(tip), "Name_____52.1, 4.3_____x_____http://i_____https://b");
    EXPECT_EQ(TipRecordText(ParseTipRecordText(TipRecordText(tip))), TipRecordText(tip));
    // Missing fields become empty, but their separators stay: five fields need four separators of
    // five underscores, hence the 20 after "Short".
    EXPECT_EQ(TipRecordText(ReadTipRecord({"0", "1", "Short"})), "Short" + QString(20, u'_'));
}

TEST(TipFiles, TheRangeEndsBelowTenKilometres)
{
    // The two distances lie one metre apart on either side of the limit: 9999 is still in range,
    // 10000 no longer is.
    const QString near = PositionAt(9999), edge = PositionAt(10000);
    ASSERT_FALSE(near.isEmpty());
    ASSERT_FALSE(edge.isEmpty());
    const TLocationReading origin = *ReadTipPosition(" 0 , 0 ");
    EXPECT_TRUE(TipInRange(near, origin)) << near.toStdString();
    EXPECT_FALSE(TipInRange(edge, origin)) << edge.toStdString();
    // A position that cannot be read counts as out of range: empty, one number only, no numbers,
    // and 1e999, which is too large for a double.
    for (const char *broken : {"", "52.1", "x,y", "1e999,0"})
        EXPECT_FALSE(TipInRange(broken, origin)) << broken;
}

TEST(TipFiles, LinksAndTranslation)
{
    for (const char *web : {"http://a", "HTTPS://a"})
        EXPECT_TRUE(IsWebLink(web)) << web;
    for (const char *other : {"file:///x", "javascript:alert(1)", "", " https://a"})
        EXPECT_FALSE(IsWebLink(other)) << other;
    // The characters &, #, % and + have to be encoded or they would end or change the text
    // parameter. The line break \r\n becomes a single %0A, and the second argument ends up in tl.
    EXPECT_EQ(TipTranslationAddress("a b&c#d%e+f?\r\nnext", "nl"),
              "https://translate.google.com/?ui=tob&sl=en&tl=nl&text=a%20b%26c%23d%25e%2Bf%3F%0Anext&op=translate");
}

TEST_F(TipsFixture, ASearchWalksOnToTheFirstKindWithTipsInRange)
{
    Kinds({"Hotels", "Camping", "Food"});
    Tip("Hotels", "far.txt", TipFile("Far hotel", "10.0,10.0"));
    Tip("Camping", "near.txt", TipFile("Near camp", "0.01,0.01"));
    // Lies exactly on the searched spot, yet must not be listed: read.txt in a kind folder is no
    // tip, so the count for Camping stays 1.
    Tip("Camping", "read.txt", TipFile("Not a tip", "0.0,0.0"));
    Tip("Food", "near.txt", TipFile("Near food", "0.0,0.0"));

    TFormVexaTips browser(state, services);
    EXPECT_EQ(browser.ComboBox1->currentText(), "Camping") << "the kinds are sorted";
    EXPECT_EQ(browser.ListBox1->count(), 1);
    browser.SearchAt("0.0,0.0", "here");
    EXPECT_EQ(browser.ComboBox1->currentText(), "Camping");
    ASSERT_EQ(browser.ListBox1->count(), 1);
    EXPECT_EQ(browser.ListBox1->item(0)->text(), "Near camp");
    EXPECT_EQ(browser.EditRangeTag, 0);
    // Later choices keep the filter but do not walk on.
    browser.LijstInlezen(browser.ComboBox1->findText("Hotels"));
    EXPECT_EQ(browser.ListBox1->count(), 0);
    // LijstInlezen got the index directly, so the list was filled for Hotels, whose one tip is far
    // outside the range, while the combo box was left alone.
    EXPECT_EQ(browser.ComboBox1->currentText(), "Camping");

    // Nothing in range anywhere: the first kind, empty.
    TFormVexaTips nowhere(state, services);
    nowhere.SearchAt("-40.0,-40.0", "there");
    EXPECT_EQ(nowhere.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(nowhere.ListBox1->count(), 0);
}

TEST_F(TipsFixture, AChosenTipGoesToTheMapAtTheZoomOfTheBar)
{
    Kinds({"Hotels"});
    Tip("Hotels", "a.txt", TipFile("Twin", "52.1,4.3", "https://first.example/", "https://first.example/book"));
    // Shares its name with the tip in a.txt but differs in position and links, which shows which
    // record a choice by name ends up with.
    Tip("Hotels", "b.txt", TipFile("Twin", "53.0,5.0", "https://second.example/", "file:///x"));
    Tip("Hotels", "c.txt", TipFile("Local", "53.0,5.0", "file:///x", "file:///y"));
    TFormVexaTips browser(state, services);

    // Without a document only the buttons are switched off.
    browser.ListBox1->setCurrentRow(browser.ListBox1->row(browser.ListBox1->findItems("Local", Qt::MatchExactly)[0]));
    browser.ChooseTip(true);
    EXPECT_TRUE(map->written.isEmpty());
    EXPECT_FALSE(browser.ButtonInfo->isEnabled());

    OpenDocument();
    browser.ChooseTip(true);
    // Both links of this tip are file addresses, so neither button may come on even though a
    // document is now open.
    EXPECT_FALSE(browser.ButtonInfo->isEnabled());
    EXPECT_FALSE(browser.ButtonBook->isEnabled());
    // A double click opens only web addresses.
    browser.ListBox1DblClick();
    EXPECT_TRUE(services.MainWindow->calls.filter("OpenWebAddress").isEmpty());

    const QList<QListWidgetItem *> twins = browser.ListBox1->findItems("Twin", Qt::MatchExactly);
    ASSERT_EQ(twins.size(), 2);
    for (QListWidgetItem *twin : twins) {
        map->written.clear();
        browser.ListBox1->setCurrentItem(twin);
        browser.ChooseTip(true);
        EXPECT_EQ(map->written, QStringList{"thisaction=showVexaTip_52.1,4.3_Twin_10"}) << "the first record";
        // The second twin has a file address as its own booking link; the button is enabled
        // because the first record of that name is used for both rows.
        EXPECT_TRUE(browser.ButtonBook->isEnabled());
    }
    // The bar runs against the zoom: the two add up to 20, so position 18 gives zoom 2 and
    // position 2 gives zoom 18. Moving the bar is enough to send the tip again and to store the
    // position.
    for (const auto &[position, zoom] : {std::pair{18, "2"}, std::pair{2, "18"}}) {
        map->written.clear();
        browser.ScrollBar1->setValue(position);
        EXPECT_EQ(map->written, QStringList{QString("thisaction=showVexaTip_52.1,4.3_Twin_") + zoom});
        EXPECT_EQ(GetMyProfileInt("Options", "TipScrollBar", 0), position);
    }
    // The second twin is still the selected row, so both addresses again have to come from the
    // first record.
    browser.BookClick();
    browser.InfoClick();
    EXPECT_EQ(services.MainWindow->calls.filter("OpenWebAddress"),
              (QStringList{"OpenWebAddress(https://first.example/book)", "OpenWebAddress(https://first.example/)"}));
}

TEST_F(TipsFixture, ACommentNeedsTenCharactersAndIsMailedAsWritten)
{
    OpenDocument();
    services.Online.replace(std::make_unique<MailTakingOnline>());
    state.MailToMe = "makers@vexa.example";
    // Program "1" stands for a chosen mail route; with "0" the mail preferences would be asked for
    // instead of a mail being sent.
    WriteMyProfileString("Email", "Program", "1");
    TFormRecommendation window(state, services);
    window.ShowTipAt(QPoint(0, 0), "A fine place", "Hotels", "Hotel Zon");
    window.Button1Click();
    // isVisibleTo tells whether the panel itself is hidden or shown, whatever the visibility of
    // the window around it.
    EXPECT_TRUE(window.lblPanelRec2->isVisibleTo(&window));
    EXPECT_FALSE(window.lblPanelRec1->isVisibleTo(&window));
    // Esc on the comment panel goes back to the tip.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key is sent to the memo, where the focus would be while typing, so the window has to
    // catch Esc before the editor uses it up.
    QApplication::sendEvent(window.Memo2, &escape);
    EXPECT_TRUE(window.lblPanelRec1->isVisibleTo(&window));
    EXPECT_TRUE(window.Button2->isDefault());
    window.Button1Click();
    EXPECT_TRUE(window.Button5->isDefault());
    // Nine characters are refused without any mail, the ten below are the shortest comment that
    // goes out.
    window.Memo2->setPlainText("123456789");
    window.Button5Click();
    EXPECT_TRUE(services.Online->calls.isEmpty());
    window.Memo2->setPlainText("1234567890");
    window.Button5Click();
    EXPECT_EQ(services.Online->calls,
              QStringList{"SendEMail(nil, to=makers@vexa.example|subject=New comment for existing Vexa Tip|"
                          "body=This a new comment for your Vexa Tip.\r\n\r\nType: Hotels\r\nName: Hotel Zon\r\n"
                          "Location: 52.1,4.3\r\n\r\nI wish to add this comment:\r\n1234567890)"});
}

TEST_F(TipsFixture, ASuggestionChecksItsFieldsInOrder)
{
    OpenDocument();
    services.Online.replace(std::make_unique<MailTakingOnline>());
    state.myLatLng = "52.5,4.5";
    state.MailToMe = "makers@vexa.example";
    WriteMyProfileString("Email", "Program", "1");
    TFormRecommendation window(state, services);
    window.ShowSuggestionAt(QPoint(0, 0), state.myLatLng);
    window.show();
    EXPECT_EQ(window.Label2->text(), "52.5,4.5");
    EXPECT_TRUE(window.Button7->isDefault());
    // The rows stand in the order in which the window checks its fields, and each sets either memo
    // or edit. With the first n rows filled in, the next click must stop at row n + 1 and put the
    // focus there.
    const struct
    {
        QPlainTextEdit *memo;
        QLineEdit *edit;
        const char *text;
    } fills[] = {{window.Memo3, nullptr, "Good food, friendly"},
                 {nullptr, window.Edit1, "Restaurant"},
                 {nullptr, window.Edit2, "De Zon"},
                 {nullptr, window.Edit3, "https://zon.example"},
                 {nullptr, window.Edit4, "https://zon.example/book"}};
    for (const auto &fill : fills) {
        window.Button7Click();
        EXPECT_TRUE(services.Online->calls.isEmpty());
        QWidget *expected = fill.memo ? static_cast<QWidget *>(fill.memo) : fill.edit;
        EXPECT_EQ(window.focusWidget(), expected) << fill.text;
        if (fill.memo)
            fill.memo->setPlainText(fill.text);
        else
            fill.edit->setText(fill.text);
    }
    // The answer has to be scripted before the click, because the message comes up while
    // Button7Click is still running. It appears once all five fields are filled, and the mail
    // follows after answer 1.
    dialogs.expectMessage("32x32", 1);
    window.Button7Click();
    EXPECT_EQ(services.Online->calls,
              QStringList{"SendEMail(nil, to=makers@vexa.example|subject=Suggestion for New Vexa Tip|"
                          "body=This is a suggestion for a new Vexa Tip.\r\n\r\nLocation: 52.5,4.5\r\nType: Restaurant\r\n"
                          "Name: De Zon\r\nInformation link: https://zon.example\r\nBooking link: "
                          "https://zon.example/book\r\n\r\nThis is the recommendation text:\r\nGood food, friendly)"});
}

TEST_F(TipsFixture, NoOpenTabOrNoMailRouteSendsNothing)
{
    state.MailToMe = "makers@vexa.example";
    WriteMyProfileString("Email", "Program", "1");
    // The mail route is set but no document is open, and that alone keeps the mail back.
    SendVexaTipInfo(state, services, "text", true);
    EXPECT_TRUE(services.Online->calls.isEmpty());
    // No route chosen: the e-mail preferences are asked, and still none.
    OpenDocument();
    WriteMyProfileString("Email", "Program", "0");
    SendVexaTipInfo(state, services, "text", true);
    // Only the preferences call is recorded: the setting is still "0" afterwards, so no SendEMail
    // follows.
    EXPECT_EQ(services.Online->calls, QStringList{"ShowFormMailSettings()"});
}

TEST_F(TipsFixture, TheWindowStaysOnTheMapAndHidesTheMarkerWhenItCloses)
{
    FakeMainWindow main;
    OpenDocument();
    // The map area in screen coordinates: the frame's corner plus the offset of the page control
    // inside it.
    const QRect area(main.frame.topLeft() + main.pageControl.topLeft(), main.pageControl.size());
    {
        TFormRecommendation window(state, services);
        // Asked for five pixels from the bottom right corner, where the window cannot fit, so it
        // has to be moved back up and to the left.
        window.ShowTipAt(area.bottomRight() - QPoint(5, 5), "tip", "kind", "name");
        EXPECT_TRUE(area.contains(window.frameGeometry())) << "kept inside the map area";
        EXPECT_TRUE(window.Button2->isDefault());
    }
    // The window was destroyed at the end of the block, and the hide command has to be the last
    // thing the page received.
    EXPECT_EQ(map->written.last(), "thisaction=lightgifhide");
}

} // namespace

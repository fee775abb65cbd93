// Messages to users against a data server on 127.0.0.1, the message window's
// size and page, the video-routes button, the support window's pages and the
// instruction videos.
#include "Messages.h"
#include "OnlineFixture.h"
#include "SupportAndVideos.h"
#include "ui/FormMessage.h"
#include "ui/FormSupport.h"
#include "ui/FormVideoInstructions.h"

#include "FieldPage.h"
#include "Settings.h"
#include "TFormMaps.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

using Response = TestHttpServer::Response;

// The server counts a request whether or not a route answers it, so requestsFor() also shows pages
// that were asked for in vain. It adds the /data/ prefix that the fixture puts into
// lblInternetData, and the tests pass the bare page name.
class Messages : public OnlineFixture
{
protected:
    QString stored() const { return StoredMessageFile(); }
    int requestsFor(const char *page) const { return server.requestsFor(QString("/data/") + page).size(); }
};

TEST_F(Messages, TheFirstRunAsksNothing)
{
    // A Tag of 1 stands for the first run. The page is served all the same, so the false result
    // cannot come from a failed download, and the empty request list shows that the server was not
    // even asked.
    state.lblNewMessage2NewUsers.Tag = 1;
    server.route("/data/MessageToUsers-en.html", Response::ok("<p>Hello</p>", "text/html"));
    EXPECT_FALSE(online.IsNewMessageAvailable());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(stored()));
}

TEST_F(Messages, ANewMessageIsOneWhoseTextDiffers)
{
    const struct
    {
        const char *before; // nullptr: no stored copy
        const char *served;
        bool isNew;
    } cases[] = {
        {nullptr, "<p>Hello</p>", true},
        {"<p>Hello</p>", "<p>Hello</p>", false},
        {"<p>Hello</p>", "<p>Hallo</p>", true}, // same length, other text
    };
    for (const auto &c : cases) {
        // Each row leaves its served page as the stored copy. Removing it first keeps the rows
        // independent of their order, so a nullptr row really starts without a copy wherever it
        // stands in the table.
        QFile::remove(stored());
        if (c.before)
            WriteBytes(stored(), c.before);
        server.route("/data/MessageToUsers-en.html", Response::ok(c.served, "text/html"));
        EXPECT_EQ(online.IsNewMessageAvailable(), c.isNew) << c.served;
        // The served text must be stored in all three cases, because the next comparison is made
        // against it. A call that reported a new message without storing it would report the same
        // message again.
        EXPECT_EQ(ReadBytes(stored()), QByteArray(c.served));
    }
}

TEST_F(Messages, AMissingLanguageFallsBackToEnglish)
{
    UseLanguage("GMLang=de");
    // Only the English page has a route, so the request for the German one cannot bring a message.
    // The counts below check that both were tried, once each.
    server.route("/data/MessageToUsers-en.html", Response::ok("<p>Hello</p>", "text/html"));
    EXPECT_TRUE(online.IsNewMessageAvailable());
    EXPECT_EQ(requestsFor("MessageToUsers-de.html"), 1);
    EXPECT_EQ(requestsFor("MessageToUsers-en.html"), 1) << "each page is asked for once";
    EXPECT_EQ(ReadBytes(stored()), "<p>Hello</p>");
}

TEST_F(Messages, AFailedDownloadKeepsTheStoredCopy)
{
    // The stall limit is cut to one second so that the stalled response is given up quickly. It
    // has to be set before the loop makes its first download.
    WriteMyProfileString("Options", "DownloadStallSeconds", "1");
    // The byte E9 is not valid UTF-8 where it stands. A copy that was decoded and written back as
    // text would differ from this one, so the comparison below works on raw bytes.
    const QByteArray old = "<p>Kept \xE9</p>";
    Response cut = Response::ok(QByteArray(2000, 'n'), "text/html");
    cut.breakAfter = 500;
    Response stalled = Response::ok(QByteArray(2000, 'n'), "text/html");
    stalled.stallAfter = 500;
    const std::pair<const char *, Response> cases[] = {
        {"404", Response::withStatus(404)}, {"cut", cut}, {"stalled", stalled}};
    for (const auto &[name, response] : cases) {
        // The copy is written anew for each response, so a row that damaged it would not make the
        // following rows fail as well.
        WriteBytes(stored(), old);
        server.route("/data/MessageToUsers-en.html", response);
        EXPECT_FALSE(online.IsNewMessageAvailable()) << name;
        EXPECT_EQ(ReadBytes(stored()), old) << name;
    }
}

TEST_F(Messages, TheMarkerOnlyRefreshesOnceThenTheWindowShows)
{
    // With the marker file present, DisplayMessage fetches and stores the page, removes the marker
    // and opens no window. The marker therefore holds back a single display only.
    server.route("/data/MessageToUsers-en.html", Response::ok("<p>Hello</p>", "text/html"));
    WriteBytes(NoMessageMarkerFile(), "");
    online.DisplayMessage(); // no window is expected
    EXPECT_GT(requestsFor("MessageToUsers-en.html"), 0);
    EXPECT_FALSE(QFile::exists(NoMessageMarkerFile()));
    EXPECT_EQ(ReadBytes(stored()), "<p>Hello</p>");

    // By now the stored page equals the served one, so the second call shows the window although
    // the text has not changed. What differs from the first call is that the marker is gone.
    bool shown = false;
    // The window is modal, so the handler must be registered before DisplayMessage runs. It
    // rejects the dialog itself, as no user is there to close it.
    dialogs.expectModal("FormMessage", [&shown](QObject *o) {
        shown = true;
        static_cast<QDialog *>(o)->reject();
        return int(QDialog::Rejected);
    });
    online.DisplayMessage();
    EXPECT_TRUE(shown);
}

TEST_F(Messages, ThePageCopyIsTheMessageAsDownloadedWithNoKeyPutIntoIt)
{
    WriteMyProfileString("Google", "APIKey", "SECRET-KEY");
    // The page carries a script variable, a bare key parameter and a maps address, all places
    // where a key could be filled in. The copy must still match it byte for byte while a key is
    // set.
    const QByteArray page = "<script>var XXXXX;</script><p>key: &key= maps/api/js?v=3</p>";
    WriteBytes(stored(), page);
    const QString copy = MakeMessagePageCopy();
    EXPECT_EQ(copy, PadDocCaption + "MessageToUsers_loc.html");
    EXPECT_EQ(ReadBytes(copy), page);

    // Without a stored message the function still writes a page and returns its path, so the
    // window has something to load.
    QFile::remove(stored());
    const QByteArray none = ReadBytes(MakeMessagePageCopy());
    EXPECT_TRUE(none.contains("There is no message.")) << none.constData();
}

TEST(MessageWindow, SizeFollowsThePageFieldsWithinTheScreen)
{
    // Text that is not a number, the empty string included, gives the standard 500 by 300. A
    // height is limited to 50 less than the screen: 2000 on a screen of 1080 becomes 1030, while
    // 400 stays as it is.
    const struct
    {
        const char *width, *height;
        int screen;
        QSize size;
    } cases[] = {
        {"x", "y", 1080, {500, 300}},
        {"", "", 1080, {500, 300}},
        {"800", "2000", 1080, {800, 1030}},
        {"800", "400", 1080, {800, 400}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageWindowSize(c.width, c.height, c.screen), c.size) << c.width << "x" << c.height;
}

// Takes the browser's place: it records the addresses loaded and answers field reads from a map. A
// name not in the map reads as an empty string, just like a page without that field. The view is a
// child of the host widget, which deletes it, so the page must not delete it too.
class StandInPage final : public FieldPage
{
public:
    explicit StandInPage(QWidget *host) : view_(new QWidget(host)) {}
    QWidget *view() override { return view_; }
    bool load(const QString &address) override
    {
        loads.append(address);
        return true;
    }
    bool mySetFieldValue(const QString &name, const QString &text) override
    {
        fields[name] = text;
        return true;
    }
    QString myGetFieldValue(const QString &name) override { return fields.value(name); }
    QMap<QString, QString> fields;
    QStringList loads;

private:
    QWidget *view_;
};

// The factory copies the fixture's fields into each page as it is made, so a test must fill them
// before it opens a window; later changes do not reach the page. The last pointer does not own the
// page and may be used only while the window holding that page lives.
class HelpWindows : public OnlineFixture
{
protected:
    HelpWindows()
    {
        RegisterFieldPageFactory([this](QWidget *host, const FieldPageRequest &) {
            auto page = std::make_unique<StandInPage>(host);
            page->fields = fields;
            last = page.get();
            return page;
        });
    }
    // The registered function holds a pointer to this fixture and is kept outside it. It must be
    // replaced by an empty one before the fixture goes, or a later window would call into a
    // destroyed object.
    ~HelpWindows() override { RegisterFieldPageFactory({}); }
    QMap<QString, QString> fields;
    StandInPage *last = nullptr;
};

TEST_F(HelpWindows, TheMessageWindowShowsTheCopyAndTakesThePagesSize)
{
    fields = {{"width", "640"}, {"height", "360"}};
    WriteBytes(StoredMessageFile(), "<p>Hello</p>");
    TFormMessage window(state, services, MakeMessagePageCopy());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->loads, QStringList{PadDocCaption + "MessageToUsers_loc.html"});
    // The timer's handler is called directly, so the test need not wait for it. This is the step
    // after which the window has the width from the page's field.
    window.Timer1Timer();
    EXPECT_EQ(window.width(), 640);
    EXPECT_EQ(window.Button1->text(), "Close");
    EXPECT_EQ(window.windowTitle(), "Vexa");
}

TEST_F(HelpWindows, TheVideoButtonTakesItsCaptionWidthAndPlace)
{
    QWidget bar;
    auto *panel = new QWidget(&bar);
    // The panel ends at 100 + 50 = 150, and the button is expected 8 pixels further right, at 158.
    panel->setGeometry(100, 0, 50, 30);
    auto *button = new QToolButton(&bar);
    button->setText("Click here for video routes");
    main->components["btnAdvertize"] = button;
    main->components["Panel8"] = panel;
    // UseLanguage writes its argument below a [Main] line, so the text can open a [Strings]
    // section of its own for the caption.
    UseLanguage("GMLang=en\r\n[Strings]\r\nS149=Video routes");
    for (const char *optionsDone : {"1", "0"}) {
        WriteMyProfileString("Main", "OptionsDone", optionsDone);
        // A child widget counts as visible only while its parent is shown. Without this call the
        // row with OptionsDone 1 would fail even if the button had been made visible.
        bar.show();
        online.btnAdvertizeCaption();
        EXPECT_EQ(button->text(), "Video routes");
        EXPECT_EQ(button->width(), QFontMetrics(button->font()).horizontalAdvance("Video routes") + 50);
        EXPECT_EQ(button->x(), 158);
        EXPECT_EQ(button->isVisible(), *optionsDone == '1');
    }
}

TEST(SupportPages, AddressesFollowTheLanguage)
{
    // Only nl and de have support pages of their own; fr gets the same names without a prefix as
    // en. The contact address carries the language code unchanged in every row, so it ends in fr
    // for French.
    const struct
    {
        const char *language, *faq, *trouble;
    } cases[] = {
        {"nl", "krux/nl_faqs.php", "krux/nl_troubleshooter.php"},
        {"de", "krux/de_faqs.php", "krux/de_troubleshooter.php"},
        {"fr", "krux/faqs.php", "krux/troubleshooter.php"},
        {"en", "krux/faqs.php", "krux/troubleshooter.php"},
    };
    for (const auto &c : cases) {
        const SupportPages pages = SupportPagesFor(c.language, "www.site.example", "https://faq.example/", "https://c.example/g");
        EXPECT_EQ(pages.faq, QString("https://faq.example/") + c.faq);
        EXPECT_EQ(pages.troubleShooter, QString("https://faq.example/") + c.trouble);
        EXPECT_EQ(pages.contact, QString("https://www.site.example/contact/?lang=") + c.language);
        EXPECT_EQ(pages.community, "https://c.example/g");
    }
}

TEST_F(HelpWindows, TheSupportWindowShowsItsChoicesAndFreesTheMapsRightClick)
{
    class MapPages : public ServicesMapPage
    {
    public:
        TFormMaps *GetCurrentFormMaps() override { return &form; }
        TFormMaps form{1};
    };
    auto maps = std::make_unique<MapPages>();
    // The reference is taken before ownership moves to the services. It stays valid for as long as
    // they keep this object, which lets the test read the recorded calls.
    MapPages &pages = *maps;
    services.MapPage.replace(std::move(maps));
    UseLanguage("GMLang=de");
    online.ShowFormSupport();
    auto *window = dynamic_cast<TFormSupport *>(online.SupportForm());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->RadioButton2->isChecked());
    ASSERT_NE(last, nullptr);
    // Opening the window loads two addresses in turn: the contact page first, then the page of the
    // checked RadioButton2, the troubleshooter.
    EXPECT_EQ(last->loads.value(0), "https://www.vexa-route.example/contact/?lang=de") << "the start address";
    EXPECT_TRUE(last->loads.value(1).endsWith("krux/de_troubleshooter.php")) << qPrintable(last->loads.value(1));
    window->RadioButton1->click();
    EXPECT_TRUE(last->loads.last().endsWith("krux/de_faqs.php"));
    EXPECT_FALSE(window->isModal());
    // While the window is open the last call to the map ends in 0, and after closing it ends in 1.
    // Checking the last call matters, since it decides the state the map is left in.
    EXPECT_TRUE(pages.calls.last().endsWith("allowrightclick, 0)")) << qPrintable(pages.calls.join('\n'));

    window->showMinimized();
    // Lets Qt deliver the pending window events before the recorded calls are read.
    QCoreApplication::processEvents();
    const QStringList modes = services.Editing->calls.filter("SetClipBoardMode");
    ASSERT_FALSE(modes.isEmpty());
    EXPECT_EQ(modes.last(), "SetClipBoardMode(0)") << "minimised, the edit keys go back to the list";
    window->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pages.calls.last().endsWith("allowrightclick, 1)")) << qPrintable(pages.calls.join('\n'));
}

TEST(VideoIndex, LinesGiveTitlesAndAddresses)
{
    // The first tab divides title from address, so the last line gives the title A and an address
    // that still holds a tab. A line without a tab is all address, an empty line gives no entry,
    // and both CRLF and LF end a line.
    const QList<VideoEntry> entries =
        ParseVideoIndex("Planning\thttps://v.example/1\r\nhttps://v.example/2\r\n\r\nA\tB\tC\n");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].title, "Planning");
    EXPECT_EQ(entries[0].address, "https://v.example/1");
    EXPECT_EQ(entries[1].title, "");
    EXPECT_EQ(entries[1].address, "https://v.example/2");
    EXPECT_EQ(entries[2].address, "B\tC");
}

TEST(VideoIndex, OnlyTheFirstEntriesOfALongIndexAreTaken)
{
    WriteMyProfileString("Options", "MaxVideoListEntries", "2");
    // This test has no fixture to reset the settings, so the guard empties the value again, even
    // when the ASSERT below leaves the test early.
    const auto restored = qScopeGuard([] { WriteMyProfileString("Options", "MaxVideoListEntries", ""); });
    const QList<VideoEntry> entries = ParseVideoIndex("A\ta\r\n\r\nB\tb\r\nC\tc\r\n");
    ASSERT_EQ(entries.size(), 2);
    // The empty line does not use up the limit: with a maximum of 2, B is still the second entry
    // and C is dropped.
    EXPECT_EQ(entries[1].title, "B");
}

TEST(VideoIndex, LanguagesChosenAtOpening)
{
    // A stored language is used alone, whatever ttLang says, and an unknown one such as FR gives
    // an empty list. With nothing stored, EN comes first and DE or NL follows if ttLang names it.
    const struct
    {
        const char *stored, *ttLang;
        QStringList languages;
    } cases[] = {
        {"", "en-US", {"EN"}}, {"", "de-DE", {"EN", "DE"}}, {"", "nl-NL", {"EN", "NL"}},
        {"NL", "de-DE", {"NL"}}, {"FR", "en-US", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VideoLanguagesAtOpening(c.stored, c.ttLang), c.languages) << c.stored << c.ttLang;
}

class Videos : public OnlineFixture
{
protected:
    void serve(const char *language, const QByteArray &index)
    {
        server.route(QString("/krux/video/VideoIndex") + language + ".txt", Response::ok(index));
    }
};

TEST_F(Videos, AnUnknownStoredLanguageShowsNothing)
{
    WriteMyProfileString("Main", "VideoLanguage", "FR");
    TFormVideoInstructions window(state, services);
    // The constructor already does the loading, so the empty list and the missing requests can be
    // checked as soon as the window exists.
    EXPECT_EQ(window.ListBox1->count(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(window.RadioButton1->isChecked() || window.RadioButton2->isChecked() ||
                 window.RadioButton3->isChecked());
}

TEST_F(Videos, AGermanLanguageFileEndsWithTheGermanIndex)
{
    UseLanguage("TTLang=de-DE");
    serve("EN", "One\thttps://v.example/en1\r\nTwo\thttps://v.example/en2\r\n");
    serve("DE", "Eins\thttps://v.example/de1\r\n");
    TFormVideoInstructions window(state, services);
    QStringList asked;
    for (const TestHttpServer::Request &request : server.requests())
        asked.append(request.path);
    // The order matters because the later index replaces the earlier one. English brings two
    // entries, then German one, and the list ends with that single entry and DE as the stored
    // language.
    EXPECT_EQ(asked, (QStringList{"/krux/video/VideoIndexEN.txt", "/krux/video/VideoIndexDE.txt"}));
    EXPECT_EQ(GetMyProfileString("Main", "VideoLanguage", ""), "DE");
    EXPECT_TRUE(window.RadioButton2->isChecked());
    ASSERT_EQ(window.ListBox1->count(), 1);
    EXPECT_EQ(window.ListBox1->item(0)->text(), "Eins");
}

TEST_F(Videos, AFailedDownloadStoresTheLanguageAndKeepsTheIndex)
{
    serve("EN", "One\thttps://v.example/en1\r\n");
    WriteMyProfileString("Main", "VideoLanguage", "EN");
    TFormVideoInstructions window(state, services);
    ASSERT_EQ(window.ListBox1->count(), 1);
    // The file is read before the click, while it still holds the English index, to compare with
    // afterwards. NL has no route, so its download fails: the list is emptied and NL is stored,
    // but the file keeps its bytes.
    const QByteArray index = ReadBytes(VideoIndexFile());
    // Must be registered before the click, because the message appears while the click is being
    // handled.
    dialogs.expectMessage("Cannot download data from internet!", MsgBox::IdOk);
    window.RadioButton3->click();
    EXPECT_EQ(window.ListBox1->count(), 0);
    EXPECT_EQ(GetMyProfileString("Main", "VideoLanguage", ""), "NL");
    EXPECT_EQ(ReadBytes(VideoIndexFile()), index);
}

TEST_F(Videos, WatchOpensOnlyWebAddressesOfTheSelection)
{
    serve("EN", "Good\thttps://v.example/good\r\nBad\tjavascript:alert(1)\r\nLocal\tfile:///etc/passwd\r\n");
    WriteMyProfileString("Main", "VideoLanguage", "EN");
    TFormVideoInstructions window(state, services);
    window.Button1Click();
    EXPECT_TRUE(main->opened.isEmpty()) << "nothing selected";
    // The two rows with a javascript and a file address come before the good one, so the list of
    // opened addresses must still be empty after them. Row 0 then has to add exactly one entry.
    for (int row : {1, 2}) {
        window.ListBox1->setCurrentRow(row);
        window.Button1Click();
    }
    EXPECT_TRUE(main->opened.isEmpty()) << main->opened.join(' ').toStdString();
    window.ListBox1->setCurrentRow(0);
    window.ListBox1->setFocus();
    window.Button1Click();
    EXPECT_EQ(main->opened, QStringList{"https://v.example/good"});
}

} // namespace

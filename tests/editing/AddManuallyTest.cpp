// Adding typed locations: the lines of the dialog, what goes to the names
// page (a fake answering as the page does), and the insertion of the ticked
// results.
#include "AddManually.h"

#include "PointDocumentFixture.h"

#include "NamesPage.h"

#include "ScriptedDialogs.h"
#include "TestHttpServer.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers "thisaction2" from a table (a query not in it: "LEEG"); silent
// pages never answer. Logs every write.
struct FakeNamesPage : NamesPage
{
    // Keyed by the exact query text; the values are written "(latitude, longitude)", as the page's
    // content field would show them.
    std::map<QString, QString> answers;
    // When set, a query leaves content as it was, so the asker sees no new answer and has to run
    // into its own timeout.
    bool silent = false;
    // Not owned, and written to without a null check, so it must be set before the first field is
    // written.
    QStringList *log = nullptr;
    QString content;
    // The answer is ready as soon as the query is written: setting thisaction2 fills content
    // within the same call, and the next read of thiscontent returns it. Writing thiscontent
    // itself replaces the content, so an old answer can be wiped before a new query.
    bool mySetFieldValue(const QString &field, const QString &text) override
    {
        log->append(field + u'=' + text);
        if (field == u"thiscontent")
            content = text;
        else if (field == u"thisaction2" && !silent)
            content = answers.contains(text) ? answers.at(text) : QStringLiteral("LEEG");
        return true;
    }
    QString myGetFieldValue(const QString &field) override
    {
        return field == u"thiscontent" ? content : QString();
    }
};

TEST(TypedLocation, EachLineBecomesItsResultLine)
{
    // The answer gives latitude first, the result line longitude first, both times 100000:
    // "(52.37, 4.89)" becomes 489000|5237000. The name field keeps the entry as typed, prefix
    // included, except that "|" turns into "_".
    const struct
    {
        const char *entry, *query, *answer, *result;
    } cases[] = {
        // A post code is looked up without its prefix and named with it.
        {"PC: 1012 AB", "1012 AB", "(52.37000, 4.89000)", "489000|5237000|PC: 1012 AB|0|"},
        {"pc :1012AB", "1012AB", "(52.37, 4.89)", "489000|5237000|pc :1012AB|0|"},
        // Degrees, minutes and seconds are tidied first.
        {"52°7'24.42\"N, 4°24'24.42\"E", "N52 7 24.42 E4 24 24.42", "(52.12345, 4.40678)",
         "440678|5212345|52°7'24.42\"N, 4°24'24.42\"E|0|"},
        {"Nowhere", "Nowhere", "LEEG", "LEEG"},
        // Only numbers make a position.
        {"Somewhere", "Somewhere", "(52.1, x)", "LEEG"},
        {"Elsewhere", "Elsewhere", "(95.0, 4.3)", "LEEG"},
        {"Odd", "Odd", "x", "LEEG"},
        // A malformed UTM reference is a query like any other.
        {"31U 447301", "31U 447301", "LEEG", "LEEG"},
        // A "|" typed in a name cannot end the name field early.
        {"Dam|1", "Dam|1", "(52.37, 4.89)", "489000|5237000|Dam_1|0|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        QStringList queries;
        const QString result = TypedLocationResult(QString::fromUtf8(c.entry), [&](const QString &q) {
            queries.append(q);
            return QString::fromUtf8(c.answer);
        });
        // Comparing with a list of one also proves that each entry is asked exactly once, even
        // when the answer is LEEG or unusable.
        EXPECT_EQ(queries, QStringList{QString::fromUtf8(c.query)});
        EXPECT_EQ(result, QString::fromUtf8(c.result));
    }
}

TEST(TypedLocation, AUtmReferenceNeverReachesThePage)
{
    // The second entry shows that the prefix is taken off before the reference is recognised, yet
    // stays in the name.
    for (const char *entry : {"31U 447301 5412346", "PC: 31U 447301 5412346"}) {
        SCOPED_TRACE(entry);
        bool asked = false;
        const QString result = TypedLocationResult(entry, [&](const QString &) {
            asked = true;
            return QStringLiteral("LEEG");
        });
        EXPECT_FALSE(asked);
        const QStringList fields = result.split(u'|');
        // The closing "|" gives an empty fifth field. The check has to stop the test here, because
        // the lines below index into the list.
        ASSERT_EQ(fields.size(), 5) << qPrintable(result);
        // Near the Eiffel Tower.
        EXPECT_NEAR(fields[0].toInt(), 229000, 1000);
        // A margin of 1000 is 0.01 degree, roughly a kilometre of latitude.
        EXPECT_NEAR(fields[1].toInt(), 4886000, 1000);
        EXPECT_EQ(fields[2], entry);
        EXPECT_EQ(fields[3], "0");
    }
}

// Runs the whole command against a local probe server and the fake page. The factory copies
// answers and silent into each page it makes, so a test must change them before calling
// AddManually; pageLog is shared by pointer and can be read while the dialog is still open.
class AddManuallyCommand : public PointDocument
{
protected:
    TestHttpServer server;
    QStringList pageLog;
    std::map<QString, QString> answers{{"Dam 1, Amsterdam", "(52.37300, 4.89300)"}};
    bool silent = false;
    int pagesMade = 0;

    void SetUp() override
    {
        PointDocument::SetUp();
        server.route("/probe", TestHttpServer::Response::withStatus(200));
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
        Options({{"InsertOrAdd", "0"}, {"AskList", "0"}, {"NameDetails", "2"}});
        // The factory captures this fixture, so TearDown has to unregister it before the fixture
        // is destroyed.
        RegisterNamesPageFactory([this](QWidget *host) -> std::unique_ptr<NamesPage> {
            EXPECT_TRUE(host);
            ++pagesMade;
            auto page = std::make_unique<FakeNamesPage>();
            page->answers = answers;
            page->silent = silent;
            page->log = &pageLog;
            return page;
        });
    }
    void TearDown() override
    {
        RegisterNamesPageFactory({});
        qunsetenv("VEXA_PROBE_URL");
        PointDocument::TearDown();
    }
    // Writes each entry as its text plus its state: a found one reads "Spa [x]", one without a
    // result "Spa (off)", disabled and unticked.
    static QStringList Entries(const TFormAddManually *d)
    {
        QStringList entries;
        for (int i = 0; i < d->CheckListBox1->count(); ++i) {
            const QListWidgetItem *item = d->CheckListBox1->item(i);
            entries.append(item->text() + (item->flags() & Qt::ItemIsEnabled ? "" : " (off)") +
                           (item->checkState() == Qt::Checked ? " [x]" : ""));
        }
        return entries;
    }
};

TEST_F(AddManuallyCommand, TheTickedLocationsAreAddedWithIconZero)
{
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormAddManually", [&](QObject *o) {
        auto *d = static_cast<TFormAddManually *>(o);
        EXPECT_FALSE(d->Button1->isEnabled());
        d->Memo1->setPlainText("Dam 1, Amsterdam\n\nNowhere\n   \n31U 447301 5412346");
        EXPECT_TRUE(d->Button1->isEnabled());
        d->Button1->click();
        // The blank line is skipped; the line of blanks is an empty entry,
        // sent to the page like the others.
        EXPECT_EQ(Entries(d),
                  QStringList({"Dam 1, Amsterdam [x]", "Nowhere (off)", " (off)", "31U 447301 5412346 [x]"}));
        // The UTM line is missing here because its position is worked out without the page.
        EXPECT_EQ(pageLog.filter("thisaction2="),
                  QStringList({"thisaction2=Dam 1, Amsterdam", "thisaction2=Nowhere", "thisaction2="}));
        EXPECT_TRUE(pageLog.contains("namedetails=2"));
        // isVisibleTo asks whether the panel would show if the dialog did, so the check does not
        // depend on the dialog being on screen.
        EXPECT_TRUE(d->Panel2->isVisibleTo(d));
        EXPECT_FALSE(d->Panel1->isVisibleTo(d));
        EXPECT_FALSE(d->ProgressBar1->isVisibleTo(d));
        EXPECT_EQ(d->ProgressBar1->value(), 4);
        // Edit goes back to the text; a second search starts afresh.
        d->Button5->click();
        EXPECT_TRUE(d->Panel1->isVisibleTo(d));
        d->Button1->click();
        // Still 4 and not 8: the second search replaces the entries of the first.
        EXPECT_EQ(d->CheckListBox1->count(), 4);
        d->Button3->click();
        return 1;
    });
    ASSERT_TRUE(AddManually(state, services, false));
    // Both searches in the dialog used the same page.
    EXPECT_EQ(pagesMade, 1);
    ASSERT_EQ(doc.ListView1.Count(), 2);
    EXPECT_EQ(doc.ListView1.Items(0).Caption, "489300|5237300|Dam 1, Amsterdam|0|");
    // The last point ends in 2 although its result line ended in 0; the one before it keeps its 0.
    EXPECT_TRUE(doc.ListView1.Items(1).Caption.endsWith("|31U 447301 5412346|2|"));
    EXPECT_EQ(Rows(), "Dam 1, Amsterdam:0:0 31U 447301 5412346:2:2");
}

TEST_F(AddManuallyCommand, AnUntickedEntryOrCancelAddsNothingUnticked)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        // Both passes share one document, so rows left by the first would spoil the second's
        // comparison.
        Clear();
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormAddManually", [&](QObject *o) {
            auto *d = static_cast<TFormAddManually *>(o);
            d->Memo1->setPlainText("Dam 1, Amsterdam\n31U 447301 5412346\n");
            d->Button1->click();
            d->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
            (cancel ? d->Button4 : d->Button3)->click();
            return cancel ? 0 : 1;
        });
        EXPECT_EQ(AddManually(state, services, false), !cancel);
        EXPECT_EQ(Rows(), cancel ? "" : "31U 447301 5412346:2:2");
    }
}

TEST_F(AddManuallyCommand, ABlankTextIsNotSearched)
{
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormAddManually", [&](QObject *o) {
        auto *d = static_cast<TFormAddManually *>(o);
        d->Memo1->setPlainText("  \n \n");
        EXPECT_FALSE(d->Button1->isEnabled());
        // Called directly, since click() does nothing on a disabled button.
        d->Button1Click(); // beeps
        EXPECT_TRUE(d->Panel1->isVisibleTo(d));
        EXPECT_EQ(d->CheckListBox1->count(), 0);
        d->Button2->click();
        return 0;
    });
    EXPECT_FALSE(AddManually(state, services, false));
    EXPECT_TRUE(pageLog.isEmpty());
}

TEST_F(AddManuallyCommand, APageThatNeverAnswersLeavesTheLineNotFound)
{
    silent = true;
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormAddManually", [&](QObject *o) {
        auto *d = static_cast<TFormAddManually *>(o);
        // Has to be set before the search starts; it keeps the wait for the silent page short.
        d->LocationTimeoutMs = 50;
        d->Memo1->setPlainText("Dam 1, Amsterdam\n31U 447301 5412346");
        d->Button1->click();
        EXPECT_EQ(Entries(d), QStringList({"Dam 1, Amsterdam (off)", "31U 447301 5412346 [x]"}));
        // No answer in time is stored just like the page's own "not found", and the search goes on
        // to the next line.
        EXPECT_EQ(d->ListBox1.first(), "LEEG");
        d->Button3->click();
        return 1;
    });
    ASSERT_TRUE(AddManually(state, services, false));
    EXPECT_EQ(Rows(), "31U 447301 5412346:2:2");
}

TEST_F(AddManuallyCommand, AFileFillsTheDialogAndNoConnectionShowsS127)
{
    // With true as its last argument the command takes its text from here; the CR LF ending
    // reaches the memo as a single line break.
    state.FileContent = "Dam 1, Amsterdam\r\n";
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormAddManually", [&](QObject *o) {
            auto *d = static_cast<TFormAddManually *>(o);
            EXPECT_EQ(d->Memo1->toPlainText(), "Dam 1, Amsterdam\n");
            d->Button2->click();
            return 0;
        });
        EXPECT_FALSE(AddManually(state, services, true));
    }
    // No route is registered for this path, so the probe fails and a message comes instead of the
    // dialog.
    qputenv("VEXA_PROBE_URL", server.url("/missing").toUtf8());
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage("Cannot find the Vexa server", 1);
        EXPECT_FALSE(AddManually(state, services, false));
    }
    // The one page dates from the first block, where the dialog opened without a search; the
    // failed probe ended the second call before another was made.
    EXPECT_EQ(pagesMade, 1);
    state.CurrentFormMaps = nullptr;
    EXPECT_FALSE(AddManually(state, services, false)); // no document: nothing, no box
}

} // namespace

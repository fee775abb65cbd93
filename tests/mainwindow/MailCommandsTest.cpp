// The mail and phone commands with a fake mail dialog, fake writers and fake
// senders.
#include "MailCommands.h"

#include "FormVexaState.h"
#include "MyMail.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE needs a function returning void and leaves only this helper, so after a failed open
// the test is marked failed but the caller runs on. The file is closed when it goes out of scope,
// before anyone reads it.
void WriteMailFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The mail dialog's answers.
class FakeMailOnline : public ServicesOnline
{
public:
    // Set by the fixture before the first command runs; ShowFormMail writes its answers through it
    // without a check.
    FormVexaState *state = nullptr;
    QString recipient = "2"; // empty: cancelled
    int kind = 1;
    int phoneKind = 2; // -1: cancelled
    bool accept = true;
    int sendResult = 1;
    QStringList nameValues;
    TMyMail mail;
    QStringList filesSeen; // the attachments existing while sending
    QList<QByteArray> contents;
    void ShowFormMail() override
    {
        record("ShowFormMail");
        // One dialog serves both commands. A phone tag of -1 marks the phone command's question,
        // and its answer leaves the mail fields alone; with phoneKind -1 the tag simply stays as
        // it was, which is the cancelled case.
        if (state->lbliPhone.Tag == -1) {
            state->lbliPhone.Tag = phoneKind;
            state->lbliPhone.Caption = "phone@example.org";
            return;
        }
        state->Email.Caption = recipient;
        state->Email.Tag = kind;
        state->MailToFriends = "a@example.org; b@example.org";
    }
    bool SendEMail(QWidget *, const QStringList &list) override
    {
        record("SendEMail");
        nameValues = list;
        // The phone command deletes its files once the sender returns, so their existence and
        // contents have to be noted here, during the call. Taking everything after the first
        // equals sign keeps a path whole even when it holds another one.
        for (const QString &entry : list) {
            if (entry.startsWith("attachment") && QFileInfo(entry.section('=', 1)).isFile()) {
                filesSeen << entry.section('=', 1);
                QFile file(entry.section('=', 1));
                if (file.open(QIODevice::ReadOnly))
                    contents << file.readAll();
            }
        }
        return accept;
    }
    int SendMyMail(const TMyMail &sent) override
    {
        record("SendMyMail");
        mail = sent;
        // The built-in sender gets bare paths instead of name=value entries. Both senders add to
        // the same filesSeen, so a test can check either route alike; contents is filled by
        // SendEMail alone.
        for (const QString &file : sent.AddFile) {
            if (QFileInfo(file).isFile())
                filesSeen << file;
        }
        return sendResult;
    }
};

// Writers that write the file they are given (and a POI file's icons when
// asked).
class FakeWriters : public ServicesRouteFiles
{
public:
    bool icons = false;
    bool fail = false;
    void Write(const QString &file)
    {
        // On failure the call is still recorded and the bool writers still return true, so the
        // absent file is the only sign a command can go by.
        if (!fail)
            WriteMailFile(file, "written");
    }
    void SaveITN(const QString &file, bool newFile, bool prepare) override
    {
        record("SaveITN", file, newFile, prepare);
        Write(file);
    }
    bool SaveGPX(const QString &file, bool, bool) override
    {
        // The comma operators run from left to right: the call is recorded, the file written, and
        // true is what is returned.
        return record("SaveGPX", file), Write(file), true;
    }
    bool SaveVXR(const QString &file, bool, bool) override
    {
        return record("SaveVXR", file), Write(file), true;
    }
    bool SaveVXP(const QString &file) override { return record("SaveVXP", file), Write(file), true; }
    bool SavePOI(const QString &file, bool) override
    {
        record("SavePOI", file);
        Write(file);
        if (icons) {
            // Cutting four characters drops the ending with its dot: POIS_.ov2 gives POIS_.bmp and
            // POIS__x2.bmp, the second with two underscores because the name already ends in one.
            WriteMailFile(file.left(file.size() - 4) + ".bmp", "icon");
            WriteMailFile(file.left(file.size() - 4) + "_x2.bmp", "icon");
        }
        return true;
    }
};

// Stands in for the two formats written here, .kmz and .gpi, with a small file and a record of the
// options passed. Other endings take the base class's own way.
class FakeFormats : public ServicesFormats
{
public:
    bool Write(const FileFormat &format, const QString &file, const FurtherWrite &how) override
    {
        if (qstrcmp(format.ending, ".kmz") == 0) {
            record("KMZFileMaken", how.startGoogleEarth, file);
            WriteMailFile(file, "kmz");
            return true;
        }
        if (qstrcmp(format.ending, ".gpi") == 0) {
            record("SaveGPI", file, how.documentIcon, how.points);
            WriteMailFile(file, "gpi");
            return true;
        }
        return ServicesFormats::Write(format, file, how);
    }
};

class GarminOrTomTom : public ServicesNavigator
{
public:
    // The tests get TomTom attachments with 0 and Garmin ones with 1.
    int mode = 0;
    int CurrentGarminMode() override { return mode; }
};

class MailCommandsTest : public ::testing::Test
{
protected:
    MailCommandsTest()
    {
        // Settings live in a file that outlasts a test, so a mail program chosen by one test would
        // otherwise still be chosen in the next.
        QFile::remove(platform::Registry::DefaultFilePath());
        // The commands' paths are made by appending to this global, hence the closing slash.
        PadDocCaption = root.path() + "/";
        QDir(root.path()).mkdir("TomTom");
        auto online = std::make_unique<FakeMailOnline>();
        online->state = &state;
        // The plain pointer is taken before the move, which empties the local unique_ptr. Services
        // owns the fake from then on, so these pointers hold only as long as services keeps that
        // fake. The writers and the navigator follow the same order.
        this->online = online.get();
        services.Online.replace(std::move(online));
        auto writers = std::make_unique<FakeWriters>();
        this->writers = writers.get();
        services.RouteFiles.replace(std::move(writers));
        services.Formats.replace(std::make_unique<FakeFormats>());
        auto navigator = std::make_unique<GarminOrTomTom>();
        this->navigator = navigator.get();
        services.Navigator.replace(std::move(navigator));
        state.MailToMe = "makers@example.org";
        state.growPerTabArrays(1);
        // The sheet and doc both carry the number 1, and doc is also the current form, so the
        // commands find the same document either way.
        state.PageControl1.Pages = {TTabSheet(1, &doc)};
        state.CurrentFormMaps = &doc;
        Document(".itn", "", 2);
    }
    // The global would otherwise go on naming a temporary folder that is removed with the fixture.
    ~MailCommandsTest() override { PadDocCaption.clear(); }
    // Replaces the current document, so a test can call it again between commands. The document's
    // own list and the main window's list get the same rows, the first being 500000|5200000|P1|4|
    // and the 25th 500024|5200000|P25|4|. An empty name means a document not yet saved.
    void Document(const QString &ext, const QString &name, int points)
    {
        state.SetDocumentName(doc, name, ext);
        doc.ListView1 = TListView();
        state.ListView1 = TListView();
        for (int i = 0; i < points; ++i) {
            doc.ListView1.Add().Caption = QString("%1|%2|P%3|4|").arg(500000 + i).arg(5200000).arg(i + 1);
            state.ListView1.Add().Caption = doc.ListView1.Items(i).Caption;
        }
    }
    QString Value(const QString &key) const
    {
        for (const QString &entry : online->nameValues) {
            // The equals sign belongs to the comparison, so attachment1 does not match an entry
            // for attachment10. The values are those of the last SendEMail call; a command that
            // stops earlier leaves the older ones standing.
            if (entry.startsWith(key + "="))
                return entry.mid(key.size() + 1);
        }
        return "<none>";
    }

    // Declared first and so destroyed last, after everything that may still use its files.
    QTemporaryDir root;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};
    FakeMailOnline *online = nullptr;
    FakeWriters *writers = nullptr;
    GarminOrTomTom *navigator = nullptr;
    // Works on the fixture's own state and services, so changes a test makes later are seen. It
    // must stay declared after both, to be built after them and destroyed before them.
    MailCommands commands{state, services};
};

// Kind 1 gives the navigator's own format, kind 2 .kmz, and kind 3 .vxr for a route or .vxp for a
// POI list. The folder is dropped, and the dot in /a/b.c/Alps must not be taken for the start of
// an ending. Without a name the default depends on the family for routes, Route or Route_, while
// POI lists use POIS_ in both.
TEST(MailAttachmentName, FamilyDocumentKindAndName)
{
    const struct
    {
        MailFamily family;
        bool poi;
        int kind;
        const char *document, *name;
    } cases[] = {
        {MailFamily::TomTom, false, 1, "/home/u/Trip", "Trip.itn"},
        {MailFamily::TomTom, false, 3, "", "Route.vxr"},
        {MailFamily::TomTom, false, 2, "", "Route.kmz"},
        {MailFamily::TomTom, true, 1, "", "POIS_.ov2"},
        {MailFamily::Garmin, false, 1, "", "Route_.gpx"},
        {MailFamily::Garmin, false, 3, "/a/b.c/Alps", "Alps.vxr"},
        {MailFamily::Garmin, true, 1, "", "POIS_.gpi"},
        {MailFamily::Garmin, true, 2, "Fuel", "Fuel.kmz"},
        {MailFamily::Garmin, true, 3, "", "POIS_.vxp"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailAttachmentName(c.family, c.poi, c.kind, c.document), c.name) << c.name;
}

// Recipient 1 is the makers and 2 the friends. Only kind 1 to the makers changes family: the same
// route goes as Route.itn to them and as Route_.gpx to friends, while kind 3 keeps the Garmin name
// Route_.vxr even for the makers.
TEST_F(MailCommandsTest, GarminToTheMakersInKindOneSendsTomTomFiles)
{
    navigator->mode = 1;
    const struct
    {
        const char *ext, *recipient;
        int kind;
        const char *attachment;
    } cases[] = {
        {".itn", "1", 1, "TomTom/Route.itn"},  {".ov2", "1", 1, "TomTom/POIS_.ov2"},
        {".itn", "2", 1, "TomTom/Route_.gpx"}, {".ov2", "2", 1, "TomTom/POIS_.gpi"},
        {".itn", "1", 3, "TomTom/Route_.vxr"},
    };
    for (const auto &c : cases) {
        Document(c.ext, "", 1);
        online->recipient = c.recipient;
        online->kind = c.kind;
        commands.M_Extra_SendClick(nullptr);
        EXPECT_EQ(Value("attachment0"), PadDocCaption + c.attachment) << c.ext << c.recipient;
        EXPECT_EQ(Value("to"),
                  QString(c.recipient) == "1" ? "makers@example.org" : "a@example.org; b@example.org");
    }
}

TEST_F(MailCommandsTest, PoiListIconsAttachedOnlyWhenWritten)
{
    Document(".ov2", "", 1);
    // Without icons comes first: in the other order, icon files left by the first mail could be
    // found by the second.
    for (const bool icons : {false, true}) {
        writers->icons = icons;
        commands.M_Extra_SendClick(nullptr);
        EXPECT_EQ(Value("attachment1"), icons ? PadDocCaption + "TomTom/POIS_.bmp" : "<none>");
        EXPECT_EQ(Value("attachment2"), icons ? PadDocCaption + "TomTom/POIS__x2.bmp" : "<none>");
    }
    EXPECT_EQ(Value("subject"), "TomTom POI File");
}

TEST_F(MailCommandsTest, EmptyDocumentMissingFileAndRefusalGiveTheirMessages)
{
    ScriptedDialogs dialogs;
    // With no points the command stops before the mail dialog, so not one online call is recorded.
    Document(".itn", "", 0);
    dialogs.expectMessage("must at least be one waypoint", 1);
    commands.M_Extra_SendClick(nullptr);
    EXPECT_TRUE(online->calls.isEmpty());

    Document(".itn", "", 1);
    // Here the dialog has been answered and the writer called, but no file appears. No earlier
    // mail in this test has left one under that name, which would hide the failure.
    writers->fail = true;
    dialogs.expectMessage("error occurred creating", 1);
    commands.M_Extra_SendClick(nullptr);
    EXPECT_FALSE(online->calls.contains("SendEMail()"));

    // A mail program that does not take the mail is told in this platform's
    // words.
    writers->fail = false;
    online->accept = false;
    dialogs.expectMessage("Your mail program could not take this e-mail", 1);
    commands.M_Extra_SendClick(nullptr);
    EXPECT_TRUE(dialogs.allConsumed());
}

// Names the attachment cannot hold are told before it is written; Cancel
// writes and mails nothing.
TEST_F(MailCommandsTest, NamesTheAttachmentCannotHoldAreToldFirst)
{
    Document(".ov2", "", 1);
    // Only the document's list is changed, not the main window's copy, so the message has to come
    // from the document. The é can be kept in the attachment and the emoji cannot, which is why
    // just the latter turns into a question mark.
    doc.ListView1.Items(0).Caption = QString::fromUtf8("500000|5200000|Café 😀|0|");
    const QString told = QString::fromUtf8("Café 😀 → Café ?");
    ScriptedDialogs dialogs;
    dialogs.expectMessage(told, MsgBox::IdCancel);
    commands.M_Extra_SendClick(nullptr);
    EXPECT_TRUE(writers->calls.isEmpty());
    EXPECT_FALSE(online->calls.contains("SendEMail()"));

    dialogs.expectMessage(told, MsgBox::IdOk);
    commands.M_Extra_SendClick(nullptr);
    // Comparing the whole record proves one write over both clicks: none after Cancel, one after
    // OK.
    EXPECT_EQ(writers->calls, QStringList{"SavePOI(" + PadDocCaption + "TomTom/POIS_.ov2)"});
    EXPECT_EQ(Value("attachment0"), PadDocCaption + "TomTom/POIS_.ov2");
    EXPECT_TRUE(dialogs.allConsumed());
}

TEST_F(MailCommandsTest, MailProgramGetsTheListExactly)
{
    Document(".itn", "/routes/Trip", 1);
    state.WebsitePagina.Caption = "https://vexa.example/";
    online->kind = 3;
    commands.M_Extra_SendClick(nullptr);
    const QString path = PadDocCaption + "TomTom/Trip.vxr";
    // Asserted, not expected, because the entries are read by index below. The order is part of
    // the check: to, subject, body, then the attachments.
    ASSERT_EQ(online->nameValues.size(), 4);
    EXPECT_EQ(online->nameValues[0], "to=a@example.org; b@example.org");
    EXPECT_EQ(online->nameValues[1], "subject=Vexa Route");
    EXPECT_TRUE(online->nameValues[2].startsWith("body=You have been sent a Vexa Route File.\r\n\r\n"));
    EXPECT_TRUE(online->nameValues[2].contains("(available from https://vexa.example/)."));
    EXPECT_EQ(online->nameValues[3], "attachment0=" + path);
    EXPECT_EQ(state.MailBestand1, path);
}

TEST_F(MailCommandsTest, BuiltInSenderGetsTheMailAndAFailureAsksQ35)
{
    // Program 4 sends through SendMyMail; with the setting absent, as in the tests above, the mail
    // goes through SendEMail.
    WriteMyProfileString("Email", "Program", "4");
    online->recipient = "1";
    ScriptedDialogs dialogs;
    dialogs.expectMessage("has been sent", 1);
    commands.M_Extra_SendClick(nullptr);
    EXPECT_EQ(online->mail.Recipients, "makers@example.org");
    EXPECT_EQ(online->mail.Subject, "TomTom Route");
    EXPECT_EQ(online->mail.AddFile, QStringList{PadDocCaption + "TomTom/Route.itn"});

    online->sendResult = 0;
    // Answer 6 to the failure question is what opens the mail settings. The fake does not override
    // that dialog, so the base class makes the record.
    dialogs.expectMessage("has not been sent", 6);
    commands.M_Extra_SendClick(nullptr);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(online->calls.contains("ShowFormMailSettings()"));
}

TEST_F(MailCommandsTest, UsersFileInTheFolderSurvivesMailAndIsNotAttached)
{
    // This file is there before any mail, so the command may not write over it and puts its
    // attachment in the Mail subfolder instead.
    WriteMailFile(PadDocCaption + "TomTom/trip.itn", "the user's own");
    Document(".itn", "/routes/trip", 1);
    commands.M_Extra_SendClick(nullptr);
    EXPECT_EQ(Value("attachment0"), PadDocCaption + "TomTom/Mail/trip.itn");
    commands.M_Extra_SendClick(nullptr); // the next mail deletes only its own attachment
    QFile own(PadDocCaption + "TomTom/trip.itn");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "the user's own");
    // The remembered path is that of the mail's attachment, and the next mail deletes the previous
    // attachment, so it must not name the user's file.
    EXPECT_NE(state.MailBestand1, PadDocCaption + "TomTom/trip.itn");
}

// 25 points are one more than a link holds. The first link ends with point 24 and the second holds
// point 25 alone, without repeating point 24 as its start. The coordinates are whole numbers of
// hundred-thousandths of a degree: 400001 becomes 4.00001 and 5200000 becomes 52.00000.
TEST(NavigonLinks, TwentyFourPointsALinkWithoutOverlap)
{
    QList<QPair<QString, QString>> points;
    for (int i = 1; i <= 25; ++i)
        points.append({QString::number(400000 + i), "5200000"});
    const QStringList one = NavigonLinks(points.mid(0, 24));
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(
        one[0].startsWith("navigon://route/?target=coordinate//4.00001/52.00000&target=coordinate//"));
    EXPECT_TRUE(one[0].endsWith("4.00024/52.00000"));
    const QStringList two = NavigonLinks(points);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], one[0]);
    EXPECT_EQ(two[1], "navigon://route/?target=coordinate//4.00025/52.00000");
}

TEST_F(MailCommandsTest, PhoneLinkFilesGoToTheSenderAndAreDeleted)
{
    // 25 points need two links, and each link gets a file of its own.
    Document(".itn", "/routes/Alps", 25);
    for (const char *program : {"1", "4"}) {
        for (const bool works : {true, false}) {
            WriteMyProfileString("Email", "Program", program);
            // Both outcomes are set because program 1 reports through accept and program 4 through
            // sendResult.
            online->accept = works;
            online->sendResult = works ? 1 : 0;
            online->filesSeen.clear();
            ScriptedDialogs dialogs;
            dialogs.answerAnyMessage(7);
            commands.M_Extra_iPhoneClick(nullptr);
            const QStringList files{PadDocCaption + "iPhone_1.html", PadDocCaption + "iPhone_2.html"};
            // The files exist while the sender runs and are gone after the command, also when
            // sending failed.
            EXPECT_EQ(online->filesSeen, files) << program << works;
            for (const QString &file : files)
                EXPECT_FALSE(QFileInfo::exists(file)) << program << works;
        }
    }
    // The mail is from the passes with program 4, while the attachment value below is still from
    // those with program 1, as neither record is cleared in between. The subject is the document's
    // name with its whole path.
    EXPECT_EQ(online->mail.Recipients, "phone@example.org");
    EXPECT_EQ(online->mail.Subject, "/routes/Alps");
    EXPECT_EQ(online->mail.Body, "Vexa > iPhone");
    EXPECT_EQ(Value("attachment1"), PadDocCaption + "iPhone_2.html");
}

TEST_F(MailCommandsTest, PhoneAnchorFileAndOtherApps)
{
    Document(".itn", "", 1);
    online->phoneKind = 1; // the TomTom app is not served
    commands.M_Extra_iPhoneClick(nullptr);
    EXPECT_FALSE(online->calls.contains("SendEMail()"));

    online->phoneKind = 2;
    ScriptedDialogs dialogs;
    dialogs.expectMessage("has been sent", 1);
    commands.M_Extra_iPhoneClick(nullptr);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(Value("to"), "phone@example.org");
    // An unnamed document has no name to offer, so the subject falls back to the program's.
    EXPECT_EQ(Value("subject"), "Vexa");
    ASSERT_EQ(online->contents.size(), 1);
    // The file begins with the UTF-8 byte order mark. Its last hex escape ends at the less-than
    // sign, which is no hex digit; a digit or a letter from a to f there would be read as part of
    // the escape.
    EXPECT_EQ(online->contents[0],
              "\xEF\xBB\xBF<a href=\"navigon://route/?target=coordinate//5.00000/52.00000\">"
              "Vexa_>_iPhone_(1)</a>");
}

} // namespace

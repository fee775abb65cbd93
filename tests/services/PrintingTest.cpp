// Printing and saving the route document and the road-book window, offscreen:
// the choice window, the saved rich text, the print window and the road book
// printed into a PDF file of the test's folder through the print dialog, and
// the road book's options, CSV and picture saves.
#include "RegisteredOnline.h"
#include "Printing.h"
#include "ui/FormPrint.h"
#include "ui/FormPrintRoute.h"

#include "Browser.h"
#include "BrowserHost.h"
#include "FieldPageBrowser.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int kPrintWaitMs = 60000;

class PrintDataFolderHost : public BrowserHost
{
public:
    QString dataFolder() const override { return PadDocCaption; }
    bool isOpenableFile(const QString &) const override { return false; }
};

class Printing : public ::testing::Test
{
protected:
    QTemporaryDir folder; // documents and printed files
    PrintDataFolderHost host;
    FormVexaState state;
    Services services;
    TFormMaps doc{1};

    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        PadDocCaption = TestHome() + "/.local/share/Vexa/";
        QDir(PadDocCaption).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(PadDocCaption));
        for (const char *name : {"PrintInfo.vxa", "DocInfo.vxa", "List_WP.gif", "List_DT.gif"})
            ASSERT_TRUE(QFile::copy(QDir(VEXA_SHARE_DIR).filePath(name), PadDocCaption + name));
        RegisterBrowserHost(&host);
        RegisterFieldPageFactory(BrowserFieldPageFactory(state));
        Registered(state, services);
        state.VexaDocLocatie = folder.path() + "/";
        state.CurrentFormMaps = &doc;
        state.SetDocumentName(doc, folder.path() + "/Alps", ".vxr");
        doc.Auteur.Caption = "Anna";
        for (const char *line : {"500000|5200000|Zermatt start|0|", "510000|5210000|Furka summit|2|"})
            doc.ListView1.Add().Caption = line;
        doc.ListViewNotes.Add().Caption = "fuel first";
        doc.ListViewNotes.Add().Caption = "";
    }
    void TearDown() override
    {
        RegisterFieldPageFactory({});
        RegisterBrowserHost(nullptr);
    }

    // The choice window answered with its first choice, the document.
    static void ChooseTheDocument(ScriptedDialogs &dialogs)
    {
        dialogs.expectModal("FormPrint", [](QObject *dialog) {
            static_cast<TFormPrint *>(dialog)->Button1->click();
            return int(QDialog::Accepted);
        });
    }
    // The print dialog answered with a PDF file of the test's folder.
    static void PrintTo(ScriptedDialogs &dialogs, const QString &pdf)
    {
        dialogs.expectModal("PrintDialog", [pdf](QObject *dialog) {
            QPrinter *printer = qobject_cast<QPrintDialog *>(dialog)->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
    }
    // The window runs until it closes itself or the PDF is complete.
    static int RunUntilPrinted(QDialog *window, const QString &pdf, bool closes)
    {
        window->show();
        WaitUntil([&] { return closes ? !window->isVisible() : QFileInfo(pdf).size() > 0; }, kPrintWaitMs);
        return window->result();
    }
    static QString PdfText(const QString &pdf)
    {
        QProcess tool;
        tool.start("pdftotext", {pdf, "-"});
        tool.waitForFinished(30000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    // The first page as a picture has something on it that is not white.
    static bool FirstPageHasInk(const QString &pdf)
    {
        const QString prefix = QFileInfo(pdf).absolutePath() + "/page";
        QProcess tool;
        tool.start("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
        tool.waitForFinished(30000);
        const QImage page(prefix + ".png");
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 200)
                    return true;
        return false;
    }
};

TEST_F(Printing, ThePrintedDocumentShowsThePointsInThePdf)
{
    const QString pdf = folder.filePath("document.pdf");
    ScriptedDialogs dialogs;
    ChooseTheDocument(dialogs);
    dialogs.expectModal("FormPrint2", [&](QObject *dialog) {
        const int result = RunUntilPrinted(static_cast<QDialog *>(dialog), pdf, true);
        EXPECT_FALSE(static_cast<QDialog *>(dialog)->isVisible()) << "the window closes once printed";
        return result;
    });
    PrintTo(dialogs, pdf);
    services.Online->PrintAndSaveDoc(0);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(state.DoMyPrint, 0);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Zermatt start")) << text.toStdString();
    EXPECT_TRUE(text.contains("Furka summit"));
    EXPECT_TRUE(text.contains("fuel first"));
    EXPECT_TRUE(FirstPageHasInk(pdf));
    // The page printed is kept in the data folder, UTF-8 with its mark.
    EXPECT_TRUE(ReadBytes(PadDocCaption + "PrintInfo.html").startsWith("\xEF\xBB\xBF"));
}

// A PDF that cannot be written is named, and the window stays for another try.
TEST_F(Printing, APdfThatCannotBeWrittenIsNamedAndThePrintWindowStays)
{
    const QString pdf = folder.filePath("missing/document.pdf");
    ScriptedDialogs dialogs;
    ChooseTheDocument(dialogs);
    bool stays = false;
    dialogs.expectModal("FormPrint2", [&](QObject *dialog) {
        auto *window = static_cast<QDialog *>(dialog);
        window->show();
        WaitUntil([&] { return dialogs.allConsumed() || !window->isVisible(); }, kPrintWaitMs);
        stays = window->isVisible();
        window->reject();
        return window->result();
    });
    PrintTo(dialogs, pdf);
    dialogs.expectMessage("An error has occurred trying to save the file:\r\n" + pdf, MsgBox::IdOk);
    services.Online->PrintAndSaveDoc(0);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(stays);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(Printing, TheChoiceWindowOffersWhatTheCommandCanDo)
{
    const struct Case
    {
        bool saving, roadBookEnabled;
        int entries;
    } cases[] = {{false, true, 5}, {true, true, 4}, {false, false, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saving ? "saving" : "printing");
        doc.SpeedButton7.Enabled = c.roadBookEnabled;
        TFormPrint choice(state, services, c.saving);
        ASSERT_EQ(choice.ComboBox1->count(), c.entries);
        EXPECT_EQ(choice.ComboBox1->findText("Map with route") >= 0, !c.saving);
        for (int i = 0; i < c.entries; ++i) {
            choice.ComboBox1->setCurrentIndex(i);
            choice.ComboBox1Select();
            EXPECT_EQ(choice.Button1->isEnabled(), i < 3 || c.roadBookEnabled) << i;
            EXPECT_EQ(choice.SpeedButton1->isVisibleTo(&choice), i == 3) << i;
        }
        // A refused road book leaves the choice as it was.
        state.DoMyPrint = 0;
        choice.ComboBox1->setCurrentIndex(3);
        choice.Button1Click();
        EXPECT_EQ(state.DoMyPrint, c.roadBookEnabled ? 4 : 0);
    }
}

TEST_F(Printing, TheRoadBookSettingsOfTheChoiceWindowAreOnlyStored)
{
    TFormPrint choice(state, services, false);
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormPrintMapOptions", [](QObject *dialog) {
        auto *options = static_cast<TFormPrintMapOptions *>(dialog);
        options->CBox[2]->click(); // no descriptions
        options->Button1->click();
        return int(QDialog::Accepted);
    });
    choice.SpeedButton1Click();
    EXPECT_EQ(GetMyProfileString("Map", "NoDescriptions", ""), "1");
    EXPECT_EQ(GetMyProfileString("Map", "AllTotals", ""), "1");
    EXPECT_EQ(GetMyProfileString("Map", "WaypointTotals", ""), "0");
}

TEST_F(Printing, SavingWritesTheRichTextAndAsksBeforeReplacing)
{
    auto choose = [&](ScriptedDialogs &dialogs, int position) {
        dialogs.expectModal("FormPrint", [position](QObject *dialog) {
            auto *choice = static_cast<TFormPrint *>(dialog);
            choice->ComboBox1->setCurrentIndex(position);
            choice->Button1Click();
            return int(QDialog::Accepted);
        });
    };
    const QString saved = folder.filePath("Alps.rtf");
    {
        const UmaskScope umask(022);
        ScriptedDialogs dialogs;
        choose(dialogs, 0);
        dialogs.expectFileDialog(folder.filePath("Alps"));
        services.Online->PrintAndSaveDoc(1);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_EQ(FileMode(saved), 0644); // the user's document
    const QByteArray rtf = ReadBytes(saved);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("Zermatt start\r\n\\intbl\\ql\\cell "));
    EXPECT_EQ(GetMyProfileString("Dialog", "RTFSavePath", ""), folder.path() + "/");

    // The same name again: the question first; No keeps the file.
    WriteBytes(saved, "keep me");
    {
        ScriptedDialogs dialogs;
        choose(dialogs, 1);
        dialogs.expectFileDialog(folder.filePath("Alps"));
        dialogs.expectMessage("already exists", MsgBox::IdNo);
        services.Online->PrintAndSaveDoc(1);
        EXPECT_TRUE(dialogs.allConsumed());
    }
    EXPECT_EQ(ReadBytes(saved), "keep me");

    // A cancelled choice writes nothing.
    QFile::remove(saved);
    {
        ScriptedDialogs dialogs;
        dialogs.expectModal("FormPrint", [](QObject *) { return int(QDialog::Rejected); });
        services.Online->PrintAndSaveDoc(1);
    }
    EXPECT_FALSE(QFileInfo::exists(saved));
}

TEST_F(Printing, AMissingTemplateIsNamedAndNothingElseHappens)
{
    QFile::remove(PadDocCaption + "DocInfo.vxa");
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QString("The file \"%1DocInfo.vxa\" cannot be found!").arg(PadDocCaption), MsgBox::IdOk);
    services.Online->PrintAndSaveDoc(1);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(Printing, TheRoadBookChoicesRunTheDocumentsCommands)
{
    const struct Case
    {
        int kind, position;
        bool onMainWindow; // else on the map page
        const char *about, *call; // which calls to look at, and the one expected
    } cases[] = {
        {1, 3, true, "SpeedButton7", "SpeedButton7Click(object)"},
        {0, 3, false, "thisaction", "SetPageField(object, thisaction, btn_printroadbook)"},
        {0, 4, false, "thisaction", "SetPageField(object, thisaction, btn_printmap)"},
    };
    doc.SpeedButton7.Enabled = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        services.MainWindow->calls.clear();
        services.MapPage->calls.clear();
        ScriptedDialogs dialogs;
        dialogs.answerAnyMessage(MsgBox::IdOk);
        dialogs.expectModal("FormPrint", [&](QObject *dialog) {
            auto *choice = static_cast<TFormPrint *>(dialog);
            choice->ComboBox1->setCurrentIndex(c.position);
            choice->Button1Click();
            return int(QDialog::Accepted);
        });
        services.Online->PrintAndSaveDoc(c.kind);
        const QStringList &calls = c.onMainWindow ? services.MainWindow->calls : services.MapPage->calls;
        EXPECT_EQ(calls.filter(c.about), QStringList{c.call});
        EXPECT_EQ(state.DoMyPrint, 0);
    }
}

// --- The road book --------------------------------------------------------

class RoadBookWindow : public Printing
{
protected:
    void SetUp() override
    {
        Printing::SetUp();
        // The fields of the document's map page, as the stand-in page answers.
        services.MapPage.replace(std::make_unique<PageFields>());
        auto &fields = static_cast<PageFields &>(*services.MapPage);
        fields.values["roadbookprint"] =
            "<p><img src=\"List_DT.gif\"></p><table><thead><tr><td align=\"center\" valign=\"top\"><b>Stop</b></td>"
            "<td align=\"center\" valign=\"top\"><b>Way</b></td></tr></thead><tbody>\r\n"
            "<tr><td>Zermatt start</td><td>+STEP+north+STEP+</td></tr>\r\n"
            "<tr><td>Ωmega pass</td><td>+STEP+east+STEP++WTOTALS+9 km+WTOTALS+</td></tr>\r\n"
            "</tbody></table>+TOTALS+<p>Total 9 km</p>+TOTALS+";
        fields.values["roadbookprintWP"] = "<p>Zermatt start, Ωmega pass</p>";
        state.PageControl1.Pages.push_back(TTabSheet(1, &doc));
        state.PageControl1.Pages.back().Caption = "Alps";
        state.PageControl1.ActivePageIndex = 0;
        state.lblDistance.Caption = "9.0 km";
    }
    struct PageFields : ServicesMapPage
    {
        QHash<QString, QString> values;
        QString CurrentPageField(const QString &name) override { return values.value(name); }
    };
    QString PageFile() const { return PadDocCaption + "VexaPrintRoute.html"; }
};

TEST_F(RoadBookWindow, OptionsRebuildThePageAndTheCsvFollowsIt)
{
    TFormPrintRoute window(state, services, false, false);
    EXPECT_GE(window.minimumWidth(), 475);
    window.resize(300, 400);
    EXPECT_EQ(window.width(), 475);
    QString page = QString::fromUtf8(ReadBytes(PageFile()));
    EXPECT_TRUE(page.contains("Total 9 km"));
    EXPECT_FALSE(page.contains("9 km</td>"));
    EXPECT_TRUE(page.contains("<br><br><b>Alps<br>9"));

    ScriptedDialogs dialogs;
    dialogs.expectModal("FormPrintMapOptions", [](QObject *dialog) {
        auto *options = static_cast<TFormPrintMapOptions *>(dialog);
        options->CBox[3]->click(); // waypoint totals
        options->Button1->click();
        return int(QDialog::Accepted);
    });
    window.SpeedButton3Click();
    page = QString::fromUtf8(ReadBytes(PageFile()));
    EXPECT_TRUE(page.contains("9 km</td>"));
    EXPECT_EQ(GetMyProfileString("Map", "WaypointTotals", ""), "1");

    // The CSV is made from the page now shown; "Ωmega" needs UTF-8.
    const QString csv = folder.filePath("book.csv");
    WriteBytes(csv, "old");
    dialogs.expectFileDialog(folder.filePath("book"), 2);
    dialogs.expectMessage("already exists", MsgBox::IdYes);
    window.SpeedButton2Click();
    const QByteArray bytes = ReadBytes(csv);
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + QStringLiteral("Stop,Way,\r\n"
                                                     "Zermatt start,north,\r\n"
                                                     "Ωmega pass,east9 km,\r\n"
                                                     "Total 9 km,\r\n")
                                          .toUtf8());

    // A file that cannot be written: the message, and nothing else.
    dialogs.expectFileDialog(folder.filePath("missing/book.csv"));
    dialogs.expectMessage("An error has occurred trying to save the file:", MsgBox::IdOk);
    window.SpeedButton2Click();
    EXPECT_TRUE(dialogs.allConsumed());

    window.accept();
    EXPECT_FALSE(QFileInfo::exists(PageFile()));
}

TEST_F(RoadBookWindow, TheMapPictureIsShownPrintedAndSaved)
{
    const UmaskScope umask(022); // the printed and saved files are the user's
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(PadDocCaption + "VexaPrintRoute.bmp", "BMP"));
    const QString pdf = folder.filePath("map.pdf");
    ScriptedDialogs dialogs;
    dialogs.expectModal("FormPrintRoute", [&](QObject *dialog) {
        auto *window = static_cast<TFormPrintRoute *>(dialog);
        EXPECT_FALSE(window->SpeedButton3->isVisibleTo(window));
        EXPECT_TRUE(window->shownPage().contains("<img src=\"VexaPrintRoute.bmp\">"));
        RunUntilPrinted(window, pdf, false);
        // Saving onto the picture itself copies nothing; elsewhere it copies.
        dialogs.expectFileDialog(PadDocCaption + "vexaprintroute.BMP");
        window->SpeedButton2Click();
        dialogs.expectFileDialog(folder.filePath("map"));
        window->SpeedButton2Click();
        return int(QDialog::Accepted);
    });
    PrintTo(dialogs, pdf);
    services.Online->ShowFormPrintRoute(false, true);
    EXPECT_TRUE(dialogs.allConsumed());
    EXPECT_TRUE(FirstPageHasInk(pdf));
    EXPECT_EQ(ReadBytes(folder.filePath("map.bmp")), ReadBytes(PadDocCaption + "VexaPrintRoute.bmp"));
    EXPECT_EQ(FileMode(pdf), 0644);
    EXPECT_EQ(FileMode(folder.filePath("map.bmp")), 0644);
    EXPECT_FALSE(QFileInfo::exists(PageFile()));
}

} // namespace

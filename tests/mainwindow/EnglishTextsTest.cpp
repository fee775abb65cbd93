// The English language file that the language editor and every new language
// start from: it holds every caption and hint of the program's windows that a
// language file can name (the menus among them), taken from the real windows,
// and a language made from it translates the running main window.
//
// With VEXA_WRITE_WINDOW_TEXTS=1 the first test writes the windows' texts to
// data/english-window-texts.txt (scripts/refresh-window-texts), which the
// build merges into the English file.
#include "FormVexa.h"

#include "FormVexaState.h"
#include "Services.h"

#include "PreferencesServices.h"

#include "AppGlobals.h"
#include "Browser.h"
#include "FormInTaal.h"
#include "Language.h"
#include "LanguageFileText.h"
#include "QtDialogSeam.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestHttpServer.h"

#include "AddFromFile.h"
#include "AddManually.h"
#include "DeviceSelectDialogs.h"
#include "DeviceWizard.h"
#include "FormEditWayPoint.h"
#include "FormLijstVraag.h"
#include "FormPointCount.h"
#include "FormRename.h"
#include "ImportDialogs.h"
#include "TrackWindow.h"
#include "Optimizer.h"
#include "document/FormMapsWindow.h"
#include "document/FormWarning.h"
#include "ui/FormAbout.h"
#include "ui/FormAlpinePasses.h"
#include "ui/FormCopyPOI.h"
#include "ui/FormDownload.h"
#include "ui/FormEmailSender.h"
#include "ui/FormFavoriteNotes.h"
#include "ui/FormGpiHints.h"
#include "ui/FormGpiSound.h"
#include "ui/FormHotel.h"
#include "ui/FormInstallPOI.h"
#include "ui/FormLangEdit.h"
#include "ui/FormLibrary.h"
#include "ui/FormLibraryComputer.h"
#include "ui/FormMail.h"
#include "ui/FormMailSettings.h"
#include "ui/FormOpenTomTom.h"
#include "ui/FormOptimize.h"
#include "ui/FormOptions.h"
#include "ui/FormOtherRoutesColor.h"
#include "ui/FormProperties.h"
#include "ui/FormRecommendation.h"
#include "ui/FormSaveInFormatOnTomTom.h"
#include "ui/FormSavePOIsTo.h"
#include "ui/FormSearch.h"
#include "ui/FormSplashScreen.h"
#include "ui/FormSplitRoute.h"
#include "ui/FormSupport.h"
#include "ui/FormTIM.h"
#include "ui/FormTouristicRoutes.h"
#include "ui/FormTracksDisplay.h"
#include "ui/FormUpdate.h"
#include "ui/FormVexaTips.h"
#include "ui/FormVideoInstructions.h"
#include "ui/FormWaypointNotes.h"
#include "ui/FormXML.h"
#include "ui/MapDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Texts the windows fill in from data before they are translated (a folder,
// the current language, the support addresses, a colour held in a hidden
// label): no caption to translate.
const QSet<QString> kDataTexts = {"FormLibraryComputer/Button4", "FormLangEdit/Label5",
                                  "FormSupport/lblFacebook",     "FormSupport/lblFAQ",
                                  "FormSupport/lblMessage",      "FormSupport/lblTroubleShooter",
                                  "FormOtherRoutesColor/LabelColor"};

// Keys that other places of the program look up with an English text of
// their own: the English file leaves them out, so each place keeps its own.
const QSet<QString> kSharedKeys = {"Form1/MarkB1.Hint",      "Form1/MarkW1.Hint",     "FormOptions/CheckBox19",
                                   "FormOptions/CheckBox29", "FormOptions/CheckBox34", "FormOptions/Label17",
                                   "Forms/FormOptions",      "FormWaypointNotes/Label2"};

// A text as a language file writes it: "__" for a line break, "_" for a
// leading or trailing blank. Empty for a text that is not written: one
// without a letter (nothing to translate), one filled in from data, and one
// holding "_" itself (the reader makes a blank of it).
QString Written(const NameableText &t)
{
    QString text = t.text;
    if (text.contains(u'_') || !std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }) ||
        kDataTexts.contains(t.section + u'/' + t.key))
        return {};
    text.replace(QLatin1String("\r\n"), QLatin1String("__")).replace(u'\n', QLatin1String("__"));
    if (text.startsWith(u' '))
        text[0] = u'_';
    if (text.endsWith(u' '))
        text[text.size() - 1] = u'_';
    return text;
}

// The windows' texts in the form of a language file, sections and keys in
// order; a key that two windows give different texts is left out.
QByteArray WindowTextsFile(const QList<NameableText> &texts)
{
    QMap<QString, QMap<QString, QString>> sections; // lower-cased names, for the order
    QMap<QString, QString> spelt;
    QSet<QString> torn;
    for (const NameableText &t : texts) {
        const QString value = Written(t);
        if (value.isEmpty())
            continue;
        const QString section = t.section.toLower(), key = t.key.toLower();
        spelt.insert(section, t.section);
        spelt.insert(section + u'\n' + key, t.key);
        auto &entries = sections[section];
        if (entries.contains(key) && entries.value(key) != value)
            torn.insert(section + u'\n' + key);
        entries.insert(key, value);
    }
    QString out;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        out += u'[' + spelt.value(s.key()) + QLatin1String("]\n");
        for (auto e = s->cbegin(); e != s->cend(); ++e) {
            if (!torn.contains(s.key() + u'\n' + e.key()))
                out += spelt.value(s.key() + u'\n' + e.key()) + u'=' + e.value() + u'\n';
        }
        out += u'\n';
    }
    return out.toUtf8();
}

class EnglishTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(platform::Registry::DefaultFilePath());
        server.route("/probe", TestHttpServer::Response::withStatus(503));
        qputenv("VEXA_PROBE_URL", server.url("/probe").toUtf8());
        PadDocCaption = folder.path() + "/";
        state.lblInternetPagina.Caption = server.url("/");
        Taal = TaalBestand = QStringLiteral("English");
        myLanguageContent.clear();
        WriteMyProfileString("Main", "OptionsDone", "1");
        services.Preferences.replace(std::make_unique<PreferencesServices>(state, services));
        window = std::make_unique<TFormVexa>(state, services);
        window->setSimpleTabs(true);
    }
    void TearDown() override
    {
        window.reset();
        qunsetenv("VEXA_PROBE_URL");
        PadDocCaption.clear();
        myLanguageContent.clear();
        Taal.clear();
        TaalBestand.clear();
    }

    // The texts of the main window, a document window and the program's
    // dialogs, each window as it was made.
    QList<NameableText> ProgramTexts()
    {
        QList<NameableText> texts = NameableTexts(window.get());
        EXPECT_EQ(window->AddTab(false), 1);
        QWidget *sheet = window->PageControl1->widget(0);
        for (QWidget *document : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (document->objectName().startsWith("FormMaps"))
                texts += NameableTexts(document);

        if (!state.CurrentFormMaps) {
            ADD_FAILURE() << "no open document";
            return texts;
        }
        TFormMaps &open = *state.CurrentFormMaps;
        StateLabel answer;
        QStringList transfer;
        TOptimizeSettings optimize;
        const std::function<QWidget *()> dialogs[] = {
            [&] { return new TFormOptimize(state, services, optimize); },
            [&] { return new TFormEditWayPoint(state, services); },
            [&] { return new TFormMaxWaypoints(state); },
            [&] { return new TFormReduceWaypoints(state); },
            [&] { return new TFormRename(answer); },
            [&] { return new TFormLijstVraag(answer, false); },
            [&] { return new TFormImportGPX(state); },
            [&] { return new TFormImport(state); },
            [&] { return new TFormImportTracksGDB(state); },
            [&] { return new TFormGPXFormat(); },
            [&] { return new TFormAbout(state, services); },
            [&] { return new TFormDownload(); },
            [&] { return new TFormMailSettings(); },
            [&] { return new TFormLibraryComputer(); },
            [&] { return new TFormAlpinePasses(state, services, false); },
            [&] { return new TFormOtherRoutesColor(state, services); },
            [&] { return new TFormSearch(state, services); },
            [&] { return new TFormWaypointNotes(state); },
            [&] { return new TFormSelectMap(); },
            [&] { return new TFormGoogleAPI(state, services); },
            [&] { return new TFormBackup(state, services); },
            [&] { return new TFormLangEdit(state, services); },
            [&] { return new TFormAddFromFile(transfer); },
            [&] { return new TFormAddManually(transfer); },
            [&] { return new TFormDeviceSelect(state, services); },
            [&] { return new TFormDeviceSelect2(state, services); },
            [&] { return new TFormGarminDrive(state, services); },
            [&] { return new TFormEmailSender(QString()); },
            [&] { return new TFormFavoriteNotes(QString(), QString(), QPoint()); },
            [&] { return new TFormGpiImage(); },
            [&] { return new TFormGpiPossible(); },
            [&] { return new TFormHotel(state, QString()); },
            [&] { return new TFormInstallPOI(state, services); },
            [&] { return new TFormLibrary(state, services); },
            [&] { return new TFormMail(state, services); },
            [&] { return new TFormOpenTomTom(state, services); },
            [&] { return new TFormRecommendation(state, services); },
            [&] { return new TFormSaveInFormatOnTomTom(state); },
            [&] { return new TFormSplashScreen(state, services); },
            [&] { return new TFormSupport(state, services); },
            [&] { return new TFormTIMMap(QStringList()); },
            [&] { return new TFormUpdate(state, services); },
            [&] { return new TFormVexaTips(state, services); },
            [&] { return new TFormVideoInstructions(state, services); },
            [&] { return new TFormXML(state, services); },
            [&] { return new TFormProperties(state, services, open); },
            [&] { return new TFormSplitRoute(state, services, open); },
            [&] { return new TFormTouristicRoutes(state, services, open, false); },
            [&] { return new TFormWarning(open); },
            [&] { return new TFormCreateTracks(state); },
            [&] { return new TFormTracksDisplay(state, services, 0, nullptr); },
            [&] { return new TFormCopyPOI(state, services, QString(), false); },
            [&] { return new TFormGpiSound(state, services, QString()); },
            [&] { return new TFormSavePOIsTo(state, services, QString()); },
        };
        // The video window asks for its index at once; the test has none.
        ScriptedDialogs scripted;
        scripted.expectMessage("Cannot download data from internet!", MsgBox::IdOk);
        for (const auto &make : dialogs) {
            std::unique_ptr<QWidget> dialog(make());
            texts += NameableTexts(dialog.get());
        }
        // The Preferences dialog, as its command opens it.
        scripted.expectModal("FormOptions", [&](QObject *o) {
            auto &options = *static_cast<TFormOptions *>(o);
            texts += NameableTexts(&options);
            QFile::copy(QStringLiteral(VEXA_SHARE_DIR "/GarminMaxWaypointsItems.vxa"),
                        PadDocCaption + "GarminMaxWaypointsItems.vxa");
            TFormGarminWaypoints limits(options);
            texts += NameableTexts(&limits);
            return 0;
        });
        window->findChild<QAction *>("M_Extra_Options")->trigger();
        EXPECT_TRUE(scripted.allConsumed());
        window->RemoveTab(1);
        return texts;
    }

    TestHttpServer server;
    QTemporaryDir folder;
    FormVexaState state;
    Services services;
    std::unique_ptr<TFormVexa> window;
};

TEST_F(EnglishTextsTest, TheEnglishFileHoldsEveryCaptionAndHintTheWindowsCanName)
{
    const QList<NameableText> texts = ProgramTexts();
    const QByteArray wanted = WindowTextsFile(texts);
    const QString stored = QStringLiteral(VEXA_SOURCE_DIR "/data/english-window-texts.txt");
    if (qEnvironmentVariableIsSet("VEXA_WRITE_WINDOW_TEXTS")) {
        QFile file(stored);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(wanted);
    }
    EXPECT_EQ(ReadBytes(stored).toStdString(), wanted.toStdString())
        << "the windows' texts changed: run scripts/refresh-window-texts";

    // Every text is in the English file with its English wording: the main
    // window's menus and the Optimize window's among them.
    const QString english = LanguageTextOf(ReadBytes(QStringLiteral(VEXA_SHARE_DIR "/English.kxl")));
    QSet<QString> seen;
    for (const NameableText &t : texts) {
        if (Written(t).isEmpty())
            continue;
        seen.insert(t.section + u'/' + t.key);
        if (kSharedKeys.contains(t.section + u'/' + t.key))
            continue;
        EXPECT_EQ(GetPrivateProfileStringUTF8(t.section, t.key, QStringLiteral("(missing)"), english).toStdString(),
                  QString(t.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).toStdString())
            << t.section.toStdString() << "/" << t.key.toStdString();
    }
    for (const char *nameable : {"Form1/M_File", "Form1/M_File_Exit", "Form1/M_Extra", "Form1/M_Help_About",
                                 "Form1/SpeedButton14.Hint", "FormMaps/SpeedButton1.Hint",
                                 "FormOptimize/RadioButton2", "FormOptimize/CheckBox1", "Forms/FormOptimize",
                                 "FormOptions/TabSheet1", "Forms/FormVexa"})
        EXPECT_TRUE(seen.contains(nameable)) << nameable;
}

// A language made from the English file in the language editor, with the
// File menu's caption translated, renames the menu of the running main window
// once the user chooses it in the Preferences dialog.
TEST_F(EnglishTextsTest, AMenuCaptionTranslatedInTheEditorRenamesTheMainWindowsMenu)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEXA_SHARE_DIR "/English.kxl"), PadDocCaption + "English.kxl"));
    ASSERT_EQ(window->M_File->title(), "&File");

    auto &preferences = static_cast<PreferencesServices &>(*services.Preferences);
    preferences.ShowFormLangEdit();
    TFormLangEdit &editor = *preferences.LangEditor();
    ScriptedDialogs dialogs;
    dialogs.expectInput("Nederlands");
    editor.Button1->click();
    ASSERT_TRUE(dialogs.allConsumed());
    int entry = 1;
    for (; entry <= editor.ScrollBar1->maximum(); ++entry) {
        editor.ScrollBar1->setValue(entry);
        if (editor.Sectie == "Form1" && editor.Onderdeel == "M_File")
            break;
    }
    ASSERT_EQ(editor.Memo1->toPlainText(), "&File");
    editor.Memo2->setPlainText("&Bestand");
    editor.ScrollBar1->setValue(0);

    dialogs.expectModal("FormOptions", [&](QObject *o) {
        auto &options = *static_cast<TFormOptions *>(o);
        options.ComboBox1->setCurrentIndex(options.ComboBox1->findText("Nederlands"));
        options.Button1->click();
        return options.result();
    });
    window->findChild<QAction *>("M_Extra_Options")->trigger();
    ASSERT_TRUE(dialogs.allConsumed());
    EXPECT_EQ(Taal, "Nederlands");
    EXPECT_EQ(window->M_File->title(), "&Bestand");
    EXPECT_EQ(window->findChild<QMenu *>("M_Extra")->title(), "Too&ls") << "an entry not translated stays English";
}

} // namespace

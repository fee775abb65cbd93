// The editors of a point and of a Garmin POI document's proximity alert,
// offscreen through the program's POI service with a recording sound output:
// the sound of a point in the sound column, playing and stopping, a sound
// inside the own route file; the Garmin alert with the shipped "default.mp3",
// real WAV conversions by sox, the image and its hint; the two Garmin hints;
// the note of a point.
#include "POIsServices.h"
#include "RecordingPlayer.h"
#include "SoundFiles.h"
#include "ui/FormGpiHints.h"
#include "ui/FormGpiSound.h"
#include "ui/FormSounds.h"
#include "ui/FormWaypointNotes.h"

#include "FormVexaState.h"
#include "PoiIconCopies.h"
#include "Services.h"
#include "TFormMaps.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "ZipArchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The value comes from the build and is joined with file names directly, so it has to end in a
// slash.
const QString kShared = QStringLiteral(VEXA_SHARED_DATA);

// One document in tab 1 with three points, whose sounds and notes stand in two lists beside the
// point list, row for row. The dialogs open through the real POI service and answer to queued
// scripts; a recording player takes the place of the sound output, so a test can read what was
// played.
class PointDialogsTest : public ::testing::Test
{
public:
    QTemporaryDir dir{TestHome() + "/points-XXXXXX"};
    FormVexaState state;
    Services services;
    TFormMaps form{1};
    QStringList played;
    QByteArray lastPlayed;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        PadDocCaption = dir.path() + "/data/";
        QDir().mkpath(PadDocCaption);
        // The service asks this function for a player; each one writes into the same two members,
        // so what was played can still be checked after the dialog has closed.
        services.POIs.replace(std::make_unique<POIsServices>(
            state, services, kShared, [this] { return std::make_unique<RecordingPlayer>(played, &lastPlayed); }));
        state.growPerTabArrays(1);
        state.CurrentFormMaps = &form;
        state.SetDocumentBaseName(form, dir.path() + "/Tour");
        state.SetDocumentEnding(form, ".vxr");
        // The sound and note rows are added empty with each point; row 1 of the lists, that of "2
        // Castle", is the one SoundEntry() and NoteEntry() give.
        for (const char *name : {"1 Start", "2 Castle", "3 End"}) {
            state.ListView1.Add().Caption = name;
            form.ListViewSounds.Add();
            form.ListViewNotes.Add();
        }
        state.ListView1.Items(1).Selected = true; // the dialogs edit row 1
    }
    void TearDown() override { PadDocCaption.clear(); }

    // Opens a dialog through the POI service; steps runs while it is shown.
    template <typename Dialog>
    void Show(const char *name, void (ServicesPOIs::*show)(), std::function<void(Dialog &)> steps)
    {
        // The steps hold many of a test's checks. If the service opened no dialog they would not
        // run and nothing in them could fail, so the flag makes that a failure.
        bool shown = false;
        dialogs.expectModal(name, [&](QObject *dialog) {
            shown = true;
            steps(*static_cast<Dialog *>(dialog));
            return 0;
        });
        ((*services.POIs).*show)();
        EXPECT_TRUE(shown);
    }
    void Sounds(std::function<void(TFormSounds &)> steps)
    {
        Show<TFormSounds>("FormSounds", &ServicesPOIs::ShowFormSounds, std::move(steps));
    }
    void GpiSound(std::function<void(TFormGpiSound &)> steps)
    {
        Show<TFormGpiSound>("FormGpiSound", &ServicesPOIs::ShowFormGpiSound, std::move(steps));
    }
    void Notes(std::function<void(TFormWaypointNotes &)> steps)
    {
        Show<TFormWaypointNotes>("FormWaypointNotes", &ServicesPOIs::ShowFormWaypointNotes, std::move(steps));
    }
    QString &SoundEntry() { return form.ListViewSounds.Items(1).Caption; }
    QString &NoteEntry() { return form.ListViewNotes.Items(1).Caption; }
    TTabEntries &Tab() { return state.PerTab[1]; }
    bool Playing() const { return state.BezigMetGeluidAfspelen == 1; }
    // With nothing played the index is -1, for which value() gives an empty string instead of
    // failing.
    QString LastPlay() const { return played.filter("play ").value(played.filter("play ").size() - 1); }

    // A WAV of a tone lasting seconds, made by sox.
    QString MakeWav(const QString &name, const char *seconds)
    {
        const QString file = dir.filePath(name);
        // 8000 Hz and 8 bits are not what the Garmin dialog keeps, so these files have to go
        // through the conversion. A missing sox gives a result other than 0 and fails here.
        EXPECT_EQ(QProcess::execute("sox", {"-n", "-r", "8000", "-c", "1", "-b", "8", file, "synth", seconds,
                                            "sine", "440"}),
                  0);
        return file;
    }
    static QByteArray Tagged(const QString &file)
    {
        QByteArray tagged;
        // ReadSoundFile gives the file's bytes behind a three-letter kind, as "WAVRIFF" and
        // "MP3ID3 horn" show below, which is also how the tab keeps a sound.
        EXPECT_TRUE(ReadSoundFile(file, &tagged)) << file.toStdString();
        return tagged;
    }
};

// --- The sound of a point ----------------------------------------------------

TEST_F(PointDialogsTest, TheSoundEntryOpensAndIsWrittenBack)
{
    enum Action { Ok, CustomOk, RemoveOk };
    const struct
    {
        // An entry is a sound, a star and a distance. "default" means the shipped sound and an
        // empty sound a custom one not yet chosen. A wholly empty entry opens as the default at
        // 250 m. The 75 of "*75" is not kept: it opens as "250 m." and is written back as 250,
        // while 10, 100, 250 and 500 stay as they are.
        const char *entry;
        Action action;
        bool defaultChecked;
        const char *field, *distance; // shown
        const char *written;
        const char *glyph;
    } cases[] = {
        {"default*100", Ok, true, "", "100 m.", "default*100", "ImageSounds2"},
        {"Castle.ogg*250", Ok, false, "Castle.ogg", "250 m.", "Castle.ogg*250", "ImageSounds2"},
        {"/music/Castle.ogg*10", Ok, false, "/music/Castle.ogg", "10 m.", "/music/Castle.ogg*10", "ImageSounds2"},
        {"*75", Ok, false, "", "250 m.", "*250", "ImageSounds2"},
        {"", Ok, true, "", "250 m.", "default*250", "ImageSounds2"},
        {"", CustomOk, true, "", "250 m.", "*250", "ImageSounds2"},
        {"default*500", RemoveOk, true, "", "500 m.", "", "ImageSounds1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        SoundEntry() = c.entry;
        // Cleared for each case, because the one before left them at 1 and the checks below would
        // pass on old values.
        state.DataGewijzigd = 0;
        Tab().myDataGewijzigd = 0;
        state.SpeedButtonSound.Glyph.clear();
        Sounds([&](TFormSounds &d) {
            EXPECT_EQ(d.RadioButton1->isChecked(), c.defaultChecked);
            EXPECT_EQ(d.RadioButton2->isChecked(), !c.defaultChecked);
            EXPECT_EQ(d.Edit1->text(), c.field);
            EXPECT_EQ(d.ComboBox1->currentText(), c.distance);
            if (c.action == CustomOk)
                d.RadioButton2->click();
            if (c.action == RemoveOk) {
                d.RadioButton3->click();
                EXPECT_FALSE(d.ComboBox1->isEnabled());
            }
            d.Button1->click();
        });
        EXPECT_EQ(SoundEntry(), c.written);
        EXPECT_EQ(state.SpeedButtonSound.Glyph, c.glyph);
        // OK marks the document as changed even if the entry comes back the same, as with
        // "default*100".
        EXPECT_EQ(state.DataGewijzigd, 1);
        EXPECT_EQ(Tab().myDataGewijzigd, 1);
        EXPECT_EQ(form.ListViewSounds.Items(0).Caption, "") << "only the selected row";
    }
}

TEST_F(PointDialogsTest, ACustomSoundIsAnOggFile)
{
    SoundEntry() = "default*50";
    Sounds([&](TFormSounds &d) {
        // The test creates nothing under /music; the ending decides. ".mp3" is refused and leaves
        // the choice as it was, ".OGG" passes in capitals and also checks the custom button.
        dialogs.expectFileDialog("/music/x.mp3");
        dialogs.expectMessage("This file type is not supported!", MsgBox::IdOk);
        d.SpeedButton3->click();
        EXPECT_TRUE(d.RadioButton1->isChecked());
        EXPECT_TRUE(d.Edit1->text().isEmpty());
        dialogs.expectFileDialog("/music/Bells.OGG");
        d.SpeedButton3->click();
        EXPECT_TRUE(d.RadioButton2->isChecked());
        EXPECT_EQ(d.Edit1->text(), "/music/Bells.OGG");
        d.Button2->click();
    });
    EXPECT_EQ(SoundEntry(), "default*50") << "Cancel keeps the entry";
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_EQ(dialogs.fileDialogsShown().value(0).filter, "OGG (TomTom)|*.ogg");
    EXPECT_EQ(MyDialogPath, "/music");
}

TEST_F(PointDialogsTest, PlayButtonsPlayAndStopAndTheRouteFileSoundIsTakenOutForPlaying)
{
    // The route file holds "castle.ogg" and the entry names "Castle.ogg", so the sound is found
    // whatever its case, and is unpacked under the entry's spelling.
    ASSERT_TRUE(
        WriteZipArchive(state.ActiveBaseName() + ".vxr", {{"Tour.vx_", "x"}, {"castle.ogg", "bells"}}));
    SoundEntry() = "Castle.ogg*250";
    const QString sounds = PadDocCaption + "TomTom/Sounds/";
    Sounds([&](TFormSounds &d) {
        d.SpeedButton1->click();
        EXPECT_TRUE(Playing());
        EXPECT_EQ(LastPlay(), "play " + kShared + "default.ogg");
        d.SpeedButton1->click();
        EXPECT_FALSE(Playing()) << "a second press stops";
        d.SpeedButton1->click();
        EXPECT_TRUE(Playing()) << "and a third plays again";
        // The default sound is playing here, so this press ends it without starting the custom
        // one; that takes the next press.
        d.SpeedButton2->click();
        EXPECT_FALSE(Playing()) << "any play button stops the sound that plays";
        d.SpeedButton2->click();
        EXPECT_TRUE(Playing());
        EXPECT_EQ(LastPlay(), "play " + sounds + "Castle.ogg");
        EXPECT_EQ(lastPlayed, "bells");
        d.Button2->click();
    });
    EXPECT_FALSE(Playing()) << "closing stops the sound";
    EXPECT_TRUE(QDir(sounds).isEmpty()) << "closing empties the sounds folder";
    EXPECT_EQ(played.filter("play ").size(), 3);
}

// --- The Garmin proximity alert ---------------------------------------------

TEST_F(PointDialogsTest, TheGarminSoundOpensAsTheTabKeepsIt)
{
    const QByteArray shipped = Tagged(kShared + "default.mp3");
    QByteArray changed = shipped;
    // One bit of the last byte is turned over. Length and start stay equal to the shipped sound,
    // so it can be told apart by a comparison of the whole content alone.
    changed[changed.size() - 1] = char(changed.back() ^ 1);
    const struct
    {
        const char *name;
        QByteArray sound;
        int distance;
        QRadioButton *TFormGpiSound::*checked;
        const char *shown;
    } cases[] = {
        {"no alert", {}, 0, &TFormGpiSound::RadioButton3, "0"},
        {"the shipped sound", shipped, 120, &TFormGpiSound::RadioButton1, "120"},
        {"one byte else", changed, 80, &TFormGpiSound::RadioButton2, "80"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Tab().myGPIdataSND = AnsiToString(c.sound);
        Tab().myGPIdataSND_Dist = c.distance;
        GpiSound([&](TFormGpiSound &d) {
            EXPECT_TRUE((d.*c.checked)->isChecked());
            EXPECT_EQ(d.Edit1->text(), c.shown);
            d.Button2->click();
        });
    }
}

TEST_F(PointDialogsTest, TwoWavsInARowAndTheSecondIsPlayedAndKeptOnOK)
{
    // Converted to 44.1 kHz 16-bit mono: 0.1 s and 0.3 s of sound.
    const QString first = MakeWav("first.wav", "0.1"), second = MakeWav("second.wav", "0.3");
    // It has the ending and the first letters of a WAV, so what fails below is the conversion and
    // not the choice of file type.
    WriteBytes(dir.filePath("broken.wav"), "RIFF not a sound");
    Tab().myGPIdataSND_File = "/old/Cams.gpi";
    QByteArray chosen;
    GpiSound([&](TFormGpiSound &d) {
        for (const QString &file : {first, second}) {
            dialogs.expectFileDialog(file);
            d.SpeedButton3->click();
            EXPECT_TRUE(d.RadioButton2->isChecked());
        }
        chosen = d.MyTmpSound;
        EXPECT_TRUE(chosen.startsWith("WAVRIFF"));
        // 0.3 s at 44100 samples a second is 13230 samples of 2 bytes, 26460; with the 3 letters
        // of the tag and the 44 bytes of the WAV header that makes 26507. The first sound would
        // give 4410 samples and 8867 bytes.
        EXPECT_EQ(chosen.size(), 3 + 44 + 13230 * 2) << "the second sound";
        // A WAV that sox cannot read: a message, and the earlier choice stays.
        dialogs.expectFileDialog(dir.filePath("broken.wav"));
        dialogs.expectMessage("could not be converted", MsgBox::IdOk);
        d.SpeedButton3->click();
        EXPECT_EQ(d.MyTmpSound, chosen);
        EXPECT_TRUE(d.RadioButton2->isChecked());
        d.SpeedButton2->click();
        EXPECT_EQ(LastPlay(), "play " + PadDocCaption + "GarminTmp.wav");
        // The preview file holds the sound without its tag, so "WAV" is put back to compare.
        EXPECT_EQ("WAV" + lastPlayed, chosen);
        EXPECT_EQ(Tab().myGPIdataSND_File, "/old/Cams.gpi") << "nothing is stored before OK";
        d.Edit1->setText("30");
        d.Button1->click();
    });
    EXPECT_EQ(StringToAnsi(Tab().myGPIdataSND), chosen);
    EXPECT_EQ(Tab().myGPIdataSND_Dist, 30);
    EXPECT_EQ(Tab().myGPIdataSND_File, second);
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_FALSE(QFile::exists(PadDocCaption + "GarminTmp.wav")) << "the preview goes at the close";
    EXPECT_FALSE(Playing());
}

TEST_F(PointDialogsTest, CancelAfterAFileChoiceChangesNothing)
{
    WriteBytes(dir.filePath("horn.mp3"), "ID3 horn");
    Tab().myGPIdataSND = "MP3old";
    Tab().myGPIdataSND_Dist = 70;
    Tab().myGPIdataSND_File = "/old/Cams.gpi";
    GpiSound([&](TFormGpiSound &d) {
        dialogs.expectFileDialog(dir.filePath("horn.mp3"));
        d.SpeedButton3->click();
        // An MP3 is not converted: the file's bytes are kept behind the tag "MP3", which is why
        // made-up content will do.
        EXPECT_EQ(d.MyTmpSound, "MP3ID3 horn");
        EXPECT_EQ(ReadBytes(PadDocCaption + "GarminTmp.mp3"), "ID3 horn");
        d.Edit1->setText("5");
        d.Button2->click();
    });
    EXPECT_EQ(Tab().myGPIdataSND, "MP3old");
    EXPECT_EQ(Tab().myGPIdataSND_Dist, 70);
    EXPECT_EQ(Tab().myGPIdataSND_File, "/old/Cams.gpi");
    EXPECT_EQ(state.DataGewijzigd, 0);
    EXPECT_FALSE(QFile::exists(PadDocCaption + "GarminTmp.mp3"));
}

TEST_F(PointDialogsTest, TheCustomChoiceWithoutASoundAsksForAFile)
{
    Tab().myGPIdataSND_File = "/old/Cams.gpi";
    GpiSound([&](TFormGpiSound &d) {
        EXPECT_TRUE(d.RadioButton3->isChecked());
        // An empty name stands for a file dialog that was cancelled. It is queued because choosing
        // the custom sound with none at hand opens that dialog.
        dialogs.expectFileDialog(QString());
        d.RadioButton2->click();
        EXPECT_TRUE(d.RadioButton3->isChecked()) << "a cancelled choice puts the check back";
        d.RadioButton1->click();
        QTest::keyClicks(d.Edit1, "5x-0");
        // The field opens with "0", the typed 5 and 0 follow it, and "x" and "-" are dropped,
        // hence "050".
        EXPECT_EQ(d.Edit1->text(), "050") << "only digits go into the distance";
        d.Edit1->setText("50");
        d.Button1->click();
    });
    EXPECT_EQ(StringToAnsi(Tab().myGPIdataSND), Tagged(kShared + "default.mp3"));
    EXPECT_EQ(Tab().myGPIdataSND_Dist, 50);
    // The shipped sound replaces the sound and the distance but leaves the file name; "No sound"
    // below is what empties it.
    EXPECT_EQ(Tab().myGPIdataSND_File, "/old/Cams.gpi");

    // "No sound" empties all three.
    GpiSound([&](TFormGpiSound &d) {
        EXPECT_TRUE(d.RadioButton1->isChecked());
        d.RadioButton3->click();
        d.Button1->click();
    });
    EXPECT_TRUE(Tab().myGPIdataSND.isEmpty());
    EXPECT_EQ(Tab().myGPIdataSND_Dist, 0);
    EXPECT_TRUE(Tab().myGPIdataSND_File.isEmpty());
}

TEST_F(PointDialogsTest, AnImageChoiceShowsTheHintAsSetAndGoesToTheIconCommandOnOK)
{
    state.SetDocumentEnding(form, ".gpi");
    const QString bitmap = dir.filePath("icon.bmp");
    QImage icon(24, 24, QImage::Format_RGB888);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(bitmap, "BMP"));
    WriteBytes(dir.filePath("not.bmp"), "text");
    const struct
    {
        // With "1" the hint comes up before the file dialog, with "0" the file dialog opens at
        // once, so a hint left unasked for would show as an unexpected dialog.
        const char *hintSetting;
        bool hint;
        const char *file;
        bool taken;
    } cases[] = {{"1", true, "icon.bmp", true}, {"0", false, "icon.bmp", true}, {"0", false, "not.bmp", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.hintSetting) + c.file);
        WriteMyProfileString("Options", "GarminImgMsg", c.hintSetting);
        services.Editing->calls.clear();
        GpiSound([&](TFormGpiSound &d) {
            if (c.hint)
                dialogs.expectModal("FormGpiImage", [](QObject *) { return 0; });
            dialogs.expectFileDialog(dir.filePath(c.file));
            if (!c.taken)
                dialogs.expectMessage("This is not a valid bitmap file!", MsgBox::IdOk);
            d.Image1Click();
            // The path is set even for the file that is refused, so it does not tell whether an
            // image was taken; the call counted below does.
            EXPECT_EQ(state.NaamOnthouden, dir.filePath(c.file));
            d.Button1->click();
        });
        EXPECT_EQ(services.Editing->calls.filter("M_Waypoint_ImageClick").size(), c.taken ? 1 : 0);
    }
}

// The dialog shows the icon with the magenta of its bitmap see-through: the
// document's icon as it opens and a bitmap the user picks.
TEST_F(PointDialogsTest, TheGpiIconShowsItsMagentaSeeThrough)
{
    WriteMyProfileString("Options", "GarminImgMsg", "0");
    state.SetDocumentEnding(form, ".gpi");
    form.ImgGPI2.Picture = DefaultPoiPicture();
    const QString bitmap = dir.filePath("icon.bmp");
    ASSERT_TRUE(DefaultPoiPicture().save(bitmap, "BMP"));
    const auto corner = [](const TFormGpiSound &d) { return d.Image1->pixmap().toImage().pixelColor(0, 0); };
    GpiSound([&](TFormGpiSound &d) {
        EXPECT_EQ(corner(d).alpha(), 0) << "the document's icon";
        // Emptied first, so that the second check cannot pass on the document's icon still being
        // shown.
        d.Image1->clear();
        dialogs.expectFileDialog(bitmap);
        d.Image1Click();
        EXPECT_EQ(corner(d).alpha(), 0) << "the bitmap picked";
        d.Button2->click();
    });
    // The magenta is made transparent in the picture shown; the document's own icon keeps its
    // pixels.
    EXPECT_EQ(form.ImgGPI2.Picture, DefaultPoiPicture());
}

TEST_F(PointDialogsTest, TheGarminHintsCanBeSwitchedOff)
{
    const struct
    {
        const char *section, *key;
        // A QDialog pointer knows neither the check box nor the button, so each case makes its own
        // dialog, gives it to the caller's pointer for deletion and returns the two controls to
        // press.
        std::function<std::pair<QCheckBox *, QPushButton *>(std::unique_ptr<QDialog> &)> make;
    } cases[] = {
        {"Options", "GarminImgMsg",
         [](std::unique_ptr<QDialog> &d) {
             auto *hint = new TFormGpiImage;
             d.reset(hint);
             return std::pair{hint->CheckBox1, hint->Button1};
         }},
        {"Main", "GpiInfo",
         [](std::unique_ptr<QDialog> &d) {
             auto *hint = new TFormGpiPossible;
             d.reset(hint);
             // right() is the last pixel inside the button, so with the 1 added the button ends
             // exactly 8 pixels from the dialog's right edge.
             EXPECT_EQ(hint->Button1->geometry().right() + 1, hint->width() - 8);
             return std::pair{hint->CheckBox1, hint->Button1};
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        for (bool checked : {false, true}) {
            WriteMyProfileString(c.section, c.key, "1");
            std::unique_ptr<QDialog> dialog;
            auto [box, close] = c.make(dialog);
            box->setChecked(checked);
            close->click();
            // The sense is reversed: a checked box stores "0", which switches the hint off, and an
            // unchecked one leaves the "1".
            EXPECT_EQ(GetMyProfileString(c.section, c.key, ""), checked ? "0" : "1");
        }
    }
}

// --- The note of a point -----------------------------------------------------

TEST_F(PointDialogsTest, ANoteKeepsItsLinesAndLosesItsBars)
{
    Notes([&](TFormWaypointNotes &d) {
        EXPECT_TRUE(d.Memo1->toPlainText().isEmpty());
        d.Memo1->setPlainText("Ferry|\nat 10:00");
        d.Button1->click();
    });
    // A bar becomes "_" and a line break "<br>", so the note stays one line of text. On opening,
    // "<br>" turns into a line break again while the "_" stays.
    EXPECT_EQ(NoteEntry(), "Ferry_<br>at 10:00");
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(Tab().myDataGewijzigd, 1);
    Notes([&](TFormWaypointNotes &d) {
        EXPECT_EQ(d.Memo1->toPlainText(), "Ferry_\nat 10:00");
        EXPECT_EQ(d.Memo1->textCursor().position(), d.Memo1->toPlainText().size()) << "the caret at the end";
        d.Memo1->clear();
        d.Button1->click();
    });
    EXPECT_TRUE(NoteEntry().isEmpty());
}

TEST_F(PointDialogsTest, TheTitleDropsThePositionNumberWhereNamesAreNumbered)
{
    const struct
    {
        // In mode 0 the name is shown whole. Mode 1 drops the leading number for ".vxr" but not
        // for ".vxp"; mode 2 drops it for both.
        int mode;
        const char *extension, *title;
    } cases[] = {
        {0, ".vxr", "2 Castle"}, {1, ".vxr", "Castle"}, {1, ".vxp", "2 Castle"}, {2, ".vxp", "Castle"},
        {2, ".vxr", "Castle"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + c.extension);
        state.AutoNumbering.Tag = c.mode;
        state.SetDocumentEnding(form, c.extension);
        Notes([&](TFormWaypointNotes &d) {
            EXPECT_EQ(d.Label1->text(), c.title);
            d.Button2->click();
        });
    }
}

TEST_F(PointDialogsTest, KeysOfTheNoteEditor)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool stored, closed;
    } cases[] = {
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, true, true},
        {"Ctrl+Shift+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NoteEntry() = "old";
        Notes([&](TFormWaypointNotes &d) {
            // isVisible() is checked below, so the dialog must really be shown first; otherwise it
            // would count as closed in every case.
            d.show();
            d.Memo1->setPlainText("new");
            QTest::keyClick(d.Memo1, c.key, c.modifiers);
            EXPECT_EQ(d.isVisible(), !c.closed);
            // Cancel after the key: it ends the dialog that Ctrl+Shift+S left open, and where
            // Ctrl+S has stored the note it does not undo that.
            d.Button2->click();
        });
        EXPECT_EQ(NoteEntry(), c.stored ? "new" : "old");
    }
}

TEST_F(PointDialogsTest, APreviewOrReadOnlyNoteCannotChangeTheDocument)
{
    NoteEntry() = "Ferry";
    for (StateLabel TFormMaps::*mark : {&TFormMaps::lblPreview, &TFormMaps::lblReadOnly}) {
        // Both marks are cleared first, so that each pass tests one of them alone.
        form.lblPreview.Tag = form.lblReadOnly.Tag = 0;
        (form.*mark).Tag = 1;
        Notes([&](TFormWaypointNotes &d) {
            EXPECT_EQ(d.Memo1->toPlainText(), "Ferry");
            EXPECT_TRUE(d.Memo1->isReadOnly());
            // OK is pressed here, not Cancel: the button itself must write nothing and leave both
            // change marks at 0.
            d.Button1->click();
        });
        EXPECT_EQ(NoteEntry(), "Ferry");
        EXPECT_EQ(state.DataGewijzigd, 0) << "a preview does not ask to be saved";
        EXPECT_EQ(Tab().myDataGewijzigd, 0);
    }
}

} // namespace

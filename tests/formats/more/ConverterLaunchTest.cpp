// The reduction through the converter: the real trailpress thins the
// document, names and notes follow their points; fake converters that write
// nothing, never end or cannot start leave the document as it was.
#include "FurtherFormatsFixture.h"

#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString Line(int i, int type = 0, const QString &name = QString())
{
    // 0.02 degree apart: each point out of the name tolerance of the others.
    return QStringLiteral("%1|%2|%3|%4|")
        .arg(1000000 + i * 2000)
        .arg(4800000 + (i % 7) * 2000)
        .arg(name.isEmpty() ? QStringLiteral("P%1").arg(i) : name)
        .arg(type);
}

class Converter : public FurtherFormats
{
protected:
    void SetUp() override
    {
        FurtherFormats::SetUp();
        UseDataFolder();
        state.SetDocumentEnding(doc, ".itn");
        formats->converter().program = TRAILPRESS_EXE;
    }
    void TearDown() override
    {
        WriteMyProfileString("Options", "ConverterWait", "120");
        FurtherFormats::TearDown();
    }
    void Points(int count)
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << Line(i, i % 3);
        Document(lines);
    }
    void Notes(const QStringList &notes)
    {
        doc.ListViewNotes.Clear();
        for (const QString &note : notes)
            doc.ListViewNotes.Add().Caption = note;
    }
    // A converter of our own: a shell script.
    QString Fake(const QByteArray &script)
    {
        const QString path = folder.filePath("fake-converter");
        WriteBytes(path, "#!/bin/sh\n" + script);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    QStringList HandOverFiles() const
    {
        return QDir(data).entryList({"trailpress_tmp.*"}, QDir::Files);
    }
};

TEST_F(Converter, ThreeHundredPointsBecomeAtMostAHundredWithTheirNames)
{
    Points(300);
    const QStringList before = doc.ListView1.Captions();
    ASSERT_TRUE(formats->TRAILPRESS(100, false, false));
    const int rows = doc.ListView1.Count();
    EXPECT_LE(rows, 100);
    EXPECT_GT(rows, 2);
    ASSERT_EQ(doc.ListView2.Count(), rows);
    ASSERT_EQ(doc.ListViewNotes.Count(), rows);
    for (int row = 0; row < rows; ++row) {
        const QString line = doc.ListView1.Items(row).Caption;
        // Every point kept is one of the old points (to the converter's
        // rounding), under its old name.
        const QString name = line.section('|', 2, 2);
        ASSERT_TRUE(name.startsWith('P')) << line.toStdString();
        const QString old = before.value(name.mid(1).toInt());
        EXPECT_EQ(old.section('|', 2, 2), name);
        for (int field : {0, 1})
            EXPECT_LE(qAbs(line.section('|', field, field).toInt() - old.section('|', field, field).toInt()), 2)
                << line.toStdString() << " " << old.toStdString();
        EXPECT_EQ(doc.ListView2.Items(row).Caption, name);
        EXPECT_EQ(line.section('|', 3, 3), row == rows - 1 ? "2" : "0");
    }
    EXPECT_EQ(state.ListView1.Captions(), doc.ListView2.Captions());
    EXPECT_EQ(state.DataGewijzigd, 1);
    EXPECT_EQ(services.MapPage->calls.filter("RepaintMap").size(), 1);
    EXPECT_EQ(HandOverFiles(), QStringList());
}

TEST_F(Converter, NumberedNamesLoseTheirNumbersForTheRenumbering)
{
    state.AutoNumbering.Tag = 1;
    Document({Line(0, 0, "1 Home"), Line(1, 0, "2 Lake view"), Line(2, 2, "3 Inn")});
    Notes({"", "swim here", ""});
    ASSERT_TRUE(formats->TRAILPRESS(48, false, false));
    EXPECT_EQ(doc.ListView2.Captions(), (QStringList{"Home", "Lake view", "Inn"}));
    EXPECT_EQ(doc.ListViewNotes.Captions(), (QStringList{"", "swim here", ""}));
    EXPECT_TRUE(services.Editing->calls.contains("DoAutoNumbering(true, false)"));
}

TEST_F(Converter, EqualPointsKeepTheirOwnNotes)
{
    // Two points of one name some 200 m apart.
    Document({Line(0), Line(1, 0, "Twin"), "1002300|4802000|Twin|0|", Line(2), Line(3, 2)});
    Notes({"", "first", "second", "", "end"});
    ASSERT_TRUE(formats->TRAILPRESS(48, false, false));
    ASSERT_EQ(doc.ListView2.Captions(), (QStringList{"P0", "Twin", "Twin", "P2", "P3"}));
    EXPECT_EQ(doc.ListViewNotes.Captions(), (QStringList{"", "first", "second", "", "end"}));
}

TEST_F(Converter, AConverterWithoutOutputLeavesTheDocumentAndNoFiles)
{
    const struct
    {
        const char *what;
        QByteArray script; // empty: a program that does not exist
    } cases[] = {
        {"exits without output", "exit 0\n"},
        {"crashes after writing", "printf '1|2|X|2|' > \"${1%.gpx}.itn\"; kill -SEGV $$\n"},
        {"never ends", "exec sleep 30\n"},
        {"cannot start", ""},
    };
    WriteMyProfileString("Options", "ConverterWait", "1");
    for (const auto &c : cases) {
        Points(60);
        const QStringList before = doc.ListView1.Captions();
        // An output of an earlier run is never read.
        WriteBytes(data + "trailpress_tmp.itn", "100|200|Stale|2|");
        formats->converter().program = c.script.isEmpty() ? folder.filePath("missing") : Fake(c.script);
        EXPECT_FALSE(formats->TRAILPRESS(50, false, false)) << c.what;
        EXPECT_EQ(doc.ListView1.Captions(), before) << c.what;
        EXPECT_EQ(HandOverFiles(), QStringList()) << c.what;
    }
}

TEST_F(Converter, WithoutAnInstalledConverterNothingRuns)
{
    formats->converter().program.clear(); // the test program has none beside it
    Points(60);
    WriteBytes(data + "trailpress", "#!/bin/sh\nexit 0\n");
    EXPECT_FALSE(formats->TRAILPRESS(50, false, false));
    EXPECT_EQ(doc.ListView1.Count(), 60);
    EXPECT_EQ(HandOverFiles(), QStringList());
}

} // namespace

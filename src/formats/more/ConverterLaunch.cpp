/*
 * Hands the route to an external converter program that reduces or expands it, and takes the
 * result back into the map form. TRAILPRESS saves the route as GPX, runs the converter, reads the
 * ITN file it leaves and only then rebuilds the form's lists. Names, notes and sounds are matched
 * from a copy of the old points taken before the lists are cleared. Until that moment a failure
 * returns false with the form's lists untouched.
 */
#include "ConverterLaunch.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "Distances.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "SafeFile.h"
#include "Settings.h"
#include "Shell.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <stdexcept>

namespace {

// Matching tolerances: point-line units (1/100000 degree) for names, metres
// for notes.
constexpr int kNameTolerance = 1000;
constexpr int kNoteDistance = 1000;

// Removes both hand-over files when it goes.
struct HandOverFiles
{
    QString input, output;
    // Runs on each return of TRAILPRESS once the names are set, so neither file is left behind
    // after a failure.
    ~HandOverFiles()
    {
        platform::RemoveLeftover(input);
        platform::RemoveLeftover(output);
    }
};

// What a point had before the reduction, for its name and note to follow it.
struct OldPoint
{
    TPointLine line;
    qint64 lon = 0, lat = 0;
    bool valid = false;
    QString plainName; // the name without the number the list gave it
    QString note;
    QString sound;
    bool noteTaken = false;
};

// A numbered name less its number: the text up to its first blank.
QString WithoutNumber(const QString &name)
{
    // "012 Paris" gives "Paris"; a name without a blank comes back whole.
    const qsizetype blank = name.indexOf(u' ');
    return blank < 0 ? name : name.mid(blank + 1);
}

bool Near(const OldPoint &old, qint64 lon, qint64 lat)
{
    // The tolerance is a square, not a circle: 1000 units are 0.01 degree, so an old longitude of
    // 500000 matches 499000 to 501000, and the latitude has to fit as well.
    return old.valid && qAbs(old.lon - lon) <= kNameTolerance && qAbs(old.lat - lat) <= kNameTolerance;
}

bool CloserThan(const TPointLine &a, const TPointLine &b, int metres)
{
    try {
        TLocation x, y;
        x.lat = TomTom2Google(a.Lat);
        x.lng = TomTom2Google(a.Lon);
        y.lat = TomTom2Google(b.Lat);
        y.lng = TomTom2Google(b.Lon);
        return GetDistanceBetween(x, y) < metres;
    } catch (const std::invalid_argument &) {
        // Coordinates that cannot be converted count as not close, so such a point gets no note
        // instead of ending the run.
        return false;
    }
}

// Runs the converter to its end; false when it could not start, was killed
// at the deadline or crashed.
bool RunConverter(const QString &program, const QStringList &arguments, int seconds)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // With the null device on all three streams the converter cannot wait for input, nor stall on
    // output that nobody reads.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    platform::KeepDescriptorsFromChildren();
    process.start();
    if (!process.waitForStarted(10000))
        return false;
    bool ended;
    {
        // WaitUntil polls the process state up to the deadline; the pause is held for just that
        // time.
        ProcessMessagesPause pause;
        ended = WaitUntil([&] { return process.state() == QProcess::NotRunning; }, seconds * 1000);
    }
    if (!ended) {
        // The kill is followed by a short wait, so the process can end before the QProcess object
        // is destroyed.
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    // The exit code is not looked at; the caller judges success by the output file.
    return process.exitStatus() == QProcess::NormalExit;
}

} // namespace

QString InstalledConverter(const QString &exePath)
{
    const QString folder = QFileInfo(exePath).absolutePath();
    // The program's own folder wins over the neighbouring one: for /opt/app/bin the second
    // candidate is /opt/app/converter/trailpress. An empty result means that neither is an
    // executable file.
    for (const QString &candidate :
         {folder + QStringLiteral("/trailpress"), folder + QStringLiteral("/../converter/trailpress")}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return {};
}

ConverterLaunch::ConverterLaunch(FormVexaState &state, Services &services) : state_(state), services_(services) {}

bool ConverterLaunch::TRAILPRESS(int Aantal, bool FromWeb, bool Expanding)
{
    TFormMaps *form = state_.CurrentFormMaps;
    const QString converter = program.isEmpty() ? InstalledConverter(ExeName()) : program;
    if (FromWeb || !form || converter.isEmpty())
        return false;

    // The converter is told only the input name and the number, so the output name has to stay the
    // input name with the ending .itn.
    HandOverFiles files{PadDocCaption + QStringLiteral("trailpress_tmp.gpx"),
                        PadDocCaption + QStringLiteral("trailpress_tmp.itn")};
    // An output file from an earlier run would pass the check after RunConverter as the result of
    // this one.
    platform::RemoveLeftover(files.output);

    // GPX 1.0 without the version question.
    state_.SpeedButton3.Tag = 1;
    const bool written = services_.RouteFiles->SaveGPX(files.input, true, true);
    state_.SpeedButton3.Tag = 0;
    if (!written)
        return false;
    const int seconds = qMax(1, GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("ConverterWait"), 120));
    if (!RunConverter(converter, {files.input, QString::number(Aantal)}, seconds) ||
        !QFileInfo(files.output).isFile())
        return false;

    // The output is read into lists of its own: a failed reading leaves the
    // document as it was.
    TListView lines, names;
    if (!services_.RouteFiles->ImportITN(files.output, lines, names, nullptr) || lines.Count() == 0)
        return false;

    const bool numbered = state_.AutoNumbering.Tag > 0;
    const int oldCount = form->ListView1.Count();
    const bool sounds = form->ListViewSounds.Count() > 0;
    QList<OldPoint> old(oldCount);
    for (int i = 0; i < oldCount; ++i) {
        OldPoint &point = old[i];
        // A point takes part in the matching only if its line could be read and both coordinates
        // are numbers. The notes and sounds lists may be shorter than the route; the missing ones
        // stay empty.
        point.valid = ReadPointLine(form->ListView1.Items(i).Caption, &point.line);
        bool lonOk = false, latOk = false;
        point.lon = point.line.Lon.toLongLong(&lonOk);
        point.lat = point.line.Lat.toLongLong(&latOk);
        point.valid = point.valid && lonOk && latOk;
        if (i < form->ListViewNotes.Count())
            point.note = form->ListViewNotes.Items(i).Caption;
        if (sounds && i < form->ListViewSounds.Count())
            point.sound = form->ListViewSounds.Items(i).Caption;
        point.plainName = numbered && !Expanding ? WithoutNumber(point.line.Name) : point.line.Name;
    }

    // The old points of each name, in order, for the notes.
    QHash<QString, QList<int>> byName;
    // Invalid points are left out, and the indexes of equal names stay in route order.
    for (int i = 0; i < oldCount; ++i) {
        if (old[i].valid)
            byName[old[i].plainName].append(i);
    }

    const int count = lines.Count();
    // The old contents are now held in old and lines, so the lists can be cleared and refilled.
    form->ListView1.Clear();
    form->ListView2.Clear();
    form->ListViewNotes.Clear();
    if (sounds)
        form->ListViewSounds.Clear();
    int k = 0;
    for (int row = 0; row < count; ++row) {
        TPointLine point;
        ReadPointLine(lines.Items(row).Caption, &point);
        QString name = point.Name;
        if (!Expanding) {
            const qint64 lon = point.Lon.toLongLong(), lat = point.Lat.toLongLong();
            // The search goes on behind the last match, so names are handed out in route order and
            // none twice. If the first new point matches old point 2, k becomes 3 and later points
            // are compared from there on. Without a match the converter's name stays and k does
            // not move.
            for (int j = k; j < oldCount; ++j) {
                if (!Near(old[j], lon, lat))
                    continue;
                name = old[j].plainName;
                k = j + 1;
                break;
            }
        }
        // The last point becomes the destination (2), the others are plain points (0).
        const int type = row == count - 1 ? 2 : 0;
        TListItem &line = form->ListView1.Add();
        line.Caption = MakePointLine(point.Lon, point.Lat, name, type);
        line.ImageIndex = type;
        TPointLine made;
        // The name is read back from the finished line, so the list and the note lookup use it
        // exactly as it is stored there.
        ReadPointLine(line.Caption, &made);
        TListItem &shown = form->ListView2.Add();
        shown.Caption = made.Name;
        shown.ImageIndex = type;

        // The note of the first unused old point of this very name close by.
        TListItem &note = form->ListViewNotes.Add();
        // A row is added for each point even when no note is found, which keeps the lists aligned
        // by index with ListView1.
        TListItem *sound = sounds ? &form->ListViewSounds.Add() : nullptr;
        for (const int index : byName.value(made.Name)) {
            OldPoint &before = old[index];
            if (before.noteTaken || !CloserThan(before.line, made, kNoteDistance))
                continue;
            // Each old note is given out once: of two points with the same name, the second gets
            // the next unused note close by. The sound goes along with the note.
            before.noteTaken = true;
            note.Caption = before.note;
            if (sound)
                sound->Caption = before.sound;
            break;
        }
    }

    // After a reduction the names lack their numbers, so the main list is filled from the form,
    // the route is numbered anew and the map is drawn again.
    if (!Expanding) {
        state_.ListView1.Clear();
        for (int i = 0; i < form->ListView2.Count(); ++i)
            state_.ListView1.Add() = form->ListView2.Items(i);
        services_.Editing->DoAutoNumbering(true, false);
        // The per-tab arrays have to reach this tab's index before the next line writes to it.
        state_.growPerTabArrays(form->Tag);
        state_.DataGewijzigd = state_.PerTab[form->Tag].myDataGewijzigd = 1;
        services_.MapPage->RepaintMap(form, 2, form->lblCalc.Tag);
    }
    return true;
}

/*
 * Turns the text of a GPX track into route lines, one per lat/lon pair, and keeps them in
 * FormVexa.myNewTrackList, which is also what the caller gets back. One pass over the text
 * collects the points and adds up the distance. That distance then sets how many points survive
 * the thinning, and the final line is marked as the route's end.
 */
#include "VexaTrack.h"

#include "GpxReader.h"
#include "GpxText.h"

#include "FormVexaState.h"

#include "Coordinates.h"
#include "Distances.h"
#include "Language.h"
#include "Settings.h"

#include <QElapsedTimer>

namespace {

// The progress count is shown (and the event loop run, so that Cancel is
// seen) at most this often.
constexpr qint64 kVexaTrackProgressMs = 50;

// The quoted value after `attribute` (lat=" or lon=") from `from` on; the
// position after its closing quote in *next. False when there is none.
bool TrackQuotedValue(const QString &text, QLatin1String attribute, qsizetype from, QString *value,
                      qsizetype *next)
{
    const qsizetype at = text.indexOf(attribute, from);
    if (at < 0)
        return false;
    // A value whose closing quote is missing runs to the end of the text, and *next then stops
    // there too, so the following search finds nothing and the caller's loop ends.
    const qsizetype start = at + attribute.size();
    qsizetype end = text.indexOf(u'"', start);
    if (end < 0)
        end = text.size();
    *value = text.mid(start, end - start);
    *next = qMin(end + 1, text.size());
    return true;
}

} // namespace

QStringList ConvertVexaTrack(FormVexaState &FormVexa, GpxImportUi &ui, QString &thisTrack,
                             QString &DezeAuteur)
{
    // The creator is cut from the text before it is lowercased below, so the name keeps its
    // capitals. The caller's thisTrack stays lowercased afterwards.
    DezeAuteur.clear();
    const QString lower = thisTrack.toLower();
    if (const qsizetype creator = lower.indexOf(QLatin1String("<creator>")); creator >= 0) {
        const qsizetype start = creator + 9;
        const qsizetype end = thisTrack.indexOf(u'<', start);
        DezeAuteur = thisTrack.mid(start, end < 0 ? -1 : end - start);
    }
    QStringList &list = FormVexa.myNewTrackList;
    list.clear();
    thisTrack = lower;
    const QString pointName =
        GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));

    ui.ProgressTitle(
        GetText(QStringLiteral("Form1"), QStringLiteral("FavButton3.Hint"), QStringLiteral("Open")));
    ui.ProgressShow();
    QElapsedTimer clock;
    clock.start();
    qint64 total = 0;
    TLocation previous, here;
    qsizetype pos = 0;
    for (int counter = 1;; ++counter) {
        if (counter == 1 || clock.elapsed() >= kVexaTrackProgressMs) {
            clock.restart();
            ui.ProgressCount(counter);
        }
        // Cancelling gives an empty list, dropping the points read so far.
        if (FormVexa.StopImport.Tag == 1) {
            ui.ProgressClose();
            list.clear();
            return list;
        }
        QString lat, lon;
        // Both searches move the same position on, so each lon is looked for after its lat; a lat
        // without a lon adds no point.
        if (!TrackQuotedValue(thisTrack, QLatin1String("lat=\""), pos, &lat, &pos) ||
            !TrackQuotedValue(thisTrack, QLatin1String("lon=\""), pos, &lon, &pos))
            break;
        list += Google2TomTomChecked(lon) + u'|' + Google2TomTomChecked(lat) + u'|' + pointName + QStringLiteral("|0|");
        here.lat = lat;
        here.lng = lon;
        if (counter > 1) {
            try {
                total += GetDistanceBetween(previous, here);
            } catch (const std::exception &) {
                // A coordinate that is no number adds no distance.
            }
        }
        std::swap(previous, here);
    }
    ui.ProgressClose();

    int maximum = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPointsG"), 250);
    if (maximum < 1)
        maximum = 250;
    // Aims at one point per 1000 units of distance: 120400 gives 120, 3200 is raised to 5. The
    // ceiling is applied last, so a configured maximum of 3 still gives 3. With Ctrl held or no
    // distance, the configured maximum stands.
    if (!ui.CtrlHeld() && total != 0) {
        qint64 km = total / 1000;
        if (km < 5)
            km = 5;
        if (km > maximum)
            km = maximum;
        maximum = int(km);
    }

    // A fixed track keeps all its points.
    if (FormVexa.CreatingFixedRoutes == 1) {
        FormVexa.CreatingFixedTrack = 1;
    } else if (list.size() > maximum) {
        const QString last = list.last();
        const QList<int> kept = ThinningWalk(int(list.size()), maximum);
        QStringList thinned;
        thinned.reserve(kept.size() + 1);
        for (const int i : kept)
            thinned += list[i];
        // The walk drops the last point; it comes back in place of the one
        // before it.
        if (thinned.last() != last) {
            thinned += last;
            thinned.removeAt(thinned.size() - 2);
        }
        list = thinned;
    }
    // Swaps the closing "|0|" for "|2|", after thinning so that the mark lands on the line that
    // really ends the list.
    if (!list.isEmpty())
        list.last() = list.last().chopped(3) + QStringLiteral("|2|");
    return list;
}

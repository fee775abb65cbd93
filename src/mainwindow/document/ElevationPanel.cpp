/*
 * Turns stored settings, sizes and click positions into panel state, heights, page requests and
 * file names. The display state lives in the TFormMaps passed in: a box's click function reads its
 * new Checked, stores it and, for the two waypoint boxes, picks the picture again, so callers set
 * Checked first. The heights form a round trip, in which the share that SettleElevationHeight
 * writes as text comes back through ElevSplitterPercentage and becomes pixels in
 * ElevationOpenHeight. A profile click passes the margin test, becomes a position along the axis,
 * and ends as a track point or a route point.
 */
#include "ElevationPanel.h"

#include "FormVexaState.h"
#include "TFormMaps.h"

#include "SafeFile.h"

#include "Coordinates.h"
#include "Distances.h"
#include "Extra.h"
#include "Language.h"
#include "Settings.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>

#include <cmath>
#include <stdexcept>

namespace {

const QString kOptionsSection = QStringLiteral("Options");

int ElevationOption(const char *key, int defaultValue)
{
    return GetMyProfileInt(kOptionsSection, QLatin1String(key), defaultValue);
}

void WriteElevationOption(const char *key, bool on)
{
    WriteMyProfileString(kOptionsSection, QLatin1String(key), on ? QStringLiteral("1") : QStringLiteral("0"));
}

// Rounded to the nearest whole number, halves to even.
int RoundHalfEven(double value)
{
    // nearbyint follows the current floating-point rounding mode; its default turns 2.5 into 2 and
    // 3.5 into 4.
    return int(std::nearbyint(value));
}

} // namespace

// --- Start state and display choices -----------------------------------------

void ElevationStartState(TFormMaps &form, bool useOSM)
{
    // Design state: CheckBox1 checked, CheckBox1a and CheckBox2 unchecked.
    form.CheckBox1.Checked = true;
    form.CheckBox1a.Checked = false;
    form.CheckBox2.Checked = false;

    const bool waypoints = ElevationOption("WaypointsInGraph", 1) == 1;
    // Here -1 means "not stored". A stored 0 therefore stays 0, and smallShapingPoints is read
    // only when DifferInWaypoints is absent.
    int differ = ElevationOption("DifferInWaypoints", -1);
    if (differ == -1)
        differ = ElevationOption("smallShapingPoints", 0);
    const bool distinct = differ == 1;
    const bool zoom = ElevationOption("ZoomInAfterClickInGraph", 1) == 1;

    // Setting a box to another state than its design state clicks it.
    if (form.CheckBox1.Checked != waypoints) {
        form.CheckBox1.Checked = waypoints;
        CheckBox1Click(form);
    }
    if (form.CheckBox1a.Checked != distinct) {
        form.CheckBox1a.Checked = distinct;
        CheckBox1aClick(form);
    }
    // Set here as well, because CheckBox1Click, which also does it, ran only if the setting
    // differed from the design state.
    form.CheckBox1a.Enabled = form.CheckBox1.Checked;
    if (form.CheckBox2.Checked != zoom) {
        form.CheckBox2.Checked = zoom;
        CheckBox2Click(form);
    }

    // Tag is 1 while the panel is open and 0 while it is closed; the window's layout and display
    // both go by it.
    form.PanelElevation.Tag = 0;
    form.PanelElevation.Visible = !useOSM && ElevationOption("useElevationData", 0) == 1;
    // Nothing is drawn yet: the picture and the boxes show with the first
    // profile.
    for (StateControl *control : {&form.imgElevation, &form.CheckBox1, &form.CheckBox1a, &form.CheckBox2})
        control->Visible = false;
    form.btnElevation.Enabled = false;
}

const StateImage &ElevationDisplayPicture(const TFormMaps &form)
{
    if (!form.CheckBox1.Checked)
        return form.ImgElevBase1;
    return form.CheckBox1a.Checked ? form.ImgElevBase1a : form.imgElevBase2;
}

void ShowElevationPicture(TFormMaps &form)
{
    form.ElevationPicture = ElevationDisplayPicture(form).Picture;
}

void CheckBox1Click(TFormMaps &form)
{
    // Only Enabled changes; CheckBox1a keeps its check, which counts again once waypoints are back
    // on.
    form.CheckBox1a.Enabled = form.CheckBox1.Checked;
    WriteElevationOption("WaypointsInGraph", form.CheckBox1.Checked);
    ShowElevationPicture(form);
}

void CheckBox1aClick(TFormMaps &form)
{
    WriteElevationOption("DifferInWaypoints", form.CheckBox1a.Checked);
    ShowElevationPicture(form);
}

void CheckBox2Click(TFormMaps &form)
{
    WriteElevationOption("ZoomInAfterClickInGraph", form.CheckBox2.Checked);
}

QString CheckBox1aCaption(int garminMode)
{
    QString caption = garminMode == 1
                          ? GetText(QStringLiteral("Strings"), QStringLiteral("S147"),
                                    QStringLiteral("&Distinct between shaping points and via points"))
                          : GetText(QStringLiteral("FormOptions"), QStringLiteral("CheckBox12"),
                                    QStringLiteral("&Distinct between waypoints and destinations"));
    // Only the first "&" goes, so "&Distinct between" becomes "Distinct between".
    const qsizetype amp = caption.indexOf(u'&');
    if (amp >= 0)
        caption.remove(amp, 1);
    return caption;
}

// --- Heights -------------------------------------------------------------------

double ElevSplitterPercentage(const QString &setting)
{
    if (setting.trimmed().isEmpty())
        return kElevSplitterDefault;
    try {
        // An infinity or NaN is refused too, because converting it to an int height later would be
        // undefined.
        const double value = StringToRealFromDot(setting);
        return std::isfinite(value) ? value : kElevSplitterDefault;
    } catch (const std::invalid_argument &) {
        return kElevSplitterDefault;
    }
}

int ElevationOpenHeight(double percentage, int sharedHeight)
{
    return RoundHalfEven(percentage * sharedHeight / 100);
}

int ElevationResizeHeight(int mapHeight)
{
    return mapHeight / 3;
}

SettledElevation SettleElevationHeight(int sharedHeight, int panelHeight, int workAreaHeight,
                                       int topPanelHeight)
{
    SettledElevation settled;
    settled.height = panelHeight;
    // With 860 shared, 600 dragged, a work area of 900 and a top panel of 40, the map would keep
    // 260, so the panel becomes 900 - 40 - 350 = 510.
    if (sharedHeight - settled.height < 310) {
        settled.height = workAreaHeight - topPanelHeight - 350;
        settled.changed = true;
    }
    // This rule must come second, since the first can give a negative height. With 260 shared, 100
    // dragged, a work area of 300 and a top panel of 40 it gives -90, and the quarter (260 + 90) /
    // 4 = 87 replaces that.
    const int quarter = (sharedHeight - settled.height) / 4;
    if (settled.height < quarter) {
        settled.height = quarter;
        settled.changed = true;
    }
    // The rules can arrive back at the dragged height, which then does not count as a change.
    settled.changed = settled.changed && settled.height != panelHeight;
    double share = 0;
    if (sharedHeight > 0)
        share = settled.height / (sharedHeight / 100.0);
    try {
        settled.setting = RealToStringWithDot(share);
    } catch (const std::range_error &) {
        settled.setting = RealToStringWithDot(kElevSplitterDefault);
    }
    return settled;
}

// --- Opening ---------------------------------------------------------------------

QString ElevationRequest(const QString &elevationShown, const QString &separatedTracks)
{
    if (elevationShown == u"1")
        return QString();
    return separatedTracks.isEmpty() ? QStringLiteral("WP_Elevation") : QStringLiteral("TR_Elevation");
}

// --- A click in the profile --------------------------------------------------------

bool ElevationClickInside(const ElevationClick &click)
{
    const int W = click.width;
    const int H = click.height;
    // ElevationClickPlace divides by pictureWidth after this test and relies on it for a positive
    // value.
    if (W <= 0 || H <= 0 || click.pictureWidth <= 0)
        return false;
    // A picture of 1500 by 300 accepts x from 60 to 1440 and y from 30 to 240, both ends included.
    const int margin = W / 25;
    const int heightMargin = H / 10;
    return click.x >= margin && click.x <= W - margin && click.y >= heightMargin &&
           click.y <= H - 2 * heightMargin;
}

std::optional<QString> ElevationClickPlace(const ElevationClick &click, const QList<TPointWithElev> &points,
                                           const QStringList &pointLines)
{
    if (!ElevationClickInside(click))
        return std::nullopt;
    const int W = click.width;
    // Scales drawn pixels to shown ones. A 1500 wide picture shown at 750 gives 0.5, so an axisTag
    // of 1300 is an axis of 650, and a click at x 355 lies 325 past the margin of 30, at 50
    // percent.
    const double factor = double(W) / click.pictureWidth;
    const int margin = W / 25;
    const int axis = RoundHalfEven(click.axisTag * factor);
    // Along an axis of no length a click stands for no share of the route.
    if (axis <= 0)
        return std::nullopt;
    const int x = click.x - margin;
    double percentage = x / (axis / 100.0);
    if (percentage > 100)
        percentage = 100;

    if (click.trackProfile) {
        // Points are compared in drawn pixels, counted from the start of the axis. The first match
        // is the nearest only if the list runs in ascending PixelOpX.
        const int target = RoundHalfEven(x / factor);
        for (const TPointWithElev &point : points) {
            if (point.PixelOpX >= target)
                return point.Lat + u',' + point.Lon;
        }
        return std::nullopt;
    }

    if (pointLines.size() < 2)
        return std::nullopt;
    QList<TLocation> locations;
    for (const QString &line : pointLines) {
        // The longitude comes first in a line, the latitude second.
        const QStringList fields = line.split(u'|');
        TLocation location;
        location.lng = TomTom2Google(fields.value(0));
        location.lat = TomTom2Google(fields.value(1));
        locations.append(location);
    }
    QList<qint64> legs;
    qint64 total = 0;
    try {
        for (qsizetype i = 1; i < locations.size(); ++i) {
            legs.append(GetDistanceBetween(locations[i - 1], locations[i]));
            total += legs.last();
        }
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
    // The cap keeps rounding from passing the total, so the loop below reaches the target. For
    // legs of 1000 and 3000, 75 percent is 3000: 1000 before the end and 2000 past the start of
    // the second leg, so its end is chosen.
    const qint64 target = std::min<qint64>(qint64(std::nearbyint(double(total) / 100 * percentage)), total);
    qint64 sum = 0;
    for (qsizetype i = 0; i < legs.size(); ++i) {
        const qint64 previous = sum;
        sum += legs[i];
        if (sum >= target) {
            const TLocation &place = (sum - target) < (target - previous) ? locations[i + 1] : locations[i];
            return place.lat + u',' + place.lng;
        }
    }
    return std::nullopt;
}

QString ElevationZoomCommand(const QString &place, bool zoomIn)
{
    return QStringLiteral("zoomElevationPoint_") + place +
           (zoomIn ? QStringLiteral(",1") : QStringLiteral(",0"));
}

// --- Saving ------------------------------------------------------------------------

QString ElevationSaveName(const QString &chosen)
{
    // "profile.JPG" stays as it is, while "profile.jpeg" becomes "profile.jpeg.jpg".
    if (chosen.right(4).toLower() == u".jpg")
        return chosen;
    return chosen + QStringLiteral(".jpg");
}

QString ElevationSaveFolder(const QString &routeFolder)
{
    const QString kept =
        GetMyProfileString(QStringLiteral("Dialog"), QStringLiteral("JPGSavePath"), QString());
    if (!kept.isEmpty() && QDir(kept).exists())
        return kept;
    return routeFolder;
}

bool SaveElevationPicture(const QImage &picture, const QString &fileName, QString *error)
{
    // The JPEG is encoded in memory first, so a failed encoding leaves an existing file untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
    if (picture.isNull() || !writer.write(picture)) {
        if (error)
            *error = picture.isNull() ? QStringLiteral("no profile to save") : writer.errorString();
        return false;
    }
    return platform::WriteFileAtomically(fileName, bytes, platform::NewFile::Document, error);
}

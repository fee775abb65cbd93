/*
 * Unpacks the map page's files from archives into the data folder and recolours its arrow and icon
 * pictures to the user's settings. UnZipAll writes the page files first and the chosen waypoint
 * set after them; CreateArrows extracts each direction arrow and hands it to ConvertArrows, while
 * ConvertIconColor works on an icon that UnZipAll unpacks. Both converters draw the picture on
 * white, shift its shades with Recolour and save through bmp2gif. The context supplies the folder,
 * the settings and the RemovableDevice flag, which makes several steps keep what is already there.
 * FilesToDelete gathers the names that UnZipDeze wrote.
 */
#include "PageResources.h"

#include "Colours.h"
#include "GifWriter.h"
#include "SafeFile.h"
#include "Settings.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// Names relative to the data folder, as the archive spells them. UnZipAll empties the list at its
// start, so it describes the latest run; files skipped on a removable device are not in it.
QStringList FilesToDelete;

namespace {

// Side lengths in pixels of the square results. OnWhite does not scale: a larger source is cropped
// at the right and bottom, a smaller one is padded with white.
constexpr int ArrowSize = 24;
constexpr int IconSize = 11;

QString DataFile(const PageResourceContext &context, const QString &name)
{
    return QDir(context.PadDocCaption).filePath(name);
}

QString ArrowFolder(const PageResourceContext &context)
{
    return DataFile(context, "arrows");
}

QString Setting(const PageResourceContext &context, const QString &key, const QString &defaultValue)
{
    // Without a settings object the caller's default is used, so the pictures can still be made.
    return context.settings ? context.settings->GetMyProfileString("Options", key, defaultValue)
                            : defaultValue;
}

int SettingInt(const PageResourceContext &context, const QString &key, int defaultValue)
{
    return context.settings ? context.settings->GetMyProfileInt("Options", key, defaultValue) : defaultValue;
}

// "#rrggbb" as a colour; anything else counts as the setting's default.
QColor WebColour(const QString &text, const QString &defaultValue)
{
    // QColor::fromString also accepts colour names and short forms such as "red" or "#fff". The
    // pattern turns those away, so only the six-digit form reaches it from the setting.
    static const QRegularExpression form("^#[0-9A-Fa-f]{6}$");
    return QColor::fromString(form.match(text).hasMatch() ? text : defaultValue);
}

QColor Face(const PageResourceContext &context)
{
    // An invalid buttonFace in the context means that the caller left the background to the system
    // palette.
    return context.buttonFace.isValid() ? context.buttonFace : ButtonFaceColor();
}

// The source picture drawn at the top-left corner of a white square, as the
// program's drawing surfaces do: transparent pixels stay white.
QImage OnWhite(const QImage &source, int size)
{
    QImage out(size, size, QImage::Format_RGB32);
    out.fill(Qt::white);
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < std::min(size, src.height()); ++y)
        for (int x = 0; x < std::min(size, src.width()); ++x) {
            const QRgb p = src.pixel(x, y);
            const int a = qAlpha(p);
            // Mixes a channel with white by its alpha; the 127 rounds to the nearest value instead
            // of down. A black pixel with alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127, and
            // alpha 0 gives 255, which Recolour then takes for background.
            auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            out.setPixel(x, y, qRgb(blend(qRed(p)), blend(qGreen(p)), blend(qBlue(p))));
        }
    return out;
}

// The shade value a source pixel stands for; the source arrows are drawn in
// these shades of blue.
int ShadeValue(QRgb p)
{
    // Only exact shades match, with equal red and green and full blue. Anything else, such as an
    // edge pixel that OnWhite blended with white, is treated as the middle shade 155.
    for (const int v : {102, 133, 155, 137, 125})
        if (qRed(p) == v && qGreen(p) == v && qBlue(p) == 255)
            return v;
    return 155;
}

QRgb Offset(const QColor &c, int g)
{
    // The sum can leave the byte range: blue 255 plus a shade of 133 is 388 and has to stop at
    // 255. Without the clamp, qRgb would keep just the low byte and give a wrong colour.
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return qRgb(clamp(c.red() + g), clamp(c.green() + g), clamp(c.blue() + g));
}

// The per-pixel recolouring of arrows and icons. red may be null.
void Recolour(QImage *colour, QImage *red, const QColor &c, int b, bool keep, const QColor &face)
{
    const QColor pureRed(255, 0, 0);
    for (int y = 0; y < colour->height(); ++y)
        for (int x = 0; x < colour->width(); ++x) {
            // The source pixel is read before either picture is written, since colour is both the
            // source and a result. The alpha bits are set so that the comparison with opaque white
            // depends on the colour alone.
            const QRgb p = colour->pixel(x, y) | 0xFF000000u;
            // White is background, whether it was drawn white or came from a transparent pixel. It
            // takes the face colour even when keep is set.
            if (p == qRgb(255, 255, 255)) {
                colour->setPixel(x, y, face.rgb());
                if (red)
                    red->setPixel(x, y, face.rgb());
                continue;
            }
            // Worked example: the pixel (102, 102, 255) with colour #008000 and brightness 7 gives
            // g = 102 - 20.4 * 2 = 61.2, so 61. The result is (61, 189, 61) in the colour picture
            // and (255, 61, 61) in the red one.
            const int g = GetMyBrightness(ShadeValue(p), b);
            // With keep the drawn pixel stays. Recolouring would reproduce the exact shades at the
            // default settings, but would flatten blended edge pixels to the shade 155.
            if (!keep)
                colour->setPixel(x, y, Offset(c, g));
            if (red)
                red->setPixel(x, y, Offset(pureRed, g));
        }
}

} // namespace

const QStringList &PageArchiveNames()
{
    // Built on the first call and shared afterwards, so the returned reference stays usable
    // between calls. A name added here is unpacked by UnZipAll; one that the archive lacks is
    // skipped.
    static const QStringList names = {"add.gif",
                                      "alpinepasses.bmp",
                                      "arrow_down.gif",
                                      "arrow_up.gif",
                                      "btnBCKdown.gif",
                                      "btnBCKmove.gif",
                                      "btnBCKup.gif",
                                      "btnCANCELdown.gif",
                                      "btnCANCELup.gif",
                                      "btndown.gif",
                                      "btnDRIVEdown.gif",
                                      "btnDRIVEmove.gif",
                                      "btnDRIVEup.gif",
                                      "btnFWDdown.gif",
                                      "btnFWDmove.gif",
                                      "btnFWDup.gif",
                                      "btnmove.gif",
                                      "btnOKdown.gif",
                                      "btnOKup.gif",
                                      "btnPAUSEdown.gif",
                                      "btnPAUSEmove.gif",
                                      "btnPAUSEup.gif",
                                      "btnPRMdown.gif",
                                      "btnPRMmove.gif",
                                      "btnPRMup.gif",
                                      "btnPRNdown.gif",
                                      "btnPRNmove.gif",
                                      "btnPRNup.gif",
                                      "btnRBKdown.gif",
                                      "btnRBKmove.gif",
                                      "btnRBKup.gif",
                                      "btnSRCdown.gif",
                                      "btnSRCmove.gif",
                                      "btnSRCup.gif",
                                      "btnSTOPdown.gif",
                                      "btnSTOPmove.gif",
                                      "btnSTOPup.gif",
                                      "btnup.gif",
                                      "calc.gif",
                                      "closex.png",
                                      "compas.gif",
                                      "copy.gif",
                                      "cut.gif",
                                      "d_car.gif",
                                      "d_cycle.gif",
                                      "d_bike.gif",
                                      "d_walk.gif",
                                      "dragmarker.bmp",
                                      "edit.gif",
                                      "favAdd.gif",
                                      "favorite.gif",
                                      "favoritegoogle.gif",
                                      "favRemove.gif",
                                      "hide.gif",
                                      "highway.gif",
                                      "hotel.gif",
                                      "iconothertracks.png",
                                      "info.gif",
                                      "insert.gif",
                                      "insert2.gif",
                                      "labelmarker.gif",
                                      "light.gif",
                                      "List_WP.gif",
                                      "List_DT.gif",
                                      "m1.png",
                                      "m2.png",
                                      "m3.png",
                                      "m4.png",
                                      "m5.png",
                                      "mapgoogle.gif",
                                      "myDist.gif",
                                      "myTime.gif",
                                      "paste.gif",
                                      "phone.gif",
                                      "remove.gif",
                                      "shapingpoint.png",
                                      "skip.gif",
                                      "small_map1.bmp",
                                      "small_map2.bmp",
                                      "space.gif",
                                      "Spin0-0.gif",
                                      "Spin1-0.gif",
                                      "Spin2-0.gif",
                                      "Spin0-1.gif",
                                      "Spin0-2.gif",
                                      "sv.gif",
                                      "sv_fullscreen.gif",
                                      "sview0.gif",
                                      "t_home.gif",
                                      "t_work.gif",
                                      "thumbup.gif",
                                      "tollroad.gif",
                                      "Vexa.html",
                                      "Vexa_Map.js",
                                      "Vexa_Route.js",
                                      "vexatip.gif",
                                      "video.gif",
                                      "zoom.gif",
                                      "waypoint.png",
                                      "waypoint_blue.png",
                                      "waypoint_first.png",
                                      "waypoint_last.png",
                                      "waypoint_new.png"};
    return names;
}

const QStringList &WaypointImageNames()
{
    // These names are also in PageArchiveNames, so a waypoint set replaces pictures of the main
    // archive under the same file names.
    static const QStringList names = {"waypoint.png", "waypoint_blue.png", "waypoint_first.png",
                                      "waypoint_last.png", "waypoint_new.png"};
    return names;
}

void UnZipAll(const PageResourceContext &context)
{
    FilesToDelete.clear();
    ZipArchive archive;
    // A missing or damaged page archive leaves the data folder as it is; the
    // installation is expected to provide it.
    if (archive.open(DataFile(context, "Vexa_6.vxa")))
        for (const QString &name : PageArchiveNames())
            UnZipDeze(context, archive, name);
    // The setting counts from 0 while the archives count from 1: setting 2 stands for
    // Vexa_wp_3.vxa. When that archive is absent, the setting falls back to 0 and so to
    // Vexa_wp_1.vxa.
    int s = SettingInt(context, "MWaypoints", 0);
    if (s >= 1 && s <= 3 && !QFile::exists(DataFile(context, QString("Vexa_wp_%1.vxa").arg(s + 1))))
        s = 0;
    // Has to come after the main archive, whose list holds the same waypoint names; the other way
    // round, its pictures would replace the chosen set.
    UnzipWaypointsImages(context, s);
}

// False covers a name the archive lacks, a file kept on a removable device and a failed write
// alike; UnZipAll goes on to the next name in each case.
bool UnZipDeze(const PageResourceContext &context, const ZipArchive &archive, const QString &name)
{
    const int index = archive.find(name);
    if (index < 0)
        return false;
    // The name as stored in the archive, not the one asked for, is used for the existence check
    // and for FilesToDelete, so both refer to the file as the archive names it.
    const QString stored = archive.entryName(index);
    if (context.RemovableDevice && QFileInfo::exists(DataFile(context, stored)))
        return false;
    if (!archive.refresh(index, context.PadDocCaption))
        return false;
    FilesToDelete << stored;
    return true;
}

// Changes the waypoint pictures on their own, without unpacking the page again. Unlike UnZipDeze
// it does not look at RemovableDevice and adds nothing to FilesToDelete.
void UnzipWaypointsImages(const PageResourceContext &context, int s)
{
    // Settings 1 to 3 map to sets 2 to 4; 0 and any value out of range mean set 1. Unlike
    // UnZipAll, this does not fall back when the set's archive is missing: the pictures then stay
    // as they are.
    const int set = (s >= 1 && s <= 3) ? s + 1 : 1;
    ZipArchive archive;
    if (!archive.open(DataFile(context, QString("Vexa_wp_%1.vxa").arg(set))))
        return;
    for (const QString &name : WaypointImageNames()) {
        const int index = archive.find(name);
        if (index >= 0)
            archive.refresh(index, context.PadDocCaption);
    }
}

void CreateArrows(const PageResourceContext &context)
{
    const QString folder = ArrowFolder(context);
    // On a removable device an existing folder is taken as complete and its arrows are not made
    // again.
    if (context.RemovableDevice && QFileInfo(folder).isDir())
        return;
    // The folder has to exist before the entries are extracted into it.
    platform::MakeFolder(folder, platform::NewFile::Private);
    ZipArchive archive;
    if (!archive.open(DataFile(context, "Vexa_dir.vxa")))
        return;
    // One arrow for every third number from 0 to 117, 40 in all. A missing entry or a failed
    // extraction skips that arrow and the rest go on.
    for (int n = 0; n < 120; n += 3) {
        const int index = archive.find(QString("dir_%1.png").arg(n));
        if (index >= 0 && archive.extract(index, folder))
            ConvertArrows(context, n);
    }
}

bool ConvertArrows(const PageResourceContext &context, int n)
{
    const QDir folder(ArrowFolder(context));
    const QString png = folder.filePath(QString("dir_%1.png").arg(n));
    const QImage source(png);
    if (source.isNull())
        return false;
    QImage colour = OnWhite(source, ArrowSize);
    // A copy of its own: QImage shares the pixels until one of the two is written, so recolouring
    // one does not change the other.
    QImage red = colour;
    const QColor c = WebColour(Setting(context, "RouteColor", "#0000ff"), "#0000ff");
    const int b = SettingInt(context, "MBrightness", 5);
    // The source arrows are drawn in shades of pure blue: with the default
    // colour and brightness they are kept as drawn.
    const bool keep = c == QColor(0, 0, 255) && b == 5;
    Recolour(&colour, &red, c, b, keep, Face(context));
    const bool ok = bmp2gif(colour, folder.filePath(QString("dir_%1.gif").arg(n))) &&
                    bmp2gif(red, folder.filePath(QString("dir_tmp_%1.gif").arg(n)));
    // The PNG was an intermediate step and goes even when writing a GIF failed. Another conversion
    // therefore needs the arrow extracted again, as CreateArrows does.
    QFile::remove(png);
    return ok;
}

bool ConvertIconColor(const PageResourceContext &context)
{
    // The PNG comes from the main page archive, so UnZipAll has to run first. It is kept, so the
    // icon can be converted again after a change of colour.
    const QImage source(DataFile(context, "iconothertracks.png"));
    if (source.isNull())
        return false;
    QImage icon = OnWhite(source, IconSize);
    const QColor c = WebColour(Setting(context, "OtherRoutesColor", QLatin1String(DefaultOtherRoutesColor)),
                               QLatin1String(DefaultOtherRoutesColor));
    // No red picture is wanted, hence the null. With keep false the icon is recoloured at every
    // setting, the default one included.
    Recolour(&icon, nullptr, c, SettingInt(context, "OtherRoutesBrightness", 5), false, Face(context));
    return bmp2gif(icon, DataFile(context, "iconothertracks.gif"));
}

void RemoveArrows(const PageResourceContext &context)
{
    if (context.RemovableDevice)
        return;
    QDir folder(ArrowFolder(context));
    if (!folder.exists())
        return;
    // The names are collected before anything is deleted, with hidden and system files included,
    // because one file left behind would stop the folder from being removed.
    QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        folder.remove(*it);
    // rmdir removes an empty folder only: with a subfolder or an undeletable file inside, the
    // folder stays.
    QDir().rmdir(folder.path());
}

// Scales the shade w by the brightness setting b. Setting 5 leaves it unchanged, and each step
// above or below takes off or adds a fifth of w: 155 becomes 93 at 7, 0 at 10 and 310 at 0. The
// upper end is not limited here; Offset clamps the sum.
int GetMyBrightness(int w, int b)
{
    // Dividing by 5.0 keeps the fraction: 133 at setting 6 gives 106.4 and so 106, where
    // whole-number division would give 107.
    const double value = std::nearbyint(w - w / 5.0 * (b - 5));
    return value < 0 ? 0 : int(value);
}

bool bmp2gif(const QImage &image, const QString &fileName)
{
    if (image.isNull())
        return false;
    // Hands over the colour of the bottom-left pixel together with the picture. In a recoloured
    // picture this is the face colour if that corner was white or transparent in the source. The
    // null check above is needed because an empty image has no such pixel.
    return WriteGif(image, fileName, image.pixel(0, image.height() - 1));
}

QColor ButtonFaceColor()
{
    // The palette belongs to a GUI application. With no application object, or one without a GUI,
    // the cast gives null and a fixed light grey is used.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(0xF0, 0xF0, 0xF0);
}

QString StoredPageResourceSettings::GetMyProfileString(const QString &section, const QString &key,
                                                       const QString &defaultValue) const
{
    // The leading :: selects the global function; without it the method would call itself without
    // end.
    return ::GetMyProfileString(section, key, defaultValue);
}

int StoredPageResourceSettings::GetMyProfileInt(const QString &section, const QString &key, int defaultValue) const
{
    // The :: is needed here for the same reason as in GetMyProfileString.
    return ::GetMyProfileInt(section, key, defaultValue);
}

#include "MenuIcons.h"

#include "Colours.h"

#include <QPainter>

#include <cstddef>
#include <stdexcept>

namespace {

// One menu picture: its freedesktop icon name and the colour the bundled
// (single-colour) picture is drawn in.
struct PictureSpec
{
    const char *name;
    QRgb colour;
};

constexpr QRgb kDocument = 0x2a6bc4; // files
constexpr QRgb kEdit = 0x3c7d3c;     // editing points
constexpr QRgb kDevice = 0x8a5a00;   // navigators
constexpr QRgb kMap = 0xc0392b;      // places and maps
constexpr QRgb kHelp = 0x6a3d9a;     // help and settings

// Numbered as the menu items name them; the File menu's numbers are fixed.
const PictureSpec kPictures[kMenuImageCount] = {
    {"media-playback-start", kHelp},       // 0 instruction videos
    {"document-new", kDocument},           // 1 new
    {"document-open", kDocument},          // 2 open
    {"document-save", kDocument},          // 3 save
    {"document-save-as", kDocument},       // 4 save as
    {"folder", kDocument},                 // 5 library
    {"object-flip-horizontal", kDocument}, // 6 convert
    {"document-properties", kDocument},    // 7 properties
    {"insert-object", kDocument},          // 8 import
    {"x-office-document", kDocument},      // 9 road book
    {"edit-cut", kDocument},               // 10 split
    {"zoom-out", kDocument},               // 11 reduce
    {"zoom-in", kDocument},                // 12 expand
    {"application-exit", kMap},            // 13 exit
    {"edit-undo", kEdit},                  // 14 undo
    {"edit-redo", kEdit},                  // 15 redo
    {"edit-cut", kEdit},                   // 16 cut
    {"edit-copy", kEdit},                  // 17 copy
    {"edit-paste", kEdit},                 // 18 paste
    {"list-add", kEdit},                   // 19 add
    {"list-remove", kEdit},                // 20 remove
    {"document-edit", kEdit},              // 21 edit
    {"go-up", kEdit},                      // 22 move up
    {"go-down", kEdit},                    // 23 move down
    {"object-flip-vertical", kEdit},       // 24 reverse
    {"edit-find", kEdit},                  // 25 search in the list
    {"system-search", kMap},               // 26 search on the map
    {"starred", kEdit},                    // 27 add to favourites
    {"drive-removable-media", kDevice},    // 28 copy to the navigator
    {"mail-send", kDevice},                // 29 send by email
    {"web-browser", kMap},                 // 30 Google Earth
    {"mark-location", kMap},               // 31 show the route on a web map
    {"find-location", kMap},               // 32 points of interest
    {"preferences-system", kHelp},         // 33 preferences
    {"help-browser", kHelp},               // 34 help
    {"help-faq", kHelp},                   // 35 support
    {"software-update-available", kHelp},  // 36 check for update
    {nullptr, 0},                          // 37 the track colour
    {"help-about", kHelp},                 // 38 about
    {"folder-download", kDocument},        // 39 download routes
    {"multimedia-player", kDevice},        // 40 select the navigator
    {"go-jump", kMap},                     // 41 touristic route
    {"edit-clear", kHelp},                 // 42 reset
    {"printer", kDocument},                // 43 print
};

// The pictures of the main window's buttons, by component name. The copy
// button's two pictures lie in hidden images: the device wording puts one of
// them on the button.
struct ButtonPictureEntry
{
    const char *name;
    QRgb colour;
    const char *component;
};

const ButtonPictureEntry kButtonPictures[] = {
    // The button row.
    {"document-new", kDocument, "SpeedButton6"},
    {"document-open", kDocument, "SpeedButton5"},
    {"document-save", kDocument, "SpeedButton3"},
    {"folder", kDocument, "SpeedButton13"},
    {"edit-undo", kEdit, "SpeedButton9"},
    {"edit-redo", kEdit, "SpeedButton4"},
    {"edit-cut", kEdit, "SpeedButton16"},
    {"edit-copy", kEdit, "SpeedButton17"},
    {"edit-paste", kEdit, "SpeedButton18"},
    {"edit-find", kEdit, "SpeedButton23"},
    {"drive-removable-media", kDevice, "imgButtonTomTom"},
    {"pda", kDevice, "imgButtonGarmin"},
    {"find-location", kMap, "SpeedButtonPOIs"},
    {"mail-send", kDevice, "SpeedButton14"},
    {"web-browser", kMap, "SpeedButton21"},
    {"go-jump", kMap, "SpeedButton24"},
    {"multimedia-player", kDevice, "SpeedButton27"},
    {"window-new", kDocument, "SpeedButton26"},
    {"help-browser", kHelp, "SpeedButton10"},
    // The column beside the point list.
    {"go-up", kEdit, "UpDown1_"},
    {"go-down", kEdit, "UpDown2_"},
    {"document-edit", kEdit, "Button5_"},
    {"accessories-text-editor", kEdit, "SpeedButtonMakeNotes"},
    {"list-remove", kEdit, "Button3_"},
    {"starred", kEdit, "ButtonAddFav"},
    {"object-flip-vertical", kEdit, "BitBtn1_"},
    {"audio-speakers", kEdit, "SpeedButtonSound"},
    {"go-next", kMap, "MarkW1"},
    {"mark-location", kMap, "MarkB1"},
    {"media-skip-forward", kMap, "SpeedButtonSkip"},
    {"camera-photo", kEdit, "ButtonAddFromPic"},
    // The search panel.
    {"system-search", kMap, "SpeedButton22"},
};

// The pictures of a document window's buttons, by component name (several
// of them share names with main-window buttons).
const ButtonPictureEntry kMapBarPictures[] = {
    // The left tool bar.
    {"zoom-fit-best", kMap, "SpeedButton3"},
    {"view-reveal", kMap, "SpeedButton17"},
    {"view-dual", kMap, "SpeedButtonOtherRoutes"},
    {"location-services-active", kMap, "SpeedButton16"},
    {"go-jump", kMap, "SpeedButton18"},
    {"dialog-information", kHelp, "SpeedButton20"},
    {"preferences-system", kHelp, "SpeedButton25"},
    // The top tool panel: calculation, results, ride-along, dates.
    {"system-run", kMap, "SpeedButton4"},
    {"process-stop", kMap, "SpeedButton6"},
    {"edit-select", kMap, "SpeedButton5"},
    {"x-office-document", kDocument, "SpeedButton7"},
    {"media-playback-start", kMap, "SpeedButton8"},
    {"printer", kDocument, "SpeedButton9"},
    {"document-print-preview", kDocument, "SpeedButton10"},
    {"media-playback-pause", kMap, "SpeedButton11"},
    {"media-playback-stop", kMap, "SpeedButton12"},
    {"media-seek-backward", kMap, "SpeedButton13"},
    {"media-seek-forward", kMap, "SpeedButton14"},
    {"weather-snow", kMap, "SpeedButton22"},
    {"x-office-calendar", kMap, "SpeedButton24"},
    {"dialog-warning", kMap, "SpeedButton26"},
    {"emblem-ok", kMap, "SpeedButton23"},
    {"window-close", kHelp, "SpeedButton27"},
    // Closing the search panel and the document.
    {"window-close", kHelp, "SpeedButton15"},
    {"window-close", kHelp, "SpeedButton1"},
};

// A single-colour picture drawn in another colour, its shape kept.
QPixmap Tinted(const QImage &shape, QRgb colour)
{
    QImage picture = shape.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = (colour & 0xFFFFFF) | (line[x] & 0xFF000000);
    }
    return QPixmap::fromImage(picture);
}

} // namespace

QString MenuPictureName(int index)
{
    if (index < 0 || index >= kMenuImageCount || !kPictures[index].name)
        return {};
    return QLatin1String(kPictures[index].name);
}

namespace {

// The desktop theme's picture of that name, else the bundled one drawn in
// the colour; a transparent square when neither exists.
QPixmap ThemedPicture(const QString &name, QRgb colour)
{
    QPixmap picture;
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        picture = QIcon::fromTheme(name).pixmap(16, 16);
    if (picture.isNull() && !name.isEmpty()) {
        const QImage bundled(QStringLiteral(":/menuicons/") + name + QStringLiteral(".png"));
        if (!bundled.isNull())
            picture = Tinted(bundled.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation), colour);
    }
    if (picture.isNull()) {
        picture = QPixmap(16, 16);
        picture.fill(Qt::transparent);
    }
    return picture;
}

} // namespace

QPixmap MenuPicture(int index)
{
    const QString name = MenuPictureName(index);
    return ThemedPicture(name, name.isEmpty() ? 0 : kPictures[index].colour);
}

namespace {

template <std::size_t N> QPixmap PictureOf(const ButtonPictureEntry (&table)[N], const QString &component)
{
    for (const ButtonPictureEntry &entry : table) {
        if (component == QLatin1String(entry.component))
            return ThemedPicture(QLatin1String(entry.name), entry.colour);
    }
    return {};
}

template <std::size_t N> QStringList ComponentsOf(const ButtonPictureEntry (&table)[N])
{
    QStringList names;
    for (const ButtonPictureEntry &entry : table)
        names.append(QLatin1String(entry.component));
    return names;
}

} // namespace

QPixmap ButtonPicture(const QString &component)
{
    return PictureOf(kButtonPictures, component);
}

QStringList ButtonPictureComponents()
{
    return ComponentsOf(kButtonPictures);
}

QPixmap MapBarPicture(const QString &component)
{
    return PictureOf(kMapBarPictures, component);
}

QStringList MapBarPictureComponents()
{
    return ComponentsOf(kMapBarPictures);
}

QString MenuTrackColourText(const QString &setting)
{
    return setting.toLower() == u"#ffffff" ? QStringLiteral("#fafafa") : setting;
}

QColor MenuTrackColour(const QString &colourText)
{
    try {
        const TColor value = WebColorToColor(colourText);
        if (value != clNone)
            return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    } catch (const std::invalid_argument &) {
    }
    return QColor(0, 0, 255);
}

QImage FilledPicture(const QSize &size, const QColor &colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

QImage Desaturated(const QImage &picture)
{
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return grey;
}

QIcon MenuIcon(const QPixmap &picture)
{
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    QImage grey = Desaturated(picture.toImage());
    QImage faded(grey.size(), QImage::Format_ARGB32);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.5);
    painter.drawImage(0, 0, grey);
    painter.end();
    icon.addPixmap(QPixmap::fromImage(faded), QIcon::Disabled);
    return icon;
}

QList<QIcon> BuildMenuImageList(const QList<QPixmap> &pictures)
{
    QList<QIcon> icons;
    icons.reserve(pictures.size());
    for (const QPixmap &picture : pictures)
        icons.append(picture.isNull() ? QIcon() : MenuIcon(picture));
    return icons;
}

#pragma once
// The main menu's icons. The pictures lie in hidden image controls of the
// main window (Menu0 … Menu43, each carrying its number as Tag); the menu
// items name their picture by that number. One picture is the colour of the
// device tracks. A disabled item shows a grey version of its icon.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The number of hidden menu pictures, and the one of the track colour.
inline constexpr int kMenuImageCount = 44;
inline constexpr int kTrackColourImage = 37;
// The magnifier (searching the list).
inline constexpr int kSearchPicture = 25;

// The track colour setting (Options/TrackTTColor) as the icon shows it:
// white, in any letter case, becomes "#fafafa" so the square stays visible.
QString MenuTrackColourText(const QString &setting);

// The colour of a web colour text; blue for a text that is no colour.
QColor MenuTrackColour(const QString &colourText);

// The picture filled with one colour, every pixel.
QImage FilledPicture(const QSize &size, const QColor &colour);

// The picture in grey: each pixel's brightness, its transparency kept.
QImage Desaturated(const QImage &picture);

// The picture of number index (0 … 43) as the hidden image control shows it:
// the desktop icon theme's picture of that meaning when the theme has one,
// else the one bundled with the program (drawn in the picture's colour). The
// track colour's number gives an empty picture: the start-up fills it.
QPixmap MenuPicture(int index);

// The picture of a main-window button (or of the hidden images
// "imgButtonTomTom" and "imgButtonGarmin", the copy button's two pictures)
// by its component name, found as MenuPicture finds its own; an empty
// picture for a name that has none.
QPixmap ButtonPicture(const QString &component);

// The component names that have a button picture.
QStringList ButtonPictureComponents();

// The same for the buttons of a document window.
QPixmap MapBarPicture(const QString &component);
QStringList MapBarPictureComponents();

// The freedesktop icon name of each picture number, empty for none.
QString MenuPictureName(int index);

// The icon of a picture: the picture itself, and its grey version for a
// disabled item (also faded, so a grey picture still looks disabled).
QIcon MenuIcon(const QPixmap &picture);

// The image list of the main menu: one icon per picture, in number order.
// pictures[i] is the picture whose Tag is i.
QList<QIcon> BuildMenuImageList(const QList<QPixmap> &pictures);

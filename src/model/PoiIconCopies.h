#pragma once
// The copies of a POI list's icon that the program keeps: the picture the
// document window and the visible point list show, the two pictures the
// Garmin POI writer takes, and the main window's four list icons. The POI
// file readers and the picture command of the point list both make them
// here, so that every way in leaves the same copies.

#include <QByteArray>
#include <QImage>
#include <QString>

struct FormVexaState;
class TFormMaps;

// An icon of at most this many pixels a side is shown; a larger one is kept
// for writing while the window shows the default icon.
constexpr int PoiIconShownSize = 44;

// The colour of an icon bitmap that navigators and the screen leave
// see-through: magenta.
inline constexpr QRgb PoiIconTransparentColour = 0xFFFF00FF;

// The default POI icon (22 by 22 pixels, 24 bits, on the transparent
// colour): what a POI list without an icon of its own shows and writes.
QImage DefaultPoiPicture();

// The picture as the screen shows it: its pixels of the transparent colour
// see-through (32 bits with alpha). The picture kept for the files stays as
// it is, magenta and all.
QImage PoiIconShown(const QImage &picture);

// The bitmap file as a picture; a null picture when it is no bitmap or so
// large that it is taken for a damaged file.
QImage ReadPoiBitmap(const QString &file);

// True when the picture is no larger than PoiIconShownSize both ways.
bool PoiIconFitsDisplay(const QImage &picture);

// The picture with 24 bits a pixel when it has more than 8 (16 or 32, an
// alpha channel or a format of the screen); indexed pictures as they are.
QImage PoiIcon24Bit(const QImage &picture);

// The picture as the Garmin POI writer's first copy takes it: upside down,
// with 8-bit indexed pixels.
QImage PoiIconUpsideDown8Bit(const QImage &picture);

// The Garmin copies of a loaded icon: ImgGPI1 upside down (8-bit indexed),
// ImgGPI2 as loaded.
void SetPoiGarminCopies(TFormMaps &form, const QImage &loaded);

// The main window's list icons of a POI document: the icon four times.
void FillPoiImageList(FormVexaState &FormVexa, const QImage &icon);

// Gives the document a new icon at once: ImagePOI, ImagePOIreal and ImgGPI2
// get the picture, ImgGPI1 its upside-down copy, and the main window's list
// icons the picture four times. The Tags stay as they are.
void SetPoiIconCopies(FormVexaState &FormVexa, TFormMaps &form, const QImage &icon);

// The bytes of an icon that goes along with a POI file: the file beside it
// (besideFile, when that is an ordinary file that can be read), else the
// picture as a 24-bit bitmap; empty when there is neither.
QByteArray PoiIconFileBytes(const QString &besideFile, const QImage &picture);

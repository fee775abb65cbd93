#pragma once
// The copies of a POI list's icon that the rest of the program uses: the
// icon as shown and as loaded in the document window, the two pictures the
// Garmin POI writer takes, and the four icons of the visible point list.
// Every place that gives a POI document a new icon fills them here, so they
// never disagree.

#include <QImage>

struct FormVexaState;
class TFormMaps;

// The icon as the POI files keep it: 24 bits per pixel.
QImage PoiIconAs24Bit(const QImage &icon);

// The icon as the Garmin POI writer takes it first: turned upside down (its
// rows bottom first) with 8-bit indexed colours.
QImage GpiUpsideDown(const QImage &icon);

// Gives the document the icon: ImagePOI, ImagePOIreal and ImgGPI2 get the
// picture, ImgGPI1 its upside-down copy, and the main window's ImageList3 the
// icon four times (the list's images 0 to 3). The Tags stay as they are.
void SetPoiIconCopies(FormVexaState &FormVexa, TFormMaps &form, const QImage &icon);

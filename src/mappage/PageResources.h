#pragma once
// Page resources: the map page's template, scripts and images are unpacked at
// every start from the page archive "Vexa_6.vxa" in the data folder, the
// chosen waypoint-marker set from "Vexa_wp_<n>.vxa", and the direction arrows
// of "Vexa_dir.vxa" are recoloured into "arrows/" in the user's route colour.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class ZipArchive;

// The settings the page resources read (section, key, default), so that the
// functions below follow the settings store without depending on it.
class PageResourceSettings
{
public:
    virtual ~PageResourceSettings() = default;
    virtual QString GetMyProfileString(const QString &section, const QString &key,
                                       const QString &defaultValue) const = 0;
    virtual int GetMyProfileInt(const QString &section, const QString &key, int defaultValue) const = 0;
};

// The settings store, as the program's own page resources follow it.
class StoredPageResourceSettings : public PageResourceSettings
{
public:
    QString GetMyProfileString(const QString &section, const QString &key,
                               const QString &defaultValue) const override;
    int GetMyProfileInt(const QString &section, const QString &key, int defaultValue) const override;
};

// What the page resource functions work on.
struct PageResourceContext
{
    QString PadDocCaption;                          // the data folder, ending in "/"
    bool RemovableDevice = false;                   // portable mode: keep existing files and arrows
    const PageResourceSettings *settings = nullptr; // nullptr: every setting at its default
    QColor buttonFace;                              // colour that replaces white; invalid: ButtonFaceColor()
};

// The names that UnZipAll unpacks from "Vexa_6.vxa", in order.
const QStringList &PageArchiveNames();
// The five waypoint-marker images of a set.
const QStringList &WaypointImageNames();

// Names of the files unpacked into the data folder in this run; the shut-down
// deletes them again (not in portable mode).
extern QStringList FilesToDelete;

// Unpacks the page archive and the chosen waypoint-marker set into the data folder.
void UnZipAll(const PageResourceContext &context);
// Unpacks one named entry of the open page archive into the data folder and
// lists it in FilesToDelete. True when the file was unpacked.
bool UnZipDeze(const PageResourceContext &context, const ZipArchive &archive, const QString &name);
// Unpacks the five marker images of set s (0..3) from "Vexa_wp_<s+1>.vxa".
void UnzipWaypointsImages(const PageResourceContext &context, int s);

// (Re)creates "arrows/" with every direction arrow recoloured.
void CreateArrows(const PageResourceContext &context);
// Recolours "arrows/dir_<n>.png" into "dir_<n>.gif" (route colour) and
// "dir_tmp_<n>.gif" (red), then deletes the PNG. False when the PNG is unreadable.
bool ConvertArrows(const PageResourceContext &context, int n);
// Recolours "iconothertracks.png" into "iconothertracks.gif" in the other-routes colour.
bool ConvertIconColor(const PageResourceContext &context);
// Deletes the arrow folder (not in portable mode).
void RemoveArrows(const PageResourceContext &context);

// The brightness offset for shade value w at brightness b (5 is neutral).
int GetMyBrightness(int w, int b);
// Writes the image as GIF; its bottom-left pixel's colour becomes transparent.
bool bmp2gif(const QImage &image, const QString &fileName);

// The colour of button faces in the application's palette.
QColor ButtonFaceColor();

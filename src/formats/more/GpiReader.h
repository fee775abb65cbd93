#pragma once
// Reads Garmin POI files (".gpi"): waypoints into point lines
// "lon|lat|name[>phone]|0|" (whole 1e-5 degrees, cut toward zero), the POI
// image and the proximity sound.
//
// The file is not walked record by record: after its signatures ("grmrec"
// and "poi" 00 00 00, in any letter case) each waypoint record is found by
// its first bytes 02 00 08 00, and inside it the contact, comment and alert
// records by 0C 00 00 00, 0A 00 00 00 and 03 00 00 00. The bitmap and sound
// records are the first after the last waypoint. Every length and offset
// read is checked against the bytes: a waypoint that does not fit ends the
// waypoint search with the points before it. A waypoint off the earth (its
// latitude beyond 90 degrees) is left out by the reader, which goes on with
// the points after it.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct FormatFrame;
class GarminBytes;
class TFormMaps;
class TListView;

// The waypoints of a file and where its bytes after them begin.
struct GpiPoints
{
    QStringList lines;
    int alertDistance = 0; // of the last waypoint with an alert, metres
    qsizetype rest = 0;
    // Whether the file holds all its records (GpiFileComplete).
    bool complete = true;
};

// Whether the records, walked by their lengths from the first, all lie
// within the bytes and end with the end record or with the bytes: false for
// a file cut short, whose last record runs past its end.
bool GpiFileComplete(const GarminBytes &bytes);

// The file's bytes when it is an ordinary file that starts with two zero
// bytes (a header record); empty otherwise. The file is read where it lies.
QByteArray ReadGPI(const QString &path);

// The waypoints of a GPI file's bytes (perhaps none); false when the
// signatures are missing.
bool ReadGpiPoints(const QByteArray &bytes, GpiPoints *points);

// The BMP file of the first bitmap record at or after from: the GPI's
// top-down rows stand in it as they are, so its picture is upside down.
// Empty when there is none or it cannot be a picture.
QByteArray GetBitMapData(const GarminBytes &bytes, qsizetype from);
// "MP3" or "WAV" followed by the bytes of the first sound record's file at
// or after from, one character a byte; empty when there is none.
QString GetSoundData(const GarminBytes &bytes, qsizetype from);

// The phone number in a contact or comment text: what follows a "+", or the
// text after "phone" and a ":"; empty when it is not a number (CheckNumbers).
QString FindPhoneInText(const QString &text);
// True when the text holds only digits, "-" and blanks (also when empty).
bool CheckNumbers(const QString &text);

// Reads the file's waypoints into lines; with a document window also its
// image (ImgGPI1 upside down, ImgGPI2, ImagePOIreal with Tag 1 and ImagePOI
// upright) and, for its tab, the sound, the file and the alert distance.
// complete (when given) tells whether the file holds all its records.
bool ImportGPI_(FormatFrame &frame, const QString &path, TFormMaps *form, QStringList *lines,
                bool *complete = nullptr);

// The reader of the frame (FormatFrame.h): point lines to L1, display names
// to L2 (a nameless point as "WayPoint" and its number). A file it cannot
// read gives M39 and false, the lists left as they were; one cut short opens
// its points before the cut and, for a document window, says so. A GPI file is a
// document of its own, never marked modified by its reading, and shows no
// progress window.
bool ImportGPI(FormatFrame &frame, const QString &path, TListView &L1, TListView &L2, TFormMaps *form);

// The POI image of a file: writes it upright as a BMP beside the file (its
// name less four characters, then ".bmp") and answers the BMP's bytes as
// GetBitMapData built them; empty, and nothing written, without an image.
QByteArray ImportGPI_Bitmap(const QString &path);

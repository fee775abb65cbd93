#pragma once
// The GPS position stored in a photo's EXIF data.

#include <QString>

// Latitude and longitude of the photo as decimal degrees with five decimals,
// joined by "," without blank ("52.12345,-4.40678"); an empty text when the
// file cannot be read or carries no EXIF data or no GPS latitude.
QString GetImageGpsLocation(const QString &path);

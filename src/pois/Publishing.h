#pragma once
// The rules of the publish window that need no window: the completion of
// its address fields, the address check of Save and the files written
// beside the catalogue.

#include <QString>

// The address field as it is left: a text beginning with "www." gets
// "https://" in front; one not ending in ".ov2" gets it (".gpi" or any other
// four-character ending is replaced, else ".ov2" is appended). completed
// tells whether the ending was changed, which the window shows. The text
// comes back unchanged (untrimmed) when neither applies.
QString CompletedAddressField(const QString &text, bool *completed);

// The image field as it is left: "https://" in front of a text beginning
// with "www.".
QString CompletedImageField(const QString &text);

// The address check of Save, for the POI file and its icon alike: an http or
// https address with a host, and nothing that would break the catalogue's
// markup ("<", ">").
bool IsPublishableAddress(const QString &address);

// Whether a text holds "<" or ">", which the catalogue cannot take as written.
bool HoldsMarkup(const QString &text);

// The POI file written beside the catalogue: the catalogue's folder and the
// name after the last "/" of the address field (completed with the tab
// caption and ".ov2" as the catalogue's set address is, blanks kept); empty
// when that leaves no file name.
QString PublishedPOIFile(const QString &catalogue, const QString &address, const QString &tabCaption);

// The icon written beside the catalogue for the image field: the catalogue's
// folder and the name after the image address's last "/"; empty when the
// field names no image (empty or its placeholder) or no file name.
QString PublishedIconFile(const QString &catalogue, const QString &image);

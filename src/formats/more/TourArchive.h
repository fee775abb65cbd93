#pragma once
// The archives of motorcycle navigator tours (".tar.gz"): one gzip member
// holding a plain tar (ustar) with two entries under their bare names, the
// delivery package ("<base>.xml") and the tour picture (".png" or ".jpg").
//
// An archive is outside input: it is read only when it is an ordinary file of
// at most kTourArchiveMaxBytes, whose one gzip member unpacks to at most as
// much; its entries must be ordinary files with names that stay where they
// are put (no absolute name, no ".."), and each is written under its bare
// name beside the archive, never through a link.

#include <QByteArray>
#include <QString>

// Bound of a tour archive, packed and unpacked.
inline constexpr qint64 kTourArchiveMaxBytes = 50 * 1024 * 1024;

// The archive's name less ".tar.gz" (any letter case; another ending: less
// its last ".", as a file without the double ending is named).
QString TourBaseName(const QString &archive);

// Packs the delivery package Bestand ("<base>.xml") and the picture Plaatje
// (left out when empty or missing) into "<base>.tar.gz" beside Bestand; the
// entries carry the bare file names. True when the archive exists
// afterwards.
bool CreateTARGZ(const QString &Bestand, const QString &Plaatje);

// Unpacks the archive Bestand beside itself: the entry ending in ".xml"
// becomes "<base>.xml", a picture entry keeps its bare name and its path goes
// to *picture (empty when there was none). The archive itself is removed on
// every way out. False, with nothing written, when the archive is refused:
// not gzip, more than one gzip member, too large, no entry or more than two,
// an entry that is no ordinary file or whose name leaves the folder.
bool OpenTARGZ(const QString &Bestand, QString *picture);

// The number of gzip members in the bytes, each unpacked in full: -1 when
// they are no gzip data, are broken, or unpack to more than maxUnpacked bytes
// in all. Bytes after the last member that start no new member are ignored,
// as gzip does.
int GzipMemberCount(const QByteArray &bytes, qint64 maxUnpacked);

// Rewrites the file without its first three bytes (a UTF-8 byte-order mark);
// the rest unchanged. False when it could not be read or written.
bool UTF8FileNoCode(const QString &Naam);

#pragma once
// Motorcycle navigator tours (".tar.gz"): the current document written as a
// tour archive, and a tour archive read into a document. Both work in the
// data folder's work folder "BMW/" (BMWPad) and leave nothing there: the
// delivery package, the picture file and the archives made or unpacked there
// are removed on every way out. The package and the archive are described in
// TourPackage.h and TourArchive.h.
//
// A document's tour mark (TFormMaps::ImageBMW.Tag 1) says that it is one of
// the program's own tours: read from a tour with the origin marker, or saved
// in this format through Save as. Own tours are written with the marker and
// every point an entry point of importance "always"; reading one asks
// nothing. A tour of another program asks whether its destinations only or
// all its points become the document. The tour picture of a document is
// kept here by its tab number for the run; BMWPlaatje (the tab's
// myBMWPlaatje) is the path its file gets in the work folder, and a tab's
// picture counts only while that path is set: a tab that closes clears it.
//
// The tour's country is the address service's answer for its start. The
// service is asked only for a save the user asked for (the navigator copy
// too), under the busy window, and its answer is kept per document for that
// start; the backup never asks and takes only what is kept.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

#include <functional>

class TFormMaps;
class TListView;
struct FormatFrame;

class TourFiles
{
public:
    explicit TourFiles(FormatFrame &frame);

    // Sets BMWPad to the data folder's "BMW/", creates it when missing and
    // answers whether it exists now.
    bool BMWDirExists();
    // Writes the document as a tour archive at Naam (madeByVexa for the
    // navigator copy: the origin marker). True only when the archive was
    // packed and Naam replaced by it; otherwise (and without a document)
    // Naam stays as it was.
    bool SaveBMW(TFormMaps *form, const QString &Naam, bool madeByVexa);
    // Reads a tour archive (FormatFrame.h); reports M47 when it cannot be
    // opened or unpacked, M21 when it holds no delivery package, M22 when no
    // point was taken. The first and last points become destinations.
    bool ImportBMW(const QString &Naam, TListView &L1, TListView &L2, TFormMaps *FormIndex);

    // The local clock of a writing (the tour id and the creation day); tests
    // set another.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // The tour picture of the document in the tab (null without one).
    QImage Picture(int tabNumber) const { return pictures_.value(tabNumber); }

private:
    // The two-letter country code of the start position ("lat,lng") of the
    // document in the tab; empty when the service has not named one.
    QString StartCountry(int tabNumber, const QString &position);

    struct KnownCountry
    {
        QString position, code;
    };

    FormatFrame &frame_;
    QString BMWPad;
    QHash<int, QImage> pictures_;
    QHash<int, KnownCountry> countries_; // by tab number: the last start answered
};

#pragma once
// Writing a document as KML, for Google Earth or as a saved file,
// and packing it into a KMZ archive.
//
// The text is built in one buffer and written in one go; the file is replaced
// only by a complete new one, so a failed write leaves the old file as it was.
// Names and descriptions are entity-encoded and lose the characters XML 1.0
// forbids, so no document text can break the file. The bytes are UTF-8 (with
// a byte-order mark), as the declaration says.

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;
class TFormMaps;

// The style block built into the program: the lines of the shipped
// "styles.vxa", for a data folder that lacks the file.
QStringList BuiltInKmlStyles();

// The host of the public web map that the direction links of a KML lead to.
inline constexpr char kWebMapHost[] = "https://maps.google.com";

class KmlWriter
{
public:
    KmlWriter(FormVexaState &FormVexa, Services &services);

    // Writes the document's KML to Naam, or (Naam empty) into the data
    // folder under its tab's caption (KiesGEBestandKML). With
    // GoogleStarten the file is written for display and then handed to
    // Google Earth. False when the document has no points (M12 or M12_ was
    // shown) or the file could not be written.
    bool KMLFileMaken(TFormMaps *doc, bool GoogleStarten, const QString &Naam);
    // Writes the KMZ archive Naam (Naam empty: "Route" + tab number + ".kmz"
    // in the data folder) holding the KML as "doc.kml"; the KML is staged in
    // the run's private folder. False when either step failed; an old archive
    // then stays as it was.
    bool KMZFileMaken(TFormMaps *doc, bool GoogleStarten, const QString &Naam);
    // The KML file Naam for a motorbike intercom navigator: no document
    // name, no route folder, the point folder named after the file. Only
    // this call writes that form; the attached navigator does not choose it.
    bool IntercomKMLFileMaken(TFormMaps *doc, const QString &Naam);

    void KiesGEBestandKML();
    void KiesGEBestandKMZ();

    // The four pieces of the text, in this order (KMLRoute uses what
    // KMLWayPoints gathered).
    QString KMLBegin(int Zichtbaar, bool GoogleStarten);
    QString KMLWayPoints(int Zichtbaar, bool GoogleStarten);
    QString KMLRoute(int Zichtbaar);
    static QString KMLEinde();

    // The names last written.
    QString GEBestandKML, GEBestandKMZ;
    // The coordinates of the route line ("lon,lat,0 " a point).
    QString RouteBijhouden;
    // 1 while the placemarks use the POI icon written beside the KML.
    int UsePoiIco = 0;

private:
    // The pieces appended to one text.
    void AppendBegin(QString &text, int Zichtbaar, bool GoogleStarten);
    void AppendWayPoints(QString &text, int Zichtbaar, bool GoogleStarten);
    void AppendRoute(QString &text, int Zichtbaar);
    // The name of GEBestandKML without folder and its last four characters.
    QString FileStem() const;
    QString DocumentDescription(bool GoogleStarten) const;
    // The POI icon styles of a POI document shown in Google Earth.
    QString PoiIconStyles(const QString &textSoFar);
    // The point altitudes of a route document, fetching the road geometry
    // when the tab lacks it.
    QStringList Altitudes(TFormMaps &doc);
    bool IsPoiDocument() const;

    FormVexaState &FormVexa_;
    Services &services_;
    TFormMaps *doc_ = nullptr; // the document written
    QStringList lines_;        // the document's point lines while a text is built
    QString iconName_;  // the POI icon's name while UsePoiIco is 1
    bool intercom_ = false; // while IntercomKMLFileMaken writes
};

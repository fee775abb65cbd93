#pragma once
// The route document as a printed page or a saved rich-text file: the
// templates "PrintInfo.vxa" (HTML) and "DocInfo.vxa" (rich text) of the data
// folder filled with the document's file information and point table.
//
// A template holds plain placeholder words (THIS_FILE, FILE_NAME_1 …
// LIST_OF_WPS), each replaced everywhere, and sections between pairs of
// equal markers ("+POIONLY+", "+FILE_INFO+", "+SEPARATOR+", "+LIST_INFO+")
// that are kept or cut. Every text put in is escaped for the template's
// language, so a name cannot break the file or carry a script.

#include <QString>
#include <QStringList>

struct FormVexaState;
class Services;

// Removes every occurrence of the marker, keeping the sections it encloses.
QString KeepMarkerSections(const QString &text, const QString &marker);
// Removes every section from a marker through its partner; a marker without
// a partner is removed alone.
QString CutMarkerSections(const QString &text, const QString &marker);

// Rich text: "\", "{" and "}" escaped, line breaks as "\line ", and every
// character outside ASCII as "\uN?" (N the signed 16-bit code unit).
QString RichTextEscape(const QString &text);
// HTML: "&", "<", ">" and the quotes as entities.
QString HtmlEscape(const QString &text);

// What the templates show of a document.
struct PrintSource
{
    bool poi = false;    // a POI list (no type column, other labels)
    bool garmin = false; // transfers meant for a Garmin: other point labels
    QString filePath;    // the document's full path with extension; empty: unnamed
    QString creator;
    QString fileInfo;    // the description
    QStringList lines;   // point lines
    QStringList notes;   // one a point, "<br>" for a line break
};
// The current document's source; empty without a document.
PrintSource PrintSourceOf(const FormVexaState &state, Services &services);

enum class TemplateKind { Html, RichText };

// The three variants: file information with the points, file information
// alone, points alone.
struct PrintVariants
{
    QString withList, fileInfoOnly, listOnly;
    const QString &variant(int choice) const; // 1..3
};
PrintVariants FillPrintTemplate(const QString &templateText, const PrintSource &source, TemplateKind kind);

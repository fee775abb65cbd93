#pragma once
// File > Print and File > Save as document, and the road-book window the
// document's map page asks for.

class QString;
class Services;
struct FormVexaState;

// kind 1: save the route document as rich text; otherwise print it. Both
// start with the choice window; the road book and the map picture go on
// through the document's own buttons.
void PrintAndSaveDoc(FormVexaState &state, Services &services, int kind);
// Fills PrintExampleString1..3 from the template read whole (rich text when
// saving, HTML when printing).
void PreparePrintTexts(FormVexaState &state, Services &services, const QString &templateText, bool saving);

// The road book (printBook: it prints itself once shown) or, with printMap,
// the picture "VexaPrintRoute.bmp" of the data folder; shown modally.
void ShowFormPrintRoute(FormVexaState &state, Services &services, bool printBook, bool printMap);

// The one message of a file that could not be written.
void ReportSaveError(const QString &path);
// True when no file has the path or the user agrees to replace it.
bool MayReplace(const QString &path);

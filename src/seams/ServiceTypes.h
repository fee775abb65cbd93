#pragma once
// Types the neighbouring services pass around, declared here only; their own
// subsystems define them.

class QObject;
class QWidget;

class FieldPage;     // a browser page of a window above the map pages (FieldPage.h)
class TFormMaps;     // a document (the model its document window shows)
class TListView;     // the hidden row list of a document (one point line a row)
struct TTabSheet;    // a sheet of the main window's tab strip
struct StateControl; // a control as the logic sets it
struct TMyMail;      // a mail for the built-in sender

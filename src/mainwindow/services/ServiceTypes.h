#pragma once
// Types the neighbouring services pass around, declared here only; their own
// subsystems define them.

class QObject;
class QWidget;

class TFormMaps; // a document window
class TListView; // the hidden row list of a document (one point line a row)
struct TMyMail;  // a mail for the built-in sender

#pragma once
// Where a document comes from, in the words its tab uses to tell it from a
// document of the same name.

#include <QString>

class Services;
class TFormMaps;

// The navigator (or account) the document was read from, which Save writes
// back to, or "download" for a temporary copy (a download, an attachment);
// empty for a file of the computer's own folders and for a new document.
QString DocumentOrigin(Services &services, const TFormMaps &form);

#pragma once
// The hidden lookup page "Vexa_lib": it names the place of a position.
// Fields: "done" ("0" while busy, "1" when answered), "thisaction" (the
// position asked), "result_code" (the country code) and "result" (the place
// text, "fout" when there is none). The page asks the address service; offline
// it answers with empty fields.
//
// Every lookup loads a fresh page, and its whole wait (the page loading,
// then its answer) is bounded by Options/LookupSeconds (default 15): a page
// that does not answer in time gives an empty answer.

#include <QString>

class FieldPage;
class QWidget;

// The page's answer field ("result_code" or "result") for the position,
// asked once the page has its document; empty when the page did not load or
// answer within timeoutMs.
QString AskLookupPage(FieldPage &page, const QString &position, const QString &field, int timeoutMs);

// A fresh lookup page in host, asked for the position (read as two numbers
// first; anything else gives an empty answer without a page).
QString LookupPlace(QWidget *host, const QString &position, const QString &field);

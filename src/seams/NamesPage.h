#pragma once
// The names page: a hidden page that finds the name of a place (street,
// house number, town). The program talks to it only through its fields, as to
// every page: after the position is written into "thisaction", the page fills
// "thiscontent" with the name, or with "NEWPOINT" when it finds none.
//
// The browser bridge provides the real page (the local copy of "Vexa_names"
// in a hidden browser) by registering a factory; tests register a stand-in.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

class NamesPage
{
public:
    virtual ~NamesPage() = default;
    // Writes the field; false when the page is not ready or did not answer in
    // time. An empty text clears the field.
    virtual bool mySetFieldValue(const QString &fieldName, const QString &text) = 0;
    // The field's value; empty when the page is not ready or did not answer in
    // time.
    virtual QString myGetFieldValue(const QString &fieldName) = 0;
};

// Makes a names page whose hidden browser lives in host (a window that keeps
// it out of sight); nullptr when no page can be made.
using NamesPageFactory = std::function<std::unique_ptr<NamesPage>(QWidget *host)>;

// An empty factory unregisters.
void RegisterNamesPageFactory(NamesPageFactory factory);
// A new names page from the registered factory; nullptr without one.
std::unique_ptr<NamesPage> CreateNamesPage(QWidget *host);

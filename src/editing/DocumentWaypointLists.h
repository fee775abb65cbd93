#pragma once
// The point lists of the current document as the foundation asks for them
// (WaypointListServices.h): the main window registers one of these on its
// state, so IsFileOfPOI and the renaming of default point names see the
// current document.

#include "WaypointListServices.h"

struct FormVexaState;

class DocumentWaypointLists : public WaypointListServices
{
public:
    explicit DocumentWaypointLists(FormVexaState &state) : state_(state) {}

    bool HasCurrentDocument() override;
    bool CurrentDocumentHoldsGpxWaypoints() override;
    QStringList CurrentPointLines() override;
    // A row that the current document does not have is left alone.
    void SetCurrentPoint(int row, const QString &line, const QString &name, bool toMainList) override;
    QStringList CurrentOriginalPointLines() override;
    void SetCurrentOriginalPointLine(int row, const QString &line) override;

private:
    FormVexaState &state_;
};

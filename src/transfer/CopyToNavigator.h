#pragma once
// The copy of the current document to the current navigator
// (M_TomTom_CopyClick): the document is written by a format writer into a
// staging file in the data folder's "TomTom/" folder, which then goes to the
// navigator through the access layer its device token names. Routes go to
// TomTom and Garmin navigators on every layer, as the active route, to the
// cloud account and by mail to the Garmin phone app; POI lists, motorcycle
// tours and intercom routes take the branches of PoiListCopy.h.

#include "DriveCopy.h"

class QObject;
struct FormVexaState;
class Services;
struct CopyRun;

class CopyToNavigator
{
public:
    CopyToNavigator(FormVexaState &state, Services &services) : state_(state), services_(services) {}

    // The sender's object name chooses the variant: "M_TomTom_RouteActive_Save"
    // and "MM_TomTom_RouteActive_Save" copy as the active route,
    // "M_TomTom_Tracks_Copy" sends a track to the motorcycle navigator
    // without asking, any other is a plain copy.
    void M_TomTom_CopyClick(QObject *sender);

    // The copies to drives (tests watch or limit them here).
    DriveCopier &Drives() { return drives_; }

private:
    // Whether this copy goes to a Garmin: the family mode, except that with
    // navigators of both families attached the family the user chose wins.
    bool CopyGoesToGarmin();
    void dispatch(CopyRun &run, bool mail, bool bmw);
    void routePath(CopyRun &run, bool mail);
    void toDriveOrPortable(CopyRun &run, const QString &source);
    void toHandheld(CopyRun &run, const QString &source);
    void toCloud(CopyRun &run);
    // After a copy: the saved state of the navigator's active route and the
    // route's sounds; false when the sounds could not be written.
    bool successSteps(CopyRun &run, const QString &layer, const QString &source, const QString &target);

    FormVexaState &state_;
    Services &services_;
    DriveCopier drives_;
};

#pragma once
// The cloud account as an access layer: POI sets, routes and tracks,
// favourites, home and work, and the active route, each operation one to
// three requests to the companion program (Companion.h). Every operation
// first checks the account when a check is due (TestConnectionNow) and
// fails quietly (false or the empty text); only the active route tells the
// user why it failed.
//
// Lists are texts: ":::" then name "***" identifier ":::" for each item
// (favourites also carry latitude and longitude), empty when there is none.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

struct FormVexaState;
class PortableDevices;
class Services;

class CloudAccount
{
public:
    // One request: the action list in, the companion's reply out.
    using Runner = std::function<QString(const QStringList &)>;

    // wpd: the portable devices, for the copy to the motorcycle navigator.
    CloudAccount(FormVexaState &state, Services &services, PortableDevices *wpd, Runner runner = {});

    // The clock of the GPX time stamp (UTC).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // True when the account may be used: at once while no check is due,
    // else after asking the account (retrieve-favs). raiseMessage shows why
    // it failed.
    bool Nav4_IsConnected(bool raiseMessage);

    bool Nav4_Upload(const QString &fileName, bool oldWay);
    // Uploads a route GPX file as it stands.
    bool Nav4_UploadGpxFile(const QString &gpxFile);
    bool Nav4_Download(const QString &name, const QString &targetFile);
    bool Nav4_Delete(const QString &name);
    bool Nav4_FileExists(const QString &name);

    bool Nav4_POI_Upload(const QString &fileName);
    bool Nav4_POI_Download(const QString &name, const QString &targetFile);
    bool Nav4_POI_Delete(const QString &name);
    QString Nav4_POI_GetFilesList();
    bool Nav4_POI_FileExists(const QString &name);

    bool Nav4_ITN_Upload(const QString &fileName, bool oldWay);
    bool Nav4_ITN_Download(const QString &name, const QString &targetFile);
    bool Nav4_ITN_Delete(const QString &name);
    QString Nav4_ITN_GetFilesList();
    bool Nav4_ITN_FileExists(const QString &name);
    bool Nav4_GPX_FileExists(const QString &name) { return Nav4_ITN_FileExists(name); }

    // Writes point lines as the GPX file of a downloaded route: a route up to
    // 100 points, a track from 101 on.
    bool Nav4_GPX_Create(const QStringList &pointLines, const QString &name, const QString &targetFile);
    // The text Nav4_GPX_Create writes, with the time stamp of `time`.
    static QString GpxText(const QStringList &pointLines, const QString &name, const QDateTime &time);

    bool Nav4_FAV_Upload(const QString &name, const QString &lat, const QString &lon, bool doLogin);
    bool Nav4_FAV_Delete(const QString &favName);
    QString Nav4_FAV_GetList(bool namesOnly);
    // The list with names-only off in *list; false when the account could
    // not be asked or its reply holds no favourites list at all, so a failed
    // request is never taken for an account without favourites.
    bool Nav4_FAV_ReadList(QString *list);
    bool Nav4_FAV_Exists(const QString &name);
    QString Nav4_FAV_getHOME();
    QString Nav4_FAV_getWORK();
    bool Nav4_FAV_setHOME(const QString &name, const QString &lat, const QString &lon);
    bool Nav4_FAV_setWORK(const QString &name, const QString &lat, const QString &lon);
    bool Nav4_FAV_deleteHOME();
    bool Nav4_FAV_deleteWORK();

    QString Nav4_GetActiveRoute();
    bool Nav4_SetActiveRoute(const QString &destination, const QString &origin, const QString &waypoints);
    bool Nav4_DeleteActiveRoute();

private:
    QString run(const QStringList &action);
    bool runForSuccess(const QStringList &action);
    bool uploadToCloud(const QString &fileName);
    bool copyToMotorcycleNavigator(const QString &fileName);
    QString itemList(const QString &action, const QString &marker);
    // Deletes the item listed under name with the action; false when the
    // name is not listed.
    bool deleteListed(const QString &list, const QString &name, const QString &action);
    // The reply to the action on the item listed under name; empty when the
    // name is not listed or the reply lacks the success marker.
    QString listedReply(const QString &list, const QString &name, const QString &action);
    // The download's target: the file given, else the staging folder's file
    // of that name; empty when the name may not be a local file name.
    QString targetOf(const QString &name, const QString &targetFile) const;
    QString place(const QString &action);
    bool setPlace(const QString &action, const QString &name, const QString &lat, const QString &lon);
    // The data folder's staging folder "TomTom/", made when missing.
    QString stagingFolder() const;

    FormVexaState &state_;
    Services &services_;
    PortableDevices *wpd_;
    Runner runner_;
    std::function<QDateTime()> clock_;
};

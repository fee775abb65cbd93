#pragma once
// A routing service standing in on the test's own server: it answers a route
// request ".../route/v1/<profile>/lng,lat;lng,lat;..." with one leg from each
// requested point to the next, along the road the test draws for the leg.

#include "TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>

#include <functional>

// The road of a leg from `from` to `to` (x longitude, y latitude), its ends
// included, as [longitude, latitude] pairs.
using RoadOfLeg = std::function<QJsonArray(const QPointF &from, const QPointF &to)>;

inline TestHttpServer::Handler RoutingStandIn(RoadOfLeg road)
{
    return [road = std::move(road)](const TestHttpServer::Request &request) {
        const QStringList ends = request.path.section('/', 4).split(';');
        auto point = [&ends](qsizetype i) {
            return QPointF(ends[i].section(',', 0, 0).toDouble(), ends[i].section(',', 1).toDouble());
        };
        QJsonArray legs;
        for (qsizetype i = 0; i + 1 < ends.size(); ++i) {
            const QJsonObject geometry{{"coordinates", road(point(i), point(i + 1))}};
            legs.append(QJsonObject{{"distance", 5000},
                                    {"duration", 300},
                                    {"steps", QJsonArray{QJsonObject{{"geometry", geometry}}}}});
        }
        const QJsonObject answer{{"code", "Ok"}, {"routes", QJsonArray{QJsonObject{{"legs", legs}}}}};
        return TestHttpServer::Response::ok(QJsonDocument(answer).toJson(), "application/json")
            .header("Access-Control-Allow-Origin", "*");
    };
}

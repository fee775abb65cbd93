#pragma once
// The icons of the point kinds, as the point lists show them.

#include <QIcon>

// The route icon of a base kind: waypoint, visited waypoint, destination,
// visited destination, and the plain waypoint of kind 4; none for others.
QIcon RouteIcon(int kind);

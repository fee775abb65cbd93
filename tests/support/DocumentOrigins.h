#pragma once
// What a document's identity says of the kinds of device a document is
// fetched from: the path there (empty for none) and whether Save writes
// back there.

#include "DocumentIdentity.h"

#include <QString>

inline constexpr DeviceKind kOriginKinds[] = {DeviceKind::Handheld, DeviceKind::Portable,
                                              DeviceKind::PhoneApp, DeviceKind::Network,
                                              DeviceKind::CloudAccount};

inline QString OriginPath(const DocumentIdentity &identity, DeviceKind kind)
{
    const DocumentOriginPlace *place = identity.originOf(kind);
    return place ? place->path : QString();
}

/*
 * Works out a document's file name, format row and device origin from its stored fields on each
 * call, so a changed ending takes effect at once.
 */
#include "DocumentIdentity.h"

#include "FileEnding.h"
#include "FileFormats.h"

const FileFormat *DocumentIdentity::format() const
{
    return FileFormatOf(lowerEnding());
}

QString DocumentIdentity::file() const
{
    return baseName.isEmpty() ? QString() : baseName + FileEnding(ending);
}

const DocumentOriginPlace *DocumentIdentity::originOf(DeviceKind kind) const
{
    for (const DocumentOriginPlace &place : origins) {
        // The pointer aims into origins itself, so it must not be kept across a change to that
        // list.
        if (place.kind == kind)
            return &place;
    }
    return nullptr;
}

bool DocumentIdentity::writesBackTo(DeviceKind kind) const
{
    const DocumentOriginPlace *place = originOf(kind);
    return place && place->writesBack;
}

bool DocumentIdentity::poiByEnding() const
{
    const FileFormat *row = format();
    return row && row->poi;
}

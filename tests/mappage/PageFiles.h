#pragma once
// Where the tests find the built page files and the page sources (paths
// compiled in by tests/mappage/CMakeLists.txt).

#include <QDir>
#include <QString>

#include <ostream>

#include "TestFiles.h"

inline QString ShareFile(const QString &name)
{
    return QDir(VEXA_SHARE_DIR).filePath(name);
}

inline QString PageSource(const QString &name)
{
    return QDir(VEXA_PAGE_SOURCE_DIR).filePath(name);
}

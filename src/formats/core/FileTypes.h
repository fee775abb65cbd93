#pragma once
// The endings the program opens (the format table, FileFormats.h) and the
// check before any reader takes a file.

#include "FileFormats.h"

#include <QString>

// The check before any reader takes a user's or a device's file: it exists,
// is an ordinary file (a FIFO would hold the reading up for ever), is no
// larger than MaxOpenFileBytes (TextFiles.h) and ends where its size says (a
// system file such as /proc/self/pagemap claims no size and reads without
// end). False when it is not, the reason shown in the box File > Open shows.
bool CheckReadableFile(const QString &path);

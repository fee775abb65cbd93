#pragma once
// The code of the further formats: one row for every row of the format
// table (FileFormats.h) whose files are read or written here (`further`),
// found by the same ending. The format's description is its row of the
// format table; its reader and writer are this row, which names the
// functions of the format's own file. FormatsServices::Read and Write, the
// one reader and the one writer on the seam, run them.

#include <QString>

#include <span>

class FormatsServices;
class TFormMaps;
class TListView;
struct FurtherWrite;

struct FurtherFormatCode
{
    const char *ending; // as the format table has it
    // 0 not read, 1 read, 2 a KML web-map link (ServicesFormats::Read).
    int (*read)(FormatsServices &, const QString &file, TListView &L1, TListView &L2,
                TFormMaps *form) = nullptr;
    bool (*write)(FormatsServices &, const QString &file, const FurtherWrite &how) = nullptr;
};

std::span<const FurtherFormatCode> FurtherFormatCodes();

// The code of an ending as the format table has it; nullptr for none.
const FurtherFormatCode *FurtherFormatCodeOf(const QString &ending);

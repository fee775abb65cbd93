#pragma once
// One itinerary output file. It is written under a temporary name in the same
// folder and renamed when complete, so a reader waiting for the file never
// sees part of it and a failed write leaves an existing file as it was.

#include <cstdio>
#include <string>

#include "TPoint.h"

// The output name for list number n (0 when the file gave one list): "n-" in
// front of the file name, and the text after its last "." replaced by "itn".
std::string ItnName(const std::string &gpxPath, int listNumber);

class CItnFile
{
public:
    // Longest output name (in bytes) the converter writes.
    static constexpr size_t kMaxNameLength = 511;

    CItnFile() = default;
    CItnFile(const CItnFile &) = delete;
    CItnFile &operator=(const CItnFile &) = delete;
    // Discards a file that was not closed.
    virtual ~CItnFile();

    // No when the name is too long, names a folder, or the folder takes no new file.
    bool Open(const std::string &name);
    // One line "lon|lat|TT-n|0|" with CR LF; the running number starts at 1.
    void WritePoint(const TPoint &point);
    // Puts the complete file in place of any file of its name; no when that failed.
    bool Close();

private:
    void Discard();

    std::FILE *m_file = nullptr;
    std::string m_name;
    std::string m_temporaryName;
    int m_number = 1;
};

// Text files: encoding detection and the readers of whole texts and lines.
#include "FuzzSupport.h"

#include "TextFiles.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IsUTF8Memory(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = FuzzFile("text.txt", data, size);
    IsUtf8Encoded(path);
    try {
        OpenFileForText(path);
        OpenFileForText3(path, true);
        OpenFileForLines(path);
        OpenFileForBinary(path);
    } catch (const FileError &) {
    }
    // Files named "*.xml" are read by their declared encoding.
    const QString xml = FuzzFile("text.xml", data, size);
    try {
        OpenFileForText4(xml);
    } catch (const FileError &) {
    }
    return 0;
}

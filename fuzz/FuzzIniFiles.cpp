// The private-profile (INI) reader and writer, and the UTF-8 INI family.
// The first line of the input names the section and key to look up; the rest
// is the file.
#include "FuzzSupport.h"

#include "IniFiles.h"
#include "PrivateProfile.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    FuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // Input "A|B\nrest" gives section "A", key "B" and the file "rest". Without a newline, section
    // and key are empty and the whole input is the file.
    const qsizetype end = input.indexOf('\n');
    const QString query = QString::fromUtf8(end < 0 ? QByteArray() : input.left(end));
    const QString section = query.section('|', 0, 0);
    const QString key = query.section('|', 1, 1);
    const QByteArray bytes = end < 0 ? input : input.mid(end + 1);

    const QString ini = FuzzFile("file.ini", bytes);
    platform::GetPrivateProfileString(section, key, "default", ini);
    platform::GetPrivateProfileString(section, key, "default", ini, 3);
    platform::GetPrivateProfileInt(section, key, 7, ini);
    // Only std::range_error is an accepted outcome of this reader; another exception type would
    // leave the function and end the run.
    try {
        GetMyPrivateProfileIntANSI(section, key, 7, ini);
    } catch (const std::range_error &) {
    }
    GetMyPrivateProfileStringANSI(section, key, "default", ini);
    // The writes follow the reads so that the readers above meet the input's bytes unaltered, and
    // the read below meets the file after both writes.
    platform::WritePrivateProfileString(section, key, "value", ini);
    platform::WritePrivateProfileString("New", "Key", "\u00e9\u20ac", ini);
    platform::GetPrivateProfileString(section, key, "default", ini);

    // The same bytes go to a second file, because the writes above may have changed the first.
    const QString utf8 = FuzzFile("file_utf8.ini", bytes);
    GetMyPrivateProfileStringUTF8(section, key, "default", utf8);
    WriteMyPrivateProfileStringUTF8(section, key, "value \u00e9", utf8);
    GetMyPrivateProfileStringUTF8(section, key, "default", utf8);
    return 0;
}

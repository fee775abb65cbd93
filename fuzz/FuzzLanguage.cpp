// The language file: loaded, then texts looked up in it.
#include "FuzzSupport.h"

#include "AppGlobals.h"
#include "Language.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietProcess();
    PadDocCaption = FuzzFolder() + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The file has to be in place before the language is activated, so that each run works on its
    // own bytes; the name is passed on without ".kxl".
    FuzzFile("fuzz.kxl", data, size);
    TaalBestand = "fuzz";
    ActivateLanguage("fuzz");
    GetText("Messages", "HandOverFailed", "default __text_");
    GetText("Strings", "S103", "Garmin device");
    GetText("Language", "Name", "English", false);
    AvailableLanguages();
    return 0;
}

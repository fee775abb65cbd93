/*
 * Resolves the libcurl functions into one table on the first call and hands out that same table
 * afterwards. Loading comes first, global initialisation only if it succeeded, and both outcomes
 * stay in statics, so a failure lasts for the rest of the run and is not tried again.
 */
#include "CurlLibrary.h"

#include "LoadedLibrary.h"

namespace platform {

const CurlLibrary *Curl(QString *error)
{
    static CurlLibrary curl{};
    // The slots point into curl, which must therefore be a static made before this one.
    static const LoadedLibrary library("libcurl.so.4", {
        {FunctionSlot(curl.global_init), "curl_global_init"},
        {FunctionSlot(curl.easy_init), "curl_easy_init"},
        {FunctionSlot(curl.easy_cleanup), "curl_easy_cleanup"},
        {FunctionSlot(curl.easy_setopt), "curl_easy_setopt"},
        {FunctionSlot(curl.easy_perform), "curl_easy_perform"},
        {FunctionSlot(curl.easy_strerror), "curl_easy_strerror"},
        {FunctionSlot(curl.slist_append), "curl_slist_append"},
        {FunctionSlot(curl.slist_free_all), "curl_slist_free_all"},
        {FunctionSlot(curl.mime_init), "curl_mime_init"},
        {FunctionSlot(curl.mime_free), "curl_mime_free"},
        {FunctionSlot(curl.mime_addpart), "curl_mime_addpart"},
        {FunctionSlot(curl.mime_data), "curl_mime_data"},
        {FunctionSlot(curl.mime_filedata), "curl_mime_filedata"},
        {FunctionSlot(curl.mime_type), "curl_mime_type"},
        {FunctionSlot(curl.mime_encoder), "curl_mime_encoder"},
        {FunctionSlot(curl.mime_headers), "curl_mime_headers"},
    });
    // Once per run, before any other call, as libcurl asks (the statics above
    // are made under the compiler's own lock).
    static const bool ready = library.loaded() && curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (ready)
        return &curl;
    // Two failures end here: an empty loader error would explain nothing when only
    // curl_global_init failed, so that case gets its own text.
    if (error)
        *error = library.loaded() ? QStringLiteral("libcurl could not be initialised.") : library.error();
    return nullptr;
}

} // namespace platform

#pragma once
// libcurl, opened the first time a mail is sent: its TLS, LDAP, SSH and
// HTTP/2 libraries then stay out of the program's start.

#include <curl/curl.h>

#include <QString>

namespace platform {

struct CurlLibrary
{
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_mime_init) mime_init;
    decltype(&::curl_mime_free) mime_free;
    decltype(&::curl_mime_addpart) mime_addpart;
    decltype(&::curl_mime_data) mime_data;
    decltype(&::curl_mime_filedata) mime_filedata;
    decltype(&::curl_mime_type) mime_type;
    decltype(&::curl_mime_encoder) mime_encoder;
    decltype(&::curl_mime_headers) mime_headers;
};

// The library, opened and initialised (curl_global_init) on the first call;
// nullptr when it cannot be opened, and then *error says why.
const CurlLibrary *Curl(QString *error = nullptr);

} // namespace platform

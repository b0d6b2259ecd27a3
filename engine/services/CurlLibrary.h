#pragma once
// libcurl, opened when the first transfer starts. Linked in, it and the thirty libraries it pulls in
// (TLS, Kerberos, LDAP, ...) were loaded and bound on every start-up, though most runs fetch nothing.
#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_cleanup) multi_cleanup;

  // Opened and set up once (curl_global_init); null, logged once, when libcurl cannot be opened, lacks
  // a function or fails to set up.
  static const CurlLibrary* get();
};

}  // namespace engine

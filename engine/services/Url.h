#pragma once
// The bits of an address that decide whether we may open or fetch it.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, without brackets or port
};

// nullopt unless the text is scheme://host... with no blanks or control characters.
std::optional<UrlParts> parseUrl(std::string_view url);
bool isLoopbackHost(std::string_view host);
// https anywhere, or http to this machine when `allowLoopbackHttp` is on.
bool isSecureOrLoopback(const UrlParts& url, bool allowLoopbackHttp);

}  // namespace engine

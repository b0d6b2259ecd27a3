/*
 * Cuts a URL down to its scheme and host, then judges from those two alone whether it is https or
 * plain http to this machine. The checks compare with lower-case text, which parseUrl() produces,
 * so text from elsewhere must be lowered first.
 */
#include "engine/services/Url.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}
}  // namespace

std::optional<UrlParts> parseUrl(std::string_view url) {
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
    return std::nullopt;
  const auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  const std::string_view scheme = url.substr(0, sep);
  if (!std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
    return std::nullopt;
  std::string_view authority = url.substr(sep + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // User info ends at the last '@'; its own colon would otherwise be taken for the port's.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host;
  if (!authority.empty() && authority.front() == '[') {
    // An IPv6 address has colons of its own, so the brackets bound it: [::1]:80 gives ::1.
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  if (host.empty()) return std::nullopt;
  return UrlParts{lower(scheme), lower(host)};
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.x.y.z as numbers only, so that a name such as "127.example.com" does not pass.
  return host.starts_with("127.") &&
         std::all_of(host.begin(), host.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
}

bool isSecureOrLoopback(const UrlParts& url, bool allowLoopbackHttp) {
  if (url.scheme == "https") return true;
  return allowLoopbackHttp && url.scheme == "http" && isLoopbackHost(url.host);
}

}  // namespace engine

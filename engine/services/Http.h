#pragma once
// Blocking HTTP(S) GET on libcurl: a time-out for the whole transfer, a cap on the body, a few
// redirects, http and https only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct HttpOptions {
  int timeoutMs = 5000;                  // whole transfer, connection included
  std::size_t maxBytes = 8u << 20;       // a longer body fails the request
  int maxRedirects = 5;
  // Outside addresses only over https (redirects too); plain http only to this machine.
  bool secureOnly = false;
};

struct HttpResponse {
  int status = 0;     // 0 when no answer came
  std::string body;   // raw bytes; text for text answers
  std::string error;  // empty on success
  // A 2xx answer that arrived whole.
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }
};

namespace Http {
HttpResponse get(std::string_view url, int timeoutMs);
HttpResponse get(std::string_view url, const HttpOptions& options = {});
}  // namespace Http

}  // namespace engine

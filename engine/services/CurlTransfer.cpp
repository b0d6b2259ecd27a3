#include "engine/services/CurlTransfer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/Url.h"

namespace engine {
namespace {
constexpr int defaultTimeoutMs = 5000;

// libcurl wants one global set-up before any handle; a function-local static runs it once.
bool curlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}
}  // namespace

CurlTransfer::CurlTransfer(std::string_view url, const HttpOptions& options) : maxBytes_(options.maxBytes) {
  const auto parts = parseUrl(url);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
    response_.error = "only http and https addresses are fetched";
    Log::warning(fmt::format("Http: refused '{}': {}", url, response_.error));
    return;
  }
  if (options.secureOnly && !isSecureOrLoopback(*parts, true)) {
    response_.error = "only https addresses are fetched (http only from this machine)";
    Log::warning(fmt::format("Http: refused '{}': {}", url, response_.error));
    return;
  }
  int timeoutMs = options.timeoutMs;
  if (timeoutMs <= 0) {
    Log::warning(fmt::format("Http: time-out {} ms is not positive; using {} ms", timeoutMs, defaultTimeoutMs));
    timeoutMs = defaultTimeoutMs;
  }
  if (!curlReady() || !(handle_ = curl_easy_init())) {
    response_.error = "libcurl unavailable";
    Log::error("Http: " + response_.error);
    return;
  }
  const std::string address(url);
  curl_easy_setopt(handle_, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, options.secureOnly ? "https" : "http,https");
  curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
  curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
  curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(handle_, CURLOPT_USERAGENT, "offroad/1");
  curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorText_);
  curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onData);
  curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
}

CurlTransfer::~CurlTransfer() {
  if (handle_) curl_easy_cleanup(handle_);
}

std::size_t CurlTransfer::onData(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<CurlTransfer*>(self);
  const std::size_t n = size * count;
  if (t.response_.body.size() + n > t.maxBytes_) {
    t.overCap_ = true;
    return 0;  // makes curl stop with a write error
  }
  t.response_.body.append(data, n);
  return n;
}

void CurlTransfer::finish(CURLcode code) {
  long status = 0;
  curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
  response_.status = static_cast<int>(status);
  if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
    response_.error = fmt::format("body larger than {} bytes", maxBytes_);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response_.error = "timed out";
  } else if (code != CURLE_OK) {
    response_.error = errorText_[0] ? errorText_ : curl_easy_strerror(code);
  } else if (status < 200 || status >= 300) {
    response_.error = fmt::format("status {}", status);
  }
  if (!response_.error.empty()) {
    // A failed or partial body is not handed on as if it were the answer.
    if (code != CURLE_OK) response_.body.clear();
    char* url = nullptr;
    curl_easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &url);
    Log::info(fmt::format("Http: GET {} failed: {}", url ? url : "?", response_.error));
  }
}

}  // namespace engine

/*
 * Prepares one curl easy handle, gathers the body as it arrives and turns curl's result code into
 * an HttpResponse. The constructor vets the address and sets the options; the owner then runs
 * handle() and passes the result to finish(). A refused transfer has a null handle and its error
 * already set. Curl holds pointers to this object and its error buffer, so the object must stay in
 * place while the handle lives.
 */
#include "engine/services/CurlTransfer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/CurlLibrary.h"
#include "engine/services/Url.h"

namespace engine {
namespace {
constexpr int defaultTimeoutMs = 5000;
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
  const CurlLibrary* curl = CurlLibrary::get();
  // Reached only after the address checks, so a refused address never causes libcurl to be loaded.
  if (!curl || !(handle_ = curl->easy_init())) {
    response_.error = "libcurl unavailable";
    Log::error("Http: " + response_.error);
    return;
  }
  const std::string address(url);
  curl->easy_setopt(handle_, CURLOPT_URL, address.c_str());
  curl->easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
  // With secureOnly a redirect may lead only to https, even when the first address was plain http
  // on this machine.
  curl->easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, options.secureOnly ? "https" : "http,https");
  curl->easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  curl->easy_setopt(handle_, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
  curl->easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  // Keeps curl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl->easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
  // Curl can apply this limit early only when the server announces a size; onData enforces it on
  // the bytes that actually arrive.
  curl->easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
  curl->easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");
  curl->easy_setopt(handle_, CURLOPT_USERAGENT, "offroad/1");
  curl->easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorText_);
  curl->easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onData);
  curl->easy_setopt(handle_, CURLOPT_WRITEDATA, this);
}

CurlTransfer::~CurlTransfer() {
  if (handle_) CurlLibrary::get()->easy_cleanup(handle_);
}

std::size_t CurlTransfer::onData(char* data, std::size_t size, std::size_t count, void* self) {
  auto& t = *static_cast<CurlTransfer*>(self);
  const std::size_t n = size * count;
  // A body of exactly maxBytes_ is accepted. With a limit of 100 and 90 bytes held, a block of 10
  // fits and a block of 11 stops the transfer.
  if (t.response_.body.size() + n > t.maxBytes_) {
    t.overCap_ = true;
    return 0;  // makes curl stop with a write error
  }
  t.response_.body.append(data, n);
  return n;
}

void CurlTransfer::finish(CURLcode code) {
  const CurlLibrary* curl = handle_ ? CurlLibrary::get() : nullptr;
  long status = 0;
  if (curl) curl->easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
  response_.status = static_cast<int>(status);
  // Tested first, because a stop from onData reaches here as a general write error that would hide
  // the real reason.
  if (overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
    response_.error = fmt::format("body larger than {} bytes", maxBytes_);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response_.error = "timed out";
  } else if (code != CURLE_OK) {
    response_.error = errorText_[0] ? errorText_ : curl ? curl->easy_strerror(code) : "libcurl unavailable";
  } else if (status < 200 || status >= 300) {
    // The body is kept in this case, as only a curl error clears it below; the text of a 404 page
    // can still be read.
    response_.error = fmt::format("status {}", status);
  }
  if (!response_.error.empty()) {
    // A failed or partial body is not handed on as if it were the answer.
    if (code != CURLE_OK) response_.body.clear();
    char* url = nullptr;
    if (curl) curl->easy_getinfo(handle_, CURLINFO_EFFECTIVE_URL, &url);
    Log::info(fmt::format("Http: GET {} failed: {}", url ? url : "?", response_.error));
  }
}

}  // namespace engine

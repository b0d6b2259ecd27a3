#pragma once
// One configured libcurl easy transfer, shared by the blocking GET and the polled request.
#include <memory>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "engine/services/Http.h"

namespace engine {

class CurlTransfer {
 public:
  // A transfer that is already finished with an error when the address or options are refused.
  CurlTransfer(std::string_view url, const HttpOptions& options);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Null when set-up failed; then response() already holds the error.
  CURL* handle() const { return handle_; }
  // Fills in status and error once curl reports the transfer's end.
  void finish(CURLcode code);
  const HttpResponse& response() const { return response_; }
  HttpResponse takeResponse() { return std::move(response_); }

 private:
  static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self);

  CURL* handle_ = nullptr;
  std::size_t maxBytes_;
  bool overCap_ = false;
  char errorText_[CURL_ERROR_SIZE] = {};
  HttpResponse response_;
};

}  // namespace engine

#pragma once
// A GET that runs alongside the game: start it, then ask isDone() from a routine or each frame.
// Each look moves the transfer on without blocking (a libcurl multi handle), so no thread is used.
#include <memory>
#include <string_view>

#include "engine/services/Http.h"

namespace engine {

class CurlTransfer;

class HttpRequest {
 public:
  static HttpRequest start(std::string_view url, const HttpOptions& options = {.timeoutMs = 30000});
  HttpRequest(HttpRequest&&) noexcept;
  HttpRequest& operator=(HttpRequest&&) noexcept;
  ~HttpRequest();

  // Drives the transfer as far as it can go now; true once it has ended, well or not.
  bool isDone();
  // The answer once done; before that an empty response with the error "not done".
  const HttpResponse& result() const;
  bool succeeded() const { return done_ && result().ok(); }
  // Ends a transfer that is still running (also done by the destructor).
  void cancel();

 private:
  HttpRequest();
  struct Multi;
  std::unique_ptr<CurlTransfer> transfer_;
  std::unique_ptr<Multi> multi_;
  bool done_ = false;
};

}  // namespace engine

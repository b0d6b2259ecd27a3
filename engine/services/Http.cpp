/*
 * Runs a GET to its end on the calling thread through a CurlTransfer, then hands over its
 * response.
 */
#include "engine/services/Http.h"

#include "engine/services/CurlLibrary.h"
#include "engine/services/CurlTransfer.h"

namespace engine {

HttpResponse Http::get(std::string_view url, int timeoutMs) {
  HttpOptions options;
  options.timeoutMs = timeoutMs;
  return get(url, options);
}

HttpResponse Http::get(std::string_view url, const HttpOptions& options) {
  CurlTransfer transfer(url, options);
  // Without a handle nothing is performed, and the transfer's own response is returned.
  if (transfer.handle()) transfer.finish(CurlLibrary::get()->easy_perform(transfer.handle()));
  return transfer.takeResponse();
}

}  // namespace engine

/*
 * Runs one GET in small steps on a libcurl multi handle. start() sets up the transfer and takes
 * the first step, isDone() takes further ones, and the end, a failed start or cancel() sets done_.
 * From then on multi_ is gone and the response is read from transfer_.
 */
#include "engine/services/HttpRequest.h"

#include "engine/services/CurlLibrary.h"
#include "engine/services/CurlTransfer.h"

namespace engine {

// Made only once the transfer has a handle, so libcurl is open.
struct HttpRequest::Multi {
  const CurlLibrary& curl = *CurlLibrary::get();
  CURLM* handle = curl.multi_init();
  // Set only after the handle was added, so the destructor never removes one that was not. Removal
  // comes before the multi handle's cleanup.
  CURL* easy = nullptr;
  ~Multi() {
    if (easy) curl.multi_remove_handle(handle, easy);
    if (handle) curl.multi_cleanup(handle);
  }
};

HttpRequest::HttpRequest() = default;
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;
HttpRequest::~HttpRequest() { cancel(); }

HttpRequest HttpRequest::start(std::string_view url, const HttpOptions& options) {
  HttpRequest r;
  r.transfer_ = std::make_unique<CurlTransfer>(url, options);
  if (!r.transfer_->handle()) {
    r.done_ = true;
    return r;
  }
  r.multi_ = std::make_unique<Multi>();
  if (!r.multi_->handle || r.multi_->curl.multi_add_handle(r.multi_->handle, r.transfer_->handle()) != CURLM_OK) {
    r.transfer_->finish(CURLE_FAILED_INIT);
    r.multi_.reset();
    r.done_ = true;
    return r;
  }
  r.multi_->easy = r.transfer_->handle();
  r.isDone();  // starts the connection at once
  return r;
}

bool HttpRequest::isDone() {
  // With no multi handle there is nothing left to drive, so this counts as done.
  if (done_ || !multi_) return done_ = true;
  int running = 0;
  multi_->curl.multi_perform(multi_->handle, &running);
  int left = 0;
  while (CURLMsg* msg = multi_->curl.multi_info_read(multi_->handle, &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == multi_->easy) {
      // msg belongs to the multi handle, so its result is read before the reset, and the loop must
      // stop after it.
      transfer_->finish(msg->data.result);
      multi_.reset();
      done_ = true;
      break;
    }
  }
  return done_;
}

const HttpResponse& HttpRequest::result() const {
  static const HttpResponse notDone{0, {}, "not done"};
  return done_ && transfer_ ? transfer_->response() : notDone;
}

void HttpRequest::cancel() {
  // The easy handle is detached before the transfer is finished. A request already done keeps its
  // response.
  multi_.reset();
  if (transfer_ && !done_) {
    done_ = true;
    transfer_->finish(CURLE_ABORTED_BY_CALLBACK);
  }
}

}  // namespace engine

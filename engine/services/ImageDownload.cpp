/*
 * Joins an HTTP request to the image decoder. isDone() drives the request and, on the first call
 * that finds it ended, leaves either a texture or an error text.
 */
#include "engine/services/ImageDownload.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

ImageDownload::ImageDownload(HttpRequest request, ImageLimits limits)
    : request_(std::move(request)), limits_(limits) {}

ImageDownload ImageDownload::start(std::string_view url, const ImageLimits& limits, int timeoutMs) {
  HttpOptions options;
  options.timeoutMs = timeoutMs;
  // The transfer stops at the same size the decoder would refuse.
  options.maxBytes = limits.maxBytes;
  options.secureOnly = true;
  return ImageDownload(HttpRequest::start(url, options), limits);
}

bool ImageDownload::isDone() {
  // Keeps the body from being decoded again on later calls.
  if (done_) return true;
  if (!request_.isDone()) return false;
  done_ = true;
  const HttpResponse& r = request_.result();
  if (!r.ok()) {
    // A whole answer with a bad status has no error text, so a 404 becomes "status 404".
    error_ = r.error.empty() ? fmt::format("status {}", r.status) : r.error;
    return true;
  }
  DecodedImage image = decodeImage(r.bytes(), limits_);
  if (!image.ok()) {
    error_ = image.error;
    Log::info("Image download: " + error_);
    return true;
  }
  auto tex = std::make_shared<Texture>(image.width, image.height, TextureFormat::RGBA8);
  tex->setRawPixels(image.rgba);
  tex->wrap = WrapMode::Clamp;
  texture_ = std::move(tex);
  return true;
}

}  // namespace engine

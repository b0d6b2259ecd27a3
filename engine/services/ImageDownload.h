#pragma once
// An image fetched alongside the game and decoded into a texture: start it, then ask isDone()
// from a routine. Each look moves the transfer on without blocking.
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/HttpRequest.h"
#include "engine/services/ImageDecode.h"

namespace engine {

class Texture;

class ImageDownload {
 public:
  // Only https addresses, or http to this machine; anything else ends at once as a failure.
  static ImageDownload start(std::string_view url, const ImageLimits& limits = {}, int timeoutMs = 30000);

  // True once the transfer has ended and, if it brought bytes, they have been decoded.
  bool isDone();
  bool succeeded() const { return static_cast<bool>(texture_); }
  // The decoded picture on success; it outlives the download.
  std::shared_ptr<Texture> texture() const { return texture_; }
  // Why it failed; empty while running or on success.
  const std::string& error() const { return error_; }

 private:
  ImageDownload(HttpRequest request, ImageLimits limits);

  HttpRequest request_;
  ImageLimits limits_;
  bool done_ = false;
  std::shared_ptr<Texture> texture_;
  std::string error_;
};

}  // namespace engine

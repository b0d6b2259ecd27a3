/*
 * Packs text into one zlib stream and unpacks it again, all in memory. Unpacking goes through a
 * fixed chunk so that the size limit is checked as the output grows, and it gives a result only if
 * the stream ends exactly where the input does.
 */
#include "engine/services/Compression.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <zlib.h>

#include "engine/core/Log.h"

namespace engine {

std::vector<std::uint8_t> Compression::compress(std::string_view text, int level) {
  if (level < 0 || level > 9) {
    Log::warning(fmt::format("Compression: level {} out of 0..9; clamped", level));
    level = std::clamp(level, 0, 9);
  }
  if (text.size() > std::numeric_limits<uLong>::max() / 2) {
    Log::error("Compression: text too large");
    return {};
  }
  // compressBound gives the worst-case size for the buffer. compress2 then overwrites size with
  // the length really written, and the resize below trims to it.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::vector<std::uint8_t> out(size);
  const int rc = compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                           static_cast<uLong>(text.size()), level);
  if (rc != Z_OK) {
    Log::error(fmt::format("Compression: deflate failed ({})", rc));
    return {};
  }
  out.resize(size);
  return out;
}

std::optional<std::string> Compression::decompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    Log::error("Compression: inflate could not start");
    return std::nullopt;
  }
  std::string out;
  unsigned char chunk[16384];
  zs.next_in = const_cast<Bytef*>(bytes.data());
  zs.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max()));
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    // Empty input leaves the loop here, because inflate cannot progress and returns an error.
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - zs.avail_out);
    if (out.size() > maxBytes) {
      // Any code other than Z_OK or Z_STREAM_END would do here; the message below looks at the
      // output size instead.
      rc = Z_MEM_ERROR;
      break;
    }
    // No progress with input left over means the stream is cut short.
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      rc = Z_BUF_ERROR;
      break;
    }
  }
  const bool trailing = rc == Z_STREAM_END && zs.total_in != bytes.size();
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || trailing) {
    Log::warning(fmt::format("Compression: not a whole zlib stream ({})",
                             out.size() > maxBytes ? "too large" : trailing ? "trailing bytes" : "corrupt or cut"));
    return std::nullopt;
  }
  return out;
}

}  // namespace engine

#pragma once
// zlib-format compression of text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Compression {

// Level 0..9 (out-of-range levels are logged and clamped); 9 is the best compression.
std::vector<std::uint8_t> compress(std::string_view text, int level = 9);
// nullopt (logged) when the bytes are not a whole zlib stream or would inflate beyond maxBytes.
std::optional<std::string> decompress(std::span<const std::uint8_t> bytes, std::size_t maxBytes = 64u << 20);

}  // namespace engine::Compression

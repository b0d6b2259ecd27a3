#pragma once
// Text files in the data dir. Names are relative to it; absolute names, "..", and anything that
// would resolve outside the data dir are refused with a logged warning.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Files {

// The full path for a name inside the data dir, or nullopt when the name is refused.
std::optional<std::filesystem::path> resolve(std::string_view name);

// Creates or replaces the file (and its folders) with exactly `text`; with `flushToDisk`, returns only
// once the bytes are on the storage device.
bool writeText(std::string_view name, std::string_view text, bool flushToDisk = false);
std::optional<std::string> readText(std::string_view name);
// False when there was nothing to delete or the name is refused.
bool remove(std::string_view name);
bool exists(std::string_view name);

}  // namespace engine::Files

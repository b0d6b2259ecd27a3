/*
 * Reads, writes, checks and deletes files by names relative to the engine's data dir. The public
 * operations all pass their name through resolve() first and work on the full path it returns; a
 * refused name ends the call as false or nullopt. The data dir is asked for anew each time, so an
 * engine must be current.
 */
#include "engine/services/Files.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
void refuse(std::string_view name, std::string_view why) {
  Log::warning(fmt::format("Files: '{}' refused: {}", name, why));
}

// True when `p` lies below `root`, both already normalised.
bool isBelow(const fs::path& root, const fs::path& p) {
  // Compares whole path parts, not text: with root /data, /data/save.txt is below it, while
  // /database/x and /data itself are not.
  auto r = root.begin(), q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (r->empty()) continue;  // the trailing separator of a folder path
    if (q == p.end() || *r != *q) return false;
  }
  return q != p.end();
}
}  // namespace

std::optional<fs::path> Files::resolve(std::string_view name) {
  if (!Engine::hasCurrent()) {
    refuse(name, "no engine, so no data dir");
    return std::nullopt;
  }
  if (name.empty()) {
    refuse(name, "empty name");
    return std::nullopt;
  }
  // C calls such as fopen stop at a NUL, so the file opened would differ from the name checked
  // here.
  if (name.find('\0') != std::string_view::npos) {
    refuse("<with NUL>", "NUL in name");
    return std::nullopt;
  }
  const fs::path rel(name);
  if (rel.is_absolute() || rel.has_root_path()) {
    refuse(name, "absolute path");
    return std::nullopt;
  }
  // Only a whole part counts: "a..b" passes, while "a/../b" is refused even though it would stay
  // inside.
  for (const auto& part : rel)
    if (part == "..") {
      refuse(name, "'..' in path");
      return std::nullopt;
    }
  std::error_code ec;
  // weakly_canonical also takes paths whose tail does not exist yet, which writeText needs for new
  // files.
  const fs::path root = fs::weakly_canonical(Engine::current().dataDir(), ec);
  if (ec || root.empty()) {
    refuse(name, "data dir unavailable");
    return std::nullopt;
  }
  // Symbolic links inside the data dir must not lead out of it either.
  const fs::path full = fs::weakly_canonical(root / rel, ec);
  if (ec || !isBelow(root, full)) {
    refuse(name, "outside the data dir");
    return std::nullopt;
  }
  return full;
}

bool Files::writeText(std::string_view name, std::string_view text, bool flushToDisk) {
  const auto path = resolve(name);
  if (!path) return false;
  std::error_code ec;
  // The error is not looked at: without the folder, fopen fails and that is reported.
  fs::create_directories(path->parent_path(), ec);
  std::FILE* out = std::fopen(path->c_str(), "wb");
  bool ok = out != nullptr;
  if (out) {
    ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Later steps run even after a failure, so the file gets closed, and "&& ok" keeps the earlier
    // failure. fflush must precede fsync, which sees only what has left stdio's buffer.
    ok = std::fflush(out) == 0 && ok;
    if (flushToDisk) ok = ::fsync(::fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
  }
  if (!ok) {
    Log::warning(fmt::format("Files: could not write '{}'", name));
    return false;
  }
  return true;
}

std::optional<std::string> Files::readText(std::string_view name) {
  const auto path = resolve(name);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(*path, ec)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // An empty file gives an empty string, not nullopt.
  ss << in.rdbuf();
  return std::move(ss).str();
}

bool Files::remove(std::string_view name) {
  const auto path = resolve(name);
  if (!path) return false;
  std::error_code ec;
  // fs::remove would delete an empty folder, so folders are turned away first.
  if (fs::is_directory(*path, ec)) {
    refuse(name, "a folder, not a file");
    return false;
  }
  return fs::remove(*path, ec);
}

bool Files::exists(std::string_view name) {
  const auto path = resolve(name);
  std::error_code ec;
  // True for a folder as well as a file.
  return path && fs::exists(*path, ec);
}

}  // namespace engine

/*
 * Keeps a sorted registry from path to shared template data. Loading hands out a Template that
 * shares the registered data, so a pose set through one handle is seen by the others. Clearing or
 * replacing an entry leaves handles already given out valid.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<TemplateData>, std::less<>>& registry() {
  static std::map<std::string, std::shared_ptr<TemplateData>, std::less<>> r;
  return r;
}
std::string lastPart(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

const std::string& Template::path() const {
  // The result is a reference, so the fallback string must outlive the call.
  static const std::string empty;
  return d_ ? d_->path : empty;
}
const std::string& Template::name() const {
  static const std::string empty;
  return d_ ? d_->name : empty;
}

void Resources::registerTemplate(std::string path, TemplateBuilder builder) {
  auto d = std::make_shared<TemplateData>();
  d->name = lastPart(path);
  d->path = path;
  d->build = std::move(builder);
  // path is moved only now, after the name and the stored path were taken from it. Registering the
  // same path again replaces the entry.
  registry()[std::move(path)] = std::move(d);
}

Template Resources::load(std::string_view path) {
  auto it = registry().find(path);
  if (it == registry().end()) {
    Log::warning("Resource not found: " + std::string(path));
    return {};
  }
  return Template(it->second);
}

bool Resources::exists(std::string_view path) { return registry().find(path) != registry().end(); }

std::vector<std::string> Resources::pathsStartingWith(std::string_view prefix) {
  std::vector<std::string> paths;
  // Paths sharing a prefix are adjacent in the sorted map, so the walk starts at the first
  // candidate and stops at the first mismatch.
  for (auto it = registry().lower_bound(prefix); it != registry().end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    paths.push_back(it->first);
  return paths;
}

void Resources::clear() { registry().clear(); }

Template makeTemplate(std::string name, TemplateBuilder builder) {
  auto d = std::make_shared<TemplateData>();
  d->name = name;
  // With no registry path to use, the name serves as the path too.
  d->path = std::move(name);
  d->build = std::move(builder);
  return Template(std::move(d));
}

}  // namespace engine

#include "engine/render/Overlay.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine::Overlay {
namespace {
struct Provider {
  int token;
  int order;
  std::function<void(std::vector<OverlayQuad>&)> fn;
};
// The overlay is one per process, like the screen it draws on.
std::vector<Provider>& providers() {
  static std::vector<Provider> list;
  return list;
}
int lastToken = 0;
}  // namespace

int addProvider(std::function<void(std::vector<OverlayQuad>&)> provider, int order) {
  if (!provider) {
    Log::warning("Overlay: ignoring an empty provider");
    return 0;
  }
  auto& list = providers();
  const int token = ++lastToken;
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const Provider& p) { return o < p.order; });
  list.insert(at, Provider{token, order, std::move(provider)});
  return token;
}

void removeProvider(int token) {
  std::erase_if(providers(), [token](const Provider& p) { return p.token == token; });
}

void collect(std::vector<OverlayQuad>& out) {
  // A provider may add or remove providers while it runs; walk a copy.
  auto list = providers();
  for (auto& p : list) {
    try {
      p.fn(out);
    } catch (const std::exception& e) {
      Log::error(std::string("Overlay: provider failed: ") + e.what());
    }
  }
}

}  // namespace engine::Overlay

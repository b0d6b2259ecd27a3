#include "engine/render/GlContext.h"

namespace engine::gl {
namespace {
// The renderer runs on the main thread only; these are its context bookkeeping.
std::uint32_t current = 0;
std::uint32_t last = 0;
}  // namespace

std::uint32_t contextId() { return current; }
void setContextId(std::uint32_t id) { current = id; }
std::uint32_t nextContextId() { return ++last; }

}  // namespace engine::gl

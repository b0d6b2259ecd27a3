/*
 * Numbers objects in construction order from a shared counter that starts at 1.
 */
#include "engine/core/Ref.h"

namespace engine {
namespace {
std::uint64_t g_nextId = 1;
}
Object::Object() : id_(g_nextId++) {}
}  // namespace engine

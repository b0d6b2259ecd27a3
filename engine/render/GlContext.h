#pragma once
// Whether a GL context is current, and which one. GPU objects remember the context they were made in
// so that a texture or mesh outliving its context never frees a name in the wrong one.
#include <cstdint>

namespace engine::gl {

// 0 when no context is current.
std::uint32_t contextId();
void setContextId(std::uint32_t id);
std::uint32_t nextContextId();
inline bool hasContext() { return contextId() != 0; }

}  // namespace engine::gl

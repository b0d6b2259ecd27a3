#include <epoxy/gl.h>

#include "engine/render/GlContext.h"
#include "engine/render/Mesh.h"

namespace engine {

Mesh::~Mesh() {
  if (gpu_.context && gpu_.context == gl::contextId()) {
    glDeleteVertexArrays(1, &gpu_.vao);
    glDeleteBuffers(1, &gpu_.vbo);
    glDeleteBuffers(1, &gpu_.ibo);
  }
}

}  // namespace engine

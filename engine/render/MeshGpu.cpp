/*
 * Mirrors a CPU mesh into GL buffers and feeds matrices for instanced drawing. bindMesh compares
 * the context and version recorded in the mesh's Gpu with the current ones, makes new GL names or
 * uploads when they differ, and leaves the vertex array bound. setInstanceMatrices then fills in
 * the instance attributes of that bound array, so it has to come after bindMesh.
 */
#include "engine/render/MeshGpu.h"

#include <cmath>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {

// GL names mean something only in the context that made them. When another context is current, the
// same numbers may belong to other objects, so nothing is deleted.
Mesh::~Mesh() {
  if (gpu_.context && gpu_.context == gl::contextId()) {
    glDeleteVertexArrays(1, &gpu_.vao);
    glDeleteBuffers(1, &gpu_.vbo);
    glDeleteBuffers(1, &gpu_.ibo);
  }
}

namespace gpu {
namespace {
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Vec4 color;
};

// An attribute array whose length differs from the positions' is passed over whole: normals become
// +y, uvs zero and colours white.
void upload(const Mesh& m, Mesh::Gpu& g) {
  const std::size_t n = m.positions.size();
  std::vector<Vertex> v(n);
  const bool hasNormals = m.normals.size() == n, hasUvs = m.uvs.size() == n, hasColors = m.colors.size() == n;
  bool bad = false;
  // One bad component replaces the whole value: a position of (1, NaN, 2) becomes (0, 0, 0).
  auto clean = [&bad](auto value, auto fallback) {
    for (int k = 0; k < value.length(); ++k)
      if (!std::isfinite(value[k])) {
        bad = true;
        return fallback;
      }
    return value;
  };
  for (std::size_t i = 0; i < n; ++i)
    v[i] = {clean(m.positions[i], Vec3(0)), hasNormals ? clean(m.normals[i], Vec3(0, 1, 0)) : Vec3(0, 1, 0),
            hasUvs ? clean(m.uvs[i], Vec2(0)) : Vec2(0), hasColors ? clean(m.colors[i], Vec4(1)) : Vec4(1)};
  if (bad) Log::warning("Mesh: non-finite vertex data replaced before upload");
  // Indices past the vertices would read outside the buffer; draw none of them.
  std::vector<std::uint32_t> idx;
  idx.reserve(m.indices.size());
  // A triangle goes whole if one index is bad, and a leftover of one or two indices is ignored: 7
  // indices give at most 2 triangles.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
    if (m.indices[i] < n && m.indices[i + 1] < n && m.indices[i + 2] < n)
      idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must already be bound here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  // Attributes 4 to 7 hold a matrix's four columns and step once per instance; setInstanceMatrices
  // points them at data.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribDivisor(4 + i, 1);
  }
  g.indexCount = static_cast<std::uint32_t>(idx.size());
  g.version = m.version();
}
}  // namespace

bool bindMesh(const Mesh& m) {
  Mesh::Gpu& g = m.gpu();
  if (g.context != gl::contextId()) {
    // The reset also puts the version back to ~0, which makes the check below upload.
    g = Mesh::Gpu{};  // made in a context that is gone
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    g.context = gl::contextId();
  }
  if (g.version != m.version())
    upload(m, g);
  else
    glBindVertexArray(g.vao);
  return g.indexCount > 0;
}

// Column i starts 16 * i bytes in: with byteOffset 128, the third matrix, the columns start at
// 128, 144, 160 and 176.
void setInstanceMatrices(unsigned buffer, std::size_t byteOffset) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(byteOffset + i * sizeof(Vec4)));
}

}  // namespace gpu
}  // namespace engine

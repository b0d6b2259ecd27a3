#pragma once
// A linked GLSL program with cached uniform locations. Made and used only while a context exists.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links; false (with the driver's message logged) on failure.
  bool build(std::string_view name, std::string_view vertex, std::string_view fragment);
  bool valid() const { return program_ != 0; }
  void use() const;

  void set(const char* uniform, int v);
  void set(const char* uniform, float v);
  void set(const char* uniform, Vec2 v);
  void set(const char* uniform, Vec3 v);
  void set(const char* uniform, Vec4 v);
  void set(const char* uniform, const Mat4& m);

 private:
  int location(const char* uniform);
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine

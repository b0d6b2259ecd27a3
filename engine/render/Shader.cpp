/*
 * Compiles a vertex and a fragment shader, links them into a program and sets its uniforms by
 * name. build() has to succeed first, and use() must come before set(), because glUniform calls
 * write to the program currently bound. Locations are looked up once per name and kept until the
 * next successful build.
 */
#include "engine/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
unsigned compile(GLenum type, std::string_view name, std::string_view source) {
  const GLuint s = glCreateShader(type);
  const char* text = source.data();
  const GLint len = static_cast<GLint>(source.size());
  // The length is passed because a string_view need not be null-terminated.
  glShaderSource(s, 1, &text, &len);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char msg[2048] = {};
    glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
    Log::error("Shader " + std::string(name) + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " failed to compile: " + msg);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::build(std::string_view name, std::string_view vertex, std::string_view fragment) {
  const unsigned vs = compile(GL_VERTEX_SHADER, name, vertex);
  const unsigned fs = vs ? compile(GL_FRAGMENT_SHADER, name, fragment) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only flagged for deletion here; GL frees them once the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char msg[2048] = {};
    glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
    Log::error("Shader " + std::string(name) + " failed to link: " + msg);
    glDeleteProgram(p);
    return false;
  }
  // Reached only after a good link, so a failed build leaves the current program and its cached
  // locations as they were.
  program_ = p;
  locations_.clear();
  return true;
}

void Shader::use() const { glUseProgram(program_); }

int Shader::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A name the program doesn't use gives -1, which is cached too; glUniform calls ignore that
  // location without an error.
  const int loc = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

void Shader::set(const char* u, int v) { glUniform1i(location(u), v); }
void Shader::set(const char* u, float v) { glUniform1f(location(u), v); }
void Shader::set(const char* u, Vec2 v) { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void Shader::set(const char* u, Vec3 v) { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void Shader::set(const char* u, Vec4 v) { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void Shader::set(const char* u, const Mat4& m) { glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace engine

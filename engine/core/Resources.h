#pragma once
// Templates: object trees registered by path and instanced at run time.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// Builds the children and components of a freshly made root object.
using TemplateBuilder = std::function<void(GameObject& root)>;

struct TemplateData {
  std::string path;
  std::string name;  // the root's name
  TemplateBuilder build;
  // The template's own root pose; instancing without a pose uses it.
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
};

class Template {
 public:
  Template() = default;
  explicit Template(std::shared_ptr<TemplateData> d) : d_(std::move(d)) {}
  explicit operator bool() const { return static_cast<bool>(d_); }
  const std::string& path() const;
  const std::string& name() const;
  Vec3 position() const { return d_ ? d_->position : Vec3(0.0f); }
  Quat rotation() const { return d_ ? d_->rotation : Quat(1, 0, 0, 0); }
  void setPosition(Vec3 p) {
    if (d_) d_->position = p;
  }
  void setRotation(const Quat& q) {
    if (d_) d_->rotation = q;
  }
  const TemplateData* data() const { return d_.get(); }

 private:
  std::shared_ptr<TemplateData> d_;
};

namespace Resources {
void registerTemplate(std::string path, TemplateBuilder builder);
// An empty template (and a logged warning) when nothing is registered at that path.
Template load(std::string_view path);
bool exists(std::string_view path);
// The registered paths that begin with `prefix`, in order.
std::vector<std::string> pathsStartingWith(std::string_view prefix);
void clear();
}  // namespace Resources

// Builds a template that is not registered anywhere (scene-set templates).
Template makeTemplate(std::string name, TemplateBuilder builder);

}  // namespace engine

#pragma once
#include "engine/core/Math.h"

namespace engine {

// Anything with a colour that animations may drive (UI images and texts, materials).
class Tintable {
 public:
  virtual ~Tintable() = default;
  virtual Vec4 tint() const = 0;
  virtual void setTint(Vec4 rgba) = 0;
};

}  // namespace engine

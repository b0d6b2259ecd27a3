#pragma once
// How the brain goes from one virtual camera to the next.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class BlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 2.0f;  // seconds

  bool isCut() const { return style == BlendStyle::Cut || !(time > 0.0f); }
  // Weight of the incoming camera at progress t (0..1).
  float weight(float t) const;
};

// A blend for one pair of cameras, named by their objects; kAnyCamera matches every camera.
struct CustomBlend {
  static constexpr std::string_view kAnyCamera = "**ANY CAMERA**";
  std::string from;
  std::string to;
  BlendDefinition blend;
};

// The first exact pair, else a pair with one side any camera, else the default.
BlendDefinition findBlend(const std::vector<CustomBlend>& custom, std::string_view from, std::string_view to,
                          const BlendDefinition& fallback);

}  // namespace engine

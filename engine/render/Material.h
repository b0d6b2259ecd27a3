#pragma once
// Surface settings: a shader kind, a blend mode, colours, floats and textures by property name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Tintable.h"

namespace engine {

class Texture;
class RenderTexture;

enum class BlendMode { Opaque, Alpha, Additive };
// Lit: sun, shadows and fog. Unlit: colour x texture. Particle: unlit vertex-coloured billboards.
// Blit: full-screen copy tinted by "_Color". Blur: a 3x3 Gaussian "_Radius" texels wide, tinted.
// Bloom: the bright pass, "_Threshold" and "_Intensity".
enum class ShaderKind { Lit, Unlit, Particle, Blit, Blur, Bloom };
// Where lit and unlit surfaces read "_MainTex": the mesh's uvs, or world positions so that pieces laid
// side by side continue one texture across their joins. World mappings scale by "_MainTex"'s scale in
// repeats per metre. WorldTop projects from above; WorldBox from whichever axis a face turns to.
enum class TextureMapping { MeshUV, WorldTop, WorldBox };

class Material : public Tintable {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, Vec4 color = Vec4(1.0f));
  Material(const Material&) = default;  // per-instance copies
  Material& operator=(const Material&) = default;

  std::string name = "Material";
  ShaderKind shader;
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  int renderQueue = 0;  // within a blend group, lower draws first
  TextureMapping mapping = TextureMapping::MeshUV;
  // Pulls the surface towards the camera in depth by this many depth units, so a decal laid on
  // another surface wins without being lifted off it.
  float depthOffset = 0.0f;
  // Lit surfaces also read "_DetailTex" (a grey texture, 0.5 neutral) projected from above at
  // "_DetailScale" repeats per metre and "_DetailStrength", and shine with "_Specular" (0..1) at
  // "_Shininess"; both only at quality levels with surface detail.

  // "_Color".
  Vec4 color() const { return getColor("_Color"); }
  void setColor(Vec4 c) { setColor("_Color", c); }
  Vec4 getColor(std::string_view property) const;
  void setColor(std::string_view property, Vec4 c);
  bool hasColor(std::string_view property) const;

  float getFloat(std::string_view property, float fallback = 0.0f) const;
  void setFloat(std::string_view property, float v);

  // "_MainTex".
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
  std::shared_ptr<Texture> getTexture(std::string_view property) const;
  void setTexture(std::string_view property, std::shared_ptr<Texture> t);
  // A render target as a texture (read through its colour attachment).
  std::shared_ptr<RenderTexture> getRenderTexture(std::string_view property) const;
  void setTexture(std::string_view property, std::shared_ptr<RenderTexture> t);

  Vec2 textureOffset(std::string_view property = "_MainTex") const;
  void setTextureOffset(std::string_view property, Vec2 offset);
  void setTextureOffset(Vec2 offset) { setTextureOffset("_MainTex", offset); }
  Vec2 textureScale(std::string_view property = "_MainTex") const;
  void setTextureScale(std::string_view property, Vec2 scale);

  // Every colour and float that both materials hold, blended from `from` to `to` at t (clamped to 0..1).
  void lerp(const Material& from, const Material& to, float t);

  Vec4 tint() const override { return color(); }
  void setTint(Vec4 rgba) override { setColor(rgba); }

 private:
  struct TextureSlot {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<RenderTexture> target;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
  };
  TextureSlot& slot(std::string_view property);
  const TextureSlot* findSlot(std::string_view property) const;

  std::map<std::string, Vec4, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine

/*
 * Turns short calls into engine objects for scenes, templates and tracks. Objects start at node(),
 * which creates and places them; visual() adds a renderer to a node, and box() adds a collider to
 * a visual. The functions that make objects return a reference, so a caller can go on to add
 * components or children. Of the material makers, just lit() shares what it returns.
 */
#include "content/build/Builder.h"

#include <map>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content {

GameObject& node(std::string name, Transform* parent, Vec3 localPosition, Quat localRotation) {
  GameObject& o = createObject(std::move(name), parent);
  o.transform().setLocalPosition(localPosition);
  o.transform().setLocalRotation(localRotation);
  return o;
}

GameObject& node(std::string name, GameObject& parent, Vec3 localPosition, Quat localRotation) {
  return node(std::move(name), &parent.transform(), localPosition, localRotation);
}

namespace {
// Orders colours by the first component that differs, which lets a Vec4 be a map key. Equal
// colours compare false both ways and so share one entry.
struct ColorLess {
  bool operator()(const Vec4& a, const Vec4& b) const {
    for (int i = 0; i < 4; ++i)
      if (a[i] != b[i]) return a[i] < b[i];
    return false;
  }
};
}  // namespace

// The cache matches exact float values and lasts as long as the process. Changing a returned
// material changes every object of that colour; take one from unlit() or surface() to alter it
// alone.
std::shared_ptr<Material> lit(Vec4 color) {
  static std::map<Vec4, std::shared_ptr<Material>, ColorLess> cache;
  auto& m = cache[color];
  if (!m) m = std::make_shared<Material>(ShaderKind::Lit, color);
  return m;
}

std::shared_ptr<Material> unlit(Vec4 color, BlendMode blend) {
  auto m = std::make_shared<Material>(ShaderKind::Unlit, color);
  m->blend = blend;
  return m;
}

std::shared_ptr<Material> surface(const char* texture, TextureMapping mapping, float scale, Vec4 tint) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, tint);
  m->name = texture;
  m->setMainTexture(Textures::load(texture));
  m->mapping = mapping;
  m->setTextureScale("_MainTex", Vec2(scale));
  return m;
}

GameObject& visual(std::string name, GameObject& parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                   Vec3 localPosition, Quat localRotation, Vec3 scale) {
  GameObject& o = node(std::move(name), parent, localPosition, localRotation);
  o.transform().setLocalScale(scale);
  o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return o;
}

GameObject& visualPieces(std::string name, GameObject& parent, const Mesh& mesh, std::shared_ptr<Material> material,
                         float cell) {
  GameObject& o = node(std::move(name), parent);
  // Each piece sits at the node's origin, relying on split() to keep the whole mesh's coordinates.
  for (auto& piece : mesh.split(cell)) visual("Section", o, std::move(piece), material);
  return o;
}

GameObject& box(std::string name, GameObject& parent, Vec3 localPosition, Vec3 size, Vec4 color, Solid solid,
                Quat localRotation) {
  return box(std::move(name), parent, localPosition, size, lit(color), solid, localRotation);
}

GameObject& box(std::string name, GameObject& parent, Vec3 localPosition, Vec3 size, std::shared_ptr<Material> material,
                Solid solid, Quat localRotation) {
  // One unit cube serves every box, and the object's scale gives the size. The collider is left at
  // 1 because that scale stretches it too: a size of (4, 1, 10) applied to both would give 16 by 1
  // by 100.
  static auto unit = Mesh::box(Vec3(1.0f));
  GameObject& o = visual(std::move(name), parent, unit, std::move(material), localPosition, localRotation, size);
  if (solid != Solid::None) {
    auto* c = o.addComponent<BoxCollider>();
    c->setSize(Vec3(1.0f));
    c->setTrigger(solid == Solid::Trigger);
  }
  return o;
}

GameObject& solidBox(std::string name, GameObject& parent, Vec3 localPosition, Vec3 size, Quat localRotation) {
  GameObject& o = node(std::move(name), parent, localPosition, localRotation);
  o.transform().setLocalScale(size);
  o.addComponent<BoxCollider>()->setSize(Vec3(1.0f));
  return o;
}

// Here the size goes to the collider and the object's scale is left alone, so children of a
// trigger are not stretched as those of box() or solidBox() are.
GameObject& triggerBox(std::string name, GameObject& parent, Vec3 localPosition, Vec3 size, Quat localRotation) {
  GameObject& o = node(std::move(name), parent, localPosition, localRotation);
  auto* c = o.addComponent<BoxCollider>();
  c->setSize(size);
  c->setTrigger(true);
  return o;
}

// Channels run 0 .. 255 but alpha 0 .. 1: rgb(51, 0, 255) gives (0.2, 0, 1, 1). Nothing is
// clamped.
Vec4 rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

GameObject& menuCamera(Vec4 background) {
  GameObject& cam = node("Main Camera");
  cam.tag = "MainCamera";
  auto* c = cam.addComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->backgroundColor = background;
  return cam;
}

}  // namespace content

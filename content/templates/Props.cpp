#include "content/templates/Props.h"

#include "common/Tags.h"
#include "content/build/Builder.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "race/zones/BreakModelsActive.h"

using namespace engine;

namespace content::props {
namespace {

struct Look {
  const char* path;
  Vec3 size;     // of the whole prop
  Vec4 colour, trim;
  int nx, ny, nz;  // the pieces it breaks into along x, y and z
};

const Look& lookOf(PropKind kind) {
  static const Look looks[] = {
      {"Props/Crate", {1.4f, 1.4f, 1.4f}, rgb(170, 120, 60), rgb(110, 75, 40), 2, 2, 2},
      {"Props/Barrel", {1.0f, 1.5f, 1.0f}, rgb(200, 60, 40), rgb(60, 60, 70), 2, 3, 2},
      // A length of fence along the road.
      {"Props/Fence", {0.3f, 1.2f, 3.6f}, rgb(190, 170, 130), rgb(120, 90, 60), 1, 2, 4},
  };
  return looks[static_cast<int>(kind)];
}

// The prop's root is a light body that drifts no further once it has broken: no gravity and heavy
// drag, so a hit shoves it rather than stopping the truck, and its pieces are left where it broke.
void build(GameObject& root, const Look& look) {
  root.tag = tags::Destructible;
  auto* body = root.addComponent<Rigidbody>();
  body->setMass(40.0f);
  body->setUseGravity(false);
  body->setDrag(40.0f);
  body->setAngularDrag(40.0f);
  auto* shape = root.addComponent<BoxCollider>();
  shape->setSize(look.size);
  shape->setCentre({0, look.size.y * 0.5f, 0});
  auto* breaker = root.addComponent<BreakModelsActive>();

  GameObject& intact = node("Intact", root);
  box("Body", intact, {0, look.size.y * 0.5f, 0}, look.size, look.colour, Solid::None);
  for (float y : {0.25f, 0.75f})
    box("Band", intact, {0, look.size.y * y, 0}, look.size * Vec3(1.02f, 0.08f, 1.02f), look.trim, Solid::None);
  breaker->modelDisable = {Ref<GameObject>(intact)};

  // The pieces: a grid of blocks a little apart, each a body of its own, waiting switched off.
  GameObject& pieces = node("Pieces", root);
  pieces.setActive(false);
  const Vec3 counts(static_cast<float>(look.nx), static_cast<float>(look.ny), static_cast<float>(look.nz));
  const Vec3 cell = look.size / counts;
  for (int x = 0; x < look.nx; ++x)
    for (int y = 0; y < look.ny; ++y)
      for (int z = 0; z < look.nz; ++z) {
        const Vec3 at = (Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + 0.5f) * cell -
                        Vec3(look.size.x * 0.5f, 0.0f, look.size.z * 0.5f);
        GameObject& piece = box("Piece", pieces, at, cell * 0.92f, (x + y + z) % 2 ? look.colour : look.trim, Solid::Static);
        piece.layer = kIgnoreRaycastLayer;  // debris is not an obstacle for the opponent's eyes
        piece.addComponent<Rigidbody>()->setMass(4.0f);
      }
  breaker->modelActive = {Ref<GameObject>(pieces)};
}

}  // namespace

void registerTemplates() {
  for (PropKind kind : {PropKind::Crate, PropKind::Barrel, PropKind::Fence})
    Resources::registerTemplate(lookOf(kind).path, [kind](GameObject& root) { build(root, lookOf(kind)); });
}

Template prop(PropKind kind) { return Resources::load(lookOf(kind).path); }

}  // namespace content::props

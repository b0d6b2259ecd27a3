#pragma once
// What a monster truck looks like: a bevelled body with its cab and windows, lights, bumpers and
// fender flares; big treaded tyres on rims; axles and shocks that follow the wheels.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content::trucks {

enum class BodyStyle { Pickup, Wagon, Racer };

struct Livery {
  engine::Vec4 body, cab, trim;
  BodyStyle style = BodyStyle::Pickup;
  bool stripes = false;    // twin stripes over the hood, roof and tail in the cab's colour
  bool roofLights = false;  // a light bar on the cab's roof
  bool bullBar = false;     // tubes in front of the grille
  bool rival = false;       // the opponent's marks: an amber beacon, a whip flag and chequered sides
};

// The body as one mesh with a sub-mesh per material, in the truck's frame (x right, y up, z ahead),
// standing above wheels of `wheelRadius` with their centres `trackWidth` apart and `wheelBase` apart,
// at `wheelHeight` when the truck stands at rest.
struct BodyMesh {
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<std::shared_ptr<engine::Material>> materials;
};
BodyMesh truckBody(const Livery& livery, float trackWidth, float wheelBase, float wheelRadius, float wheelHeight);

// A tyre about the x axis: sub-mesh 0 the treaded rubber (its outer lugs at `radius`), 1 the rim.
std::shared_ptr<engine::Mesh> tyre(float radius, float width);

// Adds "Body" (the body mesh) under `root`.
engine::GameObject& buildTruckBody(engine::GameObject& root, const Livery& livery, float trackWidth, float wheelBase,
                                   float wheelRadius, float wheelHeight);

}  // namespace content::trucks

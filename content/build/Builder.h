#pragma once
// The small builder API that every scene, template and track uses.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

GameObject& node(std::string name, Transform* parent = nullptr, Vec3 localPosition = Vec3(0.0f),
                 Quat localRotation = engine::kIdentity);
GameObject& node(std::string name, GameObject& parent, Vec3 localPosition = Vec3(0.0f),
                 Quat localRotation = engine::kIdentity);

// A lit material of one colour, shared by everything that asks for the same colour.
std::shared_ptr<engine::Material> lit(Vec4 color);
std::shared_ptr<engine::Material> unlit(Vec4 color, engine::BlendMode blend = engine::BlendMode::Opaque);
// A new lit material showing a generated texture (content/textures) tinted by `tint`; world mappings
// take `scale` in repeats per metre, the mesh's uvs repeat `scale` times.
std::shared_ptr<engine::Material> surface(const char* texture, engine::TextureMapping mapping, float scale,
                                          Vec4 tint = Vec4(1.0f));

// A visible mesh (no collider) under `parent`.
GameObject& visual(std::string name, GameObject& parent, std::shared_ptr<engine::Mesh> mesh,
                   std::shared_ptr<engine::Material> material, Vec3 localPosition = Vec3(0.0f),
                   Quat localRotation = engine::kIdentity, Vec3 scale = Vec3(1.0f));

// A long visible mesh (a wall, a fence) as pieces of `cell` m squares under one node `name`, so that
// culling leaves out the pieces out of view.
GameObject& visualPieces(std::string name, GameObject& parent, const engine::Mesh& mesh,
                         std::shared_ptr<engine::Material> material, float cell = 64.0f);

enum class Solid { None, Static, Trigger };
// A box that can be seen and, unless `Solid::None`, collided with.
GameObject& box(std::string name, GameObject& parent, Vec3 localPosition, Vec3 size, Vec4 color,
                Solid solid = Solid::Static, Quat localRotation = engine::kIdentity);
GameObject& box(std::string name, GameObject& parent, Vec3 localPosition, Vec3 size,
                std::shared_ptr<engine::Material> material, Solid solid = Solid::Static,
                Quat localRotation = engine::kIdentity);
// An invisible box that is collided with, made as box() makes its collider.
GameObject& solidBox(std::string name, GameObject& parent, Vec3 localPosition, Vec3 size,
                     Quat localRotation = engine::kIdentity);
// An invisible box trigger.
GameObject& triggerBox(std::string name, GameObject& parent, Vec3 localPosition, Vec3 size,
                       Quat localRotation = engine::kIdentity);

Vec4 rgb(int r, int g, int b, float a = 1.0f);

// The rendering camera of a menu scene: tagged "MainCamera", cleared to a flat colour.
GameObject& menuCamera(Vec4 background);

}  // namespace content

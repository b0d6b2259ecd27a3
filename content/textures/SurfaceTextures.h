#pragma once
// The game's surfaces, painted in code at start-up: tileable, mipmapped RGBA textures loaded by path
// through engine::Textures once registerTextures() has run.
#include <memory>

namespace engine {
class Texture;
}

namespace content::textures {

inline constexpr const char* kSand = "Textures/Sand";          // rippled sand, 6 m a tile
inline constexpr const char* kDirtRoad = "Textures/DirtRoad";  // packed dirt with tyre tracks: u across the road
inline constexpr const char* kRock = "Textures/Rock";          // layered sandstone, strata along u
inline constexpr const char* kMud = "Textures/Mud";            // wet mud with puddles
inline constexpr const char* kWood = "Textures/Wood";          // planks along u
inline constexpr const char* kMetal = "Textures/Metal";        // diamond-plate steel
inline constexpr const char* kDetail = "Textures/Detail";      // grey variation, 0.5 neutral
inline constexpr const char* kPuff = "Textures/Puff";          // a soft round cloud for dust and spray
inline constexpr const char* kContactShadow = "Textures/ContactShadow";  // dark in the middle, fading to clear
inline constexpr const char* kCoin = "Textures/Coin";          // a gold coin's face, clear outside the disc
inline constexpr const char* kHazard = "Textures/Hazard";      // yellow and black stripes
inline constexpr const char* kChecker = "Textures/Checker";    // black and white checks, 4 x 4
inline constexpr const char* kChevron = "Textures/Chevron";    // a bend sign: white arrows on red, pointing to +u

void registerTextures();

// The painters behind those paths, at a given size (a power of two).
std::shared_ptr<engine::Texture> paintSand(int size);
std::shared_ptr<engine::Texture> paintDirtRoad(int size);
std::shared_ptr<engine::Texture> paintRock(int size);
std::shared_ptr<engine::Texture> paintMud(int size);
std::shared_ptr<engine::Texture> paintWood(int size);
std::shared_ptr<engine::Texture> paintMetal(int size);
std::shared_ptr<engine::Texture> paintDetail(int size);
std::shared_ptr<engine::Texture> paintPuff(int size);
std::shared_ptr<engine::Texture> paintContactShadow(int size);
std::shared_ptr<engine::Texture> paintCoin(int size);
std::shared_ptr<engine::Texture> paintHazard(int size);
std::shared_ptr<engine::Texture> paintChecker(int size);
std::shared_ptr<engine::Texture> paintChevron(int size);

}  // namespace content::textures

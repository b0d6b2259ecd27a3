#pragma once
// The surfaces of the later themes and the stunt arena, painted in code like the desert's and loaded
// by path once registerThemeTextures() has run.
#include <memory>

namespace engine {
class Texture;
}

namespace content::textures {

inline constexpr const char* kGrass = "Textures/Grass";            // meadow grass with clover, 6 m a tile
inline constexpr const char* kAutumnGrass = "Textures/AutumnGrass";  // the same in autumn's golds and browns
inline constexpr const char* kGravelRoad = "Textures/GravelRoad";  // grey gravel with ruts: u across the road
inline constexpr const char* kLogs = "Textures/Logs";              // a wall of stacked logs along u
inline constexpr const char* kSnow = "Textures/Snow";              // wind-packed snow with blue hollows
inline constexpr const char* kSnowRoad = "Textures/SnowRoad";      // packed snow with icy ruts: u across
inline constexpr const char* kIce = "Textures/Ice";                // cut ice blocks, courses along u
inline constexpr const char* kAsh = "Textures/Ash";                // volcanic ash drifts
inline constexpr const char* kLavaRock = "Textures/LavaRock";      // black crust with glowing cracks
inline constexpr const char* kCinderRoad = "Textures/CinderRoad";  // dark cinders with ruts: u across
inline constexpr const char* kBasalt = "Textures/Basalt";          // columnar basalt, columns up v
inline constexpr const char* kConcrete = "Textures/Concrete";      // cast slabs with joints and tyre marks
inline constexpr const char* kBarrier = "Textures/Barrier";        // red and white barrier blocks along u

void registerThemeTextures();

std::shared_ptr<engine::Texture> paintGrass(int size);
std::shared_ptr<engine::Texture> paintAutumnGrass(int size);
std::shared_ptr<engine::Texture> paintGravelRoad(int size);
std::shared_ptr<engine::Texture> paintLogs(int size);
std::shared_ptr<engine::Texture> paintSnow(int size);
std::shared_ptr<engine::Texture> paintSnowRoad(int size);
std::shared_ptr<engine::Texture> paintIce(int size);
std::shared_ptr<engine::Texture> paintAsh(int size);
std::shared_ptr<engine::Texture> paintLavaRock(int size);
std::shared_ptr<engine::Texture> paintCinderRoad(int size);
std::shared_ptr<engine::Texture> paintBasalt(int size);
std::shared_ptr<engine::Texture> paintConcrete(int size);
std::shared_ptr<engine::Texture> paintBarrier(int size);

}  // namespace content::textures

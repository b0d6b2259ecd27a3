#pragma once
// Value noise for generated textures and ground: smooth, seeded and, on a lattice period, tileable.
#include <cstdint>

namespace content::noise {

// A hash of lattice point (x, y) under `seed`, in 0..1.
float hash(int x, int y, std::uint32_t seed);
// Smoothly interpolated lattice noise in 0..1; the lattice wraps every `periodX` cells along x and
// `periodY` along y (0: never).
float value(float x, float y, std::uint32_t seed, int periodX = 0, int periodY = 0);
// Octaves of value noise over a tile: u, v in 0..1 of the tile, `cells` lattice cells across it at the
// first octave, each octave twice as fine and `gain` as strong. Wraps with the tile. About 0..1.
float fbm(float u, float v, int cells, int octaves, std::uint32_t seed, float gain = 0.5f);
// The same without wrapping, for world positions in metres at `scale` metres per first-octave cell.
float field(float x, float z, float scale, int octaves, std::uint32_t seed, float gain = 0.5f);

}  // namespace content::noise

#pragma once
// Registers every scene and template of the game with the engine's registries.
namespace content {
void registerAll();
}

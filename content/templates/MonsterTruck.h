#pragma once
// The hinge-joint monster truck of the intro hand-over ("Hinge Trucks/MonsterTruck") and its
// model alone, which stands in for it in the cutscene.
#include "engine/core/Engine.h"

namespace content::trucks {

// Registers "Hinge Trucks/MonsterTruck". Its root sits at axle height, its wheels kAxleHeight lower.
void registerMonsterTruck();
engine::Template monsterTruck();
// The same look with no physics: the cutscene's stand-in.
void monsterTruckModel(engine::GameObject& root);

inline constexpr float kMonsterWheelRadius = 0.85f;

}  // namespace content::trucks

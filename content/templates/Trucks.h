#pragma once
// The truck templates: "NWH Player Trucks/Player0".. and "NWH Player Trucks AI/Player0"..
#include <string>
#include <vector>

#include "content/templates/TruckModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace content::trucks {

struct TruckLook {
  std::string name;
  engine::Vec4 body, cab, trim;
  float maxPower;     // kW
  float mass;         // kg
  float grip;
  float steerRate;    // degrees per second
  float wheelRadius;
  int price;          // coins in the garage
  float brakeForce;   // N at full brake
  BodyStyle style = BodyStyle::Pickup;
  bool stripes = false, roofLights = false, bullBar = false;
};

// The player's trucks, in garage order.
const std::vector<TruckLook>& playerTrucks();
constexpr int kOpponentCount = 6;

void registerTemplates();
// A truck to look at: the race truck's body, wheels and suspension on its own rigid body, with no
// engine sound and no driver, its handbrake on, so it stands where it is put.
void buildShowroomTruck(engine::GameObject& root, const TruckLook& look);

}  // namespace content::trucks

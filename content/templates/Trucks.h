#pragma once
// The truck templates: "NWH Player Trucks/Player0".. and "NWH Player Trucks AI/Player0"..
#include <string>
#include <vector>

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
};

// The player's trucks, in garage order.
const std::vector<TruckLook>& playerTrucks();
constexpr int kOpponentCount = 6;

void registerTemplates();

}  // namespace content::trucks

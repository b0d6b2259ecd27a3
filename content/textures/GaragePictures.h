#pragma once
// The garage's pictures, drawn in code: the players' avatars (drivers in their helmets) and the
// daily rewards (coins, growing from a single coin to a chest).
#include <memory>

#include "engine/ui/Image.h"

namespace content::pictures {

inline constexpr int kAvatars = 6;
inline constexpr int kRewardPictures = 7;

engine::Sprite avatar(int index);
// The picture of the calendar's day `day` (1..7; later days show the chest).
engine::Sprite dayReward(int day);
// Yellow and black chevrons that repeat along u, for the hall's scrolling light strip.
std::shared_ptr<engine::Texture> chevrons();

}  // namespace content::pictures

#pragma once
// Icons for the menus and the race screen, drawn in code as white shapes on a clear ground so that an
// image's colour tints them: "ui/coin", "ui/lock", "ui/gear", "ui/left", "ui/right", "ui/wheel",
// "ui/pedal", "ui/play", "ui/advert", "ui/power", "ui/person", "ui/disc".
#include <memory>
#include <string_view>

#include "engine/ui/Image.h"

namespace content::icons {

void registerIcons();
// The icon as a sprite (a plain sprite, logged, for an unknown name).
engine::Sprite sprite(std::string_view name);
// A tile of that colour, lighter at the top and framed, for buttons whose image colour is left white
// so that code can tint them (the level screen's blinking level).
engine::Sprite tile(engine::Vec4 color);

}  // namespace content::icons

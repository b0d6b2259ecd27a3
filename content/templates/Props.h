#pragma once
// Props that stand beside the tracks and break into pieces when the player's truck hits them:
// "Props/Crate", "Props/Barrel" and "Props/Fence".
#include "content/tracks/TrackRecipe.h"
#include "engine/core/Engine.h"

namespace content::props {

void registerTemplates();
engine::Template prop(PropKind kind);

}  // namespace content::props

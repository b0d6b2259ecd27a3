#pragma once
// The look every screen's buttons and cards share: rounded, framed, lit from above. The sprites are
// white so that an image's colour tints them, painted once for each size asked for.
#include "engine/ui/Image.h"

namespace content::uistyle {

// A raised button face `size` canvas units large: lighter at the top, a highlight under its top edge,
// a darker frame round it.
engine::Sprite button(engine::Vec2 size);
// A flat card for panels behind text: rounded, faintly framed.
engine::Sprite card(engine::Vec2 size);

}  // namespace content::uistyle

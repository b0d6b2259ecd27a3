#pragma once
// Low-poly scenery of the later themes and the stunt arena, made from a seed so a few variants serve
// many instances. Each stands on y = 0, about 1 m tall unless said otherwise (scale it), and carries
// its colours as vertex colours, so one white lit material draws them all.
#include <memory>

#include "engine/render/Mesh.h"

namespace content::shapes {

// A fir of stacked tiers on a short trunk; `snow` lays snow on the tiers' upper halves.
std::shared_ptr<engine::Mesh> pine(unsigned seed, bool snow);
// A round-crowned broadleaf tree whose crown is `leaves`, mottled a little.
std::shared_ptr<engine::Mesh> broadleaf(unsigned seed, engine::Vec4 leaves);
// A bare, blackened tree of a trunk and a few crooked branches.
std::shared_ptr<engine::Mesh> deadTree(unsigned seed);
// A rugged mountain 1 m across at its foot and 1 m high, rock below `snowLine` (0..1 of its height)
// and snow above; a snow line of 1 or more leaves it bare.
std::shared_ptr<engine::Mesh> peak(unsigned seed, float snowLine, engine::Vec4 rock);
// A cone with a crater whose rim and throat glow.
std::shared_ptr<engine::Mesh> volcano(unsigned seed);
// A cluster of hexagonal basalt columns of uneven heights.
std::shared_ptr<engine::Mesh> basaltColumns(unsigned seed);
// A few ice crystals leaning out of one base.
std::shared_ptr<engine::Mesh> iceShards(unsigned seed);
// Logs stacked in a pyramid, 1 m long.
std::shared_ptr<engine::Mesh> logPile(unsigned seed);
// A stack of tyres.
std::shared_ptr<engine::Mesh> tyreStack(unsigned seed);
// A ribbed shipping container 2.4 m tall, 6 m long, in `colour`.
std::shared_ptr<engine::Mesh> container(engine::Vec4 colour);
// A grandstand 20 m long with rows of seats and a roof, its crowd spots of colour.
std::shared_ptr<engine::Mesh> grandstand(unsigned seed);
// A floodlight tower 18 m tall with its lamp bank.
std::shared_ptr<engine::Mesh> floodlight();

}  // namespace content::shapes

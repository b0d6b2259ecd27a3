#pragma once
// The physical query behind the race cameras' pull-in: what stands between a camera and its truck.
#include "engine/rig/VirtualCamera.h"

namespace content {

// Pulls the camera in to just short of the first solid thing on its line of sight, then further
// until the camera's own ball touches nothing: a thin line passes just over a roof or beside a wall
// and would leave the camera in it. The truck the camera looks at is never in the way.
engine::CameraPullIn physicalPullIn();

}  // namespace content

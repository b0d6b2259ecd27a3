#pragma once
// How a window paces its frames. It presents with vertical sync, every n-th refresh of its screen so
// that the frame-rate target is an upper bound, as on a phone; offscreen runs and runs on a fixed
// clock are never held back.
namespace engine {

struct FramePacing {
  bool window = false;
  bool realClock = true;
  int targetFrameRate = -1;  // <= 0: none
  int refreshRate = 0;       // of the window's screen; <= 0: unknown
};

// Refreshes per presented frame; 0 presents at once.
int swapInterval(const FramePacing& p);
// The least time from one frame's start to the next, in seconds: a little short of the synced
// period, so where the driver syncs it decides, and where it cannot (a virtual X server) frames still
// come at about that rate instead of as fast as the processor allows. 0 for no wait.
double minimumFrameSeconds(const FramePacing& p);

}  // namespace engine

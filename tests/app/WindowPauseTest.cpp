// The window's focus and iconify changes become the engine's pause and resume moments, once each.
#include <gtest/gtest.h>

#include <vector>

#include "WindowPause.h"

// The pause object begins as focused and not iconified, so focus given at the start reports
// nothing. The window counts as away while it is unfocused or iconified: in Unfocus, Iconify,
// Restore, Focus the first event pauses, the next two change nothing and the last resumes.
TEST(WindowPause, PausesOnceWhenTheWindowGoesAwayAndResumesWhenItIsBackAndFocused) {
  enum Ev { Unfocus, Focus, Iconify, Restore };
  struct Case {
    const char* what;
    std::vector<Ev> events;
    std::vector<bool> moments;  // true: pause, false: resume
  } cases[] = {
      {"focus lost and back", {Unfocus, Focus}, {true, false}},
      {"iconified and restored", {Iconify, Restore}, {true, false}},
      {"iconified after losing the focus pauses once", {Unfocus, Iconify, Restore, Focus}, {true, false}},
      {"restored without the focus stays paused", {Iconify, Unfocus, Restore}, {true}},
      {"focus given twice resumes nothing", {Focus, Focus}, {}},
  };
  for (const Case& c : cases) {
    std::vector<bool> moments;
    app::WindowPause pause([&](bool paused) { moments.push_back(paused); });
    for (Ev e : c.events) {
      // The comparison gives the new state: Focus sends true, Unfocus false.
      if (e == Unfocus || e == Focus) pause.setFocused(e == Focus);
      else pause.setIconified(e == Iconify);
    }
    EXPECT_EQ(moments, c.moments) << c.what;
  }
}

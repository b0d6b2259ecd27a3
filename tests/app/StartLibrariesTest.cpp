// A start without rendering loads none of the libraries the game opens at first use (sound, downloads,
// the session bus): each would be loaded and bound at every start again if it were called directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameRun.h"

using namespace gamerun;

TEST(StartLibraries, ARunWithoutRenderingLoadsNoneOfTheLibrariesOpenedAtFirstUse) {
  const fs::path dir = freshDir("libraries");
  // The loader lists every file it loads, for each process, in files beside the data.
  ::setenv("LD_DEBUG", "files", 1);
  ::setenv("LD_DEBUG_OUTPUT", (dir / "loaded").c_str(), 1);
  const GameRun r = runGame(dir, "--no-render --fixed-frame 0.0166 --scene \"1 to 10 levels\" --max-seconds 0.05");
  ::unsetenv("LD_DEBUG");
  ::unsetenv("LD_DEBUG_OUTPUT");
  EXPECT_EQ(exitCode(r.status), 0);
  std::string loaded;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("loaded", 0) == 0) loaded += readFile(e.path());
  ASSERT_NE(loaded.find("libBulletDynamics"), std::string::npos) << "the loader listed nothing";
  for (const char* later : {"libopenal", "libasound", "libcurl", "libdbus"})
    EXPECT_EQ(loaded.find(later), std::string::npos) << later << " was loaded";
  fs::remove_all(dir);
}

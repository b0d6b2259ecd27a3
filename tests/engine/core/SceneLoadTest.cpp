/*
 * Checks how scenes replace each other, both through loadScene and through an asynchronous load
 * whose activation is held back. The Loader behaviour drives the asynchronous case from a routine
 * and samples the progress once a frame. Refs to old and kept objects show what the switch
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"

using namespace engine;

namespace {
class Loader : public Behaviour {
 public:
  std::shared_ptr<AsyncLoad> op;
  std::vector<float> progress;
  bool resumed = false;
  Routine load(std::string name) {
    op = SceneManager::loadSceneAsync(name);
    op->allowActivation = false;
    while (!op->isDone()) {
      progress.push_back(op->progress());
      // The start takes the first sample and each frame one more. After four frames there are five
      // and the load is still held; the eighth comes in frame seven and allows activation, so the
      // loop can end in frame eight.
      if (progress.size() == 8) op->allowActivation = true;
      co_await NextFrame();
    }
    resumed = true;
  }
};
}  // namespace

TEST(SceneLoads, AsyncLoadHoldsAt09UntilActivationAndKeepsKeptObjects) {
  TestWorld w;
  SceneList::add(11, "Second Scene", [] { createObject("second-root"); });
  Loader* loader = nullptr;
  Ref<GameObject> old, kept;
  w.load([&] {
    old = Ref<GameObject>(createObject("old-root"));
    auto& k = createObject("kept");
    kept = Ref<GameObject>(k);
    loader = k.addComponent<Loader>();
  });
  // The loader sits on this object, so its routine lives through the switch and can set resumed.
  keepAcrossLoads(kept.get());
  loader->startRoutine(loader->load("SECOND scene"));  // names match without regard to case
  w.step(4);
  ASSERT_TRUE(loader->op);
  EXPECT_FALSE(loader->op->isDone());
  EXPECT_FLOAT_EQ(loader->progress.back(), 0.9f);
  EXPECT_TRUE(old);
  w.step(4);
  EXPECT_TRUE(loader->op->isDone());
  EXPECT_FLOAT_EQ(loader->op->progress(), 1.0f);
  EXPECT_TRUE(loader->resumed);
  EXPECT_FALSE(old);
  EXPECT_TRUE(kept);
  EXPECT_NE(GameObject::find("second-root"), nullptr);
  EXPECT_EQ(SceneManager::activeScene().name, "Second Scene");
  EXPECT_EQ(SceneManager::activeScene().buildIndex, 11);
  for (float p : loader->progress) EXPECT_LE(p, 0.9f);
}

TEST(SceneLoads, UnknownSceneIsLoggedAndNothingChanges) {
  TestWorld w;
  Ref<GameObject> a;
  w.load([&] { a = Ref<GameObject>(createObject("a")); }, "Here");
  LogCapture log;
  SceneManager::loadScene("Nowhere");
  EXPECT_EQ(SceneManager::loadSceneAsync(77), nullptr);
  w.step(2);
  EXPECT_TRUE(a);
  EXPECT_EQ(SceneManager::activeScene().name, "Here");
  // One message for the unknown name and one for the unknown build index.
  EXPECT_EQ(log.count("couldn't be loaded"), 2);
}

TEST(SceneLoads, LoadSceneReplacesAtTheEndOfTheFrame) {
  TestWorld w;
  SceneList::add(12, "Next", [] { createObject("next-root"); });
  Ref<GameObject> a;
  w.load([&] { a = Ref<GameObject>(createObject("a")); });
  SceneManager::loadScene(12);
  // The load has only been requested here: the old object stays and the new root does not exist
  // until the frame is stepped.
  EXPECT_TRUE(a);
  EXPECT_EQ(GameObject::find("next-root"), nullptr);
  w.step();
  EXPECT_FALSE(a);
  EXPECT_NE(GameObject::find("next-root"), nullptr);
}

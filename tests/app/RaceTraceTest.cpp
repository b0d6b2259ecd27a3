// Not a check on its own: with OFFROAD_RACE_TRACE set it prints, for every track, hashes of the live
// scene's colliders and drawn meshes after the first frame and both trucks' poses after 26 s of the
// autopilot racing the opponent, bit for bit. scripts/race_trace.sh compares two builds with it: a
// change to how levels are built must leave every line the same. (OFFROAD_RACE_TRACE=SCENE: one scene.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Autopilot.h"
#include "content/GameStatics.h"
#include "content/RaceFixture.h"
#include "content/tracks/ThemeTracks.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "race/GameManager.h"
#include "race/UIManager.h"

using namespace engine;

namespace {
// A running hash over bytes. Each byte is xored in before the multiplication, so the order of the
// bytes matters, and the unsigned product simply wraps at 64 bits.
struct H {
  unsigned long long h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
  }
  // Hashes the object's memory as it stands, so use it only for types without padding or pointers.
  // Values that compare equal can still differ here: 0.0f and -0.0f give different hashes.
  template <class T> void v(const T& x) { bytes(&x, sizeof x); }
  void s(const std::string& x) { bytes(x.data(), x.size()); }
};

void trace(const char* scene, int theme, int level) {
  // Statics outlive a RaceWorld, so they are reset before each one is built, or a track's line
  // could depend on the tracks traced before it.
  content::resetGameStatics();
  RaceWorld rw;
  rw.world.engine().addModule(std::make_unique<app::Autopilot>());
  // The stunt course has theme -1, which is stored as 0. Both settings are written before the load
  // so that the scene starts with them.
  Settings::setInt("CurTheme", std::max(theme, 0));
  Settings::setInt("CurLevel", level);
  rw.load(scene);
  rw.world.step();
  H cols, draws;
  int nc = 0, nd = 0;
  Engine::current().forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const Collider* c : o.getComponents<Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      ++nc;
      // Objects enter the hash in the order the walk visits them, so the same colliders created in
      // another order give another hash.
      cols.s(o.name);
      cols.v(o.transform().position());
      cols.v(o.transform().rotation());
      cols.v(o.transform().lossyScale());
      cols.v(c->isTrigger());
      std::vector<Vec3> vs;
      std::vector<int> is;
      c->appendWorldTriangles(vs, is);
      for (auto& x : vs) cols.v(x);
      for (auto& x : is) cols.v(x);
      if (auto* b = dynamic_cast<const BoxCollider*>(c)) cols.v(b->size());
    }
    for (const MeshRenderer* m : o.getComponents<MeshRenderer>()) {
      ++nd;
      draws.s(o.name);
      const Mat4 w = o.transform().localToWorld();
      draws.v(w);
      // A renderer without a mesh still counts as drawn and adds its name and matrix.
      if (auto mesh = m->mesh) {
        for (auto& x : mesh->positions) draws.v(x);
        for (auto& x : mesh->colors) draws.v(x);
        for (auto& x : mesh->uvs) draws.v(x);
        for (auto& x : mesh->indices) draws.v(x);
      }
    }
  });
  UIManager* ui = UIManager::instance.get();
  GameManager* gm = GameManager::instance.get();
  std::string out;
  // The race counts as begun once the controls panel shows. If that takes over 30 s, or a manager
  // is missing, the line still prints its hashes and ends in "no race".
  if (ui && gm && rw.world.runUntil([&] { return ui->controlsPanel->activeSelf(); }, 30.0)) {
    rw.world.run(26.0);
    char buf[512];
    for (GameObject* t : {gm->player.get(), gm->opponent.get()}) {
      if (!t) { out += " gone"; continue; }
      Vec3 p = t->transform().position();
      Quat q = t->transform().rotation();
      // %a prints the exact value in hexadecimal, 0.5 as 0x1p-1, so poses that differ in their
      // last bit print differently where rounded decimals could look alike.
      std::snprintf(buf, sizeof buf, " (%a %a %a | %a %a %a %a)", p.x, p.y, p.z, q.x, q.y, q.z, q.w);
      out += buf;
    }
  } else {
    out = " no race";
  }
  std::printf("TRACE %s/%d colliders %d %016llx drawn %d %016llx trucks%s\n", scene, level, nc, cols.h, nd, draws.h,
              out.c_str());
}
}  // namespace

TEST(RaceTrace, EveryTrackAfter26Seconds) {
  const char* only = std::getenv("OFFROAD_RACE_TRACE");
  if (!only) GTEST_SKIP() << "set OFFROAD_RACE_TRACE (scripts/race_trace.sh)";
  const struct { const char* scene; int theme; int levels; } scenes[] = {
      {"1 to 10 levels", 0, 10}, {"11 to 20 levels", 1, 10}, {"21 to 30 levels", 2, 10}, {"31 to 40 levels", 3, 10},
      {"Stunt Map", -1, 1}};
  for (const auto& s : scenes) {
    // An empty value runs every scene, which gives 4 * 10 + 1 = 41 lines. Otherwise the value must
    // be the scene's full name.
    if (*only && std::strcmp(only, s.scene) != 0) continue;
    for (int l = 0; l < s.levels; ++l) trace(s.scene, s.theme, l);
  }
}

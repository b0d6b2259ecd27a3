#pragma once
// Bullet's tree broadphase, except that bodies on a layer that does not collide with itself live in a
// tree of their own per layer, so thousands of them crowded together never test each other (a cloud
// of projectiles), and that static objects spanning much of the world (the ground, a whole road) live
// in a tree of their own too: among small things their huge boxes would widen the branches that every
// ray and box query walks down. They all still pair with everything else through the shared pair cache.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

class LayeredBroadphase final : public btBroadphaseInterface {
 public:
  // layerOf(userPtr) names the layer of a proxy's object; collide(a, b) is the layer matrix.
  LayeredBroadphase(std::function<int(void*)> layerOf, std::function<bool(int, int)> collide);
  ~LayeredBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return main_.getOverlappingPairCache(); }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return main_.getOverlappingPairCache(); }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}
  // Rebuilds the trees top-down: after many objects came in one at a time, queries walk far less.
  void optimize();
  // Short rays are answered from what stands round where the last ones started (see RayRegion); off,
  // every ray walks the trees. Tests and benchmarks compare the two.
  void setRayRegions(bool on) { rayRegions_ = on; }

 private:
  struct LonerProxy;
  // Trees beside the main one: one per loner layer, then the wide statics'.
  static constexpr int kWideTree = 32;
  bool isLoner(int layer) const { return layer >= 0 && layer < 32 && !collide_(layer, layer); }
  // Pairs `proxy` (whose volume is `volume`) with everything it may touch outside its own side tree.
  void pairUp(btDbvtProxy* proxy, const btDbvtVolume& volume, int ownTree);
  btBroadphaseProxy* createSideProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group,
                                     int mask, int tree);

  // What stands in a box round where a ray starts, for the rays that follow from about there (a
  // truck's four wheels, a driver's fan of rays); good until anything in the broadphase changes.
  struct RayRegion {
    std::uint64_t generation = 0;
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    std::vector<btDbvtProxy*> proxies;
  };
  RayRegion& regionFor(const btVector3& rayFrom, const btVector3& rayTo);
  void walkTrees(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax);
  void changed() { ++generation_; }

  btDbvtBroadphase main_;
  std::array<btDbvt, kWideTree + 1> side_;
  // The main tree's statics move to its fixed set over its next steps, one by one: rebuilt after.
  int optimizeIn_ = 0;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  std::uint64_t generation_ = 1;
  std::array<RayRegion, 4> regions_;
  std::size_t nextRegion_ = 0;
  bool rayRegions_ = true;
  std::function<int(void*)> layerOf_;
  std::function<bool(int, int)> collide_;
};

}  // namespace engine

#pragma once
// Bullet's tree broadphase, except that bodies on a layer that does not collide with itself live in a
// tree of their own per layer, so thousands of them crowded together never test each other (a cloud
// of projectiles). They still pair with everything else through the shared pair cache.
#include <array>
#include <functional>
#include <memory>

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

 private:
  struct LonerProxy;
  bool isLoner(int layer) const { return layer >= 0 && layer < 32 && !collide_(layer, layer); }
  // Pairs `proxy` (whose volume is `volume`) with everything it may touch outside its own loner tree.
  void pairUp(btDbvtProxy* proxy, const btDbvtVolume& volume, int ownLonerLayer);

  btDbvtBroadphase main_;
  std::array<btDbvt, 32> loners_;
  std::function<int(void*)> layerOf_;
  std::function<bool(int, int)> collide_;
};

}  // namespace engine

#include "engine/physics/LayeredBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

namespace {
// Loner leaves are fattened by this much so slow movers re-pair only now and then.
constexpr float kMargin = 0.1f;
constexpr float kLookAhead = 4.0f;  // steps of motion a loner's leaf reaches ahead

struct PairWith : btDbvt::ICollide {
  btOverlappingPairCache& cache;
  btDbvtProxy* proxy;
  PairWith(btOverlappingPairCache& c, btDbvtProxy* p) : cache(c), proxy(p) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    if (other != proxy) cache.addOverlappingPair(proxy, other);
  }
};

struct RayPolicy : btDbvt::ICollide {
  btBroadphaseRayCallback& callback;
  explicit RayPolicy(btBroadphaseRayCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

struct AabbPolicy : btDbvt::ICollide {
  btBroadphaseAabbCallback& callback;
  explicit AabbPolicy(btBroadphaseAabbCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};
}  // namespace

struct LayeredBroadphase::LonerProxy : btDbvtProxy {
  int layer;
  LonerProxy(const btVector3& mn, const btVector3& mx, void* user, int group, int mask, int l)
      : btDbvtProxy(mn, mx, user, group, mask), layer(l) {}
};

LayeredBroadphase::LayeredBroadphase(std::function<int(void*)> layerOf, std::function<bool(int, int)> collide)
    : layerOf_(std::move(layerOf)), collide_(std::move(collide)) {}

LayeredBroadphase::~LayeredBroadphase() {
  for (btDbvt& tree : loners_) tree.clear();
}

void LayeredBroadphase::pairUp(btDbvtProxy* proxy, const btDbvtVolume& volume, int ownLonerLayer) {
  PairWith pairs(*main_.m_paircache, proxy);
  main_.m_sets[0].collideTV(main_.m_sets[0].m_root, volume, pairs);
  main_.m_sets[1].collideTV(main_.m_sets[1].m_root, volume, pairs);
  for (int l = 0; l < 32; ++l)
    if (l != ownLonerLayer && loners_[l].m_root) loners_[l].collideTV(loners_[l].m_root, volume, pairs);
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  const int layer = layerOf_(userPtr);
  if (!isLoner(layer)) {
    auto* proxy = static_cast<btDbvtProxy*>(main_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
    // The main tree found its own pairs; the loners need asking.
    PairWith pairs(*main_.m_paircache, proxy);
    const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (btDbvt& tree : loners_)
      if (tree.m_root) tree.collideTV(tree.m_root, volume, pairs);
    return proxy;
  }
  void* mem = btAlignedAlloc(sizeof(LonerProxy), 16);
  auto* proxy = new (mem) LonerProxy(aabbMin, aabbMax, userPtr, group, mask, layer);
  proxy->m_uniqueId = ++main_.m_gid;
  proxy->stage = -1;
  btDbvtVolume fat = btDbvtVolume::FromMM(aabbMin, aabbMax);
  fat.Expand(btVector3(kMargin, kMargin, kMargin));
  proxy->leaf = loners_[layer].insert(fat, proxy);
  pairUp(proxy, fat, layer);
  return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* p, btDispatcher* dispatcher) {
  auto* dbvt = static_cast<btDbvtProxy*>(p);
  if (dbvt->stage != -1) {
    main_.destroyProxy(p, dispatcher);
    return;
  }
  auto* proxy = static_cast<LonerProxy*>(p);
  loners_[proxy->layer].remove(proxy->leaf);
  main_.m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  proxy->~LonerProxy();
  btAlignedFree(proxy);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* p, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
  auto* dbvt = static_cast<btDbvtProxy*>(p);
  if (dbvt->stage != -1) {
    const bool moved = !(dbvt->m_aabbMin == aabbMin && dbvt->m_aabbMax == aabbMax);
    main_.setAabb(p, aabbMin, aabbMax, dispatcher);
    if (moved) {
      PairWith pairs(*main_.m_paircache, dbvt);
      const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
      for (btDbvt& tree : loners_)
        if (tree.m_root) tree.collideTV(tree.m_root, volume, pairs);
    }
    return;
  }
  auto* proxy = static_cast<LonerProxy*>(p);
  const btVector3 step = aabbMin - proxy->m_aabbMin;
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  const btDbvtVolume tight = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (proxy->leaf->volume.Contain(tight)) return;
  // Stretched ahead along the way it moves, so a fast one re-files itself every few steps, not every step.
  btDbvtVolume fat = tight;
  fat.Expand(btVector3(kMargin, kMargin, kMargin));
  fat.SignedExpand(step * kLookAhead);
  loners_[proxy->layer].update(proxy->leaf, fat);
  main_.m_needcleanup = true;
  pairUp(proxy, fat, proxy->layer);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  main_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
  RayPolicy policy(callback);
  for (btDbvt& tree : loners_)
    if (tree.m_root) btDbvt::rayTest(tree.m_root, rayFrom, rayTo, policy);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  main_.aabbTest(aabbMin, aabbMax, callback);
  AabbPolicy policy(callback);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (btDbvt& tree : loners_)
    if (tree.m_root) tree.collideTV(tree.m_root, volume, policy);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  main_.calculateOverlappingPairs(dispatcher);
}

void LayeredBroadphase::optimize() {
  main_.optimize();
  for (btDbvt& tree : loners_)
    if (tree.m_root) tree.optimizeTopDown();
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  main_.getBroadphaseAabb(aabbMin, aabbMax);
}

}  // namespace engine

/*
 * Sorts each new proxy into Bullet's own broadphase or into one of the side trees, and keeps a
 * single pair cache over all of them. A proxy's stage tells later calls where it lives: -1 means a
 * side tree, other values belong to the main broadphase. Whatever is filed or moved asks the other
 * trees for overlaps, so a pair forms whichever side moved. Short rays are answered from cached
 * lists of nearby proxies, and a generation count raised on each creation, removal or box change
 * makes older lists void.
 */
#include "engine/physics/LayeredBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

namespace {
// Loner leaves are fattened by this much so slow movers re-pair only now and then.
constexpr float kMargin = 0.1f;
constexpr float kLookAhead = 4.0f;  // steps of motion a loner's leaf reaches ahead
constexpr float kWideSide = 64.0f;  // a static box with a side this long is wide
constexpr float kRegionReach = 4.0f;      // the least half-size of a ray region: a truck's wheels
constexpr float kRegionLongestRay = 40.0f;  // longer rays walk the trees

// Asked once, when the proxy is made: a box that later grows or shrinks stays in the tree it began
// in. The longest side decides, so a road 200 long and 5 wide counts.
bool isWideStatic(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr) {
  const auto* o = static_cast<const btCollisionObject*>(userPtr);
  const btVector3 size = aabbMax - aabbMin;
  return o && o->isStaticObject() && size[size.maxAxis()] >= kWideSide;
}

struct PairWith : btDbvt::ICollide {
  btOverlappingPairCache& cache;
  btDbvtProxy* proxy;
  PairWith(btOverlappingPairCache& c, btDbvtProxy* p) : cache(c), proxy(p) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    // The cache applies the group and mask filter and hands back a pair it already has, so asking
    // twice for the same two proxies adds nothing.
    if (other != proxy) cache.addOverlappingPair(proxy, other);
  }
};

struct RayPolicy : btDbvt::ICollide {
  btBroadphaseRayCallback& callback;
  explicit RayPolicy(btBroadphaseRayCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

struct Gather : btDbvt::ICollide {
  std::vector<btDbvtProxy*>& into;
  explicit Gather(std::vector<btDbvtProxy*>& v) : into(v) {}
  void Process(const btDbvtNode* leaf) override { into.push_back(static_cast<btDbvtProxy*>(leaf->data)); }
};

struct AabbPolicy : btDbvt::ICollide {
  btBroadphaseAabbCallback& callback;
  explicit AabbPolicy(btBroadphaseAabbCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};
}  // namespace

// A proxy whose leaf lives in one of the side trees.
struct LayeredBroadphase::LonerProxy : btDbvtProxy {
  // Index into side_: the layer for a loner, kWideTree for a wide static.
  int tree;
  LonerProxy(const btVector3& mn, const btVector3& mx, void* user, int group, int mask, int t)
      : btDbvtProxy(mn, mx, user, group, mask), tree(t) {}
};

LayeredBroadphase::LayeredBroadphase(std::function<int(void*)> layerOf, std::function<bool(int, int)> collide)
    : layerOf_(std::move(layerOf)), collide_(std::move(collide)) {}

LayeredBroadphase::~LayeredBroadphase() {
  for (btDbvt& tree : side_) tree.clear();
}

void LayeredBroadphase::pairUp(btDbvtProxy* proxy, const btDbvtVolume& volume, int ownTree) {
  // Both main sets are asked, because a main proxy may sit in the moving set or in the fixed one.
  PairWith pairs(*main_.m_paircache, proxy);
  main_.m_sets[0].collideTV(main_.m_sets[0].m_root, volume, pairs);
  main_.m_sets[1].collideTV(main_.m_sets[1].m_root, volume, pairs);
  // Skipping ownTree is what keeps bodies of one loner layer from pairing with each other.
  for (int t = 0; t < static_cast<int>(side_.size()); ++t)
    if (t != ownTree && side_[static_cast<std::size_t>(t)].m_root)
      side_[static_cast<std::size_t>(t)].collideTV(side_[static_cast<std::size_t>(t)].m_root, volume, pairs);
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  changed();
  // The layer and the matrix are read once here; changing either afterwards does not move the
  // proxy to another tree.
  const int layer = layerOf_(userPtr);
  if (isLoner(layer)) return createSideProxy(aabbMin, aabbMax, userPtr, group, mask, layer);
  // Wide statics pair with nothing of their own kind (statics never pair).
  if (isWideStatic(aabbMin, aabbMax, userPtr)) return createSideProxy(aabbMin, aabbMax, userPtr, group, mask, kWideTree);
  auto* proxy = static_cast<btDbvtProxy*>(main_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
  // The main tree found its own pairs; the side trees need asking.
  PairWith pairs(*main_.m_paircache, proxy);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (btDbvt& tree : side_)
    if (tree.m_root) tree.collideTV(tree.m_root, volume, pairs);
  return proxy;
}

btBroadphaseProxy* LayeredBroadphase::createSideProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr,
                                                      int group, int mask, int tree) {
  void* mem = btAlignedAlloc(sizeof(LonerProxy), 16);
  auto* proxy = new (mem) LonerProxy(aabbMin, aabbMax, userPtr, group, mask, tree);
  // Ids come from the main broadphase's counter because the shared cache looks pairs up by id; two
  // proxies with one id would be confused.
  proxy->m_uniqueId = ++main_.m_gid;
  // Main proxies have stages from 0 up, so -1 cannot clash; the casts to LonerProxy rest on it.
  proxy->stage = -1;
  btDbvtVolume fat = btDbvtVolume::FromMM(aabbMin, aabbMax);
  fat.Expand(btVector3(kMargin, kMargin, kMargin));
  proxy->leaf = side_[static_cast<std::size_t>(tree)].insert(fat, proxy);
  // Pairs are sought with the fattened box, since setAabb does not look again while the body stays
  // within it.
  pairUp(proxy, fat, tree);
  return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* p, btDispatcher* dispatcher) {
  // Ray regions hold bare proxy pointers, which would dangle after the free below.
  changed();
  auto* dbvt = static_cast<btDbvtProxy*>(p);
  if (dbvt->stage != -1) {
    main_.destroyProxy(p, dispatcher);
    return;
  }
  auto* proxy = static_cast<LonerProxy*>(p);
  side_[static_cast<std::size_t>(proxy->tree)].remove(proxy->leaf);
  // The cache points at the proxy, so its pairs must go before the memory does.
  main_.m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  proxy->~LonerProxy();
  btAlignedFree(proxy);
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* p, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
  auto* dbvt = static_cast<btDbvtProxy*>(p);
  if (!(dbvt->m_aabbMin == aabbMin && dbvt->m_aabbMax == aabbMax)) changed();
  if (dbvt->stage != -1) {
    // Must be worked out before main_.setAabb, which overwrites the stored box.
    const bool moved = !(dbvt->m_aabbMin == aabbMin && dbvt->m_aabbMax == aabbMax);
    main_.setAabb(p, aabbMin, aabbMax, dispatcher);
    if (moved) {
      PairWith pairs(*main_.m_paircache, dbvt);
      const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
      for (btDbvt& tree : side_)
        if (tree.m_root) tree.collideTV(tree.m_root, volume, pairs);
    }
    return;
  }
  auto* proxy = static_cast<LonerProxy*>(p);
  const btVector3 step = aabbMin - proxy->m_aabbMin;
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  const btDbvtVolume tight = btDbvtVolume::FromMM(aabbMin, aabbMax);
  // The exact box is stored above even when the leaf stays put, because getAabb and the ray
  // regions read it.
  if (proxy->leaf->volume.Contain(tight)) return;
  // Stretched ahead along the way it moves, so a fast one re-files itself every few steps, not every step.
  btDbvtVolume fat = tight;
  fat.Expand(btVector3(kMargin, kMargin, kMargin));
  // Grows the leading side alone. A box spanning 0.5 to 1.5 in x after a step of 0.5 gets a leaf
  // from 0.4 to 3.6, so at that speed it is re-filed on the fifth step after this one.
  fat.SignedExpand(step * kLookAhead);
  side_[static_cast<std::size_t>(proxy->tree)].update(proxy->leaf, fat);
  // Asks the main broadphase's next pass to drop pairs whose leaves have parted; pairUp itself
  // just adds.
  main_.m_needcleanup = true;
  pairUp(proxy, fat, proxy->tree);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  // A box swept along the ray can meet objects the bare ray misses, and the region test below
  // checks the bare ray, so sweeps walk the trees.
  const bool sweep = !aabbMin.fuzzyZero() || !aabbMax.fuzzyZero();
  if (!rayRegions_ || sweep || (rayTo - rayFrom).length2() > kRegionLongestRay * kRegionLongestRay) {
    walkTrees(rayFrom, rayTo, callback, aabbMin, aabbMax);
    return;
  }
  // Each object's own box, which its leaf's (fattened) box holds: nothing the ray meets is missed.
  for (btDbvtProxy* proxy : regionFor(rayFrom, rayTo).proxies) {
    const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
    btScalar enter = 1;
    if (btRayAabb2(rayFrom, callback.m_rayDirectionInverse, callback.m_signs, bounds, enter, 0, callback.m_lambda_max))
      callback.process(proxy);
  }
}

// Returns a list that covers the whole ray, reusing a slot if its box holds both ends and nothing
// has changed since. The reference points into regions_, so a later miss may refill it.
LayeredBroadphase::RayRegion& LayeredBroadphase::regionFor(const btVector3& rayFrom, const btVector3& rayTo) {
  btVector3 lo = rayFrom, hi = rayFrom;
  lo.setMin(rayTo);
  hi.setMax(rayTo);
  for (RayRegion& r : regions_)
    if (r.generation == generation_ && r.min.x() <= lo.x() && r.min.y() <= lo.y() && r.min.z() <= lo.z() &&
        hi.x() <= r.max.x() && hi.y() <= r.max.y() && hi.z() <= r.max.z())
      return r;
  RayRegion& r = regions_[nextRegion_++ % regions_.size()];
  // At least the ray's own length, so the ray fits whichever way it points. A ray 1 long gets a
  // box reaching 4 each way, one 10 long gets 10.
  const btScalar reach = btMax(btScalar(kRegionReach), (rayTo - rayFrom).length());
  r.generation = generation_;
  r.min = rayFrom - btVector3(reach, reach, reach);
  r.max = rayFrom + btVector3(reach, reach, reach);
  r.proxies.clear();
  Gather gather(r.proxies);
  const btDbvtVolume volume = btDbvtVolume::FromMM(r.min, r.max);
  main_.m_sets[0].collideTV(main_.m_sets[0].m_root, volume, gather);
  main_.m_sets[1].collideTV(main_.m_sets[1].m_root, volume, gather);
  for (btDbvt& tree : side_)
    if (tree.m_root) tree.collideTV(tree.m_root, volume, gather);
  return r;
}

void LayeredBroadphase::walkTrees(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                                  const btVector3& aabbMin, const btVector3& aabbMax) {
  // One stack kept for every ray: Bullet's own walks make a new one per ray and tree.
  RayPolicy policy(callback);
  // rayStack_ is shared by these walks, so one must end before another begins.
  auto walk = [&](const btDbvt& tree) {
    if (tree.m_root)
      tree.rayTestInternal(tree.m_root, rayFrom, rayTo, callback.m_rayDirectionInverse, callback.m_signs,
                           callback.m_lambda_max, aabbMin, aabbMax, rayStack_, policy);
  };
  walk(main_.m_sets[0]);
  walk(main_.m_sets[1]);
  for (const btDbvt& tree : side_) walk(tree);
}

// Side leaves are fattened, so the callback may get objects slightly outside the box and must test
// them itself.
void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  main_.aabbTest(aabbMin, aabbMax, callback);
  AabbPolicy policy(callback);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (btDbvt& tree : side_)
    if (tree.m_root) tree.collideTV(tree.m_root, volume, policy);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  main_.calculateOverlappingPairs(dispatcher);
  // The countdown ends STAGECOUNT + 1 calls after optimize(); at 0 it rests, so later steps
  // rebuild nothing.
  if (optimizeIn_ > 0 && --optimizeIn_ == 0) main_.m_sets[1].optimizeTopDown();
}

void LayeredBroadphase::optimize() {
  main_.optimize();
  optimizeIn_ = btDbvtBroadphase::STAGECOUNT + 1;
  // Rebuilding rearranges nodes but leaves the proxies and their boxes alone, so cached ray
  // regions stay good without changed().
  for (btDbvt& tree : side_)
    if (tree.m_root) tree.optimizeTopDown();
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  main_.getBroadphaseAabb(aabbMin, aabbMax);
}

}  // namespace engine

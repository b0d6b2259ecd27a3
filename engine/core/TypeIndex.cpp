#include "engine/core/TypeIndex.h"

namespace engine {

void TypeIndex::add(Component& c) {
  if (c.indexed_) return;
  const std::type_info* type = &typeid(c);
  auto [it, fresh] = bucketOf_.try_emplace(type, buckets_.size());
  if (fresh) buckets_.emplace_back();
  std::vector<Component*>& members = buckets_[it->second].members;
  c.indexed_ = true;
  c.typeBucket_ = it->second;
  c.typeSlot_ = members.size();
  members.push_back(&c);
}

void TypeIndex::remove(Component& c) {
  if (!c.indexed_) return;
  std::vector<Component*>& members = buckets_[c.typeBucket_].members;
  members[c.typeSlot_] = members.back();
  members[c.typeSlot_]->typeSlot_ = c.typeSlot_;
  members.pop_back();
  c.indexed_ = false;
}

}  // namespace engine

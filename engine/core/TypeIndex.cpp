#include "engine/core/TypeIndex.h"

#include <unordered_map>

namespace engine {

std::size_t TypeIndex::typeIdOf(const Component& c) {
  if (c.typeId_ != Component::kNoTypeId) return c.typeId_;
  static std::unordered_map<const std::type_info*, std::size_t> ids;
  c.typeId_ = ids.try_emplace(&typeid(c), ids.size()).first->second;
  return c.typeId_;
}

void TypeIndex::add(Component& c) {
  if (c.indexed_) return;
  const std::size_t id = typeIdOf(c);
  if (id >= byType_.size()) byType_.resize(id + 1);
  std::vector<Component*>& members = byType_[id];
  c.indexed_ = true;
  c.typeSlot_ = members.size();
  members.push_back(&c);
}

void TypeIndex::remove(Component& c) {
  if (!c.indexed_) return;
  std::vector<Component*>& members = byType_[c.typeId_];
  members[c.typeSlot_] = members.back();
  members[c.typeSlot_]->typeSlot_ = c.typeSlot_;
  members.pop_back();
  c.indexed_ = false;
}

}  // namespace engine

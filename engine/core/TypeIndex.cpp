#include "engine/core/TypeIndex.h"

#include <unordered_map>

namespace engine {

std::size_t TypeIndex::typeIdOf(const Component& c) {
  if (c.typeId_ != Component::kNoTypeId) return c.typeId_;
  static std::unordered_map<const std::type_info*, std::size_t> ids;
  c.typeId_ = ids.try_emplace(&typeid(c), ids.size()).first->second;
  return c.typeId_;
}

TypeIndex::~TypeIndex() {
  for (auto& members : byType_)
    for (Component* c : members) c->index_ = nullptr;
}

void TypeIndex::add(Component& c) {
  if (c.index_) return;
  const std::size_t id = typeIdOf(c);
  if (id >= byType_.size()) byType_.resize(id + 1);
  std::vector<Component*>& members = byType_[id];
  c.index_ = this;
  c.typeSlot_ = members.size();
  members.push_back(&c);
}

// A component is held by the index of the engine that was current when it was added, which need not
// be the one that destroys it (tests run two engines at once).
void TypeIndex::remove(Component& c) {
  TypeIndex* holder = c.index_;
  if (!holder) return;
  std::vector<Component*>& members = holder->byType_[c.typeId_];
  members[c.typeSlot_] = members.back();
  members[c.typeSlot_]->typeSlot_ = c.typeSlot_;
  members.pop_back();
  c.index_ = nullptr;
}

}  // namespace engine

#pragma once
// On the root of the advertising manager's loading popup: the part switched on while it waits.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class AdLoadingPopupReferences : public engine::Component {
 public:
  engine::Ref<engine::GameObject> adPopup;
};

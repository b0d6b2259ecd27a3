/*
 * Counts impacts per strength, using the enum value as array index, and logs them.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"

namespace engine {

void LocalHaptics::impact(HapticImpact strength) {
  ++counts_[static_cast<int>(strength)];
  Log::info(strength == HapticImpact::Light ? "Haptics: light impact" : "Haptics: medium impact");
}

}  // namespace engine

/*
 * Defines the shared reference, empty until a player truck's onWake fills it.
 */
#include "race/PlayerReferences.h"

engine::Ref<PlayerReferences> PlayerReferences::instance;

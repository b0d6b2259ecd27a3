#pragma once
// The game's statics live as long as the application, as a phone game's do. A test starts a fresh
// application by resetting them all here; each new static the game gains belongs in this function.
namespace content {
void resetGameStatics();
}

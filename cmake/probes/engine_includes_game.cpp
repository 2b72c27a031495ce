// Built only by the layering check: an engine file that reaches up into the game. It must
// not compile, because an engine module's include roots hold no game folder.
#include "platform/core/Engine.h"
#include "gameplay/level/LevelManager.h"

int LayeringProbe() { return 0; }

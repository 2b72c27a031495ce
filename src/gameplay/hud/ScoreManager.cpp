/*
 * The display's methods are inline in the header; only registration remains.
 */
#include "gameplay/hud/ScoreManager.h"

#include "platform/data/ComponentRegistry.h"
TWINROLL_COMPONENT(ScoreManager);

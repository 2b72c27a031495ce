// Small in-level helpers of the pick-ups: the jump button's reset and the game speed.
#pragma once

namespace meta {
/// The pause page's SetUpStateButton (the jump button's reset), else releases the on-screen
/// controls, so no input stays held over an advert.
void ResetJumpButton();
/// Sets the game speed.
void SetGameSpeed(float s);
}  // namespace meta

// What a piece of ground tells the character controller beyond its tag. The controller
// reads the surface tags as the level objects set them ("DamageGround", "RestrickGround")
// and the landing layers 12, 21 and 31; a component on a ground object implements this so
// that a new kind of harmful ground needs no change in the controller.
#pragma once

class ISurface {
 public:
  virtual ~ISurface() = default;
  /// Hurts of 1 that a jump off this ground gives while the ground is tagged "DamageGround"
  /// (asked once per jump, for every collider under the ground probe): one from a boiling
  /// lava platform, one from ice over exposed spikes.
  virtual int JumpHurts() const = 0;
};

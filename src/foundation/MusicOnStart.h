// Starts a music track on the first frame when none plays yet. The managers copied into
// the home and level scenes carry it, so a game started directly on one of them (--scene)
// is not silent; after the splash the track already plays and nothing changes.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"

class MusicOnStart : public engine::Component {
 public:
  TR_COMPONENT(MusicOnStart)
  std::string track = "BG";
  void Visit(engine::FieldVisitor& v) override { v.Field("track", track); }
  void Start() override;
};

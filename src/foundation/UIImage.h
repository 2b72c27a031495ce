// An Image that scene files can write. Image calls its simple/filled switch "type", the key
// a scene file uses for the component type, so a plain Image cannot be given in a file;
// this one lists the switch as "imageType" and every other Image field as it is.
#pragma once
#include "platform/ui/Graphic.h"

class UIImage : public engine::Image {
 public:
  TR_COMPONENT(UIImage)
  void Visit(engine::FieldVisitor& v) override;
};

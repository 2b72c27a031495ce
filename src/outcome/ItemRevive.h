// Puts a level object back where it started whenever the characters are revived.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ItemRevive : public engine::Component {
 public:
  TR_COMPONENT(ItemRevive)
  /// Local position on the object's first frame.
  engine::Vec3 firstPosition{};

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Back to firstPosition at once.
  void OnRevive();

 private:
  bool started_ = false;
};

// One cell of the skin shop's grid: its skin id, how the skin is got (TypeSkin) and the
// value that goes with it (the unlock level of a rescue cell, the price of a coin cell), its
// three backgrounds, the highlight, the lock icon and a small pair of characters in its skin.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Graphic.h"
#include "meta/MetaCommon.h"

enum class TypeSkin { Premium = 0, Rescue = 1, Coin = 2 };
TWINROLL_ENUM_NAMES(TypeSkin, Premium, Rescue, Coin)
enum class SkinShowType { Lock = 0, Unlock = 1, Selected = 2 };
TWINROLL_ENUM_NAMES(SkinShowType, Lock, Unlock, Selected)

class ItemSkin : public engine::Component {
 public:
  TR_COMPONENT(ItemSkin)
  int idSkin = 0;
  TypeSkin typeSkin = TypeSkin::Premium;
  int value = 0;
  /// Pictures of the three display types.
  std::string bgLock = "meta/cell_lock", bgUnlock = "meta/cell_unlock", bgSelected = "meta/cell_selected";
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Object> clickLight;
  engine::Ref<engine::Object> lockObj;
  engine::Ref<engine::SkeletonAnimation> skeletonRed, skeletonBlue;

  void Visit(engine::FieldVisitor& v) override;
  void Update() override;
  void SetSkin(int id);
  void SetSelectLight(bool on);
  void ShowSkin(SkinShowType type);
  SkinShowType shown() const { return shown_; }

 private:
  meta::SkinPair pair_;
  SkinShowType shown_ = SkinShowType::Lock;
};

/*
 * Draws one skin entry: SetSkin dresses the red and blue skeletons, with Update finishing what is
 * still pending, while ShowSkin and SetSelectLight set the background, the lock and the highlight.
 */
#include "meta/skins/ItemSkin.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

void ItemSkin::Visit(FieldVisitor& v) {
  v.Field("idSkin", idSkin);
  v.Enum("typeSkin", typeSkin);
  v.Field("value", value);
  v.Field("bgLock", bgLock);
  v.Field("bgUnlock", bgUnlock);
  v.Field("bgSelected", bgSelected);
  v.Field("background", background);
  v.Field("clickLight", clickLight);
  v.Field("lockObj", lockObj);
  v.Field("skeletonRed", skeletonRed);
  v.Field("skeletonBlue", skeletonBlue);
}

void ItemSkin::Update() {
  if (pair_.pending()) pair_.Apply();
}

void ItemSkin::SetSkin(int id) {
  idSkin = id;
  // Assigned again on each call, so pair_ follows the skeletons held by the fields at that moment.
  pair_.red = skeletonRed;
  pair_.blue = skeletonBlue;
  pair_.Wear(id, "idle_home");
}

void ItemSkin::SetSelectLight(bool on) {
  if (Object* o = clickLight.get()) o->SetActive(on);
}

void ItemSkin::ShowSkin(SkinShowType type) {
  shown_ = type;
  // Any type other than Lock and Unlock gets the selected background.
  if (Image* img = background.get())
    img->sprite = type == SkinShowType::Lock ? bgLock : type == SkinShowType::Unlock ? bgUnlock : bgSelected;
  if (Object* o = lockObj.get()) o->SetActive(type == SkinShowType::Lock);
}

TWINROLL_COMPONENT(ItemSkin);

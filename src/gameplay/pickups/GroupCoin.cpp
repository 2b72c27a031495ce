/*
 * Counts a group's coins down and runs its bonus sequence when the last is taken. Start sets the
 * count from the children and may choose the reward from it; each CoinPickup then calls
 * SubtractCoin as it is taken. The sequence shows the effect, waits a second, and reveals the
 * reward object with the one figure that fits.
 */
#include "gameplay/pickups/GroupCoin.h"

#include "gameplay/GameplayServices.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/data/ComponentRegistry.h"

using namespace engine;

namespace {
void Show(const Ref<Object>& o, bool on) {
  if (Object* x = o.get()) x->SetActive(on);
}
}  // namespace

void GroupCoin::Visit(FieldVisitor& v) {
  v.Field("numberCoinInGroup", numberCoinInGroup);
  v.Enum("typeReward", typeReward);
  v.Field("isAutoSetReward", isAutoSetReward);
  v.Field("collectAllFx", collectAllFx);
  v.Field("rewardObj", rewardObj);
  v.Field("heart", heart);
  v.Field("magnet", magnet);
  v.Field("coin", coin);
  v.Field("text", text);
}

TypeReward GroupCoin::RewardFor(int n) {
  // Tested from the largest down, so the first match wins: 27 children give a heart, 26 a magnet,
  // 21 coins and 11 a word.
  if (n >= 27) return TypeReward::Heart;
  if (n >= 22) return TypeReward::Magnet;
  if (n >= 12) return TypeReward::Coin;
  return TypeReward::Text;
}

const char* GroupCoin::PraiseFor(int r) {
  if (r < 4) return "Great";
  if (r < 7) return "Good";
  return "Excellent";
}

void GroupCoin::Start() {
  numberCoinInGroup = static_cast<int>(transform().childCount());
  if (isAutoSetReward) typeReward = RewardFor(numberCoinInGroup);
}

void GroupCoin::SubtractCoin() {
  int before = numberCoinInGroup--;
  // Two children are not coins, so the bonus is due when two remain. With 12 children, the tenth
  // coin takes the count from 3 to 2. The count only falls after Start, so this happens once.
  if (before == 3 && numberCoinInGroup == 2) StartSequence(Bonus());
}

Sequence GroupCoin::Bonus() {
  Show(collectAllFx, true);
  gameplay::PlaySound("BonusCoin2");
  co_await Wait(1.0);
  gameplay::PlaySound("BonusCoin");
  if (Object* r = rewardObj.get()) {
    r->SetActive(true);
    r->transform().SetLocalScale(0.f);
    DOScale(r->transform(), 1.f, 0.3f);
  }
  switch (typeReward) {
    case TypeReward::Heart:
      Show(heart, true);
      Show(magnet, false);
      Show(coin, false);
      break;
    case TypeReward::Magnet:
      Show(heart, false);
      Show(magnet, true);
      Show(coin, false);
      break;
    case TypeReward::Coin:
      Show(heart, false);
      Show(magnet, false);
      Show(coin, true);
      break;
    case TypeReward::Text: {
      Show(heart, false);
      Show(magnet, false);
      Show(coin, false);
      const char* word = PraiseFor(Random::Range(0, 10));
      // The praise word is also the name of its sound, so changing one changes the other.
      gameplay::PlaySound(word);
      if (TextRenderer* t = text.get()) {
        t->object()->SetActive(true);
        t->text = word;
      }
      co_await Wait(3.0);
      if (TextRenderer* t = text.get()) t->object()->SetActive(false);
      break;
    }
  }
}

TWINROLL_COMPONENT(GroupCoin);

// A parent object of coins. When its coins are all taken it shows its bonus: an effect,
// then a reward chosen by the size of the group (a heart, a magnet, coins or a word of
// praise).
#pragma once
#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/TextRenderer.h"

enum class TypeReward : int { Heart = 0, Magnet = 1, Coin = 2, Text = 3 };
TWINROLL_ENUM_NAMES(TypeReward, Heart, Magnet, Coin, Text)

class GroupCoin : public engine::Component {
 public:
  TR_COMPONENT(GroupCoin)
  /// Children not yet taken (coins, plus the effect and the reward object).
  int numberCoinInGroup = 0;
  TypeReward typeReward = TypeReward::Text;
  /// Choose the reward by the number of children on the first frame.
  bool isAutoSetReward = true;
  engine::Ref<engine::Object> collectAllFx, rewardObj, heart, magnet, coin;
  /// The praise word (a text in the world).
  engine::Ref<engine::TextRenderer> text;

  /// The reward of a group with `children` children.
  static TypeReward RewardFor(int children);
  /// The praise word for a draw r in 0..9.
  static const char* PraiseFor(int r);

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  /// Counts one coin of the group as taken.
  void SubtractCoin();

 private:
  engine::Sequence Bonus();
};

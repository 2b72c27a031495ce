// Fixed economy constants of the game.
#pragma once
#include <array>

struct GameConfig {
  /// Daily-reward amounts.
  static constexpr std::array<int, 8> DailyReward{1000, 0, 5, 5000, 0, 10, 10000, 10};
  /// Lucky-spin reset period.
  static constexpr int TimeResetSpin = 2;
  /// Coins paid to revive.
  static constexpr int CostRevive = 100;
  /// Coins shown for the coin advert.
  static constexpr int CoinAdReward = 1000;
  /// Coins shown for the timed reward.
  static constexpr int CoinTimeReward = 300;
  /// Hearts for a lives advert.
  static constexpr int LivesAdReward = 2;
  /// Coins for rating the game.
  static constexpr int CoinRate = 2000;
  /// Skin prices in the shop.
  static constexpr std::array<int, 4> skinsCoin{0, 500, 1000, 1000};
  /// Daily-gift amount.
  static constexpr int day1 = 2;
  /// How each skin id is obtained (TypeSkin: Premium 0, Rescue 1, Coin 2).
  static constexpr std::array<int, 33> SkinType{0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 2, 2, 1, 0, 1,
                                                0, 0, 2, 0, 1, 2, 2, 2, 2, 0, 1, 0, 1, 1, 1, 1};
  /// Coin price of each skin id.
  static constexpr std::array<int, 33> SkinCost{0,     0, 30000, 30000,  0,      30000, 0, 30000, 30000,
                                                30000, 0, 0,     0,      0,      0,     30000, 0, 30000,
                                                100000, 0, 150000, 0,    0,      0,     0, 0, 150000,
                                                0,     150000, 0, 0,     0,      0};
  /// Skins given by gift boxes.
  static constexpr std::array<int, 16> idSkinGift{2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 20, 21, 22, 23};
  /// Adverts needed per gift.
  static constexpr std::array<int, 5> adsCountGift{8, 10, 12, 10, 9};
};

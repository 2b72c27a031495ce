/*
 * Turns placement, screen and button values into the names sent to analytics. Reward placements
 * have no gaps and index an array directly; screens and buttons have gaps and are searched in
 * value and name pairs. Both ways fall back to the decimal number for an unknown value.
 */
#include "services/AnalyticID.h"

namespace {
// The array size N is deduced from the table, so adding a pair needs no other change here.
// ScreenID 1 has no pair and gives "1".
template <size_t N>
std::string Lookup(const std::pair<int, const char*> (&table)[N], int v) {
  for (auto& [k, name] : table)
    if (k == v) return name;
  return std::to_string(v);
}
}  // namespace

std::string AnalyticID::NameOf(RewardPlaceID v) {
  static const char* names[] = {"None", "GetCoinAds", "GetDiamondAds", "SpinAds", "X2SpinReward", "X2DailyReward",
                                "SkipLevel", "X2RewardLosePopup", "Revive", "GetHeartAds", "GetItemAdsIngameHeart",
                                "GetItemAdsIngameMagnet", "SkipLevelHome", "x2CoinHome", "GetSkinHome", "TrySkinHome",
                                "GetSkinShop", "TrySkinShop", "GetSkinRescue", "GetCoinSkin", "GiftAds", "TrySkinLv",
                                "LotteryAds", "GetRewardCoinVictory"};
  // The names must stand in the order of the enum values, and the bound of 24 must grow with the
  // list: 23 gives "GetRewardCoinVictory", while 24 gives "24".
  int i = static_cast<int>(v);
  return i >= 0 && i < 24 ? names[i] : std::to_string(i);
}

std::string AnalyticID::NameOf(ScreenID v) {
  static const std::pair<int, const char*> t[] = {{0, "home"}, {2, "skinshop"}, {3, "lottery"}, {4, "spin"}, {5, "gift"},
                                                  {6, "pause"}, {7, "revive"}, {8, "gameplay"}, {9, "setting"},
                                                  {10, "coinrequest"}, {11, "dailyreward"}, {13, "newskin"}, {14, "victory"}};
  return Lookup(t, static_cast<int>(v));
}

std::string AnalyticID::NameOf(ButtonID v) {
  static const std::pair<int, const char*> t[] = {
      {0, "close"}, {2, "spin"}, {3, "gift"}, {5, "skin"}, {6, "heart_ads"}, {7, "coin_ads"}, {8, "get_skin"},
      {9, "try_skin"}, {10, "next_skin"}, {11, "prev_skin"}, {12, "next_lv"}, {13, "tap_to_play"}, {14, "double_reward"},
      {15, "skip_lv"}, {16, "restart_lv"}, {18, "select_skin"}, {19, "buy_skin_coin"}, {24, "spin_ads"}, {25, "gift_ads"},
      {26, "lottery_ads"}, {27, "pause"}, {28, "home"}, {29, "revive_ads"}, {30, "lottery_free"}, {31, "zoom_button"}};
  return Lookup(t, static_cast<int>(v));
}

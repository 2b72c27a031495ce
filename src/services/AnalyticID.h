// Placement, screen and button identifiers of adverts and analytics. Values are sent to
// analytics by member name (NameOf).
#pragma once
#include "platform/core/EnumNames.h"
#include <string>

// Groups the identifiers so that their enumerators stay scoped. NameOf has overloads for reward
// placements, screens and buttons only; the interstitial and banner enums have none.
struct AnalyticID {
  // Values must run from 0 without gaps, since NameOf uses them as array indexes. A new placement
  // goes at the end, together with its name in that array and a higher bound there.
  enum class RewardPlaceID : int {
    None = 0,
    GetCoinAds = 1,
    GetDiamondAds = 2,
    SpinAds = 3,
    X2SpinReward = 4,
    X2DailyReward = 5,
    SkipLevel = 6,
    X2RewardLosePopup = 7,
    Revive = 8,
    GetHeartAds = 9,
    GetItemAdsIngameHeart = 10,
    GetItemAdsIngameMagnet = 11,
    SkipLevelHome = 12,
    x2CoinHome = 13,
    GetSkinHome = 14,
    TrySkinHome = 15,
    GetSkinShop = 16,
    TrySkinShop = 17,
    GetSkinRescue = 18,
    GetCoinSkin = 19,
    GiftAds = 20,
    TrySkinLv = 21,
    LotteryAds = 22,
    GetRewardCoinVictory = 23,
  };
  enum class InterPlaceID : int { None = 0, SPL = 1, GameOver = 2, Win = 3, BackHome = 4, Lose = 5, Replay = 6, BackHomeRevive = 7, DenyRescueSkin = 8 };
  enum class BannerPlaceID : int { None = 0, PausePanel = 1, HomePanel = 2 };
  enum class BannerPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
  // The values 1 and 12 are unused. NameOf looks these up by number, so changing a value here
  // without changing its pair there reports the wrong screen or a bare number.
  enum class ScreenID : int {
    home = 0, skinshop = 2, lottery = 3, spin = 4, gift = 5, pause = 6, revive = 7, gameplay = 8, setting = 9,
    coinrequest = 10, dailyreward = 11, newskin = 13, victory = 14,
  };
  // Values 1, 4, 17 and 20 to 23 are unused. As with screens, each value is repeated in the NameOf
  // table and the two must agree.
  enum class ButtonID : int {
    close = 0, spin = 2, gift = 3, skin = 5, heart_ads = 6, coin_ads = 7, get_skin = 8, try_skin = 9, next_skin = 10,
    prev_skin = 11, next_lv = 12, tap_to_play = 13, double_reward = 14, skip_lv = 15, restart_lv = 16, select_skin = 18,
    buy_skin_coin = 19, spin_ads = 24, gift_ads = 25, lottery_ads = 26, pause = 27, home = 28, revive_ads = 29,
    lottery_free = 30, zoom_button = 31,
  };
  static constexpr bool isIOS = false;

  /// Member names (a value outside the set gives its number in decimal).
  static std::string NameOf(RewardPlaceID v);
  static std::string NameOf(ScreenID v);
  static std::string NameOf(ButtonID v);
};

// These lists repeat the enumerators by name, so a new screen or button has to be added here as
// well as to its enum and its NameOf table.
TWINROLL_ENUM_NAMES(AnalyticID::ScreenID, home, skinshop, lottery, spin, gift, pause, revive, gameplay, setting,
                    coinrequest, dailyreward, newskin, victory)
TWINROLL_ENUM_NAMES(AnalyticID::ButtonID, close, spin, gift, skin, heart_ads, coin_ads, get_skin, try_skin, next_skin,
                    prev_skin, next_lv, tap_to_play, double_reward, skip_lv, restart_lv, select_skin, buy_skin_coin,
                    spin_ads, gift_ads, lottery_ads, pause, home, revive_ads, lottery_free, zoom_button)
using RewardPlaceID = AnalyticID::RewardPlaceID;

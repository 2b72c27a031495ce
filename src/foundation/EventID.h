// The fixed set of global events carried by the event bus.
#pragma once
#include <cstdint>
#include <string>

namespace GameTool {

/// Global events, values 0..35. Values 15 and 16 are unused and have no name.
enum class EventID : int32_t {
  StartGame = 0,
  PauseGame = 1,
  ContinueGame = 2,
  ChangeSkin = 3,
  Victory = 4,
  Lose = 5,
  PlayerDead = 6,
  PlayerRevive = 7,
  StartTimeCountdown = 8,
  EndTimeCountdown = 9,
  UpdateData = 10,
  UpdateCoin = 11,
  UpdateSkin = 12,
  WatchAd = 13,
  BannerShowing = 14,  // bool: banner shown (true) or hidden (false)
  SetMusic = 17,
  SetSound = 18,       // bool: sounds of level objects allowed
  SetVibrate = 19,
  ActiveMagnet = 20,
  DeactiveMagnet = 21,
  CheckMagnet = 22,
  StopCheckMagnet = 23,
  CloseDailyReward = 24,
  UpdateShopSkin = 25,
  CloseSkinReward = 26,
  TrialSkin = 27,
  SwapPlayer = 28,
  RevivePlayer = 29,
  ActiveAudio = 30,    // bool: looping sounds may play
  StopShowWin = 31,
  AddCoins = 32,       // float: the coin figure to count up to
  ResLanguage = 33,
  ChangeFlag = 34,
  UpdateGiftValue = 35,
};

/// Every named event in value order: the 36 values 0..35 less the two unused ones (34 entries).
inline constexpr EventID kAllEventIDs[] = {
    EventID::StartGame,        EventID::PauseGame,        EventID::ContinueGame,    EventID::ChangeSkin,
    EventID::Victory,          EventID::Lose,             EventID::PlayerDead,      EventID::PlayerRevive,
    EventID::StartTimeCountdown, EventID::EndTimeCountdown, EventID::UpdateData,    EventID::UpdateCoin,
    EventID::UpdateSkin,       EventID::WatchAd,          EventID::BannerShowing,   EventID::SetMusic,
    EventID::SetSound,         EventID::SetVibrate,       EventID::ActiveMagnet,    EventID::DeactiveMagnet,
    EventID::CheckMagnet,      EventID::StopCheckMagnet,  EventID::CloseDailyReward, EventID::UpdateShopSkin,
    EventID::CloseSkinReward,  EventID::TrialSkin,        EventID::SwapPlayer,      EventID::RevivePlayer,
    EventID::ActiveAudio,      EventID::StopShowWin,      EventID::AddCoins,        EventID::ResLanguage,
    EventID::ChangeFlag,       EventID::UpdateGiftValue,
};

/// The event's name ("UpdateData"); a value outside the set gives its number in decimal.
std::string EventName(EventID id);

}  // namespace GameTool

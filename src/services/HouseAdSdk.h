// The advertising service of the desktop. No advertising network serves a Linux desktop,
// so adverts are our own: a full-screen page promoting a game of the more-games list (or
// a built-in card when the list is empty) with a countdown to the reward and a close
// button. It serves rewarded and app-open adverts only.
//
// It behaves like a mediation SDK: initialise with a key, load an advert for an ad unit
// (taking `load` seconds and filling with probability `fill`), ask whether one is ready,
// show it (failing to display with probability `fail`), and report displayed, reward
// earned, clicked, closed, display failed, load failed, loaded and revenue paid, all on
// the main thread. Settings come from the deployment value "ads" (TWINROLL_ADS), e.g.
// "fill=0.7,load=1.5,fail=0.1,length=5"; draws come from a generator of its own, seeded
// by "seed=", so adverts never disturb the game's random sequence.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace services {

class ServiceHub;

struct HouseAdSettings {
  double fill = 1;       // chance a load fills (0..1)
  double load = 1;       // seconds a load takes
  double fail = 0;       // chance a ready advert fails to display (0..1)
  double length = 5;     // seconds before the reward is earned
  double revenue = 0;    // reported per displayed advert, USD
  uint64_t seed = 1;
  /// Parses "key=value,..."; unknown keys or bad values give false with `error` (the
  /// settings keep what was read before the bad entry).
  static bool Parse(const std::string& text, HouseAdSettings& out, std::string& error);
};

/// How a player (or a simulator script) answers an advert.
enum class AdAnswer { Watch, Close };

/// What the promotion card shows.
struct PromoCard {
  std::string gameName;
  std::string link;
};

class HouseAdSdk {
 public:
  struct RewardedEvents {
    std::function<void()> displayed, rewardEarned, clicked, hidden, displayFailed, loaded;
    std::function<void(const std::string& reason)> loadFailed;
    std::function<void(double revenue, const std::string& unit)> revenuePaid;
  };
  struct AppOpenEvents {
    std::function<void()> displayed, closed;
    std::function<void(const std::string& reason)> failedToPresent;
  };

  explicit HouseAdSdk(ServiceHub& hub);
  ~HouseAdSdk();

  HouseAdSettings settings;
  /// The card of the next advert (set by the more-games list); empty: the built-in card.
  std::function<std::optional<PromoCard>()> promotion;

  /// Starts the SDK; `onInitialised` runs on the next frame.
  void Initialise(const std::string& key, std::function<void()> onInitialised);
  bool initialised() const { return initialised_; }

  void SetRewardedEvents(RewardedEvents events) { rewarded_ = std::move(events); }
  /// Starts loading a rewarded advert for `unit` (nothing when one is loading or ready).
  void LoadRewarded(const std::string& unit);
  bool IsRewardedReady(const std::string& unit) const;
  /// Shows the ready rewarded advert (a display failure when none is ready).
  void ShowRewarded(const std::string& unit);

  /// Loads an app-open advert; `done(ok, reason)` after the load time.
  void LoadAppOpen(const std::string& unit, std::function<void(bool, const std::string&)> done);
  /// Shows the loaded app-open advert.
  void ShowAppOpen(AppOpenEvents events);

  /// The player's answer to the advert on screen, or to the next one when none is.
  void Answer(AdAnswer a);
  /// Presses the close button / the promotion card of the page on screen.
  void PressClose();
  void PressPromotion();
  bool onScreen() const { return page_.get() != nullptr; }
  /// The page on screen (tests, the simulator's taps).
  engine::Object* page() const { return page_.get(); }
  /// Real times at which loads started (the back-off is visible here).
  const std::vector<double>& loadStarts() const { return loadStarts_; }

  void Update();

 private:
  enum class Kind { Rewarded, AppOpen };
  void OpenPage(Kind kind);
  void ClosePage();
  bool Draw(double chance);

  ServiceHub& hub_;
  std::mt19937_64 rng_;
  bool initialised_ = false;
  std::function<void()> onInit_;
  bool initPending_ = false;
  RewardedEvents rewarded_;
  AppOpenEvents appOpen_;
  // Rewarded load.
  bool loading_ = false, ready_ = false;
  double loadDoneAt_ = 0;
  std::string unit_;
  // App-open load.
  bool appOpenLoading_ = false, appOpenReady_ = false;
  double appOpenDoneAt_ = 0;
  std::function<void(bool, const std::string&)> appOpenDone_;
  // Page on screen.
  engine::Ref<engine::Object> page_;
  Kind pageKind_ = Kind::Rewarded;
  double pageOpenedAt_ = 0;
  bool rewardGiven_ = false;
  engine::Ref<engine::Object> countdown_;
  PromoCard card_;
  std::deque<AdAnswer> answers_;
  std::optional<AdAnswer> answerOnScreen_;
  std::vector<double> loadStarts_;
  // Events raised from inside Show() are delivered on the next frame, as an SDK would.
  std::vector<std::function<void()>> deferred_;
};

}  // namespace services

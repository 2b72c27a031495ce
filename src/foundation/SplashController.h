// The splash scene's start-up: starts the in-game adverts, waits 3 s, starts the music
// "BG", checks the internet (network panel when offline), gives the app-open advert 2 s
// more when it has not shown (then the more-games list), runs the tracking prompt, and
// loads the saved level (build index CurrentLevel + 1) or "Home" when every level is done.
#pragma once
#include "platform/core/Component.h"

class SplashController : public engine::Component {
 public:
  TR_COMPONENT(SplashController)

  /// Seconds before the music and the checks.
  float firstWait = 3.f;
  /// Extra seconds for the app-open advert.
  float appOpenWait = 2.f;
  /// Seconds the network panel's retry waits.
  float retryWait = 0.1f;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  /// The network panel's retry.
  void Retry();
  /// Step 6: the saved level or "Home".
  void LoadNextScene();

  /// Which step the flow has reached (tests): 0 started, 1 waited, 2 offline, 3 asked
  /// for the tracking prompt, 4 loading.
  int step() const { return step_; }

 private:
  engine::Sequence Flow();
  engine::Sequence RetryRoutine();
  void AskTracking();
  void ShowNetworkPanel();
  int step_ = 0;
};

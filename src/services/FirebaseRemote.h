// Remote tuning values. This is the built-in-defaults part only: the values in force are
// the defaults until a fetch replaces them (the fetch itself is not wired up yet).
#pragma once
#include "foundation/Singleton.h"

namespace Pelmor::FirebaseService {

/// The "GameRemote" group of tuning values.
struct GameRemote {
  /// Level from which the daily reward page may first open after a win.
  int levelShowDaily = 3;
  /// Below this level a won level goes straight to the next one; from it on the victory page shows.
  int mergeLevel = 3;
  /// Coins granted when an advert is watched for coins.
  int coinReward = 1000;
  /// Hearts granted when an advert is watched for hearts.
  int heartReward = 2;
  /// From this level on, closing the victory pop-up goes through the interstitial request.
  int startInterLv = 5;
  /// Character inertia switch (the rolling / braking / slow-ground table).
  bool alwayDisabledInertia = true;
  /// Characters share a health bar (true) or every hurt is fatal (false).
  bool hasHealth = true;
  /// In-level advert placements allowed.
  bool useAdmix = false;
};

class FirebaseRemote : public AFramework::Singleton<FirebaseRemote> {
 public:
  /// The engine's instance (made on first use; a fresh engine starts from the defaults).
  static FirebaseRemote* Instance() { return &I(); }

  /// Built-in defaults.
  GameRemote gameRemoteDF;
  /// Values in force (copies of the defaults until remote values are read).
  GameRemote gameRemote;
  bool IsFirebaseFetchCompleted = false;
  bool IsFirebaseGetDataCompleted = false;

  /// Puts the values in force back to the defaults (tests, new runs).
  void ResetToDefaults() { gameRemote = gameRemoteDF; }
};

}  // namespace Pelmor::FirebaseService

using Pelmor::FirebaseService::FirebaseRemote;
using Pelmor::FirebaseService::GameRemote;

// Remote tuning values. FirebaseRemote starts with the built-in defaults, fetches fresh
// values once per run through the remote-configuration service, and replaces the
// defaults key by key with whatever valid values come back. The advert facade and the
// more-games list add their own keys through OnSetDefault and read them after
// OnSetDataCompleted. One FirebaseRemote lives per engine (in the service hub); Instance()
// is the running engine's.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/Event.h"
#include "services/RemoteRecords.h"

namespace services {
class ServiceHub;
class RemoteConfigService;
}

namespace Pelmor::FirebaseService {

/// The remote services' initialisation (dependency check) shared by remote configuration,
/// analytics and push messaging.
class FirebaseInstance {
 public:
  /// Makes sure the remote services are initialised, then calls `callback` (at once when
  /// they already are; otherwise when the check finishes, on the main thread).
  static void CheckAndTryInit(std::function<void()> callback);

  /// The remote services are initialised (the "service instance" is known).
  bool available = false;
  bool running = false;
  std::vector<std::function<void()>> waiting;
  void CheckAndTryInitHere(std::function<void()> callback);
};

class FirebaseRemote {
 public:
  /// The running engine's instance (never null).
  static FirebaseRemote* Instance();

  explicit FirebaseRemote(services::ServiceHub& hub);

  // Built-in defaults.
  Spin spinDF;
  GameRemote gameRemoteDF;
  Skin skinDF;
  // Values in force.
  Spin spin;
  GameRemote gameRemote;
  Skin skin;
  bool IsFirebaseFetchCompleted = false;
  bool IsFirebaseGetDataCompleted = false;

  /// Raised while the defaults dictionary is built: handlers add their key -> JSON.
  services::Event<std::map<std::string, std::string>&> OnSetDefault;
  /// Raised after the values in force were read.
  services::Event<> OnSetDataCompleted;

  /// Start-up (on creation): copies the defaults, starts the service and the fetch.
  void Start();
  /// The waiting sequence, polled every frame: read-out once the fetch has finished.
  void Update();
  /// Puts the values in force back to the defaults (tests).
  void ResetToDefaults();

  /// The string value of a key from the service, carriage returns removed (empty: none).
  std::string GetStringValue(const std::string& key) const;

 private:
  void Init();
  void ReadOut();
  services::ServiceHub& hub_;
  bool started_ = false;
  bool readOut_ = false;
};

}  // namespace Pelmor::FirebaseService

using Pelmor::FirebaseService::FirebaseInstance;
using Pelmor::FirebaseService::FirebaseRemote;

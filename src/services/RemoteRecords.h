// The records that travel as remote values, each as one JSON object whose members are
// the record's fields by name. Reading a value: members that are missing keep zero, false,
// an empty text or an absent list; members the record does not have are ignored; a
// member of the wrong type (or an integer outside 32 bits) makes the whole value invalid.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pelmor::FirebaseService {

/// The "GameRemote" group. Member values here are the built-in defaults.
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

  template <class V>
  void Fields(V& v) {
    v("levelShowDaily", levelShowDaily);
    v("mergeLevel", mergeLevel);
    v("coinReward", coinReward);
    v("heartReward", heartReward);
    v("startInterLv", startInterLv);
    v("alwayDisabledInertia", alwayDisabledInertia);
    v("hasHealth", hasHealth);
    v("useAdmix", useAdmix);
  }
};

/// The "Spin" group: the lucky-spin wheel, lists indexed by slot.
struct Spin {
  std::optional<std::vector<int>> listValueSpin = std::vector<int>{200, 1, 500, 2, 1000, 3, 300, 12, 2000, 5};
  std::optional<std::vector<int>> listTypeSpin = std::vector<int>{0, 1, 0, 1, 0, 1, 0, 2, 0, 1};
  std::optional<std::vector<int>> listPercentSpin = std::vector<int>{60, 40, 30, 20, 10, 15, 50, 5, 5, 10};
  int skinValueSpin = 1000;

  template <class V>
  void Fields(V& v) {
    v("listValueSpin", listValueSpin);
    v("listTypeSpin", listTypeSpin);
    v("listPercentSpin", listPercentSpin);
    v("skinValueSpin", skinValueSpin);
  }
};

/// The "Skin" group: the skin catalogue.
struct Skin {
  std::optional<std::vector<int>> Premium = std::vector<int>{1, 2, 3, 4, 5, 6};
  std::optional<std::vector<int>> Rescue = std::vector<int>{10, 27, 29, 30};
  std::optional<std::vector<int>> Coin = std::vector<int>{11, 12, 13, 14, 15, 16};
  std::optional<std::vector<int>> LevelRescue = std::vector<int>{2, 3, 4, 5};
  std::optional<std::vector<int>> CoinBuySkin = std::vector<int>{1000, 1500, 2000, 2500, 3000, 4000};

  template <class V>
  void Fields(V& v) {
    v("Premium", Premium);
    v("Rescue", Rescue);
    v("Coin", Coin);
    v("LevelRescue", LevelRescue);
    v("CoinBuySkin", CoinBuySkin);
  }
};

/// Largest remote value (one key's record) read.
inline constexpr size_t kMaxRecordChars = 64 * 1024;
/// Longest list member read.
inline constexpr size_t kMaxListLength = 1024;

/// A record with every member zero, false, empty or absent (what a parse starts from).
template <class R>
R Zeroed();

/// Parses one key's value into a fresh record. False with `error` naming the member.
bool ParseRecord(std::string_view json, GameRemote& out, std::string& error);
bool ParseRecord(std::string_view json, Spin& out, std::string& error);
bool ParseRecord(std::string_view json, Skin& out, std::string& error);
/// The record as its JSON text (absent lists are left out).
std::string ToJson(const GameRemote& r);
std::string ToJson(const Spin& r);
std::string ToJson(const Skin& r);

/// Largest remote document (all keys) read.
inline constexpr size_t kMaxDocumentBytes = 512 * 1024;
/// Keys kept at most from one document.
inline constexpr size_t kMaxDocumentKeys = 64;
/// The fetched document: a JSON object of key -> string value. Keys whose value is not a
/// text are skipped (listed in `skipped`); false when the document itself is unusable.
bool ParseRemoteDocument(std::string_view body, std::map<std::string, std::string>& out, std::string& error,
                         std::vector<std::string>* skipped = nullptr);

}  // namespace Pelmor::FirebaseService

namespace services {
using Pelmor::FirebaseService::GameRemote;
using Pelmor::FirebaseService::Skin;
using Pelmor::FirebaseService::Spin;
}  // namespace services

using Pelmor::FirebaseService::GameRemote;

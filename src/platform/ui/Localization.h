// Localisation: the terms table (assets/localization/terms.json, {"en": {"TERM": "text"}})
// and the current language. Texts that carry a term show its translation.
//
// Lookup order: the current language, then "en"; a term found in neither is shown as the
// term itself, and logged once.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

class Localization {
 public:
  /// The text of `term` in the current language (loads the table on first use).
  static std::string Localize(const std::string& term);
  static bool Has(const std::string& term);
  static const std::string& language();
  /// Changes the language; texts pick it up on their next draw.
  static void SetLanguage(const std::string& lang);
  /// Replaces the table with a file / a JSON text. False (and a log line) when unreadable.
  static bool Load(const std::string& path);
  static bool LoadJson(const std::string& json);
  /// assets/localization/terms.json under the assets folder (platform/core/AssetRoot.h).
  static std::string DefaultPath();
  /// Bumped whenever the table or the language changes.
  static uint64_t version();
};

inline std::string Localize(const std::string& term) { return Localization::Localize(term); }

}  // namespace engine

/*
 * Looks up display texts by term in one shared table keyed by language. The first lookup loads the
 * default file unless a load has already been tried, and a lookup then tries the current language
 * before "en". Loading a table or switching language raises a version number, so a caller that
 * keeps looked-up text can compare numbers to see when that text is stale.
 */
#include "platform/ui/Localization.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/AssetRoot.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct Table {
  // Set by failed loads too, so a missing or broken file is tried once and not reopened on each
  // lookup.
  bool loaded = false;
  std::string language = "en";
  std::map<std::string, std::map<std::string, std::string>> terms;  // language -> term -> text
  std::set<std::string> reported;                                    // "lang/term" already logged
  uint64_t version = 1;
};

Table& T() {
  static Table t;
  return t;
}

void EnsureLoaded() {
  if (!T().loaded) Localization::Load(Localization::DefaultPath());
}

}  // namespace

std::string Localization::DefaultPath() {
  return LocateAssets().dir + "/localization/terms.json";
}

bool Localization::LoadJson(const std::string& text) {
  Table& t = T();
  t.loaded = true;
  ++t.version;
  t.reported.clear();
  t.terms.clear();
  // With exceptions turned off, malformed input comes back as a discarded value. The old terms are
  // already cleared, so a failed parse leaves an empty table and lookups return the terms
  // themselves.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("localization: terms table is not a JSON object");
    return false;
  }
  for (auto& [lang, entries] : j.items()) {
    if (!entries.is_object()) {
      Log::Error("localization: language \"" + lang + "\" is not an object of terms");
      continue;
    }
    auto& dst = t.terms[lang];
    for (auto& [term, value] : entries.items()) {
      if (value.is_string()) dst[term] = value.get<std::string>();
      else Log::Error("localization: term \"" + term + "\" in \"" + lang + "\" is not a string");
    }
  }
  return true;
}

bool Localization::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    T().loaded = true;
    T().terms.clear();
    ++T().version;
    Log::Error("localization: cannot read " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadJson(ss.str());
}

bool Localization::Has(const std::string& term) {
  EnsureLoaded();
  Table& t = T();
  for (const std::string& lang : {t.language, std::string("en")}) {
    auto l = t.terms.find(lang);
    if (l != t.terms.end() && l->second.count(term)) return true;
  }
  return false;
}

std::string Localization::Localize(const std::string& term) {
  EnsureLoaded();
  Table& t = T();
  for (const std::string& lang : {t.language, std::string("en")}) {
    auto l = t.terms.find(lang);
    if (l == t.terms.end()) continue;
    auto it = l->second.find(term);
    if (it != l->second.end()) return it->second;
  }
  // The insert succeeds just the first time a key such as "fr/TITLE" is added, so a label looked
  // up every frame warns once.
  if (t.reported.insert(t.language + "/" + term).second)
    Log::Warning("localization: missing term \"" + term + "\" for language \"" + t.language + "\"");
  return term;
}

const std::string& Localization::language() { return T().language; }

// The name is not checked against the table: a language without entries falls back to "en" term by
// term.
void Localization::SetLanguage(const std::string& lang) {
  if (T().language == lang) return;
  T().language = lang;
  ++T().version;
}

uint64_t Localization::version() { return T().version; }

}  // namespace engine

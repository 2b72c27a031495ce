// Fuzz target: the remote document and each record read from it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "services/API.h"
#include "services/RemoteRecords.h"

// Splits the input into named values, then tries every value, whatever its name, as each of the
// four record kinds and writes out again those that parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  std::string error;
  Pelmor::FirebaseService::ParseRemoteDocument(text, values, error);
  // The whole input is added as one more value, so the record parsers also see it directly when it
  // is no valid document.
  values["raw"] = text;
  for (const auto& [key, value] : values) {
    Pelmor::FirebaseService::GameRemote g;
    Pelmor::FirebaseService::Spin s;
    Pelmor::FirebaseService::Skin k;
    ApiInfor a;
    if (Pelmor::FirebaseService::ParseRecord(value, g, error)) Pelmor::FirebaseService::ToJson(g);
    if (Pelmor::FirebaseService::ParseRecord(value, s, error)) Pelmor::FirebaseService::ToJson(s);
    if (Pelmor::FirebaseService::ParseRecord(value, k, error)) Pelmor::FirebaseService::ToJson(k);
    if (ApiInfor::Parse(value, a, error)) a.ToJson();
  }
  return 0;
}

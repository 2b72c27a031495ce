// A record the save manager stores under a name.
#pragma once
#include <string>

namespace AFramework {

class ISaveData {
 public:
  virtual ~ISaveData() = default;
  /// The record's own JSON text (what is stored for it).
  virtual std::string GetDataJson() = 0;
  /// Replaces the record with the one in `data` ("" gives the defaults). On a text that
  /// cannot be read, returns false with the reason in `error` and leaves the record as it was.
  virtual bool SetData(const std::string& data, std::string& error) = 0;
  /// Called once every registry asked for has been loaded.
  virtual void OnAllDataLoaded() = 0;
  /// Registers the record with the save manager.
  virtual void RegisterSaveData() = 0;

  /// Set by every save request; cleared by the save manager when it writes the record.
  bool DataChanged = false;
};

}  // namespace AFramework

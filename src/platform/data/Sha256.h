// SHA-256 (FIPS 180-4), used to derive the device identifier without exposing the raw
// machine id.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
 public:
  Sha256();
  /// Feeds more bytes.
  void Update(const void* data, size_t size);
  void Update(std::string_view s) { Update(s.data(), s.size()); }
  /// Finishes and returns the 32-byte digest. The object must not be updated afterwards.
  std::array<uint8_t, 32> Finish();

  /// Lower-case hex digest of `s`.
  static std::string Hex(std::string_view s);

 private:
  void Block(const uint8_t* p);
  uint32_t h_[8];
  uint8_t buf_[64];
  size_t bufLen_ = 0;
  uint64_t totalBytes_ = 0;
};

}  // namespace engine

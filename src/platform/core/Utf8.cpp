#include "platform/core/Utf8.h"

#include <cstdint>

namespace engine {
namespace {

// Length of the well-formed character starting at `i`, or 0 when the byte there does not
// start one.
size_t CharLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = b(i);
  if (c < 0x80) return 1;
  size_t n;
  uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

bool Continuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

}  // namespace

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = CharLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Utf8Escaped(std::string_view text) {
  if (IsUtf8(text)) return std::string(text);
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size();) {
    if (size_t n = CharLength(text, i)) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      const auto c = static_cast<uint8_t>(text[i++]);
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A character is at most 4 bytes, so a boundary is at most 3 continuation bytes away; text
// with longer runs is not UTF-8 and is cut where asked (the escaping then quotes it).
std::string_view Utf8Head(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  for (int back = 0; back < 3 && end > 0 && Continuation(text[end]); ++back) --end;
  if (Continuation(text[end])) end = maxBytes;
  return text.substr(0, end);
}

std::string_view Utf8Tail(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t start = text.size() - maxBytes;
  for (int ahead = 0; ahead < 3 && start < text.size() && Continuation(text[start]); ++ahead) ++start;
  if (start < text.size() && Continuation(text[start])) start = text.size() - maxBytes;
  return text.substr(start);
}

}  // namespace engine

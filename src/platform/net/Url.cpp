/*
 * Splits addresses into parts, decides which of them may be fetched and prepares text for the log.
 * ParseUrl checks length and characters of the whole text first, then cuts off the scheme, the
 * authority and the rest, and splits the authority into host and port. IsFetchable compares the
 * parsed scheme and host directly and so relies on ParseUrl having put them in lower case.
 */
#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>

namespace engine::net {

namespace {
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

bool ParseUrl(std::string_view text, Url& out, std::string* error) {
  out = Url{};
  if (text.empty()) return Fail(error, "empty address");
  if (text.size() > kMaxUrlLength) return Fail(error, "address too long");
  for (unsigned char c : text)
    if (c <= 0x20 || c >= 0x7f) return Fail(error, "address holds a space, a control or a non-ASCII character");
  size_t colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return Fail(error, "address has no scheme");
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.') || (i == 0 && !std::isalpha(c)))
      return Fail(error, "address has a malformed scheme");
  }
  out.scheme = Lower(text.substr(0, colon));
  std::string_view after = text.substr(colon + 3);
  // When none of these characters occurs, end is npos and the authority takes all that remains.
  size_t end = after.find_first_of("/?#");
  std::string_view authority = after.substr(0, end);
  out.rest = end == std::string_view::npos ? "" : std::string(after.substr(end));
  // Without this test the text before the @ would end up in the host.
  if (authority.find('@') != std::string_view::npos) return Fail(error, "address carries user information");
  std::string_view hostPart = authority, portPart;
  // An IPv6 host has colons of its own, so a port is looked for only behind the closing bracket:
  // [::1]:80 gives host ::1 and port 80.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return Fail(error, "address has an unclosed IPv6 host");
    hostPart = authority.substr(1, close - 1);
    std::string_view tail = authority.substr(close + 1);
    if (!tail.empty()) {
      if (tail.front() != ':') return Fail(error, "address has text after its IPv6 host");
      portPart = tail.substr(1);
    }
  } else if (size_t c = authority.rfind(':'); c != std::string_view::npos) {
    hostPart = authority.substr(0, c);
    portPart = authority.substr(c + 1);
  }
  if (hostPart.empty() && out.scheme != "market") return Fail(error, "address has no host");
  out.host = Lower(hostPart);
  // A colon with no digits after it passes as no port and leaves 0.
  if (!portPart.empty()) {
    // Five digits at most keep stoi from overflowing; 99999 gets through here and fails the range
    // test.
    if (portPart.size() > 5 || !std::all_of(portPart.begin(), portPart.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return Fail(error, "address has a malformed port");
    int port = std::stoi(std::string(portPart));
    if (port < 1 || port > 65535) return Fail(error, "address port out of range");
    out.port = port;
  }
  return true;
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.x.y.z written as a dotted quad.
  if (host.substr(0, 4) != "127.") return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

bool IsFetchable(const Url& url, std::string* error) {
  if (url.scheme == "https") return true;
  if (url.scheme == "http") {
    if (IsLoopbackHost(url.host)) return true;
    return Fail(error, "plain http is only allowed on the loopback address");
  }
  return Fail(error, "only https addresses are fetched");
}

// Counts bytes, not characters. With the default limit a text of 160 bytes stays whole, and one of
// 161 loses its last byte and gains the dots.
std::string TrimForLog(std::string_view text, size_t maxChars) {
  std::string out;
  out.reserve(std::min(text.size(), maxChars) + 3);
  for (size_t i = 0; i < text.size() && i < maxChars; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  }
  if (text.size() > maxChars) out += "...";
  return out;
}

}  // namespace engine::net

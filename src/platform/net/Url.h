// Web addresses as the HTTP client and the URL opener check them: scheme, host and port
// taken apart without any library, so a hostile address is refused before it reaches
// libcurl or xdg-open.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::net {

struct Url {
  std::string scheme;  // lower case: "https", "http", "market", ...
  std::string host;    // lower case, without brackets for IPv6
  int port = 0;        // 0 when not given
  std::string rest;    // path, query and fragment ("/a?b"), may be empty
};

/// Longest address accepted anywhere (the client, the opener, the remote lists).
inline constexpr size_t kMaxUrlLength = 2048;

/// Splits `text` into its parts. False (with `error` set) for anything that is not
/// "scheme://host[:port][rest]" of printable ASCII within kMaxUrlLength.
bool ParseUrl(std::string_view text, Url& out, std::string* error = nullptr);
/// 127.0.0.0/8, ::1 or "localhost".
bool IsLoopbackHost(std::string_view host);
/// What the HTTP client may fetch: https anywhere, http only on the loopback address.
bool IsFetchable(const Url& url, std::string* error = nullptr);
/// A network-supplied text made safe for one log line: control characters become '?',
/// and anything past `maxChars` is cut and marked with "...".
std::string TrimForLog(std::string_view text, size_t maxChars = 160);

}  // namespace engine::net

// Internet reachability as the desktop reports it: online when the system has a default
// route (IPv4 or IPv6), or, where NetworkManager runs, when it reports a connection.
// $TWINROLL_OFFLINE=1 forces offline; tests and the simulator may fix the answer.
#pragma once
#include <optional>
#include <string>

namespace engine::services {

class Reachability {
 public:
  /// The device can reach the internet (checked at most once a second).
  static bool IsOnline();
  /// Fixes the answer (nullopt: ask the system again).
  static void SetOverride(std::optional<bool> online);
  /// A default route in a /proc/net/route or /proc/net/ipv6_route text.
  static bool HasDefaultRoute(const std::string& ipv4Table, const std::string& ipv6Table);
};

}  // namespace engine::services
